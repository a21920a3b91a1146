// GROUND_TILE: the ground of one campaign sub-tile in the form a battlefield
// is built from: the tile's campaign facts, the seeds of the sub-tiles around
// it, road and river crossings, and a grid of 33 x 33 cells 64 battlefield
// units apart. A plain value record (no heap memory): held on the stack or as
// a global. A constructed record equals a cleared one.
//
// Grid: point (x, y), x and y 0..32, lies at battlefield position
// (64 (x - 16), 64 (y - 16)); point (16, 16) is the battlefield's centre. The
// 32 x 32 squares between the points carry roads and rivers: square (x, y),
// 0..31, has point (x, y) as its lower corner and its centre at
// 32 + 64 (x - 16). x runs along the battlefield's x axis and the campaign
// map's columns, y along its z axis toward the next sub-tile row. In the
// battlefield ground's frame the centre point lies at 15360. Cells are held by
// x, then y (cells[x][y]).
//
// GROUND_TILE fields, in order:
//   tile_x, tile_z      campaign tile column and row (sub-tile >> 1)
//   offset_x, offset_z  32 times the offsets given to the fill (0 for battles)
//   climate             climate table index
//   forest_density      0 none, 1 sparse, 3 dense
//   settlement_culture  culture of the region settlement's owner; 7 none
//   region_culture      culture of the region's owner; 7 none
//   farm_level          the region's farming level
//   centre_farmed       the tile centre's vertex lies within that level
//   ground_type         STRATEGY_GROUND_TYPE of the campaign tile; 14 none
//   has_watchtower      a watchtower stands on the campaign tile
//   has_battle_site     a famous battle site lies on the campaign tile
//   neighbour_seeds     seeds of the 3 x 3 sub-tiles around and at the tile:
//                       row + 1 (column - 1, 0, + 1), row 0 (...), row - 1 (...)
//   has_road            a road crosses the tile
//   road_kind           'A' (65) or 'B' (66): the road piece family
//   road_exits          the road leaves toward y + 1, y - 1, x - 1, x + 1
//                       (GROUND_SIDE_* order)
//   reserved            9 bytes, kept and streamed
//   has_river           a river crosses the tile
//   river_exits         the river's sides, same order as road_exits
//   cells               33 x 33 GROUND_TILE_CELL, [x][y]
//
// GROUND_TILE_CELL fields, in order:
//   aux_a, aux_b, aux_c kept and streamed (aux_b 255 after the campaign fill)
//   noise               random value of the point, 0..32767 inside; equal on
//                       the shared border of neighbouring tiles
//   height              height of the point
//   normal              unit surface normal (x, y, z) at the point
//   aux_d               kept and streamed (0 after the campaign fill)
//   tag                 scratch mark, cleared before the campaign fill
//   piece               255 none; 0-29 road pieces (0-14 kind 'A', 15-29
//                       kind 'B'); 30-37 river pieces
//   aux_e, aux_f        kept and streamed (0 after the campaign fill)
//   occupant            index of the object standing on the cell; -1 none
//   ground_class        3 by default; set by the battlefield ground
//
// Stream form (a custom battlefield file; little-endian, packed; the version
// v is the enclosing file's, held in ground_tile_stream_version):
//   header 56 bytes: tile_x, tile_z, offset_x, offset_z (u32 each), climate,
//     forest_density (u8), neighbour_seeds (9 x u16), has_road, road_kind,
//     road_exits (6 bytes), reserved (9), has_river, river_exits (5)
//   cells y outer, x inner, 29 bytes each (v >= 4) or 28 (v < 4): aux_a,
//     aux_b, aux_c, noise (u16), height (f32), normal (3 x f32), aux_d, tag,
//     piece, aux_e, aux_f, occupant (i16 when v >= 4; one signed byte when
//     v < 4), ground_class
// The campaign facts (cultures, farming, ground type, watchtower, battle
// site) are not streamed. A stream cut short reads every missing byte as 255
// and sets the stream's end flag; the record never leaves its arrays.
#pragma once

#include <cstdint>

class INPUT_STREAM;
class OUTPUT_FILE;
class VERSION_REGISTRY;
class WORLD_MAP;

// Points along each side of the grid, and squares between them.
constexpr int32_t GROUND_TILE_POINTS = 33;
constexpr int32_t GROUND_TILE_SQUARES = 32;
// Battlefield units between neighbouring points.
constexpr int32_t GROUND_TILE_SPACING = 64;
// The centre point's index along either side.
constexpr int32_t GROUND_TILE_CENTRE_POINT = 16;
// The centre point's position in the battlefield ground's frame.
constexpr int32_t GROUND_TILE_FRAME_CENTRE = 15360;

// Bytes of the streamed header and of one streamed cell by version.
constexpr uint32_t GROUND_TILE_STREAM_HEADER_BYTES = 56;
constexpr uint32_t GROUND_TILE_STREAM_CELL_BYTES = 29;      // v >= 4
constexpr uint32_t GROUND_TILE_STREAM_OLD_CELL_BYTES = 28;  // v < 4

