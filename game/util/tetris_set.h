// TETRIS_SET: the seven four-cell shapes and which of them fit a 4x4 mask.
//
// The campaign-map construction fills 4x4 blocks of tiles with four-cell
// shapes; the set is made once while the databases load and asked, per
// block, which shapes in which of the four quarter-turn rotations avoid the
// block's taken positions. Each shape is written as two rows of text ('X' a
// cell) and placed in the 4x4 box centred across (offset (4 - width) / 2,
// rounded down) on rows y = 2 (first row) and y = 1 (second row):
//   0 "XXXX"/""   1 "XXX"/"X"   2 "XXX"/"  X"   3 "XXX"/" X"
//   4 " XX"/"XX"  5 "XX"/" XX"  6 "XX"/"XX"
//
// TETRIS_CELL fields, in order:
//   column   position in its row's text, 0..3
//   row      row of the text, 0 or 1
//   box_x    x in the 4x4 box, 0..3
//   box_y    y in the 4x4 box, 1 or 2
// TETRIS_SHAPE fields, in order:
//   cells        owned array of cell_count cells, in text order
//   cell_count   4 for every shape
// TETRIS_SET fields, in order:
//   shapes       owned array of TETRIS_SHAPE_COUNT owned shapes
// TETRIS_FIT_LIST fields, in order:
//   fits         (shape 0..6, rotation 0..3) pairs by shape, then rotation;
//                room for 8 at first, doubled when full
#pragma once

#include <cstdint>

#include "zi_dudi/hf_include/dynamic_array.h"

constexpr int32_t TETRIS_SHAPE_COUNT = 7;
constexpr int32_t TETRIS_ROTATION_COUNT = 4;
constexpr int32_t TETRIS_BOX_SIZE = 4;

struct TETRIS_CELL {
  int32_t column;
  int32_t row;
  int32_t box_x;
  int32_t box_y;
};

struct TETRIS_SHAPE {
  TETRIS_CELL* cells;
  int32_t cell_count;
};

class TETRIS_SET {
 public:
  TETRIS_SET();
  TETRIS_SET(const TETRIS_SET&) = delete;
  TETRIS_SET& operator=(const TETRIS_SET&) = delete;
  virtual ~TETRIS_SET();

  // Shape 0..6; null when the set could not be built for want of memory.
  const TETRIS_SHAPE* shape(int32_t index) const {
    return shapes && index >= 0 && index < TETRIS_SHAPE_COUNT ? shapes[index] : nullptr;
  }

  TETRIS_SHAPE** shapes;
};

// 16 bytes, the byte for box position (x, y) at x * 4 + y; non-zero = taken.
void tetris_clear_grid(uint8_t* grid);

// Turns (x, y) inside the 4x4 box by rotation quarter turns (taken modulo 4):
// 0 keeps it, 1 gives (y, 3 - x), 2 (3 - x, 3 - y), 3 (3 - y, x).
void tetris_rotate_cell(int32_t* x, int32_t* y, int32_t rotation);

struct TETRIS_FIT {
  int32_t shape;     // 0..6
  int32_t rotation;  // quarter turns, 0..3
};

class TETRIS_FIT_LIST {
 public:
  // Every (shape, rotation) of the set none of whose turned cells falls on a
  // taken byte of mask (16 bytes, as tetris_clear_grid).
  TETRIS_FIT_LIST(const uint8_t* mask, const TETRIS_SET& set);

  uint32_t count() const { return fits.count(); }
  const TETRIS_FIT& operator[](uint32_t index) const { return fits[index]; }

  DYNAMIC_ARRAY<TETRIS_FIT> fits;
};
