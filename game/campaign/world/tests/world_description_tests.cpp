#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "game/ai/campaign/campaign_ai_stand_in.h"
#include "game/campaign/world/tests/campaign_test_map.h"
#include "game/campaign/world/tests/test_description.h"
#include "game/campaign/world/win_conditions.h"
#include "game/campaign/world/world.h"
#include "game/db/campaign/faction_db.h"
#include "game/db/campaign/tests/sample_building_fixture.h"
#include "game/devtools/devtools_stand_in.h"
#include "game/util/text/data_error.h"
#include "game/util/text/stream_utils.h"

namespace {

// The sample's factions: red_house 0, blue_house 1, green_house 2, slave 3.
constexpr int32_t RED = 0, BLUE = 1, GREEN = 2, SLAVE = 3;

const char LISTS[] = "campaign\nplayable\n\tred_house\n\tblue_house\nend\nnonplayable\n\tgreen_house\nend\n";
const char DATES[] = "start_date -2 summer\nend_date 48 winter\n";
const char SECTIONS[] =
    "faction\tred_house, balanced tarvel\n"
    "faction\tblue_house, balanced tarvel\n"
    "faction\tgreen_house, balanced tarvel\n";

class WORLD_DESCRIPTION : public SAMPLE_BUILDING_FIXTURE {
 protected:
  void SetUp() override {
    SAMPLE_BUILDING_FIXTURE::SetUp();
    rebels = std::make_unique<TEST_REBEL_TYPES>();
    set_world(&world);
  }
  void TearDown() override {
    world.clear();
    set_world(nullptr);
    rebels.reset();
    SAMPLE_BUILDING_FIXTURE::TearDown();
  }

  // Reads text as the description of a set-up with the given human slots.
  bool read(const std::string& text, std::initializer_list<int32_t> humans = {}) {
    WORLD_SETUP setup;
    for (int32_t faction : humans) setup.slots[faction] = {1, 1, faction, 1, 1, 0, {}};
    use_test_description(setup, write_test_description("d", text));
    return world.read_description(setup);
  }

  // The message of the first data error ("" when none was reported).
  static std::string first_message() {
    if (!data_error_reported()) return "";
    const char* text = data_error_text();
    const char* message = std::strstr(text, ".\n\n");
    return message != nullptr ? message + 3 : text;
  }

  std::string turn_order() const {
    std::string order;
    for (int32_t i = 0; i < world.faction_count; ++i) order += faction_name_from_index(world.turn_order[i]->index) + std::string(" ");
    return order;
  }

  CAMPAIGN_TEST_MAP test_map;
  std::unique_ptr<TEST_REBEL_TYPES> rebels;
  WORLD world;
};

}  // namespace

TEST_F(WORLD_DESCRIPTION, BrokenHeadersStopAtTheirFirstMessage) {
  const std::string campaign = "campaign\n";
  const std::string playable = "playable\n\tred_house\n\tblue_house\nend\n";
  const std::string nonplayable = "nonplayable\n\tgreen_house\nend\n";
  struct CASE {
    const char* name;
    std::string text;
    bool read;
    const char* message;
  } cases[] = {
      {"no map type", "campain\n" + playable + nonplayable + DATES + SECTIONS, false,
       "Expected campaign or battle map type."},
      {"no playable list", campaign + nonplayable + DATES + SECTIONS, false,
       "Expected faction list starting with playable"},
      {"playable without end", campaign + "playable\n\tred_house\n" + nonplayable + DATES + SECTIONS, false,
       "Expected faction list terminated by end"},
      {"unlockable without end", campaign + playable + "unlockable\n\tgreen_house\n" + DATES + SECTIONS, false, ""},
      {"no nonplayable list", campaign + playable + DATES + SECTIONS, false,
       "Expected faction list starting with nonplayable"},
      {"nonplayable without end", campaign + playable + "nonplayable\n\tgreen_house\n" + DATES + SECTIONS, false,
       "Expected faction list terminated by end"},
      {"no start date", campaign + playable + nonplayable + "end_date 48 winter\n" + SECTIONS, false,
       "Expected start date of campaign or battle."},
      {"no end date", campaign + playable + nonplayable + "start_date -2 summer\n" + SECTIONS, false,
       "Expected end date of campaign or battle."},
      // The disabled switch is only looked for when the activated one is
      // absent; a switch out of order is no line of the header at all.
      {"marian pair out of order",
       campaign + playable + nonplayable + DATES + "marian_reforms_activated\nmarian_reforms_disabled\n" + SECTIONS,
       false, "Expected faction - must add at least two factions to the world.\n"},
      {"switches out of order",
       campaign + playable + nonplayable + DATES + "night_battles_enabled\nrebelling_characters_active\n" + SECTIONS,
       false, "Expected faction - must add at least two factions to the world.\n"},
      {"no faction section", campaign + playable + nonplayable + DATES, false,
       "Expected faction - must add at least two factions to the world.\n"},
      {"event lines", campaign + playable + nonplayable + DATES + "event\tearthquake x\nevent\tplague y\n" + SECTIONS,
       true, "Events are no longer supported in strat.txt, and must be added to events.txt"},
      {"battle section in a campaign", campaign + playable + nonplayable + DATES + SECTIONS + "battle\tFen_Marsh\n",
       true,
       "Found campaign script containing battle setup. Please remove the battle setup from this script, or change "
       "it into a battle script."},
  };
  for (const CASE& c : cases) {
    data_error_reset();
    world.world_kind = 7;
    EXPECT_EQ(read(c.text), c.read) << c.name;
    EXPECT_EQ(first_message(), c.message) << c.name;
    EXPECT_EQ(world.world_kind, 0) << c.name;
    EXPECT_EQ(world.built, c.read ? 1 : 0) << c.name;
  }
  // A missing file fails without a message of its own.
  data_error_reset();
  WORLD_SETUP setup;
  use_test_description(setup, UNISTRING("descriptions/none/descr_strat.txt"));
  EXPECT_FALSE(world.read_description(setup));
  EXPECT_FALSE(data_error_reported());
}

