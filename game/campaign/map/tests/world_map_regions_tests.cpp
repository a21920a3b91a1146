#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "game/battle/core/battle.h"
#include "game/battle/unit/unit.h"
#include "game/campaign/map/world_map.h"
#include "game/campaign/settlement/settlement_stand_in.h"
#include "game/campaign/strategy_map/map_features.h"
#include "game/campaign/strategy_map/strategy_map_stand_in.h"
#include "game/campaign/world/disaster_report.h"
#include "game/campaign/world/event_manager.h"
#include "game/campaign/world/faction.h"
#include "game/campaign/world/world.h"
#include "game/util/text/stream_utils.h"
#include "zi_dudi/core/core_memory.h"

namespace {

// A 6 x 3 map: region 0 in columns 0-1, region 1 in columns 2-3, region 2
// (sea) in columns 4-5; three factions 0, 1, 2 alive in a world of their
// own, 1 at war with 0 and 2.
class WorldMapRegions : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(map.set_size(6, 3, 3));
    for (int32_t y = 0; y < 3; ++y) {
      for (int32_t x = 0; x < 6; ++x) map.tile(x, y).region = x / 2;
    }
    map.regions[2].is_sea = 1;
    map.list_region_tiles();
    set_world_map(&map);
    set_world(&world);
    for (int32_t i = 0; i < 3; ++i) faction[i] = world.add_faction(i);
    for (int32_t other : {0, 2}) {
      world.diplomacy.set_stance(1, other, 600);
      world.diplomacy.set_stance(other, 1, 600);
    }
    faction_neighbour_scans().clear();
  }
  void TearDown() override {
    set_world_map(nullptr);
    set_world(nullptr);
  }
  void link(int32_t a, int32_t b) {
    map.regions[a].neighbours.append().region = &map.regions[b];
    map.regions[a].neighbours.last().index = b;
  }
  // An army of the faction with one unit of that many soldiers.
  ARMY* army_of(int32_t owner, uint32_t soldiers) {
    ARMY* army = HF_NEW(ARMY);
    army->faction = faction[owner];
    army->units[0] = HF_NEW(UNIT);
    army->units[0]->set_soldier_count(soldiers);
    army->unit_count = 1;
    faction[owner]->add_army(army);
    return army;
  }

  WORLD_MAP map;
  WORLD world;
  FACTION* faction[3] = {};
};

TEST(MapRegion, SettersClamp) {
  struct CASE {
    const char* what;
    std::function<void(MAP_REGION&)> change;
    std::function<int64_t(const MAP_REGION&)> read;
    int64_t expected;
  };
  auto road = [](const MAP_REGION& r) { return static_cast<int64_t>(r.road_level); };
  auto farming = [](const MAP_REGION& r) { return static_cast<int64_t>(r.farming_level); };
  auto famine = [](const MAP_REGION& r) { return static_cast<int64_t>(r.famine_threat); };
  const CASE cases[] = {
      {"road 1", [](MAP_REGION& r) { r.set_road_level(1); }, road, 1},
      {"road 3 stores 2", [](MAP_REGION& r) { r.set_road_level(3); }, road, 2},
      {"road 9 stores 2", [](MAP_REGION& r) { r.set_road_level(9); }, road, 2},
      {"raise 2 to 3", [](MAP_REGION& r) { r.set_road_level(2), r.raise_road_level(); }, road, 3},
      {"raise stays at 3", [](MAP_REGION& r) { r.set_road_level(2), r.raise_road_level(), r.raise_road_level(); }, road, 3},
      {"farming 4", [](MAP_REGION& r) { r.set_farming_level(4); }, farming, 4},
      {"farming 9 stores 5", [](MAP_REGION& r) { r.set_farming_level(9); }, farming, 5},
      {"famine 4", [](MAP_REGION& r) { r.set_famine_threat(4); }, famine, 4},
      {"famine 5 stores 4", [](MAP_REGION& r) { r.set_famine_threat(5); }, famine, 4},
      {"famine 7 stores 4", [](MAP_REGION& r) { r.set_famine_threat(7); }, famine, 4},
  };
  for (const CASE& c : cases) {
    MAP_REGION region;
    c.change(region);
    EXPECT_EQ(c.read(region), c.expected) << c.what;
  }
}

