#include "game/shell/game_handler.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/campaign/world/world.h"
#include "game/script/commands/command_queue.h"
#include "game/shell/game_session.h"
#include "game/shell/menu_game_setup.h"
#include "game/shell/static_blocks.h"
#include "game/shell/tests/shell_test_folder.h"

namespace {

class TEST_GAME_HANDLER : public GAME_HANDLER {
 public:
  void open() override {}
  void close() override {}
  bool acquire_display_resources() override { return true; }
  void release_display_resources() override {}

  void render_frame(uint32_t fraction) override { frames.push_back(fraction); }
  bool halt_requested() override { return halt; }
  void leave() override { ++leaves; }
  bool may_leave() override { return leave_allowed; }
  void advance_time(uint32_t milliseconds) override {
    steps.push_back(milliseconds);
    if (change_after_steps != 0 && steps.size() == change_after_steps) set_pending_handler(idle_handler());
  }
  void game_key_event(int32_t event, int32_t key) override {
    events.push_back("key " + std::to_string(event) + " " + std::to_string(key));
  }
  void game_char_event(int32_t event, int32_t character) override {
    events.push_back("char " + std::to_string(event) + " " + std::to_string(character));
  }
  void game_mouse_event(uint32_t event, uintptr_t wparam, intptr_t lparam) override {
    events.push_back("mouse " + std::to_string(event) + " " + std::to_string(wparam) + " " +
                     std::to_string(lparam));
  }

  bool halt = false;
  bool leave_allowed = false;
  int32_t leaves = 0;
  size_t change_after_steps = 0;
  std::vector<uint32_t> steps;
  std::vector<uint32_t> frames;
  std::vector<std::string> events;
};

int32_t commands_played = 0;

bool count_command(COMMAND_QUEUE& queue, uint8_t) {
  uint8_t id = 0;
  if (!queue.read_command_id(id)) return false;
  ++commands_played;
  return true;
}

class GameHandler : public ::testing::Test {
 protected:
  GameHandler()
      : commands(std::make_unique<COMMAND_QUEUE>()),
        session(std::make_unique<LOCAL_GAME_SESSION>(commands.get())) {
    main_loop_reset();
    set_game_session(session.get());
    command_queue_set_playback(count_command);
    commands_played = 0;
  }
  ~GameHandler() override {
    set_world(nullptr);
    command_queue_set_playback(nullptr);
    main_loop_reset();
  }

  // One main-loop pass of step ms for the handler.
  void pass(uint32_t step) {
    main_loop_state.frame_step_ms = step;
    handler.update();
  }

  void command() {
    commands->begin_command(1);
    commands->write_command_id(3);
    commands->end_command();
  }

  std::unique_ptr<COMMAND_QUEUE> commands;
  std::unique_ptr<LOCAL_GAME_SESSION> session;
  TEST_GAME_HANDLER handler;
};

TEST_F(GameHandler, FrameStepRunsTheDueTicks) {
  WORLD world;
  set_world(&world);
  handler.restart_counting = 1;
  handler.game_time = 5000;
  pass(400);
  EXPECT_EQ(handler.steps, (std::vector<uint32_t>{100, 100, 100, 100}));
  EXPECT_EQ(handler.game_time, 400u);
  EXPECT_EQ(handler.restart_counting, 0);
  // Once after taking the first tick, once after every 100 ms tick.
  EXPECT_EQ(world.action_queue_updates, 1u + 4u);
  pass(50);
  EXPECT_EQ(handler.steps.size(), 4u);
  pass(50);
  EXPECT_EQ(handler.steps.size(), 5u);
  EXPECT_EQ(handler.game_time, 500u);
}

TEST_F(GameHandler, CommandsRunInTheirTickEvenWithoutTime) {
  command();
  pass(10);
  EXPECT_EQ(commands_played, 1);
  EXPECT_TRUE(handler.steps.empty());  // a 0 ms tick does not advance the game
  EXPECT_EQ(handler.game_time, 0u);
}

TEST_F(GameHandler, HaltStopsTheTicksUntilTheHandlerMayLeave) {
  handler.halt = true;
  pass(400);
  pass(400);
  EXPECT_TRUE(handler.steps.empty());
  EXPECT_EQ(handler.leaves, 0);
  EXPECT_EQ(session->elapsed_in_tick(), 0u);  // the session got no time either
  handler.leave_allowed = true;
  pass(400);
  EXPECT_EQ(handler.leaves, 1);
  EXPECT_TRUE(handler.steps.empty());
}

TEST_F(GameHandler, PendingChangeStopsTheLoopBetweenTicks) {
  handler.change_after_steps = 2;
  pass(400);
  EXPECT_EQ(handler.steps.size(), 2u);
  // With the change pending nothing runs and the session gets no time.
  uint32_t kept = session->elapsed_in_tick();
  pass(400);
  EXPECT_EQ(handler.steps.size(), 2u);
  EXPECT_EQ(session->elapsed_in_tick(), kept);
}

TEST_F(GameHandler, RenderNeverMovesTheDisplayBackwards) {
  pass(250);  // two ticks, 50 ms into the third
  handler.render();
  EXPECT_EQ(handler.frames.back(), 50u);
  EXPECT_EQ(main_loop_state.tick_progress, 50);
  EXPECT_EQ(main_loop_state.display_step_ms, 250u);
  EXPECT_FLOAT_EQ(main_loop_state.display_step_seconds, 0.25f);
  EXPECT_EQ(handler.shown_time, 250u);
  handler.render();
  EXPECT_EQ(main_loop_state.display_step_ms, 0u);
  EXPECT_FLOAT_EQ(main_loop_state.display_step_seconds, 0.0f);
  // A restart takes both times back to 0; the session keeps its 50 ms, so
  // 170 ms pass as one tick and 70 ms into the next.
  handler.restart_counting = 1;
  pass(120);
  handler.render();
  EXPECT_EQ(handler.game_time, 100u);
  EXPECT_EQ(main_loop_state.display_step_ms, 170u);
  EXPECT_EQ(handler.shown_time, 170u);
}

TEST_F(GameHandler, InputEventsGoToTheGameSlots) {
  handler.mouse_event(513, 1, 7);
  handler.key_event(KEY_EVENT_DOWN, 18);
  handler.char_event(0, 'r');
  EXPECT_EQ(handler.events, (std::vector<std::string>{"mouse 513 1 7", "key 0 18", "char 0 114"}));
}

TEST_F(GameHandler, PerTickChecksWriteTheSumLine) {
  SHELL_TEST_FOLDER folder;
  create_front_end_block();
  MENU_GAME_SETUP* setup = get_menu_game_setup();
  ASSERT_NE(setup, nullptr);
  setup->checking_enabled = 1;
  setup->check_mask = CHECK_MASK_GAME;
  ASSERT_TRUE(setup->check_log.open(u"check.log", false));
  setup->log_flags = CHECK_CHECKSUMS_BASIC;
  handler.per_tick_checks = 1;
  pass(200);
  EXPECT_EQ(setup->check_record.tick.tick_number, 2u);
  uint32_t sum = setup->check_record.sum();
  EXPECT_EQ(setup->history_count, 2u);
  setup->check_log.close();
  std::vector<uint8_t> bytes = folder.read("check.log");
  std::string log(bytes.begin(), bytes.end());
  EXPECT_NE(log.find(" Tick 1, post tick sum "), std::string::npos);
  EXPECT_NE(log.find(" Tick 2, post tick sum " + std::to_string(static_cast<int32_t>(sum)) + "\n"),
            std::string::npos);
  destroy_front_end_block();
}

}  // namespace