TEST_F(WORLD_DESCRIPTION, TheHeaderSetsListsDatesAndSwitches) {
  dev_console().ai_enabled = false;
  dev_console().overridden_faction = 2;
  rescale_units = 0;
  const uint32_t analyses = ai_region_analyser().analyses;
  ASSERT_TRUE(read(std::string("; a comment first\n") + LISTS + "start_date 270 summer\nend_date 300 winter\n" +
                   "marian_reforms_disabled\nnight_battles_enabled\nbrigand_spawn_value 2.5\n" + SECTIONS))
      << data_error_text();
  EXPECT_FALSE(data_error_reported()) << data_error_text();
  EXPECT_EQ(world.game_factions.bits, 0x3u);
  // The slave faction joins the nonplayable ones without being named.
  EXPECT_EQ(world.game_faction_set.bits, 0xFu);
  EXPECT_EQ(world.calendar.start_date.year, 270);
  EXPECT_EQ(world.calendar.start_date.season, 2);
  EXPECT_EQ(world.calendar.current_date.year, 270);
  EXPECT_EQ(world.calendar.current_date.season, 2);
  EXPECT_EQ(world.calendar.end_date.year, 300);
  EXPECT_EQ(world.calendar.end_date.season, 0);
  EXPECT_EQ(world.marian_reforms_activated, 0);
  EXPECT_EQ(world.marian_reforms_disabled, 1);
  EXPECT_EQ(world.night_battles_enabled, 1);
  EXPECT_EQ(world.rebelling_characters_active, 0);
  EXPECT_EQ(world.brigand_spawn_value, 2.5f);
  EXPECT_EQ(world.pirate_spawn_value, 10.0f);
  EXPECT_EQ(rescale_units, 1);
  EXPECT_TRUE(dev_console().ai_enabled);
  EXPECT_EQ(dev_console().overridden_faction, 21);
  EXPECT_EQ(world.flagged_region_refreshes, 1u);
  EXPECT_EQ(ai_region_analyser().analyses, analyses + 1);
  EXPECT_EQ(std::string(unistring_to_narrow(world.campaign_title)), "descriptions/d/descr_strat.txt");

  // Seasons other than summer are winter; "do_not_rescale_units" clears
  // the switch.
  ASSERT_TRUE(read(std::string(LISTS) + "do_not_rescale_units\nstart_date 270 spring\nend_date 300 summer\n" + SECTIONS));
  EXPECT_EQ(world.calendar.start_date.season, 0);
  EXPECT_EQ(world.calendar.end_date.season, 2);
  EXPECT_EQ(rescale_units, 0);
  rescale_units = 1;
}

TEST_F(WORLD_DESCRIPTION, UnlockableFactionsArePlayableOnlyWhenUnlocked) {
  const std::string text = std::string("campaign\nplayable\n\tred_house\nend\nunlockable\n\tgreen_house\n\tblue_house\nend\n") +
                           "nonplayable\nend\n" + DATES + SECTIONS;
  ASSERT_TRUE(read(text)) << data_error_text();
  EXPECT_EQ(world.game_factions.bits, 0x1u);
  EXPECT_EQ(world.game_faction_set.bits, 0xFu);
  // "unlocked.txt" beside the description: green_house (bit 2) unlocked.
  std::ofstream("descriptions/d/unlocked.txt", std::ios::binary).write("\x04\0\0\0", 4);
  ASSERT_TRUE(read(text)) << data_error_text();
  EXPECT_EQ(world.game_factions.bits, 0x5u);
  EXPECT_EQ(world.game_faction_set.bits, 0xFu);
}

