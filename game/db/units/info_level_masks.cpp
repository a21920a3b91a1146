#include "game/db/units/info_level_masks.h"

namespace {

INFO_LEVEL_MASK masks[INFO_MASK_GROUPS][INFO_MASK_LEVELS];

constexpr uint32_t BUILT[INFO_MASK_GROUPS][INFO_MASK_LEVELS] = {
    {0x23, 0x23, 0x23, 0x63},
    {0x0, 0x3, 0x3, 0x43},
    {0x0, 0x0, 0x180, 0x0},
    {0x1, 0x3, 0x7, 0x1f},
    {0x0, 0x19e00, 0x1fe00, 0x3fe00},
    {0x0, 0x0, 0x0, 0x0},
    {0x1, 0x1, 0x3, 0x40003},
};

}  // namespace

bool INFO_LEVEL_MASKS::build() {
  for (int32_t group = 0; group < INFO_MASK_GROUPS; ++group) {
    for (int32_t level = 0; level < INFO_MASK_LEVELS; ++level) masks[group][level] = {1, BUILT[group][level]};
  }
  return true;
}

void INFO_LEVEL_MASKS::clear() {
  for (auto& group : masks) {
    for (INFO_LEVEL_MASK& mask : group) mask = INFO_LEVEL_MASK();
  }
}

uint32_t INFO_LEVEL_MASKS::mask(int32_t group, int32_t level) {
  if (group < 0 || group >= INFO_MASK_GROUPS || level < 0 || level >= INFO_MASK_LEVELS) return 0;
  return masks[group][level].word;
}

bool INFO_LEVEL_MASKS::is_visible(int32_t group, uint8_t level, int32_t detail) {
  const int32_t row = level < INFO_MASK_LEVELS ? level : 0;
  if (detail < 0 || detail >= 32) return false;
  return ((mask(group, row) >> detail) & 1u) != 0;
}
