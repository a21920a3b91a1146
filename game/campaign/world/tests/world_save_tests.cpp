// The world record through the real save path: the sample campaign saved
// with write_campaign_save into a file and loaded with load_campaign_save,
// and records of older versions made by a writer of this file that emits
// each version's items (the other families' records through their own
// writers, their versions through the saved version table).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "game/campaign/character/character.h"
#include "game/campaign/character/diplomacy_stand_in.h"
#include "game/campaign/map/battle_site_marker.h"
#include "game/campaign/map/world_map.h"
#include "game/campaign/strategy_map/map_features.h"
#include "game/campaign/strategy_map/strategy_map_stand_in.h"
#include "game/campaign/world/event_manager.h"
#include "game/campaign/world/faction.h"
#include "game/campaign/world/win_conditions.h"
#include "game/campaign/world/world.h"
#include "game/db/campaign/character_portraits.h"
#include "game/db/campaign/faction_db.h"
#include "game/db/campaign/legions.h"
#include "game/db/campaign/names_db.h"
#include "game/db/campaign/religion.h"
#include "game/front_end/preferences_stand_in.h"
#include "game/script/triggers/faction_event_log.h"
#include "game/script/triggers/events_stand_in.h"
#include "game/shell/campaign_save.h"
#include "game/shell/database_loader.h"
#include "game/shell/game_setup.h"
#include "game/shell/game_start.h"
#include "game/shell/static_blocks.h"
#include "game/shell/tests/shell_test_folder.h"
#include "game/util/text/byte_form.h"
#include "game/util/text/data_error.h"
#include "game/util/text/stream_utils.h"
#include "game/util/text/version_registry.h"
#include "zi_dudi/core/core_memory.h"
#include "zi_dudi/core/input_file.h"
#include "zi_dudi/core/output_file.h"
#include "zi_dudi/core/unistring.h"

namespace {

constexpr int32_t RED = 0;
constexpr int32_t BLUE = 1;
constexpr int32_t GREEN = 2;
constexpr int32_t SLAVE = 3;

std::string file_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The registry's version block as (key, version) pairs, in its order.
std::vector<std::pair<std::string, int32_t>> current_versions() {
  {
    OUTPUT_FILE file;
    if (!file.open(UNISTRING("versions.bin").chars(), false)) return {};
    VERSION_REGISTRY::instance().write(file);
    file.close();
  }
  const std::string bytes = file_bytes("versions.bin");
  const auto u32 = [&bytes](size_t at) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) value |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + i])) << (8 * i);
    return value;
  };
  std::vector<std::pair<std::string, int32_t>> versions;
  const uint32_t count = u32(4);
  size_t at = 8;
  for (uint32_t i = 0; i < count; ++i) {
    const std::string key(bytes.c_str() + at);
    at += key.size() + 1;
    versions.emplace_back(key, static_cast<int32_t>(u32(at)));
    at += 4;
  }
  return versions;
}

void write_i32(OUTPUT_FILE& file, int32_t value) { write_u32(file, static_cast<uint32_t>(value)); }

// What a hand-made record says in place of the world's own values.
struct RECORD_LIES {
  int32_t human_players = -1;           // the count written, -1 the world's
  std::vector<int32_t> faction_indices;  // empty: the turn order's
  int64_t superfactions = -1;           // the count written, -1 the world's
  int64_t harvests = -1;                // the count written (no entries), -1 the world's
  int32_t current_turn_index = -1;      // -1 the world's
};

