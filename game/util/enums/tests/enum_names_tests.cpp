#include "game/util/enums/enum_names.h"

#include <gtest/gtest.h>

#include <cstring>

#include "game/db/campaign/culture_db.h"
#include "game/db/campaign/faction_db.h"

namespace {

struct COMPARE_CASE {
  ENUM_COMPARE compare;
  const char* first;
  const char* second;
  bool expected;
};

TEST(EnumNames, CompareEndsWordsAndFieldsAtTheirOwnEnds) {
  const COMPARE_CASE cases[] = {
      // A word ends at 0, tab, CR, blank, ',', ':', LF or ';'.
      {ENUM_COMPARE_WORD, "walk", "walk", true},
      {ENUM_COMPARE_WORD, "walk", "walk 12", true},
      {ENUM_COMPARE_WORD, "walk", "walk,12", true},
      {ENUM_COMPARE_WORD, "walk", "walk:12", true},
      {ENUM_COMPARE_WORD, "walk", "walk\t12", true},
      {ENUM_COMPARE_WORD, "walk", "walk\r\n", true},
      {ENUM_COMPARE_WORD, "walk", "walk\n", true},
      {ENUM_COMPARE_WORD, "walk", "walk; comment", true},
      {ENUM_COMPARE_WORD, "walk", "walks", false},
      {ENUM_COMPARE_WORD, "walk", "wal", false},
      {ENUM_COMPARE_WORD, "walk", "Walk", false},
      {ENUM_COMPARE_WORD, "walk", "", false},
      {ENUM_COMPARE_WORD, "", "", true},
      {ENUM_COMPARE_WORD, "primary weapon", "primary", true},  // both stop at the blank
      // A field ends at 0, tab, CR, ',', LF or ';', not at a blank or a colon.
      {ENUM_COMPARE_FIELD, "walk", "walk,12", true},
      {ENUM_COMPARE_FIELD, "walk", "walk\t12", true},
      {ENUM_COMPARE_FIELD, "walk", "walk\r\n", true},
      {ENUM_COMPARE_FIELD, "walk", "walk;", true},
      {ENUM_COMPARE_FIELD, "walk", "walk 12", false},
      {ENUM_COMPARE_FIELD, "walk", "walk:12", false},
      {ENUM_COMPARE_FIELD, "primary weapon", "primary weapon,x", true},
      {ENUM_COMPARE_FIELD, "primary weapon", "primary", false},
      // Letter case, for ASCII letters only.
      {ENUM_COMPARE_WORD_NOCASE, "general_1", "GENERAL_1 x", true},
      {ENUM_COMPARE_WORD_NOCASE, "general_1", "General_1:", true},
      {ENUM_COMPARE_WORD_NOCASE, "general_1", "general_2", false},
      {ENUM_COMPARE_WORD_NOCASE, "a_b", "A_B", true},
      {ENUM_COMPARE_WORD_NOCASE, "a@", "a`", false},
      {ENUM_COMPARE_FIELD_NOCASE, "Sea League", "sea league,", true},
      {ENUM_COMPARE_FIELD_NOCASE, "sea", "SEA LEAGUE", false},
      // Null never matches.
      {ENUM_COMPARE_WORD, nullptr, "walk", false},
      {ENUM_COMPARE_FIELD, "walk", nullptr, false},
  };
  for (const COMPARE_CASE& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.compare) << " [" << (c.first ? c.first : "null") << "] ["
                                    << (c.second ? c.second : "null") << "]");
    EXPECT_EQ(c.expected, enum_compare(c.compare, c.first, c.second));
    EXPECT_EQ(c.expected, enum_compare(c.compare, c.second, c.first));
  }
}

TEST(EnumNames, CompareStopsAtTheEndWithoutATerminator) {
  // Exactly sized, unterminated: the sanitizer catches any read past the end.
  const char word_then_comma[5] = {'w', 'a', 'l', 'k', ','};
  const char other_then_tab[5] = {'w', 'x', 'l', 'k', '\t'};
  for (ENUM_COMPARE compare : {ENUM_COMPARE_WORD, ENUM_COMPARE_FIELD, ENUM_COMPARE_WORD_NOCASE,
                               ENUM_COMPARE_FIELD_NOCASE}) {
    EXPECT_TRUE(enum_compare(compare, "walk", word_then_comma));
    EXPECT_FALSE(enum_compare(compare, "walk", other_then_tab));
    EXPECT_FALSE(enum_compare(compare, "walkers", word_then_comma));
  }
}

// A table with every kind of entry: aliases, a read-only name, a write-only
// text, an empty slot.
constexpr ENUM_NAME SAMPLE_NAMES[] = {
    {"zero", 0},
    {"nought", 0, ENUM_READ},
    {nullptr, 1},
    {"two", 2},
    {"TWO_TEXT", 2, ENUM_WRITE},
    {"two_again", 2, ENUM_READ},
    {"three_written", 3, ENUM_WRITE},
};
constexpr ENUM_TABLE SAMPLE_TABLE = enum_table("SAMPLE", SAMPLE_NAMES, ENUM_COMPARE_WORD, 9, "no_sample");
constexpr ENUM_TABLE SAMPLE_TABLE_NO_FALLBACK = enum_table("SAMPLE", SAMPLE_NAMES, ENUM_COMPARE_WORD, -1);

