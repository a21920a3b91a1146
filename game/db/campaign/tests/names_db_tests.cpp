#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/campaign/world/world.h"
#include "game/db/campaign/faction_db.h"
#include "game/db/campaign/names_db.h"
#include "game/shell/tests/byte_form_files.h"
#include "game/shell/tests/shell_test_folder.h"
#include "game/util/text/data_error.h"
#include "game/util/text/script_reader.h"
#include "game/util/text/stream_utils.h"

namespace {

class NamesDatabase : public ::testing::Test {
 protected:
  void SetUp() override {
    data_error_reset();
    const char* factions[] = {"red_house", "blue_house", "green_house", "slave"};
    faction_db().set_faction_ids(factions, 4);
    get_campaign_random().seed(7);
  }
  void TearDown() override {
    names_db().unload();
    faction_db().unload();
    data_error_reset();
  }

  static bool load(const std::string& text) {
    SCRIPT_READER reader(UNISTRING("descr_names.txt"), text.data(), static_cast<uint32_t>(text.size()));
    return names_db().load(reader);
  }
  static std::vector<std::string> names(int32_t kind, int32_t faction) {
    std::vector<std::string> found;
    for (uint32_t i = 0; i < names_db().count(kind, faction); ++i) {
      found.emplace_back(names_db().name_text(kind, faction, static_cast<int32_t>(i)));
    }
    return found;
  }
};

}  // namespace

TEST_F(NamesDatabase, SampleFileFillsEveryKindAndTheSecondFaction) {
  SHELL_TEST_FOLDER folder;
  folder.copy_sample_data();
  ASSERT_TRUE(load_names());
  EXPECT_EQ(names(NAME_KIND_CHARACTERS, 0), (std::vector<std::string>{"Aldric", "Bertram", "Cedric"}));
  EXPECT_EQ(names(NAME_KIND_SURNAMES, 0), (std::vector<std::string>{"of_the_Red_Hills", "Ashford"}));
  EXPECT_EQ(names(NAME_KIND_WOMEN, 1), (std::vector<std::string>{"Gisela", "Hilda"}));
  EXPECT_EQ(names(NAME_KIND_CHARACTERS, 3), names(NAME_KIND_CHARACTERS, 2));
  EXPECT_EQ(names(NAME_KIND_CHARACTERS, 3).back(), "Ivar");
  const NAME_LIST* surnames = names_db().list(NAME_KIND_SURNAMES, 0);
  ASSERT_NE(surnames->entries[0].text, nullptr);
  EXPECT_EQ(std::string(unistring_to_narrow(*surnames->entries[0].text)), "of the Red Hills");
  EXPECT_EQ(names_db().list(NAME_KIND_CHARACTERS, 1)->entries[2].text, nullptr);  // "Fulk" has no text
  EXPECT_EQ(names_db().index_of_localised(NAME_KIND_SURNAMES, 0, surnames->entries[0].text), 0);
  EXPECT_EQ(names_db().index_of_name(NAME_KIND_CHARACTERS, 1, HASHED_STRING("Fulk")), 2);
  EXPECT_EQ(names_db().count(NAME_KIND_CHARACTERS, 4), 0u);
  EXPECT_EQ(surnames->remaining, 2);
}

TEST_F(NamesDatabase, NamesAreNormalised) {
  struct CASE {
    const char* given;
    const char* stored;
  };
  const CASE cases[] = {{"Marcus 2", "Marcus"}, {"A1", "A"},           {"7", "7"},
                        {"of the Hills", "of_the_Hills"}, {"Ivar_3", "Ivar"}, {"Anne-", "Anne"}};
  for (const CASE& test : cases) {
    std::string name(test.given);
    normalise_name(name.data());
    EXPECT_STREQ(name.c_str(), test.stored) << test.given;
  }
  HASHED_STRING first, second("x");
  split_at_first_space("Aldric of Hills", first, second);
  EXPECT_STREQ(first.text(), "Aldric");
  EXPECT_STREQ(second.text(), "of Hills");
  split_at_first_space("Aldric", first, second);
  EXPECT_STREQ(first.text(), "Aldric");
  EXPECT_TRUE(second.is_empty());
}

TEST_F(NamesDatabase, KeywordLineIsFollowedByANameWhateverItHolds) {
  ASSERT_TRUE(load("faction: red_house\ncharacters\nwomen\nBran\nsurnames\nStone\n"));
  EXPECT_EQ(names(NAME_KIND_CHARACTERS, 0), (std::vector<std::string>{"women", "Bran"}));
  EXPECT_TRUE(names(NAME_KIND_WOMEN, 0).empty());
  EXPECT_EQ(names(NAME_KIND_SURNAMES, 0), (std::vector<std::string>{"Stone"}));
}

TEST_F(NamesDatabase, BlocksWithoutAListAreSkippedWithADataError) {
  struct CASE {
    const char* text;
    const char* error;
  };
  const CASE cases[] = {
      {"faction: purple_house\ncharacters\nBran\nfaction: red_house\ncharacters\nAldric\n",
       "Script Error in descr_names.txt, at line 1, column 10.\n\nUnknown faction 'purple_house' in names file"},
      {"faction: red_house\nBran\ncharacters\nAldric\n",
       "Script Error in descr_names.txt, at line 2, column 1.\n\nName 'Bran' before characters, women or surnames"},
  };
  for (const CASE& test : cases) {
    data_error_reset();
    EXPECT_FALSE(load(test.text)) << test.text;
    EXPECT_STREQ(data_error_text(), test.error);
    EXPECT_EQ(names(NAME_KIND_CHARACTERS, 0), (std::vector<std::string>{"Aldric"})) << "later blocks still read";
  }
}

