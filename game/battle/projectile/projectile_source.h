// PROJECTILE_SOURCE: who fires a shot, handed to the shot check and to the
// projectile manager: a tag (0 a soldier, 1 a siege engine, 2 a building)
// and the shooter. Soldiers, engines and buildings are battlefield grid
// objects (game/battle/map/battle_map.h) until their own classes join the
// grid, so the shooter is the grid object itself.
//
// Fields, in order:
//   tag      PROJECTILE_SOURCE_SOLDIER, _SIEGE_ENGINE or _BUILDING
//   object   the shooter (not owned), null for none
// Main thread only.
#pragma once

#include <cstdint>

#include "game/battle/map/battle_map.h"

enum : int32_t {
  PROJECTILE_SOURCE_SOLDIER = 0,
  PROJECTILE_SOURCE_SIEGE_ENGINE = 1,
  PROJECTILE_SOURCE_BUILDING = 2,
};

struct PROJECTILE_SOURCE {
  int32_t tag = PROJECTILE_SOURCE_SOLDIER;
  const BATTLE_GRID_OBJECT* object = nullptr;

  bool is_soldier() const { return tag == PROJECTILE_SOURCE_SOLDIER; }
  // The soldier's or the siege engine's unit; null for a building.
  const UNIT* unit() const {
    return object && tag != PROJECTILE_SOURCE_BUILDING ? object->unit : nullptr;
  }
};
