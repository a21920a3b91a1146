// Route work of the map build: the few tiles on a region's side of a land
// border from which every open border tile is near (cover tiles) with the
// forest beside them, and the coastal tiles an army can land on.
#include <cstdlib>
#include <utility>
#include <vector>

#include "game/campaign/map/world_map.h"
#include "game/campaign/strategy_map/strategy_map_stand_in.h"
#include "game/util/enums/enum_settlement.h"

namespace {

constexpr int32_t SEA_MOVER = 3;
constexpr int32_t LAND_MOVER = 4;
// How far from a coast end open water is looked for.
constexpr int32_t OPEN_WATER_RADIUS = 3;

bool blocks_movement(const TILE& tile) { return STRATEGY_MAP::tile_blocked_for(tile, LAND_MOVER, 0); }

bool contains(const std::vector<int32_t>& list, int32_t tile) {
  for (int32_t listed : list) {
    if (listed == tile) return true;
  }
  return false;
}

// A tile of the border's own side and the stretch tiles it covers.
struct COVER_CANDIDATE {
  int32_t tile = 0;
  std::vector<int32_t> covered;
};

// Runs of open border tiles, each tile next to the one before or after it
// by index (one apart along a row, or a whole row apart).
std::vector<std::vector<int32_t>> build_stretches(const DYNAMIC_ARRAY<int32_t>& crossing, int32_t width) {
  std::vector<int32_t> remaining(crossing.begin(), crossing.end());
  std::vector<std::vector<int32_t>> stretches;
  auto adjacent = [width](int32_t a, int32_t b) {
    const int32_t apart = std::abs(a - b);
    return apart == 1 || apart == width;
  };
  while (!remaining.empty()) {
    std::vector<int32_t>& stretch = stretches.emplace_back(1, remaining.front());
    remaining.erase(remaining.begin());
    for (size_t scan = 0; scan < remaining.size();) {
      const int32_t tile = remaining[scan];
      size_t node = 0;
      while (node < stretch.size() && !adjacent(stretch[node], tile)) ++node;
      if (node == stretch.size()) {
        ++scan;
        continue;
      }
      if (node + 1 == stretch.size()) {
        stretch.push_back(tile);
      } else if (node == 0) {
        stretch.insert(stretch.begin(), tile);
      } else {
        stretch.insert(stretch.begin() + static_cast<std::ptrdiff_t>(node) + 1, tile);
      }
      remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(scan));
      scan = 0;
    }
  }
  return stretches;
}

