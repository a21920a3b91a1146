#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "game/campaign/map/world_map.h"
#include "game/campaign/strategy_map/strategy_map_stand_in.h"
#include "game/util/enums/enum_settlement.h"

namespace {

std::vector<int32_t> listed(const DYNAMIC_ARRAY<int32_t>& list) { return {list.begin(), list.end()}; }

// Maps painted by hand: rows of region digits, the top row (y = height - 1)
// first. Sea regions get sea_shallow ground, land regions fertile_low.
class REGION_ANALYSIS : public ::testing::Test {
 protected:
  void SetUp() override {
    set_world_map(&map);
    set_strategy_map(&strategy);
  }
  void TearDown() override {
    set_world_map(nullptr);
    set_strategy_map(nullptr);
  }
  void paint(std::initializer_list<const char*> rows, std::initializer_list<int32_t> sea = {}) {
    const int32_t height = static_cast<int32_t>(rows.size());
    const int32_t width = static_cast<int32_t>(std::strlen(*rows.begin()));
    int32_t count = 0;
    for (const char* row : rows) {
      for (const char* c = row; *c != '\0'; ++c) count = std::max(count, *c - '0' + 1);
    }
    ASSERT_TRUE(map.set_size(width, height, count));
    for (MAP_REGION& region : map.regions) region.is_sea = 0;
    for (int32_t region : sea) map.regions[region].is_sea = 1;
    int32_t y = height - 1;
    for (const char* row : rows) {
      for (int32_t x = 0; x < width; ++x) {
        TILE& tile = map.tile(x, y);
        tile.region = row[x] - '0';
        tile.ground_type = map.regions[tile.region].is_sea ? SGT_SEA_SHALLOW : SGT_FERTILE_LOW;
      }
      --y;
    }
    map.list_region_tiles();
  }
  int32_t at(int32_t x, int32_t y) const { return map.tile_index(x, y); }
  void block(int32_t x, int32_t y) { map.tile(x, y).blocked_directions = TILE_IMPASSABLE; }
  // The border bits of every tile, one digit per tile (region_border 1,
  // coastal_land 2, coastal_sea 4), the top row first.
  std::vector<std::string> border_bits() const {
    std::vector<std::string> rows;
    for (int32_t y = map.height - 1; y >= 0; --y) {
      std::string row;
      for (int32_t x = 0; x < map.width; ++x) {
        const TILE& tile = map.tile(x, y);
        row += static_cast<char>('0' + tile.region_border + 2 * tile.coastal_land + 4 * tile.coastal_sea);
      }
      rows.push_back(row);
    }
    return rows;
  }

