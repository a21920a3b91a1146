#include "zi_dudi/maths/maths_calculus.h"

#include <gtest/gtest.h>

#include <map>

#include "zi_dudi/core/random_generator.h"

namespace {

class SHAPING : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(shaping_table_build(1000)); }
  void TearDown() override { shaping_table_free(); }
};

TEST_F(SHAPING, table_is_bell_shaped) {
  ASSERT_EQ(shaping_table_count, 1000);
  EXPECT_EQ(shaping_table_size, 4000);
  // 2.21 * sqrt(1000) = 69.9: the value 1 is stored 70 times.
  for (int i = 0; i < 70; ++i) ASSERT_EQ(shaping_table[i], 1.0f) << i;
  EXPECT_LT(shaping_table[70], 1.0f);
  for (int i = 1; i < shaping_table_count; ++i) {
    ASSERT_LE(shaping_table[i], shaping_table[i - 1]) << i;
    ASSERT_GT(shaping_table[i], 0.0f) << i;
  }
  // The tail holds small values once each: most of the range is reachable.
  EXPECT_LT(shaping_table[999], 0.01f);
  EXPECT_NE(shaping_table[999], shaping_table[998]);
}

TEST_F(SHAPING, integer_draws_fill_range_with_mode_at_middle) {
  RANDOM_GENERATOR g;
  g.seed(7);
  std::map<int, int> counts;
  for (int i = 0; i < 20000; ++i) {
    const int32_t v = random_in_range_shaped(10, 20, g);
    ASSERT_GE(v, 10);
    ASSERT_LE(v, 20);
    ++counts[v];
  }
  EXPECT_EQ(counts.size(), 11u);  // both ends are reached
  for (const auto& [value, count] : counts) {
    if (value != 15) {
      EXPECT_GT(counts[15], count) << value;
    }
  }
  // Bell-shaped and symmetric: the next-to-middle values are close.
  EXPECT_NEAR(counts[14], counts[16], counts[15] / 5);
  EXPECT_GT(counts[14], counts[11]);

  // Reversed and extreme bounds stay inside and never overflow.
  for (int i = 0; i < 2000; ++i) {
    const int32_t r = random_in_range_shaped(20, 10, g);
    ASSERT_TRUE(r >= 10 && r <= 20) << r;
    const int32_t e = random_in_range_shaped(INT32_MIN, INT32_MAX, g);
    (void)e;
  }
}

TEST_F(SHAPING, draws_repeat_for_the_same_state_and_take_two_numbers) {
  RANDOM_GENERATOR a, b, c;
  a.seed(99);
  b.seed(99);
  c.seed(99);
  for (int i = 0; i < 100; ++i) {
    ASSERT_EQ(random_in_range_shaped(-50, 50, a), random_in_range_shaped(-50, 50, b));
    c.next();
    c.next();
  }
  EXPECT_EQ(a.state, c.state);

  // The side is the first draw: next() < 0x4000 gives the lower half.
  RANDOM_GENERATOR lower;
  lower.seed(0);  // first next() is 38: lower side
  // The second draw, 7719, picks entry 235 (below 1), so the value lies
  // strictly below the midpoint; taken the other way round, 38 would pick
  // entry 1 (exactly 1) and give the midpoint itself.
  const float v = random_float_in_range_shaped(0.0f, 100.0f, lower);
  EXPECT_LT(v, 50.0f);
  EXPECT_GE(v, 0.0f);
}

TEST_F(SHAPING, reduce_stays_between_zero_and_x) {
  RANDOM_GENERATOR g;
  g.seed(3);
  EXPECT_EQ(random_reduce_shaped(0, g), 0);
  for (int i = 0; i < 2000; ++i) {
    const int32_t r = random_reduce_shaped(1000, g);
    ASSERT_TRUE(r >= 0 && r <= 1000) << r;
    const int32_t n = random_reduce_shaped(-1000, g);
    ASSERT_TRUE(n <= 0 && n >= -1000) << n;
  }
  // Entry 1 is one of the 70 leading 1.0 values: no reduction share at all.
  RANDOM_GENERATOR first;
  first.seed(0);  // next_up_to(999): (38 * 1000 - 1) / 32767 = 1, a leading 1.0
  EXPECT_EQ(random_reduce_shaped(3, first), 0);
}

TEST(shaping_table, no_table_draws_midpoint_and_free_resets) {
  shaping_table_free();
  EXPECT_EQ(shaping_table, nullptr);
  EXPECT_EQ(shaping_table_count, 0);
  EXPECT_EQ(shaping_table_size, 0);
  RANDOM_GENERATOR g;
  g.seed(1);
  EXPECT_EQ(random_in_range_shaped(10, 20, g), 15);
  EXPECT_EQ(random_float_in_range_shaped(0.0f, 1.0f, g), 0.5f);
  EXPECT_EQ(random_reduce_shaped(77, g), 0);
  EXPECT_TRUE(shaping_table_build(0));
  EXPECT_EQ(shaping_table, nullptr);
  ASSERT_TRUE(shaping_table_build(1));
  EXPECT_EQ(shaping_table[0], 1.0f);
  // With v = 1 the integer form lands on the midpoint: halves round to even.
  const int32_t rounding[][3] = {{0, 1, 0}, {1, 2, 2}, {2, 3, 2}, {-1, 0, 0}, {-2, -1, -2}, {0, 5, 2}};
  for (const auto& r : rounding) EXPECT_EQ(random_in_range_shaped(r[0], r[1], g), r[2]) << r[0];
  ASSERT_TRUE(shaping_table_build(5));  // rebuilding replaces
  EXPECT_EQ(shaping_table_count, 5);
  shaping_table_free();
}

}  // namespace
