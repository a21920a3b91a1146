#include <gtest/gtest.h>

#include <string>

#include "game/db/campaign/belief_db.h"
#include "game/db/campaign/culture_db.h"
#include "game/db/campaign/faction_db.h"
#include "game/db/campaign/trait_db.h"
#include "game/shell/database_loader.h"
#include "game/shell/tests/shell_test_folder.h"
#include "game/util/enums/enum_names.h"
#include "game/util/text/data_error.h"
#include "game/util/text/script_reader.h"
#include "game/util/text/stream_utils.h"

namespace {

bool read_text(const std::string& text) {
  traits_db().unload();
  SCRIPT_READER reader(UNISTRING("export_descr_character_traits.txt"), text.data(),
                       static_cast<uint32_t>(text.size()));
  return traits_db().read_traits(reader);
}

std::string level(const std::string& name) {
  return "Level " + name + "\nDescription d\nEffectsDescription e\nThreshold 1\n";
}

class Traits : public ::testing::Test {
 protected:
  void SetUp() override { data_error_reset(); }
  void TearDown() override {
    traits_db().unload();
    data_error_reset();
  }
};

std::string text_of(const UNISTRING* text) { return text ? std::string(unistring_to_narrow(*text)) : std::string("(null)"); }

}  // namespace

TEST_F(Traits, SampleTraitsThroughTheDatabaseLoader) {
  SHELL_TEST_FOLDER folder;
  folder.copy_sample_data();
  ASSERT_TRUE(load_all_databases()) << data_error_text();
  const TRAITS_DB& db = traits_db();
  ASSERT_EQ(db.trait_count(), 4);
  const TRAIT* good = db.find_trait("goodcommander");
  ASSERT_NE(good, nullptr);
  EXPECT_EQ(good->index, 0);
  EXPECT_EQ(good->characters, 1u << 5);
  EXPECT_EQ(good->no_going_back_level, 2);
  EXPECT_FALSE(good->hidden);
  ASSERT_EQ(good->anti_trait_count, 1);
  EXPECT_EQ(good->anti_traits[0], db.find_trait("BadCommander"));
  ASSERT_EQ(good->level_count, 3);
  EXPECT_EQ(good->levels[0].threshold, 0);
  const TRAIT_LEVEL& tactician = good->levels[1];
  EXPECT_EQ(tactician.level, 1);
  EXPECT_EQ(text_of(tactician.display_name), "Tactician");
  EXPECT_EQ(text_of(tactician.gain_message), "Our general has learned to read a battlefield.");
  EXPECT_EQ(text_of(tactician.epithet), "the Wary");
  EXPECT_EQ(text_of(tactician.effects_description), "+1 Command");
  const TRAIT_LEVEL& strategist = good->levels[2];
  EXPECT_EQ(strategist.threshold, 3);
  EXPECT_EQ(strategist.gain_message, nullptr);
  ASSERT_EQ(strategist.effects.size(), 2u);
  EXPECT_EQ(strategist.effects[1].attribute, 5);  // TroopMorale
  EXPECT_EQ(strategist.effects[1].value, 1);
  EXPECT_EQ(strategist.religious_belief.belief, 10);
  EXPECT_EQ(db.find_trait("BadCommander")->levels[1].effects[0].value, -1);

  const TRAIT* devotee = db.find_trait("SunDevotee");
  EXPECT_EQ(devotee->characters, 0xFFFFFFFFu);
  EXPECT_TRUE(devotee->hidden);
  EXPECT_EQ(devotee->excluded_cultures, 1u << culture_index_from_name("fenlander"));
  EXPECT_EQ(devotee->levels[1].religious_belief.belief, 0);
  EXPECT_EQ(devotee->levels[1].religious_belief.value, 2);
  EXPECT_EQ(devotee->levels[1].religious_order.belief, 1);
  // A key without a text gives a null text and no error.
  EXPECT_EQ(db.find_trait("OldWaysKeeper")->levels[1].effects_description, nullptr);
  EXPECT_EQ(db.find_trait_by_id(HASHED_STRING("oldwayskeeper")), nullptr);
  EXPECT_EQ(db.find_trait_by_id(HASHED_STRING("OldWaysKeeper")), &db.trait_at(3));
  unload_all_databases();
  EXPECT_EQ(traits_db().trait_count(), 0);
}

TEST_F(Traits, OptionalLinesLevelsAndAntiTraits) {
  std::string nine;
  for (int32_t i = 1; i <= 9; ++i) nine += level("L" + std::to_string(i));
  ASSERT_TRUE(read_text("Trait Plain\nCharacters spy, assassin\n"
                        "Trait Nine\nCharacters general\nAntiTraits Plain Nobody\n" + nine +
                        "Trigger t\nWhenToTest CharacterTurnEnd\n"))
      << data_error_text();
  const TRAIT* plain = traits_db().find_trait("Plain");
  EXPECT_EQ(plain->level_count, 1);
  EXPECT_EQ(plain->characters, 1u);  // only the first word: spies
  const TRAIT* nine_levels = traits_db().find_trait("Nine");
  EXPECT_EQ(nine_levels->level_count, 10);
  EXPECT_EQ(nine_levels->levels[9].level, 9);
  ASSERT_EQ(nine_levels->anti_trait_count, 2);
  EXPECT_EQ(nine_levels->anti_traits[0], plain);
  EXPECT_EQ(nine_levels->anti_traits[1], nullptr);
  EXPECT_STREQ(nine_levels->anti_trait_names[1].text(), "Nobody");
}

TEST_F(Traits, FirstErrorOfEachKindWithLineAndColumn) {
  std::string ten, twenty_one;
  for (int32_t i = 1; i <= 10; ++i) ten += level("L" + std::to_string(i));
  for (int32_t i = 0; i < 21; ++i) twenty_one += " a" + std::to_string(i);
  const std::string head = "Trait T\nCharacters all\n";
  struct ROW {
    const char* what;
    std::string text;
    const char* message;
  };
  const ROW rows[] = {
      {"no Characters", "Trait T\nHidden\n",
       "line 2, column 1.\n\nUnknown identifier for trait(T) level(T) when expecting Characters."},
      {"unknown character type", "Trait T\nCharacters senator\n", "line 2, column 12.\n\nUnknown character type senator."},
      {"no EffectsDescription", head + "Level L1\nDescription d\nThreshold 1\n",
       "line 5, column 1.\n\nUnknown identifier for trait(T) level(L1) when expecting Description."},
      {"Epithet before GainMessage", head + "Level L1\nDescription d\nEffectsDescription e\nEpithet x\nGainMessage g\n",
       "line 7, column 1.\n\nUnknown identifier for trait(T) level(L1) when expecting Threshold."},
      {"tenth level", head + ten,
       "line 39, column 1.\n\nToo many levels for trait(T). Max is 10. \nIf required, we can increase this in "
       "character_traits_db.h"},
      {"21 anti-traits", "Trait T\nCharacters all\nAntiTraits" + twenty_one + "\n",
       "line 3, column 82.\n\nToo many anti-traits for trait(T). Max is 20."},
      {"unknown attribute", head + level("L1") + "Effect Charm 2\n",
       "line 7, column 8.\n\nUnknown attribute type(Charm)."},
      {"unknown culture", head + "ExcludeCultures atlantean\n", "line 3, column 17.\n\ndon't recognise this culture type"},
  };
  for (const ROW& row : rows) {
    data_error_reset();
    EXPECT_FALSE(read_text(row.text)) << row.what;
    EXPECT_EQ(std::string(data_error_text()),
              std::string("Script Error in export_descr_character_traits.txt, at ") + row.message)
        << row.what;
  }
}
