#include "zi_dudi/maths/maths_trig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "zi_dudi/core/core_memory.h"

namespace {

class TRIG_TABLES : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(trig_tables_build(TRIG_TABLE_ALL)); }
  void TearDown() override { trig_tables_free(); }
};

TEST_F(TRIG_TABLES, sine_and_cosine_at_quarter_turns) {
  EXPECT_EQ(trig_sine_table[0], 0.0f);
  EXPECT_EQ(trig_sine_table[4096], 1.0f);  // a quarter turn
  EXPECT_EQ(angle_cosine(0), 1.0f);        // reads entry 4096
  EXPECT_EQ(angle_sine(ANGLE_QUARTER_TURN), 1.0f);
  EXPECT_EQ(angle_sine(-ANGLE_QUARTER_TURN), trig_sine_table[12288]);
  EXPECT_EQ(trig_sine_table[12288], -1.0f);
  // Negative and large angles wrap as 16-bit: -1 is 0xFFFF, entry 16383.
  EXPECT_EQ(angle_sine(-1), trig_sine_table[16383]);
  EXPECT_EQ(angle_sine(0x10000 + 4), trig_sine_table[1]);
  EXPECT_NEAR(angle_sine(0x2000), std::sqrt(0.5f), 1e-6f);  // an eighth of a turn
  EXPECT_NEAR(trig_sine_table[8192], 0.0f, 1e-6f);
  EXPECT_EQ(trig_tangent_table[0], 0.0f);
  EXPECT_NEAR(trig_tangent_table[2048], 1.0f, 1e-6f);
}

TEST_F(TRIG_TABLES, arc_tables_in_both_forms) {
  struct CASE {
    int index;
    int16_t arcsine, arccosine, arctangent;
  };
  const CASE cases[] = {
      {0, -16384, -32768, -8192},   // x = -1; acos(-1) is the half turn, 0x8000
      {2048, -5461, 21845, -4836},  // x = -0.5
      {4096, 0, 16384, 0},          // x = 0
      {6144, 5461, 10923, 4836},    // x = 0.5
  };
  for (const CASE& c : cases) {
    EXPECT_EQ(trig_arcsine_angle_table[c.index], c.arcsine) << c.index;
    EXPECT_EQ(trig_arccosine_angle_table[c.index], c.arccosine) << c.index;
    EXPECT_EQ(trig_arctangent_angle_table[c.index], c.arctangent) << c.index;
  }
  EXPECT_EQ(trig_arcsine_table[0], static_cast<float>(-std::numbers::pi / 2));
  EXPECT_EQ(trig_arccosine_table[4096], static_cast<float>(std::numbers::pi / 2));
  EXPECT_EQ(trig_arctangent_table[0], static_cast<float>(-std::numbers::pi / 4));
  // The last entry is just below x = 1.
  EXPECT_LT(trig_arcsine_angle_table[8191], 16384);
  EXPECT_GT(trig_arcsine_angle_table[8191], 16000);
}

TEST_F(TRIG_TABLES, angle_constants) {
  EXPECT_EQ(MATHS_RADIANS_TO_ANGLE * MATHS_ANGLE_TO_RADIANS, 1.0f);
  EXPECT_FLOAT_EQ(MATHS_ONE_OVER_PI * static_cast<float>(std::numbers::pi), 1.0f);
  EXPECT_EQ(ANGLE_QUARTER_TURN, 0x4000);
  EXPECT_EQ(ANGLE_LARGEST_POSITIVE, 0x7FFF);
}

TEST(trig_tables, rebuild_is_bit_identical_and_flags_select_tables) {
  ASSERT_TRUE(trig_tables_build(TRIG_TABLE_SINE | TRIG_TABLE_ARCCOSINE));
  EXPECT_NE(trig_sine_table, nullptr);
  EXPECT_NE(trig_arccosine_table, nullptr);
  EXPECT_NE(trig_arccosine_angle_table, nullptr);
  EXPECT_EQ(trig_tangent_table, nullptr);
  EXPECT_EQ(trig_arcsine_table, nullptr);
  EXPECT_EQ(trig_arctangent_angle_table, nullptr);
  std::vector<float> sine(trig_sine_table, trig_sine_table + TRIG_SINE_TABLE_SIZE);
  std::vector<int16_t> arccosine(trig_arccosine_angle_table,
                                 trig_arccosine_angle_table + TRIG_ARC_TABLE_SIZE);

  // Rebuilding replaces the table, from the tracked allocator, without a leak.
  const uint32_t blocks = memory_live_block_count();
  ASSERT_TRUE(trig_tables_build(TRIG_TABLE_ALL));
  EXPECT_EQ(memory_live_block_count(), blocks + 5);  // 3 replaced, tangent and two arc pairs added
  EXPECT_NE(memory_header_of(trig_sine_table), nullptr);
  EXPECT_EQ(std::memcmp(sine.data(), trig_sine_table, sine.size() * sizeof(float)), 0);
  EXPECT_EQ(std::memcmp(arccosine.data(), trig_arccosine_angle_table, arccosine.size() * sizeof(int16_t)), 0);

  trig_tables_free();
  EXPECT_EQ(memory_live_block_count(), blocks - 3);
  EXPECT_EQ(trig_sine_table, nullptr);
  EXPECT_EQ(trig_arccosine_angle_table, nullptr);
  trig_tables_free();  // freeing twice is harmless
}

}  // namespace
