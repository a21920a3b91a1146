// EXTENTS_MANAGER: the strategy map's cache of movement extents, in its
// least form until the strategy map's own reachability pass replaces it.
// An extents grid is the window of 83 x 83 tiles centred on a start tile
// (41 each way), in two layers of 12-byte cells; a cell of layer 1 holds
// the index of the tile it stands for once that tile is reached (0
// otherwise), its reached flag and the movement cost from the start.
// Layer 0 holds the same cells.
//
// get_tile_extents(character type, search kind, start tile, movement mode,
// max turns): here a breadth-first flood over the eight neighbours inside
// the window, one step costing 1.0; character type 3 (by sea) crosses sea
// tiles, type 4 (by land) the tiles STRATEGY_MAP::tile_blocked_for lets a
// land mover through. By sea, a passable land tile beside a reached sea
// tile is reached too (the shore a fleet lands on), one step on, but the
// flood goes no further inland from it. The start tile is always reached, at cost 0. A grid
// is kept until clear and is given again for the same type, kind and tile
// when it was built for at least as many turns; the search kind, movement
// mode and turns do not change the flood. Null when there is no world map
// with grids or the start tile is off it.
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "game/campaign/map/map_tile.h"

struct EXTENTS_CELL {
  int32_t tile = 0;     // the reached tile's index, 0 none
  uint8_t reached = 0;  // byte 4
  uint8_t spare[3] = {};
  float cost = 0.0f;  // byte 8
};
static_assert(sizeof(EXTENTS_CELL) == 12);

constexpr int32_t EXTENTS_RADIUS = 41;
constexpr int32_t EXTENTS_SIDE = 2 * EXTENTS_RADIUS + 1;

struct EXTENTS_GRID {
  int32_t character_type = 0;
  int32_t search = 0;
  int32_t start_tile = 0;
  int32_t max_turns = 0;
  Point start;
  EXTENTS_CELL cells[2][EXTENTS_SIDE * EXTENTS_SIDE];
};

class EXTENTS_MANAGER {
 public:
  const EXTENTS_GRID* get_tile_extents(int32_t character_type, int32_t search, int32_t tile_index,
                                       int32_t mode, int32_t max_turns);
  // The cell of a position within 41 tiles of the grid's start, or null
  // (also for a null grid or a layer other than 0 and 1).
  static const EXTENTS_CELL* cell_at(const EXTENTS_GRID* grid, int32_t layer, Point position);
  // Frees every cached grid.
  void clear() { grids.clear(); }
  size_t cached_grids() const { return grids.size(); }

 private:
  std::vector<std::unique_ptr<EXTENTS_GRID>> grids;
};
