#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "game/campaign/map/terrain_generation_db.h"
#include "game/campaign/world/climates.h"
#include "game/shell/tests/shell_test_folder.h"
#include "game/util/text/data_error.h"

namespace {

constexpr char CLIMATES[] = "climates\n{\n temperate\n desert\n tundra\n}\n";

class TerrainGeneration : public ::testing::Test {
 protected:
  void SetUp() override {
    data_error_reset();
    climate_db().load_text(CLIMATES, sizeof CLIMATES - 1);
  }
  void TearDown() override {
    terrain_generation_db().unload();
    climate_db().unload();
    data_error_reset();
  }
  static bool load(const std::string& text) {
    return terrain_generation_db().load_text("terrain.txt", text.data(), static_cast<uint32_t>(text.size()));
  }
  static const TERRAIN_GENERATION_CLIMATE& record(const char* climate) {
    return *terrain_generation_db().climate_record(climate_db().find_climate(climate));
  }
  static std::vector<float> multipliers(const TERRAIN_GENERATION_CLIMATE& record, int32_t ground) {
    const DYNAMIC_ARRAY<float>& array = record.fractal_iteration_multipliers[ground];
    return std::vector<float>(array.begin(), array.end());
  }
};

constexpr int32_t HILLS = 6;
constexpr int32_t WILDERNESS = 3;
constexpr int32_t FERTILE_LOW = 0;

const char DEFAULT_BLOCK[] =
    "climate default\n{\n max_height_diff 40\n max_river_height_diff 8\n"
    " fractal_initial_ranges\n {\n  hills 3 4\n  default 1 2\n }\n"
    " fractal_iteration_multipliers\n {\n  hills 0.7\n  default 0.5 0.25\n }\n"
    " displacements\n {\n  default 1 1 1 1 1\n  hills 2 3 4 5 6\n }\n"
    " battlefield_template\n {\n  hills 1 2 3 4 5\n  hills_contrast 0.5\n  forest 0.25\n"
    "  forest_contrast 0.75\n  forest 0.125\n }\n}\n";

TEST_F(TerrainGeneration, DefaultBlockFillsEveryClimateAndDefaultLinesActFirst) {
  ASSERT_TRUE(load(DEFAULT_BLOCK)) << data_error_text();
  EXPECT_FALSE(data_error_reported());
  ASSERT_EQ(terrain_generation_db().record_count(), 3u);
  for (const char* climate : {"temperate", "desert", "tundra"}) {
    const TERRAIN_GENERATION_CLIMATE& r = record(climate);
    EXPECT_EQ(r.defined, 1);
    EXPECT_EQ(r.from_default, 1);
    EXPECT_FLOAT_EQ(r.max_height_diff, 40.0f);
    EXPECT_FLOAT_EQ(r.max_river_height_diff, 8.0f);
    // A "default" line after a named line still acts first.
    EXPECT_FLOAT_EQ(r.fractal_initial_ranges[HILLS][0], 3.0f);
    EXPECT_FLOAT_EQ(r.fractal_initial_ranges[HILLS][1], 4.0f);
    EXPECT_FLOAT_EQ(r.fractal_initial_ranges[WILDERNESS][0], 1.0f);
    EXPECT_FLOAT_EQ(r.fractal_initial_ranges[13][1], 2.0f);
    EXPECT_EQ(multipliers(r, HILLS), (std::vector<float>{0.5f, 0.25f, 0.7f}));
    EXPECT_EQ(multipliers(r, WILDERNESS), (std::vector<float>{0.5f, 0.25f}));
    EXPECT_FLOAT_EQ(r.displacements[HILLS][4], 6.0f);
    EXPECT_FLOAT_EQ(r.displacements[FERTILE_LOW][2], 1.0f);
    EXPECT_FLOAT_EQ(r.battlefield_template.hills[4], 5.0f);
    EXPECT_FLOAT_EQ(r.battlefield_template.hills_contrast, 0.5f);
    EXPECT_FLOAT_EQ(r.battlefield_template.forest, 0.125f);  // the later line wins
    EXPECT_FLOAT_EQ(r.battlefield_template.forest_contrast, 0.75f);
  }
  // The copies share no storage.
  EXPECT_NE(record("temperate").fractal_iteration_multipliers[HILLS].begin(),
            record("desert").fractal_iteration_multipliers[HILLS].begin());
}

TEST_F(TerrainGeneration, MergeFollowsTheBlockOrder) {
  // desert before the default keeps zeros for what it leaves out; tundra
  // after it is laid over the default's values; a second default changes
  // nothing; temperate is never defined without a default block.
  const std::string text = std::string("climate desert\n{\n max_height_diff 5\n}\n") + DEFAULT_BLOCK +
                           "climate tundra\n{\n max_river_height_diff 3\n"
                           " fractal_iteration_multipliers\n {\n  wilderness 9\n }\n}\n"
                           "climate default\n{\n max_height_diff 99\n}\n";
  ASSERT_TRUE(load(text)) << data_error_text();
  const TERRAIN_GENERATION_CLIMATE& desert = record("desert");
  EXPECT_EQ(desert.defined, 1);
  EXPECT_EQ(desert.from_default, 0);
  EXPECT_FLOAT_EQ(desert.max_height_diff, 5.0f);
  EXPECT_FLOAT_EQ(desert.max_river_height_diff, 0.0f);
  EXPECT_TRUE(multipliers(desert, HILLS).empty());
  const TERRAIN_GENERATION_CLIMATE& tundra = record("tundra");
  EXPECT_EQ(tundra.defined, 1);
  EXPECT_EQ(tundra.from_default, 0);
  EXPECT_FLOAT_EQ(tundra.max_height_diff, 40.0f);
  EXPECT_FLOAT_EQ(tundra.max_river_height_diff, 3.0f);
  EXPECT_EQ(multipliers(tundra, WILDERNESS), (std::vector<float>{0.5f, 0.25f, 9.0f}));
  EXPECT_FLOAT_EQ(tundra.fractal_initial_ranges[HILLS][0], 3.0f);
  const TERRAIN_GENERATION_CLIMATE& temperate = record("temperate");
  EXPECT_EQ(temperate.from_default, 1);
  EXPECT_FLOAT_EQ(temperate.max_height_diff, 40.0f);  // not 99

  ASSERT_TRUE(load("climate temperate\n{\n max_height_diff 1\n}\nother\n{\n x\n}\n"));
  EXPECT_EQ(record("desert").defined, 0);
  EXPECT_FLOAT_EQ(record("desert").max_height_diff, 0.0f);
  ASSERT_TRUE(load("just a line\n"));
  EXPECT_EQ(record("temperate").defined, 0);
}

struct ERROR_CASE {
  const char* name;
  const char* text;
  const char* error;
};

const ERROR_CASE ERROR_CASES[] = {
    {"header alone", "climate\n{\n}\n", "Generic Error:\n\nSyntax error in climate block header\n"},
    {"header three words", "climate temperate x\n{\n}\n",
     "Generic Error:\n\nSyntax error in climate block header\n"},
    {"unknown climate", "climate Temperate\n{\n}\n",
     "Generic Error:\n\nUnrecognised climate name 'Temperate'\n"},
    {"redefinition", "climate desert\n{\n}\nclimate desert\n{\n}\n",
     "Generic Error:\n\nRedefinition of climate 'desert'\n"},
    {"redefinition after default", "climate default\n{\n}\nclimate desert\n{\n}\nclimate desert\n{\n}\n",
     "Generic Error:\n\nRedefinition of climate 'desert'\n"},
    {"unknown field", "climate desert\n{\n max_height 4\n}\n",
     "Generic Error:\n\nUnrecognised field 'max_height' in climate block 'desert'\n"},
    {"field count", "climate desert\n{\n max_river_height_diff 4 5\n}\n",
     "Generic Error:\n\nIncorrect number of arguments (2) in field 'max_river_height_diff' in climate block "
     "'desert'\n"},
    {"unknown sub-block", "climate desert\n{\n slopes\n {\n }\n}\n",
     "Generic Error:\n\nUnrecognised block type in climate block 'desert'\n"},
    {"ranges count", "climate desert\n{\n fractal_initial_ranges\n {\n  hills 1\n }\n}\n",
     "Generic Error:\n\nInvalid number of line arguments in fractal_initial_ranges block\n"},
    {"multipliers count", "climate desert\n{\n fractal_iteration_multipliers\n {\n  hills\n }\n}\n",
     "Generic Error:\n\nInvalid number of line arguments in fractal_iteration_multipliers block\n"},
    {"displacements count", "climate desert\n{\n displacements\n {\n  fertile_low 1\n }\n}\n",
     "Generic Error:\n\nInvalid number of line arguments in displacements block\n"},
    {"ground word case", "climate desert\n{\n displacements\n {\n  Hills 1 2 3 4 5\n }\n}\n",
     "Generic Error:\n\nUnrecognised strategy ground type 'Hills'\n"},
    {"template hills", "climate desert\n{\n battlefield_template\n {\n  hills 1 2\n }\n}\n",
     "Generic Error:\n\nInvalid number of line arguments for battlefield_template hills\n"},
    {"template hills contrast", "climate desert\n{\n battlefield_template\n {\n  hills_contrast\n }\n}\n",
     "Generic Error:\n\nInvalid number of line arguments for battlefield_template hills_constrast\n"},
    {"template forest", "climate desert\n{\n battlefield_template\n {\n  forest 1 2\n }\n}\n",
     "Generic Error:\n\nInvalid number of line arguments for battlefield_template forest\n"},
    {"template forest contrast", "climate desert\n{\n battlefield_template\n {\n  forest_contrast\n }\n}\n",
     "Generic Error:\n\nInvalid number of line arguments for battlefield_template forest_constrast\n"},
    {"template misspelt keyword",
     "climate desert\n{\n battlefield_template\n {\n  hills_constrast 1\n }\n}\n",
     "Generic Error:\n\nUnrecognised field for battlefield_template\n"},
};

TEST_F(TerrainGeneration, EveryErrorStopsTheLoadWithItsText) {
  for (const ERROR_CASE& error_case : ERROR_CASES) {
    SCOPED_TRACE(error_case.name);
    data_error_reset();
    EXPECT_FALSE(load(error_case.text));
    EXPECT_TRUE(data_error_reported());
    EXPECT_STREQ(data_error_text(), error_case.error);
  }
}

TEST_F(TerrainGeneration, CountErrorComesBeforeAnyNamedLine) {
  // The bad default line follows a good named line: nothing named is set,
  // while the good default line before it was applied.
  EXPECT_FALSE(
      load("climate desert\n{\n displacements\n {\n  default 1 1 1 1 1\n  hills 7 7 7 7 7\n"
           "  fertile_low 1\n }\n}\n"));
  EXPECT_FLOAT_EQ(record("desert").displacements[HILLS][0], 1.0f);
  EXPECT_EQ(record("desert").defined, 1);
}

TEST_F(TerrainGeneration, SampleFileThroughTheDataFolder) {
  SHELL_TEST_FOLDER folder;
  EXPECT_FALSE(terrain_generation_db().load());
  EXPECT_STREQ(data_error_text(),
               "Generic Error:\n\nUnable to open file 'data/descr_terrain_generation.txt'\n");

  data_error_reset();
  folder.copy_sample_data();
  ASSERT_TRUE(climate_db().load());
  ASSERT_TRUE(terrain_generation_db().load()) << data_error_text();
  EXPECT_FALSE(data_error_reported());
  ASSERT_EQ(terrain_generation_db().record_count(), 2u);
  const TERRAIN_GENERATION_CLIMATE& desert = record("sandy_desert");
  EXPECT_EQ(desert.from_default, 0);
  EXPECT_FLOAT_EQ(desert.max_height_diff, 25.0f);
  EXPECT_FLOAT_EQ(desert.max_river_height_diff, 8.0f);
  EXPECT_EQ(multipliers(desert, WILDERNESS).size(), 5u);
  EXPECT_EQ(record("default").from_default, 1);
  terrain_generation_db().unload();
  EXPECT_EQ(terrain_generation_db().record_count(), 0u);
  EXPECT_EQ(terrain_generation_db().climate_record(0), nullptr);
}

}  // namespace
