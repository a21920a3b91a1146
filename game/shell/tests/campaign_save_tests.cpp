#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "game/db/campaign/religion.h"
#include "game/util/text/byte_form.h"
#include "game/shell/campaign_save.h"
#include "game/shell/game_start.h"
#include "game/shell/setup_stream.h"
#include "game/shell/static_blocks.h"
#include "game/shell/tests/game_setup_fixture.h"
#include "game/shell/save_pointer_map.h"
#include "game/shell/version_registry.h"
#include "game/util/text/stream_utils.h"

namespace {

// A campaign in progress (blocks built, set-up copied in, a world with
// known values), without the handlers that would show it.
class CAMPAIGN_SAVE_TEST : public ::testing::Test {
 protected:
  void SetUp() override {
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
    world->random.state = 0xDEADBEEF;
    world->calendar.season = 3;
    world->calendar.year = -264;
    world->turns = 41;
    world->weather.wind = 2;
    religion_tally() = RELIGION_TALLY{{3, 9}, 12, 6, 1, 1};
  }
  void TearDown() override {
    end_current_game();
    release_game_blocks();
    destroy_front_end_block();
  }

  static MENU_GAME_SETUP* menu() { return get_menu_game_setup(); }
  std::vector<uint8_t> bytes(const std::string& name) const {
    std::ifstream in(folder.file(name), std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  }

  GAME_SETUP_FIXTURE folder;
};

TEST_F(CAMPAIGN_SAVE_TEST, SaveFileLayoutAndLoadRestoresTheWorld) {
  ASSERT_EQ(menu()->save_game("one.sav", false), SAVE_GAME_SAVED);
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
  EXPECT_EQ(get_world()->random.state, 0u);
  ASSERT_NE(get_strategy_handler(), nullptr);
  static_block_trace().clear();
  get_strategy_handler()->open();  // the campaign handler reads the rest
  GAME_STRAT_HANDLER& handler = get_campaign_block()->strat_handler;
  EXPECT_EQ(handler.load_ok, 1);
  const WORLD* world = get_world();
  EXPECT_EQ(world->random.state, 0xDEADBEEFu);
  EXPECT_EQ(world->calendar.season, 3);
  EXPECT_EQ(world->calendar.year, -264);
  EXPECT_EQ(world->turns, 41u);
  EXPECT_EQ(world->weather.wind, 2u);
  EXPECT_EQ(world->after_loads, 1u);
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
  get_world()->turns = 99;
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
  INPUT_FILE input;
  ASSERT_TRUE(input.open(UNISTRING("good.sav"), false));
  RECORDED_SETUP recorded;
  ASSERT_TRUE(recorded.read(input));
  const size_t container = input.position();
  input.close();

  struct CASE {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {{"format 3", file}, {"magic", file}, {"cut short", file}, {"version block overruns", file}};
  // Format number after the version block: the last u16 before the world record.
  const size_t world_record = file.size() - (36 + RELIGION_TALLY_BYTES);
  cases[0].bytes[world_record - 2] = 3;
  cases[1].bytes[container] ^= 0xFF;
  cases[2].bytes.resize(file.size() - 3);
  cases[3].bytes[container + 2] = 1;  // longest key 1 byte: every key overruns its cell
  for (CASE& c : cases) {
    folder.write("bad.sav",
                 std::vector<uint8_t>(c.bytes.begin() + static_cast<long>(container), c.bytes.end()));
    get_world()->turns = 5;
    const uint32_t clears = get_world()->clears;
    ASSERT_TRUE(input.open(UNISTRING("bad.sav"), false));
    EXPECT_FALSE(load_campaign_save(input)) << c.what;
    input.close();
    EXPECT_EQ(get_world()->clears, clears + 1) << c.what;
    EXPECT_EQ(get_world()->turns, 0u) << c.what;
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
