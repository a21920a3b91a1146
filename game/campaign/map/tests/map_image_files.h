// Test helper of the map tests: map images written through the display
// library's TGA writer, painted pixel by pixel, and height files.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <cstring>
#include <string>
#include <vector>

#include "zi_dudi/core/output_file.h"
#include "zi_dudi/display/tga_file.h"

struct MAP_RGB {
  uint8_t red, green, blue;
};

// Colour of the picture's pixel at (column, row from the top).
using MAP_PAINT = std::function<MAP_RGB(int32_t column, int32_t top_row)>;

// Writes an 888 picture to the path, bottom row first unless asked otherwise.
inline void write_map_picture(const std::string& path, int32_t columns, int32_t rows, const MAP_PAINT& paint,
                              bool right_to_left = false, bool top_to_bottom = false) {
  IMAGE* image = create_image(static_cast<uint32_t>(columns), static_cast<uint32_t>(rows), PIXEL_FORMAT_888);
  ASSERT_NE(image, nullptr);
  for (int32_t row = 0; row < rows; ++row) {
    for (int32_t column = 0; column < columns; ++column) {
      const MAP_RGB colour = paint(column, row);
      image->set_pixel(static_cast<uint32_t>(column), static_cast<uint32_t>(row),
                       COLOUR{colour.blue, colour.green, colour.red, 255});
    }
  }
  const std::u16string wide(path.begin(), path.end());
  OUTPUT_FILE out;
  ASSERT_TRUE(out.open(wide.c_str(), false));
  EXPECT_TRUE(write_tga(out, PIXEL_FORMAT_888, image->lock_read(), right_to_left, top_to_bottom));
  EXPECT_TRUE(out.close());
  destroy_image(image);
}

// A height file: the two sizes, then the values as 32-bit floats.
inline std::vector<uint8_t> hgt_bytes(int32_t columns, int32_t rows, const std::vector<float>& values) {
  std::vector<uint8_t> bytes;
  for (int32_t number : {columns, rows}) {
    for (int shift = 0; shift < 32; shift += 8)
      bytes.push_back(static_cast<uint8_t>(uint32_t(number) >> shift));
  }
  for (float value : values) {
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<uint8_t>(bits >> shift));
  }
  return bytes;
}
