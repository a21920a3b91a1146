#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include "game/campaign/world/event_manager.h"
#include "game/campaign/world/win_conditions.h"
#include "game/campaign/map/world_map.h"
#include "game/campaign/world/world.h"
#include "game/db/campaign/character_portraits.h"
#include "game/db/campaign/faction_db.h"
#include "game/db/campaign/legions.h"
#include "game/db/campaign/mercenary_pools.h"
#include "game/db/campaign/religion.h"
#include "game/db/units/tests/support/unit_fixture.h"
#include "game/util/text/script_reader.h"
#include "game/util/text/data_error.h"
#include "game/util/text/byte_form.h"
#include "game/display/render_core/display_manager_stand_in.h"
#include "game/display/sky_weather/loading_screen_stand_in.h"
#include "game/shell/campaign_save.h"

#include "game/script/triggers/events_stand_in.h"
#include "game/shell/main_loop.h"
#include "platform/win/win_events.h"
#include "zi_dudi/core/core_clock.h"
#include "game/shell/game_start.h"
#include "game/shell/setup_stream.h"
#include "game/shell/static_blocks.h"
#include "game/shell/tests/game_setup_fixture.h"
#include "game/util/save_pointer_map.h"
#include "game/util/text/version_registry.h"
#include "game/util/text/stream_utils.h"

namespace {

// A campaign in progress (blocks built, set-up copied in, a world with
// known values), without the handlers that would show it.
class CAMPAIGN_SAVE_TEST : public ::testing::Test {
 protected:
  void SetUp() override {
    data_error_reset();
    create_front_end_block();
    prepare_game_blocks();
    GAME_SETUP setup;
    setup.set_up_by_name("", "small_campaign", false, false, true);
    ASSERT_EQ(setup.valid, 1);
    GAME_SETUP_SLOT slots[GAME_SETUP_SLOT_COUNT];
    FACTION_SET used(0), human(0);
    used.add(1);
    GAME_SETUP_SLOT::reset_all(slots, used, human);
    menu()->set_current(setup, slots, program_check_log_settings, CAMPAIGN_OPTIONS());
    get_player_table()->setup(slots, 1);
    WORLD* world = get_world();
    world->map_folder = MAP_IDENTITY(UNISTRING("small_campaign"), false, UNISTRING("small_campaign"));
    world->random.state = 0xDEADBEEF;
    world->calendar.current_date.season = 3;
    world->calendar.current_date.year = -264;
    world->turn_number = 41;
    world->calendar.current_time = {33, 7.5f};
    world->calendar.latitude = 0.5f;
    world->weather.precipitation_strength = 2;
    religion_tally() = RELIGION_TALLY{{3, 9}, 12, 6, 1, 1};
  }
  void TearDown() override {
    end_current_game();
    release_game_blocks();
    destroy_front_end_block();
    // A failed load of one test must not freeze the next one's handlers.
    data_error_reset();
  }

