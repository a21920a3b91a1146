#include "game/campaign/world/world.h"

#include <cstring>

#include "game/ai/campaign/campaign_ai_stand_in.h"
#include "game/battle/core/battle.h"
#include "game/campaign/map/battle_site_marker.h"
#include "game/campaign/map/world_map.h"
#include "game/campaign/settlement/settlement_stand_in.h"
#include "game/campaign/strategy_map/strategy_map_stand_in.h"
#include "game/campaign/world/climates.h"
#include "game/campaign/world/event_manager.h"
#include "game/campaign/world/win_conditions.h"
#include "game/db/campaign/character_portraits.h"
#include "game/db/campaign/faction_db.h"
#include "game/db/campaign/legions.h"
#include "game/db/campaign/names_db.h"
#include "game/db/units/unit_id_counter.h"
#include "game/front_end/front_end_flags_stand_in.h"
#include "game/front_end/preferences_stand_in.h"
#include "game/script/commands/script_monitor_stand_in.h"
#include "game/script/triggers/faction_event_log.h"
#include "game/ui/campaign_scrolls/ui_notify_stand_in.h"
#include "game/util/enums/enum_names.h"
#include "game/util/text/script_reader.h"
#include "game/util/text/version_registry.h"
#include "zi_dudi/core/core_clock.h"
#include "zi_dudi/core/core_memory.h"

namespace {

WORLD* current_world = nullptr;
RANDOM_GENERATOR absent_world_random;
float unit_scale = 1.0f;

// The world's record keys join the program's version registry before main
// runs, so every save and every check knows them whether or not a world has
// been made yet.
struct WORLD_VERSION_KEYS {
  WORLD_VERSION_KEYS() { add_version_registration(world_register_versions); }
} world_version_keys;

constexpr uint32_t WORLD_RANDOM_SEED = 0x29345143u;
constexpr int32_t DEFAULT_DIFFICULTY = 4;
constexpr int32_t SLOT_DIFFICULTY = 1;
constexpr uint32_t TAKE_KESH_SETTLEMENTS = 50;

// The forts and watchtowers the description placed belong to the world.
void delete_map_objects(std::vector<FORT*>& forts, std::vector<WATCHTOWER*>& watchtowers) {
  for (FORT* fort : forts) delete fort;
  forts.clear();
  for (WATCHTOWER* tower : watchtowers) delete tower;
  watchtowers.clear();
}

}  // namespace

void world_register_versions(VERSION_REGISTRY& registry) {
  registry.register_version("WORLD", 27);
  calendar_register_versions(registry);
  // The records the world record holds of settlements and the event log.
  settlement_register_versions(registry);
  faction_event_log_register_versions(registry);
}

WORLD* get_world() { return current_world; }

float get_unit_scale() { return unit_scale; }

void set_unit_scale(float scale) { unit_scale = scale; }

void set_world(WORLD* world) { current_world = world; }

RANDOM_GENERATOR& get_campaign_random() {
  return current_world ? current_world->random : absent_world_random;
}

bool HARVEST_ENTRY::applies_to(int32_t region_index, int32_t owner_faction) const {
  if (region != -1 && region != region_index) return false;
  if (faction.is_empty()) return true;
  // A region without owner has no faction to match a named one.
  if (owner_faction == WORLD_NO_FACTION) return false;
  return faction_db().index_of(faction) == owner_faction;
}

WORLD::WORLD() {
  for (int32_t i = 0; i < WORLD_FACTION_SLOTS; ++i) {
    campaign_difficulty[i] = DEFAULT_DIFFICULTY;
    battle_difficulty[i] = DEFAULT_DIFFICULTY;
  }
  for (int32_t& leader : ranking_leaders) leader = WORLD_NO_FACTION;
  random.seed(WORLD_RANDOM_SEED);
  map_folder = MAP_IDENTITY(UNISTRING("imperial_campaign"), false, UNISTRING("imperial_campaign"));
  const int64_t now = calendar_time_now();
  if (now != 0) random.seed(static_cast<uint32_t>(now));
}

WORLD::~WORLD() {
  destroy_factions();
  delete_map_objects(forts, watchtowers);
  famous_battle_sites().clear();
  for (SCRIPT_MONITOR_NODE& node : script_monitors) {
    if (node.monitor == world_script) node.monitor = nullptr;
  }
  HF_DELETE(world_script);
}

