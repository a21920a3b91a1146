// The terrain files of one map folder, taken as they stand (no fall-back to
// "base"), for the fuzz targets that build terrain from a folder they wrote.
#pragma once

#include <string>

#include "game/campaign/map/world_map.h"
#include "zi_dudi/core/unistring.h"

inline TERRAIN_FILES fuzz_terrain_files(const std::string& folder) {
  const auto in = [&folder](const char* name) { return UNISTRING((folder + "/" + name).c_str()); };
  TERRAIN_FILES files;
  files.parameters = in("descr_terrain.txt");
  files.heights_hgt = in("map_heights.hgt");
  files.heights_image = in("map_heights.tga");
  files.roughness = in("map_roughness.tga");
  files.climates = in("map_climates.tga");
  files.ground_types = in("map_ground_types.tga");
  files.features = in("map_features.tga");
  files.trade_routes = in("map_trade_routes.tga");
  return files;
}
