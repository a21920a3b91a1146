#include "game/shell/game_session.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "game/battle/core/battle.h"
#include "game/campaign/world/world.h"
#include "game/multiplayer/network_manager_stand_in.h"
#include "game/shell/main_loop.h"

namespace {

TEST(ScaleMilliseconds, TruncatesTowardZeroAndNeverConvertsOutOfRange) {
  struct CASE {
    uint32_t milliseconds;
    float factor;
    uint32_t expected;
  } cases[] = {
      {50, 2.0f, 100},
      {33, 1.5f, 49},  // 49.5
      {99, 0.0f, 0},
      {7, 0.1f, 0},  // 0.7
      {100, -1.0f, 0},
      {100, std::numeric_limits<float>::quiet_NaN(), 0},
      {0xFFFFFFFFu, 1.0f, 0xFFFFFFFFu},
      {3000000000u, 4.0f, 0xFFFFFFFFu},
      {100, std::numeric_limits<float>::infinity(), 0xFFFFFFFFu},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.milliseconds);
    EXPECT_EQ(scale_milliseconds(c.milliseconds, c.factor), c.expected);
  }
}

// A running battle with no world: the sessions take its pause and speed.
class LocalSession : public ::testing::Test {
 protected:
  LocalSession() : battle(std::make_unique<BATTLE>()), commands(std::make_unique<COMMAND_QUEUE>()) {
    battle->start();
    set_battle(battle.get());
    session = std::make_unique<LOCAL_GAME_SESSION>(commands.get());
    session->activate();
  }
  ~LocalSession() override { set_battle(nullptr); }

  void command() {
    commands->begin_command(1);
    commands->write_command_id(7);
    commands->write_int32(42);
    commands->end_command();
  }

  // Ticks handed out until none is due: their lengths.
  std::vector<uint32_t> drain() {
    std::vector<uint32_t> lengths;
    while (GAME_TICK* tick = session->next_tick()) {
      lengths.push_back(tick->milliseconds);
      if (lengths.size() > 100) break;
    }
    return lengths;
  }

  std::unique_ptr<BATTLE> battle;
  std::unique_ptr<COMMAND_QUEUE> commands;
  std::unique_ptr<LOCAL_GAME_SESSION> session;
};

TEST_F(LocalSession, FrameTimeBecomesWholeTicks) {
  session->advance_time(400);  // the main loop's clamp
  EXPECT_EQ(drain(), (std::vector<uint32_t>{100, 100, 100, 100}));
  battle->time_scale = 2.0f;
  session->advance_time(50);
  EXPECT_EQ(drain(), (std::vector<uint32_t>{100}));
  battle->time_scale = 1.0f;
  session->advance_time(99);
  EXPECT_EQ(session->next_tick(), nullptr);
  EXPECT_EQ(session->elapsed_in_tick(), 99u);
  session->advance_time(1);
  EXPECT_EQ(drain(), (std::vector<uint32_t>{100}));
  EXPECT_EQ(session->elapsed_in_tick(), 0u);
  EXPECT_FALSE(session->is_replay());
}

TEST_F(LocalSession, CommandsNeverWaitForTheNextTick) {
  session->advance_time(30);
  command();
  GAME_TICK* tick = session->next_tick();
  ASSERT_NE(tick, nullptr);
  EXPECT_EQ(tick->milliseconds, 0u);
  ASSERT_EQ(tick->queue_count, 1u);
  EXPECT_NE(tick->queues[0].get_length(), 0u);
  EXPECT_EQ(commands->get_length(), 0u);
  EXPECT_EQ(session->next_tick(), nullptr);
  EXPECT_EQ(session->elapsed_in_tick(), 30u);

  // With a full tick due, the commands ride on it.
  session->advance_time(70);
  command();
  tick = session->next_tick();
  ASSERT_NE(tick, nullptr);
  EXPECT_EQ(tick->milliseconds, 100u);
  EXPECT_EQ(tick->queue_count, 1u);
  tick = session->next_tick();
  EXPECT_EQ(tick, nullptr);
}

TEST_F(LocalSession, PausedGameAddsNoTimeButRunsCommands) {
  battle->paused = 1;
  EXPECT_TRUE(session->is_paused());
  session->advance_time(400);
  EXPECT_EQ(session->next_tick(), nullptr);
  command();
  EXPECT_EQ(drain(), (std::vector<uint32_t>{0}));
  battle->paused = 0;
  session->advance_time(100);
  EXPECT_EQ(drain(), (std::vector<uint32_t>{100}));
}