// Construction and clear leave every region empty; assign copies lists
// deeply and a region onto itself keeps it.
TEST(MapRegion, ClearAndAssign) {
  WORLD_MAP map;
  EXPECT_EQ(map.region_count, 0u);
  EXPECT_EQ(map.width, 0);
  EXPECT_FALSE(map.has_grids());
  EXPECT_STREQ(unistring_to_narrow(map.map_folder), "campaign/imperial_campaign");
  for (const MAP_REGION& region : map.regions) {
    EXPECT_EQ(region.harvest_level, 1);
    EXPECT_EQ(region.spare_word, 20);
    EXPECT_EQ(region.default_faction_creator, 21);
  }
  MAP_REGION& a = map.regions[3];
  a.name.assign("Red_Hills");
  a.tiles.append(7);
  a.neighbours.append().border_tiles.append(9);
  a.sea_connections.append().region = 4;
  a.active_trade_routes[0] = &a.sea_connections[0];
  MAP_REGION& b = map.regions[4];
  b.assign(a);
  a.neighbours[0].border_tiles[0] = 1;
  EXPECT_TRUE(b.name.equals_text("Red_Hills"));
  EXPECT_EQ(b.index, 3);
  EXPECT_EQ(b.neighbours[0].border_tiles[0], 9);
  EXPECT_EQ(b.active_trade_routes[0], &b.sea_connections[0]);
  a.assign(a);
  EXPECT_EQ(a.tiles.count(), 1u);
  b.clear();
  EXPECT_EQ(b.index, 3);
  EXPECT_TRUE(b.neighbours.empty());
  EXPECT_TRUE(b.name.is_empty());
  EXPECT_EQ(b.harvest_level, 1);
}

// find_region reads backslashes as slashes and never matches an empty name.
TEST(MapRegion, FindByName) {
  WORLD_MAP map;
  const char* const names[] = {"", "lands/Red_Hills"};
  map.set_regions(names, 2);
  EXPECT_EQ(map.find_region_index("lands\\Red_Hills"), 1);
  EXPECT_EQ(map.find_region(""), nullptr);
  EXPECT_EQ(map.find_region_index("Blue_Vale"), -1);
}

TEST_F(WorldMapRegions, EventLevels) {
  struct CASE {
    const char* what;
    int32_t kind, strength;
    uint32_t earthquake, flood, storm;
  };
  const CASE cases[] = {
      {"flood 85", 1, 85, 0, 7, 0},          {"flood 9", 1, 9, 0, 0, 0},
      {"earthquake 48", 0, 48, 4, 0, 0},     {"storm 70", 3, 70, 0, 0, 7},
      {"riot clears all", 9, 80, 0, 0, 0},   {"storm 79", 3, 79, 0, 0, 7},
      {"wrapped strength", 0, -40, 0, 0, 0},
  };
  for (const CASE& c : cases) {
    for (int32_t x = 0; x < 2; ++x) {
      TILE& tile = map.tile(x, 1);
      tile.earthquake_level = tile.flood_level = tile.storm_level = 5;
    }
    DISASTER_REPORT report(c.kind, c.strength);
    EVENT_DETAILS event;
    event.report = &report;
    map.regions[0].apply_event(event);
    for (int32_t x = 0; x < 2; ++x) {
      const TILE& tile = map.tile(x, 1);
      EXPECT_EQ(tile.earthquake_level, c.earthquake) << c.what;
      EXPECT_EQ(tile.flood_level, c.flood) << c.what;
      EXPECT_EQ(tile.storm_level, c.storm) << c.what;
    }
    EXPECT_EQ(map.tile(2, 1).storm_level, 0u) << c.what << ": another region";
  }
}

// The settlements on an event's tile take the report; the characters there
// only when no settlement stands on it.
TEST_F(WorldMapRegions, EventReachesSettlementsBeforeCharacters) {
  STRATEGY_MAP strategy;
  set_strategy_map(&strategy);
  SETTLEMENT town;
  strategy.place_object(&town, 0, 0);
  DISASTER_REPORT report(0, 200);
  EVENT_DETAILS event;
  event.report = &report;
  map.apply_event_to_tile(Point{0, 0}, event);
  EXPECT_EQ(report.settlements, std::vector<SETTLEMENT*>{&town});
  EXPECT_TRUE(report.characters.empty());
  set_strategy_map(nullptr);
}

