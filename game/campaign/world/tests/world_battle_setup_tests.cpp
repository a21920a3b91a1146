// The battle set-up section: the sample battle read through the battle
// description's real path, then broken and edge-case sections read on the
// world that sample built. Each test works in a copy of the sample's data
// folder.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "game/battle/core/battle.h"
#include "game/campaign/character/character.h"
#include "game/campaign/settlement/settlement_stand_in.h"
#include "game/campaign/world/faction.h"
#include "game/campaign/world/tests/sample_game_blocks.h"
#include "game/campaign/world/world.h"
#include "game/shell/game_setup.h"
#include "game/shell/game_start.h"
#include "game/shell/tests/shell_test_folder.h"
#include "game/util/text/data_error.h"
#include "game/util/text/script_reader.h"
#include "zi_dudi/core/random_generator.h"

namespace {

constexpr int32_t RED = 0;
constexpr int32_t BLUE = 1;
constexpr int32_t FORMATION_SQUARE = 2;
constexpr int32_t FORMATION_WEDGE = 3;
constexpr int32_t FORMATION_PHALANX = 6;

// A deployment area of three points.
const std::string AREA =
    "deployment_area_point 0 0\ndeployment_area_point 10 0\ndeployment_area_point 0 10\n";
// The location and the sides of a battle at the sample's ford.
const std::string HEAD = "battle\t18, 2\nhome_faction\tred_house\nalliance\tred_house\nalliance\tblue_house\n";
// red_house's first army (three units) and blue_house's (three units),
// every unit placed.
const std::string RED_ARMY = "army\tred_house, 0\n" + AREA + "unit 0 0 0 0\nunit 1 0 0 0\nunit 2 0 0 0\n";
const std::string BLUE_ARMY = "army\tblue_house, 0\n" + AREA + "unit 0 0 0 0\nunit 1 0 0 0\nunit 2 0 0 0\n";
// red_house's second army (two units) as a reinforcement.
const std::string RED_REINFORCEMENT =
    "reinforcement\tred_house, 1\nreinforcement_time 60\n" + AREA + "unit 0 0 0 0\nunit 1 0 0 0\n";
const std::string ARMIES = RED_ARMY + BLUE_ARMY;

class BATTLE_SETUP_SECTION : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.copy_sample_data();
    ASSERT_TRUE(load_sample_game()) << data_error_text();
    GAME_SETUP game;
    game.set_up_by_name("", "test_field", true, false, true);
    ASSERT_EQ(game.valid, 1);
    GAME_SETUP_SLOT slots[GAME_SETUP_SLOT_COUNT];
    for (GAME_SETUP_SLOT& slot : slots) slot.clear();
    GAME_SETUP_SLOT::reset_all(slots, game.playable_factions, FACTION_SET(RED));
    setup = world_setup_of(game, slots);
    ASSERT_TRUE(world().read_description(setup)) << data_error_text();
    ASSERT_FALSE(data_error_reported()) << data_error_text();
    // A settlement of blue_house at (30, 6) for the location cases.
    fenwick = new SETTLEMENT();
    fenwick->name.assign("Fenwick");
    fenwick->tile_x = 30;
    fenwick->tile_y = 6;
    fenwick->owner = BLUE;
    world().settlements.add(fenwick);
  }
  void TearDown() override { unload_sample_game(); }

  static WORLD& world() { return *get_world(); }
  static BATTLE& battle() { return *get_battle(); }
  static const BATTLE_SETUP_RECORD& record() { return get_battle()->setup_record; }
  static ARMY* army(int32_t faction, size_t n) { return world().faction_at(faction)->armies.at(n); }

  // Reads text as a set-up section of the kind (1 description, 3 prologue).
  static bool read(const std::string& text, int32_t kind = 1, const WORLD_SETUP_SLOT* slots = nullptr) {
    data_error_reset();
    SCRIPT_READER reader(UNISTRING("descr_battle.txt"), text.data(), static_cast<uint32_t>(text.size()));
    return world().read_battle_setup(reader, kind, slots);
  }
  // The message of the first data error ("" when none was reported).
  static std::string first_message() {
    if (!data_error_reported()) return "";
    const char* text = data_error_text();
    const char* message = std::strstr(text, ".\n\n");
    return message != nullptr ? message + 3 : text;
  }

  SHELL_TEST_FOLDER folder;
  WORLD_SETUP setup;
  SETTLEMENT* fenwick = nullptr;
};

}  // namespace

