// The world record of a campaign save: the world's own fields and, at their
// fixed places, the records of the other campaign families. Written at the
// current "WORLD" version; read from every version since 2 (the branches
// below follow the version in which each item first appeared or last
// stood). Counts taken from a save are outside input and are checked before
// anything is made of them.
#include <cstring>

#include "game/campaign/character/diplomacy_stand_in.h"
#include "game/campaign/map/battle_site_marker.h"
#include "game/campaign/map/world_map.h"
#include "game/campaign/strategy_map/map_features.h"
#include "game/campaign/strategy_map/strategy_map_stand_in.h"
#include "game/campaign/world/event_manager.h"
#include "game/campaign/world/win_conditions.h"
#include "game/campaign/world/world.h"
#include "game/db/campaign/character_portraits.h"
#include "game/db/campaign/faction_db.h"
#include "game/db/campaign/legions.h"
#include "game/db/campaign/names_db.h"
#include "game/db/campaign/religion.h"
#include "game/devtools/devtools_stand_in.h"
#include "game/front_end/preferences_stand_in.h"
#include "game/script/triggers/faction_event_log.h"
#include "game/util/text/byte_form.h"
#include "game/util/text/stream_utils.h"
#include "game/util/text/version_registry.h"
#include "zi_dudi/core/core_memory.h"

namespace {

constexpr int32_t WORLD_RECORD_VERSION = 27;
constexpr int32_t OLDEST_WORLD_RECORD = 2;
// Smallest saved harvest entry: year, an empty name's length, region.
constexpr uint32_t HARVEST_ENTRY_MIN_BYTES = 4 + 2 + 4;

bool write_i32(OUTPUT_FILE& file, int32_t value) { return write_u32(file, static_cast<uint32_t>(value)); }

bool read_i32(INPUT_STREAM& stream, int32_t& value) {
  uint32_t raw;
  if (!read_u32(stream, raw)) return false;
  value = static_cast<int32_t>(raw);
  return true;
}

// A faction index read from the save: 0..20, or 21 for none.
bool read_faction_index(INPUT_STREAM& stream, int32_t& index) {
  return read_i32(stream, index) && index >= 0 && index <= WORLD_NO_FACTION;
}

bool skip_bytes(INPUT_STREAM& stream, uint32_t count) {
  uint8_t byte;
  for (uint32_t i = 0; i < count; ++i) {
    if (!read_u8(stream, byte)) return false;
  }
  return true;
}

// The table group a faction's fog of war belongs to for a save of version;
// WORLD_NO_FACTION for a faction with a table of its own. From version 16 a
// superfaction and its members form one group; from 6 to 15 the keshan
// factions other than the slaves form one; before 6 every faction has its
// own.
int32_t fog_group(const FACTION& faction, int32_t version) {
  if (version >= 16) {
    if (faction.subfactions != 0) return faction.index;
    return faction.superfaction;
  }
  if (version >= 6 && faction.descriptor != nullptr && faction.descriptor->keshan_culture &&
      !faction.descriptor->slave) {
    return 0;
  }
  return WORLD_NO_FACTION;
}

// A saved map identity may only name a campaign map below the maps folder:
// its folder is "campaign/" and its name, and the name is made of plain
// parts ("custom/<map>" included) without "..", ".", empty parts,
// backslashes or drive colons, so a save cannot send the map build to files
// elsewhere.
bool is_campaign_map_identity(const MAP_IDENTITY& map) {
  const UNISTRING& name = map.name;
  const int length = name.length();
  if (length == 0) return false;
  int part_start = 0;
  for (int i = 0; i <= length; ++i) {
    const char16_t unit = i < length ? name.char_at(i) : u'/';
    if (unit == u'\\' || unit == u':' || unit == 0) return false;
    if (unit != u'/') continue;
    const int part = i - part_start;
    if (part == 0) return false;
    if (name.char_at(part_start) == u'.' && (part == 1 || (part == 2 && name.char_at(part_start + 1) == u'.')))
      return false;
    part_start = i + 1;
  }
  UNISTRING folder("campaign/");
  folder.append(name);
  return folder.equals(map.folder);
}

}  // namespace

