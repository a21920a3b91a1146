#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/battle/core/battle.h"
#include "game/campaign/character/character.h"
#include "game/campaign/settlement/settlement_stand_in.h"
#include "game/campaign/world/faction.h"
#include "game/campaign/world/tests/campaign_test_map.h"
#include "game/campaign/world/tests/test_description.h"
#include "game/db/campaign/ancillary_db.h"
#include "game/db/campaign/character_db.h"
#include "game/db/campaign/names_db.h"
#include "game/db/campaign/tests/sample_building_fixture.h"
#include "game/db/campaign/trait_db.h"
#include "game/devtools/devtools_stand_in.h"
#include "game/util/text/script_reader.h"
#include "zi_dudi/core/core_options.h"

namespace {

// A village block for a region (campaign descriptions place it on the
// region's settlement tile).
std::string village(const char* region) {
  return std::string("settlement\n{\nlevel village\nregion ") + region +
         "\nyear_founded 10\npopulation 400\nplan_set plan_a\n}\n";
}

// A named character of red_house at (x, y) with an army of the given unit
// lines (each without its "unit" keyword).
std::string named(const std::string& name, int x, int y, const std::vector<std::string>& units,
                  const std::string& attributes = "") {
  std::string text = "character\t" + name + ", named character" + attributes + ", age 30, x " +
                     std::to_string(x) + ", y " + std::to_string(y) + "\narmy\n";
  for (const std::string& unit : units) text += "unit\t\t" + unit + "\n";
  return text;
}

// The sample's factions, character types, names, traits and ancillaries on
// the sample campaign map, an empty world reading a campaign description, and
// the unit types "kesh spearmen", "kesh archers" (20 soldiers each) and the
// general's unit "kesh bodyguard".
class FactionSections : public SAMPLE_CAMPAIGN_MAP {
 protected:
  void SetUp() override {
    SAMPLE_CAMPAIGN_MAP::SetUp();
    world.clear();
    ASSERT_TRUE(load_character_types()) << data_error_text();
    ASSERT_TRUE(load_names()) << data_error_text();
    ASSERT_TRUE(load_traits()) << data_error_text();
    ASSERT_TRUE(load_ancillaries()) << data_error_text();
    std::string units = unit_fixture_record("kesh spearmen") + unit_fixture_record("kesh archers");
    std::string guard = unit_fixture_record("kesh bodyguard");
    guard.replace(guard.find("sea_faring"), 10, "general_unit");
    units += guard;
    SCRIPT_READER reader(UNISTRING("export_descr_unit.txt"), units.data(), static_cast<uint32_t>(units.size()));
    ASSERT_TRUE(unit_db().load_from(reader)) << data_error_text();
    for (uint32_t i = 0; i < faction_db().count(); ++i) world.game_faction_set.add(static_cast<int32_t>(i));
    set_unit_scale(1.0f);
    rescale_units = 1;
  }
  void TearDown() override {
    world.clear();
    dev_console().unit_size_bounds_off = false;
    set_unit_scale(1.0f);
    rescale_units = 1;
    unload_ancillaries();
    unload_traits();
    unload_names();
    unload_character_types();
    SAMPLE_CAMPAIGN_MAP::TearDown();
  }

  // Reads the faction sections of text (world kind 2 campaign, 3 battle).
  bool read(const std::string& text, int32_t kind = 2) {
    SCRIPT_READER reader(UNISTRING("descr_strat.txt"), text.data(), static_cast<uint32_t>(text.size()));
    world.world_kind = kind;
    sieging.clear();
    const bool result = world.read_faction_sections(reader, sieging);
    world.world_kind = 0;
    return result;
  }
  // The message of the first data error, without its position prefix.
  static std::string first_message() {
    const std::string text = data_error_text();
    const size_t start = text.find("\n\n");
    return start == std::string::npos ? text : text.substr(start + 2);
  }
  FACTION& section(const char* id) { return *world.faction_at(faction(id)); }
  ARMY& army_of(const char* id, size_t n = 0) { return *section(id).armies.at(n); }

