// The ground tile filled from a hand-made 3 x 2 campaign map (6 x 4
// sub-tiles, seed of sub-tile (c, r) = 1000 r + 10 c + 1): neighbour seeds
// at the edges, border agreement between neighbours, cell resets, normals
// and the campaign facts.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "game/campaign/map/ground_tile.h"
#include "game/campaign/map/world_map.h"
#include "game/campaign/world/faction.h"
#include "zi_dudi/core/random_generator.h"

namespace {

uint16_t seed_of(int32_t column, int32_t row) { return static_cast<uint16_t>(1000 * row + 10 * column + 1); }

struct FILL_MAP {
  FILL_MAP() {
    map.set_size(3, 2, 2);
    for (int32_t r = 0; r < map.sub_tile_rows(); ++r)
      for (int32_t c = 0; c < map.sub_tile_columns(); ++c) map.sub_tile(c, r).seed = seed_of(c, r);
  }
  std::unique_ptr<GROUND_TILE> fill(int32_t column, int32_t row) const {
    auto tile = std::make_unique<GROUND_TILE>();
    tile->fill_from_world_map(map, column, row, 0, 0, 0);
    return tile;
  }
  WORLD_MAP map;
};

}  // namespace

TEST(GroundTileFill, NeighbourSeedsTakeTheCentreOffTheMapDiagonalsIncluded) {
  FILL_MAP m;
  struct CASE {
    int32_t column, row;
    // Expected (column, row) of each slot: row + 1 (c - 1, c, c + 1),
    // row 0, row - 1; -1 marks the centre's seed standing in.
    int32_t at[9][2];
  } cases[] = {
      {2, 1, {{1, 2}, {2, 2}, {3, 2}, {1, 1}, {2, 1}, {3, 1}, {1, 0}, {2, 0}, {3, 0}}},
      {0, 0, {{-1, -1}, {0, 1}, {1, 1}, {-1, -1}, {0, 0}, {1, 0}, {-1, -1}, {-1, -1}, {-1, -1}}},
      {5, 3, {{-1, -1}, {-1, -1}, {-1, -1}, {4, 3}, {5, 3}, {-1, -1}, {4, 2}, {5, 2}, {-1, -1}}},
      {0, 2, {{-1, -1}, {0, 3}, {1, 3}, {-1, -1}, {0, 2}, {1, 2}, {-1, -1}, {0, 1}, {1, 1}}},
      {5, 0, {{4, 1}, {5, 1}, {-1, -1}, {4, 0}, {5, 0}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}}},
  };
  for (const CASE& c : cases) {
    auto tile = m.fill(c.column, c.row);
    for (int i = 0; i < 9; ++i) {
      const uint16_t expected = c.at[i][0] < 0 ? seed_of(c.column, c.row) : seed_of(c.at[i][0], c.at[i][1]);
      EXPECT_EQ(tile->neighbour_seeds[i], expected) << c.column << "," << c.row << " slot " << i;
    }
    EXPECT_EQ(tile->tile_x, static_cast<uint32_t>(c.column >> 1));
    EXPECT_EQ(tile->tile_z, static_cast<uint32_t>(c.row >> 1));
  }
}

TEST(GroundTileFill, NeighboursAgreeAlongTheirSharedEdgesAndCorners) {
  FILL_MAP m;
  // The four sub-tiles around the point between (2..3, 1..2), and a
  // neighbour pair on the map's west edge.
  auto low_left = m.fill(2, 1), low_right = m.fill(3, 1), high_left = m.fill(2, 2), high_right = m.fill(3, 2);
  for (int32_t b = 1; b <= 31; ++b) {
    EXPECT_EQ(low_left->cell(32, b).noise, low_right->cell(0, b).noise) << b;
    EXPECT_EQ(high_left->cell(32, b).noise, high_right->cell(0, b).noise) << b;
  }
  for (int32_t a = 1; a <= 31; ++a) {
    EXPECT_EQ(low_left->cell(a, 32).noise, high_left->cell(a, 0).noise) << a;
    EXPECT_EQ(low_right->cell(a, 32).noise, high_right->cell(a, 0).noise) << a;
  }
  const uint16_t shared = low_left->cell(32, 32).noise;
  EXPECT_EQ(shared, static_cast<uint16_t>(seed_of(2, 1) + seed_of(3, 1) + seed_of(2, 2) + seed_of(3, 2)));
  EXPECT_EQ(low_right->cell(0, 32).noise, shared);
  EXPECT_EQ(high_left->cell(32, 0).noise, shared);
  EXPECT_EQ(high_right->cell(0, 0).noise, shared);
  // The other corners of one edge are shared by two tiles as well.
  EXPECT_EQ(low_left->cell(32, 0).noise, low_right->cell(0, 0).noise);
  EXPECT_EQ(high_left->cell(0, 32).noise, m.fill(1, 2)->cell(32, 32).noise);

  // The sides draw from generators of their own: the first inner point of
  // each side is the first value of the side's seed sum; the first inner
  // cell is the centre seed's first value.
  auto first = [](uint32_t seed) {
    RANDOM_GENERATOR generator;
    generator.seed(seed);
    return static_cast<uint16_t>(generator.next());
  };
  EXPECT_EQ(low_left->cell(1, 1).noise, first(seed_of(2, 1)));
  EXPECT_EQ(low_left->cell(1, 0).noise, first(seed_of(2, 1) + seed_of(2, 0)));
  EXPECT_EQ(low_left->cell(1, 32).noise, first(seed_of(2, 1) + seed_of(2, 2)));
  EXPECT_EQ(low_left->cell(0, 1).noise, first(seed_of(2, 1) + seed_of(1, 1)));
  EXPECT_EQ(low_left->cell(32, 1).noise, first(seed_of(2, 1) + seed_of(3, 1)));

  // On the west edge the missing neighbours, diagonals included, are the
  // centre itself.
  auto west = m.fill(0, 1);
  EXPECT_EQ(west->cell(0, 1).noise, first(2u * seed_of(0, 1)));
  EXPECT_EQ(west->cell(0, 0).noise, static_cast<uint16_t>(3 * seed_of(0, 1) + seed_of(0, 0)));
}

