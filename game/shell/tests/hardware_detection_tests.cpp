// Hardware detection and the automatic quality settings: the levels, the row
// number, applying a row, and reading the settings file (a fixture and the
// sample game's own).
#include "game/shell/hardware_detection.h"

#include <gtest/gtest.h>

#include <string>

#include "game/battle/core/battle_stand_in.h"
#include "game/front_end/preferences_stand_in.h"
#include "game/shell/game_setup.h"
#include "game/shell/tests/shell_test_folder.h"
#include "game/ui/framework/ui_switches_stand_in.h"
#include "game/util/text/script_reader.h"

namespace {

constexpr uint32_t MB = 1048576;

class HardwareDetection : public ::testing::Test {
 protected:
  void SetUp() override {
    player_preferences_reset();
    battle_soldier_limit = BATTLE_SOLDIER_LIMIT_DEFAULT;
    ui_interface_lock = false;
  }
  void TearDown() override { SetUp(); }
};

TEST_F(HardwareDetection, MemoryClassesAndLevels) {
  EXPECT_EQ(memory_class_mb(1000 * MB), 1024u);
  EXPECT_EQ(memory_class_mb(1024 * MB), 1024u);
  EXPECT_EQ(memory_class_mb(1025 * MB), 1056u);
  EXPECT_EQ(memory_class_mb(0), 0u);

  // More than 4 GiB is the most memory there is, never the remainder of a
  // 32-bit wrap (5 GiB would wrap to 1 GiB, the second-lowest class).
  const uint32_t thresholds[4] = {512, 1024, 2048, 4096};
  const uint64_t five_gib = 5ull * 1024 * MB;
  EXPECT_EQ(clamp_physical_memory(five_gib), 0xFFFFFFFFu);
  EXPECT_EQ(threshold_level(memory_class_mb(clamp_physical_memory(five_gib)), thresholds), 3);
  EXPECT_EQ(clamp_physical_memory(3ull * 1024 * MB), 3u * 1024 * MB);

  // A value equal to a threshold falls into the lower level.
  EXPECT_EQ(threshold_level(512u, thresholds), 0);
  EXPECT_EQ(threshold_level(513u, thresholds), 1);
  EXPECT_EQ(threshold_level(2048u, thresholds), 2);
  EXPECT_EQ(threshold_level(999999u, thresholds), 3);
  const double ghz[4] = {1.0, 1.6, 2.4, 3.2};
  EXPECT_EQ(threshold_level(1.6, ghz), 1);
  EXPECT_EQ(threshold_level(5.0, ghz), 3);

  EXPECT_DOUBLE_EQ(adjusted_clock_rate(3.0e9, "AuthenticAMD"), 4.05e9);
  EXPECT_DOUBLE_EQ(adjusted_clock_rate(3.0e9, "GenuineIntel"), 3.0e9);
}

TEST_F(HardwareDetection, RowNumbers) {
  EXPECT_EQ(quality_row_number(0, 0, 0, 0), 0);
  EXPECT_EQ(quality_row_number(0, 0, 0, 0x101), 64);
  EXPECT_EQ(quality_row_number(3, 3, 3, 0x200), 191);
  EXPECT_EQ(quality_row_number(3, 3, 3, 0x300), 191);
  EXPECT_EQ(quality_row_number(1, 2, 3, 0x100), 27);
}

TEST_F(HardwareDetection, TokenForms) {
  EXPECT_EQ(yes_no_from_name("yes"), 1);
  EXPECT_EQ(yes_no_from_name("YES"), 0);
  EXPECT_EQ(level_of_four_from_name("off"), 0);
  EXPECT_EQ(level_of_four_from_name("high"), 3);
  EXPECT_EQ(level_of_four_from_name("ultra"), 2);
  EXPECT_EQ(level_of_six_from_name("super_low"), 0);
  EXPECT_EQ(level_of_six_from_name("ultra_high"), 5);
  EXPECT_EQ(level_of_six_from_name(""), 2);
}

QUALITY_ROW sample_row() {
  QUALITY_ROW row = {};
  row.colour32 = 1;
  row.detailed_unit_shadows = 1;
  row.unit_size = 60;
  row.strategy_width = 800;
  row.strategy_height = 600;
  row.battle_width = 800;
  row.battle_height = 600;
  row.building_detail = 4;
  row.grass_distance = 900.0f;
  row.desync = 1;
  row.interface_lock = 1;
  row.unit_use_shaders = 1;
  return row;
}

TEST_F(HardwareDetection, ApplyingARow) {
  player_preferences.use_widescreen = 1;
  QUALITY_ROW row = sample_row();
  apply_quality_row(row, 3, 0x300);
  const PLAYER_PREFERENCES& preferences = player_preferences;
  EXPECT_EQ(battle_soldier_limit, 6400);
  EXPECT_EQ(preferences.strategy_width, 1024);  // raised to at least 1024 x 768
  EXPECT_EQ(preferences.strategy_height, 768);
  EXPECT_EQ(preferences.battle_width, 800);  // as given
  EXPECT_EQ(preferences.building_detail, 4);
  EXPECT_EQ(preferences.building_detail_percent, 99);
  EXPECT_FLOAT_EQ(preferences.grass_distance, 500.0f);
  EXPECT_EQ(preferences.use_widescreen, 0);
  EXPECT_EQ(game_options_default_desync, 1);
  EXPECT_TRUE(ui_interface_lock);
  // Detailed unit shadows count only while the unit shaders were on before.
  EXPECT_EQ(preferences.detailed_unit_shadows, 0);
  apply_quality_row(row, 3, 0x300);
  EXPECT_EQ(preferences.detailed_unit_shadows, 1);
  // A row that turns the shaders off turns the detailed shadows off too.
  row.unit_use_shaders = 0;
  apply_quality_row(row, 3, 0x300);
  EXPECT_EQ(preferences.detailed_unit_shadows, 0);

  // Soldier limits.
  struct CASE {
    uint32_t unit_size;
    int32_t cpu_level;
    uint16_t shaders;
    int32_t limit;
  };
  const CASE cases[] = {{60, 0, 0x300, 6400}, {60, 3, 0, 4800}, {40, 3, 0, 3200},
                        {40, 2, 0x200, 2400}, {21, 0, 0, 2400}, {20, 3, 0x200, 1200}};
  for (const CASE& test : cases) {
    row.unit_size = test.unit_size;
    apply_quality_row(row, test.cpu_level, test.shaders);
    EXPECT_EQ(battle_soldier_limit, test.limit) << test.unit_size << " " << test.cpu_level;
  }

  // A custom resolution of the player's own stays.
  player_preferences.strategy_resolution_custom = 1;
  player_preferences.strategy_width = 1920;
  row.strategy_width = 1280;
  apply_quality_row(row, 0, 0);
  EXPECT_EQ(player_preferences.strategy_width, 1920);
}

// A settings file with a comment first, the thresholds, and rows whose unit
// size tells them apart.
std::string fixture_file(int32_t rows) {
  std::string text = "; fixture\nheader\ncpu\n1.0 2.0 3.0 4.0\nmemory\n256 512 1024 2048\nvideo\n16 32 64 128\nrows\n";
  for (int32_t i = 0; i < rows; ++i) {
    text += "a b c d no yes no yes yes yes no no no yes yes " + std::to_string(i + 1) +
            " yes medium 1280 1024 1280 1024 high 1600 1200 1600 1200 high normal 250.5 no no medium highest "
            "high no\n";
  }
  return text;
}

TEST_F(HardwareDetection, ReadingTheRowForAProfile) {
  SHELL_TEST_FOLDER folder;
  folder.write_text("settings.txt", fixture_file(QUALITY_ROW_COUNT));
  HARDWARE_PROFILE profile;
  profile.cpu_hz_adjusted = 2.5e9;               // level 2
  profile.physical_memory = 600 * MB;            // 608 MB: level 2
  profile.video_memory = 0;                      // level 0 (16 MB would count as 32: level 1)
  profile.vertex_shader_version = 0x101;         // + 64
  SCRIPT_READER reader(UNISTRING("settings.txt"), 0);
  QUALITY_ROW row = {};
  int32_t cpu_level = -1;
  ASSERT_TRUE(read_quality_row(reader, profile, &row, &cpu_level));
  EXPECT_EQ(cpu_level, 2);
  EXPECT_EQ(row.unit_size, 2u * 16 + 2 * 4 + 0 + 64 + 1);
  EXPECT_EQ(row.colour32, 1);
  EXPECT_EQ(row.aa_quality, 2);
  EXPECT_EQ(row.strategy_width, 1280);
  EXPECT_EQ(row.options_ceiling, 3);
  EXPECT_EQ(row.battle_max_height, 1200);
  EXPECT_EQ(row.unit_detail, 3);
  EXPECT_EQ(row.building_detail, 2);
  EXPECT_FLOAT_EQ(row.grass_distance, 250.5f);
  EXPECT_EQ(row.terrain_quality, 2);
  EXPECT_EQ(row.effect_quality, 4);
  EXPECT_EQ(row.vegetation_quality, 3);
  EXPECT_EQ(row.unit_use_shaders, 0);

  // A file without the row, or no file at all, changes nothing.
  folder.write_text("short.txt", fixture_file(10));
  EXPECT_FALSE(choose_settings_for_profile(profile, "short.txt"));
  EXPECT_FALSE(choose_settings_for_profile(profile, "missing.txt"));
  EXPECT_EQ(player_preferences.unit_size, PLAYER_PREFERENCES{}.unit_size);
  EXPECT_TRUE(choose_settings_for_profile(profile, "settings.txt"));
  EXPECT_EQ(player_preferences.unit_size, 105u);
}

TEST_F(HardwareDetection, SampleGameFileHoldsEveryRow) {
  const std::string path = std::string(VALDREC_SOURCE_DIR) + "/" + AUTO_OPTIMISE_FILE;
  HARDWARE_PROFILE best;
  best.cpu_hz_adjusted = 9e9;
  best.physical_memory = 0xFFFFFFFFu;
  best.video_memory = 0xFFFFFFFFu;
  best.vertex_shader_version = 0x200;
  SCRIPT_READER reader(UNISTRING(path.c_str()), 0);
  QUALITY_ROW row = {};
  ASSERT_TRUE(read_quality_row(reader, best, &row, nullptr));
  EXPECT_EQ(row.unit_size, 60u);
  EXPECT_EQ(row.unit_use_shaders, 1);
  EXPECT_EQ(row.strategy_width, 1280);

  HARDWARE_PROFILE least;
  SCRIPT_READER first(UNISTRING(path.c_str()), 0);
  ASSERT_TRUE(read_quality_row(first, least, &row, nullptr));
  EXPECT_EQ(row.unit_size, 20u);
  EXPECT_EQ(row.strategy_width, 800);
}

}  // namespace