int32_t WORLD::saved_version(const char* key) { return VERSION_REGISTRY::instance().saved_version(key); }

bool WORLD::write(OUTPUT_FILE& file) const {
  if (!file.is_open()) return false;
  // A record the save cannot do without: the file is closed and the save
  // fails. The event log and the battle sites fail it with the file open.
  const auto fail_closed = [&file] {
    file.close();
    return false;
  };
  bool result = true;

  WORLD_MAP* world_map = get_world_map();
  STRATEGY_MAP* strategy_map = get_strategy_map();
  RESOURCE_MANAGER* resources = get_resource_manager();
  LANDMARK_MANAGER* landmarks = get_landmark_manager();
  if (world_map == nullptr || strategy_map == nullptr || resources == nullptr || landmarks == nullptr)
    return fail_closed();
  // 1-3: the map.
  save_write_position_marker(file);
  map_folder.write_parameters(file);
  save_write_position_marker(file);
  // 4-12: players, faction sets, difficulties, ticks.
  write_i32(file, human_player_count);
  for (int32_t i = 0; i < human_player_count; ++i) {
    write_u32(file, human_players[i].flags);
    write_i32(file, human_players[i].faction);
  }
  write_u32(file, human_factions.bits);
  write_u32(file, current_faction != nullptr ? current_faction->save_id : 0);
  write_i32(file, current_turn_index);
  write_u32(file, game_factions.bits);
  write_u32(file, game_faction_set.bits);
  for (int32_t i = 0; i < WORLD_FACTION_SLOTS; ++i) {
    write_i32(file, campaign_difficulty[i]);
    write_i32(file, battle_difficulty[i]);
  }
  write_u32(file, tick_count);
  // 14-33: title, switches, turn, calendar, generator.
  write_unistring(file, campaign_title);
  save_write_position_marker(file);
  write_u8(file, fog_of_war);
  write_u32(file, turn_number);
  calendar.write(file);
  write_u32(file, random.state);
  write_u8(file, marian_reforms_activated);
  write_u8(file, marian_reforms_disabled);
  write_u8(file, rebelling_characters_active);
  write_u8(file, gladiator_uprising_disabled);
  write_u8(file, night_battles_enabled);
  write_f32(file, brigand_spawn_value);
  write_f32(file, pirate_spawn_value);
  write_u8(file, keshano_british_uprising_done);
  write_u8(file, show_date_as_turns_remaining);
  write_u8(file, campaign_started);
  save_write_position_marker(file);
  // 34-42: the maps, events, map objects and diplomacy.
  if (!world_map->write(file) || !strategy_map->write(file)) return fail_closed();
  save_write_position_marker(file);
  event_manager().write(file);
  resources->write(file);
  landmarks->write(file);
  strategy_map->write_roads(file);
  for (int32_t row = 0; row < WORLD_FACTION_SLOTS; ++row) {
    for (int32_t column = 0; column < WORLD_FACTION_SLOTS; ++column) {
      for (uint32_t word : diplomacy.entries[row][column]) write_u32(file, word);
    }
  }
  save_write_position_marker(file);
  // 43-48: settlements, ports, forts, watchtowers, mercenaries.
  if (!settlements.write(file) || !write_port_list(file, ports) || !write_fort_list(file, forts) ||
      !write_watchtower_list(file, watchtowers) || !mercenary_pools.write(file)) {
    return fail_closed();
  }
  save_write_position_marker(file);
  // 49-50: the factions in turn order.
  write_i32(file, faction_count);
  for (int32_t i = 0; i < faction_count; ++i) {
    write_i32(file, turn_order[i]->index);
    if (!turn_order[i]->write(file)) result = false;
  }
  // 51-53: one fog table per group, written by the group's first faction in
  // turn order; a faction outside any group writes its own.
  save_write_position_marker(file);
  for (int32_t i = 0; i < faction_count; ++i) {
    const int32_t group = fog_group(*turn_order[i], WORLD_RECORD_VERSION);
    bool written = false;
    for (int32_t j = 0; j < i && group != WORLD_NO_FACTION && !written; ++j)
      written = fog_group(*turn_order[j], WORLD_RECORD_VERSION) == group;
    if (written) continue;
    if (!turn_order[i]->write_fog_of_war(file)) result = false;
  }
  save_write_position_marker(file);
  // 54-58: the event log, battle sites, rankings.
  if (!faction_event_log().write(file)) result = false;
  save_write_position_marker(file);
  if (!famous_battle_sites().write(file)) result = false;
  save_write_position_marker(file);
  for (int32_t leader : ranking_leaders) write_i32(file, leader);
  // 59-73: the databases, preferences, attitudes, superfactions, harvests,
  // legions, religions.
  save_write_position_marker(file);
  write_portrait_sets(file);
  save_write_position_marker(file);
  write_i32(file, player_preferences.advisor_verbosity);
  write_victory_state(file);
  names_db().write(file);
  const DIPLOMATIC_ATTITUDE_LIST* attitudes = get_diplomatic_attitudes();
  if (attitudes == nullptr || !attitudes->write(file)) result = false;
  write_u32(file, static_cast<uint32_t>(superfactions.size()));
  for (const SUPERFACTION_ENTRY& entry : superfactions) {
    write_i32(file, entry.superfaction);
    write_u32(file, entry.members);
  }
  write_i32(file, slave_faction);
  write_u32(file, static_cast<uint32_t>(harvests.size()));
  for (const HARVEST_ENTRY& harvest : harvests) {
    write_u32(file, harvest.year);
    harvest.faction.write(file);
    write_i32(file, harvest.region);
  }
  save_write_position_marker(file);
  legion_registry_write(file);
  religion_tally_write(file);
  return result && !file.has_error();
}