// The world's record of a version, as that version's program wrote it: the
// container (magic, version block with "WORLD" at version, format 4) and
// the record's items of that version.
bool write_world_record(const char* path, int32_t version, const WORLD& world, const RECORD_LIES& lies = {}) {
  OUTPUT_FILE file;
  if (!file.open(UNISTRING(path).chars(), false)) return false;
  const auto since = [version](int32_t first) { return version >= first; };
  const auto marker = [&file] { save_write_position_marker(file); };

  write_u16(file, CAMPAIGN_SAVE_MAGIC);
  const std::vector<std::pair<std::string, int32_t>> versions = current_versions();
  uint32_t longest = 0;
  for (const auto& entry : versions) longest = std::max<uint32_t>(longest, static_cast<uint32_t>(entry.first.size()));
  write_u32(file, longest);
  write_u32(file, static_cast<uint32_t>(versions.size()));
  for (const auto& [key, current] : versions) {
    file.write(key.c_str(), static_cast<uint32_t>(key.size() + 1));
    write_i32(file, key == "WORLD" ? version : current);
  }
  write_u16(file, CAMPAIGN_SAVE_FORMAT);

  // 1-3: the map.
  marker();
  world.map_folder.write_parameters(file);
  marker();
  // 4-12: players, sets, difficulties, ticks.
  const int32_t players = lies.human_players >= 0 ? lies.human_players : world.human_player_count;
  write_i32(file, players);
  for (int32_t i = 0; i < players; ++i) {
    write_u32(file, world.human_players[i % WORLD_FACTION_SLOTS].flags);
    write_i32(file, world.human_players[i % WORLD_FACTION_SLOTS].faction);
  }
  write_u32(file, world.human_factions.bits);
  write_u32(file, world.current_faction != nullptr ? world.current_faction->save_id : 0);
  write_i32(file, lies.current_turn_index >= 0 ? lies.current_turn_index : world.current_turn_index);
  if (since(7)) {
    write_u32(file, world.game_factions.bits);
    write_u32(file, world.game_faction_set.bits);
    for (int32_t i = 0; i < WORLD_FACTION_SLOTS; ++i) {
      write_i32(file, world.campaign_difficulty[i]);
      write_i32(file, world.battle_difficulty[i]);
    }
    write_u32(file, world.tick_count);
  }
  // 13: the old world's win condition.
  if (!since(17)) TURN_LIMIT_CONDITION(40).write(file);
  // 14-20.
  write_unistring(file, world.campaign_title);
  marker();
  if (!since(11)) write_u32(file, 0xDEAD);
  write_u8(file, world.fog_of_war);
  if (!since(11)) {
    for (int32_t i = 0; i < 5; ++i) write_u8(file, 0xEE);
    write_u32(file, 0xBEEF);
  }
  if (!since(22)) write_u8(file, 0xAA);
  write_u32(file, world.turn_number);
  // 21-33.
  world.calendar.write(file);
  write_u32(file, world.random.state);
  write_u8(file, world.marian_reforms_activated);
  if (since(3)) write_u8(file, world.marian_reforms_disabled);
  if (since(20)) write_u8(file, world.rebelling_characters_active);
  if (since(21)) write_u8(file, world.gladiator_uprising_disabled);
  if (since(23)) write_u8(file, world.night_battles_enabled);
  if (since(26)) {
    write_f32(file, world.brigand_spawn_value);
    write_f32(file, world.pirate_spawn_value);
  }
  if (since(24)) write_u8(file, world.keshano_british_uprising_done);
  if (since(27)) write_u8(file, world.show_date_as_turns_remaining);
  write_u8(file, world.campaign_started);
  marker();
  // 34-42.
  get_world_map()->write(file);
  if (since(4)) get_strategy_map()->write(file);
  marker();
  event_manager().write(file);
  get_resource_manager()->write(file);
  get_landmark_manager()->write(file);
  get_strategy_map()->write_roads(file);
  for (const auto& row : world.diplomacy.entries) {
    for (const auto& entry : row) {
      for (uint32_t word : entry) write_u32(file, word);
    }
  }
  marker();
  // 43-48.
  world.settlements.write(file);
  write_port_list(file, world.ports);
  write_fort_list(file, world.forts);
  write_watchtower_list(file, world.watchtowers);
  world.mercenary_pools.write(file);
  marker();
  // 49-50: the factions.
  std::vector<int32_t> indices = lies.faction_indices;
  if (indices.empty()) {
    for (int32_t i = 0; i < world.faction_count; ++i) indices.push_back(world.turn_order[i]->index);
  }
  write_u32(file, static_cast<uint32_t>(indices.size()));
  for (size_t i = 0; i < indices.size(); ++i) {
    write_i32(file, indices[i]);
    world.turn_order[i % static_cast<size_t>(world.faction_count)]->write(file);
  }
  // 51-53: one fog table per faction, or per group: the keshan factions but
  // the slaves before 16, a superfaction and its members from 16.
  marker();
  std::vector<int32_t> groups_written;
  for (int32_t i = 0; i < world.faction_count; ++i) {
    const FACTION& faction = *world.turn_order[i];
    int32_t group = -1;
    if (since(16)) {
      if (faction.subfactions != 0) group = faction.index;
      else if (faction.superfaction != WORLD_NO_FACTION) group = faction.superfaction;
    } else if (since(6) && faction.descriptor->keshan_culture && !faction.descriptor->slave) {
      group = 100;
    }
    if (group >= 0 && std::find(groups_written.begin(), groups_written.end(), group) != groups_written.end())
      continue;
    if (group >= 0) groups_written.push_back(group);
    marker();
    faction.fog_of_war->write(file);
    marker();
  }
  marker();
  // 54-56.
  faction_event_log().write(file);
  marker();
  famous_battle_sites().write(file);
  // 57-73.
  if (since(5)) {
    marker();
    for (int32_t leader : world.ranking_leaders) write_i32(file, leader);
  }
  if (since(8)) {
    marker();
    write_portrait_sets(file);
    marker();
  }
  if (since(9)) write_i32(file, player_preferences.advisor_verbosity);
  if (since(10)) write_victory_state(file);
  if (since(12)) names_db().write(file);
  if (since(14)) get_diplomatic_attitudes()->write(file);
  if (since(16)) {
    const int64_t count = lies.superfactions >= 0 ? lies.superfactions : static_cast<int64_t>(world.superfactions.size());
    write_u32(file, static_cast<uint32_t>(count));
    for (int64_t i = 0; i < count; ++i) {
      const SUPERFACTION_ENTRY& entry = world.superfactions[static_cast<size_t>(i) % world.superfactions.size()];
      write_i32(file, entry.superfaction);
      write_u32(file, entry.members);
    }
    write_i32(file, world.slave_faction);
  }
  if (since(18)) {
    if (lies.harvests >= 0) {
      write_u32(file, static_cast<uint32_t>(lies.harvests));
    } else {
      write_u32(file, static_cast<uint32_t>(world.harvests.size()));
      for (const HARVEST_ENTRY& harvest : world.harvests) {
        write_u32(file, harvest.year);
        harvest.faction.write(file);
        write_i32(file, harvest.region);
      }
    }
  }
  if (since(19)) {
    marker();
    legion_registry_write(file);
  }
  if (since(25)) religion_tally_write(file);
  return file.close() && !file.has_error();
}

