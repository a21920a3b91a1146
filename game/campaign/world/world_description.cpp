// The description script of a campaign or scripted battle: the reset, the
// header (map type, faction lists, dates, switches), the order of the
// sections, the attitude lines and the finishing steps. The sections
// themselves are read in world_faction_sections.cpp, world_placements.cpp
// and world_family.cpp; the battle set-up section in world_battle_setup.cpp.
#include <string>
#include <vector>

#include "game/ai/campaign/campaign_ai_stand_in.h"
#include "game/battle/core/battle.h"
#include "game/battle/unit/unit.h"
#include "game/campaign/map/world_map.h"
#include "game/campaign/strategy_map/strategy_map_stand_in.h"
#include "game/campaign/world/event_manager.h"
#include "game/campaign/world/win_conditions.h"
#include "game/campaign/world/world.h"
#include "game/db/campaign/faction_db.h"
#include "game/db/campaign/regions_db.h"
#include "game/devtools/devtools_stand_in.h"
#include "game/multiplayer/network_manager_stand_in.h"
#include "game/script/commands/script_commands_stand_in.h"
#include "game/script/commands/script_monitor_stand_in.h"
#include "game/util/enums/enum_names.h"
#include "game/util/text/data_error.h"
#include "game/util/text/file_checks.h"
#include "game/util/text/script_reader.h"
#include "game/util/text/stream_utils.h"

uint8_t rescale_units = 1;

namespace {

constexpr int32_t KIND_CAMPAIGN_READ = 2;
constexpr int32_t KIND_BATTLE_READ = 3;
constexpr int32_t SEASON_WINTER = 0;
constexpr int32_t SEASON_SUMMER = 2;
constexpr int32_t ATTITUDE_ALLIED = 0;
constexpr int32_t ATTITUDE_AT_WAR = 600;
constexpr int32_t CONTROLLER_PLAYER = 1;

// One faction list: the keyword line, one faction per line (a whole field)
// until a line that names no faction, then "end". 0 read, 1 no keyword
// line, 2 no "end"; the reader stands on the line after "end".
int32_t read_faction_list(SCRIPT_READER& reader, const char* keyword, FACTION_SET& out) {
  if (!reader.is_keyword(keyword)) return 1;
  reader.next_line();
  for (;;) {
    const int32_t index = faction_index_from_name(reader.read_field());
    if (index == WORLD_NO_FACTION) break;
    out.add(index);
    if (!reader.next_line()) break;
  }
  if (!reader.is_keyword("end")) return 2;
  reader.next_line();
  return 0;
}

// A required list with its two messages; false after reporting.
bool read_required_list(SCRIPT_READER& reader, const char* keyword, FACTION_SET& out) {
  const int32_t outcome = read_faction_list(reader, keyword, out);
  if (outcome == 1) report_data_file_error_format(reader, "Expected faction list starting with %s", keyword, nullptr);
  if (outcome == 2) report_data_file_error_format(reader, "Expected faction list terminated by %s", "end", nullptr);
  return outcome == 0;
}

// A "start_date" or "end_date" line: the year and the season (2 for
// "summer", else 0); false when the line is not there.
bool read_date_line(SCRIPT_READER& reader, const char* keyword, int32_t& year, int32_t& season) {
  if (!reader.is_keyword(keyword)) return false;
  reader.next_token();
  year = reader.read_int();
  reader.next_token();
  season = reader.is_keyword("summer") ? SEASON_SUMMER : SEASON_WINTER;
  reader.next_line();
  return true;
}

// An optional switch line: true (and the next line) when it is there.
bool take_switch(SCRIPT_READER& reader, const char* keyword) {
  if (!reader.is_keyword(keyword)) return false;
  reader.next_line();
  return true;
}

// An optional switch line with a number.
void take_float_switch(SCRIPT_READER& reader, const char* keyword, float& value) {
  if (!reader.is_keyword(keyword)) return;
  reader.next_token();
  value = static_cast<float>(reader.read_float());
  reader.next_line();
}

// A battle map's picture: base/folder/file, empty when there is no such file.
UNISTRING battle_picture(const UNISTRING& base, const UNISTRING& folder, const char* file) {
  UNISTRING path = base;
  path.append_text("/");
  path.append(folder);
  path.append_text(file);
  return file_exists_wide(path) ? path : UNISTRING();
}

// The first word of a battle's "unlock.txt" names the folder of the battle
// it unlocks; a word that could leave the battle folder is no folder name.
bool is_plain_folder_word(const char* word) {
  const std::string text(word);
  if (text.empty() || text == "." || text == "..") return false;
  return text.find_first_of("/\\") == std::string::npos;
}

// One attitude line, "core_attitudes" or "faction_relationships": faction
// A, a kind field ("allied_to" 0, "at_war_with" 600, or a number, after
// each accepted faction of which one field is skipped), then the listed
// factions B. A pair is accepted when both are known and differ.
void read_attitude_line(SCRIPT_READER& reader, bool relationship) {
  const char* message = relationship ? "problem with faction relationship, probably an incorrect faction string"
                                     : "problem with core_attitudes, probably an incorrect faction string";
  FACTION_DB& factions = faction_db();
  bool more = reader.next_token();
  const int32_t first = more ? faction_index_from_name(reader.read_field()) : WORLD_NO_FACTION;
  more = more && reader.next_field();
  int32_t value = ATTITUDE_ALLIED;
  bool numbered = false;
  if (more) {
    if (reader.is_keyword("at_war_with")) {
      value = ATTITUDE_AT_WAR;
    } else if (!reader.is_keyword("allied_to")) {
      value = reader.read_int();
      numbered = true;
    }
    more = reader.next_field();
  }
  while (more) {
    const int32_t other = faction_index_from_name(reader.read_field());
    if (first == WORLD_NO_FACTION || other == WORLD_NO_FACTION || first == other) {
      report_data_file_error(reader, message);
      more = reader.next_field();
      continue;
    }
    if (relationship) {
      factions.attitude(first, other).relationship = value;
      factions.attitude(other, first).relationship = value;
    } else {
      factions.attitude(first, other).core_attitude = value;
    }
    more = reader.next_field();
    if (numbered && more) more = reader.next_field();
  }
  reader.next_line();
}

}  // namespace

