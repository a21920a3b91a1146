// How the regions touch: neighbour records with their border tiles, the
// border bits of the tiles, the coastal tiles, the regions reached by sea
// from a port, the two ends of a coast and the tiles near the midpoint
// between two settlements.
#include <cstdlib>

#include "game/campaign/map/world_map.h"
#include "game/campaign/strategy_map/strategy_map_stand_in.h"

namespace {

// Room the lists of a new neighbour record and a new sea connection start
// with.
constexpr uint32_t NEW_LIST_ROOM = 8;
constexpr uint32_t NEW_DISPLAY_PATH_ROOM = 64;

// The value a coastal tile's cost and sea tile hold until the landing-tile
// filter fills them.
constexpr float COAST_COST_UNSET = -1.0f;
constexpr int32_t COAST_SEA_TILE_UNSET = 999;

// The extents asked of the strategy map: a port's reach by sea and a
// settlement's reach by land (character type, search kind, mode, turns).
constexpr int32_t SEA_MOVER = 3;
constexpr int32_t LAND_MOVER = 4;

// Midpoint tiles a neighbour record holds at most.
constexpr uint32_t MIDPOINT_TILES = 4;

bool blocks_land_movement(const TILE& tile) { return STRATEGY_MAP::tile_blocked_for(tile, LAND_MOVER, 0); }

template <class T>
bool holds(const DYNAMIC_ARRAY<T>& list, const T& value) {
  for (const T& entry : list) {
    if (entry == value) return true;
  }
  return false;
}

}  // namespace

uint32_t REGION_NEIGHBOUR::add_border_tile(int32_t tile) {
  for (uint32_t i = 0; i < border_tiles.count(); ++i) {
    if (border_tiles[i] == tile) return i + 1;
  }
  border_tiles.append(tile);
  return border_tiles.count();
}

REGION_NEIGHBOUR& MAP_REGION::append_neighbour() {
  REGION_NEIGHBOUR& record = neighbours.append();
  for (DYNAMIC_ARRAY<int32_t>* list : {&record.border_tiles, &record.cover_tiles, &record.cover_forest_tiles,
                                       &record.midpoint_tiles, &record.crossing_tiles}) {
    list->reserve(NEW_LIST_ROOM);
  }
  return record;
}

SEA_CONNECTION& MAP_REGION::append_sea_connection() {
  SEA_CONNECTION& connection = sea_connections.append();
  connection.cost = -1.0f;
  connection.length = -1.0f;
  connection.coastal_tiles.reserve(NEW_LIST_ROOM);
  connection.display_path.reserve(NEW_DISPLAY_PATH_ROOM);
  return connection;
}

REGION_NEIGHBOUR& MAP_REGION::neighbour_record(MAP_REGION& other) {
  if (REGION_NEIGHBOUR* found = find_neighbour_record(other.index)) return *found;
  REGION_NEIGHBOUR& record = append_neighbour();
  record.region = &other;
  record.index = other.index;
  return record;
}

