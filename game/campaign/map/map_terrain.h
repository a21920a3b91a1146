// Helpers of the terrain steps of the map build (map_rivers.cpp,
// map_coastlines.cpp): the sides a river piece joins, and the cliff pattern
// codes.
//
// RIVER_CONNECTIONS fields, in order:
//   inflow   one flag per side (RIVER_SIDE) the water comes in from
//   outflow  one flag per side the water leaves by
// A source piece has no inflow, an end piece no outflow; a join has two
// inflows and a split two outflows.
#pragma once

#include <cstdint>

// The four orthogonal neighbours of a tile, as river sides.
enum RIVER_SIDE : int32_t {
  RIVER_SIDE_LEFT = 0,    // x - 1
  RIVER_SIDE_RIGHT = 1,   // x + 1
  RIVER_SIDE_BOTTOM = 2,  // y - 1
  RIVER_SIDE_TOP = 3,     // y + 1
  RIVER_SIDE_COUNT = 4,
};

struct RIVER_CONNECTIONS {
  bool inflow[RIVER_SIDE_COUNT] = {};
  bool outflow[RIVER_SIDE_COUNT] = {};
};

// Sets the inflows and outflows of river piece model_id (0-111) in
// connections, leaving the other flags as they are; other ids set nothing.
void river_piece_connections(int32_t model_id, RIVER_CONNECTIONS& connections);

// Cliff pattern codes: 7 matches any code but 1 (cliff), 8 any code but 2
// (coastal sea); every other code matches only itself.
bool cliff_code_matches(uint32_t a, uint32_t b);
