#include "game/campaign/strategy_map/strategy_map_stand_in.h"

#include <algorithm>

#include "game/campaign/settlement/settlement_stand_in.h"
#include "game/campaign/world/disaster_report.h"

void SETTLEMENT_CAPTURE_DECISION::decide(int32_t choice) {
  if (conversion != 0 && choice == 1) choice = 3;
  settlement_apply_capture_outcome(settlement, choice, stored_a, stored_b, stored_c, multiplier);
  answered = 1;
}

namespace {

STRATEGY_MAP* current_strategy_map = nullptr;

CHARACTER* selected[4] = {};
int32_t refresh_count = 0;

}  // namespace

SETTLEMENT* STRATEGY_MAP::get_settlement_at(int32_t x, int32_t y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return nullptr;
  const size_t index = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
  if (index >= tiles.size()) return nullptr;
  for (STRATEGY_MAP_OBJECT* object = tiles[index].objects; object != nullptr; object = object->next) {
    if (SETTLEMENT* settlement = object->as_settlement()) return settlement;
  }
  return nullptr;
}

int32_t STRATEGY_MAP::placement_test(int32_t x, int32_t y) const {
  for (const TILE_NOTE& note : refused) {
    if (note.x == x && note.y == y) return note.code;
  }
  return 12;
}

void STRATEGY_MAP::place_object(STRATEGY_MAP_OBJECT* object, int32_t x, int32_t y) {
  object->tile_x = x;
  object->tile_y = y;
  placed.push_back(object);
}

STRATEGY_MAP* get_strategy_map() { return current_strategy_map; }

void set_strategy_map(STRATEGY_MAP* map) { current_strategy_map = map; }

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

int32_t STRATEGY_MAP::get_player_visibility(int32_t x, int32_t y) const {
  (void)x;
  (void)y;
  return 2;
}

void STRATEGY_MAP::damage_at(int32_t x, int32_t y, DISASTER_REPORT& report) {
  damage_notes.push_back({x, y, report.kind, report.strength});
}

CHARACTER* STRATEGY_MAP::get_free_character_at(int32_t x, int32_t y) const {
  (void)x;
  (void)y;
  return nullptr;
}

bool STRATEGY_MAP::can_stand(int32_t x, int32_t y, int32_t movement_kind, int32_t flag) const {
  (void)movement_kind;
  (void)flag;
  return placement_test(x, y) == 12;
}

void STRATEGY_MAP::start_plague(SETTLEMENT* settlement) {
  // One already infected stays as it is.
  if (std::find(plagued.begin(), plagued.end(), settlement) == plagued.end()) plagued.push_back(settlement);
}