TEST_F(LocalSession, ActivateRestartsTheClockAndEmptiesTheQueue) {
  session->advance_time(250);
  command();
  session->activate();
  EXPECT_EQ(session->elapsed_in_tick(), 0u);
  EXPECT_EQ(commands->get_length(), 0u);
  EXPECT_EQ(session->next_tick(), nullptr);
  // Setting the session current activates it.
  session->advance_time(150);
  set_game_session(session.get());
  EXPECT_EQ(get_game_session(), session.get());
  EXPECT_EQ(session->elapsed_in_tick(), 0u);
  main_loop_reset();
}

TEST_F(LocalSession, SpeedAndPauseWithoutABattleOrWorld) {
  set_battle(nullptr);
  EXPECT_FLOAT_EQ(play_game_speed(), 1.0f);
  EXPECT_FALSE(play_is_paused());
}

// The multiplayer session grants the frame time it was given while a
// network game runs; its ready queues go into the ticks.
class NetworkSession : public ::testing::Test {
 protected:
  NetworkSession()
      : commands(std::make_unique<COMMAND_QUEUE>()),
        session(std::make_unique<NETWORK_GAME_SESSION>(commands.get())) {
    main_loop_reset();
    network().network_game = true;
    session->activate();
  }
  ~NetworkSession() override {
    network().network_game = false;
    network().frame_time = 0;
    network().ready_commands.clear();
    main_loop_reset();
  }
  static NETWORK_MANAGER& network() { return *get_network_manager(); }

  std::unique_ptr<COMMAND_QUEUE> commands;
  std::unique_ptr<NETWORK_GAME_SESSION> session;
};

TEST_F(NetworkSession, GrantedTimeBecomesTicks) {
  main_loop_state.app_time_ms = 5000;
  EXPECT_EQ(session->elapsed_in_tick(), 0u);  // no tick yet
  session->advance_time(250);
  GAME_TICK* tick = session->next_tick();
  ASSERT_NE(tick, nullptr);
  EXPECT_EQ(tick->milliseconds, 100u);
  EXPECT_EQ(tick->queue_count, 0u);
  EXPECT_EQ(session->last_tick_time, 5000u);
  ASSERT_NE(session->next_tick(), nullptr);
  EXPECT_EQ(session->next_tick(), nullptr);
  EXPECT_EQ(session->accumulated, 50u);
  main_loop_state.app_time_ms = 5040;
  EXPECT_EQ(session->elapsed_in_tick(), 40u);
  network().network_game = false;  // outside the playing state nothing is granted
  session->advance_time(400);
  EXPECT_EQ(session->next_tick(), nullptr);
  session->activate();
  EXPECT_EQ(session->accumulated, 0u);
  EXPECT_EQ(session->elapsed_in_tick(), 0u);
}

TEST_F(NetworkSession, ReadyQueuesFillAtMostOneTick) {
  std::vector<std::unique_ptr<COMMAND_QUEUE>> ready;
  for (int i = 0; i < 23; ++i) {
    ready.push_back(std::make_unique<COMMAND_QUEUE>());
    ready.back()->begin_command(1);
    ready.back()->write_int32(i);
    ready.back()->end_command();
    network().ready_commands.push_back(ready.back().get());
  }
  GAME_TICK* tick = session->next_tick();
  ASSERT_NE(tick, nullptr);
  EXPECT_EQ(tick->milliseconds, 0u);
  EXPECT_EQ(tick->queue_count, GAME_TICK_QUEUES);
  EXPECT_EQ(tick->queues[20].checksum(), ready[20]->checksum());
  // The two that did not fit come with the next tick.
  tick = session->next_tick();
  ASSERT_NE(tick, nullptr);
  EXPECT_EQ(tick->queue_count, 2u);
  EXPECT_EQ(tick->queues[1].checksum(), ready[22]->checksum());
  EXPECT_EQ(session->next_tick(), nullptr);
}

TEST(DisplayStep, ScalesTheFrameStep) {
  main_loop_reset();
  main_loop_state.frame_step_ms = 33;
  main_loop_state.frame_step_seconds = 0.033f;
  set_display_step(1.5f);
  EXPECT_EQ(main_loop_state.display_step_ms, 49u);
  EXPECT_FLOAT_EQ(main_loop_state.display_step_seconds, 0.033f * 1.5f);
  main_loop_reset();
}

}  // namespace
