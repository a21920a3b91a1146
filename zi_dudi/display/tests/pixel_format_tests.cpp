#include <gtest/gtest.h>

#include <cstring>

#include "zi_dudi/display/pixel_format.h"

namespace {

struct FORMAT_CASE {
  uint32_t d3d;
  PIXEL_FORMAT format;
};

// Device numbers as the device defines them: note 23/24 and 21/22 run the
// other way from our enumeration.
constexpr FORMAT_CASE MAPPED[] = {
    {24, PIXEL_FORMAT_555},  {23, PIXEL_FORMAT_565},  {25, PIXEL_FORMAT_1555},
    {26, PIXEL_FORMAT_4444}, {20, PIXEL_FORMAT_888},  {21, PIXEL_FORMAT_8888},
    {22, PIXEL_FORMAT_X888}, {50, PIXEL_FORMAT_GREY}, {0x31545844u, PIXEL_FORMAT_DXT1},
    {0x32545844u, PIXEL_FORMAT_DXT2}, {0x33545844u, PIXEL_FORMAT_DXT3},
    {0x34545844u, PIXEL_FORMAT_DXT4}, {0x35545844u, PIXEL_FORMAT_DXT5},
};

TEST(PixelFormat, MapsBothWaysWithTheDeviceNumbers) {
  for (const FORMAT_CASE& c : MAPPED) {
    EXPECT_EQ(pixel_format_from_d3d_format(c.d3d), c.format) << c.d3d;
    EXPECT_EQ(pixel_format_to_d3d_format(c.format), c.d3d) << c.format;
  }
  EXPECT_EQ(pixel_format_to_d3d_format(PIXEL_FORMAT_COUNT), 0u);
  EXPECT_EQ(pixel_format_to_d3d_format(static_cast<PIXEL_FORMAT>(-1)), 0u);
  EXPECT_EQ(pixel_format_to_d3d_format(static_cast<PIXEL_FORMAT>(14)), 0u);
}

TEST(PixelFormat, FormatsWithoutAPixelFormatGiveCount) {
  // A8, P8, A8L8, the depth formats D16, D32, D15S1, D24S8, D24X8, unknown,
  // and a code that is not a DXT one.
  for (uint32_t d3d : {28u, 41u, 51u, 80u, 71u, 73u, 75u, 77u, 0u, pixel_four_cc('Y', 'U', 'Y', '2')}) {
    EXPECT_EQ(pixel_format_from_d3d_format(d3d), PIXEL_FORMAT_COUNT) << d3d;
  }
}

TEST(PixelFormat, CompressedFormatsRefuseDxt2AndDxt4) {
  EXPECT_EQ(compressed_pixel_format_from_d3d_format(pixel_four_cc('D', 'X', 'T', '1')), COMPRESSED_PIXEL_FORMAT_DXT1);
  EXPECT_EQ(compressed_pixel_format_from_d3d_format(pixel_four_cc('D', 'X', 'T', '3')), COMPRESSED_PIXEL_FORMAT_DXT3);
  EXPECT_EQ(compressed_pixel_format_from_d3d_format(pixel_four_cc('D', 'X', 'T', '5')), COMPRESSED_PIXEL_FORMAT_DXT5);
  EXPECT_EQ(compressed_pixel_format_from_d3d_format(pixel_four_cc('D', 'X', 'T', '2')), COMPRESSED_PIXEL_FORMAT_COUNT);
  EXPECT_EQ(compressed_pixel_format_from_d3d_format(pixel_four_cc('D', 'X', 'T', '4')), COMPRESSED_PIXEL_FORMAT_COUNT);
  EXPECT_EQ(compressed_pixel_format_from_d3d_format(21), COMPRESSED_PIXEL_FORMAT_COUNT);
  EXPECT_EQ(compressed_pixel_format_to_d3d_format(COMPRESSED_PIXEL_FORMAT_DXT3), 0x33545844u);
  EXPECT_EQ(compressed_pixel_format_to_d3d_format(COMPRESSED_PIXEL_FORMAT_COUNT), 0u);
}

TEST(PixelFormat, SizesAndColourLayout) {
  constexpr int32_t bytes[] = {2, 2, 2, 2, 3, 4, 4, 1, 0, 0, 0, 0, 0, 0};
  for (int32_t f = 0; f <= PIXEL_FORMAT_COUNT; ++f) {
    EXPECT_EQ(pixel_format_bytes_per_pixel(static_cast<PIXEL_FORMAT>(f)), bytes[f]) << f;
  }
  EXPECT_EQ(pixel_format_block_bytes(PIXEL_FORMAT_DXT1), 8);
  EXPECT_EQ(pixel_format_block_bytes(PIXEL_FORMAT_DXT4), 16);
  EXPECT_EQ(pixel_format_block_bytes(PIXEL_FORMAT_8888), 0);
  // Blue first in memory, 0xAARRGGBB as a number.
  const COLOUR colour = COLOUR::from_argb(0x80112233u);
  uint8_t bytes_in_memory[4];
  std::memcpy(bytes_in_memory, &colour, 4);
  EXPECT_EQ(bytes_in_memory[0], 0x33);
  EXPECT_EQ(bytes_in_memory[1], 0x22);
  EXPECT_EQ(bytes_in_memory[2], 0x11);
  EXPECT_EQ(bytes_in_memory[3], 0x80);
  EXPECT_EQ(colour.argb(), 0x80112233u);
  EXPECT_FALSE(colour == COLOUR::from_argb(0x81112233u));
}

}  // namespace