  static MENU_GAME_SETUP* menu() { return get_menu_game_setup(); }
  // Where the campaign container of a save starts: after its set-up record.
  static size_t container_start(const char* name) {
    INPUT_FILE input;
    RECORDED_SETUP recorded;
    if (!input.open(UNISTRING(name), false) || !recorded.read(input)) return 0;
    return input.position();
  }
  std::vector<uint8_t> bytes(const std::string& name) const {
    std::ifstream in(folder.file(name), std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  }

  GAME_SETUP_FIXTURE folder;
};

TEST_F(CAMPAIGN_SAVE_TEST, SaveFileLayoutAndLoadRestoresTheWorld) {
  // A pending event and a decided campaign go into the world record.
  EVENT_DETAILS storm(3, {7, 2}, -260, SEASON_WINTER);
  storm.warning = 1;
  event_manager().pending = {storm};
  campaign_won = 1;
  winning_faction = 1;
  winning_turn = 40;
  ASSERT_EQ(menu()->save_game("one.sav", false), SAVE_GAME_SAVED);
  event_manager().clear_pending();
  reset_victory_state();
  EXPECT_FALSE(std::filesystem::exists(folder.file("one.sav.tmp")));
  const std::vector<uint8_t> file = bytes("one.sav");
  ASSERT_GT(file.size(), 10u);
  EXPECT_EQ(file[0], 0x04);

  INPUT_FILE input;
  ASSERT_TRUE(input.open(UNISTRING("one.sav"), false));
  RECORDED_SETUP recorded;
  ASSERT_TRUE(recorded.read(input));
  EXPECT_EQ(recorded.finished, 1);
  EXPECT_EQ(recorded.is_replay, 0u);
  EXPECT_EQ(recorded.local_slot, 1u);
  EXPECT_EQ(recorded.season, 3u);
  EXPECT_EQ(recorded.year, -264);
  EXPECT_EQ(recorded.campaign_options.prebattle_night_battle_tickbox, 0);
  uint16_t magic = 0, format = 0;
  ASSERT_TRUE(read_u16(input, magic));
  EXPECT_EQ(magic, 0xBBFC);
  uint32_t longest = 0, count = 0;
  ASSERT_TRUE(read_u32(input, longest) && read_u32(input, count));
  EXPECT_EQ(count, VERSION_REGISTRY::instance().key_count());
  input.close();

  // Load it into a fresh game: the world comes back from the file, with the
  // religion tally.
  release_game_blocks();
  religion_tally() = RELIGION_TALLY{};
  ASSERT_TRUE(load_saved_game("one.sav", program_check_log_settings));
  EXPECT_EQ(game_running, 1);
  // The world is read when the campaign handler opens, not before.
  EXPECT_EQ(get_world()->turn_number, 0u);
  ASSERT_NE(get_strategy_handler(), nullptr);
  static_block_trace().clear();
  get_strategy_handler()->open();  // the campaign handler reads the rest
  GAME_STRAT_HANDLER& handler = get_campaign_block()->strat_handler;
  EXPECT_EQ(handler.load_ok, 1);
  ASSERT_FALSE(raised_events().empty());
  EXPECT_STREQ(raised_events().back().name, "GameReloaded");
  const WORLD* world = get_world();
  EXPECT_EQ(world->random.state, 0xDEADBEEFu);
  EXPECT_EQ(world->calendar.current_date.season, 3);
  EXPECT_EQ(world->calendar.current_date.year, -264);
  EXPECT_EQ(world->turn_number, 41u);
  EXPECT_EQ(world->calendar.current_time.day, 33);
  EXPECT_EQ(world->calendar.current_time.hour, 7.5f);
  EXPECT_EQ(world->calendar.latitude, 0.5f);
  EXPECT_EQ(world->weather.precipitation_strength, 5);  // the weather is not saved
  EXPECT_EQ(world->world_kind, 0);  // the post-load repairs ended the loaded state
  ASSERT_EQ(event_manager().pending.size(), 1u);
  EXPECT_STREQ(event_manager().pending[0].kind_name.text(), "storm");
  EXPECT_EQ(event_manager().pending[0].date.year, -260);
  EXPECT_EQ(event_manager().pending[0].warning, 1);
  EXPECT_EQ(campaign_won, 1);
  EXPECT_EQ(winning_faction, 1);
  EXPECT_EQ(winning_turn, 40);
  event_manager().clear_pending();
  reset_victory_state();
  EXPECT_EQ(religion_tally().counts[1], 9);
  EXPECT_EQ(religion_tally().threshold, 6);
  EXPECT_EQ(religion_tally().announced, 1);
  EXPECT_EQ(get_player_table()->get_local_faction(), 1);
  const std::vector<std::string>& trace = static_block_trace();
  ASSERT_FALSE(trace.empty());
  EXPECT_EQ(trace.front(), "=STRATEGY_MAP::clear");
  EXPECT_EQ(trace.back(), "=AI_RESOURCES::finish_loading");
  (void)format;
}

TEST_F(CAMPAIGN_SAVE_TEST, FailedSaveKeepsThePreviousSave) {
  ASSERT_EQ(menu()->save_game("keep.sav", false), SAVE_GAME_SAVED);
  const std::vector<uint8_t> before = bytes("keep.sav");
  get_world()->turn_number = 99;
  menu()->setup.valid = 0;  // the set-up part cannot be written
  EXPECT_EQ(menu()->save_game("keep.sav", false), SAVE_GAME_SETUP_FAILED);
  EXPECT_EQ(bytes("keep.sav"), before);
  EXPECT_FALSE(std::filesystem::exists(folder.file("keep.sav.tmp")));
  // A temporary file left by an interrupted run does not matter either.
  folder.write_text("keep.sav.tmp", "half a save");
  menu()->setup.valid = 1;
  EXPECT_EQ(menu()->save_game("keep.sav", false), SAVE_GAME_SAVED);
  EXPECT_NE(bytes("keep.sav"), before);
  EXPECT_FALSE(std::filesystem::exists(folder.file("keep.sav.old")));
}

// The step at which the saving child process is killed.
SAVE_STEP kill_at = SAVE_STEP_WRITTEN;
void kill_at_step(SAVE_STEP step) {
  if (step == kill_at) raise(SIGKILL);
}

TEST_F(CAMPAIGN_SAVE_TEST, KilledBetweenAnyTwoStepsTheSaveIsWholeOldOrNew) {
  // The turn count written by the save a load finds (0 when none loads).
  auto loaded_turns = [](const char* name) -> uint32_t {
    if (!load_saved_game(name, program_check_log_settings)) return 0;
    GAME_STRAT_HANDLER& handler = get_campaign_block()->strat_handler;
    handler.open();
    return handler.load_ok != 0 ? get_world()->turn_number : 0;
  };
  // Saves with turns in a child process killed at step; true when it was.
  auto killed_saving = [](uint32_t turns, SAVE_STEP step) {
    get_world()->turn_number = turns;
    kill_at = step;
    const pid_t child = fork();
    if (child == 0) {
      set_save_step_hook(kill_at_step);
      get_menu_game_setup()->save_game("kill.sav", false);
      _exit(0);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  };
  const struct {
    SAVE_STEP step;
    uint32_t found;  // 41: the previous save, 99: the new one
  } cases[] = {{SAVE_STEP_WRITTEN, 41},
               {SAVE_STEP_FINISHED, 41},
               {SAVE_STEP_SYNCED, 41},
               {SAVE_STEP_CLOSED, 41},
               {SAVE_STEP_REPLACED, 99}};
  for (const auto& c : cases) {
    get_world()->turn_number = 41;
    ASSERT_EQ(menu()->save_game("kill.sav", false), SAVE_GAME_SAVED);
    ASSERT_TRUE(killed_saving(99, c.step)) << c.step;
    EXPECT_EQ(loaded_turns("kill.sav"), c.found) << c.step;
    EXPECT_FALSE(std::filesystem::exists(folder.file("kill.sav.tmp"))) << c.step;
  }

  // The previous save that an earlier build set aside as ".old" comes back.
  get_world()->turn_number = 41;
  ASSERT_EQ(menu()->save_game("kill.sav", false), SAVE_GAME_SAVED);
  std::filesystem::rename(folder.file("kill.sav"), folder.file("kill.sav.old"));
  EXPECT_EQ(loaded_turns("kill.sav"), 41u);
  EXPECT_FALSE(std::filesystem::exists(folder.file("kill.sav.old")));

  // With no save before it, a save killed once its file was finished comes
  // back from that file; one killed before has nothing to recover.
  std::filesystem::remove(folder.file("kill.sav"));
  ASSERT_TRUE(killed_saving(77, SAVE_STEP_CLOSED));
  EXPECT_FALSE(std::filesystem::exists(folder.file("kill.sav")));
  EXPECT_EQ(loaded_turns("kill.sav"), 77u);
  std::filesystem::remove(folder.file("kill.sav"));
  ASSERT_TRUE(killed_saving(78, SAVE_STEP_WRITTEN));
  EXPECT_EQ(loaded_turns("kill.sav"), 0u);
  EXPECT_FALSE(std::filesystem::exists(folder.file("kill.sav.tmp")));
}

uint64_t fake_microseconds = 0;
uint64_t fake_clock() { return fake_microseconds; }

TEST_F(CAMPAIGN_SAVE_TEST, ASaveThatFailsToLoadLeadsBackToTheFrontEndThroughTheMainLoop) {
  ASSERT_EQ(menu()->save_game("broken.sav", false), SAVE_GAME_SAVED);
  std::vector<uint8_t> file = bytes("broken.sav");
  const size_t container = container_start("broken.sav");
  ASSERT_GT(container, 0u);
  file[container] ^= 0xFF;  // the container's magic
  folder.write("broken.sav", file);

  fake_microseconds = 1000000;
  clock_set_source(fake_clock);
  win_use_recording_backend(true);
  main_loop_reset();
  loading_screen_reset();
  display_manager_reset();
  display_manager().init(800, 600, 1);
  ASSERT_TRUE(load_saved_game("broken.sav", program_check_log_settings));
  main_loop_begin();
  bool campaign_was_current = false;
  for (int32_t pass = 0; pass < 200 && get_current_handler() != get_front_end_handler(); ++pass) {
    fake_microseconds += 20000;
    EXPECT_TRUE(main_loop_pass());
    campaign_was_current = campaign_was_current || is_strategy_handler_current();
  }
  EXPECT_EQ(get_current_handler(), get_front_end_handler());
  EXPECT_TRUE(campaign_was_current);
  EXPECT_EQ(get_campaign_block()->strat_handler.loads, 1);
  EXPECT_EQ(get_campaign_block()->strat_handler.load_ok, 0);
  main_loop_end();
  main_loop_reset();
  loading_screen_reset();
  win_use_recording_backend(false);
  clock_set_source(nullptr);
}

TEST_F(CAMPAIGN_SAVE_TEST, RefusedSavesWriteNothing) {
  get_world()->saving_lock = 1;
  EXPECT_EQ(menu()->save_game("a.sav", false), SAVE_GAME_LOCKED);
  get_world()->saving_lock = 0;
  get_world()->saving_refused = 1;
  EXPECT_EQ(menu()->save_game("a.sav", false), SAVE_GAME_NOT_POSSIBLE);
  get_world()->saving_refused = 0;
  menu()->setup.is_battle = 1;
  EXPECT_EQ(menu()->save_game("a.sav", false), SAVE_GAME_NOT_POSSIBLE);
  menu()->setup.is_battle = 0;
  EXPECT_EQ(menu()->save_game("no_folder/a.sav", false), SAVE_GAME_NOT_CREATED);
  EXPECT_FALSE(std::filesystem::exists(folder.file("a.sav")));
}

TEST_F(CAMPAIGN_SAVE_TEST, DamagedContainersFailAndLeaveTheCampaignCleared) {
  ASSERT_EQ(menu()->save_game("good.sav", false), SAVE_GAME_SAVED);
  std::vector<uint8_t> file = bytes("good.sav");
  const size_t container = container_start("good.sav");
  ASSERT_GT(container, 0u);
  INPUT_FILE input;

  struct CASE {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {{"format 3", file}, {"magic", file}, {"cut short", file}, {"version block overruns", file}};
  // The format number follows the version block.
  ASSERT_TRUE(input.open(UNISTRING("good.sav"), false));
  RECORDED_SETUP recorded;
  uint16_t magic = 0;
  ASSERT_TRUE(recorded.read(input) && read_u16(input, magic) && VERSION_REGISTRY::instance().read(input));
  const size_t format = input.position();
  input.close();
  cases[0].bytes[format] = 3;
  cases[1].bytes[container] ^= 0xFF;
  cases[2].bytes.resize(file.size() - 3);
  cases[3].bytes[container + 2] = 1;  // longest key 1 byte: every key overruns its cell
  for (CASE& c : cases) {
    folder.write("bad.sav",
                 std::vector<uint8_t>(c.bytes.begin() + static_cast<long>(container), c.bytes.end()));
    get_world()->built = 1;
    const uint32_t clears = get_world()->clears;
    ASSERT_TRUE(input.open(UNISTRING("bad.sav"), false));
    EXPECT_FALSE(load_campaign_save(input)) << c.what;
    input.close();
    EXPECT_EQ(get_world()->clears, clears + 1) << c.what;
    EXPECT_EQ(get_world()->built, 0) << c.what;
    EXPECT_FALSE(SAVE_POINTER_MAP::exists());
  }
}

TEST(CampaignSaveFolders, SavesPathMakesTheFolder) {
  GAME_SETUP_FIXTURE folder;
  EXPECT_EQ(std::string(unistring_to_narrow(saves_file_path("slot.sav"))), "./saves/slot.sav");
  EXPECT_TRUE(folder.is_folder("saves"));
  EXPECT_EQ(std::string(unistring_to_narrow(preferences_file_path("advice"))), "./preferences/advice");
}

}  // namespace

TEST_F(CAMPAIGN_SAVE_TEST, ASaveNameFromTheSystemIsUtf8) {
  // "säve.sav" as the UTF-8 bytes a terminal or a folder listing gives: the
  // file on disk carries the same name, not its bytes widened one by one.
  ASSERT_EQ(menu()->save_game("s\xC3\xA4ve.sav", false), SAVE_GAME_SAVED);
  EXPECT_TRUE(std::filesystem::exists(folder.file("s\xC3\xA4ve.sav")));
  EXPECT_FALSE(std::filesystem::exists(folder.file("s\xC3\x83\xC2\xA4ve.sav")));
}

namespace {

// The portrait sets, mercenary pools and legions go through a save and come
// back: counts restored onto the legions the map's regions make again, pool
// entries with their sizes and factions, regions relinked, draw orders.
TEST_F(CAMPAIGN_SAVE_TEST, PortraitsPoolsAndLegionsComeBackFromASave) {
  // The campaign block's map, as its region data would build it; a loaded
  // game's new block gets it again before the save is read, and the load
  // rebuilds it from the map cache written here (the campaign keeps no map
  // files of its own, so its cache is the base folder's).
  const auto fill_map = [] {
    const char* regions[] = {"Red_Hills", "Blue_Vale", "Fen_Marsh"};
    ASSERT_TRUE(get_world_map()->set_size(3, 1, 3));
    get_world_map()->set_regions(regions, 3);
    for (int32_t x = 0; x < 3; ++x) get_world_map()->set_region_at(x, 0, x);
    get_world_map()->list_region_tiles();
    get_world_map()->region(0)->legion_name.assign("Legio I");
    get_world_map()->region(2)->legion_name.assign("Legio I");
    get_world_map()->region(1)->legion_name.assign("Legio II");
  };
  fill_map();
  ASSERT_TRUE(get_world_map()->write_map_cache(UNISTRING("data/world/maps/base/map.rwm")));
  get_world_map()->link_region_legions();
  ASSERT_EQ(legion_registry_count(), 2u);
  get_world_map()->region(0)->legion->next_number();
  get_world_map()->region(2)->legion->next_number();
  const char* units[] = {"merc_spearmen", "merc_archers"};
  ASSERT_TRUE(load_unit_fixture(units, 2));
  const std::string text =
      "pool hills\nregions Red_Hills Fen_Marsh\n"
      "unit merc_archers, exp 2 cost 90 replenish 0.25 - 0.5 max 3 initial 1 restrict red_house\n";
  SCRIPT_READER reader(UNISTRING("descr_mercenaries.txt"), text.data(), static_cast<uint32_t>(text.size()));
  const char* factions[] = {"red_house", "blue_house"};
  faction_db().set_faction_ids(factions, 2);
  ASSERT_TRUE(get_world()->mercenary_pools.load_from(reader));
  clear_portrait_sets();
  portrait_set(3).folder.assign("keshan");
  portrait_set(3).lists[0][3] = PORTRAIT_LIST{3, {2, 0, 1}, 2};

  ASSERT_EQ(menu()->save_game("pools.sav", false), SAVE_GAME_SAVED);
  release_game_blocks();
  clear_portrait_sets();
  ASSERT_TRUE(load_saved_game("pools.sav", program_check_log_settings));
  fill_map();
  get_strategy_handler()->open();
  ASSERT_EQ(get_campaign_block()->strat_handler.load_ok, 1);

  const MERCENARY_POOL_LIST& pools = get_world()->mercenary_pools;
  ASSERT_EQ(pools.count(), 1u);
  const MERCENARY_POOL_ENTRY* entry = pools.entry_by_id(0);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->unit_type, 1);
  EXPECT_EQ(entry->cost, 90u);
  EXPECT_FLOAT_EQ(entry->replenish_maximum, 0.5f);
  EXPECT_EQ(entry->factions.bits, 1u);
  EXPECT_EQ(get_world_map()->region(2)->mercenary_pool, pools.pool_at(0));
  EXPECT_EQ(get_world_map()->region(1)->mercenary_pool, nullptr);
  ASSERT_EQ(legion_registry_count(), 2u);
  EXPECT_EQ(get_world_map()->region(0)->legion->count, 2);
  EXPECT_EQ(get_world_map()->region(1)->legion->count, 0);
  EXPECT_STREQ(portrait_set(3).folder.text(), "keshan");
  EXPECT_EQ(portrait_set(3).lists[0][3].numbers, (std::vector<int32_t>{2, 0, 1}));
  EXPECT_EQ(portrait_set(3).lists[0][3].next, 2);

  get_world()->clear();
  EXPECT_EQ(get_world()->mercenary_pools.count(), 0u);
  EXPECT_EQ(legion_registry_count(), 0u);
  EXPECT_EQ(get_world_map()->region(2)->mercenary_pool, nullptr);
  clear_portrait_sets();
  load_unit_fixture(nullptr, 0);
  faction_db().unload();
}

}  // namespace