TEST_F(BATTLE_SETUP_SECTION, TheSampleBattleSetsUpTheRecorder) {
  const BATTLE_SETUP_RECORD& r = record();
  ARMY* aldric = army(RED, 0);
  ARMY* cedric = army(RED, 1);
  ARMY* dunstan = army(BLUE, 0);
  EXPECT_EQ(world().battle_setup_read, 1);
  EXPECT_EQ(r.set_up, 1);
  EXPECT_EQ(r.tile_x, 18);
  EXPECT_EQ(r.tile_y, 2);
  EXPECT_EQ(r.script_kind, 1);
  EXPECT_EQ(r.battle_kind, 2);
  EXPECT_EQ(r.has_fort, 0);
  EXPECT_EQ(r.playable_area.set, 1);
  EXPECT_EQ(r.playable_area.width, 1200.0f);
  EXPECT_EQ(r.home_faction, RED);

  ASSERT_EQ(r.alliances.size(), 2u);
  EXPECT_EQ(r.alliances[0].factions.bits, 1u << RED);
  EXPECT_EQ(r.alliances[0].flags.can_view, 1);
  EXPECT_EQ(r.alliances[0].flags.can_deploy, 0);
  EXPECT_EQ(r.alliances[0].flags.value, 3);
  EXPECT_EQ(r.alliances[0].defending, 1);
  EXPECT_EQ(r.alliances[1].factions.bits, 1u << BLUE);
  EXPECT_EQ(r.alliances[1].flags.can_deploy, 1);
  EXPECT_EQ(r.alliances[1].defending, 0);
  ASSERT_EQ(r.alliances[0].entries.size(), 2u);
  EXPECT_EQ(r.alliances[0].entries[0].army, aldric);
  EXPECT_EQ(r.alliances[0].entries[0].reinforcement, 0);
  EXPECT_EQ(r.alliances[0].entries[1].army, cedric);
  EXPECT_EQ(r.alliances[0].entries[1].reinforcement, 1);
  EXPECT_EQ(battle().get_alliance_of_faction(BLUE), 1);
  EXPECT_EQ(battle().get_alliance_of_faction(2), -1);

  EXPECT_EQ(r.armies, (std::vector<ARMY*>{aldric, dunstan}));
  ASSERT_EQ(r.reinforcements.size(), 1u);
  EXPECT_EQ(r.reinforcements[0].army, cedric);
  EXPECT_EQ(r.reinforcements[0].main_army, aldric);
  EXPECT_EQ(r.reinforcements[0].time, 300.0f);
  ASSERT_EQ(r.reform_points.size(), 1u);
  EXPECT_EQ(r.reform_points[0].army, aldric);
  EXPECT_EQ(r.reform_points[0].x, -50.0f);
  EXPECT_EQ(r.reform_points[0].z, -350.0f);

  // Slots, withdrawal and support per block.
  EXPECT_EQ(aldric->battle_slot, 0);
  EXPECT_EQ(dunstan->battle_slot, 1);
  EXPECT_EQ(cedric->battle_slot, 2);
  EXPECT_EQ(aldric->can_withdraw, 0);
  EXPECT_EQ(dunstan->can_withdraw, 1);
  EXPECT_EQ(dunstan->supporting_armies, 1);
  EXPECT_EQ(aldric->supporting_armies, 0);

  // Deployment: areas of 4, 3 and 3 points; every unit once, in file order.
  ASSERT_EQ(r.deployment_areas.size(), 3u);
  EXPECT_EQ(r.deployment_areas[0].points.size(), 4u);
  EXPECT_EQ(r.deployment_areas[1].army, dunstan);
  EXPECT_EQ(r.deployment_areas[2].points.size(), 3u);
  EXPECT_EQ(r.deployment_areas[2].points[2].z, -350.0f);
  struct UNIT_ROW {
    ARMY* army;
    int32_t index;
    uint16_t angle;
    int32_t formation;
    float width;
    int32_t area;
  };
  const int32_t own_formation = aldric->units[0]->current_formation();
  const std::vector<UNIT_ROW> units = {
      {aldric, 0, 0, own_formation, -1.0f, 0},       {aldric, 1, 0, FORMATION_SQUARE, 24.0f, 0},
      {aldric, 2, 0, FORMATION_PHALANX, -1.0f, 0},   {dunstan, 0, 32768, dunstan->units[0]->current_formation(), -1.0f, 1},
      {dunstan, 1, 32768, dunstan->units[1]->current_formation(), 30.0f, 1},
      {dunstan, 2, 32768, FORMATION_WEDGE, -1.0f, 1}, {cedric, 0, 8192, FORMATION_SQUARE, -1.0f, 2},
      {cedric, 1, 8192, cedric->units[1]->current_formation(), -1.0f, 2},
  };
  ASSERT_EQ(r.deployed_units.size(), units.size());
  for (size_t i = 0; i < units.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(r.deployed_units[i].army, units[i].army);
    EXPECT_EQ(r.deployed_units[i].unit_index, units[i].index);
    EXPECT_EQ(r.deployed_units[i].angle, units[i].angle);
    EXPECT_EQ(r.deployed_units[i].formation, units[i].formation);
    EXPECT_EQ(r.deployed_units[i].width, units[i].width);
    EXPECT_EQ(r.deployed_units[i].area, units[i].area);
  }
  EXPECT_EQ(r.deployed_units[0].z, -320.0f);
  ASSERT_EQ(r.engines.size(), 1u);
  EXPECT_EQ(r.engines[0].army, cedric);
  EXPECT_EQ(r.engines[0].unit_index, 1);
  EXPECT_EQ(r.engines[0].engine, 0);

  // The world's own values: date, volcano, ford, water line.
  EXPECT_EQ(world().battle_date_pending, 1);
  EXPECT_EQ(world().battle_hour, 9.5f);
  EXPECT_EQ(world().battle_day_of_year, 180);
  EXPECT_EQ(world().battle_latitude, 35.0f * 0.01745329f);
  EXPECT_STREQ(world().battle_day_type.text_or_empty(), "summer_clear");
  EXPECT_STREQ(world().battle_weather_event.text_or_empty(), "calm");
  ASSERT_EQ(world().volcanoes.size(), 1u);
  EXPECT_EQ(world().volcanoes[0].x, 400);
  EXPECT_EQ(world().volcanoes[0].z, -600);
  ASSERT_EQ(world().fords.size(), 1u);
  EXPECT_EQ(world().fords[0].end_z, 50.0f);
  EXPECT_EQ(world().fords[0].width, 16.0f);
  EXPECT_EQ(world().water_boundary_height_adjust, -1.5f);
}

