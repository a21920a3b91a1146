// End to end: a battle set up by name from a fixture folder is started with
// the local session and played for 300 ticks with commands while its replay
// and check file are recorded; the replay then plays back with no desync,
// and a replay whose game is changed once reports exactly one desync.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/battle/core/battle.h"
#include "game/campaign/world/world.h"
#include "game/db/campaign/faction_db.h"
#include "game/display/render_core/display_manager_stand_in.h"
#include "game/display/sky_weather/loading_screen_stand_in.h"
#include "game/front_end/front_end_flags_stand_in.h"
#include "game/multiplayer/network_manager_stand_in.h"
#include "game/script/commands/command_queue.h"
#include "game/shell/game_handler.h"
#include "game/shell/game_start.h"
#include "game/shell/loading_screen_handler.h"
#include "game/shell/main_loop.h"
#include "game/shell/menu_game_setup.h"
#include "game/shell/replay.h"
#include "game/shell/tests/fixture_battle.h"
#include "game/shell/static_blocks.h"
#include "game/shell/tests/fixture_battle.h"
#include "game/shell/tests/shell_test_folder.h"
#include "platform/win/win_events.h"
#include "zi_dudi/core/core_clock.h"

namespace {

constexpr uint32_t TIMED_TICKS = 300;

// The battle handler in miniature: at open it builds the battle from the
// game's state (two armies 200 m apart) and asks for the per-tick checks, as
// the battlefield handler does; each 100 ms tick runs one battle tick.
class SKIRMISH_HANDLER : public GAME_HANDLER {
 public:
  void open() override {
    restart_counting = 1;
    per_tick_checks = 1;
    BATTLE* battle = get_battle();
    battle->add_army(0, 3, 8, 0, 0);
    battle->add_army(1, 3, 8, 0, 20000);
    battle->start();
  }
  void close() override {}
  bool acquire_display_resources() override { return true; }
  void release_display_resources() override {}
  void render_frame(uint32_t) override {}
  bool halt_requested() override { return false; }
  void leave() override {}
  bool may_leave() override { return true; }
  void advance_time(uint32_t) override { get_battle()->update(); }
  void game_key_event(int32_t, int32_t) override {}
  void game_char_event(int32_t, int32_t) override {}
  void game_mouse_event(uint32_t, uintptr_t, intptr_t) override {}
};

// Command set 1, command 1: army, unit, x, z: the unit walks to (x, z).
bool play_unit_target(COMMAND_QUEUE& queue, uint8_t set_id) {
  uint8_t id = 0;
  int32_t army = 0, unit = 0, x = 0, z = 0;
  if (set_id != 1 || !queue.read_command_id(id) || id != 1) return false;
  if (!queue.read_int32(army) || !queue.read_int32(unit) || !queue.read_int32(x) || !queue.read_int32(z))
    return false;
  ARMY* target_army = get_battle()->get_army(static_cast<uint32_t>(army));
  UNIT* target = target_army != nullptr ? target_army->get_unit(static_cast<uint32_t>(unit)) : nullptr;
  if (target == nullptr) return false;
  target->set_target(x, z);
  return true;
}

class ReplayGame : public ::testing::Test {
 protected:
  ReplayGame() {
    copy_fixture_battle_data(folder.path);
    static const char* const ids[] = {"romans", "gauls", "carthage"};
    faction_db().set_faction_ids(ids, 3);
    front_end_flags_reset();
    main_loop_reset();
    loading_screen_reset();
    command_queue_set_playback(play_unit_target);
    create_front_end_block();
  }
  ~ReplayGame() override {
    end_current_game();
    destroy_front_end_block();
    command_queue_set_playback(nullptr);
    get_network_manager()->desync_reports.clear();
    faction_db().unload();
    front_end_flags_reset();
    loading_screen_reset();
    main_loop_reset();
  }

  // The main loop's handler changes from a start to the battle: the loading
  // screen becomes current and, after its frames, passes the battle handler
  // on; then the game's own handler opens.
  void enter_battle(SKIRMISH_HANDLER& handler) {
    HANDLER* loading = get_loading_screen_handler();
    ASSERT_EQ(main_loop_state.pending_handler, loading);
    HANDLER* target = pending_loading_screen_target();
    ASSERT_EQ(target, get_battle_handler());
    main_loop_state.pending_handler = nullptr;
    loading->choose_display_mode();
    loading->open();
    ASSERT_TRUE(loading->acquire_display_resources());
    for (int32_t i = 0; i < 10 && main_loop_state.pending_handler == nullptr; ++i) loading->update();
    ASSERT_EQ(main_loop_state.pending_handler, target);
    loading->release_display_resources();
    loading->close();
    main_loop_state.pending_handler = nullptr;
    handler.open();
  }