  std::vector<ARMY*> sieging;
};

// One broken faction section per row, each with the first message it gives.
TEST_F(FactionSections, BrokenSectionsFailWithTheirFirstMessage) {
  const std::string units20 = [] {
    std::string text;
    for (int i = 0; i < 21; ++i) text += "unit\t\tkesh spearmen\n";
    return text;
  }();
  struct ROW {
    const char* what;
    std::string text;
    std::string message;
    bool campaign = true;
  };
  const std::vector<ROW> rows = {
      {"unknown faction", "faction purple_house\n", "unknown identifier purple_house when faction name expected.\n"},
      {"outside the header's lists", "faction green_house\n",
       "Faction green_house not listed in playable/nonplayable header section.\n"},
      {"tile beyond the map", "faction red_house\ncharacter\tAldric Ashford, spy, age 30, x 40, y 3\n",
       "Character 'Aldric Ashford' is placed on an invalid tile.\n"},
      {"negative tile", "faction red_house\ncharacter\tAldric Ashford, spy, age 30, x 3, y -1\n",
       "Character 'Aldric Ashford' is placed on an invalid tile.\n"},
      {"spy aged 15", "faction red_house\ncharacter\tAldric Ashford, spy, age 15, x 3, y 3\n",
       "Character 'Aldric Ashford' is too young to be a named character at age 15.\n"},
      {"aged 121", "faction red_house\ncharacter\tAldric Ashford, spy, age 121, x 3, y 3\n",
       "Character 'Aldric Ashford' is too old at age 121.\n"},
      {"duplicated name",
       "faction red_house\ncharacter\tAldric Ashford, spy, age 30, x 3, y 3\n"
       "character\tAldric Ashford, diplomat, age 30, x 4, y 3\n",
       "duplicated character name in this faction"},
      {"name not in the lists", "faction red_house\ncharacter\tZed Nobody, spy, age 30, x 3, y 3\n",
       "Unable to create the character Zed Nobody. (Is the gender correct?)"},
      {"soldiers in a campaign", "faction red_house\n" + named("Aldric Ashford", 3, 3, {"kesh spearmen\tsoldiers 40"}),
       "Tried to specify number of soldiers in campaign script; it's only legal to do so in a battle script."},
      {"21st unit", "faction red_house\ncharacter\tAldric Ashford, general, age 30, x 3, y 3\narmy\n" + units20,
       "There is a maximum of 20 units per army.\nThe current scripted army has reached one of these maximums"},
      {"experience 10", "faction red_house\n" + named("Aldric Ashford", 3, 3, {"kesh spearmen\texp 10"}),
       "Out of range experience specified for unit "},
      {"unknown engine",
       "faction red_house\n" + named("Aldric Ashford", 3, 3, {"kesh spearmen"}) + "sieging\nsiege_equipment catapult 2\n",
       "Expected engine type, found catapult"},
      {"engine without count",
       "faction red_house\n" + named("Aldric Ashford", 3, 3, {"kesh spearmen"}) + "sieging\nsiege_equipment ram many\n",
       "Expected engine count, found many"},
      {"no unit line", "faction red_house\ncharacter\tAldric Ashford, admiral, age 30, x 3, y 3\narmy\n",
       "Must add at least one unit to an army."},
      // Unit creation reports the unknown type before the army reader can.
      {"unknown unit type", "faction red_house\n" + named("Aldric Ashford", 3, 3, {"kesh slingers"}),
       "World creation error: couldn't find unit description for unit type 'kesh slingers'."},
      {"general without army", "faction red_house\ncharacter\tAldric Ashford, general, age 30, x 3, y 3\n",
       "Cannot create a general/admiral character without an army/navy.\n"},
      {"second general on the tile",
       "faction red_house\n" + named("Aldric Ashford", 3, 3, {"kesh spearmen"}) +
           "character\tBertram Ashford, general, age 30, x 3, y 3\narmy\nunit\t\tkesh spearmen\n",
       "Cannot attach 2 armies together, army of Bertram Ashford (red_house) to the army of Aldric Ashford "
       "(red_house)"},
      {"army of another faction on the tile",
       "faction red_house\n" + named("Aldric Ashford", 3, 3, {"kesh spearmen"}) +
           "faction blue_house\ncharacter\tDunstan Blackwater, spy, age 30, x 3, y 3\n",
       "trying to attach Dunstan Blackwater (blue_house) to the army of Aldric Ashford (red_house)"},
  };
  for (const ROW& row : rows) {
    SCOPED_TRACE(row.what);
    world.clear();
    world.game_faction_set = FACTION_SET();
    for (const char* id : {"red_house", "blue_house", "slave"}) world.game_faction_set.add(faction(id));
    data_error_reset();
    EXPECT_FALSE(read(row.text, row.campaign ? 2 : 3));
    EXPECT_EQ(first_message(), row.message);
  }
}

// Errors the read reports and goes on from: one row each, with the first
// message.
TEST_F(FactionSections, ReportedProblemsLetTheReadGoOn) {
  struct ROW {
    const char* what;
    std::string text;
    std::string message;
  };
  const std::vector<ROW> rows = {
      {"lesser leader", "faction red_house\ncharacter\tAldric Ashford, spy, leader, age 30, x 3, y 3\n",
       "trying to make lesser character Aldric Ashford the faction leader. Only named characters please."},
      {"lesser heir", "faction red_house\ncharacter\tAldric Ashford, diplomat, heir, age 30, x 3, y 3\n",
       "trying to make lesser character Aldric Ashford the faction heir. Only named characters please."},
      {"second leader",
       "faction red_house\n" + named("Aldric Ashford", 3, 3, {"kesh spearmen"}, ", leader") +
           named("Bertram Ashford", 5, 3, {"kesh spearmen"}, ", leader"),
       "You already have a faction leader"},
      {"second heir",
       "faction red_house\n" + named("Aldric Ashford", 3, 3, {"kesh spearmen"}, ", heir") +
           named("Bertram Ashford", 5, 3, {"kesh spearmen"}, ", heir"),
       "You already have a faction heir"},
      {"unknown ancillary",
       "faction red_house\ncharacter\tAldric Ashford, spy, age 30, x 3, y 3\nancillaries lute_player drummer\n",
       "Could not find lute_player, in ancillaries database"},
      {"tile refused", "faction red_house\ncharacter\tAldric Ashford, spy, age 30, x 3, y 4\n",
       "you have chosen an invalid tile(3, 4) for Aldric Ashford (red_house)"},
      {"non-spy in another faction's settlement",
       "faction red_house\n" + village("north") +
           "faction blue_house\ncharacter\tDunstan Blackwater, spy, age 30, x 10, y 20\n"
           "character\tEdmund Blackwater, diplomat, age 30, x 10, y 20\n",
       "trying to attach a non-spy Edmund Blackwater(blue_house) to settlement Kesh(red_house) which is invalid."},
  };
  strategy.refuse_tile(3, 4, 1);
  for (const ROW& row : rows) {
    SCOPED_TRACE(row.what);
    world.clear();
    data_error_reset();
    EXPECT_TRUE(read(row.text));
    EXPECT_EQ(first_message(), row.message);
  }
}

// An admiral's fleet takes a general on its tile aboard with his army; an
// admiral arriving on a general's tile takes him and his army aboard.
TEST_F(FactionSections, FleetsCarryTheGeneralsOnTheirTile) {
  const std::string text =
      "faction red_house\n"
      "character\tBertram Ashford, admiral, age 30, x 0, y 5\narmy\nunit\t\tkesh spearmen\n"
      "character\tCedric Ashford, general, age 30, x 0, y 5\narmy\nunit\t\tkesh archers\n"
      "character\tAldric Ashford, general, age 30, x 5, y 5\narmy\nunit\t\tkesh spearmen\n"
      "character\tBertram of the Red Hills, admiral, age 30, x 5, y 5\narmy\nunit\t\tkesh spearmen\n";
  ASSERT_TRUE(read(text)) << data_error_text();
  EXPECT_FALSE(data_error_reported()) << data_error_text();
  FACTION& red = section("red_house");
  ASSERT_EQ(red.characters.size(), 4u);
  ASSERT_EQ(red.armies.size(), 4u);
  CHARACTER& admiral = *red.characters[0];
  CHARACTER& boarded = *red.characters[1];
  ARMY& fleet = *red.armies[0];
  ARMY& boarded_army = *red.armies[1];
  EXPECT_EQ(fleet.is_fleet, 1);
  EXPECT_EQ(admiral.get_army(), &fleet);
  EXPECT_EQ(boarded.get_army(), nullptr);
  EXPECT_EQ(boarded.travelling_with, &fleet);
  EXPECT_EQ(boarded_army.get_general(), nullptr);
  EXPECT_EQ(boarded_army.carrier, &fleet);
  EXPECT_EQ(fleet.travellers, std::vector<CHARACTER*>{&boarded});
  EXPECT_EQ(fleet.carried, std::vector<ARMY*>{&boarded_army});

  CHARACTER& general = *red.characters[2];
  ARMY& general_army = *red.armies[2];
  ARMY& second_fleet = *red.armies[3];
  EXPECT_EQ(general.get_army(), nullptr);
  EXPECT_EQ(general.travelling_with, &second_fleet);
  EXPECT_EQ(general_army.get_general(), nullptr);
  EXPECT_EQ(second_fleet.carried, std::vector<ARMY*>{&general_army});
  EXPECT_EQ(second_fleet.get_general(), red.characters[3]);
}

TEST_F(FactionSections, NoSlaveFactionInTheDatabaseFailsTheRead) {
  const char* ids[] = {"red_house", "blue_house"};
  faction_db().set_faction_ids(ids, 2);
  world.game_faction_set = FACTION_SET();
  world.game_faction_set.add(0);
  EXPECT_FALSE(read("faction red_house\n"));
  EXPECT_EQ(first_message(), "No slave faction in the faction database");
}

TEST_F(FactionSections, FactionLinesOptionsSuperfactionsAndSlaveFactionLast) {
  const std::string text =
      "faction red_house, trader durmont\n"
      "ai_do_not_attack_faction blue_house\n"
      "dead_until_resurrected\n"
      "re_emergent\n"
      "superfaction green_house\n"
      "denari 5000\n"
      "faction blue_house, sailor\n"
      "ai_do_not_attack_faction nobody\n"
      "superfaction green_house\n"
      "faction green_house, nonsense words\n"
      "superfaction no_such_id\n";
  ASSERT_TRUE(read(text)) << data_error_text();
  EXPECT_FALSE(data_error_reported());
  const FACTION& red = section("red_house");
  EXPECT_EQ(red.economic_ai, 2);
  EXPECT_EQ(red.military_ai, 6);
  EXPECT_EQ(red.do_not_attack_faction, faction("blue_house"));
  EXPECT_EQ(red.state, 3);
  EXPECT_EQ(red.re_emergent, 1);
  EXPECT_EQ(red.economics.treasury, 5000);
  const FACTION& blue = section("blue_house");
  EXPECT_EQ(blue.economic_ai, 6);
  EXPECT_EQ(blue.military_ai, 0);
  EXPECT_EQ(blue.do_not_attack_faction, 21);
  EXPECT_EQ(blue.state, 0);
  EXPECT_EQ(section("green_house").economic_ai, 0);

  // Two factions naming one superfaction: one entry with two bits; an
  // unknown id leaves the list alone.
  ASSERT_EQ(world.superfactions.size(), 1u);
  EXPECT_EQ(world.superfactions[0].superfaction, faction("green_house"));
  EXPECT_EQ(world.superfactions[0].members, (1u << faction("red_house")) | (1u << faction("blue_house")));

  // The slave faction, never named, ends the turn order.
  ASSERT_EQ(world.faction_count, 4);
  EXPECT_EQ(world.turn_order[0], &red);
  EXPECT_EQ(world.turn_order[3]->index, faction("slave"));
  EXPECT_EQ(world.slave_faction, faction("slave"));
  EXPECT_EQ(world.faction_at(faction("slave")), world.turn_order[3]);
}

// A faction named by two sections stays one faction: the second section
// goes on with it, so the 21 turn-order slots never overflow.
TEST_F(FactionSections, SecondSectionOfAFactionContinuesTheFirst) {
  ASSERT_TRUE(read("faction red_house\ndenari 10\nfaction blue_house\nfaction red_house, trader\n"))
      << data_error_text();
  EXPECT_EQ(world.faction_count, 3);
  EXPECT_EQ(section("red_house").economic_ai, 2);
  EXPECT_EQ(section("red_house").economics.treasury, 10);
}

TEST_F(FactionSections, FirstSettlementBecomesCapitalAndScriptBuildingsAreChecked) {
  ASSERT_EQ(command_line_parse("-check_script_buildings"), 1);
  const bool read_ok = read("faction red_house\n" + village("north") + village("south"));
  command_line_clear();
  ASSERT_TRUE(read_ok) << data_error_text();
  const FACTION& red = section("red_house");
  ASSERT_EQ(red.settlements.size(), 2u);
  EXPECT_EQ(red.capital, red.settlements[0]);
  EXPECT_EQ(red.settlements[0]->get_region(), 1);
  EXPECT_EQ(red.settlements[1]->script_building_checks, 1);
}

TEST_F(FactionSections, CharactersWithTraitsAncillariesAndTheirArmies) {
  const std::string text =
      "faction red_house\n"
      "character\tAldric Ashford, named character, leader, command 3, age 47, x 12, y 7, "
      "portrait aldric, strat_model red_general, battle_model red_rider\n"
      "traits GoodCommander 2 , BadCommander 1\n"
      "ancillaries drummer, sun_priest\n"
      "army\n"
      "unit\t\tkesh bodyguard\t\texp 2 armour 1 weapon_lvl 1 pri_weapon 2\n"
      "unit\t\tkesh spearmen\t\tambush exp 3\n"
      "unit\t\tkesh archers\t\texp 9 sec_weapon 1\n"
      "character\tAldric, spy, age 16\n"
      "traits NoSuchTrait 1 GoodCommander 1\n";
  ASSERT_TRUE(read(text)) << data_error_text();
  EXPECT_EQ(first_message(), "Could not find NoSuchTrait, in traits database");
  FACTION& red = section("red_house");
  ASSERT_EQ(red.characters.size(), 2u);
  CHARACTER& general = *red.characters[0];
  EXPECT_EQ(general.get_type(), CHARACTER_TYPE_NAMED);
  EXPECT_STREQ(general.record->forename.text(), "Aldric");
  EXPECT_STREQ(general.record->surname.text(), "Ashford");
  EXPECT_EQ(general.record->age, 47);
  EXPECT_STREQ(general.record->custom_portrait.text(), "aldric");
  EXPECT_STREQ(general.strat_model_name.text(), "red_general");
  EXPECT_STREQ(general.battle_model_name.text(), "red_rider");
  EXPECT_EQ(general.tile_x, 12);
  EXPECT_EQ(general.tile_y, 7);
  EXPECT_EQ(red.leader, general.record);
  EXPECT_EQ(general.record->traits.size(), 2u);
  EXPECT_EQ(general.record->ancillaries.size(), 2u);
  EXPECT_TRUE(general.record->in_family_tree());
  EXPECT_TRUE(general.record->has_led());
  EXPECT_EQ(general.arrivals, 1);

  ARMY& army = army_of("red_house");
  EXPECT_EQ(general.get_army(), &army);
  EXPECT_EQ(army.get_general(), &general);
  EXPECT_EQ(army.region_index, 1);
  ASSERT_EQ(army.unit_count, 3u);
  // The general's unit: sized by the general (20 + 6 as leader), given to him.
  EXPECT_EQ(army.units[0]->soldier_count(), 26u);
  EXPECT_EQ(general.unit, army.units[0]);
  EXPECT_EQ(army.units[0]->experience, 2u);
  EXPECT_EQ(army.units[0]->weapon_level, 2u);
  // "ambush" passes over the word after it: the lone 3 is no experience.
  EXPECT_EQ(army.units[1]->ambush, 1);
  EXPECT_EQ(army.units[1]->experience, 0u);
  EXPECT_EQ(army.units[2]->experience, 9u);

  // A spy without x and y stands on (0, 0), and its own line's trait reading
  // stops at the unknown trait.
  CHARACTER& spy = *red.characters[1];
  EXPECT_EQ(spy.tile_x, 0);
  EXPECT_EQ(spy.tile_y, 0);
  EXPECT_TRUE(spy.record->traits.empty());
  EXPECT_EQ(spy.get_army(), nullptr);
}

TEST_F(FactionSections, TwentyUnitsAndSiegeEquipmentOnlyAfterSieging) {
  std::string text = "faction red_house\ncharacter\tAldric Ashford, general, age 30, x 3, y 3\narmy\n";
  for (int i = 0; i < 20; ++i) text += "unit\t\tkesh spearmen\n";
  text += "sieging\nsiege_equipment ram 2\nsiege_equipment sap_point 3\n";
  text += "character\tBertram Ashford, general, age 30, x 5, y 3\narmy\nunit\t\tkesh spearmen\n";
  text += "siege_equipment ladder 4\n";
  ASSERT_TRUE(read(text)) << data_error_text();
  EXPECT_FALSE(data_error_reported());
  ARMY& first = army_of("red_house", 0);
  ARMY& second = army_of("red_house", 1);
  EXPECT_EQ(first.unit_count, 20u);
  ASSERT_EQ(sieging, std::vector<ARMY*>{&first});
  EXPECT_EQ(first.siege_equipment[0][0], 2);
  EXPECT_EQ(first.siege_equipment[0][1], 2);
  EXPECT_EQ(first.siege_equipment[3][0], 3);
  EXPECT_EQ(first.siege_equipment[1][0], 0);
  EXPECT_EQ(second.siege_equipment[1][0], 0);
  EXPECT_EQ(second.siege_equipment[1][1], 0);
}

// The count a battle description's unit line hands to unit creation, with
// the unit types' own bounds lifted (the creation still keeps 1..300).
TEST_F(FactionSections, BattleSoldierCounts) {
  dev_console().unit_size_bounds_off = true;
  struct ROW {
    const char* unit;
    float scale;
    bool rescale;
    uint32_t soldiers;
  };
  const ROW rows[] = {
      {"kesh spearmen\tsoldiers 400", 1.0f, false, 300}, {"kesh spearmen\tsoldiers 61", 0.5f, true, 30},
      {"kesh spearmen\tsoldiers 61", 2.0f, true, 61},    {"kesh spearmen\tsoldiers 61", 2.0f, false, 61},
      {"kesh spearmen\tsoldiers -7", 1.0f, true, 1},  // 0 handed; creation keeps at least one
      {"kesh spearmen", 2.0f, true, 40},             // -1: the type's own 20, scaled
  };
  for (const ROW& row : rows) {
    SCOPED_TRACE(row.unit);
    world.clear();
    set_unit_scale(row.scale);
    rescale_units = row.rescale ? 1 : 0;
    ASSERT_TRUE(read("faction red_house\n" + named("Aldric Ashford", 3, 3, {row.unit}), 3)) << data_error_text();
    EXPECT_EQ(army_of("red_house").units[0]->soldier_count(), row.soldiers);
  }
}

// The sections read as part of a whole description file: a named leader
// with his army, the factions in their order and the slave faction last.
class FactionSectionsInADescription : public SAMPLE_BUILDING_FIXTURE {
 protected:
  void SetUp() override {
    SAMPLE_BUILDING_FIXTURE::SetUp();
    ASSERT_TRUE(building_db().load()) << data_error_text();
    set_world(&world);
    ASSERT_TRUE(load_character_types()) << data_error_text();
    ASSERT_TRUE(load_names()) << data_error_text();
    // The sample's mercenary pools name the merc_ types.
    const char* units[] = {"kesh spearmen", "merc_spearmen", "merc_archers", "merc_slingers"};
    ASSERT_TRUE(load_unit_fixture(units, 4));
  }
  void TearDown() override {
    world.clear();
    set_world(nullptr);
    load_unit_fixture(nullptr, 0);
    unload_names();
    unload_character_types();
    SAMPLE_BUILDING_FIXTURE::TearDown();
  }