void WORLD::destroy_factions() {
  // The regions lose their owners first: an army leaving its region as its
  // faction goes reads the region's owner, which may be a faction deleted
  // before it.
  if (WORLD_MAP* map = get_world_map()) {
    for (MAP_REGION& region : map->used_regions()) region.owner = nullptr;
  }
  for (int32_t i = 0; i < faction_count; ++i) {
    FACTION* faction = turn_order[i];
    turn_order[i] = nullptr;
    if (faction == nullptr) continue;
    if (faction->index >= 0 && faction->index < WORLD_FACTION_SLOTS) faction_by_index[faction->index] = nullptr;
    HF_DELETE(faction);
  }
  faction_count = 0;
  current_faction = nullptr;
  current_turn_index = 0;
}

bool WORLD::build(const WORLD_SETUP& setup) {
  unit_id_counter = 1;
  set_unit_scale(setup.unit_scale);
  FACTION_SET used;
  for (const WORLD_SETUP_SLOT& slot : setup.slots) {
    if (slot.used != 0) used.add(slot.faction);
  }
  if (front_end_flags.campaign_mode != 1) {
    for (const WORLD_SETUP_SLOT& slot : setup.slots) {
      if (slot.used != 0 && slot.human != 0 && !setup.playable_factions.contains(slot.faction)) return false;
    }
    if (setup.is_battle == 0 && setup.is_network_battle == 0) {
      for (int32_t faction = 0; faction < WORLD_FACTION_SLOTS; ++faction) {
        if (setup.playable_factions.contains(faction) && !used.contains(faction)) return false;
      }
    }
  }
  random.seed(setup.seed);
  names_db().reshuffle_all();
  // A new game hands out the portraits from the start of each shuffled list.
  reset_portrait_lists();
  prologue_active = 0;
  prologue_declared = 0;
  autosave_options = setup.autosave;
  game_switches = setup.switches;
  return setup.is_battle != 0 ? build_battle(setup) : read_description(setup);
}

void WORLD::apply_setup_slots(const WORLD_SETUP_SLOT slots[WORLD_FACTION_SLOTS]) {
  FACTION_SET used, humans;
  for (int32_t i = 0; i < WORLD_FACTION_SLOTS; ++i) {
    if (slots[i].used == 0) continue;
    used.add(slots[i].faction);
    if (slots[i].human != 0) humans.add(slots[i].faction);
  }
  human_factions = humans;
  game_factions = used;
  game_faction_set = used;
  for (int32_t i = 0; i < WORLD_FACTION_SLOTS; ++i) {
    campaign_difficulty[i] = SLOT_DIFFICULTY;
    battle_difficulty[i] = SLOT_DIFFICULTY;
  }
  human_player_count = 0;
  for (int32_t i = 0; i < WORLD_FACTION_SLOTS; ++i) {
    const WORLD_SETUP_SLOT& slot = slots[i];
    if (slot.used == 0) continue;
    if (slot.human != 0) human_players[human_player_count++] = {0, slot.faction};
    if (slot.faction >= 0 && slot.faction < WORLD_FACTION_SLOTS) {
      campaign_difficulty[slot.faction] = slot.campaign_difficulty;
      battle_difficulty[slot.faction] = slot.battle_difficulty;
    }
  }
}

FACTION* WORLD::add_faction(int32_t index) {
  if (index < 0 || index >= WORLD_FACTION_SLOTS) return nullptr;
  if (faction_by_index[index] != nullptr) return faction_by_index[index];
  FACTION* faction = faction_db().create_faction(index);
  turn_order[faction_count++] = faction;
  faction_by_index[index] = faction;
  if (faction->descriptor != nullptr && faction_db().is_slave_faction(index)) slave_faction = index;
  return faction;
}

void WORLD::clear() {
  ui_notify_world_cleared();
  for (auto node = script_monitors.begin(); node != script_monitors.end();) {
    if (node->monitor == world_script) node->monitor = nullptr;
    node = script_monitors.erase(node);
  }
  HF_DELETE(world_script);
  world_script = nullptr;
  reset_victory_state();
  if (BATTLE* battle = get_battle()) battle->reset();
  battle_setup_read = 0;
  STRATEGY_MAP* strategy_map = get_strategy_map();
  if (strategy_map != nullptr) strategy_map->reset();
  destroy_factions();
  kesh_city = nullptr;
  constantinople_city = nullptr;
  senate = nullptr;
  superfactions.clear();
  slave_faction = WORLD_NO_FACTION;
  ai_region_analyser().reset();
  faction_db().reset_attitudes();
  if (strategy_map != nullptr) strategy_map->clear_extents();
  event_manager().clear_pending();
  event_manager().clear();
  delete_map_objects(forts, watchtowers);
  ports.clear();
  volcanoes.clear();
  fords.clear();
  water_boundary_height_adjust = 0.0f;
  loading_screen_image = UNISTRING();
  victory_screen_image = UNISTRING();
  defeat_screen_image = UNISTRING();
  unlock_file = UNISTRING();
  mercenary_pools.clear();
  built = 0;
  campaign_started = 0;
  legion_registry_clear();
  // A new game starts without the last game's description switches.
  marian_reforms_activated = 0;
  marian_reforms_disabled = 0;
  rebelling_characters_active = 0;
  gladiator_uprising_disabled = 0;
  night_battles_enabled = 0;
  show_date_as_turns_remaining = 0;
  brigand_spawn_value = 10.0f;
  pirate_spawn_value = 10.0f;
  unlock_earned = 0;
  settlements.clear();
  harvests.clear();
  ++clears;
}

