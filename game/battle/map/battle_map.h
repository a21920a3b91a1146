// The battle map and the battlefield grid as the battle holds them, in their
// least form: the grid keeps its checksum record running and counts its
// objects per type (the "TYPE TOTALS: " line); the battle map keeps the 14
// counters its difference line prints. The determinism checks read both
// (game/util/sync_check.h).
//
// BATTLE_OBJECT_GRID fields: running (the checksum record kept by
// add_object), type_counts (objects per type, 255 types).
// BATTLE_MAP fields: counters ([0] ticks seen, [1] soldiers moved, ...).
// Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "game/util/sync_check.h"

constexpr uint32_t BATTLE_OBJECT_TYPES = 255;

// The battlefield grid: its checksum record kept running and the object
// count per type. Checks: physical_grid (the running values, or a fresh walk
// with mask 0x100); detail GRID, the count of every type present.
class BATTLE_OBJECT_GRID : public SYNC_CHECKED {
 public:
  void fold_checksums(BATTLE_CHECKER& checker, uint32_t mask) const override;
  bool append_check_detail(CHECK_PART part, std::string& text) const override;
  // A fresh walk of the grid (mask 0x100): here, the values rebuilt from
  // the per-type counts, which equal the running ones.
  BATTLE_GRID_CHECKSUMS walk() const;
  uint32_t type_count(uint32_t type) const { return type < BATTLE_OBJECT_TYPES ? type_counts[type] : 0; }
  // Counts one object of a type in or out, keeping the running values.
  void add_object(uint32_t type, int32_t delta);

  BATTLE_GRID_CHECKSUMS running;
  uint32_t type_counts[BATTLE_OBJECT_TYPES] = {};
};

// Checks: battle_map; detail BATTLE_MAP, its counters.
class BATTLE_MAP : public SYNC_CHECKED {
 public:
  void fold_checksums(BATTLE_CHECKER& checker, uint32_t mask) const override;
  bool append_check_detail(CHECK_PART part, std::string& text) const override;
  uint32_t checksum() const;
  uint32_t counters[BATTLE_MAP_COUNTERS] = {};  // [0] ticks seen, [1] soldiers moved, ...
};
