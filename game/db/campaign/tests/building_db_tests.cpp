#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "game/db/campaign/belief_db.h"
#include "game/db/campaign/building_db.h"
#include "game/db/campaign/culture_db.h"
#include "game/db/campaign/faction_db.h"
#include "game/db/units/tests/support/unit_fixture.h"
#include "game/front_end/shared_text.h"
#include "game/db/campaign/tests/sample_building_fixture.h"
#include "game/util/text/data_error.h"
#include "game/util/text/script_reader.h"
#include "game/util/text/stream_utils.h"

namespace {

const char UI_BUILDINGS[] = "lookup_variants\n{\nfenlander keshan\nmanor hall\n}\n";

std::string read_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string narrow(const UNISTRING* text) {
  return text ? unistring_to_narrow(*text) : std::string("(null)");
}

// A level block of the fixtures: no indentation, so columns count from the
// line start.
std::string level(const std::string& header, const std::string& caps = "law_bonus 1\n",
                  const std::string& upgrades = "", const std::string& settlement = "village") {
  return header + "\n{\ncapability\n{\n" + caps + "}\nconstruction 1\ncost 10\nsettlement_min " + settlement +
         "\nupgrades\n{\n" + upgrades + "}\n}\n";
}

std::string type(const std::string& name, const std::string& levels_line, const std::string& body,
                 const std::string& head = "") {
  return "building " + name + "\n{\n" + head + "levels " + levels_line + "\n{\n" + body + "}\n}\n";
}

class BuildingDatabase : public SAMPLE_BUILDING_FIXTURE {
 protected:
  // Loads the building file text (with UI_BUILDINGS unless ui is given).
  bool load_text(const std::string& text, const std::string& ui = UI_BUILDINGS) {
    SCRIPT_READER ui_reader(UNISTRING("descr_ui_buildings.txt"), ui.data(), static_cast<uint32_t>(ui.size()));
    SCRIPT_READER reader(UNISTRING("export_descr_buildings.txt"), text.data(),
                         static_cast<uint32_t>(text.size()));
    return building_db().load_from(ui_reader, reader);
  }