  // One main-loop pass of the handler; frame steps vary so that commands
  // also travel in ticks of 0 ms.
  void pass(SKIRMISH_HANDLER& handler, uint32_t frame) {
    static const uint32_t steps[] = {100, 40, 160, 100, 30, 70, 100};
    main_loop_state.frame_step_ms = steps[frame % 7];
    main_loop_state.app_time_ms += main_loop_state.frame_step_ms;
    handler.update();
  }

  // Orders a unit of either army to a new target every fifth frame.
  static void give_orders(uint32_t frame) {
    if (frame % 5 != 0) return;
    COMMAND_QUEUE* commands = get_command_queue();
    int32_t army = static_cast<int32_t>(frame / 5 % 2);
    commands->begin_command(1);
    commands->write_command_id(1);
    commands->write_int32(army);
    commands->write_int32(static_cast<int32_t>(frame / 10 % 3));
    commands->write_int32(static_cast<int32_t>(frame * 37 % 4000) - 2000);
    commands->write_int32(army == 0 ? 8000 + static_cast<int32_t>(frame % 900) : 12000);
    commands->end_command();
  }

  // Plays the replay to its end; change, when given, alters the game once
  // after change_at timed ticks.
  void play_back(void (*change)(), uint32_t change_at) {
    ASSERT_TRUE(start_replay("temp/battle.rpy", program_check_log_settings));
    REPLAY_GAME_SESSION* session = get_replay_game_session();
    ASSERT_EQ(get_game_session(), session);
    SKIRMISH_HANDLER handler;
    enter_battle(handler);
    bool changed = false;
    for (uint32_t frame = 0; frame < 2000 && !(session->at_end() && session->current.valid == 0); ++frame) {
      if (change != nullptr && !changed && handler.game_time >= change_at * 100) {
        change();
        changed = true;
      }
      main_loop_state.frame_step_ms = 100;
      handler.update();
    }
    EXPECT_EQ(handler.game_time, TIMED_TICKS * 100);
  }

  // Plays the battle for TIMED_TICKS ticks with orders while its replay and
  // check file are recorded into temp/battle.rpy, and ends it. With cut_at,
  // the two files are copied to temp/cut.rpy and temp/cut.rpy.chk as they
  // stand on the disk after that many timed ticks: what a kill leaves.
  void record_battle(uint32_t cut_at = 0) {
    ASSERT_NO_FATAL_FAILURE(start_fixture_battle());
    ASSERT_EQ(get_game_session(), get_local_session());
    {
      SKIRMISH_HANDLER handler;
      enter_battle(handler);
      for (uint32_t frame = 0; handler.game_time < TIMED_TICKS * 100; ++frame) {
        give_orders(frame);
        pass(handler, frame);
        if (cut_at != 0 && handler.game_time == cut_at * 100 && !std::filesystem::exists(folder.file("temp/cut.rpy"))) {
          std::filesystem::copy_file(folder.file("temp/battle.rpy"), folder.file("temp/cut.rpy"));
          std::filesystem::copy_file(folder.file("temp/battle.rpy.chk"), folder.file("temp/cut.rpy.chk"));
        }
      }
      EXPECT_EQ(handler.game_time, TIMED_TICKS * 100);
    }
    MENU_GAME_SETUP* menu = get_menu_game_setup();
    recorded_sum = menu->check_record.sum();
    recorded_ticks = menu->check_record.tick.tick_number;
    EXPECT_GT(recorded_ticks, TIMED_TICKS);  // commands also went in ticks of 0 ms
    end_current_game();
  }

  std::vector<std::string> desync_reports() { return get_network_manager()->desync_reports; }