void WORLD_MAP::build_region_neighbours() {
  if (tiles == nullptr) return;
  const int32_t count = width * height;
  for (int32_t i = 0; i < count; ++i) {
    tiles[i].region_border = 0;
    tiles[i].coastal_land = 0;
    tiles[i].coastal_sea = 0;
  }
  // The coastal tiles are listed afresh too, so that the step can run
  // again on a map that has them.
  for (MAP_REGION& record : regions) {
    record.neighbours.clear();
    record.coast_tiles.clear();
  }

  // Each pair of touching tiles once: a tile with its right, upper right,
  // lower and lower right partners; the last column is met as a partner
  // only.
  for (int32_t y = height - 1; y >= 0; --y) {
    for (int32_t x = 0; x + 1 < width; ++x) {
      Point partners[4];
      int32_t partner_count = 0;
      partners[partner_count++] = {x + 1, y};
      if (y < height - 1) partners[partner_count++] = {x + 1, y + 1};
      if (y > 0) {
        partners[partner_count++] = {x, y - 1};
        partners[partner_count++] = {x + 1, y - 1};
      }
      const int32_t a = tile_index(x, y);
      for (int32_t p = 0; p < partner_count; ++p) {
        const int32_t b = tile_index(partners[p].x, partners[p].y);
        if (!has_region(tiles[a].region) || !has_region(tiles[b].region)) continue;
        MAP_REGION& region_a = regions[tiles[a].region];
        MAP_REGION& region_b = regions[tiles[b].region];
        if (&region_a == &region_b) continue;
        region_a.neighbour_record(region_b).add_border_tile(a);
        region_b.neighbour_record(region_a).add_border_tile(b);
        if (region_a.is_sea == region_b.is_sea) {
          tiles[a].region_border = 1;
          tiles[b].region_border = 1;
        } else if (region_a.is_sea) {
          tiles[b].coastal_land = 1;
          tiles[a].coastal_sea = 1;
        } else {
          tiles[a].coastal_land = 1;
          tiles[b].coastal_sea = 1;
          bool listed = false;
          for (const COAST_TILE& entry : region_a.coast_tiles) {
            if (entry.tile == a && entry.cost == COAST_COST_UNSET && entry.sea_tile == COAST_SEA_TILE_UNSET) {
              listed = true;
              break;
            }
          }
          if (!listed) region_a.coast_tiles.append(COAST_TILE{a, COAST_COST_UNSET, COAST_SEA_TILE_UNSET});
        }
      }
    }
  }

  for (uint32_t i = 0; i < region_count; ++i) compute_neighbour_route_costs(static_cast<int32_t>(i));

  for (uint32_t i = 0; i < region_count; ++i) {
    MAP_REGION& region = regions[i];
    if (region.is_sea) continue;
    for (REGION_NEIGHBOUR& record : region.neighbours) record.collect_crossing_tiles();
    for (REGION_NEIGHBOUR& record : region.neighbours) record.choose_cover_tiles(static_cast<int32_t>(i));
    for (REGION_NEIGHBOUR& record : region.neighbours) record.collect_cover_forest();
  }
}

void MAP_REGION::find_sea_connections(DYNAMIC_ARRAY<SEA_COST_CACHE_ENTRY>& cache) {
  if (is_sea) return;
  WORLD_MAP* map = get_world_map();
  STRATEGY_MAP* strategy_map = get_strategy_map();
  if (map == nullptr || strategy_map == nullptr || !map->has_grids()) return;

  // (0, 0) is no port: a region without one reaches nothing by sea.
  const REGION_NEIGHBOUR* sea = first_sea_neighbour();
  if (sea != nullptr && (port_x != 0 || port_y != 0) && map->tile_inside(port_x, port_y)) {
    const int32_t sea_region = sea->index;
    const EXTENTS_GRID* reach =
        strategy_map->extents.get_tile_extents(SEA_MOVER, 4, map->tile_index(port_x, port_y), 0, 4);
    if (reach != nullptr) {
      const int32_t tile_count = map->width * map->height;
      for (const EXTENTS_CELL& cell : reach->cells[1]) {
        // 0 marks a cell the flood did not reach.
        if (cell.tile <= 0 || cell.tile >= tile_count) continue;
        const TILE& tile = map->tiles[cell.tile];
        if (tile.region == index || !tile.coastal_land || !map->has_region(tile.region)) continue;
        add_sea_connection(map->regions[tile.region], cell.tile, sea_region, cache);
      }
    }
  }

  // A connection whose every coastal tile failed its sea path is removed;
  // the one moved into its place is planned next. A planner that answers
  // removed without removing cannot hold the walk on one place.
  for (uint32_t i = 0; i < sea_connections.count();) {
    const uint32_t before = sea_connections.count();
    if (!plan_sea_connection(sea_connections[i]) || sea_connections.count() == before) ++i;
  }
}

