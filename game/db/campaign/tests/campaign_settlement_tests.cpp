#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/battle/core/battle.h"
#include "game/campaign/settlement/settlement_stand_in.h"
#include "game/db/campaign/campaign_settlement.h"
#include "game/db/campaign/tests/sample_building_fixture.h"
#include "game/display/database/model_db_stand_in.h"
#include "game/util/text/script_reader.h"
#include "game/util/text/stream_utils.h"

namespace {

// A settlement block of the north region (Kesh) with buildings, a plugin, a
// port, a garrison and every optional line.
const char NORTH_BLOCK[] =
    "{\n"
    "level town capital\n"
    "founding_faction blue_house\n"
    "tile 10, 20\n"
    "triumph 2\n"
    "name Kesh on the Hill\n"
    "year_founded -200\n"
    "fortification 2 keshan\n"
    "population 1500\n"
    "settlement_tax 30\n"
    "battle_pos 1.5 2.5 3.5 rotation_90 4\n"
    "plan_set plan_a\n"
    "faction_creator red_house\n"
    "position_offset 0.5 -0.25\n"
    "rand_seed 42\n"
    "building\n{\ntype core_building hall\n}\n"
    "building\n{\ntype market stalls\nplugin weights scales\n}\n"
    "building\n{\ntype port_buildings jetty\n}\n"
    "garrisoned_army\n{\nunit kesh spearmen\nunit kesh archers\n}\n"
    "}\n";

// The least block: level, place, year, population and plan lines, then rest.
std::string block(const std::string& level, const std::string& place, const std::string& population,
                  const std::string& rest = "") {
  return "{\nlevel " + level + "\n" + place + "\nyear_founded 10\npopulation " + population +
         "\nplan_set plan_a\n" + rest + "}\n";
}

class CampaignSettlement : public SAMPLE_CAMPAIGN_MAP {
 protected:
  SETTLEMENT* read(const std::string& text, const char* owner = "red_house", bool strict = false) {
    SCRIPT_READER reader(UNISTRING("descr_strat.txt"), text.data(), static_cast<uint32_t>(text.size()));
    return read_campaign_settlement(reader, faction(owner), strict);
  }
};

TEST_F(CampaignSettlement, BlockWithBuildingsPortAndGarrison) {
  SETTLEMENT* kesh = read(NORTH_BLOCK);
  ASSERT_NE(kesh, nullptr) << data_error_text();
  EXPECT_FALSE(data_error_reported());
  EXPECT_EQ(kesh->get_level(), 1);
  EXPECT_EQ(kesh->get_owner(), faction("red_house"));
  EXPECT_EQ(kesh->founding_faction, faction("blue_house"));
  EXPECT_EQ(kesh->culture_faction, faction("red_house"));
  EXPECT_EQ(kesh->get_culture(), 0);
  EXPECT_EQ(kesh->triumphs, 2);
  EXPECT_EQ(kesh->year_founded, -200);
  EXPECT_EQ(kesh->get_population(), 1500);
  EXPECT_EQ((std::vector<int32_t>(kesh->fortification, kesh->fortification + 4)),
            (std::vector<int32_t>{2, 0, 1, 1}));
  EXPECT_EQ(kesh->x, 2100050);  // (2 * 10 + 1) * 100000 + 50
  EXPECT_EQ(kesh->y, 4099975);  // (2 * 20 + 1) * 100000 - 25
  EXPECT_EQ(kesh->tile_x, 10);
  EXPECT_EQ(kesh->tile_y, 20);
  EXPECT_TRUE(kesh->has_battle_position);
  EXPECT_FLOAT_EQ(kesh->battle_position.z, 3.5f);
  EXPECT_EQ(kesh->battle_position.rotation, 1);
  EXPECT_EQ(kesh->battle_position.value, 4);
  EXPECT_STREQ(kesh->name.text(), "Kesh");
  EXPECT_EQ(std::string(unistring_to_narrow(kesh->display_name)),
            "Kesh on the Hill");  // applied with the strict flag clear
  EXPECT_EQ(kesh->get_region(), 1);
  EXPECT_TRUE(kesh->placed);

  // Registered with the world, the region, the strategy map; the capital and the special city.
  EXPECT_EQ(world.settlements.count(), 1u);
  EXPECT_EQ(map.regions[1].settlement, kesh);
  // The owner holds the region.
  EXPECT_EQ(map.regions[1].owner, get_faction(faction("red_house")));
  EXPECT_EQ(get_faction(faction("red_house"))->regions, std::vector<int32_t>{1});
  EXPECT_EQ(strategy.placed.front(), kesh);
  EXPECT_TRUE(strategy.occupied.empty());
  EXPECT_EQ(get_faction(faction("red_house"))->get_capital(), kesh);
  EXPECT_EQ(world.kesh_settlement(), kesh);
  EXPECT_EQ(world.constantinople_settlement(), nullptr);

  ASSERT_EQ(kesh->building_count(), 3u);
  EXPECT_TRUE(kesh->get_at(0)->is_core());
  EXPECT_EQ(kesh->get_at(1)->plugin_levels[0], 0);
  EXPECT_EQ(kesh->get_at(1)->plugin_creators[0], faction("red_house"));
  ASSERT_NE(kesh->port, nullptr);
  EXPECT_EQ(kesh->port->level, 1);

  ASSERT_EQ(kesh->garrisons.size(), 1u);
  const ARMY& army = *kesh->garrisons[0];
  EXPECT_EQ(army.get_faction_id(), faction("red_house"));
  EXPECT_EQ(army.settlement, kesh);
  ASSERT_EQ(army.unit_count, 2u);
  EXPECT_EQ(army.units[1]->get_type_index(), 1);
  EXPECT_EQ(army.units[1]->faction, faction("red_house"));
  EXPECT_EQ(map.regions[1].armies.count(), 1u);

  // The south allows no port: its port building ends the block.
  data_error_reset();
  EXPECT_EQ(read(block("town", "region south", "1000", "building\n{\ntype port_buildings jetty\n}\n")),
            nullptr);
  EXPECT_NE(std::string(data_error_text()).find("this region is not allowed a port"), std::string::npos);
  EXPECT_EQ(map.regions[2].settlement->port, nullptr);
}

TEST_F(CampaignSettlement, RebelSettlementTakesTheRegionsRebelsAndSecondKeshIsReported) {
  map.regions[2].settlement_name.assign("Kesh");
  SETTLEMENT* first = read(block("village", "region north", "400"), "slave");
  ASSERT_NE(first, nullptr) << data_error_text();
  EXPECT_EQ(first->culture_faction, faction("slave"));
  EXPECT_EQ(first->founding_faction, faction("slave"));
  SETTLEMENT* second = read(block("village", "tile 25, 25", "400"));
  ASSERT_NE(second, nullptr);  // reported, reading goes on
  EXPECT_NE(std::string(data_error_text()).find("at line 7, column 1.\n\nwe already have assigned kesh!"),
            std::string::npos)
      << data_error_text();
  EXPECT_EQ(world.kesh_settlement(), second);
  EXPECT_EQ(second->fortification[0], -1);  // no fortification line: -1, 2, 2, 0
  EXPECT_EQ(second->fortification[1], 2);
}

TEST_F(CampaignSettlement, StrictPlacementUsesTheRegionsTileAndNeedsACore) {
  SETTLEMENT* south = read(block("town", "tile 25, 25", "1000", "building\n{\ntype core_building hall\n}\n"),
                           "green_house", true);
  ASSERT_NE(south, nullptr) << data_error_text();
  EXPECT_EQ(south->tile_x, 30);  // the region's recorded tile
  EXPECT_EQ(south->tile_y, 30);
  ASSERT_EQ(strategy.occupied.size(), 1u);
  EXPECT_EQ(strategy.occupied[0].x, 30);
  EXPECT_EQ(strategy.displayed.front(), south);

  // name is read but not applied with the strict flag.
  map.regions[1].settlement_display_name = UNISTRING("Old");
  EXPECT_EQ(read(block("town", "tile 2, 2\nname New", "1000"), "red_house", true), nullptr);
  EXPECT_EQ(std::string(unistring_to_narrow(map.regions[1].settlement_display_name)), "Old");
  EXPECT_NE(
      std::string(data_error_text())
          .find("Settlement(Kesh) in region(north) has not been given a core building.  Any settlements "
                "above village level must have an appropriate core building!  This settlement is level 1, "
                "and should have a level"),  // the reporter keeps 255 characters
      std::string::npos)
      << data_error_text();

  // A region line whose tile the map refuses: reported, reading goes on.
  data_error_reset();
  world.settlements.clear();
  map.regions[1].settlement = map.regions[2].settlement = nullptr;
  strategy.refuse_tile(10, 20, 3);
  EXPECT_NE(read(block("village", "region north", "400")), nullptr);
  EXPECT_NE(std::string(data_error_text())
                .find("You have chosen an invalid tile(10, 20) for the settlement of Kesh.\nIt will mean not "
                      "being able to reach this settlement and is a bug.\nFor now we'll ignore it."),
            std::string::npos)
      << data_error_text();
}

TEST_F(CampaignSettlement, FirstErrorOfEachKindWithLineAndColumn) {
  struct CASE {
    const char* name;
    std::string text;
    bool strict;
    bool settlement_made;  // the reader goes on after the report
    const char* error;
  };
  const std::string south = "region south";
  const CASE cases[] = {
      {"no level", "{\nlvl town\n}\n", false, false, "at line 2, column 1.\n\nExpected level, found lvl"},
      {"unknown level", block("hamlet", south, "400"), false, false,
       "at line 2, column 7.\n\nExpected a settlement level name, found hamlet"},
      {"tile outside the map", block("village", "tile 50, 3", "400"), false, false,
       "at line 3, column 10.\n\nYou have chosen an invalid tile(50, 3) for the settlement of "},
      {"strict: tile in the sea", block("village", "tile 0, 5", "400"), true, false,
       "at line 3, column 9.\n\nYou have chosen an invalid region id for the settlement of "},
      {"no year_founded", "{\nlevel village\nregion south\npopulation 400\n}\n", false, false,
       "at line 4, column 1.\n\nExpected year_founded, found population"},
      {"fortification level", "{\nlevel village\nregion south\nyear_founded 1\nfortification 5\n}\n", false,
       false, "at line 5, column 15.\n\nExpected a settlement fortification level, found 5"},
      {"fortification culture", "{\nlevel village\nregion south\nyear_founded 1\nfortification 2 romans\n}\n",
       false, false, "at line 5, column 17.\n\nExpected culture type"},
      {"population too low", block("large_city", south, "5000"), false, true,
       "at line 5, column 12.\n\nPopulation of 5000 is too low for a large_city - min is 12000"},
      {"population too high", block("village", south, "500"), false, true,
       "at line 5, column 12.\n\nPopulation of 500 is too high for a village - max is 400"},
      {"unknown plan", "{\nlevel village\nregion south\nyear_founded 1\npopulation 400\nplan_set plan_z\n}\n",
       false, false, "at line 6, column 10.\n\nPlan set 'plan_z' not found "},
      {"unknown creator", block("village", south, "400", "faction_creator nobody\n"), false, false,
       "at line 7, column 17.\n\nExpected faction type, found nobody"},
      {"unknown header", block("village", south, "400", "mayor Ulf\n"), false, false,
       "at line 7, column 1.\n\nUnexpected header mayor"},
      {"header after a building",
       block("town", south, "1000", "building\n{\ntype core_building hall\n}\nrand_seed 1\n"), false, false,
       "at line 11, column 1.\n\nUnexpected header rand_seed, only buildings and garrisoned armies allowed "
       "after first building"},
      {"building in a village", block("village", south, "400", "building\n{\ntype market stalls\n}\n"), false,
       true, "at line 7, column 1.\n\nthere should be no buildings in a village!"},
      {"unknown building type", block("town", south, "1000", "building\n{\ntype castle keep\n}\n"), false,
       false, "at line 9, column 6.\n\nBuilding type castle not found in building database"},
      {"unknown building level", block("town", south, "1000", "building\n{\ntype market keep\n}\n"), false,
       false, "at line 9, column 13.\n\nBuilding level id keep not found as a level of type market"},
      {"unknown plugin", block("town", south, "1000", "building\n{\ntype market stalls\nplugin bells x\n}\n"),
       false, false,
       "at line 10, column 8.\n\nBuilding plugin id bells not found as a plugin of building type market"},
      {"unknown plugin level",
       block("town", south, "1000", "building\n{\ntype market stalls\nplugin weights gold\n}\n"), false,
       false,
       "at line 10, column 16.\n\nBuilding plugin level id gold not found as a level of plugin type weights "
       "in "
       "building type market"},
      {"unknown plugin faction",
       block("town", south, "1000", "building\n{\ntype market stalls\nplugin weights scales romans\n}\n"),
       false, false, "at line 10, column 23.\n\nExpected faction type, found: 'romans'"},
      {"unknown building line",
       block("town", south, "1000", "building\n{\ntype market stalls\nguards 3\n}\n"), false, false,
       "at line 10, column 1.\n\nUnexpected: guards"},
      {"garrison without units", block("village", south, "400", "garrisoned_army\n{\n}\n"), false, false,
       "at line 9, column 1.\n\nmust add at least one unit to the garrison army of Ardent."},
      {"garrison unit unknown", block("village", south, "400", "garrisoned_army\n{\nunit elephants\n}\n"),
       false, false, "at line 9, column 6.\n\nUnknown unit type elephants in the garrison army of Ardent"},
      {"settlement without a name", block("village", "region sea", "400"), false, false,
       "Trying to create a settlement with no name.  This isn't allowed!"},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.name);
    data_error_reset();
    world.settlements.clear();
    for (MAP_REGION& region : map.used_regions()) region.settlement = nullptr;
    SETTLEMENT* made = read(c.text, "red_house", c.strict);
    EXPECT_EQ(made != nullptr, c.settlement_made);
    EXPECT_NE(std::string(data_error_text()).find(c.error), std::string::npos) << data_error_text();
  }
}

