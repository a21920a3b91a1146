#include <gtest/gtest.h>

#include <string>

#include "game/db/campaign/culture_db.h"
#include "game/db/campaign/faction_db.h"
#include "game/display/database/model_db_stand_in.h"
#include "game/front_end/shared_text.h"
#include "game/shell/tests/shell_test_folder.h"
#include "game/util/text/data_error.h"
#include "game/util/text/script_reader.h"
#include "game/util/text/stream_utils.h"

namespace {

class FactionDatabase : public ::testing::Test {
 protected:
  void SetUp() override {
    data_error_reset();
    const char* cultures[] = {"keshan", "fenlander", "barbarian", "eastern"};
    culture_db().set_culture_names(cultures, 4);
  }
  void TearDown() override {
    faction_db().unload();
    culture_db().unload();
    data_error_reset();
  }

  static bool load(const std::string& text) {
    SCRIPT_READER reader(UNISTRING("descr_sm_factions.txt"), text.data(), static_cast<uint32_t>(text.size()));
    return faction_db().load(reader);
  }
  const FACTION_DESCRIPTOR& at(int32_t index) const { return *faction_db().descriptor(index); }
};

const char POSITIONAL[] =
    "symbol s.cas\nrebel_symbol r.cas\nprimary_colour red 10, green 20, blue 300\n"
    "secondary_colour red 1, green 2, blue 3\n";

std::string record(const std::string& line, const std::string& culture = "keshan", const std::string& after = "") {
  return "faction " + line + "\nculture " + culture + "\n" + POSITIONAL + after;
}

}  // namespace

TEST_F(FactionDatabase, SampleFileReadsEveryLine) {
  SHELL_TEST_FOLDER folder;
  folder.copy_sample_data();
  ASSERT_TRUE(load_factions());
  const FACTION_DB& database = faction_db();
  ASSERT_EQ(database.count(), 4u);
  EXPECT_TRUE(database.is_loaded());
  EXPECT_EQ(database.get_slave_index(), 3);
  EXPECT_TRUE(database.is_slave_faction(3));
  const FACTION_DESCRIPTOR& red = at(0);
  EXPECT_STREQ(red.id.text(), "red_house");
  EXPECT_EQ(red.shadowing_index, 1);
  EXPECT_EQ(at(1).shadowed_by_index, 0);
  EXPECT_TRUE(at(2).spawned_on_event);
  EXPECT_TRUE(red.keshan_culture);
  EXPECT_FALSE(at(2).keshan_culture);
  EXPECT_STREQ(red.symbol_path.text(), "data/models_strat/symbol_red_house.cas");
  EXPECT_STREQ(red.rebel_symbol_path.text(), "data/models_strat/symbol_slave.cas");
  EXPECT_STREQ(red.loading_logo_path.text(), "data/loading_screen/symbols/red_house_logo.tga");
  EXPECT_EQ(red.primary_colour[0], 30);  // blue first
  EXPECT_EQ(red.primary_colour[2], 180);
  EXPECT_EQ(red.secondary_colour[1], 220);
  EXPECT_EQ(red.standard_index, 3u);
  EXPECT_EQ(red.logo_index, 0u);
  EXPECT_EQ(red.small_logo_index, 1u);
  EXPECT_EQ(red.triumph_value, 5);
  EXPECT_STREQ(red.intro_movie.text(), "data/fmv/test_card.mpg");
  EXPECT_STREQ(red.victory_movie.text(), "data/fmv/test_card.mpg");
  EXPECT_TRUE(red.defeat_movie.is_empty());
  EXPECT_TRUE(red.can_sap);
  EXPECT_TRUE(at(2).prefers_naval_invasions);
  EXPECT_EQ(database.custom_battle_factions().bits, 0x3u);
  EXPECT_EQ(database.first_of_culture(1), 2);
  EXPECT_EQ(database.first_of_culture_name(HASHED_STRING("keshan")), 0);
  EXPECT_EQ(database.senate_index(), FACTION_NONE);
  EXPECT_EQ(database.attitude_rows(), 4u);
}

