// The projectiles in flight as the battle holds them, in their least form:
// each aims at a unit of an army and lands after a few ticks; the manager
// keeps how many fly and how many were ever fired, with the checksum and
// dump the determinism checks read (game/util/sync_check.h).
//
// PROJECTILE fields: target_army, target_unit (indices in the battle),
// ticks_left. PROJECTILE_MANAGER fields: projectiles (at most 64), count (in
// flight), fired (ever), launches (every shot handed to fire, in order;
// the flight itself is not simulated yet, and the battle's own projectiles
// above do not go through it). Main thread only.
//
// PROJECTILE_LAUNCH fields: type, source, from (x, height, z), velocity
// (metres per second, from PROJECTILE_TYPE::check_shot).
#pragma once

#include <cstdint>
#include <vector>

#include "game/battle/projectile/projectile_source.h"
#include "game/util/sync_check.h"

class OUTPUT_FILE;

constexpr uint32_t PROJECTILE_MAX = 64;

struct PROJECTILE {
  int32_t target_army = 0;  // army index in the battle
  int32_t target_unit = 0;  // unit index in that army
  uint32_t ticks_left = 0;  // ticks until it lands
};

struct PROJECTILE_TYPE;

struct PROJECTILE_LAUNCH {
  const PROJECTILE_TYPE* type = nullptr;
  PROJECTILE_SOURCE source;
  float from[3] = {};
  float velocity[3] = {};
};

// Checks: projectiles (mask 0x600); part PROJECTILES, its dump.
class PROJECTILE_MANAGER : public SYNC_CHECKED {
 public:
  void fold_checksums(BATTLE_CHECKER& checker, uint32_t mask) const override;
  void write_check_part(CHECK_PART part, OUTPUT_FILE& file, uint32_t mask, SOLDIER_CHECKER& soldiers) const override;
  uint32_t checksum(uint32_t mask) const;
  void dump(OUTPUT_FILE& file, uint32_t mask) const;
  // Launches a projectile of type from the point with the velocity that the
  // type's shot check found (recorded in launches).
  void fire(const PROJECTILE_TYPE* type, const PROJECTILE_SOURCE& source, const float from[3], const float velocity[3]);

  PROJECTILE projectiles[PROJECTILE_MAX];
  uint32_t count = 0;  // in flight
  uint32_t fired = 0;  // ever fired
  std::vector<PROJECTILE_LAUNCH> launches;
};