TEST_F(NamesDatabase, DrawsUseEveryNameBeforeRepeating) {
  ASSERT_TRUE(load("faction: red_house\ncharacters\nA\nB\nC\nsurnames\nS\n"));
  std::vector<int32_t> first_pass;
  int32_t forename = 0, surname = 0;
  for (int i = 0; i < 3; ++i) {
    names_db().draw_name(0, true, &forename, &surname);
    first_pass.push_back(forename);
    EXPECT_EQ(surname, 0);
  }
  std::sort(first_pass.begin(), first_pass.end());
  EXPECT_EQ(first_pass, (std::vector<int32_t>{0, 1, 2}));
  EXPECT_EQ(names_db().list(NAME_KIND_CHARACTERS, 0)->remaining, 0);
  names_db().draw_name(0, true, &forename, &surname);
  EXPECT_GE(forename, 0);
  EXPECT_EQ(names_db().list(NAME_KIND_CHARACTERS, 0)->remaining, 2) << "a new shuffled pass";
  names_db().draw_name(0, false, &forename, &surname);
  EXPECT_EQ(forename, -1) << "no women";
}

TEST_F(NamesDatabase, TakingANameRemovesItFromTheDraws) {
  ASSERT_TRUE(load("faction: red_house\ncharacters\nA\nB\nC\nD\n"));
  NAME_LIST& list = *names_db().list(NAME_KIND_CHARACTERS, 0);
  list.order = {0, 1, 2, 3};
  list.remaining = 2;
  // Place 2 equals remaining: it counts as still to be drawn.
  names_db().take_index(NAME_KIND_CHARACTERS, 0, 2);
  EXPECT_EQ(list.order, (std::vector<uint32_t>{0, 1, 3, 2}));
  EXPECT_EQ(list.remaining, 1);
  names_db().take_name(NAME_KIND_CHARACTERS, 0, "A");
  EXPECT_EQ(list.order, (std::vector<uint32_t>{1, 3, 2, 0}));
  EXPECT_EQ(list.remaining, 0);
  EXPECT_EQ(names_db().take_name(NAME_KIND_CHARACTERS, 0, "Z"), nullptr);
  EXPECT_EQ(names_db().take_index(NAME_KIND_CHARACTERS, 0, 4), nullptr);
  // Taking at place 0 with nothing left starts a new pass.
  names_db().take_index(NAME_KIND_CHARACTERS, 0, 1);
  EXPECT_EQ(list.remaining, 4);
}

TEST_F(NamesDatabase, DrawStateRoundTripsByteForByte) {
  ASSERT_TRUE(load("faction: red_house\ncharacters\nA\nB\nC\nfaction: slave\nsurnames\nX\nY\n"));
  int32_t forename = 0, surname = 0;
  names_db().draw_name(0, true, &forename, &surname);
  BYTE_FORM_FILES files;
  const std::vector<uint8_t> saved = files.written([](OUTPUT_FILE& file) { EXPECT_TRUE(names_db().write(file)); });
  ASSERT_EQ(saved.size(), 63u * 8 + 3 * 4 + 2 * 4);
  const std::vector<uint32_t> order = names_db().list(NAME_KIND_CHARACTERS, 0)->order;
  names_db().reshuffle_all();
  names_db().draw_name(0, true, &forename, &surname);
  INPUT_FILE input;
  ASSERT_TRUE(files.open(input, saved));
  ASSERT_TRUE(names_db().read(input));
  EXPECT_EQ(names_db().list(NAME_KIND_CHARACTERS, 0)->order, order);
  EXPECT_EQ(files.written([](OUTPUT_FILE& file) { names_db().write(file); }), saved);

  // A list whose saved count differs keeps its state; a saved order that is
  // not a permutation fails the read.
  std::vector<uint8_t> other = saved;
  other[0] = 2;  // characters of red_house: 2 saved, 3 now
  other.erase(other.begin() + 8 + 8, other.begin() + 8 + 12);
  const NAME_LIST before = *names_db().list(NAME_KIND_CHARACTERS, 0);
  INPUT_FILE second;
  ASSERT_TRUE(files.open(second, other));
  ASSERT_TRUE(names_db().read(second));
  EXPECT_EQ(names_db().list(NAME_KIND_CHARACTERS, 0)->order, before.order);
  EXPECT_EQ(names_db().list(NAME_KIND_CHARACTERS, 0)->remaining, before.remaining);
  std::vector<uint8_t> bad = saved;
  bad[8] = 9;  // position 9 of a list of 3
  INPUT_FILE third;
  ASSERT_TRUE(files.open(third, bad));
  EXPECT_FALSE(names_db().read(third));
}

TEST_F(NamesDatabase, ListsOfOneAndNone) {
  ASSERT_TRUE(load("faction: red_house\ncharacters\nSolo\n"));
  NAME_LIST* solo = names_db().list(NAME_KIND_CHARACTERS, 0);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(solo->next(), 0);
  EXPECT_EQ(names_db().list(NAME_KIND_WOMEN, 0)->next(), -1);
  EXPECT_EQ(names_db().name_text(NAME_KIND_CHARACTERS, 0, -1), nullptr);
  EXPECT_EQ(names_db().name_text(NAME_KIND_CHARACTERS, 0, 1), nullptr);
}
