#include <gtest/gtest.h>

#include <string>

#include "game/campaign/world/climates.h"
#include "game/front_end/shared_text.h"
#include "game/shell/tests/shell_test_folder.h"
#include "game/util/text/data_error.h"
#include "zi_dudi/core/unistring.h"

namespace {

class Climates : public ::testing::Test {
 protected:
  void SetUp() override { data_error_reset(); }
  void TearDown() override {
    climate_db().unload();
    data_error_reset();
  }
  static void load(const std::string& text) {
    climate_db().load_text(text.data(), static_cast<uint32_t>(text.size()));
  }
  static const CLIMATE& climate(const char* name) { return climate_db().climate_at(climate_db().find_climate(name)); }
};

TEST_F(Climates, SampleTableWithDisplayNames) {
  SHELL_TEST_FOLDER folder;
  folder.copy_sample_data();
  ASSERT_TRUE(climate_db().load());
  EXPECT_FALSE(data_error_reported()) << data_error_text();
  ASSERT_EQ(climate_db().climate_count(), 2);
  EXPECT_EQ(climate_db().find_climate("default"), 0);
  EXPECT_EQ(climate_db().find_climate("sandy_desert"), 1);
  EXPECT_EQ(climate_db().find_climate("tundra"), -1);
  const CLIMATE& temperate = climate("default");
  ASSERT_NE(temperate.display_name, nullptr);
  EXPECT_TRUE(temperate.display_name->equals(UNISTRING("Temperate Lands")));
  EXPECT_EQ(temperate.colour[2], 80);  // red
  EXPECT_EQ(temperate.colour[0], 60);  // blue
  EXPECT_EQ(temperate.has_winter, 1);
  EXPECT_EQ(temperate.summer_models.dense_tree[0].value, 2);
  ASSERT_TRUE(temperate.battle_winter_vegetation.has_value());
  EXPECT_TRUE(temperate.battle_winter_vegetation->first.is_empty());
  EXPECT_TRUE(temperate.battle_winter_vegetation->second.equals_text("winter_woods"));
  EXPECT_EQ(temperate.env_map, "data/textures/temperate_envmap.dds");
  const CLIMATE& desert = climate("sandy_desert");
  EXPECT_EQ(desert.heat, 4);
  EXPECT_EQ(desert.has_winter, 0);
  EXPECT_EQ(desert.env_map, CLIMATE_DEFAULT_ENV_MAP);
  EXPECT_FALSE(desert.battle_winter_vegetation.has_value());
  climate_db().unload();
  EXPECT_EQ(climate_db().climate_count(), 0);
  EXPECT_FALSE(climate_db().is_loaded());
}

TEST_F(Climates, BlockRules) {
  load(
      "climates\n{\n a\n b\n a\n}\n"
      "climate b\n{\n colour 255, 0, 0\n heat 3\n"
      " strategy summer canopy oak 3\n strategy summer canopy elm\n strategy summer canopy ash 4 5\n"
      " battle_vegetation\n  x none\n  y meadow\n"
      " battle_winter_vegetation\n  heat 9\n  env_map other\n"
      " colour 1 2\n unknown line\n}\n"
      "climate missing\n{\n heat 7\n}\n"
      "other\n{\n climate a\n}\n"
      "climate a\n{\n battle_vegetation\n  x forest\n}\n");
  EXPECT_FALSE(data_error_reported());
  ASSERT_EQ(climate_db().climate_count(), 2);  // "a" listed twice is in the table once
  EXPECT_EQ(climate_db().find_climate("a"), 0);
  const CLIMATE& b = climate("b");
  EXPECT_EQ(b.colour[2], 255);
  EXPECT_EQ(b.colour[1], 0);
  EXPECT_EQ(b.colour[0], 0);
  EXPECT_EQ(b.heat, 3);  // the vegetation's lines are not keywords
  ASSERT_EQ(b.summer_models.canopy.size(), 3u);
  EXPECT_EQ(b.summer_models.canopy[0].name, "oak");
  EXPECT_EQ(b.summer_models.canopy[0].value, 3);
  EXPECT_EQ(b.summer_models.canopy[1].value, 0);
  EXPECT_EQ(b.summer_models.canopy[2].value, 0);  // six words: value 0
  ASSERT_TRUE(b.battle_vegetation.has_value());
  EXPECT_TRUE(b.battle_vegetation->first.is_empty());
  EXPECT_TRUE(b.battle_vegetation->second.equals_text("meadow"));
  ASSERT_TRUE(b.battle_winter_vegetation.has_value());
  EXPECT_TRUE(b.battle_winter_vegetation->first.equals_text("9"));
  EXPECT_EQ(b.env_map, CLIMATE_DEFAULT_ENV_MAP);
  // The block ends before the second vegetation line: it reads as empty.
  const CLIMATE& a = climate("a");
  ASSERT_TRUE(a.battle_vegetation.has_value());
  EXPECT_TRUE(a.battle_vegetation->first.equals_text("forest"));
  EXPECT_TRUE(a.battle_vegetation->second.is_empty());
  EXPECT_EQ(a.colour[0], 255);  // white by default
  EXPECT_EQ(a.heat, 1);
  // Past the table: the default climate.
  EXPECT_EQ(climate_db().climate_at(7).heat, 1);
}

TEST_F(Climates, ErrorTexts) {
  struct CASE {
    const char* line;
    const char* message;
  };
  const CASE cases[] = {
      {"strategy summer canopy", "Syntax error reading climates file\n"},
      {"strategy spring canopy oak", "Unrecognised strategy season\n"},
      {"strategy winter bush oak", "Unrecognised strategy type\n"},
  };
  for (const CASE& c : cases) {
    data_error_reset();
    load(std::string("climates\n{\n a\n}\nclimate a\n{\n ") + c.line + "\n heat 5\n}\n");
    ASSERT_TRUE(data_error_reported()) << c.line;
    EXPECT_EQ(std::string(data_error_text()), std::string("Generic Error:\n\n") + c.message);
    EXPECT_EQ(climate("a").heat, 5);  // reading went on
  }
}

TEST_F(Climates, MissingFileGivesAnEmptyTable) {
  SHELL_TEST_FOLDER folder;
  ASSERT_TRUE(climate_db().load());  // no file: an empty table, no message
  EXPECT_EQ(climate_db().climate_count(), 0);
  EXPECT_FALSE(data_error_reported());
}

}  // namespace
