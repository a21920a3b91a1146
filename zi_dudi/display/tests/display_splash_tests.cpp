#include <gtest/gtest.h>

#include <vector>

#include "zi_dudi/display/display_splash.h"

namespace {

// An 18-byte header of image type, width, height, bits, descriptor, then
// an id and the pixels.
std::vector<uint8_t> tga(uint8_t type, int32_t width, int32_t height, uint8_t bits, uint8_t descriptor,
                         uint8_t id_length, size_t pixel_bytes) {
  std::vector<uint8_t> bytes(18 + id_length + pixel_bytes);
  bytes[0] = id_length;
  bytes[2] = type;
  bytes[12] = static_cast<uint8_t>(width);
  bytes[13] = static_cast<uint8_t>(width >> 8);
  bytes[14] = static_cast<uint8_t>(height);
  bytes[15] = static_cast<uint8_t>(height >> 8);
  bytes[16] = bits;
  bytes[17] = descriptor;
  for (size_t i = 0; i < pixel_bytes; ++i) bytes[18 + id_length + i] = static_cast<uint8_t>(i);
  return bytes;
}

TEST(DisplaySplash, ReadsOnlyWholeUncompressed24BitImages) {
  struct CASE {
    const char* what;
    std::vector<uint8_t> bytes;
    bool shown;
  };
  const CASE cases[] = {
      {"24-bit bottom-up with an id", tga(2, 2, 2, 24, 0, 3, 12), true},
      {"32-bit", tga(2, 2, 2, 32, 0, 0, 16), false},
      {"run-length", tga(10, 2, 2, 24, 0, 0, 12), false},
      {"header larger than the file", tga(2, 200, 200, 24, 0, 0, 12), false},
      {"side above 16384", tga(2, 16385, 1, 24, 0, 0, 16385 * 3), false},
      {"empty", tga(2, 0, 2, 24, 0, 0, 0), false},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.what);
    int32_t width = -1;
    int32_t height = -1;
    std::vector<uint8_t> pixels;
    EXPECT_EQ(display_read_splash(c.bytes.data(), c.bytes.size(), &width, &height, &pixels), c.shown);
    if (c.shown) {
      EXPECT_EQ(width, 2);
      EXPECT_EQ(pixels, (std::vector<uint8_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    } else {
      EXPECT_EQ(width, -1);
    }
  }
  EXPECT_FALSE(display_read_splash(nullptr, 0, nullptr, nullptr, nullptr));
}

TEST(DisplaySplash, TopDownFilesAreTurnedOverAndClosingTwiceIsHarmless) {
  const std::vector<uint8_t> bytes = tga(2, 1, 2, 24, 0x20, 0, 6);
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> pixels;
  ASSERT_TRUE(display_read_splash(bytes.data(), bytes.size(), &width, &height, &pixels));
  EXPECT_EQ(pixels, (std::vector<uint8_t>{3, 4, 5, 0, 1, 2}));
  EXPECT_FALSE(display_close_splash());
  EXPECT_FALSE(display_paint_splash());
}

}  // namespace
