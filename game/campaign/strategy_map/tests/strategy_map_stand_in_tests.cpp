#include <gtest/gtest.h>

#include <list>
#include <memory>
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
  EXPECT_EQ(map.tile(9, 3).objects, &town);                 // the world map's tile holds the list
  EXPECT_EQ(strategy.get_garrison_object_at(9, 3), &town);  // the last placed heads it
  EXPECT_EQ(strategy.get_settlement_at(9, 3), &town);
  // Placed again, an object moves: it leaves its old tile and region.
  strategy.place_object(&fort, 2, 3);
  EXPECT_EQ(strategy.get_garrison_object_at(2, 3)->get_faction(), 0);
  strategy.place_object(&fort, 9, 3);
  EXPECT_EQ(strategy.get_garrison_object_at(9, 3), &fort);
  EXPECT_EQ(strategy.get_garrison_object_at(2, 3), nullptr);
  EXPECT_EQ(strategy.get_garrison_object_at(16, 3), nullptr);
  EXPECT_EQ(strategy.get_settlement_at(16, 3), nullptr);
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
  strategy.place_object(general, 2, 2);  // moves to the head of the tile's list
  std::vector<CHARACTER*> leaders;
  strategy.collect_army_leaders_at(2, 2, leaders);
  EXPECT_EQ(leaders, (std::vector<CHARACTER*>{general, admiral}));
  EXPECT_TRUE(map.regions[0].objects.empty());  // characters are no region's objects
  EXPECT_EQ(strategy.get_fleet_at(2, 2), &fleet);
  EXPECT_EQ(strategy.get_free_character_at(2, 2), general);
  general->record->flags = 0;  // dead: no longer a leader nor free
  leaders.clear();
  strategy.collect_army_leaders_at(2, 2, leaders);
  EXPECT_EQ(leaders, (std::vector<CHARACTER*>{admiral}));
  EXPECT_EQ(strategy.get_free_character_at(2, 2), admiral);
  admiral->record->flags = 0;
  EXPECT_EQ(strategy.get_free_character_at(2, 2), spy);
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

// The objects of a tile, walked from the world map tile's head.
std::vector<char> tile_list(const WORLD_MAP& map, int32_t x, int32_t y,
                            STRATEGY_MAP_OBJECT* const objects[3]) {
  std::vector<char> names;
  for (const STRATEGY_MAP_OBJECT* on = map.tile(x, y).objects; on != nullptr; on = on->next) {
    for (int k = 0; k < 3; ++k) {
      if (on == objects[k]) names.push_back(static_cast<char>('a' + k));
    }
  }
  return names;
}

TEST_F(StrategyMapStandIn, TileObjectListsKeepTheirOrder) {
  // Tile P (9, 3) in region 1, tile Q (2, 3) in region 0; objects a, b, c.
  struct STEP {
    const char* what;
    bool place;  // else remove
    int32_t object;
    int32_t x, y;
    std::vector<char> on_p, on_q;
  };
  const STEP steps[] = {
      {"first on P", true, 0, 9, 3, {'a'}, {}},
      {"second heads P", true, 1, 9, 3, {'b', 'a'}, {}},
      {"third heads P", true, 2, 9, 3, {'c', 'b', 'a'}, {}},
      {"middle moves to Q", true, 1, 2, 3, {'c', 'a'}, {'b'}},
      {"tail removed", false, 0, 0, 0, {'c'}, {'b'}},
      {"removed one placed again", true, 0, 9, 3, {'a', 'c'}, {'b'}},
      {"head placed again on its tile", true, 2, 9, 3, {'c', 'a'}, {'b'}},
      {"head removed", false, 2, 0, 0, {'a'}, {'b'}},
      {"removed twice: nothing", false, 2, 0, 0, {'a'}, {'b'}},
      {"only one of Q moves back", true, 1, 9, 3, {'b', 'a'}, {}},
      {"off the map: on no list", true, 0, 16, 3, {'b'}, {}},
  };
  STRATEGY_MAP_OBJECT a, b, c;
  STRATEGY_MAP_OBJECT* const objects[3] = {&a, &b, &c};
  for (const STEP& step : steps) {
    SCOPED_TRACE(step.what);
    STRATEGY_MAP_OBJECT* object = objects[step.object];
    if (step.place) {
      strategy.place_object(object, step.x, step.y);
      EXPECT_EQ(object->tile_x, step.x);
      EXPECT_EQ(object->tile_y, step.y);
      EXPECT_EQ(strategy.is_placed_at(object, step.x, step.y),
                strategy.objects_at(step.x, step.y) != nullptr);
    } else {
      strategy.remove_object(object);
    }
    EXPECT_EQ(tile_list(map, 9, 3, objects), step.on_p);
    EXPECT_EQ(tile_list(map, 2, 3, objects), step.on_q);
    // The region's objects follow the tiles (in order of placement).
    EXPECT_EQ(map.regions[1].objects.size(), step.on_p.size());
    EXPECT_EQ(map.regions[0].objects.size(), step.on_q.size());
  }
  EXPECT_FALSE(strategy.is_placed_at(&a, 16, 3));
  strategy.remove_object(&a);
  strategy.remove_object(&b);
  EXPECT_TRUE(strategy.placed.empty());
}

