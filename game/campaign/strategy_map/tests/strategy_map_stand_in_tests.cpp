#include <gtest/gtest.h>

#include <list>
#include <vector>

#include "game/battle/core/battle.h"
#include "game/campaign/character/character.h"
#include "game/campaign/map/world_map.h"
#include "game/campaign/settlement/settlement_stand_in.h"
#include "game/campaign/strategy_map/strategy_map_stand_in.h"
#include "game/db/campaign/character_db.h"

namespace {

// A 16 x 8 world map of two regions (columns 0-7 and 8-15); the strategy
// map's grid follows it from the first object placed.
class StrategyMapStandIn : public ::testing::Test {
 protected:
  void SetUp() override {
    map.set_size(16, 8, 2);
    for (int32_t y = 0; y < 8; ++y) {
      for (int32_t x = 8; x < 16; ++x) map.set_region_at(x, y, 1);
    }
    set_world_map(&map);
  }
  void TearDown() override { set_world_map(nullptr); }

  // A character of the type (CHARACTER_TYPE_*) whose entry the test owns.
  CHARACTER* character(int32_t type) {
    entries.push_back(CHARACTER_TYPE_ENTRY());
    entries.back().type = type;
    records.push_back(CHARACTER_RECORD());
    records.back().flags = CHARACTER_RECORD_ALIVE;
    return &people.emplace_back(&records.back(), &entries.back());
  }

  WORLD_MAP map;
  STRATEGY_MAP strategy;
  std::list<CHARACTER_TYPE_ENTRY> entries;
  std::list<CHARACTER_RECORD> records;
  std::list<CHARACTER> people;
};

TEST_F(StrategyMapStandIn, ObjectsAndCharactersOnTiles) {
  SETTLEMENT town;
  town.owner = 1;
  FORT fort(0, &town);
  strategy.place_object(&fort, 9, 3);
  strategy.place_object(&town, 9, 3);
  EXPECT_EQ(strategy.width, 16);
  EXPECT_EQ(strategy.get_garrison_object_at(9, 3), &fort);  // the first placed
  EXPECT_EQ(strategy.get_settlement_at(9, 3), &town);
  // Placed again, an object moves: it leaves its old tile and region.
  strategy.place_object(&fort, 2, 3);
  strategy.place_object(&fort, 9, 3);
  EXPECT_EQ(strategy.get_garrison_object_at(9, 3), &town);
  EXPECT_EQ(strategy.get_garrison_object_at(9, 3)->get_faction(), 1);
  EXPECT_EQ(strategy.get_garrison_object_at(2, 3), nullptr);
  EXPECT_EQ(strategy.get_garrison_object_at(16, 3), nullptr);
  EXPECT_EQ(map.regions[1].objects, (std::vector<STRATEGY_MAP_OBJECT*>{&town, &fort}));
  EXPECT_TRUE(map.regions[0].objects.empty());
  EXPECT_EQ(strategy.placed.size(), 2u);

  CHARACTER* spy = character(CHARACTER_TYPE_SPY);
  CHARACTER* general = character(CHARACTER_TYPE_GENERAL);
  CHARACTER* admiral = character(CHARACTER_TYPE_ADMIRAL);
  ARMY fleet;
  fleet.is_fleet = 1;
  admiral->army = &fleet;
  for (CHARACTER* someone : {spy, general, admiral}) strategy.place_object(someone, 2, 2);
  strategy.place_object(general, 2, 2);  // moves to the end of the tile's list
  std::vector<CHARACTER*> leaders;
  strategy.collect_army_leaders_at(2, 2, leaders);
  EXPECT_EQ(leaders, (std::vector<CHARACTER*>{admiral, general}));
  EXPECT_TRUE(map.regions[0].objects.empty());  // characters are no region's objects
  EXPECT_EQ(strategy.get_fleet_at(2, 2), &fleet);
  EXPECT_EQ(strategy.get_free_character_at(2, 2), spy);
  spy->record->flags = 0;  // dead
  EXPECT_EQ(strategy.get_free_character_at(2, 2), admiral);
  EXPECT_EQ(strategy.get_free_character_at(3, 2), nullptr);

  // An object destroyed leaves the game's map.
  set_strategy_map(&strategy);
  {
    FORT gone(0, &town);
    strategy.place_object(&gone, 9, 4);
  }
  EXPECT_EQ(strategy.get_garrison_object_at(9, 4), nullptr);
  EXPECT_EQ(map.regions[1].objects.size(), 2u);
  set_strategy_map(nullptr);

  // A refused tile refuses every site and character; the rest allow all.
  strategy.refuse_tile(5, 5, 4);
  EXPECT_EQ(strategy.test_settlement_site(5, 5, 0), 4);
  EXPECT_EQ(strategy.test_settlement_site(5, 6, 0), 12);
  EXPECT_FALSE(strategy.can_build_fort_at(5, 5, 0));
  EXPECT_FALSE(strategy.can_build_watchtower_at(5, 5, 0));
  EXPECT_TRUE(strategy.tile_blocked_for(5, 5));
  EXPECT_FALSE(strategy.tile_allows_character(CHARACTER_TYPE_SPY, 5, 5));
  EXPECT_TRUE(strategy.tile_allows_character(CHARACTER_TYPE_SPY, 5, 6));

  // A new campaign starts with nothing on the map; refused tiles stay.
  strategy.set_road_level(1, 3);
  EXPECT_EQ(strategy.road_level(1), 3);
  EXPECT_EQ(strategy.road_level(7), 0);
  strategy.reset_state();
  EXPECT_EQ(strategy.get_garrison_object_at(9, 3), nullptr);
  EXPECT_EQ(strategy.get_free_character_at(2, 2), nullptr);
  EXPECT_TRUE(map.regions[1].objects.empty());
  EXPECT_EQ(strategy.road_level(1), 0);
  EXPECT_EQ(strategy.test_settlement_site(5, 5, 0), 4);
}

}  // namespace
