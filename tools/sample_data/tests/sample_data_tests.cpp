#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/sys/tests/test_folder.h"
#include "tools/image_gen/image_gen.h"
#include "tools/pack/make_pack_command.h"
#include "tools/sprite_sheet/sprite_sheet_writer.h"

// The committed sample pack must be exactly what its sources and the writer make.
TEST(SampleData, PackMatchesItsSources) {
  const std::string source = VALDREC_SOURCE_DIR;
  TEST_FOLDER folder;
  ASSERT_FALSE(folder.path.empty());
  const std::string out = folder.file("patch_0.pak");
  const std::string root = source + "/tools/sample_data/pack_sample";
  const std::string data = root + "/data";
  const char* argv[] = {"make_pack", "-v1", "-align", "16", "-root", root.c_str(), out.c_str(), data.c_str()};
  FILE* sink = std::fopen("/dev/null", "w");
  ASSERT_EQ(make_pack_run(8, argv, sink, sink), 0);
  std::fclose(sink);
  const std::string made = read_test_file(out);
  const std::string committed = read_test_file(source + "/data/packs/patch_0.pak");
  EXPECT_FALSE(made.empty());
  EXPECT_EQ(made, committed) << "run tools/sample_data/make_sample_data to regenerate data/packs/patch_0.pak";
}

// The committed sprite sheet must be exactly what its description makes.
TEST(SampleData, SpriteSheetMatchesItsSource) {
  const std::string source = VALDREC_SOURCE_DIR;
  std::vector<uint8_t> made;
  std::string error;
  ASSERT_TRUE(sprite_sheet_from_text(read_test_file(source + "/tools/sample_data/leaves_sheet.txt"), &made, &error))
      << error;
  const std::string committed = read_test_file(source + "/data/textures/leaves.rsd");
  EXPECT_EQ(std::string(made.begin(), made.end()), committed)
      << "run tools/sample_data/make_sample_data to regenerate data/textures/leaves.rsd";
}

// The start-up's splash picture is our own generator's, byte for byte: a
// 1024 x 768 24-bit bottom-up TGA with nothing but header and pixels.
TEST(SampleData, SplashMatchesItsGenerator) {
  TEST_FOLDER folder;
  ASSERT_FALSE(folder.path.empty());
  const std::string out = folder.file("splash.tga");
  const char* argv[] = {"image_gen", "splash", out.c_str()};
  ASSERT_EQ(image_gen_run(3, argv), 0);
  const std::string made = read_test_file(out);
  ASSERT_EQ(made.size(), 18u + 1024u * 768u * 3u);
  EXPECT_EQ(made[2], 2);
  EXPECT_EQ(made[16], 24);
  EXPECT_EQ(made[17], 0);
  const std::string committed = read_test_file(std::string(VALDREC_SOURCE_DIR) + "/data/menu/splash.tga");
  EXPECT_TRUE(made == committed) << "run tools/sample_data/make_sample_data to regenerate data/menu/splash.tga";
}