bool WORLD::read_core_attitudes(SCRIPT_READER& reader) {
  read_attitude_line(reader, false);
  return true;
}

bool WORLD::read_faction_relationships(SCRIPT_READER& reader) {
  read_attitude_line(reader, true);
  return true;
}

bool WORLD::read_description(const WORLD_SETUP& setup) {
  // 1-4: the reset, the reader, the slots and the set-up's values.
  dev_console().reset_ai_switches();
  clear();
  SCRIPT_READER reader(setup.description_path);
  std::vector<ARMY*> sieging_armies;
  sieging_armies.reserve(8);
  apply_setup_slots(setup.slots);
  campaign_title = setup.description_path;
  fog_of_war = setup.fog_of_war;
  STRATEGY_MAP* strategy_map = get_strategy_map();
  if (strategy_map != nullptr) strategy_map->reset_state();
  const auto fail = [this] {
    world_kind = 0;
    return false;
  };
  if (reader.data() == nullptr) return fail();
  // Comment lines before the first line are passed over.
  if (reader.at_line_end()) reader.next_line();

  // 5-7: the map type and the world map; the disasters.
  bool campaign = false;
  if (reader.is_keyword("campaign")) {
    campaign = true;
    world_kind = KIND_CAMPAIGN_READ;
    map_folder = MAP_IDENTITY(setup.map_name, false, setup.map_name);
    build_campaign_map();
  } else if (reader.is_keyword("battle")) {
    MAP_IDENTITY battles;
    battles.folder = UNISTRING("battle");
    UNISTRING base;
    battles.world_maps_path(base);
    if (setup.map_name.begins_with(UNISTRING("custom/"))) base.append_text("/custom");
    loading_screen_image = battle_picture(base, setup.battle_folder, "/loading_screen_to.tga");
    victory_screen_image = battle_picture(base, setup.battle_folder, "/loading_screen_win.tga");
    defeat_screen_image = battle_picture(base, setup.battle_folder, "/loading_screen_loss.tga");
    UNISTRING unlock_path = base;
    unlock_path.append_text("/");
    unlock_path.append(setup.battle_folder);
    unlock_path.append_text("/unlock.txt");
    SCRIPT_READER unlock(unlock_path);
    if (unlock.data() != nullptr) {
      const char* word = unlock.read_word();
      if (is_plain_folder_word(word)) {
        unlock_file = base;
        unlock_file.append_text("/");
        unlock_file.append_text(word);
        unlock_file.append_text("/locked");
      }
    }
    world_kind = KIND_BATTLE_READ;
    map_folder = MAP_IDENTITY(UNISTRING("imperial_campaign"), true, setup.map_name);
    build_campaign_map();
  } else {
    report_data_file_error(reader, "Expected campaign or battle map type.");
    return fail();
  }
  event_manager().read_disasters();
  flag_trade_route_regions();

  // 8-10: the options line and the faction lists.
  reader.next_line();
  if (reader.is_keyword("options")) reader.next_line();
  FACTION_SET playable, nonplayable;
  if (!read_required_list(reader, "playable", playable)) return fail();
  if (reader.is_keyword("unlockable")) {
    FACTION_SET unlockable, unlocked;
    read_unlocked_factions(setup.description_path, unlocked);
    if (read_faction_list(reader, "unlockable", unlockable) != 0) return fail();
    for (int32_t index = 0; index < WORLD_FACTION_SLOTS; ++index) {
      if (!unlockable.contains(index)) continue;
      if (unlocked.contains(index)) {
        playable.add(index);
      } else {
        nonplayable.add(index);
      }
    }
  }
  if (!read_required_list(reader, "nonplayable", nonplayable)) return fail();
  const int32_t slave = faction_db().get_slave_index();
  if (slave != WORLD_NO_FACTION && !playable.contains(slave)) nonplayable.add(slave);
  game_factions = playable;
  game_faction_set = playable;
  game_faction_set.bits |= nonplayable.bits;
  if (campaign) regions_db().check_default_factions(game_faction_set);

  // 11-14: unit scaling, dates and switches.
  rescale_units = take_switch(reader, "do_not_rescale_units") ? 0 : 1;
  int32_t year = 0, season = 0;
  if (!read_date_line(reader, "start_date", year, season)) {
    report_data_file_error(reader, "Expected start date of campaign or battle.");
    return fail();
  }
  calendar.set_start_date(year, season);
  calendar.current_date.set(year, season);
  if (!read_date_line(reader, "end_date", year, season)) {
    report_data_file_error(reader, "Expected end date of campaign or battle.");
    return fail();
  }
  calendar.set_end_date(year, season);
  marian_reforms_activated = take_switch(reader, "marian_reforms_activated") ? 1 : 0;
  marian_reforms_disabled = marian_reforms_activated == 0 && take_switch(reader, "marian_reforms_disabled") ? 1 : 0;
  if (take_switch(reader, "rebelling_characters_active")) rebelling_characters_active = 1;
  if (take_switch(reader, "gladiator_uprising_disabled")) gladiator_uprising_disabled = 1;
  if (take_switch(reader, "night_battles_enabled")) night_battles_enabled = 1;
  if (take_switch(reader, "show_date_as_turns_remaining")) show_date_as_turns_remaining = 1;
  take_float_switch(reader, "brigand_spawn_value", brigand_spawn_value);
  take_float_switch(reader, "pirate_spawn_value", pirate_spawn_value);

  // 15-17: landmarks and resources, old event lines, the faction sections.
  if (!read_landmarks_and_resources(reader)) return fail();
  if (reader.is_keyword("event")) {
    report_data_file_error(reader, "Events are no longer supported in strat.txt, and must be added to events.txt");
    while (reader.is_keyword("event") && reader.next_line()) {
    }
  }
  if (!reader.is_keyword("faction")) {
    report_data_file_error(reader, "Expected faction - must add at least two factions to the world.\n");
    return fail();
  }
  if (!read_faction_sections(reader, sieging_armies)) return fail();

  // 18: superfactions. An entry whose superfaction has no FACTION in the
  // game changes nothing: its members would name a superfaction that is
  // not there.
  for (const SUPERFACTION_ENTRY& entry : superfactions) {
    if (!faction_exists(entry.superfaction)) continue;
    faction_by_index[entry.superfaction]->subfactions = entry.members;
    for (int32_t member = 0; member < WORLD_FACTION_SLOTS; ++member) {
      if (((entry.members >> member) & 1u) != 0 && faction_exists(member)) {
        faction_by_index[member]->superfaction = entry.superfaction;
      }
    }
  }

  // 19-20: attitudes, settlements and sieges, region blocks.
  while (reader.is_keyword("core_attitudes")) read_core_attitudes(reader);
  while (reader.is_keyword("faction_relationships")) read_faction_relationships(reader);
  if (!settle_regions(reader, sieging_armies)) return fail();
  if (reader.is_keyword("region") && !read_region_sections(reader)) return fail();

  // 21-22: players' factions under their control and ahead of the
  // computer's in the turn order.
  for (int32_t i = 0; i < human_player_count; ++i) {
    const int32_t index = human_players[i].faction;
    if (index >= 0 && index < WORLD_FACTION_SLOTS && faction_by_index[index] != nullptr) {
      faction_by_index[index]->set_controller(CONTROLLER_PLAYER);
    }
  }
  put_players_first();

  // 23: a battle set-up belongs to battle scripts only.
  if (!campaign) {
    if (!reader.is_keyword("battle")) {
      report_data_file_error(reader,
                             "Found battle script which does not contain a battle setup. Please add a battle setup "
                             "section to the script, or change it to a campaign script.");
    } else if (!read_battle_setup(reader, 1, setup.slots)) {
      return fail();
    }
  } else if (reader.is_keyword("battle")) {
    report_data_file_error(reader,
                           "Found campaign script containing battle setup. Please remove the battle setup from this "
                           "script, or change it into a battle script.");
  }

  // 24: the general's units.
  for (int32_t i = 0; i < faction_count; ++i) {
    for (ARMY* army : turn_order[i]->armies) {
      for (uint32_t u = 0; u < army->unit_count; ++u) {
        if (army->units[u]->character != nullptr) army->update_general_unit(army->units[u]);
      }
    }
  }

  // 25-27: the script, the win conditions, the campaign folder's files.
  if (reader.is_keyword("script")) {
    reader.next_line();
    const NETWORK_MANAGER* network = get_network_manager();
    if (network == nullptr || !network->is_network_game()) {
      if (SCRIPT* script = load_script_relative(reader)) {
        world_script = script;
        add_script_monitor(script, nullptr);
      }
    }
  }
  if (setup.win_conditions_path.length() != 0) {
    SCRIPT_READER conditions(setup.win_conditions_path);
    read_win_conditions(conditions);
  }
  if (campaign) {
    UNISTRING folder;
    map_folder.world_maps_path(folder);
    if (!mercenary_pools.load(unistring_to_narrow(folder))) return fail();
    event_manager().load_events(folder);
    read_harvests(folder);
  }

  // 28-29: the finishing steps.
  for (int32_t i = 0; i < faction_count; ++i) turn_order[i]->create_fog_of_war();
  if (strategy_map != nullptr) strategy_map->refresh_regions();
  diplomacy.init_from_attitudes();
  ai_region_analyser().analyse_land_regions();
  current_turn_index = 0;
  current_faction = faction_count > 0 ? turn_order[0] : nullptr;
  built = 1;
  world_kind = 0;
  return true;
}

void WORLD::put_players_first() {
  for (int32_t i = 0; i < faction_count; ++i) {
    for (int32_t j = i + 1; j < faction_count; ++j) {
      if (turn_order[i]->controlled_by_player == 0 && turn_order[j]->controlled_by_player == CONTROLLER_PLAYER) {
        FACTION* swap = turn_order[i];
        turn_order[i] = turn_order[j];
        turn_order[j] = swap;
      }
    }
  }
}
