#include "game/script/commands/player_table.h"

namespace {

PLAYER_TABLE* current_table = nullptr;

}  // namespace

void PLAYER_TABLE::setup(const GAME_SETUP_SLOT source[GAME_SETUP_SLOT_COUNT], int32_t local) {
  for (int32_t i = 0; i < GAME_SETUP_SLOT_COUNT; ++i) slots[i] = source[i];
  const bool in_range = local >= 0 && local < GAME_SETUP_SLOT_COUNT;
  local_slot = in_range ? local : GAME_SETUP_NO_SLOT;
  local_faction = in_range ? slots[local].faction : GAME_SETUP_NO_SLOT;
  first_flag = 1;
  second_flag_value = 0;
}

PLAYER_TABLE* get_player_table() { return current_table; }

void set_player_table(PLAYER_TABLE* table) { current_table = table; }
