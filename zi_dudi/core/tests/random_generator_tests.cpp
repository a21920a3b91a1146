#include "zi_dudi/core/random_generator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

// Finds a seed whose next draw gives raw value r, by inverting the step:
// the state after the step must have r in bits 16..30; bit 31 and the low
// 16 bits are free, so take them as 0 and solve for the previous state.
uint32_t seed_giving(int32_t r) {
  // 214013 is odd, so it has an inverse modulo 2^32.
  uint32_t inverse = 1;
  for (int i = 0; i < 5; ++i) inverse *= 2u - 214013u * inverse;
  const uint32_t wanted = static_cast<uint32_t>(r) << 16;
  return (wanted - 2531011u) * inverse;
}

int32_t raw_draw(uint32_t seed_value) {
  RANDOM_GENERATOR g;
  g.seed(seed_value);
  return g.next();
}

TEST(random_generator, known_sequence_after_seed_zero) {
  RANDOM_GENERATOR g;
  g.seed(0);
  EXPECT_EQ(g.next(), 38);
  EXPECT_EQ(g.next(), 7719);
  // Reseeding restarts the sequence; copies are independent values.
  g.seed(0);
  RANDOM_GENERATOR copy = g;
  EXPECT_EQ(g.next(), 38);
  EXPECT_EQ(copy.next(), 38);
  EXPECT_EQ(copy.next(), 7719);
}

TEST(random_generator, seed_helper_hits_every_boundary) {
  for (int32_t r : {0, 1, 324, 325, 16383, 16384, 32442, 32443, 32766, 32767})
    EXPECT_EQ(raw_draw(seed_giving(r)), r) << r;
}

TEST(random_generator, scaled_forms_at_raw_boundaries) {
  struct CASE {
    int32_t r;
    int32_t percent;     // next_percent
    int32_t up_to_9;     // next_up_to(9)
    int32_t range_m5_5;  // next_in_range(-5, 5)
  };
  const CASE cases[] = {
      {0, 0, 0, -5},                          // r = 0 gives the low end, never one below it
      {1, 0, 0, -5},      {324, 0, 0, -5},    // last r giving 0 percent
      {325, 1, 0, -5},                        // first r giving 1 percent
      {16383, 50, 4, 0},  {32442, 99, 9, 5},  // last r giving 99 percent
      {32443, 100, 9, 5},                     // first r giving 100 percent
      {32767, 100, 9, 5},
  };
  for (const CASE& c : cases) {
    RANDOM_GENERATOR g;
    g.seed(seed_giving(c.r));
    EXPECT_EQ(g.next_percent(), c.percent) << c.r;
    g.seed(seed_giving(c.r));
    EXPECT_EQ(g.next_up_to(9), c.up_to_9) << c.r;
    g.seed(seed_giving(c.r));
    EXPECT_EQ(g.next_in_range(-5, 5), c.range_m5_5) << c.r;
  }
}

TEST(random_generator, unit_is_single_precision_product) {
  RANDOM_GENERATOR g;
  g.seed(seed_giving(0));
  EXPECT_EQ(g.next_unit(), 0.0f);
  g.seed(seed_giving(32767));
  EXPECT_EQ(g.next_unit(), 32767.0f * 3.0518509e-05f);
  EXPECT_GE(32767.0f * 3.0518509e-05f, 1.0f - 1e-6f);
  g.seed(seed_giving(16384));
  EXPECT_EQ(g.next_unit(), 16384.0f * 3.0518509e-05f);
}

TEST(random_generator, degenerate_spans_and_many_draws_stay_in_range) {
  RANDOM_GENERATOR g;
  g.seed(12345);
  for (int i = 0; i < 20000; ++i) {
    ASSERT_EQ(g.next_up_to(0), 0);
    ASSERT_EQ(g.next_in_range(5, 5), 5);
    const int32_t p = g.next_percent();
    ASSERT_TRUE(p >= 0 && p <= 100) << p;
    const int32_t v = g.next_in_range(-3, 7);
    ASSERT_TRUE(v >= -3 && v <= 7) << v;
  }
}

TEST(random_generator, largest_exact_span_and_larger_spans_stay_defined) {
  // Span 65,538 is the largest whose product fits int32_t: its ends are exact.
  RANDOM_GENERATOR g;
  g.seed(seed_giving(32767));
  EXPECT_EQ(g.next_up_to(RANDOM_GENERATOR::MAXIMUM_EXACT_SPAN - 1), 65537);
  g.seed(seed_giving(1));
  EXPECT_EQ(g.next_up_to(RANDOM_GENERATOR::MAXIMUM_EXACT_SPAN - 1), 2);  // 65537 / 32767

  // Beyond it the 64-bit arithmetic keeps every result inside the range
  // (the sanitizer build traps any signed overflow here).
  constexpr int32_t lowest = std::numeric_limits<int32_t>::min();
  constexpr int32_t highest = std::numeric_limits<int32_t>::max();
  for (int32_t r : {0, 1, 16384, 32767}) {
    g.seed(seed_giving(r));
    const int32_t full = g.next_in_range(lowest, highest);
    g.seed(seed_giving(r));
    const int32_t up = g.next_up_to(highest);
    EXPECT_GE(up, 0);
    if (r == 0) {
      EXPECT_EQ(full, lowest);
      EXPECT_EQ(up, 0);
    }
    if (r == 32767) {
      EXPECT_EQ(full, highest);
      EXPECT_EQ(up, highest);
    }
  }
}

TEST(random_generator, reversed_range_keeps_formula) {
  // hi < lo: the result runs from lo down to hi + 1, never outside int32_t.
  RANDOM_GENERATOR g;
  g.seed(seed_giving(0));
  EXPECT_EQ(g.next_in_range(5, 3), 5);
  g.seed(seed_giving(32767));
  EXPECT_EQ(g.next_in_range(5, 3), 4);
  g.seed(seed_giving(32767));
  EXPECT_EQ(g.next_in_range(std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min()),
            std::numeric_limits<int32_t>::min() + 1);
}

}  // namespace
