#include "game/util/time_server.h"

#include <gtest/gtest.h>

#include "zi_dudi/core/core_memory.h"

namespace {

uint32_t fake_now = 0;
uint32_t fake_clock() { return fake_now; }

void advance(uint32_t milliseconds) { fake_now += milliseconds; }

}  // namespace

TEST(TimeServer, FrameTimeIsTheUnsignedMillisecondDifference) {
  struct CASE {
    uint32_t start;
    uint32_t step;
    float expected;
  };
  const CASE cases[] = {
      {1000, 40, 0.04f},
      {0xFFFFFFF0u, 40, 0.04f},  // the clock wraps between the ticks
      {0xFFFFFFFFu, 1, 0.001f},
      {5, 0, 0.0f},
      {0, 1500, 1.5f},
  };
  for (const CASE& c : cases) {
    fake_now = c.start;
    TIME_SERVER server(&fake_clock);
    EXPECT_EQ(server.start_time, c.start);
    EXPECT_EQ(server.last_time, c.start);
    EXPECT_FLOAT_EQ(server.frame_time(), 0.1f);
    advance(c.step);
    server.tick();
    EXPECT_FLOAT_EQ(server.frame_time(), c.expected) << c.start << " + " << c.step;
    EXPECT_EQ(server.last_time, fake_now);
  }
}

TEST(TimeServer, RingKeepsTheLastTenFrameTimes) {
  fake_now = 77;
  TIME_SERVER server(&fake_clock);
  EXPECT_FLOAT_EQ(server.recent_average(), 0.1f);  // no frame yet
  float last_ten_sum = 0.0f;
  for (uint32_t i = 1; i <= 12; ++i) {
    advance(i * 10);
    server.tick();
    if (i >= 3) last_ten_sum += static_cast<float>(i * 10) * 0.001f;
    EXPECT_EQ(server.ring_count, i < 10 ? static_cast<int32_t>(i) : 10);
    EXPECT_EQ(server.recent_count_copy, server.ring_count);
  }
  EXPECT_EQ(server.ring_head, 2);  // frames 1 and 2 dropped
  EXPECT_EQ(server.ring_tail, 1);  // frame 12 at (12 - 1) % 10
  EXPECT_FLOAT_EQ(server.recent[server.ring_tail], 0.12f);
  EXPECT_FLOAT_EQ(server.recent[server.ring_head], 0.03f);
  EXPECT_NEAR(server.recent_sum, last_ten_sum, 1e-5f);
  EXPECT_NEAR(server.recent_average(), last_ten_sum / 10.0f, 1e-6f);

  // A restart starts a new run: the gap before it is no frame of the run.
  advance(5000);
  server.restart();
  EXPECT_EQ(server.last_time, fake_now);
  EXPECT_FLOAT_EQ(server.frame_time(), 0.1f);
  EXPECT_EQ(server.ring_count, 0);
  EXPECT_EQ(server.recent_count_copy, 0);
  EXPECT_EQ(server.recent_sum, 0.0f);
  advance(20);
  server.tick();
  EXPECT_FLOAT_EQ(server.frame_time(), 0.02f);
  EXPECT_EQ(server.ring_count, 1);
  EXPECT_EQ(server.ring_tail, 0);
  EXPECT_FLOAT_EQ(server.recent_sum, 0.02f);
}

TEST(TimeServer, TimingTreeResetsOnTheTickThatPassesTheResetPeriod) {
  fake_now = 0;
  TIME_SERVER server(&fake_clock);
  TIMER_NODE* child = server.root.add_child("child");
  ASSERT_NE(child, nullptr);
  auto mark = [&] {
    server.root.call_count = 3;
    child->call_count = 4;
    child->minimum_seconds = 0.5f;
  };
  mark();
  for (int i = 0; i < 10; ++i) {
    advance(1000);
    server.tick();
  }
  EXPECT_FLOAT_EQ(server.accumulated, 10.0f);  // exactly the period: not above it
  EXPECT_EQ(child->call_count, 4u);
  advance(1);
  server.tick();
  EXPECT_EQ(server.accumulated, 0.0f);
  EXPECT_EQ(server.root.call_count, 0u);
  EXPECT_EQ(child->call_count, 0u);
  EXPECT_EQ(child->minimum_seconds, 10000000.0f);

  // A period of 0.0005 s or less switches the periodic reset off.
  server.reset_period = 0.0005f;
  mark();
  for (int i = 0; i < 20; ++i) {
    advance(1000);
    server.tick();
  }
  EXPECT_FLOAT_EQ(server.accumulated, 20.0f);
  EXPECT_EQ(child->call_count, 4u);
}

TEST(TimeServer, ResetTreeReachesSiblingsAndChildrenAndTheTreeIsFreed) {
  const uint32_t blocks_before = memory_live_block_count();
  {
    fake_now = 0;
    TIME_SERVER server(&fake_clock);
    EXPECT_STREQ(server.root.name, "Root");
    EXPECT_EQ(server.current, &server.root);
    TIMER_NODE* a = server.root.add_child("a");
    TIMER_NODE* b = server.root.add_child("b");
    TIMER_NODE* c = a->add_child("c");
    TIMER_NODE* d = b->add_child("d");
    ASSERT_TRUE(a && b && c && d);
    EXPECT_EQ(server.root.children, a);
    EXPECT_EQ(a->siblings, b);
    TIMER_NODE* nodes[] = {&server.root, a, b, c, d};
    for (TIMER_NODE* node : nodes) {
      node->call_count = 1;
      node->total_counts = 2;
      node->maximum_counts = 3;
      node->minimum_seconds = 4.0f;
    }
    server.reset_timers();
    for (TIMER_NODE* node : nodes) {
      EXPECT_EQ(node->call_count, 0u) << node->name;
      EXPECT_EQ(node->total_counts, 0u) << node->name;
      EXPECT_EQ(node->maximum_counts, 0u) << node->name;
      EXPECT_EQ(node->minimum_seconds, 10000000.0f) << node->name;
    }
    EXPECT_EQ(memory_live_block_count(), blocks_before + 4);
  }
  EXPECT_EQ(memory_live_block_count(), blocks_before);
}

TEST(TimeServer, CycleCounterAndItsRate) {
  TIME_SERVER server;  // the engine clock
  EXPECT_GT(server.counter_frequency, 1e6f);
  EXPECT_NEAR(server.counter_frequency * server.counter_period, 1.0f, 1e-5f);
  uint64_t first = 0;
  uint64_t second = 0;
  read_cycle_counter(&first);
  read_cycle_counter(&second);
  EXPECT_GE(second, first);
  EXPECT_EQ(&frame_time_server(), &frame_time_server());
}
