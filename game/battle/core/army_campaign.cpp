// The campaign side of armies: their faction, room, units, travellers,
// carried armies, siege equipment and end.
#include <algorithm>
#include <utility>

#include "game/battle/core/battle.h"
#include "game/campaign/character/character.h"
#include "game/campaign/map/world_map.h"
#include "game/campaign/settlement/settlement_stand_in.h"
#include "game/campaign/world/faction.h"
#include "game/db/campaign/character_db.h"
#include "game/db/campaign/character_factory.h"
#include "game/db/units/unit_db.h"
#include "game/db/units/unit_type.h"
#include "game/battle/unit/unit.h"
#include "zi_dudi/core/core_memory.h"

ARMY::ARMY(CHARACTER* leader, bool fleet) : general(leader), is_fleet(fleet ? 1 : 0) {
  if (leader) faction = ::get_faction(leader->get_faction());
}

ARMY::~ARMY() {
  // A region must not keep listing an army that is gone.
  WORLD_MAP* map = get_world_map();
  if (region_index != -1 && map != nullptr && map->has_region(region_index)) map->remove_army_from_region(this);
  // Nor a settlement keep it as its garrison: its own garrison army, if any,
  // takes the place again.
  if (settlement != nullptr && settlement->garrison_army == this) {
    settlement->garrison_army = nullptr;
    for (ARMY* kept : settlement->garrisons) {
      if (kept != this) {
        settlement->garrison_army = kept;
        break;
      }
    }
  }
  if (fort != nullptr && fort->garrison_army == this) fort->garrison_army = nullptr;
  free_units();
}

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
  unit->army = this;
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

void ARMY::disband(int32_t a, int32_t b, int32_t c, int32_t d) {
  free_units();
  disbanded = 1;
  disband_arguments[0] = a;
  disband_arguments[1] = b;
  disband_arguments[2] = c;
  disband_arguments[3] = d;
}

bool ARMY::is_on_map() const {
  // A fleet carries armies but is never carried, so two steps reach the
  // fleet; the bound keeps links of a damaged save from looping.
  const ARMY* army = this;
  for (int32_t step = 0; army != nullptr && step < 4; ++step, army = army->carrier) {
    if (army->general != nullptr && army->general->tile_x >= 0 && army->general->tile_y >= 0) return true;
  }
  return false;
}

namespace {

bool is_agent(const CHARACTER* character) {
  const int32_t type = character->get_type();
  return type == CHARACTER_TYPE_SPY || type == CHARACTER_TYPE_ASSASSIN || type == CHARACTER_TYPE_DIPLOMAT;
}

}  // namespace

int32_t ARMY::count_agents() const {
  return static_cast<int32_t>(std::count_if(travellers.begin(), travellers.end(), is_agent));
}

CHARACTER* ARMY::get_agent(int32_t index) const {
  for (CHARACTER* character : travellers) {
    if (is_agent(character) && index-- == 0) return character;
  }
  return nullptr;
}

bool ARMY::remove_unit(UNIT* unit) {
  UNIT** end = units + unit_count;
  UNIT** found = std::find(units, end, unit);
  if (unit == nullptr || found == end) return false;
  std::copy(found + 1, end, found);
  units[--unit_count] = nullptr;
  if (general_unit == unit) general_unit = nullptr;
  if (unit->army == this) unit->army = nullptr;
  return true;
}

UNIT* ARMY::create_unit(CHARACTER* character) {
  if (character == nullptr || !has_room_for(1)) return nullptr;
  UNIT* unit = UNIT_DB::create_general_unit(character, 0, 0, 0, nullptr);
  if (unit == nullptr) return nullptr;
  add_unit(unit, 0);
  character->set_unit(unit);
  update_general_unit(unit);
  return unit;
}

void ARMY::reset() {
  free_units();
  region_index = -1;
  faction = nullptr;
  general = nullptr;
  settlement = nullptr;
  fort = nullptr;
  attacks.clear();
  ship_sorts = 0;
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

void ARMY::fill_from_recruitment_list(const SETTLEMENT_CAPABILITIES& list, int32_t a, float b, int32_t c, int32_t d) {
  FILL_NOTE note{{}, {}, a, b, c, d};
  for (const SETTLEMENT_CAPABILITIES::ENTRY& entry : list.entries) {
    note.unit_types.push_back(entry.unit_type);
    note.levels.push_back(entry.level);
  }
  fills.push_back(std::move(note));
}

int32_t ARMY::get_strength() const {
  int32_t strength = 0;
  for (uint32_t i = 0; i < unit_count; ++i) {
    if (units[i] != nullptr) strength += static_cast<int32_t>(units[i]->soldier_count());
  }
  return strength;
}

// Upkeep, losses and disbanding
int32_t ARMY::upkeep() const {
  const bool horde = faction != nullptr && faction->is_horde == 1;
  int64_t total = 0;
  for (uint32_t i = 0; i < unit_count; ++i) {
    if (units[i] == nullptr || (horde && units[i]->is_horde_unit())) continue;
    total += units[i]->upkeep_cost();
  }
  const int32_t percent = faction != nullptr ? faction->economics.upkeep_percent : 100;
  return static_cast<int32_t>(total * percent / 100);
}

void ARMY::get_position(int32_t& x, int32_t& y) const {
  x = y = -1;
  if (general != nullptr) {
    x = general->tile_x;
    y = general->tile_y;
  } else if (const GARRISON_OBJECT* holder = get_holder()) {
    x = holder->tile_x;
    y = holder->tile_y;
  } else if (carrier != nullptr && carrier != this && carrier->general != nullptr) {
    x = carrier->general->tile_x;
    y = carrier->general->tile_y;
  }
}

void ARMY::disband_unit(UNIT* unit) {
  if (!remove_unit(unit)) return;
  HF_DELETE(unit);
  if (unit_count == 0) disband(0, 0, 0, 0);
}

void ARMY::apply_percentage_losses(int32_t percentage) {
  const int32_t percent = std::clamp(percentage, 0, 100);
  for (uint32_t i = 0; i < unit_count; ++i) {
    if (units[i] == nullptr) continue;
    const uint32_t men = units[i]->soldier_count();
    const uint32_t lost =
        static_cast<uint32_t>(static_cast<uint64_t>(men) * static_cast<uint32_t>(percent) / 100);
    units[i]->set_soldier_count(std::max<uint32_t>(men - lost, men > 0 ? 1 : 0));
  }
}

void ARMY::choose_general() {
  for (CHARACTER* traveller : travellers) {
    const int32_t type = traveller->get_type();
    if (type != CHARACTER_TYPE_NAMED && type != CHARACTER_TYPE_GENERAL) continue;
    remove_character(traveller);
    traveller->travelling_with = nullptr;
    traveller->set_army(this);
    return;
  }
}

void ARMY::clear_engagement() {
  in_engagement = 0;
  withdrawing = 0;
  engagement_step = 0;
  opponent.set(nullptr);
  capture_marker = 0;
}

bool ARMY::check_viable(FACTION& owner) {
  if (unit_count > 0) return true;
  disband(0, 0, 0, 0);
  if (general != nullptr) general->clear_army();
  for (CHARACTER* traveller : travellers) {
    if (traveller->travelling_with == this) traveller->travelling_with = nullptr;
  }
  travellers.clear();
  owner.remove_army(this);
  return false;
}

int32_t BATTLE::side_of(const ARMY* army) const {
  for (int32_t side = 0; side < 2; ++side) {
    for (const TRACKED_POINTER<ARMY>& held : sides[side].armies) {
      if (army != nullptr && held.get() == army) return side;
    }
  }
  return -1;
}