  WORLD_MAP map;
  STRATEGY_MAP strategy;
};

// Region 0 in the upper left, 1 in the upper right, sea 2 along the bottom.
// Expected values follow the pair walk by hand: rows from the top, each tile
// with its right, upper right, lower and lower right partners.
TEST_F(REGION_ANALYSIS, NeighboursBorderBitsAndCoastTiles) {
  paint({"0011", "0011", "2222"}, {2});
  map.build_region_neighbours();

  struct RECORD {
    int32_t region, neighbour;
    std::vector<int32_t> border;
  };
  const RECORD expected[] = {
      {0, 1, {9, 5}}, {0, 2, {4, 5}}, {1, 0, {10, 6}}, {1, 2, {6, 7}}, {2, 0, {0, 1, 2}}, {2, 1, {2, 3, 1}},
  };
  // Records in the order their regions were first met.
  std::vector<std::vector<int32_t>> order(3);
  for (int32_t r = 0; r < 3; ++r) {
    for (const REGION_NEIGHBOUR& record : map.regions[r].neighbours) {
      order[r].push_back(record.index);
      EXPECT_EQ(record.region, &map.regions[record.index]);
    }
  }
  EXPECT_EQ(order, (std::vector<std::vector<int32_t>>{{1, 2}, {0, 2}, {0, 1}}));
  for (const RECORD& record : expected) {
    const REGION_NEIGHBOUR* found = map.regions[record.region].find_neighbour_record(record.neighbour);
    ASSERT_NE(found, nullptr) << record.region << " -> " << record.neighbour;
    EXPECT_EQ(listed(found->border_tiles), record.border) << record.region << " -> " << record.neighbour;
  }

  // Tile 7, the last column's coast, meets its sea only as the second of a
  // pair (its sea below is never paired): coastal, but not in coast_tiles.
  EXPECT_EQ(border_bits(), (std::vector<std::string>{"0110", "2332", "4444"}));
  auto coast = [&](int32_t region) {
    std::vector<int32_t> tiles;
    for (const COAST_TILE& entry : map.regions[region].coast_tiles) {
      EXPECT_EQ(entry.cost, -1.0f);
      EXPECT_EQ(entry.sea_tile, 999);
      tiles.push_back(entry.tile);
    }
    return tiles;
  };
  EXPECT_EQ(coast(0), (std::vector<int32_t>{4, 5}));
  EXPECT_EQ(coast(1), (std::vector<int32_t>{6}));
  EXPECT_TRUE(coast(2).empty());

  // Run again on the built map: bits, records and coast tiles come out the
  // same, not doubled.
  map.tile(0, 0).region_border = 1;
  map.build_region_neighbours();
  EXPECT_EQ(border_bits(), (std::vector<std::string>{"0110", "2332", "4444"}));
  EXPECT_EQ(map.regions[0].neighbours.count(), 2u);
  EXPECT_EQ(coast(0), (std::vector<int32_t>{4, 5}));
}

TEST_F(REGION_ANALYSIS, RegionsTouchingOnlyAtACornerAreNeighbours) {
  struct CASE {
    std::initializer_list<const char*> rows;
    int32_t tile_of_0, tile_of_1;
  };
  const CASE cases[] = {
      {{"02", "21"}, 2, 1},  // 1 lies to the lower right of 0
      {{"21", "02"}, 0, 3},  // 1 lies to the upper right of 0
  };
  for (const CASE& test : cases) {
    paint(test.rows);
    map.build_region_neighbours();
    const REGION_NEIGHBOUR* zero_to_one = map.regions[0].find_neighbour_record(1);
    const REGION_NEIGHBOUR* one_to_zero = map.regions[1].find_neighbour_record(0);
    ASSERT_NE(zero_to_one, nullptr) << *test.rows.begin();
    ASSERT_NE(one_to_zero, nullptr) << *test.rows.begin();
    EXPECT_EQ(listed(zero_to_one->border_tiles), std::vector<int32_t>{test.tile_of_0});
    EXPECT_EQ(listed(one_to_zero->border_tiles), std::vector<int32_t>{test.tile_of_1});
    EXPECT_EQ(map.tile(0, 0).region_border, 1);
  }
}

TEST(RegionNeighbour, BorderTilePositionsCountFromOne) {
  REGION_NEIGHBOUR record;
  EXPECT_EQ(record.add_border_tile(40), 1u);
  EXPECT_EQ(record.add_border_tile(12), 2u);
  EXPECT_EQ(record.add_border_tile(40), 1u);
  EXPECT_EQ(listed(record.border_tiles), (std::vector<int32_t>{40, 12}));
}

TEST(MapRegion, NewRecordsCarryTheirStartingValues) {
  MAP_REGION region;
  for (int32_t i = 0; i < 9; ++i) region.append_neighbour().index = i;  // grows past 8
  const REGION_NEIGHBOUR& neighbour = region.neighbours[8];
  EXPECT_EQ(neighbour.region, nullptr);
  EXPECT_EQ(neighbour.route_cost, -1.0f);
  EXPECT_EQ(neighbour.indirect, 0);
  EXPECT_EQ(neighbour.road, nullptr);
  EXPECT_EQ(neighbour.spare, 0);
  EXPECT_TRUE(neighbour.border_tiles.empty());
  EXPECT_EQ(neighbour.midpoint_tiles.capacity(), 8u);
  EXPECT_EQ(region.neighbours[3].index, 3);

  region.reserve_sea_connections(12);
  EXPECT_EQ(region.sea_connections.capacity(), 12u);
  region.reserve_sea_connections(2);
  EXPECT_EQ(region.sea_connections.capacity(), 12u);
  const SEA_CONNECTION& connection = region.append_sea_connection();
  EXPECT_EQ(connection.region, -1);
  EXPECT_EQ(connection.sea_region, -1);
  EXPECT_EQ(connection.cost, -1.0f);
  EXPECT_EQ(connection.length, -1.0f);
  EXPECT_EQ(connection.income, 0);
  EXPECT_EQ(connection.partner_income, 0);
  EXPECT_EQ(connection.display_path.capacity(), 64u);
  EXPECT_EQ(connection.display_id, -1);
}

// Land region 1 (settlement at (4, 1)) across sea 2 from region 0; costs by
// land from the settlement are steps of the flood, 1.0 each.
TEST_F(REGION_ANALYSIS, SeaConnectionTilesKeepAscendingCostAndTheCache) {
  paint({"002111", "002111", "002111"}, {2});
  map.regions[1].settlement_x = 4;
  map.regions[1].settlement_y = 1;
  DYNAMIC_ARRAY<SEA_COST_CACHE_ENTRY> cache;
  MAP_REGION& from = map.regions[0];

  // A tile the settlement cannot reach by land makes no connection.
  block(3, 2);
  from.add_sea_connection(map.regions[1], at(3, 2), 2, cache);
  EXPECT_TRUE(from.sea_connections.empty());
  EXPECT_TRUE(cache.empty());
  map.tile(3, 2).blocked_directions = 0;
  strategy.clear_extents();

  auto tiles = [&] {
    std::vector<std::pair<int32_t, float>> out;
    for (const COASTAL_TILE_COST& entry : from.sea_connections[0].coastal_tiles)
      out.emplace_back(entry.tile, entry.cost);
    return out;
  };
  from.add_sea_connection(map.regions[1], at(3, 1), 2, cache);  // cost 1
  from.add_sea_connection(map.regions[1], at(3, 2), 2, cache);  // cost 1, after the equal one
  ASSERT_EQ(from.sea_connections.count(), 1u);
  EXPECT_EQ(from.sea_connections[0].region, 1);
  EXPECT_EQ(from.sea_connections[0].sea_region, 2);
  EXPECT_EQ(from.sea_connections[0].cost, -1.0f);
  EXPECT_EQ(from.sea_connections[0].length, -1.0f);
  EXPECT_EQ(from.sea_connections[0].display_id, -1);
  from.add_sea_connection(map.regions[1], at(3, 1), 2, cache);  // listed already
  // A cost in the cache is taken as it stands and not cached again.
  cache.append(SEA_COST_CACHE_ENTRY{3, 0, 0.5f});
  from.add_sea_connection(map.regions[1], at(3, 0), 2, cache);
  EXPECT_EQ(tiles(),
            (std::vector<std::pair<int32_t, float>>{{at(3, 0), 0.5f}, {at(3, 1), 1.0f}, {at(3, 2), 1.0f}}));
  ASSERT_EQ(cache.count(), 3u);
  EXPECT_EQ(cache[0].x, 3);
  EXPECT_EQ(cache[0].y, 1);
  EXPECT_EQ(cache[0].cost, 1.0f);
  EXPECT_EQ(cache[1].y, 2);

  // Another region reaching a cached tile takes the cached cost even when
  // the land reach would now fail.
  block(3, 1);
  strategy.clear_extents();
  MAP_REGION& other = map.regions[2];
  other.add_sea_connection(map.regions[1], at(3, 1), 2, cache);
  ASSERT_EQ(other.sea_connections.count(), 1u);
  EXPECT_EQ(other.sea_connections[0].coastal_tiles[0].cost, 1.0f);
  EXPECT_EQ(cache.count(), 3u);
}

// Region 0 with its port at (1, 1) across sea 2 from region 1 (settlement
// (6, 2)) and region 3 (settlement (6, 0)). The port's sea reach lists the
// far shore row by row from the bottom: (5, 0) of region 3, then (5, 1) and
// (5, 2) of region 1, each one step from its settlement.
TEST_F(REGION_ANALYSIS, SeaConnectionsToTheShoresThePortReaches) {
  paint({"0022211", "0022211", "0022233"}, {2});
  map.regions[0].port_x = 1;
  map.regions[0].port_y = 1;
  map.regions[1].settlement_x = 6;
  map.regions[1].settlement_y = 2;
  map.regions[3].settlement_x = 6;
  map.regions[3].settlement_y = 0;
  map.build_region_neighbours();
  DYNAMIC_ARRAY<SEA_COST_CACHE_ENTRY> cache;
  map.regions[0].find_sea_connections(cache);

  struct CONNECTION {
    int32_t region;
    std::vector<std::pair<int32_t, float>> tiles;
  };
  const CONNECTION expected[] = {
      {3, {{at(5, 0), 1.0f}}},
      {1, {{at(5, 1), 1.0f}, {at(5, 2), 1.0f}}},
  };
  const DYNAMIC_ARRAY<SEA_CONNECTION>& found = map.regions[0].sea_connections;
  ASSERT_EQ(found.count(), 2u);
  for (uint32_t i = 0; i < 2; ++i) {
    EXPECT_EQ(found[i].region, expected[i].region) << i;
    EXPECT_EQ(found[i].sea_region, 2) << i;
    std::vector<std::pair<int32_t, float>> tiles;
    for (const COASTAL_TILE_COST& entry : found[i].coastal_tiles) tiles.emplace_back(entry.tile, entry.cost);
    EXPECT_EQ(tiles, expected[i].tiles) << i;
  }
  ASSERT_EQ(cache.count(), 3u);
  EXPECT_EQ(cache[2].x, 5);
  EXPECT_EQ(cache[2].y, 2);
  // The sea is no region to trade with; nor are the regions with no port.
  for (int32_t r : {1, 2, 3}) {
    map.regions[r].find_sea_connections(cache);
    EXPECT_TRUE(map.regions[r].sea_connections.empty()) << r;
  }
}

TEST_F(REGION_ANALYSIS, SeaConnectionsOnlyFromARegionWithPortAndSea) {
  struct CASE {
    const char* what;
    std::initializer_list<const char*> rows;
    std::initializer_list<int32_t> sea;
    Point port;
  };
  const CASE cases[] = {
      {"no sea neighbour", {"0011", "0011"}, {}, {1, 1}},
      {"no port", {"0211", "0211"}, {2}, {0, 0}},
  };
  for (const CASE& test : cases) {
    paint(test.rows, test.sea);
    map.regions[0].port_x = test.port.x;
    map.regions[0].port_y = test.port.y;
    map.regions[1].settlement_x = 3;
    map.build_region_neighbours();
    DYNAMIC_ARRAY<SEA_COST_CACHE_ENTRY> cache;
    map.regions[0].find_sea_connections(cache);
    EXPECT_TRUE(map.regions[0].sea_connections.empty()) << test.what;
    EXPECT_TRUE(cache.empty()) << test.what;
    strategy.clear_extents();
  }
}

TEST_F(REGION_ANALYSIS, CoastEndsAreTheTwoSeaTilesFarthestApart) {
  struct CASE {
    const char* what;
    std::initializer_list<const char*> rows;
    std::function<void()> arrange;
    std::vector<int32_t> ends;
  };
  const CASE cases[] = {
      {"a coast along the sea: its two far ends", {"00000", "11111"}, [] {}, {0, 4}},
      {"a coast facing one sea tile", {"000", "000", "001"}, [] {}, {2}},
      {"sea all around: of equal distances the first pair found", {"111", "101", "111"}, [] {}, {6, 2}},
      {"sea on both sides in list order", {"101"}, [] {}, {0, 2}},
      {"a coastal tile that blocks land movement has no coast", {"101"}, [this] { block(1, 0); }, {}},
  };
  for (const CASE& test : cases) {
    paint(test.rows, {1});
    test.arrange();
    map.build_region_neighbours();
    map.regions[0].coast_end_tiles.append(99);  // emptied first
    map.regions[0].find_coast_end_tiles();
    EXPECT_EQ(listed(map.regions[0].coast_end_tiles), test.ends) << test.what;
  }
  // A sea region keeps no coast ends.
  map.regions[1].find_coast_end_tiles();
  EXPECT_TRUE(map.regions[1].coast_end_tiles.empty());
}

TEST(StrategyMapMidpoint, HalfTheDifferenceRoundedDown) {
  struct CASE {
    Point a, b, expected;
  };
  const CASE cases[] = {
      {{1, 2}, {4, 1}, {2, 1}},
      {{4, 1}, {1, 2}, {2, 1}},
      {{0, 0}, {0, 0}, {0, 0}},
      {{7, 3}, {2, 10}, {4, 6}},
  };
  for (const CASE& test : cases) {
    EXPECT_EQ(STRATEGY_MAP::midpoint(test.a, test.b), test.expected) << test.a.x << "," << test.a.y;
  }
}

// Land regions 0 (columns 0-3, settlement (1, 2)) and 1 (columns 4-6,
// settlement (5, 2)): the midpoint is (3, 2).
TEST_F(REGION_ANALYSIS, MidpointTilesAroundTheHalfwayTile) {
  struct CASE {
    const char* what;
    std::function<void()> arrange;
    std::vector<Point> tiles;
  };
  const CASE cases[] = {
      {"the midpoint and its first neighbours", [] {}, {{3, 2}, {2, 2}, {2, 3}, {3, 3}}},
      {"a midpoint in the sea: its passable neighbours",
       [this] { map.tile(3, 2).ground_type = SGT_SEA_SHALLOW; },
       {{2, 2}, {2, 3}, {3, 3}, {4, 3}}},
      {"the midpoint and its ring blocked: the ring at distance two",
       [this] {
         for (int32_t dy = -1; dy <= 1; ++dy) {
           for (int32_t dx = -1; dx <= 1; ++dx) block(3 + dx, 2 + dy);
         }
       },
       {{1, 2}, {1, 3}, {2, 4}, {3, 4}}},
      {"few passable tiles near: fewer than four",
       [this] {
         for (int32_t y = 0; y < 5; ++y) {
           for (int32_t x = 0; x < 7; ++x) {
             if (!(x == 4 && y == 2) && !(x == 4 && y == 0)) block(x, y);
           }
         }
       },
       {{4, 2}, {4, 0}}},
  };
  for (const CASE& test : cases) {
    paint({"0000111", "0000111", "0000111", "0000111", "0000111"});
    map.regions[0].settlement_x = 1;
    map.regions[0].settlement_y = 2;
    map.regions[1].settlement_x = 5;
    map.regions[1].settlement_y = 2;
    test.arrange();
    map.build_region_neighbours();
    map.find_midpoint_tiles();
    std::vector<int32_t> expected;
    for (const Point p : test.tiles) expected.push_back(at(p.x, p.y));
    for (int32_t r = 0; r < 2; ++r) {
      const REGION_NEIGHBOUR* record = map.regions[r].find_neighbour_record(1 - r);
      ASSERT_NE(record, nullptr);
      EXPECT_EQ(listed(record->midpoint_tiles), expected) << test.what << ", region " << r;
    }
    // Run again: still the same four at most.
    map.find_midpoint_tiles();
    EXPECT_EQ(listed(map.regions[0].neighbours[0].midpoint_tiles), expected) << test.what;
  }
}

TEST_F(REGION_ANALYSIS, NoMidpointTilesTowardsTheSea) {
  paint({"0211", "0211"}, {2});
  map.regions[1].settlement_x = 3;
  map.build_region_neighbours();
  map.find_midpoint_tiles();
  for (int32_t r = 0; r < 3; ++r) {
    for (const REGION_NEIGHBOUR& record : map.regions[r].neighbours)
      EXPECT_TRUE(record.midpoint_tiles.empty());
  }
}

// Region 0's record for its neighbour 1, the open border tiles set by hand.
TEST_F(REGION_ANALYSIS, CoverTilesForEachStretchOfTheBorder) {
  struct CASE {
    const char* what;
    std::initializer_list<const char*> rows;
    std::initializer_list<int32_t> sea;
    std::vector<Point> crossing;
    std::function<void()> arrange;
    std::vector<Point> cover;
  };
  const std::initializer_list<const char*> halves = {"000111", "000111", "000111", "000111", "000111"};
  const std::vector<Point> column = {{2, 4}, {2, 3}, {2, 2}, {2, 1}, {2, 0}};
  const CASE cases[] = {
      {"one stretch; of equal counts and values the first met", halves, {}, column, [] {}, {{2, 3}, {1, 1}}},
      {"equal counts: the larger chokepoint value",
       halves,
       {},
       column,
       [this] { map.tile(2, 0).chokepoint_value = 5; },
       {{2, 3}, {2, 0}}},
      {"two stretches: a cover tile each",
       halves,
       {},
       {{2, 4}, {2, 3}, {2, 1}, {2, 0}},
       [] {},
       {{1, 4}, {1, 1}}},
      {"no free tile on the region's side: uncovered",
       halves,
       {},
       {{2, 4}},
       [this] {
         block(1, 4);
         block(1, 3);
         block(2, 3);
       },
       {}},
      {"a neighbour across the sea gets none", halves, {1}, column, [] {}, {}},
      {"no open border tiles, none", halves, {}, {}, [] {}, {}},
      // Tiles 2 and 3 end and start a row: one stretch by their indices.
      // (0, 1) covers four of it first; (1, 0), chosen for (2, 0) later,
      // covers all six, so (0, 1) is dropped again.
      {"a candidate whose tiles a later one covers is dropped",
       {"000", "011", "100"},
       {},
       {{0, 2}, {1, 2}, {2, 2}, {0, 1}, {1, 0}, {2, 0}},
       [] {},
       {{1, 0}}},
  };
  for (const CASE& test : cases) {
    paint(test.rows, test.sea);
    test.arrange();
    REGION_NEIGHBOUR& record = map.regions[0].neighbour_record(map.regions[1]);
    for (const Point p : test.crossing) record.crossing_tiles.append(at(p.x, p.y));
    record.cover_tiles.append(0);  // emptied first
    record.choose_cover_tiles(0);
    std::vector<int32_t> expected;
    for (const Point p : test.cover) expected.push_back(at(p.x, p.y));
    EXPECT_EQ(listed(record.cover_tiles), expected) << test.what;
  }
}

TEST_F(REGION_ANALYSIS, CoverForestIsTheUnclearedForestBesideTheCoverTiles) {
  paint({"000111", "000111", "000111", "000111", "000111"});
  REGION_NEIGHBOUR& record = map.regions[0].neighbour_record(map.regions[1]);
  record.cover_tiles.append(at(2, 3));
  record.cover_tiles.append(at(1, 1));
  record.cover_forest_tiles.append(at(3, 3));  // kept: the list is not emptied
  map.tile(1, 3).ground_type = SGT_FOREST_DENSE;
  map.tile(1, 4).ground_type = SGT_FOREST_SPARSE;
  map.tile(1, 4).no_forest = 1;
  map.tile(3, 3).ground_type = SGT_FOREST_SPARSE;
  map.tile(1, 2).ground_type = SGT_FOREST_DENSE;  // beside both cover tiles
  map.tile(2, 2).ground_type = SGT_SWAMP;
  map.tile(0, 0).ground_type = SGT_FOREST_SPARSE;
  record.collect_cover_forest();
  EXPECT_EQ(listed(record.cover_forest_tiles),
            (std::vector<int32_t>{at(3, 3), at(1, 3), at(1, 2), at(0, 0)}));
}

// Land region 0 below two rows of sea 1; the port on the coast at (3, 2).
// Every coastal tile (0..4, 2) is listed by the neighbour step, (5, 2) not
// (its sea is met first); the coast ends are (0, 3) and (5, 3), with open
// water at (0, 4).
TEST_F(REGION_ANALYSIS, LandingTilesReachedBySeaAndLandCheapestFirst) {
  struct LANDING {
    Point tile;
    float cost;
    Point sea;
  };
  struct CASE {
    const char* what;
    Point settlement;
    std::function<void()> arrange;
    bool coast_ends;
    std::vector<LANDING> expected;
  };
  const CASE cases[] = {
      {"settlement inland: equal costs, the later first",
       {0, 0},
       [] {},
       true,
       {{{2, 2}, 2.0f, {1, 3}}, {{0, 2}, 2.0f, {0, 3}}, {{1, 2}, 2.0f, {0, 3}}, {{4, 2}, 4.0f, {3, 3}}}},
      {"the settlement's own tile is no landing tile",
       {1, 2},
       [] {},
       true,
       {{{2, 2}, 1.0f, {1, 3}}, {{0, 2}, 1.0f, {0, 3}}, {{4, 2}, 3.0f, {3, 3}}}},
      {"no coast ends: nothing is reached by sea", {0, 0}, [] {}, false, {}},
      // The land reach asked before the wall went up is dropped first.
      {"a tile the settlement cannot reach by land",
       {0, 0},
       [this] {
         strategy.extents.get_tile_extents(4, 1, at(0, 0), 0, 3);
         for (int32_t y = 0; y < 3; ++y) block(3, y);
       },
       true,
       {{{2, 2}, 2.0f, {1, 3}}, {{0, 2}, 2.0f, {0, 3}}, {{1, 2}, 2.0f, {0, 3}}}},
  };
  for (const CASE& test : cases) {
    paint({"111111", "111111", "000000", "000000", "000000"}, {1});
    strategy.clear_extents();
    MAP_REGION& region = map.regions[0];
    region.settlement_x = test.settlement.x;
    region.settlement_y = test.settlement.y;
    region.port_x = 3;
    region.port_y = 2;
    map.build_region_neighbours();
    region.find_coast_end_tiles();
    ASSERT_EQ(listed(region.coast_end_tiles), (std::vector<int32_t>{at(0, 3), at(5, 3)})) << test.what;
    if (!test.coast_ends) region.coast_end_tiles.clear();
    test.arrange();
    region.filter_landing_tiles();
    ASSERT_EQ(region.coast_tiles.count(), test.expected.size()) << test.what;
    for (uint32_t i = 0; i < region.coast_tiles.count(); ++i) {
      const LANDING& want = test.expected[i];
      EXPECT_EQ(region.coast_tiles[i].tile, at(want.tile.x, want.tile.y)) << test.what << " " << i;
      EXPECT_EQ(region.coast_tiles[i].cost, want.cost) << test.what << " " << i;
      EXPECT_EQ(region.coast_tiles[i].sea_tile, at(want.sea.x, want.sea.y)) << test.what << " " << i;
    }
  }
}

TEST_F(REGION_ANALYSIS, OpenWaterNearSearchesTheWindowColumnByColumn) {
  struct CASE {
    const char* what;
    std::initializer_list<const char*> rows;
    std::function<void()> arrange;
    Point from;
    int32_t radius;
    bool found;
    Point water;
  };
  const std::initializer_list<const char*> sea = {"11111", "11111", "11111", "11111", "11111"};
  const CASE cases[] = {
      {"open sea: the window's first tile", sea, [] {}, {2, 2}, 1, true, {1, 1}},
      {"a corner tile needs only its neighbours on the map", sea, [] {}, {1, 1}, 1, true, {0, 0}},
      {"a window reaching past the low edges stays on the map", sea, [] {}, {1, 1}, 3, true, {0, 0}},
      {"the start itself is skipped", {"11", "11"}, [] {}, {0, 0}, 1, true, {0, 1}},
      {"coastal sea counts as water; the tile itself is not looked at",
       {"000", "000", "000"},
       [this] {
         for (int32_t i = 0; i < 9; ++i) map.tiles[i].coastal_sea = i == 4 ? 0 : 1;
       },
       {2, 2},
       1,
       true,
       {1, 1}},
      {"water outside the clipped window is not found",
       {"000011", "000011", "000011", "000011", "000011", "000011"},
       [] {},
       {0, 0},
       3,
       false,
       {}},
      {"no water", {"000", "000"}, [] {}, {1, 1}, 2, false, {}},
  };
  for (const CASE& test : cases) {
    paint(test.rows, {1});
    test.arrange();
    Point water{-7, -7};
    EXPECT_EQ(map.open_water_near(test.from, water, test.radius), test.found) << test.what;
    if (test.found) {
      EXPECT_EQ(water, test.water) << test.what;
    }
  }
}

}  // namespace
