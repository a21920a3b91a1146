#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/db/campaign/faction_db.h"
#include "game/db/campaign/rebel_faction_db.h"
#include "game/db/campaign/tests/db_test_support.h"
#include "game/db/campaign/tests/unit_type_fixture.h"
#include "game/front_end/shared_text.h"
#include "game/shell/tests/shell_test_folder.h"
#include "game/util/text/data_error.h"
#include "game/util/text/script_reader.h"

namespace {

class RebelFactionDatabase : public ::testing::Test {
 protected:
  void SetUp() override {
    data_error_reset();
    const char* factions[] = {"red_house", "slave"};
    faction_db().set_faction_ids(factions, 2);
    ASSERT_TRUE(load_unit_type_fixture({{"rebel spearmen", "infantry", "slave"},
                                        {"rebel archers", "infantry", "red_house, slave"},
                                        {"rebel camp", "non_combatant", "slave"},
                                        {"red spearmen", "infantry", "red_house"}}));
    KEYED_STRING_TABLE* texts = create_empty_keyed_string_table();
    texts->insert(UNISTRING("brigands_descr"), UNISTRING("Robbers of the roads"));
    rebel_faction_db().set_description_table(texts);
  }
  void TearDown() override {
    rebel_faction_db().unload();
    unload_unit_type_fixture();
    faction_db().unload();
    data_error_reset();
  }

  static bool read(const std::string& text) {
    SCRIPT_READER reader(UNISTRING("descr_rebel_factions.txt"), text.data(), static_cast<uint32_t>(text.size()));
    return rebel_faction_db().read(reader);
  }
  static const REBEL_FACTION_TYPE& at(uint32_t i) { return rebel_faction_db().type(i); }
};

std::string record(const std::string& name, const std::string& units, const std::string& category = "brigands") {
  return "rebel_type " + name + "\ncategory " + category + "\nchance 10\ndescription brigands_descr\n" + units;
}

}  // namespace

TEST_F(RebelFactionDatabase, ReadsTypesWithUnitsGroupedByCategory) {
  const std::string text =
      "; rebels\n" +
      record("brigands",
             "unit\t\trebel spearmen, soldiers 40, armour 1, weapon_lvl 2\n"
             "unit\t\trebel camp, soldiers 0\n"
             "unit\t\trebel archers\tsomething soldiers 12, weapon_lvl 1\n") +
      "rebel_type pirates\ncategory pirates\nchance -3\ndescription no_such_key\nunit rebel archers\n";
  ASSERT_TRUE(read(text));
  EXPECT_FALSE(data_error_reported());
  ASSERT_EQ(rebel_faction_db().count(), 2u);

  const REBEL_FACTION_TYPE& brigands = at(0);
  EXPECT_EQ(brigands.index, 0);
  EXPECT_EQ(brigands.category, 0);
  EXPECT_EQ(brigands.chance, 10);
  ASSERT_NE(brigands.description, nullptr);
  EXPECT_TRUE(brigands.description->equals(UNISTRING("Robbers of the roads")));
  EXPECT_EQ(brigands.unit_count, 3);
  const REBEL_UNIT_GROUP& infantry = brigands.groups[0];
  ASSERT_EQ(infantry.count, 2);
  EXPECT_STREQ(infantry.units[0].name.text(), "rebel spearmen");
  EXPECT_EQ(infantry.units[0].category, 0);
  EXPECT_EQ(infantry.units[0].soldiers, 40);
  EXPECT_EQ(infantry.units[0].armour, 1);
  EXPECT_EQ(infantry.units[0].weapon_level, 2);
  EXPECT_STREQ(infantry.units[1].name.text(), "rebel archers");
  EXPECT_EQ(infantry.units[1].soldiers, 12);
  EXPECT_EQ(infantry.units[1].armour, 0);
  EXPECT_EQ(infantry.units[1].weapon_level, 1);
  const REBEL_UNIT_GROUP& camp = brigands.groups[UNIT_CATEGORY_NON_COMBATANT];
  ASSERT_EQ(camp.count, 1);
  EXPECT_EQ(camp.units[0].soldiers, 0);
  EXPECT_EQ(camp.units[0].category, UNIT_CATEGORY_NON_COMBATANT);
  EXPECT_EQ(brigands.groups[UNIT_CATEGORY_CAVALRY].count, 0);

  const REBEL_FACTION_TYPE& pirates = at(1);
  EXPECT_EQ(pirates.index, 1);
  EXPECT_EQ(pirates.category, 1);
  EXPECT_EQ(pirates.chance, -3);
  EXPECT_EQ(pirates.description, nullptr);
  EXPECT_EQ(pirates.unit_count, 1);

  EXPECT_EQ(rebel_faction_db().find(HASHED_STRING("pirates")), &pirates);
  EXPECT_EQ(rebel_faction_db().find(HASHED_STRING("Pirates")), nullptr);
  rebel_faction_db().unload();
  EXPECT_EQ(rebel_faction_db().count(), 0u);
  EXPECT_EQ(rebel_faction_db().find(HASHED_STRING("pirates")), nullptr);
}

