#include "game/campaign/strategy_map/extents_stand_in.h"

#include <algorithm>

#include "game/campaign/map/world_map.h"
#include "game/campaign/strategy_map/strategy_map_stand_in.h"

namespace {

int32_t cell_index(Point start, Point position) {
  return (position.y - start.y + EXTENTS_RADIUS) * EXTENTS_SIDE + (position.x - start.x + EXTENTS_RADIUS);
}

bool crossable(const TILE& tile, int32_t character_type) {
  if (character_type == 3) return tile.is_sea() && !tile.is_impassable();
  return !STRATEGY_MAP::tile_blocked_for(tile, 4, 0);
}

// The longest sea path find_sea_path answers, in steps.
constexpr int32_t SEA_PATH_MAX_STEPS = 71;

// Breadth-first search over the map from start to goal, neighbours in
// tile_neighbours order: a tile is entered when inside(x, y) and enter(tile)
// allow it; the goal is also taken beside a reached tile when goal_beside is
// set. The path's tiles, start first, go into path; answers its steps, -1
// when the goal is not reached.
template <class INSIDE, class ENTER>
int32_t flood_path(const WORLD_MAP& map, Point start, Point goal, bool goal_beside, INSIDE inside,
                   ENTER enter, std::vector<Point>& path) {
  path.clear();
  const int32_t start_index = map.tile_index(start.x, start.y);
  const int32_t goal_index = map.tile_index(goal.x, goal.y);
  std::vector<int32_t> parent(static_cast<size_t>(map.width) * static_cast<size_t>(map.height), -1);
  std::vector<int32_t> queue{start_index};
  parent[static_cast<size_t>(start_index)] = start_index;
  bool found = start_index == goal_index;
  for (size_t head = 0; head < queue.size() && !found; ++head) {
    int32_t around[8];
    const int32_t count = map.tile_neighbours(queue[head], around);
    for (int32_t i = 0; i < count && !found; ++i) {
      const int32_t q = around[i];
      if (parent[static_cast<size_t>(q)] != -1) continue;
      const int32_t x = q % map.width;
      const int32_t y = q / map.width;
      if (!inside(x, y)) continue;
      const bool open = enter(map.tile(x, y));
      if (!open && !(goal_beside && q == goal_index)) continue;
      parent[static_cast<size_t>(q)] = queue[head];
      found = q == goal_index;
      queue.push_back(q);
    }
  }
  if (!found) return -1;
  for (int32_t at = goal_index;; at = parent[static_cast<size_t>(at)]) {
    path.push_back({at % map.width, at / map.width});
    if (at == start_index) break;
  }
  std::reverse(path.begin(), path.end());
  return static_cast<int32_t>(path.size()) - 1;
}

}  // namespace

int32_t STRATEGY_MAP::region_path_cost(float& cost, int32_t from_region, int32_t to_region,
                                       int32_t /*kind*/) {
  path_buffer.clear();
  WORLD_MAP* map = get_world_map();
  if (map == nullptr || !map->has_grids() || !map->has_region(from_region) || !map->has_region(to_region))
    return 1;
  const Point start{map->regions[from_region].settlement_x, map->regions[from_region].settlement_y};
  const Point goal{map->regions[to_region].settlement_x, map->regions[to_region].settlement_y};
  if (!map->tile_inside(start.x, start.y) || !map->tile_inside(goal.x, goal.y)) return 1;
  auto inside = [start](int32_t x, int32_t y) {
    return x - start.x >= -EXTENTS_RADIUS && x - start.x <= EXTENTS_RADIUS &&
           y - start.y >= -EXTENTS_RADIUS && y - start.y <= EXTENTS_RADIUS;
  };
  auto enter = [](const TILE& tile) { return crossable(tile, 4); };
  const int32_t steps = flood_path(*map, start, goal, false, inside, enter, path_buffer);
  if (steps < 0) return 1;
  cost = static_cast<float>(steps);
  return 0;
}

