// SOLDIER: one soldier of a battle unit, in the least form the small
// deterministic battle of game/battle/core and the determinism checks use,
// until the soldier bodies are built here under the same name.
//
// SOLDIER fields, in order:
//   x, z      position on the ground plane, cm
//   heading   0..65535 (65536 units a turn)
//   action    0 standing, 1 moving, 2 shooting
//   fatigue   ticks spent moving
//   alive     1 alive, 0 dead
// Main thread only.
#pragma once

#include <cstdint>

class OUTPUT_FILE;
struct SOLDIER_CHECKER;

class SOLDIER {
 public:
  // animation, physics, misc, action, fatigue.
  void sync_values(uint32_t out[5]) const;
  // Folds its display, impact, locomotion and state groups into the checker.
  void add_sync_groups(SOLDIER_CHECKER& checker) const;
  // Counts itself in the checker; flags 0x10 folds its five basic values,
  // 0x20 adds its display, impact, locomotion and state groups.
  void add_to_checker(SOLDIER_CHECKER& checker, uint32_t flags) const;
  void dump(OUTPUT_FILE& file, uint32_t mask) const;

  int32_t x = 0;
  int32_t z = 0;
  uint32_t heading = 0;
  uint32_t action = 0;
  uint32_t fatigue = 0;
  uint8_t alive = 1;
};