TEST(GroundTileFill, CellsAreResetAndNormalsFollowTheHeights) {
  FILL_MAP m;
  auto tile = std::make_unique<GROUND_TILE>();
  tile->cell(4, 4).tag = 7;
  tile->cell(4, 4).aux_a = 9;
  // A slope rising 32 units a cell along a, flat along b.
  for (int32_t a = 0; a < GROUND_TILE_POINTS; ++a)
    for (int32_t b = 0; b < GROUND_TILE_POINTS; ++b) tile->cell(a, b).height = 32.0f * static_cast<float>(a);
  tile->fill_from_world_map(m.map, 1, 1, 5, 2, 3);
  EXPECT_EQ(tile->climate, 5);
  EXPECT_EQ(tile->offset_x, 64u);
  EXPECT_EQ(tile->offset_z, 96u);
  for (int32_t a = 0; a < GROUND_TILE_POINTS; ++a)
    for (int32_t b = 0; b < GROUND_TILE_POINTS; ++b) {
      const GROUND_TILE_CELL& c = tile->cell(a, b);
      ASSERT_EQ(c.aux_b, 255);
      ASSERT_EQ(c.piece, GROUND_PIECE_NONE);
      ASSERT_EQ(c.occupant, -1);
      ASSERT_EQ(c.ground_class, 3);
      ASSERT_EQ(c.aux_d, 0);
      ASSERT_EQ(c.aux_e, 0);
      ASSERT_EQ(c.aux_f, 0);
      const bool border = a == 0 || b == 0 || a == 32 || b == 32;
      // d = -(64 / 2) / 64 = -0.5 along a: (-0.5, 1, 0) / sqrt(1.25).
      ASSERT_FLOAT_EQ(c.normal[0], border ? 0.0f : -0.5f / std::sqrt(1.25f)) << a << "," << b;
      ASSERT_FLOAT_EQ(c.normal[1], border ? 1.0f : 1.0f / std::sqrt(1.25f));
      ASSERT_EQ(c.normal[2], 0.0f);
    }
  EXPECT_EQ(tile->cell(4, 4).tag, 7);  // cleared by the caller, not by the fill
  EXPECT_EQ(tile->cell(4, 4).aux_a, 9);
}

TEST(GroundTileFill, CampaignFactsComeFromTheTileAndItsRegion) {
  FILL_MAP m;
  FACTION owner(2);
  owner.culture = 3;
  // Region 1 (owned, farming level 2) holds the tiles of column 1.
  m.map.regions[1].owner = &owner;
  m.map.regions[1].set_farming_level(2);
  for (int32_t z = 0; z < 2; ++z) m.map.tile(1, z).region = 1;
  struct CASE {
    int32_t tile_x, tile_z, ground_type;
    bool no_forest;
    uint8_t centre_farm_level;
    int32_t forest, region_culture, farm_level;
    bool centre_farmed;
  } cases[] = {
      {0, 0, 7, false, 0, 3, 7, 0, false},  // dense forest, unowned region
      {0, 1, 8, false, 1, 1, 7, 0, false},  // sparse forest; farming level 0 holds no farm
      {1, 0, 8, true, 1, 0, 3, 2, true},    // no_forest wins over forest ground
      {1, 1, 0, false, 3, 0, 3, 2, false},  // farm above the region's level
      {2, 1, 3, false, 0, 0, 7, 0, false},
  };
  for (const CASE& c : cases) {
    TILE& t = m.map.tile(c.tile_x, c.tile_z);
    t.ground_type = c.ground_type;
    t.no_forest = c.no_forest ? 1 : 0;
    m.map.vertex(2 * c.tile_x + 1, 2 * c.tile_z + 1).farm_level = c.centre_farm_level;
    // Every sub-tile of the campaign tile reports the same facts.
    for (int32_t q = 0; q < 4; ++q) {
      auto tile = m.fill(2 * c.tile_x + (q & 1), 2 * c.tile_z + (q >> 1));
      SCOPED_TRACE(testing::Message() << c.tile_x << "," << c.tile_z << " quarter " << q);
      EXPECT_EQ(tile->ground_type, c.ground_type);
      EXPECT_EQ(tile->forest_density, c.forest);
      EXPECT_EQ(tile->region_culture, c.region_culture);
      EXPECT_EQ(tile->settlement_culture, 7);  // no settlement in either region
      EXPECT_EQ(tile->farm_level, c.farm_level);
      EXPECT_EQ(tile->centre_farmed, c.centre_farmed);
      EXPECT_FALSE(tile->has_watchtower);
    }
  }
}
