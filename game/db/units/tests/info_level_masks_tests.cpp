#include <gtest/gtest.h>

#include "game/db/units/info_level_masks.h"

TEST(InfoLevelMasks, ExactWordsPerGroupAndLevel) {
  INFO_LEVEL_MASKS::clear();
  EXPECT_EQ(INFO_LEVEL_MASKS::mask(INFO_MASK_UNIT, 3), 0u) << "zero before build";
  ASSERT_TRUE(INFO_LEVEL_MASKS::build());
  const uint32_t expected[7][4] = {
      {0x23, 0x23, 0x23, 0x63}, {0, 0x3, 0x3, 0x43},         {0, 0, 0x180, 0},      {0x1, 0x3, 0x7, 0x1f},
      {0, 0x19e00, 0x1fe00, 0x3fe00}, {0, 0, 0, 0}, {0x1, 0x1, 0x3, 0x40003},
  };
  for (int32_t group = 0; group < INFO_MASK_GROUPS; ++group) {
    for (int32_t level = 0; level < INFO_MASK_LEVELS; ++level) {
      EXPECT_EQ(INFO_LEVEL_MASKS::mask(group, level), expected[group][level]) << group << " " << level;
    }
  }
  // Armies: nothing at 255, details 7 and 8 at level 2, none at 3.
  for (int32_t detail = 0; detail < 32; ++detail) {
    EXPECT_FALSE(INFO_LEVEL_MASKS::is_visible(INFO_MASK_ARMY, INFO_LEVEL_NONE, detail));
    EXPECT_EQ(INFO_LEVEL_MASKS::is_visible(INFO_MASK_ARMY, 2, detail), detail == 7 || detail == 8);
    EXPECT_FALSE(INFO_LEVEL_MASKS::is_visible(INFO_MASK_ARMY, 3, detail));
    EXPECT_FALSE(INFO_LEVEL_MASKS::is_visible(INFO_MASK_FORT, 3, detail));
    const bool level_1 = detail == 9 || detail == 10 || detail == 11 || detail == 12 || detail == 15 || detail == 16;
    EXPECT_EQ(INFO_LEVEL_MASKS::is_visible(INFO_MASK_SETTLEMENT, 1, detail), level_1) << detail;
    EXPECT_EQ(INFO_LEVEL_MASKS::is_visible(INFO_MASK_SETTLEMENT, 3, detail),
              level_1 || detail == 13 || detail == 14 || detail == 17)
        << detail;
  }
}
