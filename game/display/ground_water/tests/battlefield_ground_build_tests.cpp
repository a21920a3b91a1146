// The battlefield ground's build step on the sample campaign (real map build
// and world set-up): road fields from the campaign map, roads of neighbouring
// battlefields crossing their shared side at the same square, and the same
// ground for the same generator state.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/battle/battlefield/battlefield_terrain_stand_in.h"
#include "game/campaign/map/ground_roads.h"
#include "game/campaign/map/ground_tile.h"
#include "game/campaign/map/world_map.h"
#include "game/campaign/world/tests/sample_campaign_test.h"
#include "game/display/ground_water/battlefield_ground_build_stand_in.h"
#include "game/display/ground_water/battlefield_ground_stand_in.h"
#include "zi_dudi/core/random_generator.h"

namespace {

// One built battlefield: its ground tile, placed models and road squares.
struct BUILT_GROUND {
  std::unique_ptr<GROUND_TILE> tile = std::make_unique<GROUND_TILE>();
  BATTLEFIELD_GROUND ground;
  std::vector<int32_t> pieces;  // tile-grid piece of square (x, y) at 32 y + x

  int32_t piece(int32_t x, int32_t y) const { return pieces[static_cast<size_t>(32 * y + x)]; }
};

class BattlefieldGroundBuild : public SAMPLE_CAMPAIGN_TEST {
 protected:
  void TearDown() override {
    battlefield().destroy_terrain();
    GROUND_ROADS::unload();
    SAMPLE_CAMPAIGN_TEST::TearDown();
  }

  static std::unique_ptr<BUILT_GROUND> build(int32_t column, int32_t row, uint32_t seed) {
    auto built = std::make_unique<BUILT_GROUND>();
    RANDOM_GENERATOR random;
    random.seed(seed);
    build_battlefield_ground(built->ground, *built->tile, *get_world_map(), column, row, random);
    for (int32_t y = 0; y < 32; ++y)
      for (int32_t x = 0; x < 32; ++x)
        built->pieces.push_back(battlefield().tile_grid.square_cell(x, y)->piece);
    return built;
  }

  // The square index a side's crossing takes: the first draw, 10 to 20, of
  // the generator seeded with the seeds on both sides of it.
  static int32_t road_crossing(uint16_t seed_a, uint16_t seed_b) {
    RANDOM_GENERATOR side;
    side.seed(static_cast<uint32_t>(seed_a) + seed_b);
    return side.next_in_range(10, 20);
  }
};

}  // namespace

TEST_F(BattlefieldGroundBuild, RoadFieldsFollowTheCampaignRoadTiles) {
  ASSERT_TRUE(build_sample_campaign(7));
  WORLD_MAP& map = *get_world_map();
  for (int32_t x = 0; x < map.width; ++x)
    for (int32_t y = 0; y < map.height; ++y) map.tile(x, y).road_level = 0;
  // An L of road tiles: (9, 6) level 1, (10, 6) level 2, (10, 7) a
  // settlement's tile (level 4).
  map.tile(9, 6).road_level = 1;
  map.tile(10, 6).road_level = 2;
  map.tile(10, 7).road_level = 4;
  struct CASE {
    int32_t column, row;
    bool has_road;
    uint8_t kind;
    bool exits[4];  // y + 1, y - 1, x - 1, x + 1
  } cases[] = {
      {18, 12, true, 'A', {true, false, false, true}},  // south-west quarter of (9, 6)
      {19, 12, true, 'A', {true, false, true, true}},   // its east edge meets (10, 6)
      {20, 13, true, 'B', {true, true, true, true}},    // north-west quarter of (10, 6)
      {21, 13, true, 'B', {true, true, true, false}},   // (11, 6) has no road
      {20, 14, true, 'B', {true, true, false, true}},   // (9, 7) has no road
      {17, 12, false, 'A', {false, false, false, false}},
  };
  for (const CASE& c : cases) {
    auto tile = std::make_unique<GROUND_TILE>();
    tile->fill_from_world_map(map, c.column, c.row, 0, 0, 0);
    set_ground_tile_roads(*tile, map, c.column, c.row);
    SCOPED_TRACE(testing::Message() << c.column << "," << c.row);
    EXPECT_EQ(tile->has_road, c.has_road);
    EXPECT_EQ(tile->road_kind, c.kind);
    for (int32_t side = 0; side < GROUND_SIDE_COUNT; ++side)
      EXPECT_EQ(tile->road_exits[side], c.exits[side]) << side;
    EXPECT_FALSE(tile->has_river);
  }
}

