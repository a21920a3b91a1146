#include "game/battle/projectile/projectile_manager.h"

#include <string>

#include "game/util/sync_checksum.h"
#include "zi_dudi/core/output_file.h"

uint32_t PROJECTILE_MANAGER::checksum(uint32_t) const {
  uint32_t sum = sync_checksum_mix2(0, count, fired);
  for (uint32_t i = 0; i < count; ++i) {
    sum = sync_checksum_mix3(sum, static_cast<uint32_t>(projectiles[i].target_army),
                             static_cast<uint32_t>(projectiles[i].target_unit), projectiles[i].ticks_left);
  }
  return sum;
}

void PROJECTILE_MANAGER::dump(OUTPUT_FILE& file, uint32_t) const {
  std::string text;
  append_format(text, "PROJECTILES in flight %d fired %d\n", static_cast<int>(count), static_cast<int>(fired));
  for (uint32_t i = 0; i < count; ++i) {
    append_format(text, "PROJECTILE at army %d unit %d lands in %d\n", projectiles[i].target_army,
                  projectiles[i].target_unit, static_cast<int>(projectiles[i].ticks_left));
  }
  file.write(text.data(), text.size());
}

void PROJECTILE_MANAGER::fold_checksums(BATTLE_CHECKER& checker, uint32_t mask) const {
  if (mask & (CHECK_PROJECTILES_BASIC | CHECK_PROJECTILES_EXTENSIVE)) checker.projectiles = checksum(mask);
}

void PROJECTILE_MANAGER::write_check_part(CHECK_PART part, OUTPUT_FILE& file, uint32_t mask, SOLDIER_CHECKER&) const {
  if (part == CHECK_PART_PROJECTILES) dump(file, mask);
}

void PROJECTILE_MANAGER::fire(const PROJECTILE_TYPE* type, const PROJECTILE_SOURCE& source, const float from[3],
                              const float velocity[3]) {
  PROJECTILE_LAUNCH launch;
  launch.type = type;
  launch.source = source;
  for (int axis = 0; axis < 3; ++axis) {
    launch.from[axis] = from[axis];
    launch.velocity[axis] = velocity[axis];
  }
  launches.push_back(launch);
}
