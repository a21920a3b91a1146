// The battlefield's terrain as the campaign ground code reaches it, in its
// least form: the tile grid that roads are stamped into, the height levels
// the road search reads, the climate of the battle and the per-leaf value of
// the battlefield quadtree that erasing a road clears.
//
// BATTLEFIELD_TILE_CELL fields, in order (five 32-bit values):
//   occupant      index of the object standing on the cell; -1 none
//   value_b       the battlefield's own (0 at creation)
//   value_c       the battlefield's own (-1 at creation)
//   piece         255 none, road pieces 0-29, river pieces 30-37
//   ground_class  3 ordinary ground; any other value ends the roads next to it
//
// BATTLEFIELD_TILE_GRID fields, in order:
//   sample_count  samples per side; the grid is usable at 33 or more
//   scale         the grid's float (1.0 here)
//   cells         sample_count x sample_count cells, index y * sample_count + x
// Square (x, y), 0 to 31, is the cell at sample (x * step, y * step), step =
// (sample_count - 1) / 32; square_cell answers null outside 0 to 32.
//
// BATTLEFIELD_HEIGHT_LEVEL fields, in order:
//   number        level number; the roads read the first level numbered 9 or more
//   sample_count  samples per side
//   samples       8-byte samples (height, then a second float), y outer
//
// BATTLEFIELD fields, in order:
//   tile_grid     the terrain's tile grid
//   levels        the terrain's height levels, lowest number first
//   climate       climate index of the battle; -1 none
//   leaf_values   per quadtree leaf (one leaf per square here), 1 until cleared
//
// battlefield_point_position maps a tile point in square units plus its
// fractional offset to battlefield units: (64 (x + ox - 16), 64 (y + oy - 16)),
// so square (x, y) with offset (0.5, 0.5) is its centre. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "game/util/geometry/point_types.h"

struct BATTLEFIELD_TILE_CELL {
  int32_t occupant = -1;     // object on the cell, -1 none
  int32_t value_b = 0;       // battlefield's own
  int32_t value_c = -1;      // battlefield's own
  int32_t piece = 255;       // road or river piece, 255 none
  int32_t ground_class = 3;  // 3 ordinary ground
};

constexpr int32_t BATTLEFIELD_TILE_SQUARES = 32;  // squares per side of a campaign tile
constexpr int32_t BATTLEFIELD_TILE_POINTS = 33;   // points per side
constexpr float BATTLEFIELD_SQUARE_SIZE = 64.0f;  // battlefield units per square

struct BATTLEFIELD_TILE_GRID {
  int32_t sample_count = 0;                  // usable at 33 or more
  float scale = 0.0f;                        // the grid's float
  std::vector<BATTLEFIELD_TILE_CELL> cells;  // y * sample_count + x

  // Makes count x count fresh cells; a count below 33 leaves the grid unusable.
  void create(int32_t count);
  void destroy();
  bool usable() const { return sample_count >= BATTLEFIELD_TILE_POINTS; }
  int32_t step() const { return (sample_count - 1) / BATTLEFIELD_TILE_SQUARES; }
  // The cell of square (x, y) for x and y from 0 to 32; null outside or
  // without a usable grid.
  BATTLEFIELD_TILE_CELL* square_cell(int32_t x, int32_t y);
};

struct BATTLEFIELD_HEIGHT_LEVEL {
  int32_t number = 0;          // level number
  int32_t sample_count = 0;    // samples per side
  std::vector<float> samples;  // two floats per sample, height first

  // Height of sample (column, row); 0.0 outside the level.
  float height(int32_t column, int32_t row) const;
};

class BATTLEFIELD {
 public:
  BATTLEFIELD_TILE_GRID tile_grid;                                           // roads' squares
  std::vector<BATTLEFIELD_HEIGHT_LEVEL> levels;                              // lowest number first
  int32_t climate = -1;                                                      // -1 none
  int32_t leaf_values[BATTLEFIELD_TILE_SQUARES * BATTLEFIELD_TILE_SQUARES];  // 1 until cleared

  BATTLEFIELD();
  int32_t get_climate() const { return climate; }
  // A 33 x 33 tile grid and one height level numbered 9 with 33 samples a
  // side whose heights come from height (column, row); leaf values reset.
  void create_terrain(float (*height)(int32_t column, int32_t row));
  // Drops the grid and the levels.
  void destroy_terrain();
  // Sets to 0 the value of the quadtree leaf that holds battlefield position
  // (x, z); a position off the battlefield changes nothing.
  void clear_leaf_value_at(float x, float z);
  // The value of the leaf holding (x, z); -1 off the battlefield.
  int32_t leaf_value_at(float x, float z) const;
};

// The battlefield of the battle being built.
BATTLEFIELD& battlefield();

// Rolling ground above height 0 everywhere: the default test terrain.
float battlefield_test_height(int32_t column, int32_t row);

void battlefield_point_position(POINT_2D& out, int32_t x, int32_t y, const POINT_2D& offset);