TEST(WorldMapTiles, StraightCrossing) {
  WORLD_MAP map;
  ASSERT_TRUE(map.set_size(5, 5, 1));
  struct CASE {
    const char* what;
    int32_t from_x, from_y;
    int16_t model;
    std::vector<Point> roads, passages;
    bool expected;
  };
  const CASE cases[] = {
      {"column, piece 108", 2, 1, 108, {}, {}, true},
      {"column, piece 109, road to the west", 2, 3, 109, {{1, 2}}, {}, false},
      {"column, piece 108, road to the east", 2, 1, 108, {{3, 2}}, {}, false},
      {"column, piece 108, road to the north", 2, 1, 108, {{2, 3}}, {}, true},
      {"column, row piece 110", 2, 1, 110, {}, {}, false},
      {"row, piece 110", 1, 2, 110, {}, {}, true},
      {"row, piece 111, road to the north", 3, 2, 111, {{2, 3}}, {}, false},
      {"row, piece 108", 1, 2, 108, {}, {}, false},
      {"another model", 2, 1, 200, {}, {}, false},
      {"no model, no passage", 2, 1, -1, {}, {}, true},
      {"column, passages along", 2, 1, -1, {}, {{2, 2}, {2, 3}}, false},
      {"column, passages across", 2, 1, -1, {}, {{2, 2}, {1, 2}}, true},
      {"column, only the target's passage", 2, 1, -1, {}, {{2, 2}}, true},
      {"row, passages along", 1, 2, -1, {}, {{2, 2}, {1, 2}}, false},
      {"diagonal", 1, 1, 108, {}, {}, false},
      {"same tile", 2, 2, -1, {}, {}, false},
  };
  for (const CASE& c : cases) {
    for (int32_t y = 0; y < 5; ++y) {
      for (int32_t x = 0; x < 5; ++x) map.tile(x, y).road_level = map.tile(x, y).passage_bits = 0;
    }
    map.tile(2, 2).model_id = c.model;
    for (Point at : c.roads) map.tile(at.x, at.y).road_level = 1;
    for (Point at : c.passages) map.tile(at.x, at.y).passage_bits = 1;
    EXPECT_EQ(map.is_straight_crossing(c.from_x, c.from_y, 2, 2), c.expected) << c.what;
  }
}

TEST_F(WorldMapRegions, HostileStrength) {
  ARMY* raider = army_of(1, 40);
  ARMY* guard = army_of(0, 25);
  FORT fort(1, nullptr);
  fort.garrison_army = army_of(1, 7);
  SETTLEMENT town;
  town.owner = 1;
  town.garrison_army = army_of(1, 3);
  map.regions[0].owner = faction[1];
  map.regions[0].settlement = &town;
  map.add_fort_to_region(&fort, 0);
  map.add_army_to_region(raider, 0);
  map.add_army_to_region(guard, 0);
  // Against 0 and 2: the raider, the fort's and the settlement's garrisons;
  // against 1: the guard.
  EXPECT_EQ(map.regions[0].hostile_strength[0], 50);
  EXPECT_EQ(map.regions[0].hostile_strength[2], 50);
  EXPECT_EQ(map.regions[0].hostile_strength[1], 25);
  EXPECT_EQ(map.regions[0].strength_of(faction[1]), 50);
  EXPECT_EQ(map.regions[0].unit_count_of(faction[0]), 1);

  // Moving the raider to the sea recomputes both regions; the sea counts
  // only its armies even with a fort listed.
  map.add_fort_to_region(&fort, 2);
  map.add_army_to_region(raider, 2);
  EXPECT_EQ(raider->region_index, 2);
  EXPECT_EQ(map.regions[0].hostile_strength[0], 10);
  EXPECT_EQ(map.regions[2].hostile_strength[0], 40);
  EXPECT_EQ(map.regions[0].armies.count(), 1u);
  // Adding again changes nothing; removing answers the region left.
  map.add_army_to_region(raider, 2);
  EXPECT_EQ(map.regions[2].armies.count(), 1u);
  EXPECT_EQ(map.remove_army_from_region(raider), 2);
  EXPECT_EQ(map.regions[2].hostile_strength[0], 0);
  EXPECT_EQ(map.remove_army_from_region(raider), -1);
  // A dead faction has no hostile strength.
  faction[0]->state = 2;
  map.regions[0].update_hostile_strength();
  EXPECT_EQ(map.regions[0].hostile_strength[0], 0);
}