// Values of GROUND_TILE_CELL::piece.
constexpr uint8_t GROUND_PIECE_NONE = 255;
constexpr uint8_t GROUND_ROAD_PIECES_PER_KIND = 15;  // 0-14 kind 'A', 15-29 kind 'B'
constexpr uint8_t GROUND_RIVER_PIECE_FIRST = 30;
constexpr uint8_t GROUND_RIVER_PIECE_LAST = 37;
// The road kinds of GROUND_TILE::road_kind.
constexpr uint8_t GROUND_ROAD_KIND_A = 65;
constexpr uint8_t GROUND_ROAD_KIND_B = 66;

// Cultures and ground type of a tile the fill has not set.
constexpr int32_t GROUND_TILE_NO_CULTURE = 7;
constexpr int32_t GROUND_TILE_NO_GROUND_TYPE = 14;
constexpr uint8_t GROUND_CLASS_DEFAULT = 3;

// The sides of road_exits and river_exits, in their order.
constexpr int32_t GROUND_SIDE_Y_PLUS = 0;   // toward y + 1 (square row 31)
constexpr int32_t GROUND_SIDE_Y_MINUS = 1;  // toward y - 1 (square row 0)
constexpr int32_t GROUND_SIDE_X_MINUS = 2;  // toward x - 1 (square column 0)
constexpr int32_t GROUND_SIDE_X_PLUS = 3;   // toward x + 1 (square column 31)
constexpr int32_t GROUND_SIDE_COUNT = 4;

// Battlefield position of point index i (either axis): 64 (i - 16).
constexpr int32_t ground_point_position(int32_t i) {
  return GROUND_TILE_SPACING * (i - GROUND_TILE_CENTRE_POINT);
}
// Battlefield position of the centre of square index i: 32 + 64 (i - 16).
constexpr int32_t ground_square_centre(int32_t i) {
  return GROUND_TILE_SPACING / 2 + ground_point_position(i);
}
// Position of point index i in the battlefield ground's frame.
constexpr int32_t ground_frame_position(int32_t i) {
  return GROUND_TILE_FRAME_CENTRE + ground_point_position(i);
}

// The version GROUND_TILE_CELL::read obeys: set by the reader of the enclosing
// file before it reads a tile; -1 at start.
extern int32_t ground_tile_stream_version;

struct GROUND_TILE_CELL {
  uint8_t aux_a = 0;
  uint8_t aux_b = 0;
  uint8_t aux_c = 0;
  uint16_t noise = 0;
  float height = 0.0f;
  float normal[3] = {0.0f, 0.0f, 0.0f};
  uint8_t aux_d = 0;
  uint8_t tag = 0;
  uint8_t piece = 0;
  uint8_t aux_e = 0;
  uint8_t aux_f = 0;
  int16_t occupant = 0;
  uint8_t ground_class = 0;

  // Reads one cell in the form of ground_tile_stream_version.
  static void read(INPUT_STREAM& stream, GROUND_TILE_CELL& cell);
  // Writes the v >= 4 form.
  void write(OUTPUT_FILE& file) const;
};

struct GROUND_TILE {
  uint32_t tile_x = 0;
  uint32_t tile_z = 0;
  uint32_t offset_x = 0;
  uint32_t offset_z = 0;
  uint8_t climate = 0;
  uint8_t forest_density = 0;
  int32_t settlement_culture = GROUND_TILE_NO_CULTURE;
  int32_t region_culture = GROUND_TILE_NO_CULTURE;
  int32_t farm_level = 0;
  bool centre_farmed = false;
  int32_t ground_type = GROUND_TILE_NO_GROUND_TYPE;
  bool has_watchtower = false;
  bool has_battle_site = false;
  uint16_t neighbour_seeds[9] = {};
  bool has_road = false;
  uint8_t road_kind = 0;
  bool road_exits[GROUND_SIDE_COUNT] = {};
  uint8_t reserved[9] = {};
  bool has_river = false;
  bool river_exits[GROUND_SIDE_COUNT] = {};
  GROUND_TILE_CELL cells[GROUND_TILE_POINTS][GROUND_TILE_POINTS];

  GROUND_TILE_CELL& cell(int32_t x, int32_t y) { return cells[x][y]; }
  const GROUND_TILE_CELL& cell(int32_t x, int32_t y) const { return cells[x][y]; }

  // Every header field 0 except the cultures (7) and the ground type (14);
  // every field of every cell 0 (piece 0, not 255, until a fill sets it).
  void clear();
  // tag of all 1089 cells to 0.
  void clear_tags();
  // Reads the streamed header, then the cells y outer, x inner; the fields
  // outside the stream keep their values. Check the stream's end flag after.
  INPUT_STREAM& read(INPUT_STREAM& stream);
  // Writes the stream form of v >= 4 (29-byte cells). False when a write fell
  // short.
  bool write(OUTPUT_FILE& file) const;

  // Fills the tile from the campaign map for the battlefield of sub-tile
  // (column, row): header, neighbour seeds, cell resets, noise, normals, then
  // the campaign facts. Called once on a freshly constructed tile.
  void fill_from_world_map(const WORLD_MAP& map, int32_t column, int32_t row, uint8_t climate_index,
                           int32_t offset_x_argument, int32_t offset_z_argument);
};

// "GROUND_TILE" 1.
void ground_tile_register_versions(VERSION_REGISTRY& registry);
