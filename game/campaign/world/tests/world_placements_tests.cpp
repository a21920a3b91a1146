#include <gtest/gtest.h>

#include <functional>
#include <list>
#include <string>
#include <vector>

#include "game/battle/core/battle.h"
#include "game/campaign/character/character.h"
#include "game/campaign/settlement/settlement_stand_in.h"
#include "game/campaign/strategy_map/map_features.h"
#include "game/campaign/world/tests/campaign_test_map.h"
#include "game/campaign/world/world.h"
#include "game/db/campaign/landmark_db.h"
#include "game/db/campaign/resource_db.h"
#include "game/db/campaign/tests/sample_building_fixture.h"
#include "game/util/text/data_error.h"
#include "game/util/text/script_reader.h"
#include "zi_dudi/core/core_memory.h"

namespace {

// The message of the data error, without its "Script Error in ..." head.
std::string error_message() {
  const std::string text = data_error_text();
  const size_t body = text.find("\n\n");
  return body == std::string::npos ? text : text.substr(body + 2);
}

// A campaign world on the block map of the campaign tests (regions
// Red_Hills .. Stone_Ford at columns 8i..8i+7 of rows 0-7, settlement tile
// (8i + 4, 4); the sea, region 5, on rows 8-9) with the sample's red_house
// (0), blue_house (1) and the slaves (3) in the game; green_house (2) is
// not. Region i's settlement is named as below, its rebel garrison 10 + i.
struct PLACEMENT_WORLD {
  PLACEMENT_WORLD() {
    set_world(&world);
    set_resource_manager(&resources);
    for (int32_t faction : {0, 1, 3}) {
      world.add_faction(faction);
      world.game_faction_set.add(faction);
    }
    world.world_kind = 2;
    test_map.map.regions[5].is_sea = true;
    const char* const names[] = {"Kesh", "Blue_Harbour", "Marshmere", "Ashby", "Stoneford"};
    for (size_t i = 0; i < 5; ++i) {
      test_map.map.regions[i].settlement_name.assign(names[i]);
      test_map.map.regions[i].rebel_garrison = 10 + static_cast<int32_t>(i);
    }
  }
  ~PLACEMENT_WORLD() {
    world.clear();
    set_resource_manager(nullptr);
    set_world(nullptr);
  }
  PLACEMENT_WORLD(const PLACEMENT_WORLD&) = delete;
  PLACEMENT_WORLD& operator=(const PLACEMENT_WORLD&) = delete;

  // A settlement of owner standing on the region's settlement tile, as a
  // faction section gives it.
  SETTLEMENT* settle(int32_t region, int32_t owner) {
    MAP_REGION& record = test_map.map.regions[static_cast<size_t>(region)];
    SETTLEMENT* settlement = new SETTLEMENT(nullptr, 2, NO_FORTIFICATION, owner);
    settlement->owner = owner;
    settlement->name.copy(record.settlement_name);
    settlement->set_region(&record, record.settlement_x, record.settlement_y);
    test_map.strategy.place_object(settlement, record.settlement_x, record.settlement_y);
    world.settlements.add(settlement);
    test_map.map.set_region_settlement(&record, settlement);
    return settlement;
  }
  MAP_REGION& region(int32_t index) { return test_map.map.regions[static_cast<size_t>(index)]; }
  // An army of the faction whose general (forename, surname "Rubrius")
  // stands on the tile, marked as sieging.
  ARMY* sieging_army(int32_t faction, int32_t x, int32_t y, const char* forename) {
    CHARACTER_RECORD& record = records.emplace_back();
    record.set_names(forename, "Rubrius", 0);
    record.faction = faction;
    CHARACTER& general = generals.emplace_back(&record, nullptr);
    general.tile_x = x;
    general.tile_y = y;
    ARMY& army = armies.emplace_back(&general, false);
    sieging.push_back(&army);
    return &army;
  }

