#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/db/campaign/faction_db.h"
#include "game/db/campaign/tests/db_test_support.h"
#include "game/db/campaign/tests/unit_type_fixture.h"
#include "game/util/text/data_error.h"
#include "game/util/text/script_reader.h"

namespace {

class FactionHordeSettings : public ::testing::Test {
 protected:
  void SetUp() override {
    data_error_reset();
    const char* factions[] = {"red_house", "blue_house", "slave"};
    faction_db().set_faction_ids(factions, 3);
    ASSERT_TRUE(load_unit_type_fixture({{"horde riders", "infantry", "blue_house"},
                                        {"horde foot", "infantry", "all"}}));
  }
  void TearDown() override {
    unload_unit_type_fixture();
    faction_db().unload();
    data_error_reset();
  }

  static bool read(const std::string& text) {
    SCRIPT_READER reader(UNISTRING("data/descr_sm_factions.txt"), text.data(), static_cast<uint32_t>(text.size()));
    return faction_db().read_horde_settings(reader);
  }
  static const FACTION_DESCRIPTOR& at(int32_t index) { return *faction_db().descriptor(index); }
};

}  // namespace

TEST_F(FactionHordeSettings, AppliesEverySettingToItsRecord) {
  const std::string text =
      "; horde lines before the first faction are skipped\n"
      "horde_min_units 99\n"
      "faction red_house\nculture keshan\n"
      "faction blue_house, shadowed_by red_house\nculture keshan\ncan_sap yes\n"
      "horde_unit\thorde riders\n"
      "horde_min_units 4\n"
      "horde_max_units 18\n"
      "horde_max_units_reduction_every_horde 2\n"
      "horde_unit_per_settlement_population 250\n"
      "horde_min_named_characters 1\n"
      "horde_max_percent_army_stack 100\n"
      "horde_disband_percent_on_settlement_capture 30\n"
      "horde_unit\thorde foot\n"
      "horde_disband_percent_on_settlement_capture 0\n"
      "faction slave\nculture fenlander\n";
  ASSERT_TRUE(read(text));
  EXPECT_FALSE(data_error_reported());
  EXPECT_TRUE(at(0).horde_units.empty());
  EXPECT_EQ(at(0).horde_min_units, 0u);
  const FACTION_DESCRIPTOR& blue = at(1);
  ASSERT_EQ(blue.horde_units.size(), 2u);
  EXPECT_STREQ(blue.horde_units[0].text(), "horde riders");
  EXPECT_STREQ(blue.horde_units[1].text(), "horde foot");
  EXPECT_EQ(blue.horde_min_units, 4u);
  EXPECT_EQ(blue.horde_max_units, 18u);
  EXPECT_EQ(blue.horde_max_units_reduction_every_horde, 2u);
  EXPECT_EQ(blue.horde_unit_per_settlement_population, 250u);
  EXPECT_EQ(blue.horde_min_named_characters, 1u);
  EXPECT_EQ(blue.horde_max_percent_army_stack, 100u);
  ASSERT_EQ(blue.horde_disband_percents.size(), 2u);
  EXPECT_EQ(blue.horde_disband_percents[0], 30u);
  EXPECT_EQ(blue.horde_disband_percents[1], 0u);
  EXPECT_TRUE(at(2).horde_units.empty());
}

