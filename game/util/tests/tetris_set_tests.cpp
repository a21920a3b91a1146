#include "game/util/tetris_set.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "zi_dudi/core/core_memory.h"

namespace {

struct BOX_POINT {
  int32_t x;
  int32_t y;
  bool operator==(const BOX_POINT&) const = default;
};

}  // namespace

TEST(TetrisSet, ShapesSitCentredInTheBox) {
  // Box positions of each shape's cells, in text order (row 0 first).
  const std::vector<BOX_POINT> expected[TETRIS_SHAPE_COUNT] = {
      {{0, 2}, {1, 2}, {2, 2}, {3, 2}},  // "XXXX"
      {{0, 2}, {1, 2}, {2, 2}, {0, 1}},  // "XXX" / "X"
      {{0, 2}, {1, 2}, {2, 2}, {2, 1}},  // "XXX" / "  X"
      {{0, 2}, {1, 2}, {2, 2}, {1, 1}},  // "XXX" / " X"
      {{1, 2}, {2, 2}, {0, 1}, {1, 1}},  // " XX" / "XX"
      {{0, 2}, {1, 2}, {1, 1}, {2, 1}},  // "XX" / " XX"
      {{1, 2}, {2, 2}, {1, 1}, {2, 1}},  // "XX" / "XX": width 2, offset 1
  };
  TETRIS_SET set;
  for (int32_t s = 0; s < TETRIS_SHAPE_COUNT; ++s) {
    const TETRIS_SHAPE* shape = set.shape(s);
    ASSERT_NE(shape, nullptr);
    ASSERT_EQ(shape->cell_count, 4);
    std::vector<BOX_POINT> got;
    for (int32_t c = 0; c < shape->cell_count; ++c) {
      const TETRIS_CELL& cell = shape->cells[c];
      got.push_back({cell.box_x, cell.box_y});
      EXPECT_EQ(cell.box_y, 2 - cell.row);
      EXPECT_EQ(cell.box_x - cell.column, s == 6 ? 1 : 0) << "shape " << s;
    }
    EXPECT_EQ(got, expected[s]) << "shape " << s;
  }
  EXPECT_EQ(set.shape(7), nullptr);
  EXPECT_EQ(set.shape(-1), nullptr);
}

TEST(TetrisSet, RotationTurnsInsideTheBox) {
  struct CASE {
    int32_t rotation;
    BOX_POINT from;
    BOX_POINT to;
  };
  const CASE cases[] = {
      {0, {0, 0}, {0, 0}}, {1, {0, 0}, {0, 3}}, {2, {0, 0}, {3, 3}},
      {3, {0, 0}, {3, 0}}, {1, {1, 2}, {2, 2}}, {3, {1, 2}, {1, 1}},
      {4, {1, 2}, {1, 2}},  // a full turn
  };
  for (const CASE& c : cases) {
    int32_t x = c.from.x;
    int32_t y = c.from.y;
    tetris_rotate_cell(&x, &y, c.rotation);
    EXPECT_EQ((BOX_POINT{x, y}), c.to) << "rotation " << c.rotation;
  }
  // Four quarter turns bring every position back, and each stays in the box.
  for (int32_t p = 0; p < 16; ++p) {
    int32_t x = p / 4;
    int32_t y = p % 4;
    for (int32_t turn = 0; turn < 4; ++turn) {
      tetris_rotate_cell(&x, &y, 1);
      EXPECT_TRUE(x >= 0 && x < 4 && y >= 0 && y < 4);
    }
    EXPECT_EQ((BOX_POINT{x, y}), (BOX_POINT{p / 4, p % 4}));
  }
}

TEST(TetrisSet, FitListFollowsTheMask) {
  TETRIS_SET set;
  uint8_t mask[17];
  mask[16] = 0xEE;  // guard after the 16 grid bytes
  std::memset(mask, 1, 16);
  tetris_clear_grid(mask);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(mask[i], 0);
  EXPECT_EQ(mask[16], 0xEE);

  TETRIS_FIT_LIST all(mask, set);
  ASSERT_EQ(all.count(), 28u);
  for (uint32_t i = 0; i < all.count(); ++i) {
    EXPECT_EQ(all[i].shape, static_cast<int32_t>(i / 4));
    EXPECT_EQ(all[i].rotation, static_cast<int32_t>(i % 4));
  }
  EXPECT_EQ(all.fits.capacity(), 32u);  // 8, doubled to 16 and 32

  std::memset(mask, 1, 16);
  EXPECT_EQ(TETRIS_FIT_LIST(mask, set).count(), 0u);

  // Positions (x, 2) taken, bytes x * 4 + 2: every shape has a cell on row
  // y = 2, and the turns move some cell onto it except the bar turned half
  // way (which lies on y = 1).
  tetris_clear_grid(mask);
  for (int x = 0; x < 4; ++x) mask[x * 4 + 2] = 1;
  TETRIS_FIT_LIST row_taken(mask, set);
  ASSERT_EQ(row_taken.count(), 1u);
  EXPECT_EQ(row_taken[0].shape, 0);
  EXPECT_EQ(row_taken[0].rotation, 2);
}

TEST(TetrisSet, DestructionFreesEveryShape) {
  const uint32_t blocks_before = memory_live_block_count();
  {
    TETRIS_SET set;
    EXPECT_EQ(memory_live_block_count(), blocks_before + 1 + 2 * TETRIS_SHAPE_COUNT);
  }
  EXPECT_EQ(memory_live_block_count(), blocks_before);
}
