#include "game/battle/soldier/soldier.h"

#include <cstdio>

#include "game/util/sync_check.h"
#include "game/util/sync_checksum.h"
#include "zi_dudi/core/output_file.h"

void SOLDIER::sync_values(uint32_t out[5]) const {
  out[0] = heading;
  out[1] = sync_checksum_mix2(0, static_cast<uint32_t>(x), static_cast<uint32_t>(z));
  out[2] = alive;
  out[3] = action;
  out[4] = fatigue;
}

void SOLDIER::add_sync_groups(SOLDIER_CHECKER& checker) const {
  checker.display_position = sync_checksum_mix_int(checker.display_position, x);
  checker.display_rotation = sync_checksum_mix(checker.display_rotation, heading);
  checker.loco_position = sync_checksum_mix_int(checker.loco_position, z);
  checker.loco_state_id = sync_checksum_mix(checker.loco_state_id, action);
  checker.state_words[0] = sync_checksum_mix(checker.state_words[0], alive);
}

void SOLDIER::add_to_checker(SOLDIER_CHECKER& checker, uint32_t flags) const {
  ++checker.soldier_count;
  if (flags & CHECK_UNIT_SOLDIERS_BASIC) {
    uint32_t values[5];
    sync_values(values);
    checker.add_basic_values(values);
  }
  if (flags & CHECK_UNIT_SOLDIERS_EXTENSIVE) add_sync_groups(checker);
}

void SOLDIER::dump(OUTPUT_FILE& file, uint32_t) const {
  char line[256];
  const int n = std::snprintf(line, sizeof line, "SOLDIER pos %d %d heading %d action %d fatigue %d alive %d\n", x, z,
                              static_cast<int>(heading), static_cast<int>(action), static_cast<int>(fatigue), alive);
  if (n > 0) file.write(line, static_cast<size_t>(n) < sizeof line ? static_cast<size_t>(n) : sizeof line - 1);
}