  CAMPAIGN_TEST_MAP test_map;
  TEST_REBEL_TYPES rebels;
  WORLD world;
};

TEST_F(FactionSectionsInADescription, DescriptionFileBuildsFactionsCharactersAndArmies) {
  const std::string text =
      "campaign\nplayable\n\tred_house\n\tblue_house\nend\nnonplayable\n\tgreen_house\nend\n"
      "start_date -2 summer\nend_date 48 winter\n"
      "faction\tblue_house, trader\n"
      "character\tDunstan Blackwater, named character, age 40, x 12, y 3\narmy\nunit\t\tkesh spearmen\n"
      "faction\tred_house\n"
      "faction\tgreen_house\n";
  WORLD_SETUP setup;
  use_test_description(setup, write_test_description("sections", text));
  ASSERT_TRUE(world.read_description(setup)) << data_error_text();
  EXPECT_FALSE(data_error_reported()) << data_error_text();
  ASSERT_EQ(world.faction_count, 4);
  EXPECT_EQ(world.turn_order[0]->index, faction_db().index_of("blue_house"));
  EXPECT_EQ(world.turn_order[3]->index, faction_db().index_of("slave"));
  const FACTION& blue = *world.turn_order[0];
  EXPECT_EQ(blue.economic_ai, 2);
  ASSERT_EQ(blue.characters.size(), 1u);
  EXPECT_EQ(blue.leader, blue.characters[0]->record);
  ASSERT_EQ(blue.armies.size(), 1u);
  EXPECT_EQ(blue.armies[0]->unit_count, 1u);
  EXPECT_EQ(blue.characters[0]->tile_x, 12);
}

}  // namespace