TEST_F(RebelFactionDatabase, WhereTheReadStops) {
  struct CASE {
    const char* what;
    std::string text;
    uint32_t count;
  };
  const CASE cases[] = {
      {"empty data", "", 0},
      {"a first line other than rebel_type", "junk\n" + record("brigands", "unit rebel spearmen\n"), 0},
      {"a leading empty line is no line", "\n" + record("brigands", "unit rebel spearmen\n"), 1},
      {"another line after a record ends the read",
       record("brigands", "unit rebel spearmen\n") + "junk\n" + record("pirates", "unit rebel spearmen\n"), 1},
  };
  for (const CASE& test : cases) {
    SCOPED_TRACE(test.what);
    EXPECT_TRUE(read(test.text));
    EXPECT_EQ(rebel_faction_db().count(), test.count);
    EXPECT_FALSE(data_error_reported());
  }
}

TEST_F(RebelFactionDatabase, TwentyUnitsFitAndTheTwentyFirstIsRefused) {
  std::string units;
  for (int i = 0; i < 20; ++i) units += "unit rebel spearmen\n";
  ASSERT_TRUE(read(record("brigands", units)));
  EXPECT_EQ(at(0).unit_count, 20);
  EXPECT_EQ(at(0).groups[0].count, 20);

  EXPECT_FALSE(read(record("brigands", units + "unit rebel camp\n")));
  EXPECT_EQ(data_error_message(), "too many unit types in rebel faction type description(brigands)");
  ASSERT_EQ(rebel_faction_db().count(), 1u);
  EXPECT_EQ(at(0).unit_count, 20);
  EXPECT_EQ(at(0).groups[UNIT_CATEGORY_NON_COMBATANT].count, 0);
}

