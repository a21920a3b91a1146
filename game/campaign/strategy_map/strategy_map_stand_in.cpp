#include "game/campaign/strategy_map/strategy_map_stand_in.h"

#include "game/campaign/settlement/settlement_stand_in.h"

void SETTLEMENT_CAPTURE_DECISION::decide(int32_t choice) {
  if (conversion != 0 && choice == 1) choice = 3;
  settlement_apply_capture_outcome(settlement, choice, stored_a, stored_b, stored_c, multiplier);
  answered = 1;
}

namespace {

CHARACTER* selected[4] = {};
int32_t refresh_count = 0;

}  // namespace

CHARACTER* STRATEGY_SELECTION::selected_character(int32_t slot) {
  return slot >= 0 && slot < 4 ? selected[slot] : nullptr;
}

void STRATEGY_SELECTION::set_selected_character(int32_t slot, CHARACTER* character) {
  if (slot >= 0 && slot < 4) selected[slot] = character;
}

void STRATEGY_SELECTION::refresh_for_character(CHARACTER* character) {
  if (character) ++refresh_count;
}

int32_t STRATEGY_SELECTION::refreshes() { return refresh_count; }