  int32_t faction(const char* id) const { return faction_db().index_of(id); }
};

TEST_F(BuildingDatabase, SampleTreeReadsTypesLevelsAndAvailability) {
  ASSERT_TRUE(building_db().load()) << data_error_text();
  BUILDING_DB& db = building_db();
  ASSERT_EQ(db.count(), 6u);
  const int32_t red = faction("red_house"), green = faction("green_house"), slave = faction("slave");

  const BUILDING_TYPE* found[8] = {};
  EXPECT_EQ(db.types_for_faction(red, found, 8), 6);
  EXPECT_EQ(db.types_for_faction(slave, found, 8), 5);  // temple_sun lists keshan and green_house only
  EXPECT_STREQ(found[3]->name.text(), "hinterland_fields");

  EXPECT_EQ(db.max_settlement_level(red), 3);    // keshan: up to city
  EXPECT_EQ(db.max_settlement_level(green), 1);  // fenlander: town
  EXPECT_EQ(db.best_defenses_level(red, 0), 0);
  EXPECT_EQ(db.best_defenses_level(red, 1), 1);
  EXPECT_STREQ(db.core_building_type()->name.text(), "core_building");
  EXPECT_STREQ(db.defenses_type()->name.text(), "defenses");
  EXPECT_EQ(db.defenses_type()->classification, BUILDING_FORTIFICATION);
  EXPECT_EQ(db.core_building_type()->classification, BUILDING_INFRASTRUCTURE);

  const BUILDING_TYPE* core = db.core_building_type();
  // palace is reached only through an upgrade guarded by red_house and blue_house.
  EXPECT_TRUE(core->levels[2].available.contains(red));
  EXPECT_FALSE(core->levels[2].available.contains(green));
  EXPECT_FALSE(core->levels[1].available.contains(green));  // manor requires keshan

  const BUILDING_TYPE* temple = db.find_type(HASHED_STRING("temple_sun"));
  ASSERT_NE(temple, nullptr);
  EXPECT_TRUE(temple->temple);
  EXPECT_EQ(temple->classification, BUILDING_RELIGIOUS);
  const BUILDING_TYPE* fields = db.find_type(HASHED_STRING("hinterland_fields"));
  EXPECT_TRUE(fields->hinterland);
  EXPECT_FALSE(fields->hinterland_farms);
  EXPECT_EQ(fields->classification, BUILDING_INFRASTRUCTURE);

  int32_t type_index = -1, level_index = -1;
  EXPECT_TRUE(db.find_type_and_level("defenses", "wooden_wall", &type_index, &level_index));
  EXPECT_EQ(level_index, 1);
  EXPECT_FALSE(db.find_type_and_level("defenses", "Wooden_Wall", &type_index, &level_index));
  EXPECT_EQ(db.hidden_resource_index("sacred_grove"), 1);
  EXPECT_EQ(db.hidden_resource_index("Sacred_Grove"), -1);
  EXPECT_STREQ(db.hidden_resource_name(2), "Unknown");

  const BUILDING_TYPE* market = db.find_type(HASHED_STRING("market"));
  ASSERT_EQ(market->plugin_count, 1);
  const BUILDING_PLUGIN& weights = market->plugins[0];
  EXPECT_EQ(weights.level_count, 2);
  EXPECT_EQ(weights.levels[1].building_min, 0);
  EXPECT_EQ(weights.levels[1].settlement_min, 1);
  EXPECT_TRUE(weights.levels[1].available.contains(red));  // plugin starts with keshan
  EXPECT_FALSE(weights.levels[1].available.contains(green));
}

TEST_F(BuildingDatabase, SampleCapabilitiesAndConditions) {
  ASSERT_TRUE(building_db().load()) << data_error_text();
  const BUILDING_TYPE* core = building_db().core_building_type();
  const BUILDING_LEVEL& hall = core->levels[0];
  ASSERT_EQ(hall.capabilities.count(), 2u);
  EXPECT_EQ(hall.capabilities[0].subject, 27);  // law_bonus
  EXPECT_EQ(hall.capabilities[0].amount, 1);
  EXPECT_EQ(hall.capabilities[1].amount, -1);  // bonus form
  EXPECT_EQ(hall.capabilities[1].bonus, 1);
  ASSERT_EQ(hall.compound_capabilities.count(), 1u);
  EXPECT_EQ(hall.compound_capabilities[0].kind, CAPABILITY_AGENT);
  EXPECT_EQ(hall.compound_capabilities[0].subject, 2);  // diplomat
  ASSERT_EQ(hall.upgrades.count(), 1u);
  EXPECT_EQ(hall.upgrades[0].target, 1);
  EXPECT_EQ(core->levels[1].faction_capabilities.count(), 1u);
  ASSERT_NE(core->levels[1].capabilities[1].guard, nullptr);
  EXPECT_EQ(core->levels[1].capabilities[1].guard->kind, BUILDING_CONDITION_CAPABILITY);
  EXPECT_EQ(core->levels[1].compound_capabilities[0].guard->kind, BUILDING_CONDITION_NOT);

  const BUILDING_TYPE* temple = building_db().find_type(HASHED_STRING("temple_sun"));
  const BUILDING_LEVEL& shrine = temple->levels[0];
  ASSERT_EQ(shrine.compound_capabilities.count(), 2u);
  EXPECT_EQ(shrine.compound_capabilities[0].kind, CAPABILITY_RELIGIOUS_BELIEF);
  EXPECT_EQ(shrine.compound_capabilities[0].belief, 0);  // sun_faith
  EXPECT_EQ(shrine.compound_capabilities[0].belief_value, 2);
  EXPECT_EQ(shrine.compound_capabilities[1].guard->kind, BUILDING_CONDITION_BUILDING_FACTIONS);
  // not binds one kind: and(not(hidden_resource), building_present), resolved.
  ASSERT_EQ(shrine.requirement->kind, BUILDING_CONDITION_AND_OR);
  auto* both = static_cast<const AND_OR_CONDITION*>(shrine.requirement);
  EXPECT_FALSE(both->is_or);
  EXPECT_EQ(both->left->kind, BUILDING_CONDITION_NOT);
  ASSERT_EQ(both->right->kind, BUILDING_CONDITION_BUILDING_PRESENT);
  EXPECT_EQ(static_cast<const BUILDING_PRESENT_CONDITION*>(both->right)->type, 1);  // defenses
  const BUILDING_TYPE* fields = building_db().find_type(HASHED_STRING("hinterland_fields"));
  EXPECT_EQ(fields->levels[0].requirement->kind, BUILDING_CONDITION_RESOURCE);
  const BUILDING_TYPE* port = building_db().port_buildings_type();
  EXPECT_TRUE(port->port);
  EXPECT_EQ(port->levels[0].requirement->kind, BUILDING_CONDITION_PORT);
}

TEST_F(BuildingDatabase, SampleTextsAndPicturesPerFactionAndCulture) {
  ASSERT_TRUE(building_db().load()) << data_error_text();
  const BUILDING_TYPE* core = building_db().core_building_type();
  const int32_t red = faction("red_house"), blue = faction("blue_house"), green = faction("green_house");
  const BUILDING_LEVEL_TEXTS& hall = core->levels[0].texts;
  EXPECT_EQ(narrow(hall.name[red]), "Longhall");  // culture key hall_keshan
  EXPECT_EQ(narrow(hall.name[green]), "Hall");    // generic key
  EXPECT_EQ(narrow(hall.description[red]), "A timber hall where the household meets and judges.");
  const BUILDING_LEVEL_TEXTS& palace = core->levels[2].texts;
  EXPECT_EQ(narrow(palace.name[red]), "Red Palace");  // faction key
  EXPECT_EQ(narrow(palace.name[blue]), "Palace");
  EXPECT_EQ(narrow(palace.short_description[red]), "The seat of a great city.");
  EXPECT_EQ(narrow(core->localised_name), "Government");
  EXPECT_EQ(narrow(building_db().generic_text(2)), "Dismantle");

  const int32_t keshan = 0, fenlander = 1;
  EXPECT_STREQ(hall.picture[keshan].text(), "data/ui/keshan/buildings/#keshan_hall.tga");
  // fenlander has keshan as variant; manor has hall as variant.
  EXPECT_STREQ(hall.picture[fenlander].text(), "data/ui/keshan/buildings/#keshan_hall.tga");
  EXPECT_STREQ(core->levels[1].texts.picture[keshan].text(), "data/ui/keshan/buildings/#keshan_hall.tga");
  EXPECT_STREQ(hall.picture[7].text(), "data/ui/generic/generic_building.tga");
  EXPECT_STREQ(hall.constructed[keshan].text(), "data/ui/keshan/buildings/#keshan_hall_constructed.tga");
  EXPECT_STREQ(hall.preconstructed[keshan].text(), "data/ui/keshan/buildings/construction/#keshan_hall.tga");
  EXPECT_STREQ(palace.picture[keshan].text(), "data/ui/keshan/buildings/#keshan_palace.tga");
  EXPECT_STREQ(palace.picture[fenlander].text(), "data/ui/keshan/buildings/#keshan_palace.tga");  // variant
  EXPECT_TRUE(building_db().defenses_type()->levels[0].texts.picture[fenlander].is_empty());
  EXPECT_STREQ(palace.constructed[fenlander].text(), "data/ui/generic/generic_constructed_building.tga");
  EXPECT_STREQ(core->picture[keshan].text(), "data/ui/keshan/buildings/#keshan_core_building.tga");
  const BUILDING_TYPE* fields = building_db().find_type(HASHED_STRING("hinterland_fields"));
  EXPECT_STREQ(fields->levels[0].texts.picture[fenlander].text(),
               "data/ui/fenlander/buildings/#fenlander_fields.tga");
}

TEST_F(BuildingDatabase, MissingPicturesAreReportedOnlyForCulturesThatBuildTheLevel) {
  std::filesystem::create_directory("logs");
  report_missing_images = 1;
  ASSERT_TRUE(building_db().load()) << data_error_text();
  report_missing_images = 0;
  const std::string report = read_text("logs/missing_images.txt");
  // palace: only keshan factions build it, so fenlander's missing picture is not reported.
  EXPECT_NE(report.find("Building constructed image missing for culture keshan, having tried the following:\n"
                        "data/ui/keshan/buildings/#keshan_palace_constructed.tga\n(end)\n"),
            std::string::npos);
  EXPECT_EQ(report.find("#fenlander_palace"), std::string::npos);
  // Every path tried is kept: the culture variant comes after the culture.
  EXPECT_NE(report.find("Building image missing for culture fenlander, having tried the following:\n"
                        "data/ui/fenlander/buildings/#fenlander_palisade.tga\n"
                        "data/ui/keshan/buildings/#keshan_palisade.tga\n\n(end)\n"),
            std::string::npos);
}

TEST_F(BuildingDatabase, ConditionsGroupToTheRight) {
  const std::string text =
      "building_present a or building_present_min_level b c and port\nnot port and marian_reforms\n"
      "resource fine_timber\nresource timber\n";
  SCRIPT_READER reader(UNISTRING("export_descr_buildings.txt"), text.data(),
                       static_cast<uint32_t>(text.size()));
  BUILDING_CONDITION* condition = nullptr;
  ASSERT_TRUE(building_db().read_condition(reader, &condition, CONDITION_LEVEL_REQUIREMENT));
  ASSERT_EQ(condition->kind, BUILDING_CONDITION_AND_OR);
  auto* top = static_cast<AND_OR_CONDITION*>(condition);
  EXPECT_TRUE(top->is_or);
  EXPECT_EQ(top->left->kind, BUILDING_CONDITION_BUILDING_PRESENT);
  ASSERT_EQ(top->right->kind, BUILDING_CONDITION_AND_OR);
  auto* inner = static_cast<AND_OR_CONDITION*>(top->right);
  EXPECT_FALSE(inner->is_or);
  auto* min_level = static_cast<BUILDING_PRESENT_CONDITION*>(inner->left);
  EXPECT_STREQ(min_level->level_name.text(), "c");
  EXPECT_EQ(min_level->line, 1);
  EXPECT_EQ(min_level->column, 50);
  EXPECT_EQ(inner->right->kind, BUILDING_CONDITION_PORT);
  delete condition;

  reader.next_line();
  ASSERT_TRUE(building_db().read_condition(reader, &condition, CONDITION_LEVEL_REQUIREMENT));
  auto* second = static_cast<AND_OR_CONDITION*>(condition);
  EXPECT_EQ(second->left->kind, BUILDING_CONDITION_NOT);
  EXPECT_EQ(second->right->kind, BUILDING_CONDITION_MARIAN_REFORMS);
  delete condition;

  int32_t classes[2] = {};
  for (int32_t& resource_class : classes) {
    reader.next_line();
    ASSERT_TRUE(building_db().read_condition(reader, &condition, CONDITION_LEVEL_REQUIREMENT));
    resource_class = static_cast<RESOURCE_CONDITION*>(condition)->resource;
    delete condition;
  }
  EXPECT_EQ(classes[0], classes[1]);
}

TEST_F(BuildingDatabase, FactionListsNameFactionsAndCulturesWithoutCase) {
  const std::string text = "all\n{ Green_House, KESHAN, }\n{ green_house }\n{ red_house,\n";
  SCRIPT_READER reader(UNISTRING("export_descr_buildings.txt"), text.data(),
                       static_cast<uint32_t>(text.size()));
  FACTIONS_CONDITION record;
  ASSERT_TRUE(read_faction_list(reader, record));
  EXPECT_EQ(record.faction_set().bits, 0xFu);
  reader.next_line();
  ASSERT_TRUE(read_faction_list(reader, record));
  EXPECT_EQ(record.faction_set().bits, 0x7u);  // red, blue (keshan) and green
  record.negate = true;
  EXPECT_EQ(record.faction_set().bits, 0x8u);
  reader.next_line();
  EXPECT_FALSE(read_faction_list(reader, record));  // the entry runs on to the brace
  EXPECT_NE(std::string(data_error_text()).find("Expected faction or culture type, or 'all'"),
            std::string::npos);
  data_error_reset();
  reader.next_line();
  EXPECT_FALSE(read_faction_list(reader, record));
  EXPECT_EQ(std::string(data_error_text()),
            "Script Error in export_descr_buildings.txt, at line 4, column 13.\n\nExpected '}', found ''");
}

struct ERROR_ROW {
  const char* what;
  std::string text;     // export_descr_buildings.txt
  const char* message;  // the whole error text
};

TEST_F(BuildingDatabase, FirstErrorOfEachKindWithLineAndColumn) {
  const char* units[] = {"kesh_spearmen"};
  ASSERT_TRUE(load_unit_fixture(units, 1));
  const std::string ten = "l1 l2 l3 l4 l5 l6 l7 l8 l9 l10";
  const std::string hall_manor = "hall manor";
  auto one = [](const std::string& header, const std::string& caps = "law_bonus 1\n") {
    return type("t", "hall", level(header, caps));
  };
  const ERROR_ROW rows[] = {
      {"no level names", "building t\n{\nlevels\n",
       "line 3, column 7.\n\nExpected at least one level name after 'levels'"},
      {"ten levels", type("t", ten, ""),
       "line 3, column 35.\n\nExceeded maximum number of levels allowed for a building"},
      {"no levels line", "building t\n{\nlevel hall\n", "line 3, column 1.\n\nExpected 'levels'"},
      {"bad classification", "building t\n{\nclassification civic\n",
       "line 3, column 16.\n\nInvalid classification"},
      {"wrong level name", type("t", hall_manor, level("manor")),
       "line 5, column 1.\n\nExpected 'hall', found 'manor'"},
      {"text after brace", "building t\n{ x\n", "line 2, column 3.\n\nExpected empty line after '{'"},
      {"upgrade to itself", type("t", hall_manor, level("hall", "law_bonus 1\n", "hall\n")),
       "line 16, column 1.\n\nInvalid upgrade specified"},
      {"upgrade downwards", type("t", hall_manor, level("hall") + level("manor", "law_bonus 1\n", "manor\n")),
       "line 29, column 1.\n\nInvalid upgrade specified, must be above source level"},
      {"upgrade trailing word", type("t", hall_manor, level("hall", "law_bonus 1\n", "manor now\n")),
       "line 16, column 7.\n\nExpected 'requires' then condition, or nothing."},
      {"negative amount", one("hall", "law_bonus -1\n"), "line 9, column 11.\n\nExpected integer or 'bonus'"},
      {"bad specifier", one("hall", "law bonus 1\n"),
       "line 9, column 1.\n\nInvalid capability specifier: law bonus 1"},
      {"bad agent", one("hall", "agent priest 1\n"),
       "line 9, column 7.\n\nUnknown agent type specified: priest"},
      {"bad ancillary", one("hall", "ancillary spy 1\n"),
       "line 9, column 11.\n\nUnknown ancillary unit type specified: spy"},
      {"unknown unit", one("hall", "recruit \"kesh archers\" 1\n"),
       "line 9, column 24.\n\nUnknown unit type specified: kesh archers"},
      {"unpaired quote", one("hall", "recruit \"kesh_spearmen 1\n"),
       "line 9, column 9.\n\nUnpaired quote in unit type"},
      {"guard word", one("hall", "law_bonus 1 if port\n"),
       "line 9, column 13.\n\nExpected 'requires' or nothing."},
      {"header word", one("hall needs port"), "line 5, column 6.\n\nExpected 'requires' or nothing"},
      {"empty condition", one("hall requires"), "line 5, column 14.\n\nExpected condition"},
      {"negative capability", one("hall requires capability law_bonus -1"),
       "line 5, column 36.\n\nExpected non-negative integer"},
      {"unknown capability", one("hall requires capability law 1"),
       "line 5, column 26.\n\nExpected simple capability name, found: 'law'"},
      {"unknown hidden resource",
       "hidden_resources river_port\n" + one("hall requires hidden_resource gold_vein"),
       "line 6, column 31.\n\nHidden resource condition, unrecognised hidden resource 'gold_vein'"},
      {"unknown resource", one("hall requires resource mithril"),
       "line 5, column 24.\n\nResource condition, unrecognised resource class 'mithril'"},
      {"building_factions in a requirement", one("hall requires building_factions all"),
       "line 5, column 15.\n\nIllegal use of building_factions condition - can only be used in capability "
       "conditions"},
      {"capability in a compound guard", one("hall", "agent spy 1 requires capability law_bonus 1\n"),
       "line 9, column 22.\n\nIllegal to include a capability-based condition in a guard for any simple "
       "capabilities "
       "- you can only use these in guards for compound capabilities"},
      {"unknown kind", one("hall requires harbour"), "line 5, column 15.\n\nUnexpected"},
      {"two kinds", one("hall requires port port"),
       "line 5, column 20.\n\nUnexpected in condition parsing: 'port'"},
      {"bad settlement level", type("t", "hall", level("hall", "law_bonus 1\n", "", "metropolis")),
       "line 13, column 16.\n\nInvalid settlement level found"},
      {"undeclared extra level", type("t", "hall", level("hall") + level("manor")),
       "line 18, column 1.\n\nExpected end of section, check all levels were declared after 'levels' "
       "header!"},
      {"no core_building",
       type("defenses", "hall", level("hall")) + type("port_buildings", "hall", level("hall")),
       "line 39, column 2.\n\nBuilding descriptions must include 'core_building' building strand"},
  };
  for (const ERROR_ROW& row : rows) {
    data_error_reset();
    building_db().unload();
    EXPECT_FALSE(load_text(row.text)) << row.what;
    EXPECT_EQ(std::string(data_error_text()),
              std::string("Script Error in export_descr_buildings.txt, at ") + row.message)
        << row.what;
  }
}

TEST_F(BuildingDatabase, LimitsAndChecksAfterLoading) {
  std::string many;
  for (int32_t i = 0; i < 65; ++i) many += type("t" + std::to_string(i), "hall", level("hall"));
  EXPECT_FALSE(load_text(many));
  EXPECT_NE(std::string(data_error_text())
                .find("at line 1217, column 1.\n\nExceeded maximum number of building types (64)"),
            std::string::npos)
      << data_error_text();

  // Strands that fit: core levels hall manor palace, manor for keshan only.
  const std::string strands =
      type("defenses", "palisade", level("palisade")) + type("port_buildings", "jetty", level("jetty"));
  const std::string core = type("core_building", "hall manor palace",
                                level("hall", "law_bonus 1\n", "manor\n") +
                                    level("manor requires factions { keshan, }", "law_bonus 1\n",
                                          "palace requires factions { red_house, blue_house, }\n") +
                                    level("palace"));
  data_error_reset();
  building_db().unload();
  EXPECT_TRUE(load_text(strands + core)) << data_error_text();

  // green_house can build stalls (level 0) and guild_scales but not scales.
  const std::string gap =
      type("market", "stalls scales guild_scales",
           level("stalls", "law_bonus 1\n", "scales requires factions { keshan, }\nguild_scales\n") +
               level("scales") + level("guild_scales"));
  data_error_reset();
  building_db().unload();
  EXPECT_FALSE(load_text(strands + core + gap));
  EXPECT_NE(std::string(data_error_text())
                .find("Building DB error - faction green_house has gap in building prior "
                      "to guild_scales"),
            std::string::npos)
      << data_error_text();

  // Without manor for anyone, keshan's settlements end at a town in the buildings.
  const std::string short_core =
      type("core_building", "hall manor",
           level("hall", "law_bonus 1\n", "manor requires factions { red_house, }\n") + level("manor"));
  data_error_reset();
  building_db().unload();
  EXPECT_FALSE(load_text(strands + short_core));
  EXPECT_NE(std::string(data_error_text())
                .find("Building DB error - culture db max settlement level differs from "
                      "building db max settlement level for faction red_house (bdg "
                      "large_town vs clt city)"),
            std::string::npos)
      << data_error_text();

  const std::string unresolved =
      type("temple_x", "shrine", level("shrine requires building_present temple_y"));
  data_error_reset();
  building_db().unload();
  EXPECT_FALSE(load_text(strands + core + unresolved));
  EXPECT_STREQ(
      data_error_text(),
      "Generic Error:\n\nBuilding descriptions:  unrecognised building name 'temple_y' found at line 90 "
      "column 34\n");

  data_error_reset();
  building_db().unload();
  EXPECT_FALSE(load_text(strands + core, "variants\n{\n}\n"));
  EXPECT_STREQ(
      data_error_text(),
      "Script Error in descr_ui_buildings.txt, at line 1, column 1.\n\nExpected 'lookup_variants', found "
      "'variants'");

  // A level without its text keys fails the load without a message of its own.
  data_error_reset();
  building_db().unload();
  EXPECT_FALSE(load_text(type("t", "barracks", level("barracks"))));
  EXPECT_FALSE(data_error_reported());
}

TEST_F(BuildingDatabase, BrokenSampleFileEndsTheRunWithItsError) {
  std::ofstream(folder.file("data/export_descr_buildings.txt"), std::ios::app)
      << "building broken\n{\nlevels\n";
  const std::string command = std::string(VALDREC_BINARY) + " -util:check -na -show_err > out.txt 2>&1";
  EXPECT_NE(std::system(command.c_str()), 0);
  EXPECT_NE(read_text("out.txt").find("Expected at least one level name after 'levels'"), std::string::npos)
      << read_text("out.txt");
}

}  // namespace