TEST_F(WORLD_DESCRIPTION, TheSlaveFactionIsPlayableOnlyWhenTheListNamesIt) {
  ASSERT_TRUE(read(std::string("campaign\nplayable\n\tred_house\n\tslave\nend\nnonplayable\nend\n") + DATES +
                   "faction\tred_house, balanced tarvel\n"));
  EXPECT_EQ(world.game_factions.bits, 0x9u);
  EXPECT_EQ(world.game_faction_set.bits, 0x9u);
}

TEST_F(WORLD_DESCRIPTION, AttitudeLinesSetTheTableAndTheStances) {
  ASSERT_TRUE(read(std::string(LISTS) + DATES + SECTIONS +
                   "core_attitudes\tred_house, at_war_with, blue_house, green_house\n"
                   "core_attitudes\tblue_house, 100, red_house, green_house, slave\n"
                   "faction_relationships\tgreen_house, allied_to, red_house, green_house, slave\n"
                   "faction_relationships\tslave, 350, blue_house\n"))
      << data_error_text();
  FACTION_DB& factions = faction_db();
  EXPECT_EQ(factions.attitude(RED, BLUE).core_attitude, 600);
  EXPECT_EQ(factions.attitude(RED, GREEN).core_attitude, 600);
  EXPECT_EQ(factions.attitude(BLUE, RED).core_attitude, 100);
  EXPECT_EQ(factions.attitude(BLUE, GREEN).core_attitude, 200);  // skipped after red_house
  EXPECT_EQ(factions.attitude(BLUE, SLAVE).core_attitude, 100);
  EXPECT_EQ(factions.attitude(GREEN, RED).relationship, 0);
  EXPECT_EQ(factions.attitude(RED, GREEN).relationship, 0);
  EXPECT_EQ(factions.attitude(GREEN, SLAVE).relationship, 0);  // read on after the rejected green_house
  EXPECT_EQ(factions.attitude(GREEN, GREEN).relationship, -50);
  EXPECT_EQ(factions.attitude(SLAVE, BLUE).relationship, 350);
  EXPECT_EQ(factions.attitude(BLUE, SLAVE).relationship, 350);
  EXPECT_EQ(first_message(), "problem with faction relationship, probably an incorrect faction string");
  // Stances from the relationships, attitudes from the core attitudes.
  EXPECT_EQ(world.diplomacy.stance(GREEN, RED), 0);
  EXPECT_EQ(world.diplomacy.stance(RED, BLUE), 200);
  EXPECT_EQ(world.diplomacy.stance(SLAVE, BLUE), 600);
  EXPECT_EQ(world.diplomacy.attitude(RED, GREEN), 600);
  EXPECT_EQ(world.diplomacy.attitude(BLUE, SLAVE), 100);

  // An unknown faction A rejects every entry with the core message; a new
  // read starts from the reset table.
  data_error_reset();
  ASSERT_TRUE(read(std::string(LISTS) + DATES + SECTIONS + "core_attitudes\tpurple_house, at_war_with, blue_house\n"));
  EXPECT_EQ(first_message(), "problem with core_attitudes, probably an incorrect faction string");
  EXPECT_EQ(factions.attitude(RED, BLUE).core_attitude, 200);
  EXPECT_EQ(world.diplomacy.stance(SLAVE, BLUE), 200);
}

TEST_F(WORLD_DESCRIPTION, PlayersFactionsMoveAheadOfTheComputers) {
  // Computer red, player blue, computer green, player slave.
  ASSERT_TRUE(read(std::string("campaign\nplayable\n\tred_house\n\tblue_house\n\tgreen_house\n\tslave\nend\n") +
                       "nonplayable\nend\n" + DATES + SECTIONS + "faction\tslave, balanced tarvel\n",
                   {BLUE, SLAVE}))
      << data_error_text();
  EXPECT_EQ(turn_order(), "blue_house slave green_house red_house ");
  EXPECT_EQ(world.faction_at(SLAVE)->controlled_by_player, 1);
  EXPECT_EQ(world.faction_at(RED)->controlled_by_player, 0);
}