void WORLD::assign_win_conditions() {
  reset_victory_state();
  for (int32_t i = 0; i < faction_count; ++i) {
    FACTION* faction = turn_order[i];
    WIN_CONDITION* condition;
    if (faction->subfactions != 0) {
      condition = HF_NEW(OUTLIVE_FACTIONS, 0xFFFFFFFFu, 0);
    } else if (faction->superfaction == WORLD_NO_FACTION) {
      condition = HF_NEW(TAKE_KESH, TAKE_KESH_SETTLEMENTS);
    } else {
      condition = HF_NEW(IMPERATOR);
    }
    faction->set_win_condition(condition);
  }
}

void WORLD::prepare_battle() { prepared = 1; }

void WORLD::prepare_campaign() { prepared = 2; }

void WORLD::release_game() { prepared = 0; }

int32_t WORLD::alive_faction_count() const {
  int32_t count = 0;
  for (int32_t i = 0; i < faction_count; ++i) count += turn_order[i]->state == 0 ? 1 : 0;
  return count;
}

int32_t WORLD::next_faction_index(int32_t index) const {
  for (int32_t step = 1; step <= WORLD_FACTION_SLOTS; ++step) {
    const int32_t candidate = (index + step) % WORLD_FACTION_SLOTS;
    if (faction_by_index[candidate] != nullptr) return candidate;
  }
  return WORLD_NO_FACTION;
}

WIN_CONDITION* WORLD::faction_win_condition(int32_t index) const {
  const FACTION* faction = faction_by_index[index];
  return faction != nullptr ? faction->win_condition : nullptr;
}

int32_t WORLD::human_player_faction(int32_t n) const {
  if (n < 0 || n >= human_player_count) return WORLD_NO_FACTION;
  return human_players[n].faction;
}

CHARACTER* WORLD::find_character(const char* name) const {
  for (int32_t i = 0; i < faction_count; ++i) {
    if (CHARACTER* character = turn_order[i]->find_character_by_name(name)) return character;
  }
  return nullptr;
}

CHARACTER_RECORD* WORLD::find_character_record(const char* name) const {
  for (int32_t i = 0; i < faction_count; ++i) {
    if (CHARACTER_RECORD* record = turn_order[i]->find_record(name)) return record;
  }
  return nullptr;
}

bool WORLD::battle_time_applies() const { return get_battle() != nullptr && BATTLE::is_running(); }

bool WORLD::is_paused() const {
  const BATTLE* battle = get_battle();
  if (battle_time_applies()) return battle->paused != 0;
  if (battle != nullptr && battle->mode == 4) return false;
  return paused != 0;
}

float WORLD::game_speed() const {
  const BATTLE* battle = get_battle();
  if (battle_time_applies()) return battle->time_scale;
  if (battle != nullptr && battle->mode == 4) return 1.0f;
  if (speed_up_active != 0 && normal_speed_forced == 0) {
    return static_cast<float>(player_preferences.campaign_map_game_speed);
  }
  return 1.0f;
}

bool WORLD::player_manages_all_settlements() const {
  return player_preferences.micromanage_all_settlements != 0 || prologue_active != 0;
}

bool WORLD::may_save() const {
  if (saving_refused != 0) return false;
  if (faction_count > 0 && turn_order[0]->state != 0) return false;
  if (diplomacy.negotiation_open()) return false;
  if (const STRATEGY_MAP* map = get_strategy_map()) {
    if (map->pending_actions > 1 || map->has_pending_engagement()) return false;
  }
  return world_script == nullptr;
}

bool WORLD::may_end_turn() const {
  if (world_script != nullptr || diplomacy.negotiation_open() || BATTLE::is_running()) return false;
  if (const STRATEGY_MAP* map = get_strategy_map()) {
    if (map->character_moving() || map->is_busy() || map->pending_actions != 0 || map->has_pending_engagement()) {
      return false;
    }
  }
  return faction_count > 0 && turn_order[0]->state == 0;
}

