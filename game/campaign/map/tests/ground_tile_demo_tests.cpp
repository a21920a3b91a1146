// The ground tiles of the sample campaign, built through the real map build
// and world set-up: neighbouring sub-tiles' seeds and borders, and the
// campaign facts of a settlement's and a watchtower's tiles.
#include <gtest/gtest.h>

#include <memory>

#include "game/campaign/map/battle_site_marker.h"
#include "game/campaign/map/ground_tile.h"
#include "game/campaign/map/world_map.h"
#include "game/campaign/settlement/settlement_stand_in.h"
#include "game/campaign/world/faction.h"
#include "game/campaign/world/tests/sample_campaign_test.h"
#include "game/db/campaign/faction_db.h"

namespace {

class GroundTileDemo : public SAMPLE_CAMPAIGN_TEST {
 protected:
  std::unique_ptr<GROUND_TILE> fill(int32_t column, int32_t row) const {
    auto tile = std::make_unique<GROUND_TILE>();
    tile->clear();
    tile->clear_tags();
    tile->fill_from_world_map(*get_world_map(), column, row, get_world_map()->vertex(column, row).climate, 0,
                              0);
    return tile;
  }
};

}  // namespace

TEST_F(GroundTileDemo, NeighbourSubTilesShareSeedsEdgesAndCorners) {
  ASSERT_TRUE(build_sample_campaign(7));
  const WORLD_MAP& map = *get_world_map();
  ASSERT_EQ(map.sub_tile_columns(), 48);
  ASSERT_EQ(map.sub_tile_rows(), 32);
  const auto seed = [&map](int32_t c, int32_t r) { return map.sub_tile(c, r).seed; };

  // Sub-tiles inside the map (two of one campaign tile and one across a
  // tile border) and on its corner.
  struct CASE {
    int32_t column, row;
  } cases[] = {{20, 11}, {21, 11}, {0, 0}, {47, 31}};
  for (const CASE& c : cases) {
    auto tile = fill(c.column, c.row);
    const auto expected = [&](int32_t dx, int32_t dz) {
      const int32_t x = c.column + dx, z = c.row + dz;
      return x >= 0 && z >= 0 && x < 48 && z < 32 ? seed(x, z) : seed(c.column, c.row);
    };
    const uint16_t want[9] = {expected(-1, 1),  expected(0, 1),  expected(1, 1),
                              expected(-1, 0),  expected(0, 0),  expected(1, 0),
                              expected(-1, -1), expected(0, -1), expected(1, -1)};
    for (int i = 0; i < 9; ++i)
      EXPECT_EQ(tile->neighbour_seeds[i], want[i]) << c.column << "," << c.row << " " << i;
  }

  // Horizontal pairs inside one campaign tile and across a tile border, a
  // vertical pair across a tile border.
  for (int32_t column : {20, 21}) {
    auto left = fill(column, 11), right = fill(column + 1, 11);
    for (int32_t b = 0; b <= 32; ++b)
      EXPECT_EQ(left->cell(32, b).noise, right->cell(0, b).noise) << column << " " << b;
  }
  auto low = fill(21, 11), high = fill(21, 12);
  for (int32_t a = 0; a <= 32; ++a) EXPECT_EQ(low->cell(a, 32).noise, high->cell(a, 0).noise) << a;
  // The four sub-tiles around one point agree on it.
  auto diagonal = fill(22, 12);
  EXPECT_EQ(low->cell(32, 32).noise, diagonal->cell(0, 0).noise);
  // Different sub-tiles do not share their inner noise.
  EXPECT_FALSE(low->cell(16, 16).noise == high->cell(16, 16).noise &&
               low->cell(5, 9).noise == high->cell(5, 9).noise);
}

TEST_F(GroundTileDemo, SettlementWatchtowerAndBattleSiteTilesCarryTheirFacts) {
  ASSERT_TRUE(build_sample_campaign(7));
  const WORLD_MAP& map = *get_world_map();
  int32_t checked = 0;
  for (const MAP_REGION& region : map.used_regions()) {
    if (!region.settlement || region.settlement->get_owner() == MAP_NO_FACTION || !region.owner) continue;
    auto tile = fill(2 * region.settlement_x + 1, 2 * region.settlement_y);
    EXPECT_EQ(tile->tile_x, static_cast<uint32_t>(region.settlement_x));
    EXPECT_EQ(tile->settlement_culture, faction_db().culture_of(region.settlement->get_owner()));
    EXPECT_NE(tile->settlement_culture, 7);
    EXPECT_EQ(tile->region_culture, region.owner->culture);
    EXPECT_EQ(tile->farm_level, static_cast<int32_t>(region.farming_level));
    EXPECT_EQ(tile->ground_type, map.tile(region.settlement_x, region.settlement_y).ground_type);
    EXPECT_FALSE(tile->has_watchtower);
    ++checked;
  }
  EXPECT_GT(checked, 0);

  // The sample's watchtower stands on tile (5, 4); every quarter sees it.
  for (int32_t q = 0; q < 4; ++q) EXPECT_TRUE(fill(10 + (q & 1), 8 + (q >> 1))->has_watchtower) << q;
  EXPECT_FALSE(fill(12, 8)->has_watchtower);

  // A famous battle fought on tile (7, 5) marks its four quarters.
  EXPECT_FALSE(fill(14, 10)->has_battle_site);
  FAMOUS_BATTLE_DETAIL battle;
  battle.x = 7;
  battle.y = 5;
  battle.size = 100000;
  famous_battle_sites().add_site(battle);
  ASSERT_TRUE(famous_battle_sites().has_site_at(7, 5));
  for (int32_t q = 0; q < 4; ++q) EXPECT_TRUE(fill(14 + (q & 1), 10 + (q >> 1))->has_battle_site) << q;
  EXPECT_FALSE(fill(16, 10)->has_battle_site);
  famous_battle_sites().clear();
}