TEST_F(CampaignSettlement, SecondSettlementInARegionIsRefused) {
  ASSERT_NE(read(block("village", "region south", "400")), nullptr);
  EXPECT_EQ(read(block("village", "tile 25, 25", "400"), "red_house", true), nullptr);
  EXPECT_NE(
      std::string(data_error_text())
          .find("at line 3, column 10.\n\nYou are trying to place Ardent(25,25) in this region(2), but it "
                "already has a settlement(Ardent)"),
      std::string::npos)
      << data_error_text();
  data_error_reset();
  EXPECT_EQ(read(block("village", "region south", "400")), nullptr);
  EXPECT_NE(std::string(data_error_text())
                .find("You are trying to place Ardent in this region(south), but it already has a "
                      "settlement(Ardent)"),
            std::string::npos)
      << data_error_text();
}

TEST_F(CampaignSettlement, CultureModelsBoundInTwoStepsAndGivenToMapObjects) {
  // Models made by earlier tests of the same process stay in the list.
  const uint32_t before = model_db_created_count();
  bind_culture_models();
  // Step one: blockade, then per culture fort, fort wall, fishing village,
  // three land and three sea ports, watchtower (fenlander has no fort wall);
  // step two: symbol, siege, then per culture and level the model and walls.
  ASSERT_EQ(model_db_created_count(), before + 33);
  struct EXPECTED {
    uint32_t index;
    const char* file;
    int32_t first, second, third;
    bool flag;
  };
  const EXPECTED expected[] = {
      {0, "data/models_strat/blockade_marker.cas", 2332, 2, 1, false},
      {1, "data/models_strat/keshan_fort.cas", 2332, 2, 1, false},
      {3, "data/models_strat/keshan_fishing_village.cas", 2332, 2, 3, false},
      {9, "data/models_strat/keshan_port_sea_3.cas", 2332, 2, 3, false},
      {10, "data/models_strat/keshan_watchtower.cas", 2332, 2, 1, true},
      {11, "data/models_strat/fen_fort.cas", 2332, 2, 1, false},
      {20, "data/models_strat/symbol_culture.cas", 2332, 0, 0, false},
      {21, "data/models_strat/siege_marker.cas", 2428, 2, 1, true},
      {22, "data/models_strat/keshan_village.cas", 2428, 2, 1, true},
      {24, "data/models_strat/keshan_palisade.cas", 2428, 2, 1, true},
      {32, "data/models_strat/fen_stake_wall.cas", 2428, 2, 1, true},
  };
  for (const EXPECTED& e : expected) {
    SCOPED_TRACE(e.file);
    const MODEL* model = model_db_created(before + e.index);
    EXPECT_STREQ(model->file_name.text(), e.file);
    EXPECT_EQ(model->options[0], e.first);
    EXPECT_EQ(model->options[1], e.second);
    EXPECT_EQ(model->options[2], e.third);
    EXPECT_EQ(model->settlement_flag, e.flag);
  }
  const CULTURE& keshan = *culture_db().culture(0);
  EXPECT_EQ(keshan.watchtower.model, model_db_created(before + 10));
  EXPECT_EQ(culture_db().culture(1)->fort_wall.model, nullptr);  // no fort_wall line
  EXPECT_EQ(culture_db().indicator_models[1], model_db_created(before + 21));

  // Forts, ports and watchtowers take the culture's model records.
  STRATEGY_MAP_OBJECT place;
  FORT* fort = create_fort(faction("green_house"), &place, 1);
  ASSERT_NE(fort, nullptr);
  EXPECT_EQ(fort->models[0]->model, model_db_created(before + 11));
  delete fort;
  EXPECT_EQ(create_fort(0, nullptr, 0), nullptr);
  SETTLEMENT* kesh = read(NORTH_BLOCK);
  ASSERT_NE(kesh, nullptr) << data_error_text();
  EXPECT_EQ(create_port(kesh), nullptr);  // it has one
  EXPECT_EQ(kesh->port->sea[2]->model, model_db_created(before + 9));
  WATCHTOWER* tower = create_watchtower(kesh);
  EXPECT_EQ(tower->model, &keshan.watchtower);
  delete tower;
  model_db_clear_created();
  EXPECT_EQ(model_db_created_count(), 0u);
}

}  // namespace