int32_t STRATEGY_MAP::find_sea_path(int32_t /*kind*/, float& cost, Point from, Point to, int32_t /*mode*/) {
  path_buffer.clear();
  const WORLD_MAP* map = get_world_map();
  if (map == nullptr || !map->has_grids() || !map->tile_inside(from.x, from.y) ||
      !map->tile_inside(to.x, to.y))
    return 1;
  auto inside = [](int32_t, int32_t) { return true; };
  auto enter = [](const TILE& tile) { return crossable(tile, 3); };
  const int32_t steps = flood_path(*map, from, to, true, inside, enter, path_buffer);
  if (steps < 0) return 2;
  if (steps > SEA_PATH_MAX_STEPS) {
    path_buffer.clear();
    return 3;
  }
  cost = static_cast<float>(steps);
  return 0;
}

const EXTENTS_GRID* EXTENTS_MANAGER::get_tile_extents(int32_t character_type, int32_t search,
                                                      int32_t tile_index, int32_t /*mode*/,
                                                      int32_t max_turns) {
  const WORLD_MAP* map = get_world_map();
  if (map == nullptr || !map->has_grids() || tile_index < 0 || tile_index >= map->width * map->height)
    return nullptr;
  for (const auto& grid : grids) {
    if (grid->character_type == character_type && grid->search == search && grid->start_tile == tile_index &&
        grid->max_turns >= max_turns) {
      return grid.get();
    }
  }
  auto grid = std::make_unique<EXTENTS_GRID>();
  grid->character_type = character_type;
  grid->search = search;
  grid->start_tile = tile_index;
  grid->max_turns = max_turns;
  grid->start = {tile_index % map->width, tile_index / map->width};

  std::vector<Point> frontier{grid->start};
  auto reach = [&](Point p, float cost) {
    for (EXTENTS_CELL* cells : grid->cells) {
      EXTENTS_CELL& cell = cells[cell_index(grid->start, p)];
      cell.tile = map->tile_index(p.x, p.y);
      cell.reached = 1;
      cell.cost = cost;
    }
  };
  reach(grid->start, 0.0f);
  for (float cost = 1.0f; !frontier.empty(); cost += 1.0f) {
    std::vector<Point> next;
    for (const Point p : frontier) {
      for (int32_t dy = -1; dy <= 1; ++dy) {
        for (int32_t dx = -1; dx <= 1; ++dx) {
          const Point q{p.x + dx, p.y + dy};
          if ((dx == 0 && dy == 0) || !map->tile_inside(q.x, q.y)) continue;
          if (q.x - grid->start.x < -EXTENTS_RADIUS || q.x - grid->start.x > EXTENTS_RADIUS ||
              q.y - grid->start.y < -EXTENTS_RADIUS || q.y - grid->start.y > EXTENTS_RADIUS) {
            continue;
          }
          if (grid->cells[1][cell_index(grid->start, q)].reached != 0) continue;
          const TILE& tile = map->tile(q.x, q.y);
          if (crossable(tile, character_type)) {
            reach(q, cost);
            next.push_back(q);
          } else if (character_type == 3 && map->tile(p.x, p.y).is_sea() && !tile.is_impassable()) {
            // A fleet reaches the shore beside its water, where it can land,
            // but goes no further inland.
            reach(q, cost);
          }
        }
      }
    }
    frontier.swap(next);
  }
  grids.push_back(std::move(grid));
  return grids.back().get();
}

const EXTENTS_CELL* EXTENTS_MANAGER::cell_at(const EXTENTS_GRID* grid, int32_t layer, Point position) {
  if (grid == nullptr || layer < 0 || layer > 1) return nullptr;
  const int32_t dx = position.x - grid->start.x;
  const int32_t dy = position.y - grid->start.y;
  if (dx < -EXTENTS_RADIUS || dx > EXTENTS_RADIUS || dy < -EXTENTS_RADIUS || dy > EXTENTS_RADIUS)
    return nullptr;
  return &grid->cells[layer][cell_index(grid->start, position)];
}