// One broken section per row, with the message that ends it.
TEST_F(BATTLE_SETUP_SECTION, BrokenSectionsFailWithTheirMessage) {
  const std::string home = "home_faction red_house\nalliance red_house\nalliance blue_house\n";
  const std::string fort_head = "battle 18 2\nfort owner ";
  const std::string two_areas_of_red = "army red_house, 0\n" + AREA + "unit 0 0 0 0\n";
  struct ROW {
    const char* what;
    std::string text;
    std::string message;
    int32_t kind = 1;
  };
  const std::vector<ROW> rows = {
      {"settlement name in other case", "battle settlement fenwick\n" + home + ARMIES,
       "Could not set the settlement battle location.\n"},
      {"variable time without year_day", "battle 18 2\nvariable_weather_and_time day_time 10 duration 2\n",
       "Expected the time at which the battle is to take place after battle location.\n"},
      {"variable time without duration", "battle 18 2\nvariable_weather_and_time ( day_time 10 year_day 5 length 2\n",
       "Expected the battle duration after the battle time"},
      {"constant without day_time", "battle 18 2\nconstant_weather_and_time year_day 5\n", "expected day_time."},
      {"constant without year_day", "battle 18 2\nconstant_weather_and_time day_time 5 duration 2\n",
       "expected year_day."},
      {"fort in a settlement battle", "battle 30 6\nfort owner red_house creator red_house 1 2 3 4\n",
       "Fort present in battle script, but this is already a siege.\n"},
      {"fort without owner", "battle 18 2\nfort red_house\n", "Expected 'owner'.\n"},
      {"fort owner no faction", fort_head + "purple_house creator red_house 1 2 3 4\n",
       "Expected owning faction type.\n"},
      {"fort owner not in the world", fort_head + "green_house creator red_house 1 2 3 4\n",
       "Unrecognised faction type: 'green_house'"},
      {"fort without creator", fort_head + "red_house blue_house 1 2 3 4\n", "Expected 'creator'.\n"},
      {"fort creator no faction", fort_head + "red_house creator purple_house 1 2 3 4\n",
       "Expected creator faction type.\n"},
      {"fort creator not in the world", fort_head + "red_house creator green_house 1 2 3 4\n",
       "Unrecognised faction type: 'green_house'"},
      {"fort owner without an army", fort_head + "slave creator red_house 1 2 3 4\n",
       "Fort does not have a valid owning army.\n"},
      {"no home faction", "battle 18 2\nalliance red_house\n",
       "Expected the 'home' faction to be set after the battle duration"},
      {"unknown home faction", "battle 18 2\nhome_faction purple_house\n", "Unrecognised faction type: 'purple_house'"},
      {"alliance of flags only", "battle 18 2\nhome_faction red_house\nalliance can_view can_delay\n",
       "Expected faction type or types.\n"},
      {"alliance of an unknown faction", "battle 18 2\nhome_faction red_house\nalliance purple_house, red_house\n",
       "Unrecognised faction type.\n"},
      {"no army block", HEAD + "volcano 1 2\n", "Expected a list of armies after the battle start time.\n"},
      {"army of no faction", HEAD + "army purple_house, 0\n", "Unrecognised faction type: 'purple_house'"},
      {"army of a faction not in the world", HEAD + "army green_house, 0\n", "Unrecognised faction type: 'green_house'"},
      {"army index not a number", HEAD + "army red_house, first\n", "Not a valid army index\n"},
      {"army index past the list", HEAD + "army red_house, 2\n" + AREA + "unit 0 0 0 0\n", "Not a valid army index\n"},
      {"army index negative", HEAD + "army red_house, -1\n", "Not a valid army index\n"},
      {"prologue army of nobody", HEAD + "army red_house, Nobody Here\n", "Couldn't find this army....\n", 3},
      {"army after a reinforcement", HEAD + RED_REINFORCEMENT + RED_ARMY,
       "Reinforcements must be specified after all armies have been specified.\n"},
      {"second main army of a prologue side",
       HEAD + "army red_house, Aldric Ashford\n" + AREA + "unit 0 0 0 0\nunit 1 0 0 0\nunit 2 0 0 0\n" +
           "army red_house, Aldric Ashford\n",
       "You cannot have more than one main army per side in a prologue scripted battle.\n"
       "Any additional armies in the alliance must be reinforcements.\n",
       3},
      {"reinforcement without time", HEAD + ARMIES + "reinforcement red_house, 1\n" + AREA,
       "Expected reinforcement_time.\n"},
      {"reinforcement time not a number", HEAD + ARMIES + "reinforcement red_house, 1\nreinforcement_time soon\n",
       "Expected reinforcement_time.\n"},
      {"no deployment area", HEAD + "army red_house, 0\nunit 0 0 0 0\n",
       "Expected at least one deployment area for this army.\n"},
      {"area of two points", HEAD + "army red_house, 0\ndeployment_area_point 0 0\ndeployment_area_point 1 0\nunit 0 0 0 0\n",
       "Expected at least three points for this deployment area.\n"},
      {"area without units", HEAD + "army red_house, 0\n" + AREA + "volcano 1 2\n",
       "Expected a list of units to be deployed in this deployment area.\n"},
      {"sap point", HEAD + "army red_house, 0\n" + AREA + "unit 0 0 0 0 attach_engine sap_point\n",
       "Cannot attach sap point to unit: keshan bodyguard\n"},
      {"unknown engine", HEAD + "army red_house, 0\n" + AREA + "unit 0 0 0 0 formation_width 3 attach_engine catapult\n",
       "Unknown engine type: catapult\n"},
      {"unit index -1", HEAD + "army red_house, 0\n" + AREA + "unit -1 0 0 0\n",
       "Trying to deploy unit -1 from an army with only 3 units"},
      {"unit index = count", HEAD + "army red_house, 0\n" + AREA + "unit 3 0 0 0\n",
       "Trying to deploy unit 3 from an army with only 3 units"},
      {"a unit left unplaced", HEAD + two_areas_of_red + AREA + "unit 1 0 0 0\n" + BLUE_ARMY,
       "Not all units in in one of the armies involved in the battle were placed on the battlefield.\n"},
      {"volcano without x", HEAD + ARMIES + "volcano\n", "Must supply an x ordinate for a volcano.\n"},
      {"volcano without z", HEAD + ARMIES + "volcano 3\n", "Must supply a z ordinate for a volcano.\n"},
      {"ford without start x", HEAD + ARMIES + "ford\n", "Must supply a start x ordinate for a ford.\n"},
      {"ford without start z", HEAD + ARMIES + "ford 1\n", "Must supply a start z ordinate for a ford.\n"},
      {"ford without end x", HEAD + ARMIES + "ford 1 2\n", "Must supply an end x ordinate for a ford.\n"},
      {"ford without end z", HEAD + ARMIES + "ford 1 2 3\n", "Must supply an end z ordinate for a ford.\n"},
      {"ford without width", HEAD + ARMIES + "ford 1 2 3 4\n", "Must supply a width for a ford.\n"},
      {"water line without value", HEAD + ARMIES + "water_boundary_height_adjust\n",
       "Must supply a height adjust for water boundary.\n"},
  };
  for (const ROW& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_FALSE(read(row.text, row.kind));
    EXPECT_EQ(first_message(), row.message);
  }
}

