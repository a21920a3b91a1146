#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/campaign/settlement/settlement_stand_in.h"
#include "game/db/campaign/building_browser.h"
#include "game/db/campaign/tests/sample_building_fixture.h"
#include "game/util/text/script_reader.h"
#include "game/util/text/stream_utils.h"

namespace {

const int32_t TOWN_WALLS[4] = {-1, 2, 2, 0};

class SettlementBuildings : public SAMPLE_CAMPAIGN_MAP {
 protected:
  // A settlement of the owner at the level in the region, kept by the world.
  SETTLEMENT* settlement(const char* owner, int32_t level, int32_t region, int32_t population = 2500) {
    SETTLEMENT* made = new SETTLEMENT(nullptr, level, TOWN_WALLS, faction(owner));
    made->owner = faction(owner);
    made->region = region;
    made->population = population;
    world.settlements.add(made);
    return made;
  }

  // One building block read for the settlement (check_core set).
  BUILDING* specify(SETTLEMENT* target, const std::string& block) {
    SCRIPT_READER reader(UNISTRING("descr_strat.txt"), block.data(), static_cast<uint32_t>(block.size()));
    BUILDING* made = building_db().read_settlement_building(target, reader, true);
    if (made) target->add_building(made);
    return made;
  }

  // The sample's building tree with more types after it, read again.
  bool load_sample_tree_with(const std::string& more) {
    std::ifstream in("data/export_descr_buildings.txt", std::ios::binary);
    std::ostringstream tree;
    tree << in.rdbuf() << more;
    const std::string text = tree.str();
    const std::string ui = "lookup_variants\n{\n}\n";
    building_db().unload();
    SCRIPT_READER ui_reader(UNISTRING("descr_ui_buildings.txt"), ui.data(), static_cast<uint32_t>(ui.size()));
    SCRIPT_READER reader(UNISTRING("export_descr_buildings.txt"), text.data(),
                         static_cast<uint32_t>(text.size()));
    return building_db().load_from(ui_reader, reader);
  }