  CAMPAIGN_TEST_MAP test_map;
  RESOURCE_MANAGER resources;
  WORLD world;
  std::list<CHARACTER_RECORD> records;
  std::list<CHARACTER> generals;
  std::list<ARMY> armies;
  std::vector<ARMY*> sieging;  // the sieging armies handed to settle_regions
};

enum class STEP { LANDMARKS_AND_RESOURCES, SETTLE, REGIONS };

// Runs one placement step over the text; the reader is left where the step
// left it (line number through line_after).
bool run_step(PLACEMENT_WORLD& game, STEP step, const std::string& text, int32_t* line_after = nullptr) {
  SCRIPT_READER reader(UNISTRING("descr_strat.txt"), text.data(), static_cast<uint32_t>(text.size()));
  bool result = false;
  switch (step) {
    case STEP::LANDMARKS_AND_RESOURCES:
      result = game.world.read_landmarks_and_resources(reader);
      break;
    case STEP::SETTLE:
      result = game.world.settle_regions(reader, game.sieging);
      break;
    case STEP::REGIONS:
      result = game.world.read_region_sections(reader);
      break;
  }
  if (line_after) *line_after = reader.line();
  return result;
}

// The sample's factions, and landmark and resource types of their own:
// landmarks statue (2) and pharos (6), resources iron (class 4) and slaves
// (class 9).
class WorldPlacements : public SAMPLE_BUILDING_FIXTURE {
 protected:
  void SetUp() override {
    SAMPLE_BUILDING_FIXTURE::SetUp();
    const std::string landmarks = "type statue\nitem statue.hfm\ntype pharos\nitem pharos.hfm\n";
    SCRIPT_READER landmark_reader(UNISTRING("descr_sm_landmarks.txt"), landmarks.data(),
                                  static_cast<uint32_t>(landmarks.size()));
    ASSERT_TRUE(landmark_db().read(landmark_reader));
    const std::string resources =
        "mine mine.hfm\n"
        "type iron\ntrade_value 3\nitem iron.hfm\nicon iron.tga\n"
        "type slaves\ntrade_value 5\nitem slaves.hfm\nicon slaves.tga\n";
    SCRIPT_READER resource_reader(UNISTRING("descr_sm_resources.txt"), resources.data(),
                                  static_cast<uint32_t>(resources.size()));
    ASSERT_TRUE(resource_db().read(resource_reader)) << data_error_text();
    data_error_reset();
  }
  void TearDown() override {
    landmark_db().unload();
    resource_db().unload();
    SAMPLE_BUILDING_FIXTURE::TearDown();
  }
};

TEST_F(WorldPlacements, BrokenPlacementsFailWithTheirFirstMessage) {
  using SETUP = std::function<void(PLACEMENT_WORLD&)>;
  const SETUP red_kesh = [](PLACEMENT_WORLD& game) { game.settle(0, 0); };
  struct ROW {
    const char* name;
    STEP step;
    SETUP setup;
    std::string text;
    std::string message;
  };
  const std::vector<ROW> rows = {
      {"village tile refused", STEP::SETTLE,
       [](PLACEMENT_WORLD& game) { game.test_map.strategy.refuse_tile(12, 4, 3); }, "faction red_house\n",
       "You have chosen an invalid tile(12, 4) for the settlement of Blue_Harbour"},
      {"village tile off the map", STEP::SETTLE,
       [](PLACEMENT_WORLD& game) { game.region(2).settlement_x = 40; }, "faction red_house\n",
       "You have chosen an invalid tile(40, 4) for the settlement of Marshmere"},
      {"port not created", STEP::SETTLE,
       [](PLACEMENT_WORLD& game) {
         game.settle(0, 0)->refuse_port = true;
         game.region(0).port_site = true;
         game.region(0).port_x = 3;
         game.region(0).port_y = 7;
       },
       "faction red_house\n", "could not create a valid port at(3, 7), in region(0)."},
      {"siege at sea", STEP::SETTLE, [](PLACEMENT_WORLD& game) { game.sieging_army(1, 3, 9, "Marcus"); },
       "faction red_house\n", "Trying to flag a general as sieging an non-existant settlement"},
      {"siege of an own settlement", STEP::SETTLE,
       [](PLACEMENT_WORLD& game) {
         game.settle(1, 0);
         game.sieging_army(0, 12, 3, "Marcus");
       },
       "faction red_house\n",
       "The army commanded by Marcus Rubrius has been specified to siege the settlement of Blue_Harbour "
       "which "
       "belongs to their own faction"},
      {"region block without settlement", STEP::REGIONS, red_kesh, "region Blue_Vale\nroad_level 2\n",
       "Cannot find settlement in region(1)"},
      {"fort below the map", STEP::REGIONS, red_kesh, "region Red_Hills\nfort 2 10\n",
       "fort positioned on an invalid tile."},
      {"watchtower at a negative column", STEP::REGIONS, red_kesh, "region Red_Hills\nwatchtower -1 3\n",
       "watchtower positioned on an invalid tile."},
      {"fort in the next region", STEP::REGIONS, red_kesh, "region Red_Hills\nfort 8 2\n",
       "region Blue_Vale(8:2) does not match up to region name(Red_Hills)"},
      {"watchtower at sea", STEP::REGIONS, red_kesh, "region Red_Hills\nfarming_level 2\nwatchtower 7 8\n",
       "region Sea(7:8) does not match up to region name(Red_Hills)"},
      {"fort site refused", STEP::REGIONS,
       [](PLACEMENT_WORLD& game) {
         game.settle(0, 0);
         game.test_map.strategy.refuse_tile(2, 2, 5);
       },
       "region Red_Hills\nfort 2 2\n", "fort positioned on an invalid tile."},
      {"watchtower site refused", STEP::REGIONS,
       [](PLACEMENT_WORLD& game) {
         game.settle(0, 0);
         game.test_map.strategy.refuse_tile(7, 7, 5);
       },
       "region Red_Hills\nfort 2 2\nwatchtower 7 7\n", "watchtower positioned on an invalid tile."},
      {"unknown owner", STEP::REGIONS, red_kesh, "region Red_Hills\nfort 2 2 faction nobody\n",
       "unknown identifier nobody when faction name expected.\n"},
      {"owner not in the game", STEP::REGIONS, red_kesh,
       "region Red_Hills\nwatchtower 2 2 faction green_house\n",
       "Faction green_house not listed in playable/nonplayable header section.\n"},
  };
  for (const ROW& row : rows) {
    SCOPED_TRACE(row.name);
    data_error_reset();
    PLACEMENT_WORLD game;
    row.setup(game);
    EXPECT_FALSE(run_step(game, row.step, row.text));
    EXPECT_TRUE(data_error_reported());
    EXPECT_EQ(error_message(), row.message);
  }
}

TEST_F(WorldPlacements, LandmarksAndResourcesOnTheirTiles) {
  struct ROW {
    const char* line;
    std::string message;  // empty: none
    size_t landmarks, resources;
  };
  const std::vector<ROW> rows = {
      {"landmark statue 39 2", "", 1, 0},  // the last column
      {"landmark statue 40 2", "landmark statue positioned on an invalid tile and has been ignored.", 0, 0},
      {"landmark statue 5 -1", "landmark statue positioned on an invalid tile and has been ignored.", 0, 0},
      {"landmark statue 6 6", "landmark statue positioned on an invalid tile and has been ignored.", 0, 0},
      {"landmark gardens 3 3", "", 0, 0},  // a wonder type the database never read
      {"resource iron 39 9", "", 0, 1},
      {"resource iron -1 3", "resource iron positioned on -1,3 which is an invalid tile.\n", 0, 0},
      {"resource iron 3 10", "resource iron positioned on 3,10 which is an invalid tile.\n", 0, 0},
      {"resource gold 3 3", "", 0, 0},  // not described
  };
  for (const ROW& row : rows) {
    SCOPED_TRACE(row.line);
    data_error_reset();
    PLACEMENT_WORLD game;
    game.test_map.strategy.refuse_tile(6, 6, 3);
    int32_t line_after = 0;
    EXPECT_TRUE(run_step(game, STEP::LANDMARKS_AND_RESOURCES, std::string(row.line) + "\nfaction red_house\n",
                         &line_after));
    EXPECT_EQ(line_after, 2);
    EXPECT_EQ(data_error_reported() ? error_message() : "", row.message);
    ASSERT_EQ(get_landmark_manager()->landmarks().size(), row.landmarks);
    ASSERT_EQ(game.resources.resources().size(), row.resources);
    const STRATEGY_MAP_OBJECT* placed =
        row.landmarks   ? static_cast<const STRATEGY_MAP_OBJECT*>(get_landmark_manager()->landmarks()[0])
        : row.resources ? game.resources.resources()[0]
                        : nullptr;
    EXPECT_EQ(game.test_map.strategy.placed.size(), placed ? 1u : 0u);
    if (placed) {
      EXPECT_EQ(game.test_map.strategy.placed[0], placed);
    }
  }
}

TEST_F(WorldPlacements, SlaveResourcesOfLandRegionsAreSwitchedOffInACampaign) {
  const std::string lines =
      "landmark pharos 1 1\nresource slaves 3 3\nresource iron 4 4\nresource slaves 3 9\nresource slaves 20 "
      "2\n"
      "faction red_house\n";
  for (const int32_t kind : {2, 3}) {
    SCOPED_TRACE(kind == 2 ? "campaign" : "battle");
    PLACEMENT_WORLD game;
    game.world.world_kind = kind;
    int32_t line_after = 0;
    ASSERT_TRUE(run_step(game, STEP::LANDMARKS_AND_RESOURCES, lines, &line_after));
    EXPECT_EQ(line_after, 6);
    EXPECT_FALSE(data_error_reported());
    const std::vector<RESOURCE*>& resources = game.resources.resources();
    ASSERT_EQ(resources.size(), 4u);
    const bool campaign = kind == 2;
    EXPECT_EQ(resources[0]->active, !campaign);  // slaves in Red_Hills
    EXPECT_TRUE(resources[1]->active);           // iron
    EXPECT_TRUE(resources[2]->active);           // slaves at sea
    EXPECT_EQ(resources[3]->active, !campaign);  // slaves in Fen_Marsh
    // Each object joins its region's list.
    EXPECT_EQ(game.region(0).objects.size(), 3u);
    EXPECT_EQ(game.region(5).objects, std::vector<STRATEGY_MAP_OBJECT*>{resources[2]});
    ASSERT_EQ(get_landmark_manager()->landmarks().size(), 1u);
    EXPECT_EQ(get_landmark_manager()->find(6), get_landmark_manager()->landmarks()[0]);
  }
}

TEST_F(WorldPlacements, EveryLandRegionWithoutSettlementGetsAVillageOfTheSlaves) {
  PLACEMENT_WORLD game;
  SETTLEMENT* blue_harbour = game.settle(1, 0);
  game.region(4).port_site = true;
  game.region(4).port_x = 36;
  game.region(4).port_y = 8;
  ASSERT_TRUE(run_step(game, STEP::SETTLE, "faction red_house\n")) << data_error_text();
  EXPECT_FALSE(data_error_reported());
  EXPECT_EQ(game.world.settlements.count(), 5u);
  EXPECT_EQ(game.region(1).settlement, blue_harbour);
  EXPECT_EQ(game.region(5).settlement, nullptr);
  for (int32_t i : {0, 2, 3, 4}) {
    SCOPED_TRACE(i);
    const SETTLEMENT* village = game.region(i).settlement;
    ASSERT_NE(village, nullptr);
    EXPECT_TRUE(village->is_village());
    EXPECT_EQ(village->get_owner(), 3);
    EXPECT_EQ(village->name.text_or_empty(), std::string(game.region(i).settlement_name.text_or_empty()));
    EXPECT_EQ(village->get_region(), i);
    EXPECT_EQ(village->tile_x, 8 * i + 4);
    EXPECT_EQ(village->tile_y, 4);
    EXPECT_EQ(village->x, (2 * (8 * i + 4) + 1) * 100000);
    EXPECT_EQ(village->garrison_inits, 1);
    EXPECT_EQ(village->rebel_garrison, 10 + i);
    EXPECT_EQ(game.world.settlements.find_at(8 * i + 4, 4), village);
    EXPECT_EQ(game.test_map.strategy.get_garrison_object_at(8 * i + 4, 4), village);
  }
  // The port of Stoneford; every settlement refreshed, every region's
  // hostile strength updated once.
  ASSERT_NE(game.region(4).settlement->port, nullptr);
  EXPECT_EQ(game.region(1).settlement->port, nullptr);
  for (const MAP_REGION& region : game.test_map.map.used_regions()) {
    if (region.settlement) {
      EXPECT_EQ(region.settlement->refreshes, 1) << region.index;
    }
    EXPECT_EQ(region.hostile_strength[0], 1) << region.index;
  }
  EXPECT_EQ(game.world.faction_at(3)->settlements.size(), 4u);
  EXPECT_EQ(game.test_map.strategy.sundry_refreshes, 1);
}

TEST_F(WorldPlacements, SiegesAreTakenLastFirstAndCharactersRegisterOnTheirTiles) {
  {
    // Two armies besieging Blue_Harbour: both begin the siege, the list ends empty.
    PLACEMENT_WORLD game;
    SETTLEMENT* blue_harbour = game.settle(1, 0);
    FACTION* red = game.world.faction_at(0);
    CHARACTER* spy = HF_NEW(CHARACTER, red->new_record(), nullptr);
    red->add_character(spy);
    const ARMY* first = game.sieging_army(1, 12, 3, "Titus");
    const ARMY* second = game.sieging_army(1, 13, 5, "Gaius");
    ASSERT_TRUE(run_step(game, STEP::SETTLE, "faction red_house\n")) << data_error_text();
    EXPECT_EQ(first->get_general()->siege_target, blue_harbour);
    EXPECT_EQ(second->get_general()->siege_target, blue_harbour);
    EXPECT_TRUE(game.sieging.empty());
    EXPECT_EQ(spy->registered, 1);
  }
  {
    // The last army is handled first: the valid one before it is never reached.
    data_error_reset();
    PLACEMENT_WORLD game;
    game.settle(1, 0);
    const ARMY* valid = game.sieging_army(1, 12, 3, "Titus");
    game.sieging_army(0, 12, 3, "Marcus");
    EXPECT_FALSE(run_step(game, STEP::SETTLE, "faction red_house\n"));
    EXPECT_EQ(valid->get_general()->siege_target, nullptr);
    EXPECT_EQ(game.sieging.size(), 2u);
  }
  {
    // The first army fails once the last has begun its siege and left the list.
    data_error_reset();
    PLACEMENT_WORLD game;
    game.settle(1, 0);
    ARMY* own = game.sieging_army(0, 12, 3, "Marcus");
    const ARMY* valid = game.sieging_army(1, 12, 3, "Titus");
    EXPECT_FALSE(run_step(game, STEP::SETTLE, "faction red_house\n"));
    EXPECT_EQ(valid->get_general()->siege_target, game.region(1).settlement);
    EXPECT_EQ(game.sieging, std::vector<ARMY*>{own});
  }
}

TEST_F(WorldPlacements, RegionBlocks) {
  // road_level 0..4 applies; 5 and above and negative levels are ignored.
  for (const auto& [line, level] : std::vector<std::pair<std::string, int32_t>>{
           {"road_level 4", 4}, {"road_level 0", 0}, {"road_level 5", 2}, {"road_level -1", 2}}) {
    SCOPED_TRACE(line);
    PLACEMENT_WORLD game;
    game.settle(0, 0);
    game.test_map.strategy.set_road_level(0, 2);
    int32_t line_after = 0;
    EXPECT_TRUE(run_step(game, STEP::REGIONS,
                         "region Red_Hills\n" + line + "\nfarming_level 3\nfamine_threat 2\nscript\n",
                         &line_after));
    EXPECT_EQ(line_after, 5);
    EXPECT_EQ(game.test_map.strategy.road_level(0), level);
    EXPECT_EQ(game.region(0).farming_level, 3);
    EXPECT_EQ(game.region(0).famine_threat, 2);
  }
  // A fort or watchtower keeps the settlement's owner unless another
  // faction of the game is named.
  struct OWNER_ROW {
    const char* clause;
    int32_t owner;
  };
  for (const OWNER_ROW& row :
       {OWNER_ROW{"", 0}, OWNER_ROW{" faction red_house", 0}, OWNER_ROW{" faction blue_house", 1}}) {
    SCOPED_TRACE(row.clause);
    data_error_reset();
    PLACEMENT_WORLD game;
    game.settle(0, 0);
    const std::string text = std::string("region Red_Hills\nfort 2 2") + row.clause + "\nwatchtower 6 1" +
                             row.clause + "\nfort 3 3\nregion Nowhere\n";
    int32_t line_after = 0;
    ASSERT_TRUE(run_step(game, STEP::REGIONS, text, &line_after)) << data_error_text();
    EXPECT_FALSE(data_error_reported());
    EXPECT_EQ(line_after, 5);  // the unknown region's line, left to the next step
    ASSERT_EQ(game.world.forts.size(), 2u);
    ASSERT_EQ(game.world.watchtowers.size(), 1u);
    const FORT* fort = game.world.forts[0];
    const WATCHTOWER* tower = game.world.watchtowers[0];
    EXPECT_EQ(fort->owner, row.owner);
    EXPECT_EQ(game.world.forts[1]->owner, 0);
    EXPECT_EQ(tower->owner, row.owner);
    EXPECT_EQ(tower->settlement, game.region(0).settlement);
    EXPECT_EQ(tower->refreshes, 1);
    EXPECT_EQ(fort->garrison_inits, 1);
    EXPECT_EQ(game.test_map.strategy.get_garrison_object_at(2, 2), fort);
    EXPECT_EQ(tower->tile_x, 6);
    EXPECT_EQ(tower->tile_y, 1);
    ASSERT_EQ(game.test_map.strategy.occupied.size(), 2u);
    EXPECT_EQ(game.test_map.strategy.occupied[1].x, 3);
  }
}

}  // namespace
