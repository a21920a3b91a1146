#include "game/battle/map/battle_map_parts_stand_in.h"

HEDGEROW_SET* hedgerow_set = nullptr;
uint8_t* battle_grid_lookup = nullptr;

BATTLE_MAP_WALL_AI_DB& battle_map_wall_ai_db() {
  static BATTLE_MAP_WALL_AI_DB wall_ai;
  return wall_ai;
}
