// INFO_LEVEL_MASKS: which details of a campaign-map object a faction may see
// at each information level it has of that object.
//
// Seven groups (0 and 1 characters of the first and second class, 2 armies,
// 3 units, 4 settlements, 5 forts, 6 buildings) of four masks (levels 0 to
// 3); bit n of a mask set means detail n is visible at that level. Each mask
// is one 32-bit word, and the levels are not cumulative (an army shows
// details 7 and 8 at level 2 and none at level 3). All zero until build,
// which the database loader calls right after the settlement plans; fixed
// afterwards. The object's own faction sees everything: that test is the
// caller's. Main thread only.
#pragma once

#include <cstdint>

constexpr int32_t INFO_MASK_GROUPS = 7;
constexpr int32_t INFO_MASK_LEVELS = 4;
// The level byte of a faction that knows nothing of the object.
constexpr uint8_t INFO_LEVEL_NONE = 255;

enum INFO_MASK_GROUP : int32_t {
  INFO_MASK_CHARACTER_FIRST,
  INFO_MASK_CHARACTER_SECOND,
  INFO_MASK_ARMY,
  INFO_MASK_UNIT,
  INFO_MASK_SETTLEMENT,
  INFO_MASK_FORT,
  INFO_MASK_BUILDING,
};

struct INFO_LEVEL_MASK {
  int32_t word_count = 1;
  uint32_t word = 0;
};

class INFO_LEVEL_MASKS {
 public:
  static bool build();
  // Back to all zero (shut-down and tests).
  static void clear();
  static uint32_t mask(int32_t group, int32_t level);
  // Bit detail of the group's mask for a faction's level byte (255, and
  // any other level past 3, reads as level 0).
  static bool is_visible(int32_t group, uint8_t level, int32_t detail);
};