  std::vector<std::string> option_names(SETTLEMENT* target, bool relaxed, bool commit = false) {
    std::vector<CONSTRUCTION_ITEM> options;
    building_db().add_construction_options(target, options, 7, commit, relaxed);
    std::vector<std::string> names;
    for (const CONSTRUCTION_ITEM& item : options) {
      EXPECT_EQ(item.level, 0);
      EXPECT_EQ(item.data, 7);
      EXPECT_EQ(item.committed, commit);
      names.push_back(item.type->name.text());
    }
    return names;
  }
};

using NAMES = std::vector<std::string>;

TEST_F(SettlementBuildings, BuildingBlockDefaultsCreatorsAndPlugins) {
  SETTLEMENT* town = settlement("red_house", 1, 2);
  BUILDING* hall = specify(town, "{\ntype core_building hall\n}\n");
  ASSERT_NE(hall, nullptr) << data_error_text();
  EXPECT_EQ(hall->level, 0);
  EXPECT_EQ(hall->health, 100);
  EXPECT_EQ(hall->creator, faction("red_house"));
  EXPECT_EQ(hall->plugin_levels[0], 255);
  EXPECT_EQ(hall->plugin_creators[0], 21);
  EXPECT_TRUE(hall->is_core());

  // A plugin line without a faction takes the creator of the line before it.
  BUILDING* market = specify(town,
                             "{\ntype market stalls\ncreator blue_house\nplugin weights guild_scales\n"
                             "health 80\nposition_offset 0.5 -0.5\n}\n");
  ASSERT_NE(market, nullptr) << data_error_text();
  EXPECT_EQ(market->creator, faction("blue_house"));
  EXPECT_EQ(market->plugin_levels[0], 1);
  EXPECT_EQ(market->plugin_creators[0], faction("blue_house"));
  EXPECT_EQ(market->health, 80);
  SETTLEMENT* other = settlement("red_house", 1, 2);
  BUILDING* given = specify(other, "{\ntype market stalls\nplugin weights scales green_house\n}\n");
  ASSERT_NE(given, nullptr) << data_error_text();
  EXPECT_EQ(given->plugin_creators[0], faction("green_house"));
  EXPECT_EQ(given->creator, faction("red_house"));

  // palace is for red_house and blue_house: a green_house town's palace is red_house's work.
  SETTLEMENT* green = settlement("green_house", 3, 2);
  BUILDING* palace = specify(green, "{\ntype core_building palace\n}\n");
  ASSERT_NE(palace, nullptr) << data_error_text();
  EXPECT_EQ(palace->creator, faction("red_house"));
  EXPECT_FALSE(data_error_reported());

  // The core level must be one below the settlement level: reported, still made.
  SETTLEMENT* city = settlement("red_house", 3, 2);
  EXPECT_NE(specify(city, "{\ntype core_building hall\n}\n"), nullptr);
  EXPECT_NE(std::string(data_error_text()).find("The core building level should be one less"),
            std::string::npos);
}

TEST_F(SettlementBuildings, PortsOnlyWhereTheRegionAllowsThem) {
  SETTLEMENT* inland = settlement("red_house", 1, 2);
  EXPECT_EQ(specify(inland, "{\ntype port_buildings harbour\n}\n"), nullptr);
  EXPECT_EQ(inland->building_count(), 0u);
  EXPECT_EQ(inland->port, nullptr);
  EXPECT_NE(std::string(data_error_text()).find("this region is not allowed a port"), std::string::npos);
  data_error_reset();
  EXPECT_EQ(building_db().create_building(inland, *building_db().port_buildings_type()), nullptr);
  EXPECT_NE(std::string(data_error_text()).find("Port building constructed for a region that is not allowed"),
            std::string::npos);

  data_error_reset();
  SETTLEMENT* coast = settlement("red_house", 1, 1);
  BUILDING* harbour = specify(coast, "{\ntype port_buildings harbour\n}\n");
  ASSERT_NE(harbour, nullptr) << data_error_text();
  ASSERT_NE(coast->port, nullptr);
  EXPECT_EQ(coast->port->level, 2);  // harbour is level 1: port level 2
  const CULTURE* keshan = culture_db().culture(0);
  EXPECT_EQ(coast->port->land[2], &keshan->port_land[2]);
  EXPECT_EQ(coast->port->fishing_village, &keshan->fishing_village);
  BUILDING* built = building_db().create_building(coast, *building_db().core_building_type());
  ASSERT_NE(built, nullptr);
  EXPECT_EQ(built->level, 0);
  building_db().destroy_building(built);
}

TEST_F(SettlementBuildings, LevelsNoFactionMayBuildAndLoadedBuildings) {
  ASSERT_TRUE(
      load_sample_tree_with("building lonely\n{\nlevels shrine\n{\nshrine requires factions { keshan, } and "
                            "factions { fenlander, }\n"
                            "{\ncapability\n{\nlaw_bonus 1\n}\nconstruction 1\ncost 10\nsettlement_min "
                            "village\nupgrades\n{\n}\n}\n}\n}\n"))
      << data_error_text();

  SETTLEMENT* town = settlement("red_house", 1, 2);
  EXPECT_EQ(specify(town, "{\ntype lonely shrine\n}\n"), nullptr);
  EXPECT_NE(
      std::string(data_error_text())
          .find(
              "WARNING: building type lonely cannot be built by any faction - probably a bad tech tree bug!"),
      std::string::npos)
      << data_error_text();
  EXPECT_EQ(town->building_count(), 0u);

  data_error_reset();
  BUILDING* loaded = building_db().create_building_for_load(town, "defenses");
  ASSERT_NE(loaded, nullptr);
  EXPECT_TRUE(loaded->for_load);
  EXPECT_EQ(loaded->type, building_db().defenses_type());
  delete loaded;
  EXPECT_EQ(building_db().create_building_for_load(town, "Defenses"), nullptr);
  EXPECT_STREQ(data_error_text(),
               "Generic Error:\n\nBuilding load failed as id 'Defenses' not recognised...\n");

  data_error_reset();
  const int32_t plugins[9] = {5, 255, 255, 255, 255, 255, 255, 255, 255};
  const int32_t creators[9] = {21, 21, 21, 21, 21, 21, 21, 21, 21};
  const float offset[2] = {0.0f, 0.0f};
  const BUILDING_TYPE& market = *building_db().find_type(HASHED_STRING("market"));
  EXPECT_EQ(building_db().create_building_from_block(town, market, 0, 100, plugins, creators, offset, 0),
            nullptr);
  EXPECT_STREQ(
      data_error_text(),
      "Generic Error:\n\nPlugin level specified does not exist: level 5 of weights in building market\n");
  data_error_reset();
  EXPECT_EQ(building_db().create_building_from_block(town, market, 1, 100, plugins, creators, offset, 0),
            nullptr);
  EXPECT_STREQ(data_error_text(),
               "Generic Error:\n\nBuilding level specified does not exist: level 1 of market\n");
}

TEST_F(SettlementBuildings, ConstructionOptionsOnTheSample) {
  // jetty, shrine and fields have requirements, which hold nowhere until
  // settlements answer conditions.
  SETTLEMENT* town = settlement("red_house", 1, 1, 2500);
  EXPECT_EQ(option_names(town, false), (NAMES{"core_building", "defenses", "market"}));
  // Too few people for a large town, then a settlement at its culture's highest level.
  town->population = 1999;
  EXPECT_EQ(option_names(town, false), (NAMES{"defenses", "market"}));
  SETTLEMENT* city = settlement("red_house", 3, 1, 20000);
  EXPECT_EQ(option_names(city, false), (NAMES{"defenses", "market"}));
  // green_house (fenlander) ends at a town.
  SETTLEMENT* green = settlement("green_house", 0, 1, 2500);
  EXPECT_EQ(option_names(green, false), (NAMES{"core_building", "defenses", "market"}));
  green->level = 1;
  EXPECT_EQ(option_names(green, false), (NAMES{"defenses", "market"}));

  // Committed options are queued: nothing of those types is offered again.
  town->population = 2500;
  EXPECT_EQ(option_names(town, false, true), (NAMES{"core_building", "defenses", "market"}));
  EXPECT_EQ(town->queued.size(), 3u);
  EXPECT_TRUE(option_names(town, false).empty());
  // A list that accepts nothing leaves the items uncommitted.
  SETTLEMENT* full = settlement("red_house", 1, 1, 2500);
  full->refuse_construction = true;
  std::vector<CONSTRUCTION_ITEM> options;
  building_db().add_construction_options(full, options, 0, true, false);
  EXPECT_EQ(options.size(), 3u);
  EXPECT_TRUE(full->queued.empty());
}

TEST_F(SettlementBuildings, OneTempleUnlessRelaxed) {
  std::ostringstream tree;
  // Level names whose texts the sample has.
  for (const char* name : {"moon", "star"}) {
    const char* level = name[0] == 'm' ? "fields" : "stalls";
    tree << "building temple_" << name << "\n{\nlevels " << level << "\n{\n"
         << level
         << "\n{\ncapability\n{\nlaw_bonus 1\n}\nconstruction 1\ncost 10\nsettlement_min "
            "village\nupgrades\n{\n}\n}\n}\n}\n";
  }
  ASSERT_TRUE(load_sample_tree_with(tree.str())) << data_error_text();

  SETTLEMENT* town = settlement("red_house", 1, 1, 1000);
  EXPECT_EQ(option_names(town, false), (NAMES{"defenses", "market", "temple_moon", "temple_star"}));
  ASSERT_NE(specify(town, "{\ntype temple_moon fields\n}\n"), nullptr) << data_error_text();
  EXPECT_TRUE(town->has_temple());
  EXPECT_EQ(option_names(town, false), (NAMES{"defenses", "market"}));
  EXPECT_EQ(option_names(town, true), (NAMES{"defenses", "market", "temple_star"}));
}

std::string narrow(const UNISTRING& text) { return unistring_to_narrow(text); }

TEST_F(SettlementBuildings, BrowserRowsOnTheSample) {
  SETTLEMENT* town = settlement("red_house", 1, 1, 2500);
  ASSERT_NE(specify(town, "{\ntype core_building hall\n}\n"), nullptr);
  BUILDING_BROWSER browser;
  browser.build(town);
  ASSERT_EQ(browser.last_index(), 5);  // six types, core first
  EXPECT_EQ(browser.entry_at(6), nullptr);

  const BUILDING_BROWSER_ROW& core = *browser.entry_at(0);
  EXPECT_EQ(narrow(core.type_name), "Government");
  ASSERT_EQ(core.entries.size(), 6u);  // village .. huge_city
  const BUILDING_BROWSER_ENTRY& hall = core.entries[0];
  EXPECT_EQ(hall.status, 0);  // built
  EXPECT_EQ(hall.level, 0);
  EXPECT_EQ(narrow(hall.name), "Longhall");
  EXPECT_EQ(narrow(hall.description), "A timber hall where the household meets and judges.");
  EXPECT_STREQ(hall.constructed.text(), "data/ui/keshan/buildings/#keshan_hall_constructed.tga");
  EXPECT_STREQ(hall.preconstructed.text(), "data/ui/keshan/buildings/construction/#keshan_hall.tga");
  EXPECT_EQ(hall.cost, 400);
  EXPECT_EQ(hall.construction, 2);
  EXPECT_EQ(core.entries[1].level, 1);
  EXPECT_EQ(core.entries[1].status, 4);  // manor's requirement does not hold
  EXPECT_EQ(core.entries[2].level, 2);
  EXPECT_EQ(core.entries[2].status, 2);  // palace: not among the options
  for (size_t c = 3; c < 6; ++c) {
    EXPECT_EQ(core.entries[c].status, 4);
    EXPECT_EQ(core.entries[c].type, -1);
    EXPECT_EQ(narrow(core.entries[c].name), "");
  }

  // Other rows start at town: palisade (village) is passed over.
  const BUILDING_BROWSER_ROW& walls = *browser.entry_at(1);
  ASSERT_EQ(walls.entries.size(), 5u);
  EXPECT_EQ(walls.entries[0].level, 1);
  EXPECT_EQ(walls.entries[0].status, 2);
  EXPECT_EQ(walls.entries[1].type, -1);

  // green_house sees no manor or palace: blanks in their columns.
  SETTLEMENT* green = settlement("green_house", 0, 1, 500);
  browser.build(green);
  const BUILDING_BROWSER_ROW& green_core = *browser.entry_at(0);
  EXPECT_EQ(green_core.entries[0].status, 1);  // hall constructible now
  EXPECT_EQ(narrow(green_core.entries[0].name), "Hall");
  EXPECT_EQ(green_core.entries[1].type, -1);
  EXPECT_EQ(green_core.entries[2].type, -1);
}

}  // namespace
