#include "game/campaign/world/faction.h"

#include <algorithm>
#include <utility>

#include "game/ai/campaign/campaign_ai_stand_in.h"
#include "game/battle/core/battle.h"
#include "game/battle/unit/unit.h"
#include "game/campaign/senate/senate_stand_in.h"
#include "game/db/campaign/character_db.h"
#include "game/db/units/unit_type.h"
#include "game/campaign/settlement/settlement_stand_in.h"
#include "game/campaign/strategy_map/strategy_map_stand_in.h"
#include "game/campaign/world/horde.h"
#include "game/campaign/world/win_conditions.h"
#include "game/campaign/world/world.h"
#include "game/db/campaign/faction_db.h"
#include "game/script/triggers/events_stand_in.h"
#include "game/ui/campaign_hud/message_builder_stand_in.h"
#include "game/campaign/map/world_map.h"
#include "zi_dudi/core/core_memory.h"

FACTION_LISTENER_LIST::~FACTION_LISTENER_LIST() {
  while (first != nullptr) {
    FACTION_LISTENER_NODE* next = first->next;
    delete first;
    first = next;
  }
}

void FACTION_LISTENER_LIST::attach(FACTION_LISTENER* listener) {
  FACTION_LISTENER_NODE* node = new FACTION_LISTENER_NODE{listener, last, nullptr};
  if (last != nullptr) {
    last->next = node;
  } else {
    first = node;
  }
  last = node;
}

void FACTION_LISTENER_LIST::detach(FACTION_LISTENER* listener) {
  FACTION_LISTENER_NODE* node = first;
  while (node != nullptr && node->listener != listener) node = node->next;
  if (node == nullptr) return;
  for (FACTION_LISTENER_NODE** walk : walks) {
    if (*walk == node) *walk = node->next;
  }
  (node->previous != nullptr ? node->previous->next : first) = node->next;
  (node->next != nullptr ? node->next->previous : last) = node->previous;
  delete node;
}

void FACTION_LISTENER_LIST::notify_all(void* argument) {
  FACTION_LISTENER_NODE* next = first;
  walks.push_back(&next);
  while (next != nullptr) {
    FACTION_LISTENER_NODE* node = next;
    next = node->next;
    node->listener->notify(argument);
  }
  walks.pop_back();
}

FACTION::FACTION(int32_t faction_index)
    : index(faction_index), culture(faction_db().culture_of(faction_index)), family(this) {
  aux_records.reserve(FACTION_LIST_START_CAPACITY);
  character_records.reserve(FACTION_LIST_START_CAPACITY);
  characters.reserve(FACTION_LIST_START_CAPACITY);
  armies.reserve(FACTION_LIST_START_CAPACITY);
  regions.reserve(FACTION_LIST_START_CAPACITY);
  settlements.reserve(FACTION_LIST_START_CAPACITY);
  forts.reserve(FACTION_LIST_START_CAPACITY);
  watchtowers.reserve(FACTION_LIST_START_CAPACITY);
  ports.reserve(FACTION_LIST_START_CAPACITY);
  neighbour_regions.reserve(FACTION_LIST_START_CAPACITY);
  work_list_a.reserve(FACTION_LIST_START_CAPACITY);
  work_list_b.reserve(FACTION_LIST_START_CAPACITY);
  missions.reserve(FACTION_LIST_START_CAPACITY);
  mission_history.reserve(FACTION_LIST_START_CAPACITY);
  pending_characters.reserve(FACTION_LIST_START_CAPACITY);
  watched_characters.reserve(FACTION_LIST_START_CAPACITY);
  ranking_history.reserve(FACTION_LIST_START_CAPACITY);
  battle_records.reserve(FACTION_LIST_START_CAPACITY);
  capabilities.clear();
  horde = HF_NEW(HORDE, this);
}

FACTION::~FACTION() {
  battle_records.clear();
  HF_DELETE(controller);
  controller = nullptr;
  HF_DELETE(win_condition);
  win_condition = nullptr;
  while (!armies.empty()) {
    ARMY* army = armies.back();
    armies.pop_back();
    HF_DELETE(army);
  }
  while (!characters.empty()) {
    CHARACTER* character = characters.back();
    characters.pop_back();
    HF_DELETE(character);
  }
  while (!character_records.empty()) character_records.pop_back();
  for (SENATE_MISSION_IMPL* mission : missions) HF_DELETE(mission);
  for (SENATE_MISSION_IMPL* mission : mission_history) HF_DELETE(mission);
  missions.clear();
  mission_history.clear();
  release_fog_of_war();
  HF_DELETE(horde);
}