TEST_F(WorldMapRegions, OwnerChange) {
  link(0, 1);
  link(0, 2);
  map.regions[0].region_value = 6;
  map.regions[1].owner = faction[2];
  LANDMARK landmark(1, nullptr);
  map.set_region_landmark(0, &landmark);
  SETTLEMENT town;
  map.regions[0].settlement = &town;

  map.set_region_owner(0, faction[0]);
  EXPECT_EQ(faction_neighbour_scans(), (std::vector<int32_t>{0}));
  EXPECT_EQ(landmark.owner_flag, 0);
  for (int32_t index : map.regions[0].tiles) {
    EXPECT_EQ(map.tiles[index].owner, 0u);
    EXPECT_EQ(map.tiles[index].owner_changed, 1u);
  }
  EXPECT_EQ(map.tile(2, 0).owner_changed, 0u);

  faction_neighbour_scans().clear();
  map.set_region_owner(0, faction[1]);
  // Old owner, new owner, then the owners of the neighbours in list order.
  EXPECT_EQ(faction_neighbour_scans(), (std::vector<int32_t>{0, 1, 2}));
  EXPECT_EQ(map.regions[0].owner, faction[1]);
  EXPECT_EQ(landmark.owner, faction[1]);
  EXPECT_EQ(landmark.owner_flag, 1);
  EXPECT_TRUE(faction[0]->regions.empty());
  EXPECT_EQ(faction[0]->region_value_total, 0);
  EXPECT_EQ(faction[1]->regions, std::vector<int32_t>{0});
  EXPECT_EQ(faction[1]->region_value_total, 6);
  EXPECT_EQ(map.tile(1, 2).owner, 1u);
  EXPECT_EQ(town.statistics_recomputes, 2);

  faction_neighbour_scans().clear();
  map.set_region_owner(0, faction[1]);
  EXPECT_TRUE(faction_neighbour_scans().empty());
}

// A hand-made land mass: regions 0 - 1 - 2 in a row (and the sea, 3).
class YearlyHarvest : public WorldMapRegions {
 protected:
  void SetUp() override {
    WorldMapRegions::SetUp();
    map.region_count = 4;
    map.regions[2].is_sea = 0;
    map.regions[3].is_sea = 1;
    link(0, 1), link(1, 0), link(1, 2), link(2, 1), link(2, 3);
    world.calendar.current_date.year = 12;
  }
  void mass(std::initializer_list<int32_t> regions) {
    LAND_MASS& record = map.land_masses[map.land_mass_count++];
    record.id = static_cast<int32_t>(map.land_mass_count) - 1;
    for (int32_t region : regions) record.regions.append(region);
  }
};

// Region 0 alone is seeded; the others take the average of their land
// neighbours in index order (1.5 rounds to 2, ties to even).
TEST_F(YearlyHarvest, SeedsSpreadAlongTheLandMass) {
  mass({0});
  // A seed whose draw gives the seeded region 3.0.
  uint32_t seed = 1;
  for (;; ++seed) {
    RANDOM_GENERATOR probe;
    probe.seed(seed);
    probe.next_in_range(0, 0);
    if (probe.next_up_to(1) == 1) break;
  }
  world.random.seed(seed);
  map.regions[1].famine_threat = 3;
  map.yearly_harvest();
  EXPECT_EQ(map.regions[0].harvest_level, 3);
  EXPECT_EQ(map.regions[1].harvest_level, 2);
  EXPECT_EQ(map.regions[2].harvest_level, 2);
  EXPECT_EQ(map.regions[1].famine_threat, 0);
  EXPECT_EQ(map.regions[3].harvest_level, 1);
}

// A one-region land mass whose only neighbour is done draws until the
// counter reaches 1000, and the neighbour's value spreads to it.
TEST_F(YearlyHarvest, BlockedLandMassRunsTheDrawCounterOut) {
  map.region_count = 2;
  mass({0});
  mass({1});
  world.random.seed(77);
  map.yearly_harvest();
  RANDOM_GENERATOR reference;
  reference.seed(77);
  reference.next_in_range(0, 0);
  const int32_t seeded = reference.next_up_to(1);
  for (int32_t i = 0; i < 999; ++i) reference.next_in_range(0, 0);
  EXPECT_EQ(world.random.state, reference.state);
  EXPECT_EQ(map.regions[0].harvest_level, seeded == 1 ? 3 : 0);
  EXPECT_EQ(map.regions[1].harvest_level, map.regions[0].harvest_level);
}