bool load_save_file(const char* path) {
  INPUT_FILE input;
  if (!input.open(UNISTRING(path), false)) return false;
  const bool loaded = load_campaign_save(input);
  input.close();
  return loaded;
}

bool save_to_file(const char* path) {
  OUTPUT_FILE file;
  if (!file.open(UNISTRING(path).chars(), false)) return false;
  const bool written = write_campaign_save(file) && !file.has_error();
  return file.close() && written;
}

// With VALDREC_WORLD_RECORD_SEEDS naming a folder, a record written here is
// kept there under name as a seed of fuzz_world_record.
void keep_as_seed(const char* path, const char* name) {
  const char* folder = std::getenv("VALDREC_WORLD_RECORD_SEEDS");
  if (folder == nullptr || folder[0] == '\0') return;
  std::filesystem::copy_file(path, std::filesystem::path(folder) / name,
                             std::filesystem::copy_options::overwrite_existing);
}

// What a turn of play leaves behind that a loaded game must repeat.
struct TURN_TRACE {
  uint32_t random_state = 0;
  int32_t calendar_sum = 0;  // year x 4 + season, summed over the turns so far
  std::vector<int32_t> disasters;
  bool operator==(const TURN_TRACE& other) const {
    return random_state == other.random_state && calendar_sum == other.calendar_sum &&
           disasters == other.disasters;
  }
};