void FACTION::release_fog_of_war() {
  // One table serves a whole superfaction group: the others must not keep
  // it once this member lets go.
  const WORLD* world = get_world();
  if (fog_of_war != nullptr && world != nullptr && (subfactions != 0 || superfaction != WORLD_NO_FACTION)) {
    for (int32_t i = 0; i < WORLD_FACTION_SLOTS; ++i) {
      FACTION* other = world->faction_at(i);
      if (other != nullptr && other != this && other->fog_of_war == fog_of_war) other->fog_of_war.reset();
    }
  }
  fog_of_war.reset();
}

int32_t FACTION::count_characters_of_type(int32_t type) const {
  int32_t count = 0;
  for (const CHARACTER* character : characters) {
    if (character && character->get_type() == type) ++count;
  }
  return count;
}

void FACTION::set_win_condition(WIN_CONDITION* condition) {
  if (condition == win_condition) return;
  HF_DELETE(win_condition);
  win_condition = condition;
}

CHARACTER* FACTION::find_character_by_name(const char* name) const {
  for (CHARACTER* character : characters) {
    if (character->record != nullptr && character->record->forename.equals_text(name)) return character;
  }
  return nullptr;
}

CHARACTER_RECORD* FACTION::find_record(const char* name) const {
  for (const std::unique_ptr<CHARACTER_RECORD>& record : character_records) {
    if (record->name_equals(name)) return record.get();
  }
  return nullptr;
}

ARMY* FACTION::find_army_led_by(const char* name) const {
  for (CHARACTER* character : characters) {
    if (character->record != nullptr && character->record->name_equals(name) && character->get_army() != nullptr) {
      return character->get_army();
    }
  }
  return nullptr;
}

CHARACTER_RECORD* FACTION::new_record() {
  character_records.push_back(std::make_unique<CHARACTER_RECORD>());
  CHARACTER_RECORD* record = character_records.back().get();
  record->faction = index;
  record->flags = CHARACTER_RECORD_ALIVE | CHARACTER_RECORD_MALE;
  return record;
}

FACTION* get_faction(int32_t index) {
  const WORLD* world = get_world();
  if (world == nullptr || index < 0 || index >= FACTION_COUNT_MAXIMUM) return nullptr;
  return world->faction_at(index);
}

SETTLEMENT_LIST::SETTLEMENT_LIST(SETTLEMENT_LIST&& other) noexcept : items(std::move(other.items)) {
  other.items.clear();
}

SETTLEMENT_LIST& SETTLEMENT_LIST::operator=(SETTLEMENT_LIST&& other) noexcept {
  if (this != &other) {
    clear();
    items = std::move(other.items);
    other.items.clear();
  }
  return *this;
}

SETTLEMENT* SETTLEMENT_LIST::find_at(int32_t x, int32_t y) const {
  for (SETTLEMENT* settlement : items) {
    if (settlement->tile_x == x && settlement->tile_y == y) return settlement;
  }
  return nullptr;
}

void SETTLEMENT_LIST::clear() {
  for (SETTLEMENT* settlement : items) delete settlement;
  items.clear();
}

ARMY* FACTION::create_army(CHARACTER* leader) {
  ARMY* army = HF_NEW(ARMY, leader, false);
  army->set_faction(this);
  add_army(army);
  if (leader != nullptr) leader->set_army(army);
  WORLD_MAP* map = get_world_map();
  if (MAP_REGION* region = map != nullptr && leader != nullptr ? map->region_at(leader->tile_x, leader->tile_y) : nullptr)
    map->add_army_to_region(army, region->index);
  return army;
}

void FACTION::move_army_to(ARMY* army, FACTION* to) {
  if (army == nullptr || to == nullptr || to == this) return;
  const auto found = std::find(armies.begin(), armies.end(), army);
  if (found == armies.end()) return;
  armies.erase(found);
  to->add_army(army);
  army->set_faction(to);
}

std::vector<int32_t>& faction_neighbour_scans() {
  static std::vector<int32_t> scans;
  return scans;
}

void FACTION::add_army(ARMY* army) {
  armies.push_back(army);
  army->set_faction(this);
}

int32_t FACTION_BATTLE_RECORD::classify() const {
  const int32_t fought = wins + losses;
  if (fought == 0) return 0;
  if (wins == 0) return 5;
  if (losses == 0) return 3;
  if (last_result == 0) return 4;
  if (fought > 12) return 2;
  if (fought >= 5) return 6;
  return 1;
}