// Drops every candidate that covers nothing or only tiles some other
// candidate covers too; the list closes up behind a dropped one.
void drop_redundant(std::vector<COVER_CANDIDATE>& candidates) {
  for (size_t i = 0; i < candidates.size();) {
    bool redundant = true;
    for (int32_t tile : candidates[i].covered) {
      bool elsewhere = false;
      for (size_t other = 0; other < candidates.size() && !elsewhere; ++other) {
        elsewhere = other != i && contains(candidates[other].covered, tile);
      }
      if (!elsewhere) {
        redundant = false;
        break;
      }
    }
    if (redundant) {
      candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
}

}  // namespace

void REGION_NEIGHBOUR::choose_cover_tiles(int32_t owner_region) {
  cover_tiles.clear();
  const WORLD_MAP* map = get_world_map();
  if (map == nullptr || !map->has_grids() || map->is_sea_region(index) || crossing_tiles.empty()) return;

  std::vector<COVER_CANDIDATE> candidates;
  for (const std::vector<int32_t>& stretch : build_stretches(crossing_tiles, map->width)) {
    std::vector<int32_t> covered;
    for (int32_t node : stretch) {
      if (!contains(covered, node)) {
        int32_t around[8];
        const int32_t around_count = map->tile_neighbours(node, around);
        bool have_best = false;
        COVER_CANDIDATE best;
        size_t best_new = 0;
        for (int32_t k = 0; k < around_count; ++k) {
          const int32_t c = around[k];
          if (blocks_movement(map->tiles[c]) || map->tiles[c].region != owner_region) continue;
          COVER_CANDIDATE candidate{c, {}};
          int32_t near[8];
          const int32_t near_count = map->tile_neighbours(c, near);
          for (int32_t n = 0; n < near_count; ++n) {
            if (contains(stretch, near[n])) candidate.covered.push_back(near[n]);
          }
          if (contains(stretch, c)) candidate.covered.push_back(c);
          // A ring tile counts when every way into the neighbour region
          // beside it also lies next to the candidate.
          int32_t ring[12];
          const int32_t ring_count = map->tile_ring2(c, ring);
          for (int32_t r = 0; r < ring_count; ++r) {
            if (!contains(stretch, ring[r])) continue;
            int32_t beside[8];
            const int32_t beside_count = map->tile_neighbours(ring[r], beside);
            bool reached = true;
            for (int32_t b = 0; b < beside_count && reached; ++b) {
              const TILE& tile = map->tiles[beside[b]];
              if (blocks_movement(tile) || tile.region != index) continue;
              reached = false;
              for (int32_t n = 0; n < near_count; ++n) reached = reached || near[n] == beside[b];
            }
            if (reached) candidate.covered.push_back(ring[r]);
          }
          size_t fresh = 0;
          for (int32_t tile : candidate.covered) fresh += contains(covered, tile) ? 0 : 1;
          // The first candidate starts as the best with nothing covered, so
          // it keeps an empty list unless it covers something new.
          if (!have_best) {
            have_best = true;
            best.tile = c;
          }
          if (fresh > best_new || (fresh == best_new &&
                                   map->tiles[c].chokepoint_value > map->tiles[best.tile].chokepoint_value)) {
            best_new = fresh;
            best = std::move(candidate);
          }
        }
        if (have_best) {
          for (int32_t tile : best.covered) {
            if (contains(stretch, tile) && !contains(covered, tile)) covered.push_back(tile);
          }
          candidates.push_back(std::move(best));
        }
      }
      drop_redundant(candidates);
    }
  }
  for (const COVER_CANDIDATE& candidate : candidates) cover_tiles.append(candidate.tile);
}

void REGION_NEIGHBOUR::collect_cover_forest() {
  const WORLD_MAP* map = get_world_map();
  if (map == nullptr || !map->has_grids()) return;
  for (int32_t tile : cover_tiles) {
    int32_t around[8];
    const int32_t count = map->tile_neighbours(tile, around);
    for (int32_t k = 0; k < count; ++k) {
      const TILE& record = map->tiles[around[k]];
      if (record.no_forest ||
          (record.ground_type != SGT_FOREST_DENSE && record.ground_type != SGT_FOREST_SPARSE))
        continue;
      bool listed = false;
      for (int32_t forest : cover_forest_tiles) listed = listed || forest == around[k];
      if (!listed) cover_forest_tiles.append(around[k]);
    }
  }
}

bool WORLD_MAP::open_water_near(Point at, Point& out, int32_t radius) const {
  if (!has_grids()) return false;
  int32_t max_x = 0, min_x = 0, max_y = 0, min_y = 0;
  clamp_window(at, max_x, min_x, max_y, min_y, radius);
  for (int32_t x = min_x; x <= max_x; ++x) {
    for (int32_t y = min_y; y <= max_y; ++y) {
      // The window is not clipped below a centre near the low edges.
      if (!tile_inside(x, y) || (x == at.x && y == at.y)) continue;
      int32_t around[8];
      const int32_t count = tile_neighbours(tile_index(x, y), around);
      bool open = true;
      for (int32_t k = 0; k < count && open; ++k)
        open = tiles[around[k]].is_sea() || tiles[around[k]].coastal_sea;
      if (open) {
        out = {x, y};
        return true;
      }
    }
  }
  return false;
}

void MAP_REGION::filter_landing_tiles() {
  const WORLD_MAP* map = get_world_map();
  STRATEGY_MAP* strategy_map = get_strategy_map();
  if (map == nullptr || strategy_map == nullptr || !map->has_grids()) return;
  strategy_map->clear_extents();
  auto position = [map](int32_t tile) { return Point{tile % map->width, tile / map->width}; };

  // The sea reach of open water near each coast end, asked once.
  std::vector<const EXTENTS_GRID*> sea_reach;
  for (int32_t end : coast_end_tiles) {
    Point water;
    if (map->open_water_near(position(end), water, OPEN_WATER_RADIUS)) {
      sea_reach.push_back(
          strategy_map->extents.get_tile_extents(SEA_MOVER, 1, map->tile_index(water.x, water.y), 0, 3));
    }
  }
  for (uint32_t j = 0; j < coast_tiles.count();) {
    bool reached = false;
    for (const EXTENTS_GRID* grid : sea_reach) {
      const EXTENTS_CELL* cell = EXTENTS_MANAGER::cell_at(grid, 1, position(coast_tiles[j].tile));
      if (cell != nullptr && cell->reached != 0) {
        reached = true;
        break;
      }
    }
    if (reached) {
      ++j;
    } else {
      coast_tiles.remove_at(j);
    }
  }

  // (0, 0) is no port, so no landing tile is taken for one there.
  const bool has_port = port_x != 0 || port_y != 0;
  const EXTENTS_GRID* land = map->tile_inside(settlement_x, settlement_y)
                                 ? strategy_map->extents.get_tile_extents(
                                       LAND_MOVER, 1, map->tile_index(settlement_x, settlement_y), 0, 3)
                                 : nullptr;
  for (uint32_t j = 0; j < coast_tiles.count();) {
    const Point at = position(coast_tiles[j].tile);
    const EXTENTS_CELL* cell = EXTENTS_MANAGER::cell_at(land, 1, at);
    if (!strategy_map->tile_passable(at, LAND_MOVER) || (at.x == settlement_x && at.y == settlement_y) ||
        (has_port && at.x == port_x && at.y == port_y) || cell == nullptr || cell->reached == 0) {
      coast_tiles.remove_at(j);
      continue;
    }
    coast_tiles[j].cost = cell->cost;
    ++j;
  }

  for (COAST_TILE& entry : coast_tiles) {
    int32_t around[8];
    const int32_t count = map->tile_neighbours(entry.tile, around);
    for (int32_t k = 0; k < count; ++k) {
      if (strategy_map->tile_passable(position(around[k]), SEA_MOVER)) {
        entry.sea_tile = around[k];
        break;
      }
    }
  }

  // Cheapest first; of equal costs the later entry is taken first.
  for (uint32_t p = 0; p + 1 < coast_tiles.count(); ++p) {
    uint32_t cheapest = p;
    for (uint32_t q = p + 1; q < coast_tiles.count(); ++q) {
      if (coast_tiles[q].cost <= coast_tiles[cheapest].cost) cheapest = q;
    }
    std::swap(coast_tiles[p], coast_tiles[cheapest]);
  }
}
