// The battle buildings as the battle holds them, in their least form: one
// running checksum folded on every building change, which the determinism
// checks read (game/util/sync_check.h). Main thread only.
#pragma once

#include <cstdint>

#include "game/util/sync_check.h"

// Checks: buildings.
class BUILDING_BATTLE_MANAGER : public SYNC_CHECKED {
 public:
  void fold_checksums(BATTLE_CHECKER& checker, uint32_t mask) const override;
  uint32_t running_checksum = 0;  // folded on every building change
};