// The map reset or gone with objects still on it: the objects leave the
// tiles first, and are taken off (or destroyed) afterwards without touching
// the old tiles.
TEST_F(StrategyMapStandIn, MapResetOrDestroyedUnderItsObjects) {
  set_strategy_map(&strategy);
  auto fort = std::make_unique<FORT>(0, nullptr);
  CHARACTER* general = character(CHARACTER_TYPE_GENERAL);
  strategy.place_object(fort.get(), 9, 3);
  strategy.place_object(general, 9, 3);
  ASSERT_NE(strategy.extents.get_tile_extents(4, 1, map.tile_index(9, 3), 0, 3), nullptr);

  map.reset();
  EXPECT_EQ(strategy.map_state_clears, 1);
  EXPECT_TRUE(strategy.placed.empty());
  EXPECT_EQ(general->next, nullptr);
  EXPECT_EQ(strategy.extents.cached_grids(), 0u);
  EXPECT_EQ(map.tiles, nullptr);
  EXPECT_EQ(strategy.objects_at(9, 3), nullptr);
  // A new map of the same size: nothing of the old lists on it.
  map.set_size(16, 8, 2);
  EXPECT_EQ(map.tile(9, 3).objects, nullptr);
  strategy.place_object(fort.get(), 9, 3);
  EXPECT_EQ(map.tile(9, 3).objects, fort.get());
  EXPECT_EQ(fort->next, nullptr);
  fort.reset();  // destroyed on the map: leaves it
  EXPECT_EQ(map.tile(9, 3).objects, nullptr);

  // A map that is not the game's leaves the strategy map alone.
  {
    WORLD_MAP other;
    other.set_size(4, 4, 1);
    other.reset();
  }
  EXPECT_EQ(strategy.map_state_clears, 1);

  // The game's map destroyed first: its objects leave it, and the game has
  // no map afterwards, so an object going later touches nothing.
  auto doomed = std::make_unique<WORLD_MAP>();
  doomed->set_size(16, 8, 2);
  set_world_map(doomed.get());
  auto tower = std::make_unique<WATCHTOWER>(nullptr);
  strategy.place_object(tower.get(), 1, 1);
  strategy.place_object(general, 1, 1);
  doomed.reset();
  EXPECT_EQ(get_world_map(), nullptr);
  EXPECT_EQ(strategy.map_state_clears, 2);
  EXPECT_TRUE(strategy.placed.empty());
  tower.reset();
  strategy.place_object(general, 1, 1);  // no map: only the position
  EXPECT_EQ(strategy.objects_at(1, 1), nullptr);
  EXPECT_EQ(general->tile_x, 1);
  strategy.remove_object(general);
  set_strategy_map(nullptr);
}

}  // namespace