class WORLD_SAVE : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.copy_sample_data();
    data_error_reset();
    ASSERT_TRUE(load_all_databases()) << data_error_text();
    create_front_end_block();
    create_campaign_block();
    create_battle_block();
    raised_events().clear();
    ASSERT_TRUE(build(21));
  }
  void TearDown() override {
    get_world()->clear();
    destroy_battle_block();
    destroy_campaign_block();
    destroy_front_end_block();
    unload_all_databases();
    raised_events().clear();
    data_error_reset();
  }

  // The sample campaign set up by name, every allowed faction in a slot,
  // blue_house the human player.
  static bool build(uint32_t seed) {
    GAME_SETUP setup;
    setup.set_up_by_name("", "imperial_campaign", false, false, true);
    if (setup.valid == 0) return false;
    setup.seed = seed;
    GAME_SETUP_SLOT slots[GAME_SETUP_SLOT_COUNT];
    for (GAME_SETUP_SLOT& slot : slots) slot.clear();
    GAME_SETUP_SLOT::reset_all(slots, setup.playable_factions, FACTION_SET(BLUE));
    return get_world()->build(world_setup_of(setup, slots));
  }

  // A fresh campaign block in place of the one played, as a new game start
  // makes it.
  static void fresh_campaign_block() {
    get_world()->clear();
    destroy_campaign_block();
    create_campaign_block();
  }

  // Plays until the turn number reaches last, one trace entry a turn.
  static std::vector<TURN_TRACE> play_to_turn(uint32_t last) {
    WORLD& world = *get_world();
    std::vector<TURN_TRACE> traces;
    TURN_TRACE trace;
    size_t seen = raised_events().size();
    for (int32_t guard = 0; guard < 5000 && world.turn_number < last; ++guard) {
      const uint32_t turn = world.turn_number;
      // The local player ends his turn when it is his; else the world runs.
      const FACTION* current = world.current_faction;
      if (world.campaign_started != 0 && world.end_turn_requested == 0 && world.campaign_turn_complete == 0 &&
          current != nullptr && current->controlled_by_player != 0) {
        world.request_end_turn();
      } else {
        world.update();
      }
      const std::vector<TRIGGER_EVENT>& events = raised_events();
      for (; seen < events.size(); ++seen) {
        if (events[seen].name != nullptr && std::strcmp(events[seen].name, "Disaster") == 0)
          trace.disasters.push_back(events[seen].number);
      }
      if (world.turn_number != turn) {
        trace.random_state = world.random.state;
        trace.calendar_sum += world.calendar.current_date.year * 4 + world.calendar.current_date.season;
        traces.push_back(trace);
      }
    }
    return traces;
  }

  SHELL_TEST_FOLDER folder;
};

}  // namespace

namespace {

// Where the army leaders stand that share a tile with a settlement or fort,
// by name; the load's fix-up moves such leaders off.
std::vector<std::pair<std::string, std::pair<int32_t, int32_t>>> leaders_on_garrison_tiles() {
  std::vector<std::pair<std::string, std::pair<int32_t, int32_t>>> found;
  const WORLD& world = *get_world();
  for (int32_t i = 0; i < world.faction_count; ++i) {
    for (const CHARACTER* character : world.turn_order[i]->characters) {
      if (character->get_army() && get_strategy_map()->get_garrison_object_at(character->tile_x, character->tile_y))
        found.push_back({character->record ? character->record->full_name() : std::string(), {character->tile_x, character->tile_y}});
    }
  }
  return found;
}

}  // namespace

// The sample campaign's leaders start with their armies on their own
// settlements' tiles, where they garrison; the fix-up leaves them inside,
// so the first save of a loaded game gives the bytes it was loaded from.
TEST_F(WORLD_SAVE, SavedAtTurnFiveAndLoadedFirstResaveIsByteIdentical) {
  ASSERT_TRUE(save_to_file("turn0.sav"));
  keep_as_seed("turn0.sav", "sample_turn0.sav");
  play_to_turn(5);
  ASSERT_EQ(get_world()->turn_number, 5u);
  const auto on_settlements = leaders_on_garrison_tiles();
  EXPECT_EQ(on_settlements.size(), 3u);
  ASSERT_TRUE(save_to_file("turn5.sav"));
  fresh_campaign_block();
  ASSERT_TRUE(load_save_file("turn5.sav"));
  EXPECT_EQ(get_world()->turn_number, 5u);
  EXPECT_EQ(leaders_on_garrison_tiles(), on_settlements);
  ASSERT_TRUE(save_to_file("again.sav"));
  const std::string first = file_bytes("turn5.sav");
  EXPECT_GT(first.size(), 51156u);
  EXPECT_TRUE(first == file_bytes("again.sav"));
  keep_as_seed("turn5.sav", "sample_turn5.sav");
}

