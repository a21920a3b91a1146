// The campaign-map renderer's kinds of tile model (WORLD_MAP tiles'
// model_id): the mountain models 181-296 and the hill models 297-336, which
// the renderer sets into the terrain instead of standing them on it.
#pragma once

#include <cstdint>

#include "game/campaign/map/map_tile.h"

inline bool is_mountain_model(int32_t id) {
  return id >= TILE_MODEL_MOUNTAIN_FIRST && id <= TILE_MODEL_MOUNTAIN_LAST;
}
inline bool is_hill_model(int32_t id) { return id >= TILE_MODEL_HILL_FIRST && id <= TILE_MODEL_HILL_LAST; }
