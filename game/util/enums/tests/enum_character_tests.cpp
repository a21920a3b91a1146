#include "game/util/enums/enum_character.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "game/db/campaign/culture_db.h"
#include "game/util/enums/tests/enum_round_trip.h"

namespace {

TEST(EnumCharacter, EveryReaderAndWriterRoundTripsOverItsTable) {
  ENUM_MODULE_EXPECTED expected;
  expected.count = 11;
  // Writers whose texts read back as their own value, by enumeration; the
  // enumerator-text writers (action type) read back as nothing.
  expected.read_back_same = {
      {"CHARACTER_TYPE", 6},          {"CHARACTER_ACTION_TYPE", 0},   {"ARMY_ANCILLARY_TYPE", 5},
      {"AI_ECONOMIC_PERSONALITY", 8}, {"AI_MILITARY_PERSONALITY", 7},
  };
  // Only the personalities read an unknown name as a named value (0).
  expected.other_value_named = {"AI_ECONOMIC_PERSONALITY", "AI_MILITARY_PERSONALITY"};
  uint32_t count = 0;
  const ENUM_CONVERSIONS* conversions = enum_character_conversions(&count);
  check_enum_module(conversions, count, expected);
}

TEST(EnumCharacter, ExactSpellingsReadAsWritten) {
  const ENUM_READ_CASE cases[] = {
      {character_type_from_name, "spy", 0},
      {character_type_from_name, "admiral", 3},
      {character_type_from_name, "named character", 5},
      {character_type_from_name, "named character,", 5},
      {character_type_from_name, "named character\r\n", 5},
      {character_type_from_name, "named_character", 5},
      {character_type_from_name, "family", 5},
      {character_type_from_name, "family 3", 5},
      // "named character" is a field: a blank after it, or "named" alone, is no match.
      {character_type_from_name, "named character 3", 6},
      {character_type_from_name, "named", 6},
      {character_type_from_name, "Spy", 6},
      {character_action_type_from_name, "idle", -1},
      {character_action_type_from_name, "moving_quickmarch", 1},
      {character_action_type_from_name, "constructing_bridge", 4},
      {character_action_type_from_name, "sea_rally_path", 7},
      {character_action_type_from_name, "assault", 13},
      {character_action_type_from_name, "building_watchtower", 16},
      {character_action_type_from_name, "quick_sail", 22},
      {character_action_type_from_name, "delay_battle", 31},
      {character_action_type_from_name, "exchange", 32},
      {character_action_type_from_name, "MOVING_NORMAL", 33},
      {character_action_type_from_name, "assault 2", 33},  // a field: the blank belongs to it
      {army_ancillary_from_name, "quartermaster", 1},
      {army_ancillary_from_name, "engineer", 4},
      {army_ancillary_from_name, "Doctor", 5},
      {ai_economic_personality_from_name, "craftsman", 5},
      {ai_economic_personality_from_name, "fortified", 7},
      {ai_economic_personality_from_name, "merchant", 0},
      {ai_military_personality_from_name, "dureduv", 2},
      {ai_military_personality_from_name, "zevazozo", 4},
      {ai_military_personality_from_name, "zazozo", 6},
      {ai_military_personality_from_name, "zazozoz", 0},
      {character_action_advice_from_name, "merge_armies", 2},
      {character_action_advice_from_name, "do_nothing", 5},
      {character_action_advice_from_name, "nothing", 6},
      {diplomatic_stance_from_name, "Allied", 0},
      {diplomatic_stance_from_name, "Suspicious", 100},
      {diplomatic_stance_from_name, "Neutral", 200},
      {diplomatic_stance_from_name, "Hostile", 400},
      {diplomatic_stance_from_name, "AtWar", 600},
      {diplomatic_stance_from_name, "atwar", 601},
      {diplomacy_mission_type_from_name, "protectorate", 1},
      {diplomacy_mission_type_from_name, "access", 7},
      {diplomacy_mission_type_from_name, "peace", 9},
      {mission_success_level_from_name, "not_successful", 0},
      {mission_success_level_from_name, "highly_successful", 3},
      {mission_success_level_from_name, "successful", 4},
  };
  expect_enum_reads(cases);
}

TEST(EnumCharacter, WritersGiveTheirTextsAndFallbacks) {
  EXPECT_STREQ("named character", character_type_name(5));
  EXPECT_STREQ("diplomat", character_type_name(2));
  EXPECT_STREQ("unknown_character_type", character_type_name(6));
  EXPECT_STREQ("UNKNOWN ACTION TYPE", character_action_type_name(-1));
  EXPECT_STREQ("MOVING_NORMAL", character_action_type_name(0));
  EXPECT_STREQ("CAPTURE_RESIDENCE", character_action_type_name(11));
  EXPECT_STREQ("EXCHANGE", character_action_type_name(32));
  EXPECT_STREQ("UNKNOWN ACTION TYPE", character_action_type_name(33));
  EXPECT_STREQ("SM_NONE", character_move_mode_name(SM_NONE));
  EXPECT_STREQ("SM_XCHANGE", character_move_mode_name(4));
  EXPECT_STREQ("SM_DEFAULT", character_move_mode_name(8));
  EXPECT_STREQ("UNKNOWN ACTION MODE TYPE", character_move_mode_name(9));
  EXPECT_STREQ("UNKNOWN ACTION MODE TYPE", character_move_mode_name(-2));
  EXPECT_STREQ("DET_ALIVE", death_type_name(0));
  EXPECT_STREQ("DET_LESSER_CHARACTER_REMOVAL", death_type_name(9));
  EXPECT_STREQ("DET_BRIBED", death_type_name(12));
  EXPECT_STREQ("UNKNOWN DEATH TYPE", death_type_name(13));
  EXPECT_STREQ("DET_SINKING_SHIP", death_type_name(14));
  EXPECT_STREQ("UNKNOWN DEATH TYPE", death_type_name(15));
  EXPECT_STREQ("craftsman", ai_economic_personality_name(5));
  EXPECT_STREQ("vozav", ai_military_personality_name(5));
  EXPECT_STREQ("scout", army_ancillary_name(3));
  // Table writers answer null outside their table instead of reading past it.
  EXPECT_EQ(nullptr, army_ancillary_name(5));
  EXPECT_EQ(nullptr, ai_economic_personality_name(8));
  EXPECT_EQ(nullptr, ai_military_personality_name(-1));
}

// Loads three cultures for the "Combat_V_" names and empties the table after.
class EnumCharacterCultures : public testing::Test {
 protected:
  void SetUp() override {
    const char* names[] = {"hill_folk", "sea_league", "marsh_folk"};
    culture_db().set_culture_names(names, 3);
  }
  void TearDown() override { culture_db().unload(); }
};

TEST_F(EnumCharacterCultures, CombatAgainstACultureIsThirtyFourPlusItsIndex) {
  const ENUM_READ_CASE cases[] = {
      {character_attribute_from_name, "Combat_V_hill_folk", 34},
      {character_attribute_from_name, "Combat_V_marsh_folk", 36},
      {character_attribute_from_name, "Combat_V_MARSH_FOLK", 36},
      {character_attribute_from_name, "Combat_V_Marsh_Folk,2", 36},
      {character_attribute_from_name, "Combat_V_sea_league\r\n", 35},
      // The culture id is compared as a field: a blank after it spoils it.
      {character_attribute_from_name, "Combat_V_marsh_folk 2", 41},
      {character_attribute_from_name, "Combat_V_nobody", 41},
      {character_attribute_from_name, "Combat_V_", 41},
      {character_attribute_from_name, "Combat_V_Slave", 41},
      {character_attribute_from_name, "Combat_V_Slaves", 41},
      // The prefix is exact and case-sensitive.
      {character_attribute_from_name, "combat_v_marsh_folk", 55},
      {character_attribute_from_name, "combat_v_slave", 55},
      {character_attribute_from_name, "Combat_V", 55},
      {character_attribute_from_name, "Combat_v_hill_folk", 55},
      {character_attribute_from_name, "Negotiation", 1},
      {character_attribute_from_name, "Influence", 1},
      {character_attribute_from_name, "FootInTheDoor", 26},
      {character_attribute_from_name, "Farming", 28},
      {character_attribute_from_name, "InfantryCommand", 33},
      {character_attribute_from_name, "GrainTrading", 42},
      {character_attribute_from_name, "BodyguardValour", 51},
      {character_attribute_from_name, "BattleSurgery", 54},
      {character_attribute_from_name, "Defense", 55},
      {character_attribute_from_name, nullptr, 55},
  };
  expect_enum_reads(cases);
}

TEST(EnumCharacter, CombatAgainstACultureWithNoCulturesLoadedIsFortyOne) {
  ASSERT_EQ(0u, culture_db().count());
  EXPECT_EQ(41, character_attribute_from_name("Combat_V_marsh_folk"));
  EXPECT_EQ(41, character_attribute_from_name("Combat_V_Slave"));
}

// The fixed attribute names, generated from the table: each reads as its
// value whatever word end follows, a longer word or another letter case does
// not, and nothing reads as 27.
TEST(EnumCharacter, EveryFixedAttributeNameReadsAsItsValue) {
  const ENUM_TABLE& table = character_attribute_table();
  EXPECT_EQ(48u, table.count);
  const char* word_ends[] = {"", " 1", ",1", ":", "\t", ";", "\r\n", "\n"};
  for (uint32_t i = 0; i < table.count; ++i) {
    std::string name = table.names[i].name;
    int32_t value = table.names[i].value;
    SCOPED_TRACE(name);
    EXPECT_NE(27, value);
    EXPECT_TRUE(value >= 0 && value < CHARACTER_ATTRIBUTE_COUNT);
    for (const char* end : word_ends) EXPECT_EQ(value, character_attribute_from_name((name + end).c_str()));
    bool combat = name.rfind("Combat_V_", 0) == 0;
    EXPECT_EQ(combat ? 41 : 55, character_attribute_from_name((name + "x").c_str()));
    std::string lower = name;
    for (char& c : lower) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
    EXPECT_EQ(55, character_attribute_from_name(lower.c_str()));
  }
}

}  // namespace
