// GROUND_ROADS: the roads and the river of a battlefield built from a
// campaign tile, and the road pieces that draw them square by square.
//
// Squares are the tile squares (x, y), 0 to 31, of the battlefield's tile grid
// (battlefield_terrain_stand_in.h) for roads and of the GROUND_TILE's cells for
// the river. A road square holds a piece: 255 none, 0 to 14 one of 15 shapes
// of kind 'A' (65), 15 to 29 the same shapes of kind 'B' (66); 30 to 37 are
// river pieces (30 along x, 31 along y, 32-35 corners, 36 and 37 the crossing
// of a river along x and along y). Shapes by links (y+, y-, x-, x+):
//   all four 10 | x- x+ y- 6 | x- x+ y+ 7 | x+ y+ y- 8 | x- y+ y- 9
//   x- x+ 0 | y+ y- 1 | y- x+ 2 | y- x- 3 | y+ x+ 4 | y+ x- 5
//   y- only 11 | y+ only 12 | x+ only 13 | x- only 14 | none 1
//
// Fields (static), in order:
//   connection_points  squares next to which a road meets a building group;
//                      every shaping links toward them; they collect over a
//                      battle's construction until unload
//   flag               set by the database loader with the terrain block;
//                      nothing here reads it
//
// Crossings: each side of the tile draws from its own RANDOM_GENERATOR whose
// state is the tile's seed plus the seed of the sub-tile across that side,
// so two tiles sharing a side cross it at the same square. The river is
// drawn first (5 to 26 per side), then the road (10 to 20 per side).
//
// Outside input: a segment or river whose start or goal lies outside 0 to
// 31 lays nothing; the searches never read outside the grids; a full area
// table or outline pool skips the river's area and its passage. Every
// operation does nothing without a usable tile grid (33 samples or more).
// Main thread only, while the battlefield is built.
#pragma once

#include <cstdint>

#include "game/util/geometry/point_types.h"
#include "zi_dudi/hf_include/dynamic_array.h"

struct GROUND_TILE;
struct BUILDING_GROUP_SITE;
struct ROAD_JOINER;

// A tile square.
struct ROAD_SQUARE {
  int32_t x = 0;  // 0 to 31
  int32_t y = 0;  // 0 to 31
};

constexpr int32_t ROAD_PIECE_NONE = 255;
constexpr int32_t RIVER_PIECE_ALONG_X = 30;
constexpr int32_t RIVER_PIECE_ALONG_Y = 31;
constexpr int32_t RIVER_CROSSING_ALONG_X = 36;
constexpr int32_t RIVER_CROSSING_ALONG_Y = 37;

class GROUND_ROADS {
 public:
  static DYNAMIC_ARRAY<ROAD_SQUARE> connection_points;
  static uint8_t flag;

  // Clears the pieces of grid row 32 and column 32, then reshapes every road
  // square with the kind of its piece.
  static void finalise_pieces();
  // The battle-map editor's road tool: a road square of kind 'A' or 'B' at
  // (x, y) and its neighbours reshaped; erase takes it away and clears its
  // quadtree leaf's value. Squares outside 0 to 31 are ignored.
  static void place_road(int32_t x, int32_t y, int32_t kind);
  static void erase_road(int32_t x, int32_t y);
  // Appends the group's joiners, turned and moved to the site, to the site's
  // placed joiners; a joiner facing a road square takes the road's kind (1
  // or 2) and adds the square in front of it to the connection points.
  static void place_plan_joiners(const ROAD_JOINER* joiners, int32_t joiner_count, BUILDING_GROUP_SITE& site);
  // Empties the connection points (the storage stays).
  static void unload();

  // The river, then the roads of the tile, then finalise_pieces. The roads
  // lead to first_group, the site of the battle's first building group (null
  // when the battle has none).
  static void lay_roads_and_rivers(GROUND_TILE& tile, BUILDING_GROUP_SITE* first_group);
  // A road of kind ('A' or 'B') from square (x0, y0) to (x1, y1) over the
  // tile grid; true when a path was found.
  static bool lay_road_segment(GROUND_TILE& tile, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                               int32_t kind);
  // A river over the ground tile's cells from (x0, y0) to (x1, y1), with its
  // crossing, its battle-map area and the passage at the crossing.
  static void lay_river(GROUND_TILE& tile, int32_t x0, int32_t y0, int32_t x1, int32_t y1);
};

// True for the road pieces 0 to 29.
bool is_road_piece(int32_t piece);
// True when the road piece is of kind 'A' (0-14) or 'B' (15-29); false for
// any other kind.
bool road_piece_has_kind(int32_t piece, int32_t kind);
// The shape for exactly the links given, plus 15 for kind 'B'.
int32_t road_piece_from_links(bool y_plus, bool y_minus, bool x_minus, bool x_plus, int32_t kind);
// Stores on tile-grid square (x, y) the shaped piece of kind.
void shape_road_piece(int32_t x, int32_t y, int32_t kind);
// Battlefield position of the centre of square (x, y).
POINT_2D square_centre(int32_t x, int32_t y);