int32_t FACTION::battle_record_code(int32_t faction_index) const {
  if (faction_index < 0 || static_cast<size_t>(faction_index) >= battle_records.size()) return 0;
  return battle_records[static_cast<size_t>(faction_index)].classify();
}

bool FACTION::has_id(const char* text) const {
  return descriptor != nullptr && text != nullptr && descriptor->id.equals_text(text);
}

void FACTION::remove_character_from_list(CHARACTER* character) {
  const auto found = std::find(characters.begin(), characters.end(), character);
  if (found == characters.end()) return;
  *found = characters.back();
  characters.pop_back();
}

void FACTION::add_character_record(CHARACTER_RECORD* record) {
  record->faction = index;
  character_records.emplace_back(record);
}

int32_t FACTION::count_living_family_men() const {
  int32_t count = 0;
  for (const std::unique_ptr<CHARACTER_RECORD>& record : character_records) {
    if (record->character != nullptr && record->character->get_type() == CHARACTER_TYPE_NAMED &&
        record->is_alive() && record->is_male()) {
      ++count;
    }
  }
  return count;
}

int32_t FACTION::count_living_records() const {
  int32_t count = 0;
  for (const std::unique_ptr<CHARACTER_RECORD>& record : character_records) {
    if (record->is_alive() && record->death_type == 0) ++count;
  }
  return count;
}

CHARACTER_RECORD* FACTION::find_family_root() const {
  for (const std::unique_ptr<CHARACTER_RECORD>& record : character_records) {
    if (record->is_family_root()) return record.get();
  }
  return nullptr;
}

int32_t FACTION::total_population() const {
  int32_t total = 0;
  for (const SETTLEMENT* settlement : settlements) total += settlement->get_population();
  return total;
}

int32_t FACTION::average_settlement_value() const {
  if (settlements.empty()) return 0;
  int64_t total = 0;
  for (const SETTLEMENT* settlement : settlements) total += settlement->settlement_value;
  return static_cast<int32_t>(total / static_cast<int64_t>(settlements.size()));
}

bool FACTION::is_watching(const CHARACTER* character) const {
  return character != nullptr && std::any_of(watched_characters.begin(), watched_characters.end(),
                                             [character](const std::unique_ptr<WATCHED_CHARACTER>& watched) {
                                               return watched->get() == character;
                                             });
}

int32_t FACTION::watch_character(CHARACTER* character) {
  if (character == nullptr || character->get_faction() == index || is_watching(character)) return 0;
  watched_characters.push_back(std::make_unique<WATCHED_CHARACTER>(character));
  return 1;
}

void FACTION::stop_watching(const CHARACTER* character) {
  for (size_t i = 0; i < watched_characters.size(); ++i) {
    if (watched_characters[i]->get() != character) continue;
    watched_characters[i] = std::move(watched_characters.back());
    watched_characters.pop_back();
    return;
  }
}

void FACTION::collect_armies(std::vector<ARMY*>& out, bool skip_on_garrison_tile, bool skip_in_residence,
                             bool skip_at_sea) const {
  const STRATEGY_MAP* strategy = get_strategy_map();
  const WORLD_MAP* map = get_world_map();
  for (ARMY* army : armies) {
    const CHARACTER* general = army->get_general();
    if (skip_in_residence &&
        (army->settlement != nullptr || (general != nullptr && general->residence != nullptr)))
      continue;
    if (skip_on_garrison_tile && general != nullptr && strategy != nullptr &&
        strategy->get_garrison_object_at(general->tile_x, general->tile_y) != nullptr) {
      continue;
    }
    if (skip_at_sea && map != nullptr && map->is_sea_region(army->region_index)) continue;
    out.push_back(army);
  }
}

namespace {

// The general and the travelling characters of the army, then the
// generals of its units, each once.
std::vector<CHARACTER*> characters_of(const ARMY& army) {
  std::vector<CHARACTER*> found;
  auto add = [&found](CHARACTER* character) {
    if (character != nullptr && std::find(found.begin(), found.end(), character) == found.end())
      found.push_back(character);
  };
  add(army.general);
  for (CHARACTER* traveller : army.travellers) add(traveller);
  for (uint32_t i = 0; i < army.unit_count; ++i)
    add(army.units[i] != nullptr ? army.units[i]->character : nullptr);
  return found;
}

}  // namespace