TEST(EnumNames, TableReaderAndWriterFollowEntryUse) {
  EXPECT_EQ(0, enum_from_name(SAMPLE_TABLE, "zero"));
  EXPECT_EQ(0, enum_from_name(SAMPLE_TABLE, "nought"));
  EXPECT_EQ(2, enum_from_name(SAMPLE_TABLE, "two_again,"));
  EXPECT_EQ(9, enum_from_name(SAMPLE_TABLE, "TWO_TEXT"));       // written only
  EXPECT_EQ(9, enum_from_name(SAMPLE_TABLE, "three_written"));  // written only
  EXPECT_EQ(9, enum_from_name(SAMPLE_TABLE, ""));               // the empty slot never matches
  EXPECT_EQ(9, enum_from_name(SAMPLE_TABLE, nullptr));
  EXPECT_EQ(-1, enum_from_name(SAMPLE_TABLE_NO_FALLBACK, "one"));

  EXPECT_STREQ("zero", enum_name(SAMPLE_TABLE, 0));  // the alias is never written
  EXPECT_STREQ("two", enum_name(SAMPLE_TABLE, 2));   // first writable text wins
  EXPECT_STREQ("three_written", enum_name(SAMPLE_TABLE, 3));
  EXPECT_STREQ("no_sample", enum_name(SAMPLE_TABLE, 1));
  EXPECT_STREQ("no_sample", enum_name(SAMPLE_TABLE, -1));
  EXPECT_EQ(nullptr, enum_name(SAMPLE_TABLE_NO_FALLBACK, 4));
}

TEST(EnumNames, TextFirstReadsTheSame) {
  ENUM_TABLE text_first = SAMPLE_TABLE;
  text_first.text_first = true;
  for (const char* text : {"zero", "zero,", "nought x", "two_again", "twos", "", "TWO_TEXT"}) {
    EXPECT_EQ(enum_from_name(SAMPLE_TABLE, text), enum_from_name(text_first, text)) << text;
  }
}

class FactionLookups : public testing::Test {
 protected:
  void SetUp() override {
    const char* factions[] = {"north_kingdom", "Sea_League", "hill_tribes"};
    const char* cultures[] = {"northern", "coastal"};
    faction_db().set_faction_ids(factions, 3);
    culture_db().set_culture_names(cultures, 2);
  }
  void TearDown() override {
    faction_db().unload();
    culture_db().unload();
  }
};

TEST_F(FactionLookups, FactionIdMatchesAsAFieldInAnyCase) {
  struct CASE {
    const char* text;
    int32_t expected;
  };
  const CASE cases[] = {
      {"north_kingdom", 0},     {"NORTH_KINGDOM", 0},    {"Sea_League", 1},      {"sea_league", 1},
      {"hill_tribes,12", 2},    {"hill_tribes\t", 2},    {"hill_tribes\r\n", 2}, {"hill_tribes\n", 2},
      {"hill_tribes; x", 2},    {"hill_tribes", 2},      {"hill_tribes 12", 21}, {"hill_tribes:12", 21},
      {"hill_tribesmen", 21},   {"hill", 21},            {"", 21},               {nullptr, 21},
  };
  for (const CASE& c : cases) {
    EXPECT_EQ(c.expected, faction_index_from_name(c.text)) << (c.text ? c.text : "null");
  }
  EXPECT_STREQ("north_kingdom", faction_name_from_index(0));
  EXPECT_STREQ("Sea_League", faction_name_from_index(1));
  EXPECT_STREQ("hill_tribes", faction_name_from_index(2));
  EXPECT_EQ(nullptr, faction_name_from_index(3));
  EXPECT_EQ(nullptr, faction_name_from_index(static_cast<uint32_t>(-1)));
  for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(int32_t(i), faction_index_from_name(faction_name_from_index(i)));
}

TEST_F(FactionLookups, CultureIdMatchesAsAFieldInAnyCase) {
  EXPECT_EQ(0, culture_index_from_name("northern"));
  EXPECT_EQ(1, culture_index_from_name("COASTAL,"));
  EXPECT_EQ(7, culture_index_from_name("coastal x"));
  EXPECT_EQ(7, culture_index_from_name("north_kingdom"));
  EXPECT_EQ(7, culture_index_from_name(nullptr));
  EXPECT_STREQ("coastal", culture_name_from_index(1));
  EXPECT_EQ(nullptr, culture_name_from_index(2));
  EXPECT_EQ(nullptr, culture_name_from_index(static_cast<uint32_t>(-1)));
}

TEST_F(FactionLookups, NothingIsFoundWhileTheDatabasesAreEmpty) {
  faction_db().unload();
  culture_db().unload();
  EXPECT_EQ(21, faction_index_from_name("north_kingdom"));
  EXPECT_EQ(21, faction_index_from_name(""));
  EXPECT_EQ(nullptr, faction_name_from_index(0));
  EXPECT_EQ(7, culture_index_from_name("northern"));
  EXPECT_EQ(nullptr, culture_name_from_index(0));
}

}  // namespace
