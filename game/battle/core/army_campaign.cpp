// The campaign side of armies and units: their faction, general, room and
// the recalculations after a unit joins.
#include "game/battle/core/battle.h"

#include "game/campaign/world/faction_stand_in.h"
#include "zi_dudi/core/core_memory.h"

void UNIT::recalculate_experience() {
  if (experience > 9) experience = 9;
}

void UNIT::update_armour_from_soldiers() {
  if (armour_level > 3) armour_level = 3;
}

void UNIT::update_weapon_from_soldiers() {
  if (weapon_level > 3) weapon_level = 3;
}

int32_t ARMY::get_faction_id() const { return faction ? faction->index : 21; }

bool ARMY::add_unit(UNIT* unit, int32_t position) {
  (void)position;
  if (!unit || !has_room_for(1)) return false;
  units[unit_count++] = *unit;
  HF_DELETE(unit);
  return true;
}

void ARMY::disband() {
  unit_count = 0;
  disbanded = 1;
}