TEST_F(FactionDatabase, RecordLayoutCases) {
  struct CASE {
    const char* what;
    std::string text;
    uint32_t count;
    void (*check)(const FACTION_DB& database);
  };
  const CASE cases[] = {
      {"no rebel_symbol line: the colour lines shift and are lost, and so is the first line after them",
       "faction a\nculture keshan\nsymbol s.cas\nprimary_colour red 10, green 20, blue 30\n"
       "secondary_colour red 1, green 2, blue 3\ncan_sap yes\ncan_sap yes\n",
       1,
       [](const FACTION_DB& database) {
         EXPECT_EQ(database.descriptor(0)->primary_colour[0], 0);
         EXPECT_EQ(database.descriptor(0)->secondary_colour[0], 0);
         EXPECT_TRUE(database.descriptor(0)->can_sap);
       }},
      {"an optional line out of order ends the file",
       record("a", "keshan", "triumph_value 4\nlogo_index 2\n") + record("b"), 1,
       [](const FACTION_DB& database) {
         EXPECT_EQ(database.descriptor(0)->triumph_value, 4);
         EXPECT_EQ(database.descriptor(0)->logo_index, 0u);
       }},
      {"movie keyword alone, naval yes, colour bytes",
       record("a", "keshan", "intro_movie\nprefers_naval_invasions yes\n") + record("b", "keshan", "prefers_naval_invasions maybe\n"),
       2,
       [](const FACTION_DB& database) {
         EXPECT_TRUE(database.descriptor(0)->intro_movie.is_empty());
         EXPECT_TRUE(database.descriptor(0)->prefers_naval_invasions);
         EXPECT_FALSE(database.descriptor(1)->prefers_naval_invasions);
         EXPECT_EQ(database.descriptor(0)->primary_colour[0], 300 & 0xFF);
         EXPECT_EQ(database.descriptor(0)->standard_index, 0xFFFFFFFFu);
       }},
      {"slave with spawned_on_event; relations both ways and to nobody",
       record("slave, spawned_on_event") + record("a, shadowing b") + record("b, shadowed_by a") +
           record("c, spawns_on_revolt nobody") + record("d, spawned_by c", "barbarian"),
       5,
       [](const FACTION_DB& database) {
         EXPECT_TRUE(database.descriptor(0)->slave);
         EXPECT_TRUE(database.descriptor(0)->spawned_on_event);
         EXPECT_EQ(database.get_slave_index(), 0);
         EXPECT_EQ(database.descriptor(1)->shadowing_index, 2);
         EXPECT_EQ(database.descriptor(2)->shadowed_by_index, 1);
         EXPECT_EQ(database.descriptor(3)->spawns_on_revolt_index, -1);
         EXPECT_EQ(database.descriptor(4)->spawned_by_index, 3);
         EXPECT_TRUE(database.descriptor(4)->barbarian_culture);
         EXPECT_EQ(database.first_of_culture(2), 4);
       }},
      {"horde lines are passed over and the record goes on",
       record("a", "eastern",
              "custom_battle_availability yes\nhorde_min_units 10\nhorde_unit spearmen\n"
              "horde_disband_percent_on_settlement_capture 30\ncan_sap yes\n") +
           record("b"),
       2,
       [](const FACTION_DB& database) {
         EXPECT_TRUE(database.descriptor(0)->eastern_culture);
         EXPECT_TRUE(database.descriptor(0)->custom_battle_availability);
         EXPECT_TRUE(database.descriptor(0)->can_sap);
         EXPECT_EQ(database.descriptor(0)->horde_min_units, 0u);
       }},
  };
  for (const CASE& test : cases) {
    SCOPED_TRACE(test.what);
    ASSERT_TRUE(load(test.text));
    EXPECT_EQ(faction_db().count(), test.count);
    test.check(faction_db());
  }
}

TEST_F(FactionDatabase, TwentySecondRecordIsDroppedAndSlaveIndexMeansNone) {
  std::string text;
  for (int i = 0; i < 21; ++i) text += record("f" + std::to_string(i));
  text += record("slave");
  ASSERT_TRUE(load(text));
  EXPECT_EQ(faction_db().count(), 21u);
  EXPECT_EQ(faction_db().get_slave_index(), FACTION_NONE);
  EXPECT_EQ(faction_db().culture_of(25), faction_db().culture_of(0));
  EXPECT_EQ(faction_db().index_of(""), FACTION_NONE);
  EXPECT_EQ(faction_db().index_of("slave"), FACTION_NONE);
}

TEST_F(FactionDatabase, AttitudesResetToNeutral) {
  ASSERT_TRUE(load(record("a") + record("b") + record("c")));
  EXPECT_EQ(faction_db().attitude(1, 1).relationship, 0);
  faction_db().reset_attitudes();
  EXPECT_EQ(faction_db().attitude(1, 1).core_attitude, 200);
  EXPECT_EQ(faction_db().attitude(1, 1).relationship, -50);
  EXPECT_EQ(faction_db().attitude(1, 2).core_attitude, 200);
  EXPECT_EQ(faction_db().attitude(1, 2).relationship, 200);
}

TEST_F(FactionDatabase, MissingCultureIsADataErrorAndMissingFileReadsNothing) {
  EXPECT_FALSE(load("faction a\nsymbol s.cas\n"));
  EXPECT_STREQ(data_error_text(),
               "Script Error in descr_sm_factions.txt, at line 2, column 1.\n\nUnknown culture '' for faction 'a'");
  SCRIPT_READER missing(UNISTRING("no_such_file.txt"));
  EXPECT_FALSE(faction_db().load(missing));
  EXPECT_EQ(faction_db().count(), 0u);
  EXPECT_FALSE(faction_db().is_loaded());
}

TEST_F(FactionDatabase, NamesAndSymbolModels) {
  SHELL_TEST_FOLDER folder;
  folder.copy_sample_data();
  load_string_tables();
  ASSERT_TRUE(load(record("red_house")));
  ASSERT_NE(faction_db().localised_name(0), nullptr);
  EXPECT_EQ(std::string(unistring_to_narrow(*faction_db().localised_name(0))), "The Red House");
  EXPECT_EQ(faction_db().description(0), nullptr);
  model_db_release_all();
  // Models made by earlier tests of the same process stay in the list.
  const uint32_t before = model_db_created_count();
  EXPECT_TRUE(faction_db().load_symbol_models());
  ASSERT_EQ(model_db_created_count(), before + 2);
  EXPECT_STREQ(model_db_created(before)->file_name.text(), "data/s.cas");
  EXPECT_EQ(model_db_created(before)->options[0], 2332);
  EXPECT_TRUE(faction_db().descriptor(0)->symbol_model->settlement_flag);
  EXPECT_FALSE(faction_db().descriptor(0)->rebel_symbol_model->settlement_flag);
  model_db_release_all();
  release_string_tables();
}
