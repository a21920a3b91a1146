// The campaign side of armies: their faction, room, units and end.
#include "game/battle/core/battle.h"

#include "game/campaign/world/faction_stand_in.h"
#include "zi_dudi/core/core_memory.h"

ARMY::~ARMY() { free_units(); }

void ARMY::free_units() {
  for (uint32_t i = 0; i < unit_count; ++i) {
    HF_DELETE(units[i]);
    units[i] = nullptr;
  }
  unit_count = 0;
}

int32_t ARMY::get_faction_id() const { return faction ? faction->index : 21; }

bool ARMY::add_unit(UNIT* unit, int32_t position) {
  (void)position;
  if (!unit || !has_room_for(1)) return false;
  units[unit_count++] = unit;
  return true;
}

void ARMY::disband() {
  free_units();
  disbanded = 1;
}

void ARMY::reset() {
  free_units();
  region_index = -1;
  faction = nullptr;
  general = nullptr;
  settlement = nullptr;
  is_fleet = 0;
  paused = 0;
  disbanded = 0;
}