TEST_F(WORLD_SAVE, LoadedGamePlaysTurnsSixToFifteenAsTheUninterruptedOne) {
  play_to_turn(5);
  ASSERT_TRUE(save_to_file("turn5.sav"));
  const std::vector<TURN_TRACE> uninterrupted = play_to_turn(15);
  ASSERT_EQ(uninterrupted.size(), 10u);

  fresh_campaign_block();
  raised_events().clear();
  ASSERT_TRUE(load_save_file("turn5.sav"));
  const std::vector<TURN_TRACE> loaded = play_to_turn(15);
  ASSERT_EQ(loaded.size(), 10u);
  for (size_t i = 0; i < loaded.size(); ++i) EXPECT_EQ(loaded[i], uninterrupted[i]) << "turn " << i + 6;
}

TEST_F(WORLD_SAVE, OldVersionsReadThroughTheirBranches) {
  WORLD& world = *get_world();
  world.tick_count = 1234;
  world.campaign_difficulty[BLUE] = 3;
  world.battle_difficulty[BLUE] = 2;
  world.diplomacy.entries[RED][BLUE][5] = 77;
  world.diplomacy.entries[BLUE][RED][4] = 55;
  world.night_battles_enabled = 1;
  world.marian_reforms_disabled = 1;
  for (int32_t i = 0; i < 4; ++i) world.ranking_leaders[i] = i == 3 ? WORLD_NO_FACTION : i;
  player_preferences.advisor_verbosity = 1;
  const std::vector<SUPERFACTION_ENTRY> superfactions = world.superfactions;
  ASSERT_FALSE(superfactions.empty());
  const int32_t slave = world.slave_faction;
  ASSERT_EQ(slave, SLAVE);

  const struct {
    int32_t version;
    bool difficulties_and_ticks;
    bool diplomacy_word_kept;
    bool superfactions;
    // The factions sharing a fog table; the others have their own.
    std::pair<int32_t, int32_t> sharing;
  } cases[] = {
      {6, false, false, false, {RED, BLUE}},
      {14, true, false, false, {RED, BLUE}},
      {15, true, true, false, {RED, BLUE}},
      {16, true, true, true, {BLUE, GREEN}},
  };
  // Every record is written from the world as built, then each is loaded.
  for (const auto& c : cases) {
    const std::string path = "v" + std::to_string(c.version) + ".sav";
    ASSERT_TRUE(write_world_record(path.c_str(), c.version, world));
    keep_as_seed(path.c_str(), ("version" + std::to_string(c.version) + ".sav").c_str());
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    const std::string path = "v" + std::to_string(c.version) + ".sav";
    player_preferences.advisor_verbosity = 2;
    ASSERT_TRUE(load_save_file(path.c_str()));
    const WORLD& loaded = *get_world();
    EXPECT_EQ(loaded.turn_start_pending, 1);
    EXPECT_EQ(loaded.tick_count, c.difficulties_and_ticks ? 1234u : 0u);
    EXPECT_EQ(loaded.elapsed_ms, c.difficulties_and_ticks ? 123400u : 0u);
    EXPECT_EQ(loaded.campaign_difficulty[BLUE], c.difficulties_and_ticks ? 3 : 1);
    EXPECT_EQ(loaded.battle_difficulty[BLUE], c.difficulties_and_ticks ? 2 : 1);
    EXPECT_EQ(loaded.diplomacy.entries[RED][BLUE][5], c.diplomacy_word_kept ? 77u : 0u);
    EXPECT_EQ(loaded.diplomacy.entries[BLUE][RED][4], 55u);
    EXPECT_EQ(loaded.night_battles_enabled, 0);
    EXPECT_EQ(loaded.marian_reforms_disabled, 1);
    EXPECT_EQ(loaded.brigand_spawn_value, 10.0f);
    EXPECT_EQ(loaded.ranking_leaders[1], 1);
    EXPECT_EQ(loaded.ranking_leaders[3], WORLD_NO_FACTION);
    EXPECT_EQ(player_preferences.advisor_verbosity, c.version >= 9 ? 1 : 2);
    EXPECT_EQ(loaded.slave_faction, c.superfactions ? slave : 20);
    EXPECT_EQ(loaded.superfactions.size(), c.superfactions ? superfactions.size() : 0u);
    EXPECT_TRUE(loaded.harvests.empty());
    ASSERT_EQ(loaded.faction_count, 4);
    for (int32_t a = 0; a < 4; ++a) {
      for (int32_t b = a + 1; b < 4; ++b) {
        const bool shared = std::make_pair(a, b) == c.sharing;
        EXPECT_EQ(loaded.faction_at(a)->fog_of_war == loaded.faction_at(b)->fog_of_war, shared) << a << " " << b;
      }
    }
  }
}