void FACTION::transfer_army(ARMY* army, FACTION* new_owner) {
  if (army == nullptr || new_owner == nullptr || new_owner == this) return;
  const auto found = std::find(armies.begin(), armies.end(), army);
  if (found == armies.end()) return;
  for (uint32_t i = army->unit_count; i > 0; --i) {
    UNIT* unit = army->units[i - 1];
    if (unit == nullptr || unit->character != nullptr) continue;
    const UNIT_TYPE* type = unit->get_type();
    if (type != nullptr && type->ownership.contains(new_owner->index)) continue;
    army->remove_unit(unit);
    HF_DELETE(unit);
  }
  const std::vector<CHARACTER*> people = characters_of(*army);
  if (army->unit_count == 0) {
    for (CHARACTER* character : people) {
      if (character->get_army() == army) character->clear_army();
      if (character->travelling_with == army) character->travelling_with = nullptr;
      character->change_faction(new_owner);
    }
    army->travellers.clear();
    army->disband(0, 0, 0, 0);
    remove_army(army);
  } else {
    *found = armies.back();
    armies.pop_back();
    const WORLD* world = get_world();
    const int32_t slave = world != nullptr ? world->slave_faction : 21;
    // The rebels keep where an army came from: none for one leaving them,
    // the old owner (at sea) or the region for one joining them.
    if (index == slave) {
      army->rebel_value = 21;
    } else if (new_owner->index == slave) {
      const WORLD_MAP* map = get_world_map();
      army->rebel_value =
          map != nullptr && map->is_sea_region(army->region_index) ? index : army->region_index;
    }
    new_owner->add_army(army);
    for (CHARACTER* character : people) {
      const bool dead = character->record != nullptr && !character->record->is_alive();
      if (dead || (!character->may_change_faction() && new_owner->index == slave)) {
        character->kill();
      } else {
        character->change_faction(new_owner);
      }
    }
  }
  economics.refresh_army_costs();
  new_owner->economics.refresh_army_costs();
}

void FACTION::set_horde_mode(bool on) {
  is_horde = on ? 1 : 0;
  characters_changed = 1;
}

void FACTION::settle() {
  if (settlements.empty()) return;
  SETTLEMENT* home = settlements.front();
  last_settled = home;
  home->founding_faction = index;
  is_horde = 0;
  characters_changed = 1;
  if (controller != nullptr) {
    controller->drop_horde_target();
    controller->set_base_region(home->get_region());
  }
}

void FACTION::send_characters_towards(int32_t x, int32_t y, int32_t flag) {
  const STRATEGY_MAP* strategy = get_strategy_map();
  for (CHARACTER* character : characters) {
    const bool on_garrison = strategy != nullptr && strategy->get_garrison_object_at(
                                                        character->tile_x, character->tile_y) != nullptr;
    if (!character->has_action_target() || on_garrison) character->move_towards(x, y, flag);
  }
}

bool FACTION::any_record_matches(int32_t value) const {
  return std::any_of(characters.begin(), characters.end(), [value](const CHARACTER* character) {
    return character->record != nullptr && character->record->matches(value);
  });
}

namespace {

// Assistant management steps by level: below 0.2 the assistant does most.
int32_t assistant_step(float level) {
  if (level < 0.2f) return 4;
  if (level < 0.4f) return 3;
  if (level < 0.6f) return 2;
  if (level < 0.8f) return 1;
  return 0;
}

}  // namespace

void FACTION::set_assistant_level(float level) {
  assistant_level = level;
  if (controller != nullptr) controller->planner.set_level(assistant_step(level));
}

void FACTION::set_player_control(int32_t value) {
  if (controller != nullptr) {
    const bool assistant = controller->kind == AI_FACTION_ASSISTANT;
    if ((value == 1 && !assistant) || (value == 0 && assistant)) {
      HF_DELETE(controller);
      controller = HF_NEW(AI_FACTION, this, value == 1 ? AI_FACTION_ASSISTANT : AI_FACTION_COMPUTER);
      controller->start();
      controller->set_personalities(economic_ai, military_ai);
      if (value == 1) {
        controller->planner.set_switch_a(assistant_switch_a != 0);
        controller->planner.set_switch_b(assistant_switch_b != 0);
        controller->planner.set_switch_c(assistant_switch_c != 0);
        set_assistant_level(assistant_level);
      }
      const WORLD* world = get_world();
      if (world != nullptr && world->current_faction == this) {
        update_neighbours();
        controller->turn_start();
      }
    }
  }
  controlled_by_player = value;
}