  SHELL_TEST_FOLDER folder;
  uint32_t recorded_sum = 0;
  uint32_t recorded_ticks = 0;
};

TEST_F(ReplayGame, RecordedBattlePlaysBackAndOneChangeReportsOneDesync) {
  ASSERT_NO_FATAL_FAILURE(record_battle());
  MENU_GAME_SETUP* menu = get_menu_game_setup();

  std::vector<uint8_t> replay = folder.read("temp/battle.rpy");
  ASSERT_FALSE(replay.empty());
  EXPECT_EQ(replay[0], 0x04);  // the recording was finished
  EXPECT_EQ(std::filesystem::file_size(folder.file("temp/battle.rpy.chk")),
            recorded_ticks * GAME_CHECKSUMS_FILE_SIZE);

  // Play back: the same game, tick for tick.
  play_back(nullptr, 0);
  EXPECT_EQ(menu->check_record.tick.tick_number, recorded_ticks);
  EXPECT_EQ(menu->check_record.sum(), recorded_sum);
  EXPECT_TRUE(desync_reports().empty());
  EXPECT_FALSE(std::filesystem::exists(folder.file("logs/replay_desync.txt")));
  end_current_game();

  // Play back with one change to the game: one report, at the first tick
  // after it, however many ticks differ later.
  play_back([] { get_world()->random.next(); }, 120);
  std::vector<std::string> reports = desync_reports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].rfind("REPLAY checker difference at tick ", 0), 0u) << reports[0];
  EXPECT_NE(reports[0].find("RAND CHECKER difference"), std::string::npos) << reports[0];
  // Only what the check file carries can differ: one change, one line.
  size_t difference_lines = 0;
  for (size_t at = reports[0].find("\n - "); at != std::string::npos; at = reports[0].find("\n - ", at + 1))
    ++difference_lines;
  EXPECT_EQ(difference_lines, 1u) << reports[0];
  EXPECT_EQ(reports[0].find("BUILDINGS"), std::string::npos) << reports[0];
  EXPECT_EQ(reports[0].find("BATTLEMAP"), std::string::npos) << reports[0];
  std::vector<uint8_t> bytes = folder.read("logs/replay_desync.txt");
  std::string written(bytes.begin(), bytes.end());
  EXPECT_EQ(written.rfind(reports[0], 0), 0u);
}

TEST_F(ReplayGame, ABattleKilledMidwayLeavesAReplayThatPlaysBackToItsLastRecord) {
  ASSERT_NO_FATAL_FAILURE(record_battle(120));
  std::vector<uint8_t> cut = folder.read("temp/cut.rpy");
  ASSERT_FALSE(cut.empty());
  EXPECT_EQ(cut[0], 0x84);  // never finished
  ASSERT_TRUE(start_replay("temp/cut.rpy", program_check_log_settings));
  uint32_t total = 0, last = 0, count = 0;
  get_replay_game_session()->get_totals(total, last, count);
  EXPECT_EQ(total, 120u * 100u);
  EXPECT_GE(count, 120u);
  SKIRMISH_HANDLER handler;
  enter_battle(handler);
  REPLAY_GAME_SESSION* session = get_replay_game_session();
  for (uint32_t frame = 0; frame < 2000 && !(session->at_end() && session->current.valid == 0); ++frame) {
    main_loop_state.frame_step_ms = 100;
    handler.update();
  }
  EXPECT_EQ(handler.game_time, 120u * 100u);
  EXPECT_TRUE(desync_reports().empty());
}

uint64_t fake_microseconds = 0;
uint64_t fake_clock() { return fake_microseconds; }

TEST_F(ReplayGame, ReplayRestartReopensTheBattleHandlerOnTheSameReplay) {
  ASSERT_NO_FATAL_FAILURE(record_battle());
  fake_microseconds = 1000000;
  clock_set_source(fake_clock);
  win_use_recording_backend(true);
  display_manager_reset();
  display_manager().init(800, 600, 1);
  ASSERT_TRUE(start_replay("temp/battle.rpy", program_check_log_settings));
  main_loop_begin();
  HANDLER* battle = get_battle_handler();
  for (int32_t pass = 0; pass < 200 && get_current_handler() != battle; ++pass) {
    fake_microseconds += 20000;
    main_loop_pass();
  }
  ASSERT_EQ(get_current_handler(), battle);

  const int32_t ended = end_current_game_count();
  request_replay_restart("temp/battle.rpy");
  fake_microseconds += 20000;
  main_loop_pass();
  EXPECT_EQ(end_current_game_count(), ended + 1);
  EXPECT_EQ(get_current_handler(), battle);
  EXPECT_EQ(main_loop_state.pending_handler, nullptr);
  EXPECT_EQ(main_loop_state.replay_restart_requested, 0);
  EXPECT_EQ(get_game_session(), get_replay_game_session());
  EXPECT_EQ(get_replay_game_session()->is_open, 1);
  EXPECT_EQ(get_battle_block()->battle_handler.replay_mode, 1);
  main_loop_end();
  win_use_recording_backend(false);
  clock_set_source(nullptr);
}

}  // namespace