TEST_F(WORLD_DESCRIPTION, SuperfactionsWithoutTheirFactionAreSkipped) {
  // red_house names green_house, which is not in the game; blue_house
  // names red_house.
  ASSERT_TRUE(read("campaign\nplayable\n\tred_house\n\tblue_house\nend\nnonplayable\nend\n" + std::string(DATES) +
                   "faction\tred_house, balanced tarvel\nsuperfaction green_house\n"
                   "faction\tblue_house, balanced tarvel\nsuperfaction red_house\n"))
      << data_error_text();
  ASSERT_EQ(world.superfactions.size(), 2u);
  EXPECT_EQ(world.faction_at(GREEN), nullptr);
  EXPECT_EQ(world.faction_at(RED)->superfaction, 21);
  EXPECT_EQ(world.faction_at(RED)->subfactions, 0x2u);
  EXPECT_EQ(world.faction_at(BLUE)->superfaction, RED);
  EXPECT_EQ(world.faction_at(BLUE)->subfactions, 0u);
  // One fog-of-war table for the group, one of its own for the rebels.
  ASSERT_NE(world.faction_at(RED)->fog_of_war, nullptr);
  EXPECT_EQ(world.faction_at(BLUE)->fog_of_war, world.faction_at(RED)->fog_of_war);
  ASSERT_NE(world.faction_at(SLAVE)->fog_of_war, nullptr);
  EXPECT_NE(world.faction_at(SLAVE)->fog_of_war, world.faction_at(RED)->fog_of_war);
}

TEST_F(WORLD_DESCRIPTION, WinConditionsStopAtAFactionOutsideTheCampaign) {
  std::ofstream("conditions.txt", std::ios::binary) << "blue_house\noutlive_factions\nred_house green_house\n"
                                                       "purple_house\ntake_kesh\nred_house\ntake_kesh\n";
  WORLD_SETUP setup;
  use_test_description(setup, write_test_description("conditions", std::string(LISTS) + DATES + SECTIONS));
  setup.win_conditions_path = UNISTRING("conditions.txt");
  ASSERT_TRUE(world.read_description(setup)) << data_error_text();
  ASSERT_NE(world.faction_win_condition(BLUE), nullptr);
  EXPECT_EQ(world.faction_win_condition(BLUE)->kind, WIN_OUTLIVE_FACTIONS);
  EXPECT_EQ(world.faction_win_condition(RED), nullptr);
}

TEST_F(WORLD_DESCRIPTION, ABattleFirstLineReadsTheBattleFolder) {
  // The battle folder of "custom/ridge": its pictures (one present) and
  // the folder its "unlock.txt" names.
  const std::filesystem::path folder = "data/world/maps/battle/custom/ridge";
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "loading_screen_win.tga") << "x";
  struct CASE {
    const char* unlock;
    const char* unlock_file;
  } cases[] = {
      {"next_battle\n", "data/world/maps/battle/custom/next_battle/locked"},
      {"../../../../saves\n", ""},  // a word that would leave the battle folder
      {"sub/next\n", ""},
  };
  for (const CASE& c : cases) {
    std::ofstream(folder / "unlock.txt") << c.unlock;
    data_error_reset();
    WORLD_SETUP setup;
    use_test_description(setup, write_test_description("battle", std::string("battle") + (LISTS + 8) + DATES +
                                                                    SECTIONS + "battle\n"));
    setup.map_name = UNISTRING("custom/ridge");
    setup.battle_folder = UNISTRING("ridge");
    setup.win_conditions_path = UNISTRING();
    // The set-up section holds its "battle" line alone: the header is read
    // and the section stops at its missing home faction.
    EXPECT_FALSE(world.read_description(setup));
    EXPECT_EQ(first_message(), "Expected the 'home' faction to be set after the battle duration");
    EXPECT_EQ(std::string(unistring_to_narrow(world.unlock_file)), c.unlock_file) << c.unlock;
    EXPECT_EQ(std::string(unistring_to_narrow(world.victory_screen_image)),
              "data/world/maps/battle/custom/ridge/loading_screen_win.tga");
    EXPECT_EQ(world.loading_screen_image.length(), 0);
    EXPECT_EQ(std::string(unistring_to_narrow(world.map_folder.folder)), "battle/custom/ridge");
    EXPECT_EQ(world.battle_setup_read, 1);
  }
  // Without its set-up section the battle script is reported and still read.
  data_error_reset();
  ASSERT_TRUE(read(std::string("battle") + (LISTS + 8) + DATES + SECTIONS));
  EXPECT_EQ(first_message(),
            "Found battle script which does not contain a battle setup. Please add a battle setup section to the script, "
            "or change it to a campaign script.");
}
