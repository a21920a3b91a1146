#include <gtest/gtest.h>

#include "zi_dudi/core/random_generator.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "game/shell/game_start.h"
#include "game/shell/loading_screen_handler.h"
#include "game/shell/movie_handler.h"
#include "game/shell/setup_stream.h"
#include "game/shell/static_blocks.h"
#include "game/shell/tests/game_setup_fixture.h"
#include "game/util/text/stream_utils.h"

namespace {

class GAME_START_TEST : public ::testing::Test {
 protected:
  void SetUp() override {
    main_loop_reset();
    create_front_end_block();
  }
  void TearDown() override {
    end_current_game();
    destroy_front_end_block();
    main_loop_reset();
  }

  // A named battle or campaign with the first playable faction played here.
  static bool start_named(const char* name, bool battle, GAME_SETUP& setup, const char* path = nullptr) {
    setup.set_up_by_name("", name, battle, false, true);
    if (setup.valid == 0) return false;
    GAME_SETUP_SLOT slots[GAME_SETUP_SLOT_COUNT];
    GAME_SETUP_SLOT::reset_all(slots, setup.playable_factions, FACTION_SET(0));
    return start_new_game(setup, slots, 0, program_check_log_settings, 0, path);
  }
  std::vector<uint8_t> bytes(const std::string& name) const {
    std::ifstream in(folder.file(name), std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  }
  static HANDLER* pending_target() { return loading_screen_target(main_loop_state.pending_handler); }

  GAME_SETUP_FIXTURE folder;
};

TEST_F(GAME_START_TEST, BattleByNameStartsRecordsAndEnds) {
  GAME_SETUP setup;
  ASSERT_TRUE(start_named("hill_fort", true, setup));
  EXPECT_EQ(game_running, 1);
  ASSERT_NE(recording_path, nullptr);
  EXPECT_STREQ(recording_path, "temp/battle.rpy");
  EXPECT_EQ(recording_is_battle, 1);
  EXPECT_TRUE(replay_file.is_open());
  EXPECT_TRUE(check_file.is_open());
  EXPECT_EQ(get_game_session(), get_local_session());
  EXPECT_EQ(pending_target(), get_battle_handler());
  MENU_GAME_SETUP* menu = get_menu_game_setup();
  EXPECT_EQ(menu->checking_enabled, 1);
  EXPECT_EQ(menu->check_mask, 5u);
  EXPECT_TRUE(menu->setup.name.equals(UNISTRING("hill_fort")));
  EXPECT_EQ(get_player_table()->get_local_faction(), 0);
  EXPECT_EQ(get_world()->prepared, 1);
  // The battle world draws from the seeded generator (names, the weather's
  // own stream): its state is a few draws on from the seed.
  RANDOM_GENERATOR seeded;
  seeded.seed(setup.seed);
  bool reached = seeded.state == get_world()->random.state;
  for (int32_t draw = 0; draw < 64 && !reached; ++draw) {
    seeded.next();
    reached = seeded.state == get_world()->random.state;
  }
  EXPECT_TRUE(reached);
  EXPECT_TRUE(can_restart_game());

  replay_file.flush();
  EXPECT_EQ(bytes("temp/battle.rpy").at(0), 0x84);
  end_current_game();
  EXPECT_EQ(game_running, 0);
  EXPECT_EQ(campaign_objects_exist, 0);
  EXPECT_EQ(battle_objects_exist, 0);
  EXPECT_EQ(menu->checking_enabled, 0);
  EXPECT_EQ(get_game_session(), nullptr);  // the sessions went with the campaign block
  const std::vector<uint8_t> file = bytes("temp/battle.rpy");
  ASSERT_FALSE(file.empty());
  EXPECT_EQ(file[0], 0x04);
  EXPECT_TRUE(std::filesystem::exists(folder.file("temp/battle.rpy.chk")));

  // The finished recording reads back as the game that was started.
  INPUT_FILE input;
  ASSERT_TRUE(input.open(UNISTRING("temp/battle.rpy"), false));
  RECORDED_SETUP recorded;
  ASSERT_TRUE(recorded.read(input));
  EXPECT_EQ(recorded.finished, 1);
  EXPECT_EQ(recorded.is_replay, 1u);
  EXPECT_EQ(recorded.setup.seed, setup.seed);
  EXPECT_EQ(recorded.local_slot, 0u);
}

TEST_F(GAME_START_TEST, NextStartFinishesTheOpenRecording) {
  GAME_SETUP setup;
  ASSERT_TRUE(start_named("hill_fort", true, setup, "temp/first.rpy"));
  ASSERT_TRUE(start_named("hill_fort", true, setup));
  EXPECT_EQ(bytes("temp/first.rpy").at(0), 0x04);
  EXPECT_STREQ(recording_path, "temp/battle.rpy");
}

TEST_F(GAME_START_TEST, ScriptedBattlesRecordNothing) {
  folder.write_text("data/world/maps/battle/hill_fort/descr_battle.txt",
                    GAME_SETUP_FIXTURE::battle_description("script\n"));
  GAME_SETUP setup;
  ASSERT_TRUE(start_named("hill_fort", true, setup));
  EXPECT_EQ(recording_path, nullptr);
  EXPECT_FALSE(replay_file.is_open());
  EXPECT_FALSE(std::filesystem::exists(folder.file("temp/battle.rpy")));
}

TEST_F(GAME_START_TEST, CampaignByNameGoesToTheCampaignHandler) {
  GAME_SETUP setup;
  ASSERT_TRUE(start_named("small_campaign", false, setup));
  EXPECT_EQ(recording_path, nullptr);
  EXPECT_EQ(pending_target(), get_strategy_handler());
  EXPECT_EQ(get_world()->prepared, 2);
  EXPECT_EQ(get_menu_game_setup()->campaign_options.defeat_text_vosk_style, 1);  // "options vosk ..."
  EXPECT_FALSE(can_restart_game());
  EXPECT_FALSE(restart_current_game());
  EXPECT_EQ(pending_target(), get_strategy_handler());

  // The world refuses a human slot whose faction is not playable.
  GAME_SETUP_SLOT slots[GAME_SETUP_SLOT_COUNT];
  FACTION_SET all;
  all.bits = 7;
  GAME_SETUP_SLOT::reset_all(slots, all, FACTION_SET(2));
  EXPECT_FALSE(start_new_game(setup, slots, 2, program_check_log_settings, 0, nullptr));
  EXPECT_EQ(game_running, 0);
  EXPECT_EQ(campaign_objects_exist, 0);
}

TEST_F(GAME_START_TEST, LoadingTextOfSeasonAndYear) {
  EXPECT_EQ(std::string(unistring_to_narrow(loading_text(2, -270))), "#185, #181 270");
  EXPECT_EQ(std::string(unistring_to_narrow(loading_text(7, 5))), ", #182 5");
  set_mod_folder("ostmere");
  EXPECT_EQ(loading_text(2, 5).length(), 0);
  set_mod_folder(nullptr);
}

TEST_F(GAME_START_TEST, NetworkBattleSlotChecks) {
  GAME_SETUP setup;
  setup.set_up_by_name("", "hill_fort", true, false, true);
  setup.is_network_battle = 1;
  GAME_SETUP_SLOT slots[GAME_SETUP_SLOT_COUNT];
  slots[0].set_faction(0);
  slots[1].set_faction(0);
  EXPECT_FALSE(start_new_game(setup, slots, 0, program_check_log_settings, 0, nullptr));  // one faction
  slots[2].set_faction(1);
  slots[2].set_alliance(1);
  slots[1].set_alliance(1);  // faction 0 in two alliances
  EXPECT_FALSE(start_new_game(setup, slots, 0, program_check_log_settings, 0, nullptr));
  slots[1].set_alliance(0);
  slots[3].set_faction(40);  // not a faction
  EXPECT_FALSE(start_new_game(setup, slots, 0, program_check_log_settings, 0, nullptr));
  EXPECT_EQ(campaign_objects_exist, 0);
  slots[3].clear();
  EXPECT_TRUE(start_new_game(setup, slots, 0, program_check_log_settings, 0, nullptr));
}

TEST_F(GAME_START_TEST, RestartIsMadePendingForBattles) {
  GAME_SETUP setup;
  ASSERT_TRUE(start_named("hill_fort", true, setup));
  EXPECT_FALSE(restart_current_game());
  GAME_START_HANDLER* handler = get_game_start_handler();
  EXPECT_EQ(main_loop_state.pending_handler, handler);
  EXPECT_TRUE(handler->setup.name.equals(UNISTRING("hill_fort")));
  handler->update();  // ends the game and starts it again
  EXPECT_EQ(game_running, 1);
  EXPECT_EQ(pending_target(), get_battle_handler());
  front_end_flags.mode_byte = 1;
  EXPECT_FALSE(can_restart_game());
}

TEST_F(GAME_START_TEST, ReplaysAndSavesAreNotTakenForEachOther) {
  GAME_SETUP setup;
  ASSERT_TRUE(start_named("hill_fort", true, setup));
  end_current_game();
  EXPECT_FALSE(load_saved_game("temp/battle.rpy", program_check_log_settings));
  EXPECT_EQ(game_running, 0);
  EXPECT_EQ(campaign_objects_exist, 0);
  EXPECT_FALSE(load_saved_game("missing.sav", program_check_log_settings));
  EXPECT_FALSE(load_saved_game(nullptr, program_check_log_settings));
  EXPECT_FALSE(start_replay(nullptr, program_check_log_settings));
  EXPECT_FALSE(start_replay("missing.rpy", program_check_log_settings));
  EXPECT_EQ(campaign_objects_exist, 0);
}

TEST_F(GAME_START_TEST, ReplayWithoutLocalSlotPlaysFromTheFirstUsedSlot) {
  RECORDED_SETUP record;
  record.setup.set_up_by_name("", "hill_fort", true, false, true);
  ASSERT_EQ(record.setup.valid, 1);
  record.slots[4].set_faction(1);
  record.slots[6].set_faction(0);
  record.local_slot = 21;
  record.is_replay = 1;
  {
    OUTPUT_FILE file;
    ASSERT_TRUE(file.open(UNISTRING("old.rpy").chars(), false));
    ASSERT_TRUE(record.write(file));
    GAME_TICK tick;
    tick.milliseconds = 100;
    for (uint32_t n = 0; n < 3; ++n) {
      const uint8_t number[4] = {static_cast<uint8_t>(n), 0, 0, 0};
      file.write(number, 4);
      tick.write(file);
      file.write(number, 4);
    }
    file.close();
  }
  ASSERT_TRUE(start_replay("old.rpy", program_check_log_settings));
  EXPECT_EQ(get_player_table()->get_local_slot(), 4);
  EXPECT_EQ(get_player_table()->get_local_faction(), 1);
  EXPECT_EQ(get_game_session(), get_replay_game_session());
  EXPECT_EQ(get_battle_block()->battle_handler.replay_mode, 1);
  EXPECT_FALSE(can_restart_game());
  EXPECT_EQ(recording_path, nullptr);
}

}  // namespace