TEST_F(RebelFactionDatabase, FaultsAndTheirMessages) {
  struct CASE {
    std::string text;
    const char* message;
    bool result;
    std::function<void(const REBEL_FACTION_TYPE&)> check;
  };
  const CASE cases[] = {
      {"rebel_type brigands\nchance 10\n", "Unknown identifier for rebel_type(brigands) when expecting Category.",
       false, [](const REBEL_FACTION_TYPE& type) { EXPECT_EQ(type.category, 4); }},
      {record("brigands", "unit rebel spearmen\n", "bandits"), "Unknown category(bandits) for rebel_type(brigands).",
       true, [](const REBEL_FACTION_TYPE& type) { EXPECT_EQ(type.category, 4); }},
      // The line standing in the chance's place gives its second word and is consumed.
      {"rebel_type brigands\ncategory peasant_revolt\nodds 7 8\ndescription brigands_descr\nunit rebel spearmen\n",
       "Unknown category(peasant_revolt) for rebel_type(brigands).", true,
       [](const REBEL_FACTION_TYPE& type) {
         EXPECT_EQ(type.category, 2);
         EXPECT_EQ(type.chance, 7);
         EXPECT_EQ(type.unit_count, 1);
       }},
      {"rebel_type brigands\ncategory gladiator_revolt\nchance 5\nunit rebel spearmen\n",
       "Unknown identifier for rebel_type(brigands) when expecting Description.", false,
       [](const REBEL_FACTION_TYPE& type) {
         EXPECT_EQ(type.category, 3);
         EXPECT_EQ(type.chance, 5);
       }},
      {record("brigands", "rebel_type pirates\n"), "Unknown identifier for rebel_type(brigands) when expecting Unit.",
       false, [](const REBEL_FACTION_TYPE& type) { EXPECT_NE(type.description, nullptr); }},
      {record("brigands", "unit rebel spearmen\nunit ghosts, soldiers 5\n"), "rebel unit type 'ghosts' not found in unit_db",
       false, [](const REBEL_FACTION_TYPE& type) { EXPECT_EQ(type.unit_count, 1); }},
      // A unit type of no category a rebel group takes reads as absent.
      {record("brigands", "unit rebel wanderers\n"), "rebel unit type 'rebel wanderers' not found in unit_db", false,
       [](const REBEL_FACTION_TYPE& type) { EXPECT_EQ(type.unit_count, 0); }},
      {record("brigands", "unit red spearmen\n"),
       "rebel unit type 'red spearmen' not available to faction type 'brigands' (see unit ownership)", false,
       [](const REBEL_FACTION_TYPE& type) { EXPECT_EQ(type.groups[0].count, 0); }},
      {record("brigands", "unit rebel spearmen, soldiers 301, armour 2\n"),
       "Out of range number of soldiers specified for unit.", true,
       [](const REBEL_FACTION_TYPE& type) {
         EXPECT_EQ(type.groups[0].units[0].soldiers, -1);
         EXPECT_EQ(type.groups[0].units[0].armour, 2);
       }},
      {record("brigands", "unit rebel spearmen, soldiers -1\n"), "Out of range number of soldiers specified for unit.",
       true, [](const REBEL_FACTION_TYPE& type) { EXPECT_EQ(type.groups[0].units[0].soldiers, -1); }},
  };
  // The reader refuses a category word it does not know; a type left
  // without one stands in for a table that holds such a type.
  ASSERT_TRUE(load_unit_type_fixture({{"rebel spearmen", "infantry", "slave"},
                                      {"red spearmen", "infantry", "red_house"},
                                      {"rebel wanderers", "infantry", "slave"}}));
  unit_db().at(unit_db().find_index(HASHED_STRING("rebel wanderers"))).category = UNIT_CATEGORY_NONE;
  for (const CASE& test : cases) {
    SCOPED_TRACE(test.message);
    data_error_reset();
    EXPECT_EQ(read(test.text), test.result);
    EXPECT_EQ(data_error_message(), test.message);
    // A record that fails stays as far as it was filled.
    ASSERT_EQ(rebel_faction_db().count(), 1u);
    EXPECT_STREQ(at(0).name.text(), "brigands");
    test.check(at(0));
  }
}

TEST_F(RebelFactionDatabase, LoadReadsTheSampleFileWithItsTexts) {
  SHELL_TEST_FOLDER folder;
  ASSERT_TRUE(load_unit_type_fixture({{"rebel brigands", "infantry", "slave"}}));
  EXPECT_FALSE(rebel_faction_db().load()) << "no data folder";
  EXPECT_FALSE(data_error_reported());

  folder.copy_sample_data();
  ASSERT_TRUE(rebel_faction_db().load());
  EXPECT_FALSE(data_error_reported());
  ASSERT_EQ(rebel_faction_db().count(), 1u);
  const REBEL_FACTION_TYPE& brigands = at(0);
  EXPECT_STREQ(brigands.name.text(), "brigands");
  ASSERT_NE(brigands.description, nullptr);
  EXPECT_TRUE(brigands.description->equals(
      UNISTRING("Brigands: robbers and deserters who prey on the roads and on undefended villages.")));
  EXPECT_EQ(brigands.groups[UNIT_CATEGORY_INFANTRY].count, 2);
  EXPECT_EQ(brigands.groups[UNIT_CATEGORY_INFANTRY].units[0].soldiers, 40);
  EXPECT_EQ(brigands.groups[UNIT_CATEGORY_INFANTRY].units[1].soldiers, -1);
}
