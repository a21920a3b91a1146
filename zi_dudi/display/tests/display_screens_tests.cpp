// The test pictures: PNG round trip and the golden comparison's tolerance.
#include <gtest/gtest.h>

#include <cstdlib>

#include "zi_dudi/display/tests/support/display_screens.h"

namespace {

SCREEN gradient() {
  SCREEN screen{8, 4, {}};
  for (int i = 0; i < 32; ++i) screen.pixels.push_back(0xFF000000u | uint32_t(i * 8) << 16 | uint32_t(255 - i) << 8 | 0x40u);
  return screen;
}

TEST(DisplayScreens, PngKeepsEveryPixel) {
  const SCREEN screen = gradient();
  ASSERT_TRUE(screens_write_png("DisplayScreens.round_trip", screen));
  SCREEN back;
  ASSERT_TRUE(screens_read_png_file(screens_folder() + "/DisplayScreens.round_trip.png", &back));
  EXPECT_EQ(back.width, 8);
  EXPECT_EQ(back.height, 4);
  EXPECT_EQ(back.pixels, screen.pixels);
  EXPECT_FALSE(screens_read_png_file(screens_folder() + "/no such picture.png", &back));
  EXPECT_TRUE(back.pixels.empty());
  EXPECT_FALSE(screens_write_png("DisplayScreens.wrong_size", SCREEN{8, 4, {1, 2, 3}}));
}

TEST(DisplayScreens, GoldenComparisonCountsPixelsBeyondTheTolerance) {
  if (std::getenv("VALDREC_UPDATE_GOLDENS") != nullptr) GTEST_SKIP() << "goldens being rewritten";
  const SCREEN golden = gradient();
  const std::string path = screens_folder() + "/DisplayScreens.golden.png";
  ASSERT_TRUE(screens_write_png_file(path, golden));
  SCREEN scene = golden;
  scene.pixels[3] += 3;            // blue off by 3
  scene.pixels[9] += 0x00040000u;  // red off by 4
  struct CASE {
    int32_t tolerance, allowed;
    bool matches;
  };
  const CASE cases[] = {{4, 0, true}, {3, 0, false}, {3, 1, true}, {2, 1, false}, {2, 2, true}, {0, 1, false}};
  for (const CASE& c : cases) {
    SCOPED_TRACE(testing::Message() << c.tolerance << " " << c.allowed);
    EXPECT_EQ(static_cast<bool>(screens_match_golden("DisplayScreens.scene", scene, path, c.tolerance, c.allowed)),
              c.matches);
  }
  // A golden of another size never matches.
  SCREEN other{4, 8, golden.pixels};
  EXPECT_FALSE(screens_match_golden("DisplayScreens.scene", other, path, 255, 1000));
}

}  // namespace