void WORLD::add_superfaction_member(int32_t faction, int32_t superfaction) {
  const uint32_t bit = FACTION_SET(faction).bits;
  for (SUPERFACTION_ENTRY& entry : superfactions) {
    if (entry.superfaction == superfaction) {
      entry.members |= bit;
      return;
    }
  }
  superfactions.push_back({superfaction, bit});
}

SCRIPT_MONITOR_NODE* WORLD::add_script_monitor(SCRIPT_MONITOR* monitor, SCRIPT_MONITOR_OWNER* owner) {
  script_monitors.push_back({monitor, owner});
  return &script_monitors.back();
}

void WORLD::finish_monitor(std::list<SCRIPT_MONITOR_NODE>::iterator node) {
  if (node->owner != nullptr) node->owner->release();
  node->monitor->end();
  if (node->monitor == world_script) {
    HF_DELETE(world_script);
    world_script = nullptr;
  }
}

void WORLD::offer_event_to_monitors(const TRIGGER_EVENT& event) {
  for (auto node = script_monitors.begin(); node != script_monitors.end();) {
    const int32_t answer = node->monitor->run(&event);
    if (answer == SCRIPT_MONITOR_FINISHED || answer == SCRIPT_MONITOR_TERMINATED) {
      finish_monitor(node);
      node = script_monitors.erase(node);
    } else {
      ++node;
    }
  }
}

int32_t WORLD::step_first_monitor() {
  if (script_monitors.empty()) return 0;
  const auto node = script_monitors.begin();
  const int32_t answer = node->monitor->run(nullptr);
  if (answer == SCRIPT_MONITOR_FINISHED || answer == SCRIPT_MONITOR_TERMINATED) {
    finish_monitor(node);
    script_monitors.erase(node);
  }
  return answer;
}

void WORLD::read_harvests(const UNISTRING& campaign_folder) {
  UNISTRING path = campaign_folder;
  path.append_text("/descr_harvests.txt");
  SCRIPT_READER reader(path);
  read_harvests(reader);
}

void WORLD::read_harvests(SCRIPT_READER& reader) {
  if (reader.data() == nullptr) return;
  WORLD_MAP* map = get_world_map();
  bool more = reader.cursor() < reader.end();
  while (more) {
    HARVEST_ENTRY entry;
    // "year" and its value; the keyword itself is not checked.
    reader.next_token();
    entry.year = reader.read_card32();
    more = reader.next_line();
    if (more && reader.is_keyword("faction")) {
      reader.next_token();
      entry.faction = HASHED_STRING(reader.read_field());
      more = reader.next_line();
    }
    if (more && reader.is_keyword("region")) {
      reader.next_token();
      const MAP_REGION* region = map != nullptr ? map->find_region(reader.read_field()) : nullptr;
      entry.region = region != nullptr ? static_cast<int32_t>(region - map->regions) : -1;
      more = reader.next_line();
    }
    harvests.push_back(entry);
  }
}

void WORLD::read_win_conditions(SCRIPT_READER& reader) {
  if (reader.data() == nullptr) return;
  if (reader.at_line_end()) reader.next_line();
  while (reader.cursor() < reader.end()) {
    const char* name = reader.read_word();
    const int32_t index = name[0] != 0 ? faction_index_from_name(name) : WORLD_NO_FACTION;
    if (index == WORLD_NO_FACTION || faction_by_index[index] == nullptr) return;
    FACTION* faction = faction_by_index[index];
    if (!reader.next_line()) return;
    WIN_CONDITION* first = read_win_condition(reader);
    WIN_CONDITION* second = nullptr;
    if (reader.is_keyword("short_campaign")) {
      reader.next_token();
      second = read_win_condition(reader);
    }
    if (front_end_flags.short_campaign != 0 && second != nullptr) {
      faction->set_win_condition(second);
      HF_DELETE(first);
    } else {
      if (first != nullptr) faction->set_win_condition(first);
      HF_DELETE(second);
    }
  }
}

uint32_t WORLD::harvests_this_year(std::vector<const HARVEST_ENTRY*>& out) const {
  uint32_t count = 0;
  for (const HARVEST_ENTRY& entry : harvests) {
    if (static_cast<int32_t>(entry.year) != calendar.current_date.year) continue;
    out.push_back(&entry);
    ++count;
  }
  return count;
}

bool WORLD::build_campaign_map() {
  WORLD_MAP* map = get_world_map();
  if (map == nullptr) return false;
  map->climates = &climate_db();
  return map->build_world_map_from_images(map_folder);
}
