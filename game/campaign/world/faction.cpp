#include "game/campaign/world/faction.h"

#include <algorithm>
#include <utility>

#include "game/battle/core/battle.h"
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
  HF_DELETE(win_condition);
  for (CHARACTER* character : characters) HF_DELETE(character);
  for (ARMY* army : armies) HF_DELETE(army);
  HF_DELETE(horde);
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

void FACTION::emerge(int32_t x, int32_t y, int32_t strength) {
  emergence_x = x;
  emergence_y = y;
  emergence_strength = strength;
  if (state == 3) state = 0;
}

void FACTION::create_fog_of_war() {
  const int32_t group = subfactions != 0 ? index : superfaction;
  if (const WORLD* world = get_world(); world != nullptr && group != WORLD_NO_FACTION) {
    for (int32_t i = 0; i < world->faction_count; ++i) {
      const FACTION* other = world->turn_order[i];
      if (other == this || other->fog_of_war == nullptr) continue;
      if (other->index == group || other->superfaction == group) {
        fog_of_war = other->fog_of_war;
        return;
      }
    }
  }
  fog_of_war = std::make_shared<FOG_OF_WAR_TABLE>();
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

void FACTION::transfer_army(ARMY* army, FACTION* to) {
  if (army == nullptr || to == nullptr || to == this) return;
  const auto found = std::find(armies.begin(), armies.end(), army);
  if (found == armies.end()) return;
  armies.erase(found);
  to->add_army(army);
  army->set_faction(to);
}

void FACTION::re_emerge(CHARACTER* character) {
  if (state == 3) {
    state = 0;
    set_controller(0);
    if (leader == nullptr && character != nullptr && character->record != nullptr) {
      leader = character->record;
      leader->set_flag(CHARACTER_RECORD_LEADER, true);
    }
  }
  const STRATEGY_MAP* strategy = get_strategy_map();
  if (descriptor != nullptr && descriptor->id.equals_text("keshano_british") && character != nullptr &&
      (strategy == nullptr || strategy->get_garrison_object_at(character->tile_x, character->tile_y) == nullptr)) {
    set_horde_mode(true);
  }
  post_campaign_message({CAMPAIGN_MESSAGE_EMERGENCE, index});
}

std::vector<int32_t>& faction_neighbour_scans() {
  static std::vector<int32_t> scans;
  return scans;
}

void FACTION::update_neighbours() {
  ++neighbour_updates;
  faction_neighbour_scans().push_back(index);
}

void FACTION::add_region(MAP_REGION* region) {
  regions.push_back(region->index);
  region_value_total += region->region_value;
}

void FACTION::remove_region(MAP_REGION* region) {
  const auto found = std::find(regions.begin(), regions.end(), region->index);
  if (found == regions.end()) return;
  regions.erase(found);
  region_value_total -= region->region_value;
}

bool FACTION::is_at_war_with(const FACTION* other) const {
  const WORLD* world = get_world();
  return world != nullptr && other != nullptr && other != this &&
         world->diplomacy.stance(index, other->index) == 600;
}