TEST_F(FactionHordeSettings, FaultsAndTheirMessages) {
  struct CASE {
    const char* line;
    const char* message;  // empty: no report
    bool result;
    std::function<void(const FACTION_DESCRIPTOR&)> check;
  };
  const CASE cases[] = {
      {"horde_min_units 0", "file: \"descr_sm_factions.txt\": horde_min_units should be nonzero!", true,
       [](const FACTION_DESCRIPTOR& d) { EXPECT_EQ(d.horde_min_units, 0u); }},
      {"horde_max_units 0", "file: \"descr_sm_factions.txt\": horde_max_units should be nonzero!", true,
       [](const FACTION_DESCRIPTOR& d) { EXPECT_EQ(d.horde_max_units, 0u); }},
      {"horde_max_units_reduction_every_horde 0",
       "file: \"descr_sm_factions.txt\": m_horde_max_units_reduction_every_horde should be nonzero!", true, nullptr},
      {"horde_unit_per_settlement_population 0",
       "file: \"descr_sm_factions.txt\": horde_unit_per_settlement_population should be nonzero!", true, nullptr},
      {"horde_min_named_characters 0", "file: \"descr_sm_factions.txt\": horde_min_named_characters should be nonzero!",
       true, nullptr},
      {"horde_max_percent_army_stack 0",
       "file: \"descr_sm_factions.txt\": m_horde_max_percent_army_stack should be in the range 0-100!", true,
       [](const FACTION_DESCRIPTOR& d) { EXPECT_EQ(d.horde_max_percent_army_stack, 0u); }},
      {"horde_max_percent_army_stack 101",
       "file: \"descr_sm_factions.txt\": m_horde_max_percent_army_stack should be in the range 0-100!", true,
       [](const FACTION_DESCRIPTOR& d) { EXPECT_EQ(d.horde_max_percent_army_stack, 101u); }},
      {"horde_max_percent_army_stack 1", "", true,
       [](const FACTION_DESCRIPTOR& d) { EXPECT_EQ(d.horde_max_percent_army_stack, 1u); }},
      {"horde_disband_percent_on_settlement_capture 101",
       "file: \"descr_sm_factions.txt\": horde_disband_percent_on_settlement_capture should be in the range 0-100!",
       true,
       [](const FACTION_DESCRIPTOR& d) {
         ASSERT_EQ(d.horde_disband_percents.size(), 1u);
         EXPECT_EQ(d.horde_disband_percents[0], 101u);
       }},
      // A missing horde unit ends the pass at once: the line after it is not applied.
      {"horde_unit horde ghosts\nhorde_max_units 7",
       "file: \"descr_sm_factions.txt\": horde unit type 'horde ghosts' not found in unit_db", false,
       [](const FACTION_DESCRIPTOR& d) {
         EXPECT_TRUE(d.horde_units.empty());
         EXPECT_EQ(d.horde_max_units, 0u);
       }},
  };
  for (const CASE& test : cases) {
    SCOPED_TRACE(test.line);
    const char* factions[] = {"red_house"};
    faction_db().set_faction_ids(factions, 1);
    data_error_reset();
    EXPECT_EQ(read(std::string("faction red_house\n") + test.line + "\n"), test.result);
    if (*test.message) {
      EXPECT_EQ(std::string(data_error_text()).rfind("Script Error in data/descr_sm_factions.txt, at line 2, ", 0), 0u);
      EXPECT_EQ(data_error_message(), test.message);
    } else {
      EXPECT_FALSE(data_error_reported());
    }
    if (test.check) test.check(at(0));
  }
}

TEST_F(FactionHordeSettings, RecordsBeyondTheTableAreIgnored) {
  // 22 faction lines: the table holds 21; the 22nd record's horde lines
  // are not applied, not even a missing unit's.
  std::string text;
  const char* ids[21];
  std::string names[21];
  for (int i = 0; i < 21; ++i) {
    names[i] = "f" + std::to_string(i);
    ids[i] = names[i].c_str();
    text += "faction " + names[i] + "\n";
  }
  faction_db().set_faction_ids(ids, 21);
  text += "horde_min_units 3\nfaction extra\nhorde_min_units 9\nhorde_unit horde ghosts\n";
  EXPECT_TRUE(read(text));
  EXPECT_FALSE(data_error_reported());
  EXPECT_EQ(at(20).horde_min_units, 3u);
}

TEST_F(FactionHordeSettings, MissingFileAnswersFalseWithoutAMessage) {
  SCRIPT_READER reader(UNISTRING("no_such_folder/descr_sm_factions.txt"));
  EXPECT_FALSE(faction_db().read_horde_settings(reader));
  EXPECT_FALSE(data_error_reported());
}
