#include "zi_dudi/display/pixel_format.h"

namespace {

// Indexed by PIXEL_FORMAT; the last entry is "no format".
constexpr uint32_t D3D_FORMAT_OF[PIXEL_FORMAT_COUNT + 1] = {
    24, 23, 25, 26, 20, 21, 22, 50,
    pixel_four_cc('D', 'X', 'T', '1'),
    pixel_four_cc('D', 'X', 'T', '2'),
    pixel_four_cc('D', 'X', 'T', '3'),
    pixel_four_cc('D', 'X', 'T', '4'),
    pixel_four_cc('D', 'X', 'T', '5'),
    0,
};

constexpr int32_t BYTES_PER_PIXEL[PIXEL_FORMAT_GREY + 1] = {2, 2, 2, 2, 3, 4, 4, 1};

}  // namespace

uint32_t pixel_format_to_d3d_format(PIXEL_FORMAT format) {
  if (format < PIXEL_FORMAT_555 || format > PIXEL_FORMAT_COUNT) return 0;
  return D3D_FORMAT_OF[format];
}

PIXEL_FORMAT pixel_format_from_d3d_format(uint32_t d3d_format) {
  if (d3d_format == 0) return PIXEL_FORMAT_COUNT;
  for (int32_t format = PIXEL_FORMAT_555; format < PIXEL_FORMAT_COUNT; ++format) {
    if (D3D_FORMAT_OF[format] == d3d_format) return static_cast<PIXEL_FORMAT>(format);
  }
  return PIXEL_FORMAT_COUNT;
}

uint32_t compressed_pixel_format_to_d3d_format(COMPRESSED_PIXEL_FORMAT format) {
  switch (format) {
    case COMPRESSED_PIXEL_FORMAT_DXT1: return pixel_four_cc('D', 'X', 'T', '1');
    case COMPRESSED_PIXEL_FORMAT_DXT3: return pixel_four_cc('D', 'X', 'T', '3');
    case COMPRESSED_PIXEL_FORMAT_DXT5: return pixel_four_cc('D', 'X', 'T', '5');
    default: return 0;
  }
}

COMPRESSED_PIXEL_FORMAT compressed_pixel_format_from_d3d_format(uint32_t d3d_format) {
  if (d3d_format == pixel_four_cc('D', 'X', 'T', '1')) return COMPRESSED_PIXEL_FORMAT_DXT1;
  if (d3d_format == pixel_four_cc('D', 'X', 'T', '3')) return COMPRESSED_PIXEL_FORMAT_DXT3;
  if (d3d_format == pixel_four_cc('D', 'X', 'T', '5')) return COMPRESSED_PIXEL_FORMAT_DXT5;
  return COMPRESSED_PIXEL_FORMAT_COUNT;
}

int32_t pixel_format_bytes_per_pixel(PIXEL_FORMAT format) {
  return pixel_format_is_uncompressed(format) ? BYTES_PER_PIXEL[format] : 0;
}

int32_t pixel_format_block_bytes(PIXEL_FORMAT format) {
  if (format == PIXEL_FORMAT_DXT1) return 8;
  return pixel_format_is_compressed(format) ? 16 : 0;
}