TEST_F(BattlefieldGroundBuild, NeighbourBattlefieldsCrossTheirSharedSideAtTheSameSquare) {
  ASSERT_TRUE(build_sample_campaign(7));
  WORLD_MAP& map = *get_world_map();
  // A road across two campaign tiles along a row, and one up a column.
  map.tile(9, 6).road_level = 1;
  map.tile(10, 6).road_level = 1;
  map.tile(10, 7).road_level = 1;

  // Horizontal: sub-tiles (19, 12) and (20, 12) share the border of tiles
  // (9, 6) and (10, 6).
  auto left = build(19, 12, 5);
  const int32_t across = road_crossing(map.sub_tile(19, 12).seed, map.sub_tile(20, 12).seed);
  EXPECT_TRUE(left->tile->road_exits[GROUND_SIDE_X_PLUS]);
  EXPECT_TRUE(is_road_piece(left->piece(31, across))) << across;
  auto right = build(20, 12, 5);
  EXPECT_TRUE(right->tile->road_exits[GROUND_SIDE_X_MINUS]);
  EXPECT_TRUE(is_road_piece(right->piece(0, across))) << across;

  // Vertical: sub-tiles (21, 13) and (21, 14) share the border of tiles
  // (10, 6) and (10, 7).
  auto low = build(21, 13, 5);
  const int32_t up = road_crossing(map.sub_tile(21, 13).seed, map.sub_tile(21, 14).seed);
  EXPECT_TRUE(low->tile->road_exits[GROUND_SIDE_Y_PLUS]);
  EXPECT_TRUE(is_road_piece(low->piece(up, 31))) << up;
  auto high = build(21, 14, 5);
  EXPECT_TRUE(high->tile->road_exits[GROUND_SIDE_Y_MINUS]);
  EXPECT_TRUE(is_road_piece(high->piece(up, 0))) << up;

  // Row and column 32 hold no piece after the roads are finalised.
  for (int32_t i = 0; i <= 32; ++i) {
    EXPECT_EQ(battlefield().tile_grid.square_cell(32, i)->piece, ROAD_PIECE_NONE) << i;
    EXPECT_EQ(battlefield().tile_grid.square_cell(i, 32)->piece, ROAD_PIECE_NONE) << i;
  }
}

TEST_F(BattlefieldGroundBuild, TheSameSeedGivesTheSameGround) {
  ASSERT_TRUE(build_sample_campaign(7));
  WORLD_MAP& map = *get_world_map();
  map.tile(10, 6).road_level = 2;
  map.tile(11, 6).road_level = 2;
  map.tile(10, 7).road_level = 2;
  auto first = build(21, 13, 99);
  auto second = build(21, 13, 99);
  EXPECT_EQ(first->pieces, second->pieces);
  int32_t roads = 0;
  for (int32_t piece : first->pieces) roads += is_road_piece(piece) ? 1 : 0;
  EXPECT_GT(roads, 0);
  // The sample's landscape tables place models on this tile.
  EXPECT_GT(first->ground.placed.count(), 0);
  ASSERT_EQ(first->ground.placed.count(), second->ground.placed.count());
  for (int32_t i = 0; i < first->ground.placed.count(); ++i) {
    const PLACED_GROUND_MODEL& a = *first->ground.placed.at(i);
    const PLACED_GROUND_MODEL& b = *second->ground.placed.at(i);
    EXPECT_EQ(a.kind, b.kind) << i;
    EXPECT_EQ(a.underlay, b.underlay) << i;
    EXPECT_EQ(a.rotation, b.rotation) << i;
    EXPECT_EQ(a.x, b.x) << i;
    EXPECT_EQ(a.z, b.z) << i;
  }
  for (int32_t a = 0; a <= 32; ++a)
    for (int32_t b = 0; b <= 32; ++b) {
      ASSERT_EQ(first->tile->cell(a, b).noise, second->tile->cell(a, b).noise);
      ASSERT_EQ(first->tile->cell(a, b).occupant, second->tile->cell(a, b).occupant);
    }
}
