#include <gtest/gtest.h>

#include "game/battle/battlefield/battlefield_terrain_stand_in.h"

TEST(BattlefieldTerrain, TileGridCellsAndSquares) {
  BATTLEFIELD_TILE_GRID grid;
  grid.create(32);
  EXPECT_FALSE(grid.usable());
  EXPECT_EQ(grid.square_cell(0, 0), nullptr);
  grid.create(65);  // step 2
  ASSERT_TRUE(grid.usable());
  EXPECT_EQ(grid.step(), 2);
  const BATTLEFIELD_TILE_CELL& cell = *grid.square_cell(3, 5);
  EXPECT_EQ(&cell, &grid.cells[10 * 65 + 6]);
  EXPECT_EQ(cell.occupant, -1);
  EXPECT_EQ(cell.value_b, 0);
  EXPECT_EQ(cell.value_c, -1);
  EXPECT_EQ(cell.piece, 255);
  EXPECT_EQ(cell.ground_class, 3);
  EXPECT_NE(grid.square_cell(32, 32), nullptr);
  EXPECT_EQ(grid.square_cell(33, 0), nullptr);
  EXPECT_EQ(grid.square_cell(0, -1), nullptr);
}

TEST(BattlefieldTerrain, PointPositionsAndLeafValues) {
  struct CASE {
    int32_t x, y;
    POINT_2D offset;
    POINT_2D expected;
  };
  const CASE cases[] = {
      {16, 16, {0.0f, 0.0f}, {0.0f, 0.0f}},        // the centre point
      {0, 0, {0.0f, 0.0f}, {-1024.0f, -1024.0f}},  // lower corner of the tile
      {31, 31, {1.0f, 1.0f}, {1024.0f, 1024.0f}},  // upper corner
      {3, 20, {0.5f, 0.5f}, {-800.0f, 288.0f}},    // a square's centre: 32 + 64 (x - 16)
      {5, 0, {1.0f, 0.5f}, {-640.0f, -992.0f}},    // midpoint of a side
  };
  for (const CASE& c : cases) {
    POINT_2D out{7.0f, 7.0f};
    battlefield_point_position(out, c.x, c.y, c.offset);
    EXPECT_FLOAT_EQ(out.x, c.expected.x) << c.x << "," << c.y;
    EXPECT_FLOAT_EQ(out.y, c.expected.y) << c.x << "," << c.y;
  }

  BATTLEFIELD field;
  field.create_terrain(battlefield_test_height);
  ASSERT_EQ(field.levels.size(), 1u);
  EXPECT_EQ(field.levels[0].number, 9);
  EXPECT_FLOAT_EQ(field.levels[0].height(2, 3), battlefield_test_height(2, 3));
  EXPECT_FLOAT_EQ(field.levels[0].height(33, 0), 0.0f);
  EXPECT_EQ(field.leaf_value_at(-800.0f, 288.0f), 1);
  field.clear_leaf_value_at(-800.0f, 288.0f);
  EXPECT_EQ(field.leaf_value_at(-800.0f, 288.0f), 0);
  EXPECT_EQ(field.leaf_value_at(-736.0f, 288.0f), 1);
  field.clear_leaf_value_at(5000.0f, 0.0f);  // off the battlefield: nothing
  EXPECT_EQ(field.leaf_value_at(5000.0f, 0.0f), -1);
}
