// Chokepoint values of the campaign map: land between two or more separate
// blocked areas (seas, lakes, impassable ground, unforded rivers) scores
// positive, land on the edge of a single one negative, and a tile that two
// different blocked areas face within two tiles gains the map's highest
// value. The campaign AI and the route work read them.

#include <vector>

#include "game/campaign/map/world_map.h"
#include "game/campaign/strategy_map/strategy_map_stand_in.h"

namespace {

constexpr int32_t MAX_NEAR_IDS = 8;

// The work record of one tile. Component ids are kept in 32 bits, so a map
// of very many small obstacles never runs out of distinct ids.
struct CHOKEPOINT_CELL {
  uint8_t passable = 0;    // 1 when the tile does not block land movement
  int32_t component = -1;  // blocked area of a blocked tile; -1 unlabelled
  uint8_t ring = 0;        // two blocked areas face each other around it
  int32_t value = 0;       // accumulated value
  int32_t copy = 0;        // value at the end of the previous pass
  int32_t near[MAX_NEAR_IDS] = {};
  int32_t near_count = 0;  // blocked areas met so far
  int32_t copied[MAX_NEAR_IDS] = {};
  int32_t copied_count = 0;  // near ids at the end of the previous pass
};

void add_id(int32_t* ids, int32_t& count, int32_t id) {
  for (int32_t i = 0; i < count; ++i) {
    if (ids[i] == id) return;
  }
  if (count < MAX_NEAR_IDS) ids[count++] = id;
}

// Labels with id every blocked cell 4-connected to (x, y) that does not
// carry id yet. Seas are large: the cells wait on a stack of their own.
void fill_blocked_component(std::vector<CHOKEPOINT_CELL>& cells, int32_t width, int32_t height, int32_t x,
                            int32_t y, int32_t id) {
  std::vector<int32_t> pending;
  pending.push_back(y * width + x);
  while (!pending.empty()) {
    const int32_t at = pending.back();
    pending.pop_back();
    CHOKEPOINT_CELL& cell = cells[static_cast<size_t>(at)];
    if (cell.passable || cell.component == id) continue;
    cell.component = id;
    const int32_t cx = at % width;
    const int32_t cy = at / width;
    if (cx > 0) pending.push_back(at - 1);
    if (cx + 1 < width) pending.push_back(at + 1);
    if (cy > 0) pending.push_back(at - width);
    if (cy + 1 < height) pending.push_back(at + width);
  }
}

// The ring at distance 2, in the order of WORLD_MAP::tile_ring2, keeping
// the positions outside the map (-1) that the ring walk counts.
void ring_positions(const WORLD_MAP& map, int32_t x, int32_t y, int32_t out[12]) {
  static constexpr int32_t OFFSETS[12][2] = {{-2, 0}, {-2, 1}, {-1, 2}, {0, 2},  {1, 2},   {2, 1},
                                             {2, 0},  {2, -1}, {1, -2}, {0, -2}, {-1, -2}, {-2, -1}};
  for (int32_t i = 0; i < 12; ++i) {
    const int32_t rx = x + OFFSETS[i][0];
    const int32_t ry = y + OFFSETS[i][1];
    out[i] = map.tile_inside(rx, ry) ? map.tile_index(rx, ry) : -1;
  }
}

// Whether two different blocked areas face each other across passable
// ground on the ring around (x, y).
bool ring_meets_two_areas(const WORLD_MAP& map, const std::vector<CHOKEPOINT_CELL>& cells, int32_t x,
                          int32_t y) {
  int32_t ring[12];
  ring_positions(map, x, y, ring);
  int32_t first = -1;
  for (int32_t i = 0; i < 12 && first < 0; ++i) {
    if (ring[i] >= 0 && !cells[static_cast<size_t>(ring[i])].passable) first = i;
  }
  if (first < 0) return false;
  int32_t current = cells[static_cast<size_t>(ring[first])].component;
  bool on_ground = false;
  int32_t count = 0;
  for (int32_t step = 1; step <= 12; ++step) {
    const int32_t position = ring[(first + step) % 12];
    if (position < 0) {
      if (on_ground) ++count;
      on_ground = false;
      continue;
    }
    const CHOKEPOINT_CELL& cell = cells[static_cast<size_t>(position)];
    if (cell.passable) {
      on_ground = true;
    } else if (on_ground) {
      if (cell.component != current) ++count;
      current = cell.component;
      on_ground = false;
    }
  }
  return count >= 2;
}

}  // namespace

