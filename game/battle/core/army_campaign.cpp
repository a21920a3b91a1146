// The campaign side of armies: their faction, room, units, travellers,
// carried armies, siege equipment and end.
#include <algorithm>

#include "game/battle/core/battle.h"
#include "game/campaign/character/character.h"
#include "game/campaign/map/world_map_stand_in.h"
#include "game/campaign/world/faction_stand_in.h"
#include "game/db/units/unit_type.h"
#include "zi_dudi/core/core_memory.h"

ARMY::ARMY(CHARACTER* leader, bool fleet) : general(leader), is_fleet(fleet ? 1 : 0) {
  if (leader) faction = ::get_faction(leader->get_faction());
}

ARMY::~ARMY() { free_units(); }

void ARMY::free_units() {
  for (uint32_t i = 0; i < unit_count; ++i) {
    HF_DELETE(units[i]);
    units[i] = nullptr;
  }
  unit_count = 0;
  general_unit = nullptr;
}

int32_t ARMY::get_faction_id() const { return faction ? faction->index : 21; }

MAP_REGION* ARMY::get_region_record() const {
  WORLD_MAP* map = get_world_map();
  return map ? map->region(region_index) : nullptr;
}

bool ARMY::add_unit(UNIT* unit, int32_t position) {
  (void)position;
  if (!unit || !has_room_for(1)) return false;
  units[unit_count++] = unit;
  return true;
}

void ARMY::add_character(CHARACTER* character) {
  if (!character) return;
  if (std::find(travellers.begin(), travellers.end(), character) == travellers.end()) travellers.push_back(character);
  character->travelling_with = this;
}

void ARMY::remove_character(CHARACTER* character) {
  const auto found = std::find(travellers.begin(), travellers.end(), character);
  if (found == travellers.end()) return;
  travellers.erase(found);
  if (character->travelling_with == this) character->travelling_with = nullptr;
}

void ARMY::carry_army(ARMY* army) {
  if (!army || army == this) return;
  if (std::find(carried.begin(), carried.end(), army) == carried.end()) carried.push_back(army);
  army->carrier = this;
}

UNIT* ARMY::find_general_unit() const {
  for (uint32_t i = 0; i < unit_count; ++i) {
    const UNIT_TYPE* type = units[i]->get_type();
    if (type && (type->has_ability(UNIT_ABILITY_GENERAL_UNIT) || type->has_ability(UNIT_ABILITY_GENERAL_UNIT_UPGRADE)))
      return units[i];
  }
  return nullptr;
}

void ARMY::update_general_unit(UNIT* unit) {
  if (!unit || !unit->character) return;
  if (std::find(units, units + unit_count, unit) == units + unit_count) return;
  if (general_unit && general_unit != unit) general_unit->generals_unit = 0;
  general_unit = unit;
  unit->generals_unit = 1;
  general = unit->character;
}

void ARMY::set_siege_equipment(int32_t engine, uint8_t count) {
  if (engine < 0 || engine >= ARMY_ENGINE_TYPES) return;
  siege_equipment[engine][0] = count;
  siege_equipment[engine][1] = count;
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
  travellers.clear();
  carried.clear();
  carrier = nullptr;
  std::fill(&siege_equipment[0][0], &siege_equipment[0][0] + sizeof(siege_equipment), uint8_t{0});
  rebel_type = nullptr;
  rebel_value = 21;
  battle_slot = -1;
  battle_difficulty = 0;
  can_withdraw = 1;
  supporting_armies = 0;
  std::fill(&ai_values[0][0], &ai_values[0][0] + sizeof(ai_values), uint8_t{0});
  battle_x = battle_z = battle_heading = 0.0f;
  battle_enemy = nullptr;
}