TEST_F(WORLD_SAVE, FogTablesOnePerGroupAndOneForEachFactionOutsideAny) {
  WORLD& world = *get_world();
  // Red joins blue's group: three factions, one table.
  world.faction_at(RED)->superfaction = BLUE;
  ASSERT_TRUE(save_to_file("three.sav"));
  ASSERT_TRUE(load_save_file("three.sav"));
  const WORLD& three = *get_world();
  EXPECT_EQ(three.faction_at(RED)->fog_of_war, three.faction_at(BLUE)->fog_of_war);
  EXPECT_EQ(three.faction_at(GREEN)->fog_of_war, three.faction_at(BLUE)->fog_of_war);
  EXPECT_NE(three.faction_at(SLAVE)->fog_of_war, three.faction_at(BLUE)->fog_of_war);

  // Without groups every faction writes its own.
  for (int32_t i = 0; i < world.faction_count; ++i) {
    world.turn_order[i]->superfaction = WORLD_NO_FACTION;
    world.turn_order[i]->subfactions = 0;
  }
  world.superfactions.clear();
  ASSERT_TRUE(save_to_file("none.sav"));
  ASSERT_TRUE(load_save_file("none.sav"));
  for (int32_t a = 0; a < 4; ++a) {
    for (int32_t b = a + 1; b < 4; ++b) EXPECT_NE(world.faction_at(a)->fog_of_war, world.faction_at(b)->fog_of_war);
  }
}

TEST_F(WORLD_SAVE, CountsAndIndicesOutsideTheirLimitsFailTheLoad) {
  const WORLD& world = *get_world();
  const struct {
    const char* what;
    int32_t version;
    RECORD_LIES lies;
  } cases[] = {
      {"22 human players", 27, {22, {}, -1, -1, -1}},
      {"22 factions", 27, {-1, std::vector<int32_t>(22, 0), -1, -1, -1}},
      {"a faction index twice", 27, {-1, {0, 1, 1, 3}, -1, -1, -1}},
      {"faction index 21", 27, {-1, {0, 1, 21, 3}, -1, -1, -1}},
      {"faction index past the faction table", 27, {-1, {0, 1, 2, 20}, -1, -1, -1}},
      {"22 superfactions", 27, {-1, {}, 22, -1, -1}},
      {"harvests past the end", 27, {-1, {}, -1, 0x10000000, -1}},
      {"current turn index past the factions", 27, {-1, {}, -1, -1, 4}},
      {"version 1", 1, {}},
      {"version 28", 28, {}},
  };
  // Every record is written from the world as built; the same writer
  // without lies gives a record that loads.
  for (size_t i = 0; i < std::size(cases); ++i) {
    const std::string path = "bad" + std::to_string(i) + ".sav";
    ASSERT_TRUE(write_world_record(path.c_str(), cases[i].version, world, cases[i].lies)) << cases[i].what;
  }
  ASSERT_TRUE(write_world_record("good.sav", 27, world));
  ASSERT_TRUE(load_save_file("good.sav"));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const std::string path = "bad" + std::to_string(i) + ".sav";
    EXPECT_FALSE(load_save_file(path.c_str())) << cases[i].what;
  }
}
