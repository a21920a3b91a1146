#include "game/util/tetris_set.h"

#include <cstring>

#include "zi_dudi/core/core_memory.h"

namespace {

struct SHAPE_TEXT {
  const char* row0;
  const char* row1;
};

constexpr SHAPE_TEXT SHAPE_TEXTS[TETRIS_SHAPE_COUNT] = {
    {"XXXX", ""}, {"XXX", "X"}, {"XXX", "  X"}, {"XXX", " X"}, {" XX", "XX"}, {"XX", " XX"}, {"XX", "XX"},
};

TETRIS_SHAPE* build_shape(const SHAPE_TEXT& text) {
  const char* rows[2] = {text.row0, text.row1};
  const int32_t length0 = static_cast<int32_t>(std::strlen(rows[0]));
  const int32_t length1 = static_cast<int32_t>(std::strlen(rows[1]));
  const int32_t width = length0 > length1 ? length0 : length1;
  const int32_t offset = (TETRIS_BOX_SIZE - width) / 2;

  int32_t count = 0;
  for (const char* row : rows) {
    for (const char* c = row; *c; ++c) count += *c == 'X';
  }
  TETRIS_SHAPE* shape = HF_NEW(TETRIS_SHAPE);
  if (!shape) return nullptr;
  shape->cells = HF_NEW_ARRAY(TETRIS_CELL, static_cast<size_t>(count));
  shape->cell_count = shape->cells ? count : 0;
  if (!shape->cells) return shape;

  int32_t n = 0;
  for (int32_t r = 0; r < 2; ++r) {
    for (int32_t i = 0; rows[r][i]; ++i) {
      if (rows[r][i] != 'X') continue;
      shape->cells[n++] = TETRIS_CELL{i, r, offset + i, 2 - r};
    }
  }
  return shape;
}

}  // namespace

TETRIS_SET::TETRIS_SET() {
  shapes = HF_NEW_ARRAY(TETRIS_SHAPE*, TETRIS_SHAPE_COUNT);
  if (!shapes) return;
  for (int32_t i = 0; i < TETRIS_SHAPE_COUNT; ++i) shapes[i] = build_shape(SHAPE_TEXTS[i]);
}

TETRIS_SET::~TETRIS_SET() {
  if (!shapes) return;
  for (int32_t i = 0; i < TETRIS_SHAPE_COUNT; ++i) {
    if (!shapes[i]) continue;
    HF_DELETE_ARRAY(shapes[i]->cells);
    HF_DELETE(shapes[i]);
  }
  HF_DELETE_ARRAY(shapes);
  shapes = nullptr;
}

void tetris_clear_grid(uint8_t* grid) { std::memset(grid, 0, TETRIS_BOX_SIZE * TETRIS_BOX_SIZE); }

void tetris_rotate_cell(int32_t* x, int32_t* y, int32_t rotation) {
  const int32_t x0 = *x;
  const int32_t y0 = *y;
  switch (rotation & 3) {
    case 1:
      *x = y0;
      *y = 3 - x0;
      break;
    case 2:
      *x = 3 - x0;
      *y = 3 - y0;
      break;
    case 3:
      *x = 3 - y0;
      *y = x0;
      break;
    default:
      break;
  }
}

TETRIS_FIT_LIST::TETRIS_FIT_LIST(const uint8_t* mask, const TETRIS_SET& set) {
  for (int32_t s = 0; s < TETRIS_SHAPE_COUNT; ++s) {
    const TETRIS_SHAPE* shape = set.shape(s);
    if (!shape || shape->cell_count == 0) continue;
    for (int32_t rotation = 0; rotation < TETRIS_ROTATION_COUNT; ++rotation) {
      bool fits_here = true;
      for (int32_t c = 0; c < shape->cell_count && fits_here; ++c) {
        int32_t x = shape->cells[c].box_x;
        int32_t y = shape->cells[c].box_y;
        tetris_rotate_cell(&x, &y, rotation);
        fits_here = mask[x * TETRIS_BOX_SIZE + y] == 0;
      }
      if (fits_here) fits.append(TETRIS_FIT{s, rotation});
    }
  }
}