void WORLD_MAP::compute_chokepoint_values() {
  highest_chokepoint_value = 0;
  lowest_chokepoint_value = 0;
  if (!has_grids()) return;
  const int32_t count = width * height;
  std::vector<CHOKEPOINT_CELL> cells(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    cells[static_cast<size_t>(i)].passable = STRATEGY_MAP::tile_blocked_for(tiles[i], 4, 0) ? 0 : 1;
  }
  int32_t next_id = 0;
  for (int32_t i = 0; i < count; ++i) {
    const CHOKEPOINT_CELL& cell = cells[static_cast<size_t>(i)];
    if (!cell.passable && cell.component < 0)
      fill_blocked_component(cells, width, height, i % width, i / width, next_id++);
  }

  int32_t around[8];
  for (int32_t pass = 0; pass < 2; ++pass) {
    for (int32_t i = 0; i < count; ++i) {
      CHOKEPOINT_CELL& cell = cells[static_cast<size_t>(i)];
      if (!cell.passable) continue;
      const int32_t neighbours = tile_neighbours(i, around);
      for (int32_t n = 0; n < neighbours; ++n) {
        const CHOKEPOINT_CELL& other = cells[static_cast<size_t>(around[n])];
        if (!other.passable) {
          ++cell.value;
          add_id(cell.near, cell.near_count, other.component);
        }
        if (cell.near_count < MAX_NEAR_IDS && other.copy > 0) {
          cell.value += other.copy;
          for (int32_t k = 0; k < other.copied_count; ++k)
            add_id(cell.near, cell.near_count, other.copied[k]);
        }
      }
    }
    for (CHOKEPOINT_CELL& cell : cells) {
      cell.copy = cell.value;
      for (int32_t k = 0; k < cell.near_count; ++k) add_id(cell.copied, cell.copied_count, cell.near[k]);
    }
  }

  for (CHOKEPOINT_CELL& cell : cells) {
    if (cell.passable && cell.value != 0 && cell.near_count == 1) cell.value = -cell.value;
  }
  for (int32_t i = 0; i < count; ++i) {
    CHOKEPOINT_CELL& cell = cells[static_cast<size_t>(i)];
    if (!cell.passable || cell.value <= 0) continue;
    const int32_t neighbours = tile_neighbours(i, around);
    int32_t open = 0;
    for (int32_t n = 0; n < neighbours; ++n) {
      const CHOKEPOINT_CELL& other = cells[static_cast<size_t>(around[n])];
      if (other.passable && other.value <= 0) ++open;
    }
    if (open >= 4) cell.value *= open / 2;
  }
  for (int32_t i = 0; i < count; ++i) {
    CHOKEPOINT_CELL& cell = cells[static_cast<size_t>(i)];
    if (cell.passable && cell.value > 0 && ring_meets_two_areas(*this, cells, i % width, i / width))
      cell.ring = 1;
  }

  for (int32_t i = 0; i < count; ++i) {
    const int32_t value = cells[static_cast<size_t>(i)].value;
    tiles[i].chokepoint_value = value;
    if (value > highest_chokepoint_value) highest_chokepoint_value = value;
    if (value < lowest_chokepoint_value) lowest_chokepoint_value = value;
  }
  for (int32_t i = 0; i < count; ++i) {
    if (cells[static_cast<size_t>(i)].ring) tiles[i].chokepoint_value += highest_chokepoint_value;
  }
}