bool WORLD::read(INPUT_STREAM& stream) {
  // Set while the read runs, so what is restored is not recomputed.
  struct LOADING {
    uint8_t& flag;
    ~LOADING() { flag = 0; }
  } loading_now{loading = 1};
  // 1-3: the console's AI switches, the loaded state, the version.
  dev_console().reset_ai_switches();
  if (!stream.is_open()) return false;
  world_kind = 1;
  prologue_active = 0;
  prologue_declared = 0;
  const auto fail = [&stream] {
    stream.close();
    return false;
  };
  const int32_t version = saved_version("WORLD");
  if (version < OLDEST_WORLD_RECORD || version > WORLD_RECORD_VERSION) return fail();

  WORLD_MAP* world_map = get_world_map();
  STRATEGY_MAP* strategy_map = get_strategy_map();
  RESOURCE_MANAGER* resources = get_resource_manager();
  LANDMARK_MANAGER* landmarks = get_landmark_manager();
  if (world_map == nullptr || strategy_map == nullptr || resources == nullptr || landmarks == nullptr)
    return fail();

  // 4: the map, rebuilt from its images.
  if (!save_check_position_marker(stream) || !map_folder.read_parameters(stream)) return fail();
  if (!is_campaign_map_identity(map_folder)) return fail();
  // The build reports its own errors; a map that differs from the saved one
  // fails the world map's record below.
  build_campaign_map();
  flag_trade_route_regions();
  if (!save_check_position_marker(stream)) return fail();

  // 5: players, faction sets, difficulties, ticks.
  uint32_t players = 0;
  if (!read_saved_count(stream, WORLD_FACTION_SLOTS, 8, players)) return fail();
  human_player_count = static_cast<int32_t>(players);
  for (HUMAN_PLAYER& player : human_players) player = HUMAN_PLAYER{};
  for (uint32_t i = 0; i < players; ++i) {
    if (!read_u32(stream, human_players[i].flags) || !read_faction_index(stream, human_players[i].faction))
      return fail();
  }
  if (!read_u32(stream, human_factions.bits) || !read_u32(stream, saved_current_faction) ||
      !read_i32(stream, current_turn_index)) {
    return fail();
  }
  if (version >= 7) {
    if (!read_u32(stream, game_factions.bits) || !read_u32(stream, game_faction_set.bits)) return fail();
    for (int32_t i = 0; i < WORLD_FACTION_SLOTS; ++i) {
      if (!read_i32(stream, campaign_difficulty[i]) || !read_i32(stream, battle_difficulty[i])) return fail();
    }
    if (!read_u32(stream, tick_count)) return fail();
  } else {
    game_factions = FACTION_SET(0);
    game_faction_set = FACTION_SET(0);
    for (int32_t i = 0; i < WORLD_FACTION_SLOTS; ++i) {
      campaign_difficulty[i] = 1;
      battle_difficulty[i] = 1;
    }
    tick_count = 0;
  }
  elapsed_ms = 100 * tick_count;
  elapsed_seconds = static_cast<float>(tick_count) * 0.1f;

  // 6: the world's own win condition of the older saves, thrown away.
  if (version <= 16) {
    WIN_CONDITION* old_condition = read_saved_win_condition(stream);
    if (old_condition == nullptr) return fail();
    HF_DELETE(old_condition);
  }

  // 7: title, fog switch, the discarded values, turn number.
  if (!read_unistring(stream, campaign_title) || !save_check_position_marker(stream)) return fail();
  if (version <= 10 && !skip_bytes(stream, 4)) return fail();
  if (!read_u8(stream, fog_of_war)) return fail();
  if (version <= 10 && !skip_bytes(stream, 5 + 4)) return fail();
  if (version <= 21 && !skip_bytes(stream, 1)) return fail();
  if (!read_u32(stream, turn_number)) return fail();

  // 8: calendar, generator and the switches from their versions.
  if (!calendar.read(stream, saved_version("CALENDER"))) return fail();
  if (!read_u32(stream, random.state) || !read_u8(stream, marian_reforms_activated)) return fail();
  marian_reforms_disabled = 0;
  rebelling_characters_active = 0;
  gladiator_uprising_disabled = 0;
  night_battles_enabled = 0;
  brigand_spawn_value = 10.0f;
  pirate_spawn_value = 10.0f;
  keshano_british_uprising_done = 0;
  show_date_as_turns_remaining = 0;
  if (version >= 3 && !read_u8(stream, marian_reforms_disabled)) return fail();
  if (version >= 20 && !read_u8(stream, rebelling_characters_active)) return fail();
  if (version >= 21 && !read_u8(stream, gladiator_uprising_disabled)) return fail();
  if (version >= 23 && !read_u8(stream, night_battles_enabled)) return fail();
  if (version >= 26 && (!read_f32(stream, brigand_spawn_value) || !read_f32(stream, pirate_spawn_value))) {
    return fail();
  }
  if (version >= 24 && !read_u8(stream, keshano_british_uprising_done)) return fail();
  if (version >= 27 && !read_u8(stream, show_date_as_turns_remaining)) return fail();
  if (!read_u8(stream, campaign_started) || !save_check_position_marker(stream)) return fail();

  // 9: the maps, the events, the map objects and the diplomacy table.
  if (!world_map->read(stream)) return fail();
  if (version >= 4 && !strategy_map->read(stream)) return fail();
  if (!save_check_position_marker(stream)) return fail();
  event_manager().read(stream);
  resources->read(stream);
  landmarks->read(stream);
  strategy_map->read_roads(stream);
  if (stream.bytes_left() < sizeof(diplomacy.entries)) return fail();
  for (auto& row : diplomacy.entries) {
    for (auto& entry : row) {
      for (uint32_t& word : entry) {
        if (!read_u32(stream, word)) return fail();
      }
      if (version <= 14) entry[5] = 0;
    }
  }

  // 10: the map objects and the mercenary pools.
  if (!save_check_position_marker(stream)) return fail();
  if (!settlements.read(stream) || !read_port_list(stream, ports) || !read_fort_list(stream, forts) ||
      !read_watchtower_list(stream, watchtowers)) {
    return fail();
  }
  const int32_t mercenary_version = saved_version("MERCENARY_DESCRIPTION");
  if (!mercenary_pools.read(stream, mercenary_version < 0 ? 0 : mercenary_version)) return fail();
  if (!save_check_position_marker(stream)) return fail();

  // 11: the factions in turn order.
  uint32_t factions = 0;
  if (!read_saved_count(stream, WORLD_FACTION_SLOTS, 4, factions)) return fail();
  for (uint32_t i = 0; i < factions; ++i) {
    int32_t index = 0;
    if (!read_faction_index(stream, index) || index == WORLD_NO_FACTION) return fail();
    if (faction_by_index[index] != nullptr) return fail();
    FACTION* faction = faction_db().create_faction(index);
    if (faction == nullptr) return fail();
    turn_order[faction_count++] = faction;
    faction_by_index[index] = faction;
    // Only a faction of the faction table can play on.
    if (faction->descriptor == nullptr || !faction->read(stream)) return fail();
  }
  if (faction_count == 0 ? current_turn_index != 0
                         : current_turn_index < 0 || current_turn_index >= faction_count) {
    return fail();
  }

  // 12: the fog-of-war tables.
  if (!save_check_position_marker(stream)) return fail();
  for (int32_t i = 0; i < faction_count; ++i) {
    FACTION& faction = *turn_order[i];
    const int32_t group = version >= 6 ? fog_group(faction, version) : WORLD_NO_FACTION;
    faction.fog_of_war.reset();
    for (int32_t j = 0; j < i && group != WORLD_NO_FACTION; ++j) {
      const FACTION& other = *turn_order[j];
      if (other.fog_of_war != nullptr && fog_group(other, version) == group) {
        faction.fog_of_war = other.fog_of_war;
        break;
      }
    }
    if (faction.fog_of_war != nullptr) continue;
    if (!faction.read_fog_of_war(stream)) return fail();
  }

  // 13: the event log and the battle sites.
  if (!save_check_position_marker(stream)) return fail();
  if (!faction_event_log().read(stream)) return fail();
  if (!save_check_position_marker(stream) || !famous_battle_sites().read(stream)) return fail();

  // 14: the items of the later versions.
  for (int32_t& leader : ranking_leaders) leader = WORLD_NO_FACTION;
  if (version >= 5) {
    if (!save_check_position_marker(stream)) return fail();
    for (int32_t& leader : ranking_leaders) {
      if (!read_faction_index(stream, leader)) return fail();
    }
  }
  if (version >= 8) {
    if (!save_check_position_marker(stream)) return fail();
    if (!read_portrait_sets(stream, saved_version("CHARACTER_DB"))) return fail();
    if (!save_check_position_marker(stream)) return fail();
  }
  if (version >= 9 && !read_i32(stream, player_preferences.advisor_verbosity)) return fail();
  if (version >= 10 && !read_victory_state(stream)) return fail();
  if (version >= 12 && !names_db().read(stream)) return fail();
  if (version >= 14) {
    DIPLOMATIC_ATTITUDE_LIST* attitudes = get_diplomatic_attitudes();
    if (attitudes == nullptr || !attitudes->read(stream)) return fail();
  }
  superfactions.clear();
  slave_faction = 20;
  if (version >= 16) {
    uint32_t count = 0;
    if (!read_saved_count(stream, WORLD_FACTION_SLOTS, 8, count)) return fail();
    superfactions.resize(count);
    for (SUPERFACTION_ENTRY& entry : superfactions) {
      if (!read_faction_index(stream, entry.superfaction) || !read_u32(stream, entry.members)) return fail();
    }
    if (!read_faction_index(stream, slave_faction)) return fail();
  }
  harvests.clear();
  if (version >= 18) {
    uint32_t count = 0;
    if (!read_saved_count(stream, UINT32_MAX, HARVEST_ENTRY_MIN_BYTES, count)) return fail();
    harvests.resize(count);
    for (HARVEST_ENTRY& harvest : harvests) {
      if (!read_u32(stream, harvest.year) || !harvest.faction.read(stream) || !read_i32(stream, harvest.region))
        return fail();
    }
  }
  if (version >= 19) {
    if (!save_check_position_marker(stream)) return fail();
    // The map's regions come back first, making their legions with count 0.
    if (WORLD_MAP* map = get_world_map()) map->link_region_legions();
    if (!legion_registry_read(stream, saved_version("LEGION_DESCRIPTION"))) return fail();
  }
  if (version >= 25 && !religion_tally_read(stream, saved_version("RELIGION_VERSION"))) return fail();

  // 15: the next tick refreshes the turn.
  turn_start_pending = 1;
  return true;
}