void MAP_REGION::add_sea_connection(MAP_REGION& other, int32_t tile, int32_t sea_region,
                                    DYNAMIC_ARRAY<SEA_COST_CACHE_ENTRY>& cache) {
  WORLD_MAP* map = get_world_map();
  STRATEGY_MAP* strategy_map = get_strategy_map();
  if (map == nullptr || strategy_map == nullptr || map->width <= 0) return;

  SEA_CONNECTION* connection = nullptr;
  for (SEA_CONNECTION& listed : sea_connections) {
    if (listed.region != other.index) continue;
    connection = &listed;
    for (const COASTAL_TILE_COST& entry : listed.coastal_tiles) {
      if (entry.tile == tile) return;
    }
  }

  const Point at{tile % map->width, tile / map->width};
  bool cached = false;
  float cost = 0.0f;
  for (const SEA_COST_CACHE_ENTRY& entry : cache) {
    if (entry.x == at.x && entry.y == at.y) {
      cost = entry.cost;
      cached = true;
      break;
    }
  }
  if (!cached) {
    if (!map->tile_inside(other.settlement_x, other.settlement_y)) return;
    const EXTENTS_GRID* land = strategy_map->extents.get_tile_extents(
        LAND_MOVER, 1, map->tile_index(other.settlement_x, other.settlement_y), 0, 3);
    const EXTENTS_CELL* cell = EXTENTS_MANAGER::cell_at(land, 1, at);
    if (cell == nullptr || cell->reached == 0) return;
    cost = cell->cost;
  }

  if (connection == nullptr) {
    connection = &append_sea_connection();
    connection->region = other.index;
    connection->sea_region = sea_region;
  }
  uint32_t place = 0;
  while (place < connection->coastal_tiles.count() && !(connection->coastal_tiles[place].cost > cost))
    ++place;
  connection->coastal_tiles.insert_at(place, COASTAL_TILE_COST{tile, cost});
  if (!cached) cache.append(SEA_COST_CACHE_ENTRY{at.x, at.y, cost});
}

void MAP_REGION::find_coast_end_tiles() {
  if (is_sea) return;
  coast_end_tiles.clear();
  const WORLD_MAP* map = get_world_map();
  if (map == nullptr || !map->has_grids()) return;

  DYNAMIC_ARRAY<int32_t> coast;
  for (int32_t tile : tiles) {
    const TILE& record = map->tiles[tile];
    if (record.coastal_land && !blocks_land_movement(record) && !holds(coast, tile)) coast.append(tile);
  }
  DYNAMIC_ARRAY<int32_t> sea;
  for (int32_t tile : coast) {
    int32_t around[8];
    const int32_t count = map->tile_neighbours(tile, around);
    for (int32_t k = 0; k < count; ++k) {
      if (map->tiles[around[k]].is_sea() && !holds(sea, around[k])) sea.append(around[k]);
    }
  }

  uint32_t best_i = 0;
  uint32_t best_j = 0;
  int64_t best = 0;
  for (uint32_t i = 0; i < sea.count(); ++i) {
    for (uint32_t j = i + 1; j < sea.count(); ++j) {
      const int64_t dx = sea[i] % map->width - sea[j] % map->width;
      const int64_t dy = sea[i] / map->width - sea[j] / map->width;
      if (dx * dx + dy * dy > best) {
        best = dx * dx + dy * dy;
        best_i = i;
        best_j = j;
      }
    }
  }
  if (best > 0) {
    coast_end_tiles.append(sea[best_i]);
    coast_end_tiles.append(sea[best_j]);
  } else if (!sea.empty()) {
    coast_end_tiles.append(sea[0]);
  }
}

void WORLD_MAP::find_midpoint_tiles() {
  if (!has_grids()) return;
  for (uint32_t i = 0; i < region_count; ++i) {
    MAP_REGION& region = regions[i];
    if (region.is_sea) continue;
    for (REGION_NEIGHBOUR& record : region.neighbours) {
      const MAP_REGION* other = record.region;
      if (other == nullptr || other->is_sea) continue;
      const Point m = STRATEGY_MAP::midpoint({other->settlement_x, other->settlement_y},
                                             {region.settlement_x, region.settlement_y});
      if (!tile_inside(m.x, m.y)) continue;
      // Listed afresh, so the record never holds more than four.
      record.midpoint_tiles.clear();
      const int32_t centre = tile_index(m.x, m.y);
      if (!blocks_land_movement(tiles[centre])) record.midpoint_tiles.append(centre);
      int32_t around[12];
      int32_t count = tile_neighbours(centre, around);
      for (int32_t k = 0; k < count && record.midpoint_tiles.count() < MIDPOINT_TILES; ++k) {
        if (!blocks_land_movement(tiles[around[k]])) record.midpoint_tiles.append(around[k]);
      }
      count = tile_ring2(centre, around);
      for (int32_t k = 0; k < count && record.midpoint_tiles.count() < MIDPOINT_TILES; ++k) {
        if (!blocks_land_movement(tiles[around[k]])) record.midpoint_tiles.append(around[k]);
      }
    }
  }
}