// Sections that read, each with what it must leave behind.
TEST_F(BATTLE_SETUP_SECTION, EdgeCasesOfTheSection) {
  const float twenty_degrees = 0.34906584f;
  const std::string second_general = army(RED, 1)->get_general()->record->full_name();
  struct ROW {
    const char* what;
    std::string text;
    std::function<void()> check;
    int32_t kind = 1;
  };
  const std::vector<ROW> rows = {
      {"settlement location by exact name", "battle settlement Fenwick\n" + HEAD.substr(HEAD.find('\n') + 1) + ARMIES,
       [&] {
         EXPECT_EQ(record().tile_x, 30);
         EXPECT_EQ(record().tile_y, 6);
         EXPECT_EQ(record().battle_kind, 2);
       }},
      {"on a settlement's tile", "battle field 30 6\nhome_faction red_house\n" + ARMIES,
       [&] {
         EXPECT_EQ(record().battle_kind, 3);
         EXPECT_EQ(record().settlement, fenwick);
       }},
      {"on its tile as an ambient settlement", "battle 30 6 ambient_settlement\nhome_faction red_house\n" + ARMIES,
       [&] {
         EXPECT_EQ(record().battle_kind, 2);
         EXPECT_EQ(record().settlement, nullptr);
       }},
      {"fort with d = 1", "battle 18 2\nfort owner red_house creator blue_house 7 8 0 1\nhome_faction red_house\n" + ARMIES,
       [&] {
         EXPECT_EQ(record().battle_kind, 3);
         EXPECT_EQ(record().has_fort, 1);
         const BATTLE_FORT_SETUP& fort = record().fort;
         EXPECT_EQ(fort.owning_army, army(RED, 0));
         EXPECT_EQ(fort.owning_faction, world().faction_at(RED));
         EXPECT_EQ(fort.faction_index, RED);
         EXPECT_EQ(fort.creator_index, BLUE);
         EXPECT_EQ(std::vector<int32_t>(fort.values, fort.values + 4), (std::vector<int32_t>{7, 0, 2, 8}));
       }},
      {"fort with d = 5", "battle 18 2\nfort owner red_house creator red_house 7 8 1 5\nhome_faction red_house\n" + ARMIES,
       [&] {
         const BATTLE_FORT_SETUP& fort = record().fort;
         EXPECT_EQ(std::vector<int32_t>(fort.values, fort.values + 4), (std::vector<int32_t>{7, 1, 1, 8}));
       }},
      {"facings", HEAD + "army red_house, 0\n" + AREA + "unit 0 0 0 90\nunit 1 0 0 180\nunit 2 0 0 -90\n" + BLUE_ARMY,
       [&] {
         EXPECT_EQ(record().deployed_units[0].angle, 16384);
         EXPECT_EQ(record().deployed_units[1].angle, 32768);
         EXPECT_EQ(record().deployed_units[2].angle, 49152);
       }},
      {"units split over two areas",
       HEAD + "army red_house, 0\n" + AREA + "unit 2 0 0 0\n" + AREA + "unit 0 0 0 0\nunit 1 0 0 0\n" + BLUE_ARMY,
       [&] {
         ASSERT_EQ(record().deployment_areas.size(), 3u);
         EXPECT_EQ(record().deployed_units[1].area, 1);
       }},
      {"prologue army after a reinforcement of its side",
       HEAD + "reinforcement red_house, " + second_general + "\nreinforcement_time 5\n" + AREA +
           "unit 0 0 0 0\nunit 1 0 0 0\narmy red_house, Aldric Ashford\n" + AREA +
           "unit 0 0 0 0\nunit 1 0 0 0\nunit 2 0 0 0\n",
       [&] {
         EXPECT_EQ(record().reinforcements[0].main_army, nullptr);
         EXPECT_EQ(record().armies, (std::vector<ARMY*>{army(RED, 0)}));
       },
       3},
      {"lines before home_faction", "battle 18 2\nsomething else\nalliance red_house\nhome_faction blue_house\n" + ARMIES,
       [&] {
         EXPECT_EQ(record().home_faction, BLUE);
         EXPECT_TRUE(record().alliances.empty());
       }},
      {"constant weather without latitude",
       "battle 18 2\nconstant_weather_and_time ( day_time 20 year_day 40 winter_clear snow_falling\n"
       "home_faction red_house\n" + ARMIES,
       [&] {
         EXPECT_EQ(world().battle_latitude, twenty_degrees);
         EXPECT_EQ(world().battle_hour, 20.0f);
         EXPECT_STREQ(world().battle_weather_event.text_or_empty(), "snow_falling");
       }},
      {"variable weather", "battle 18 2\nvariable_weather_and_time day_time 6.5 year_day 100 duration 3 weather_seed 77\n"
                           "home_faction red_house\n" + ARMIES,
       [&] {
         EXPECT_EQ(world().calendar.start_time.day, 8);  // 100 less one 92-day wrap
         EXPECT_EQ(world().calendar.start_time.hour, 6.5f);
         EXPECT_EQ(world().calendar.battle_length_hours(), 3.0f);
         RANDOM_GENERATOR seeded;
         seeded.seed(77);
         EXPECT_EQ(world().weather.random.state, seeded.state);
       }},
      {"ending after the armies", HEAD + ARMIES,
       [&] {
         EXPECT_EQ(record().armies.size(), 2u);
         EXPECT_TRUE(world().volcanoes.empty());
       }},
  };
  for (const ROW& row : rows) {
    SCOPED_TRACE(row.what);
    world().volcanoes.clear();
    world().fords.clear();
    EXPECT_TRUE(read(row.text, row.kind)) << data_error_text();
    row.check();
  }
}

TEST_F(BATTLE_SETUP_SECTION, SlotsGiveTheArmiesDifficultiesAndTheBattleItsNight) {
  WORLD_SETUP_SLOT slots[WORLD_FACTION_SLOTS];
  slots[0].battle_difficulty = 2;
  slots[1].battle_difficulty = 4;  // leaves the faction's own
  world().battle_difficulty[BLUE] = 3;
  battle().set_night(true);
  ASSERT_TRUE(read(HEAD + ARMIES, 1, slots)) << data_error_text();
  EXPECT_EQ(army(RED, 0)->battle_difficulty, 2);
  EXPECT_EQ(army(BLUE, 0)->battle_difficulty, 3);
  EXPECT_EQ(record().night, 1);
  EXPECT_EQ(battle().setup_kind, 1);
}
