// The campaign map the campaign fuzz targets play on: 40 x 10 tiles, land
// regions Red_Hills, Blue_Vale, Fen_Marsh, Ash_Downs and Stone_Ford on
// columns 8i..8i+7 of rows 0-7, rows 8-9 the sea region 5; one volcano at
// (30, 2). Made once and kept.
#pragma once

#include "game/campaign/map/world_map.h"

inline WORLD_MAP& fuzz_block_map() {
  static WORLD_MAP map;
  static bool made = false;
  if (!made) {
    made = true;
    const char* names[] = {"Red_Hills", "Blue_Vale", "Fen_Marsh", "Ash_Downs", "Stone_Ford", "Sea"};
    map.set_size(40, 10, 0);
    map.set_regions(names, 6);
    for (int32_t y = 0; y < 10; ++y) {
      for (int32_t x = 0; x < 40; ++x) map.set_region_at(x, y, y >= 8 ? 5 : x / 8);
    }
    map.volcanoes.append(Point{30, 2});
  }
  return map;
}
