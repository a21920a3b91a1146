#include <gtest/gtest.h>

#include <string>

#include "game/db/campaign/movement_modifier_db.h"
#include "game/shell/tests/shell_test_folder.h"
#include "game/util/text/data_error.h"
#include "game/util/text/script_reader.h"

namespace {

bool load_text(const std::string& text) {
  SCRIPT_READER reader(UNISTRING("descr_battle_map_movement_modifiers.txt"), text.data(),
                       static_cast<uint32_t>(text.size()));
  return load_movement_modifiers_from(reader);
}

class MovementModifiers : public ::testing::Test {
 protected:
  void SetUp() override { data_error_reset(); }
  void TearDown() override {
    unload_movement_modifiers();
    data_error_reset();
  }
};

}  // namespace

TEST_F(MovementModifiers, SampleClimatesAndTheDefaultForAnUnknownOne) {
  SHELL_TEST_FOLDER folder;
  folder.copy_sample_data();
  ASSERT_TRUE(load_movement_modifiers()) << data_error_text();
  MOVEMENT_MODIFIER_DB& db = movement_modifier_db();
  EXPECT_EQ(db.get_count(), 2);
  const MOVEMENT_MODIFIER_RECORD& desert = db.record_for_climate(HASHED_STRING("sandy_desert"));
  EXPECT_STREQ(desert.climate.text(), "sandy_desert");
  EXPECT_FLOAT_EQ(desert.modifiers[PG_SAND], 0.75f);
  EXPECT_FLOAT_EQ(desert.modifiers[PG_DIRT], 0.9f);
  EXPECT_FLOAT_EQ(desert.modifiers[PG_MUD], 1.0f);
  const MOVEMENT_MODIFIER_RECORD& unknown = db.record_for_climate(HASHED_STRING("alpine"));
  EXPECT_STREQ(unknown.climate.text(), "default");
  EXPECT_FLOAT_EQ(unknown.modifiers[PG_SWAMP], 0.6f);
  EXPECT_FLOAT_EQ(unknown.modifiers[PG_SAND], 1.0f);
  EXPECT_STREQ(db.record_for_climate(HASHED_STRING()).climate.text(), "default");
  EXPECT_FALSE(data_error_reported());
}

TEST_F(MovementModifiers, BlocksWithoutLinesAndRepeatedNames) {
  ASSERT_TRUE(load_text("climate default\nclimate steppe and hills\nmud 0.5\nmud 0.25\ngrass_long 2\n"));
  const MOVEMENT_MODIFIER_RECORD& plain = movement_modifier_db().find("default");
  for (float modifier : plain.modifiers) EXPECT_FLOAT_EQ(modifier, 1.0f);
  const MOVEMENT_MODIFIER_RECORD& steppe = movement_modifier_db().find("steppe and hills");
  EXPECT_FLOAT_EQ(steppe.modifiers[PG_MUD], 0.25f);
  EXPECT_FLOAT_EQ(steppe.modifiers[PG_GRASS_LONG], 2.0f);
}

TEST_F(MovementModifiers, LoadFailsWithoutDefaultOrOnTheFirstError) {
  struct ROW {
    const char* what;
    const char* text;
    const char* error;  // null: no data error, the load fails for want of "default"
  };
  const ROW rows[] = {
      {"empty file", "", nullptr},
      {"no default block", "climate desert\nsand 0.5\n", nullptr},
      {"no climate keyword", "sand 0.5\n", "line 1, column 1.\n\nExpecting climate type."},
      {"climate without a name", "climate\n", "line 1, column 8.\n\nExpecting climate type."},
      {"not a ground type", "climate default\ngrass 0.5\n", "line 2, column 1.\n\nUnrecognised field."},
      {"name without a value", "climate default\nmud\n", "line 2, column 4.\n\nExpecting ground type modifier."},
  };
  for (const ROW& row : rows) {
    data_error_reset();
    EXPECT_FALSE(load_text(row.text)) << row.what;
    if (!row.error) {
      EXPECT_FALSE(data_error_reported()) << row.what;
      continue;
    }
    EXPECT_EQ(std::string(data_error_text()),
              std::string("Script Error in descr_battle_map_movement_modifiers.txt, at ") + row.error)
        << row.what;
  }
  data_error_reset();
  std::string text = "climate default\n";
  for (int32_t i = 1; i < 100; ++i) text += "climate c" + std::to_string(i) + "\n";
  EXPECT_TRUE(load_text(text));
  EXPECT_FALSE(load_text(text + "climate c100\n"));
  EXPECT_STREQ(data_error_text(),
               "Generic Error:\n\nDATABASE_TABLE error found : max records exceeded from file "
               "descr_battle_map_movement_modifiers.txt.\n");
}