// The year's scheduled harvests (others' years ignored) give 0.0: famine
// grows up to 4, and devastated tiles recover on a draw of at most 10.
TEST_F(YearlyHarvest, ScheduledFailuresRaiseFamineAndDevastationRecovers) {
  world.harvests.resize(2);
  world.harvests[0].year = 12;
  world.harvests[0].region = 1;
  world.harvests[1].year = 13;
  map.regions[0].famine_threat = 4;
  map.regions[2].famine_threat = 1;
  for (int32_t x : {0, 1}) map.devastate_tile(Point{x, 0});
  map.devastate_tile(Point{0, 0});
  ASSERT_EQ(map.regions[0].devastated_tiles.count(), 2u);
  world.random.seed(5);
  map.yearly_harvest();
  for (int32_t region : {0, 1, 2}) EXPECT_EQ(map.regions[region].harvest_level, 0) << region;
  EXPECT_EQ(map.regions[0].famine_threat, 4);
  EXPECT_EQ(map.regions[1].famine_threat, 1);
  EXPECT_EQ(map.regions[2].famine_threat, 2);
  RANDOM_GENERATOR reference;
  reference.seed(5);
  const bool first = reference.next_percent() <= 10;
  const bool second = reference.next_percent() <= 10;
  EXPECT_EQ(map.tile(0, 0).devastated, first ? 0u : 1u);
  EXPECT_EQ(map.tile(1, 0).devastated, second ? 0u : 1u);
  EXPECT_EQ(map.regions[0].devastated_tiles.count(), (first ? 0u : 1u) + (second ? 0u : 1u));
}

// Devastated tiles recover in the region's tile order, whatever the order
// they were devastated in; the list keeps the order of those left. A tile
// whose bit is set draws even when its list lost it.
TEST_F(YearlyHarvest, DevastatedTilesDrawInTheRegionsTileOrder) {
  // Region 0 holds tiles 0, 1, 6, 7, 12, 13; a seed whose first draw
  // recovers and whose second and third do not.
  uint32_t seed = 1;
  for (;; ++seed) {
    RANDOM_GENERATOR probe;
    probe.seed(seed);
    if (probe.next_percent() <= 10 && probe.next_percent() > 10 && probe.next_percent() > 10) break;
  }
  map.devastate_tile(Point{1, 2});
  map.devastate_tile(Point{1, 0});
  map.devastate_tile(Point{0, 0});
  map.regions[0].devastated_tiles.remove_at(0);  // tile 13 is devastated but unlisted
  world.random.seed(seed);
  map.yearly_harvest();
  EXPECT_EQ(map.tile(0, 0).devastated, 0u);  // first in tile order: recovered
  EXPECT_EQ(map.tile(1, 0).devastated, 1u);
  EXPECT_EQ(map.tile(1, 2).devastated, 1u);
  ASSERT_EQ(map.regions[0].devastated_tiles.count(), 1u);
  EXPECT_EQ(map.regions[0].devastated_tiles[0], 1);
  // Three draws of the recovery, none for the other regions' tiles.
  RANDOM_GENERATOR reference;
  reference.seed(seed);
  for (int32_t i = 0; i < 3; ++i) reference.next_percent();
  EXPECT_EQ(world.random.state, reference.state);
}

TEST_F(WorldMapRegions, NearestRegionOfKindAndTileQueries) {
  EXPECT_EQ(map.nearest_region_of_kind(0, 1, true), 2);
  EXPECT_EQ(map.nearest_region_of_kind(5, 1, false), 1);
  map.regions[2].is_sea = 0;
  EXPECT_EQ(map.nearest_region_of_kind(3, 1, true), 1);  // none: its own
  map.tile(4, 1).ground_type = 11;
  EXPECT_TRUE(map.is_near_sea(3, 2));
  EXPECT_FALSE(map.is_near_sea(4, 1));
  EXPECT_FALSE(map.is_near_sea(0, 0));
  map.tile(0, 0).ground_type = 7;
  EXPECT_EQ(map.forest_density(0, 0), 3);
  map.tile(0, 0).no_forest = 1;
  EXPECT_EQ(map.forest_density(0, 0), 0);
  map.vertex(1, 1).farm_level = 2;
  map.regions[0].set_farming_level(1);
  EXPECT_FALSE(map.farm_at_tile(0, 0));
  map.regions[0].set_farming_level(2);
  EXPECT_TRUE(map.farm_at_tile(0, 0));
  EXPECT_FALSE(map.farm_at_vertex(-1, 0));
  EXPECT_FALSE(map.farm_at_vertex(12, 7));
}

}  // namespace
