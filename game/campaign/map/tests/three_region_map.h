// Test helper of the map record tests and their fuzz target: a hand-made map
// of three regions, rebuilt alike for a save and its load, and the version
// block of a save holding given "WORLD_MAP" and "MAP_REGIONS" versions.
#pragma once

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "game/campaign/map/world_map.h"
#include "game/util/text/tests/test_bytes.h"

// width x height tiles (8 x 4 unless given): columns 0-2 region 0, 3-5
// region 1, the rest region 2 (sea); region 1 has neighbours 0 and 2, in
// that order.
inline void build_three_region_map(WORLD_MAP& map, int32_t width = 8, int32_t height = 4) {
  map.set_size(width, height, 3);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) map.tile(x, y).region = x < 3 ? 0 : x < 6 ? 1 : 2;
  }
  map.regions[2].is_sea = 1;
  map.list_region_tiles();
  for (auto [from, to] : {std::pair{0, 1}, std::pair{1, 0}, std::pair{1, 2}, std::pair{2, 1}}) {
    REGION_NEIGHBOUR& neighbour = map.regions[from].neighbours.append();
    neighbour.index = to;
    neighbour.region = &map.regions[to];
  }
}

// A version block naming the two map records with the given versions.
inline std::vector<uint8_t> map_versions_block(uint32_t world_map, uint32_t map_regions) {
  BYTES block;
  block.u32(11).u32(2);
  for (auto [key, version] : {std::pair{"WORLD_MAP", world_map}, std::pair{"MAP_REGIONS", map_regions}}) {
    block.data.insert(block.data.end(), key, key + std::strlen(key) + 1);
    block.u32(version);
  }
  return block.data;
}
