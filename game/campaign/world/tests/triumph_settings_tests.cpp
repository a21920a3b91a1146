#include <gtest/gtest.h>

#include <string>

#include "game/campaign/world/triumph_settings.h"
#include "game/shell/tests/shell_test_folder.h"
#include "game/util/text/script_reader.h"

namespace {

bool read_text(const std::string& text) {
  SCRIPT_READER reader(UNISTRING("descr_triumphs.txt"), text.data(), static_cast<uint32_t>(text.size()));
  return read_triumph_settings(reader);
}

const char IN_ORDER[] =
    "; goals\nFirst_to_Britain 5\nother line 9\nFirst_to_Cyprus 3\n\nHold_Gaul_Iberia_Britain 8\n"
    "Hold_all_wonders -2\ntriumph_boundary_1 20\n; comment\ntriumph_boundary_2 40\ntriumph_boundary_3 60\n";

}  // namespace

TEST(TriumphSettings, FileCases) {
  struct CASE {
    const char* what;
    std::string text;
    bool read;
    TRIUMPH_SETTINGS expected;
  };
  const CASE cases[] = {
      {"in order with lines between", IN_ORDER, true, {5, 3, 8, -2, 20, 40, 60}},
      {"keyword without a number reads 0",
       "First_to_Britain\nFirst_to_Cyprus 3\nHold_Gaul_Iberia_Britain 8\nHold_all_wonders 1\n"
       "triumph_boundary_1 2\ntriumph_boundary_2 3\ntriumph_boundary_3 4",
       true,
       {0, 3, 8, 1, 2, 3, 4}},
      {"Cyprus before Britain: the search for Cyprus starts after Britain",
       "First_to_Cyprus 3\nFirst_to_Britain 5\nHold_Gaul_Iberia_Britain 8\n", false, {5, 0, 0, 0, 0, 0, 0}},
      {"last boundary missing", "First_to_Britain 1\nFirst_to_Cyprus 2\nHold_Gaul_Iberia_Britain 3\n"
       "Hold_all_wonders 4\ntriumph_boundary_1 5\ntriumph_boundary_2 6\n", false, {1, 2, 3, 4, 5, 6, 0}},
      {"empty file", "", false, {}},
  };
  for (const CASE& test : cases) {
    triumph_settings = TRIUMPH_SETTINGS{};
    EXPECT_EQ(read_text(test.text), test.read) << test.what;
    const TRIUMPH_SETTINGS& got = triumph_settings;
    const TRIUMPH_SETTINGS& want = test.expected;
    EXPECT_EQ(got.first_to_britain, want.first_to_britain) << test.what;
    EXPECT_EQ(got.first_to_cyprus, want.first_to_cyprus) << test.what;
    EXPECT_EQ(got.hold_gaul_iberia_britain, want.hold_gaul_iberia_britain) << test.what;
    EXPECT_EQ(got.hold_all_wonders, want.hold_all_wonders) << test.what;
    EXPECT_EQ(got.triumph_boundary_1, want.triumph_boundary_1) << test.what;
    EXPECT_EQ(got.triumph_boundary_2, want.triumph_boundary_2) << test.what;
    EXPECT_EQ(got.triumph_boundary_3, want.triumph_boundary_3) << test.what;
  }
  triumph_settings = TRIUMPH_SETTINGS{};
}

TEST(TriumphSettings, SampleFileAndMissingFile) {
  SHELL_TEST_FOLDER folder;
  EXPECT_FALSE(read_triumph_settings());
  folder.copy_sample_data();
  EXPECT_TRUE(read_triumph_settings());
  EXPECT_EQ(triumph_settings.first_to_britain, 5);
  EXPECT_EQ(triumph_settings.triumph_boundary_3, 60);
  triumph_settings = TRIUMPH_SETTINGS{};
}
