#include <gtest/gtest.h>

#include "game/campaign/map/ground_tile.h"
#include "game/display/ground_water/battlefield_ground_stand_in.h"

namespace {

// An open tile (no pieces, no occupants) on a slope rising 1.0 a column.
struct SLOPED_GROUND {
  SLOPED_GROUND() {
    tile.clear();
    for (int32_t x = 0; x < GROUND_TILE_POINTS; ++x) {
      for (int32_t y = 0; y < GROUND_TILE_POINTS; ++y) {
        tile.cell(x, y).piece = GROUND_PIECE_NONE;
        tile.cell(x, y).occupant = -1;
        tile.cell(x, y).height = static_cast<float>(x);
      }
    }
    models.tile = &tile;
    models.set_footprint("house", 3, 1);
  }
  GROUND_TILE tile;
  BATTLEFIELD_GROUND_MODELS models;
};

}  // namespace

TEST(BattlefieldGroundSites, FootprintRotationEdgesAndTakenSquares) {
  struct CASE {
    const char* what;
    int32_t column, row, rotation;
    uint8_t flags;
    int32_t road_column;  // a road piece on square (road_column, 5); -1 none
    int32_t taken;        // squares of (10..12, 5) taken by model 7
    bool valid;
    int32_t anchor_column, anchor_row;
    float extent_x, extent_z;
  };
  const CASE cases[] = {
      {"inside", 10, 5, 0, 0, -1, 0, true, 10, 5, 192.0f, 64.0f},
      {"last column", 29, 5, 0, 0, -1, 0, true, 29, 5, 192.0f, 64.0f},
      {"one past the last column", 30, 5, 0, 0, -1, 0, false, 30, 5, 192.0f, 64.0f},
      {"turned a quarter: sides swap", 31, 29, 1, 0, -1, 0, true, 31, 29, 64.0f, 192.0f},
      {"turned, one row past", 31, 30, 3, 0, -1, 0, false, 31, 30, 64.0f, 192.0f},
      {"negative corner", -1, 5, 0, 0, -1, 0, false, -1, 5, 192.0f, 64.0f},
      {"rotation out of range", 10, 5, 4, 0, -1, 0, false, 10, 5, 192.0f, 64.0f},
      {"centred (bit 5)", 11, 5, 0, GROUND_SITE_CENTRED, -1, 0, true, 10, 5, 192.0f, 64.0f},
      {"on a road piece", 10, 5, 0, 0, 12, 0, false, 10, 5, 192.0f, 64.0f},
      {"road beside it", 10, 5, 0, 0, 13, 0, true, 10, 5, 192.0f, 64.0f},
      {"on a committed model", 10, 5, 0, 0, -1, 1, false, 10, 5, 192.0f, 64.0f},
      {"bit 6: one of three taken", 10, 5, 0, GROUND_SITE_TOUCH_TAKEN, 12, 0, true, 10, 5, 192.0f, 64.0f},
      {"bit 6: two of three taken", 10, 5, 0, GROUND_SITE_TOUCH_TAKEN, 12, 1, false, 10, 5, 192.0f, 64.0f},
  };
  for (const CASE& c : cases) {
    SLOPED_GROUND ground;
    if (c.road_column >= 0) ground.tile.cell(c.road_column, 5).piece = 3;
    for (int32_t k = 0; k < c.taken; ++k) ground.tile.cell(10 + k, 5).occupant = 7;
    GROUND_MODEL_SITE_QUERY query;
    query.model = ground.models.model_for_file("house", 1, 0);
    query.column = c.column;
    query.row = c.row;
    query.rotation = c.rotation;
    query.flags = c.flags;
    GROUND_MODEL_SITE_ANSWER answer;
    EXPECT_EQ(ground.models.evaluate_site(query, answer, 0), c.valid) << c.what;
    EXPECT_EQ(answer.valid, c.valid) << c.what;
    EXPECT_EQ(answer.anchor_column, c.anchor_column) << c.what;
    EXPECT_EQ(answer.anchor_row, c.anchor_row) << c.what;
    EXPECT_FLOAT_EQ(answer.extent_x, c.extent_x) << c.what;
    EXPECT_FLOAT_EQ(answer.extent_z, c.extent_z) << c.what;
  }
}

TEST(BattlefieldGroundSites, ScorePositionAndCommit) {
  SLOPED_GROUND ground;
  GROUND_MODEL_SITE_QUERY query;
  query.model = ground.models.model_for_file("house", 1, 0);
  EXPECT_EQ(ground.models.model_for_file("house", 1, 0), query.model);
  EXPECT_EQ(ground.models.model_for_file("shed", 1, 0), query.model + 1);
  EXPECT_EQ(ground.models.model_at(query.model + 1)->width, 2);  // unlisted: 2 x 2
  query.column = 16;
  query.row = 16;
  query.flags = 0;
  query.placed_count = 4;
  GROUND_MODEL_SITE_ANSWER answer;
  ASSERT_TRUE(ground.models.evaluate_site(query, answer, 0));
  // Corners at heights 16..19: the reference 17.5, off by 1.5, 0.5, 0.5, 1.5.
  EXPECT_FLOAT_EQ(answer.y, 17.5f);
  EXPECT_FLOAT_EQ(answer.score, -1.0f);
  EXPECT_FLOAT_EQ(answer.x, 15360.0f + 1.5f * 64.0f);
  EXPECT_FLOAT_EQ(answer.z, 15360.0f + 0.5f * 64.0f);
  EXPECT_EQ(ground.tile.cell(16, 16).occupant, -1);  // no commit bit

  query.height_allowance = 1.0f;
  ASSERT_TRUE(ground.models.evaluate_site(query, answer, 0));
  EXPECT_FLOAT_EQ(answer.score, -0.25f);

  query.flags = GROUND_SITE_COMMIT;
  ASSERT_TRUE(ground.models.evaluate_site(query, answer, 1));
  for (int32_t c = 16; c < 19; ++c) EXPECT_EQ(ground.tile.cell(c, 16).occupant, 4) << c;
  EXPECT_EQ(ground.tile.cell(19, 16).occupant, -1);
  EXPECT_EQ(ground.tile.cell(16, 17).occupant, -1);
  EXPECT_FALSE(ground.models.evaluate_site(query, answer, 1));  // now taken

  query.model = 99;
  EXPECT_FALSE(ground.models.evaluate_site(query, answer, 0));
  ground.models.tile = nullptr;
  query.model = 0;
  EXPECT_FALSE(ground.models.evaluate_site(query, answer, 0));
}

TEST(BattlefieldGroundSites, ListStoresAtAnIndexOrAppends) {
  GROUND_MODEL_LIST list;
  PLACED_GROUND_MODEL model;
  EXPECT_EQ(model.kind, 6);
  model.kind = 4;
  EXPECT_EQ(list.store(model, -1), 0);
  model.kind = 5;
  EXPECT_EQ(list.store(model, 1), 1);   // at the count: appended
  EXPECT_EQ(list.store(model, 40), 2);  // past the end: appended
  model.kind = 0;
  EXPECT_EQ(list.store(model, 0), 0);  // replaces
  ASSERT_EQ(list.count(), 3);
  EXPECT_EQ(list.at(0)->kind, 0);
  EXPECT_EQ(list.at(1)->kind, 5);
  EXPECT_EQ(list.at(3), nullptr);
  EXPECT_EQ(list.at(-1), nullptr);
}
