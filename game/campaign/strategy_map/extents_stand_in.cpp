#include "game/campaign/strategy_map/extents_stand_in.h"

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

}  // namespace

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
