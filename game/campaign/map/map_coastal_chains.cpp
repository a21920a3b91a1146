// Coastal chains: per big sea (a sea region of more than 30 tiles), the land
// regions that follow one another along its coast. A chain starts at a
// region with exactly one land neighbour on that sea and walks from region
// to region through the coasts that touch; a region whose coast meets one
// other region at two separate stretches (its coast_check) is neither a
// start nor a member. Water of fewer than 30 tiles is a lake whose shores
// are left out.
#include <cstdint>

#include "game/campaign/map/world_map.h"

namespace {

// A sea of more tiles than this starts chains; one of fewer is a lake.
constexpr uint32_t LAKE_TILES = 30;

bool contains(const DYNAMIC_ARRAY<int32_t>& list, int32_t value) {
  for (int32_t entry : list) {
    if (entry == value) return true;
  }
  return false;
}

bool is_big_sea(const WORLD_MAP& map, int32_t region) {
  return map.is_sea_region(region) && map.regions[region].tiles.count() > LAKE_TILES;
}

bool has_neighbour(const MAP_REGION& region, int32_t other) {
  for (const REGION_NEIGHBOUR& neighbour : region.neighbours) {
    if (neighbour.index == other) return true;
  }
  return false;
}

// Whether one of the tile's eight neighbours is coastal sea of a region of
// fewer than 30 tiles.
bool touches_lake(const WORLD_MAP& map, int32_t tile) {
  int32_t around[8];
  const int32_t count = map.tile_neighbours(tile, around);
  for (int32_t k = 0; k < count; ++k) {
    const TILE& other = map.tiles[around[k]];
    if (other.coastal_sea && map.has_region(other.region) &&
        map.regions[other.region].tiles.count() < LAKE_TILES)
      return true;
  }
  return false;
}

}  // namespace

bool WORLD_MAP::is_coastal_land(int32_t x, int32_t y) const {
  return tiles != nullptr && tile_inside(x, y) && tile(x, y).coastal_land != 0;
}

bool MAP_REGION::coastal_neighbours(DYNAMIC_ARRAY<int32_t>& out) {
  const WORLD_MAP* map = get_world_map();
  if (map == nullptr || this < map->regions || this >= map->regions + MAP_MAX_REGIONS) return false;
  return map->coastal_neighbours_of(static_cast<int32_t>(this - map->regions), out);
}

bool WORLD_MAP::coastal_neighbours_of(int32_t region, DYNAMIC_ARRAY<int32_t>& out) const {
  if (tiles == nullptr || !has_region(region)) return false;
  const WORLD_MAP* map = this;
  const int32_t tile_count = width * height;
  DYNAMIC_ARRAY<int32_t> used;
  bool met_again = false;
  for (int32_t c : regions[region].tiles) {
    if (c < 0 || c >= tile_count || !map->tiles[c].coastal_land || touches_lake(*map, c)) continue;
    int32_t around[8];
    const int32_t count = map->tile_neighbours(c, around);
    int32_t candidate = -1;
    bool beside_used = false;
    for (int32_t k = 0; k < count; ++k) {
      if (contains(used, around[k])) beside_used = true;
      const TILE& n = map->tiles[around[k]];
      if (candidate < 0 && n.region != region && n.coastal_land && map->has_region(n.region))
        candidate = n.region;
    }
    if (beside_used || candidate < 0) continue;
    if (contains(out, candidate)) {
      met_again = true;
    } else {
      out.append(candidate);
      used.append(c);
    }
  }
  return met_again && out.count() == 1;
}

void WORLD_MAP::find_chain_starts(DYNAMIC_ARRAY<int32_t>& starts) {
  for (MAP_REGION& region : used_regions()) {
    if (region.is_sea || region.neighbours.count() <= 1) continue;
    for (const REGION_NEIGHBOUR& sea : region.neighbours) {
      if (!is_big_sea(*this, sea.index)) continue;
      int32_t shared = 0;
      for (const REGION_NEIGHBOUR& land : region.neighbours) {
        if (!has_region(land.index) || regions[land.index].is_sea) continue;
        const MAP_REGION& other = regions[land.index];
        if (other.neighbours.count() > 1 && has_neighbour(other, sea.index)) ++shared;
      }
      if (shared == 1 && !region.coast_check && !contains(starts, region.index)) starts.append(region.index);
    }
  }
}

void WORLD_MAP::link_coastal_chains(const DYNAMIC_ARRAY<int32_t>& starts) {
  DYNAMIC_ARRAY<int32_t> coastal;
  for (int32_t start : starts) {
    if (!has_region(start)) continue;
    MAP_REGION& first = regions[start];
    int32_t first_sea = -1;
    for (const REGION_NEIGHBOUR& neighbour : first.neighbours) {
      if (is_sea_region(neighbour.index)) {
        first_sea = neighbour.index;
        break;
      }
    }
    if (COASTAL_CHAIN* chain = first_sea >= 0 ? find_coastal_chain(first_sea) : nullptr) {
      chain->regions.append(start);
      continue;
    }
    bool listed = false;
    for (const COASTAL_CHAIN& chain : coastal_chains) listed = listed || contains(chain.regions, start);
    if (listed) continue;
    int32_t big_sea = -1;
    for (const REGION_NEIGHBOUR& neighbour : first.neighbours) {
      if (is_big_sea(*this, neighbour.index)) {
        big_sea = neighbour.index;
        break;
      }
    }
    if (big_sea < 0) continue;
    COASTAL_CHAIN& chain = coastal_chains.append();
    chain.sea_region = big_sea;
    for (MAP_REGION* current = &first;;) {
      coastal.clear();
      coastal_neighbours_of(current->index, coastal);
      MAP_REGION* next = nullptr;
      for (int32_t candidate : coastal) {
        if (!contains(chain.regions, candidate) && !regions[candidate].coast_check) {
          next = &regions[candidate];
          break;
        }
      }
      if (next == nullptr) break;
      chain.regions.append(current->index);
      current = next;
    }
  }
}

void WORLD_MAP::build_coastal_chains() {
  DYNAMIC_ARRAY<int32_t> starts;
  find_chain_starts(starts);
  link_coastal_chains(starts);
}
