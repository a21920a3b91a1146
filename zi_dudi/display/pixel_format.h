// Pixel formats: the one enumeration every stored, converted, loaded or
// device pixel is described by, the 4-byte single-pixel colour, the
// compressed formats the DDS loaders accept, and the mapping to and from the
// device's format numbers (platform/gfx uses the Direct3D 8 numbers).
//
// PIXEL_FORMAT (32-bit), bytes per pixel and layout in memory; the 16-bit
// words are little-endian and every format stores blue first:
//   0 555   2  bits 0-4 blue, 5-9 green, 10-14 red, bit 15 nothing (written 0)
//   1 565   2  bits 0-4 blue, 5-10 green, 11-15 red
//   2 1555  2  bits 0-4 blue, 5-9 green, 10-14 red, bit 15 alpha
//   3 4444  2  bits 0-3 blue, 4-7 green, 8-11 red, 12-15 alpha
//   4 888   3  bytes blue, green, red
//   5 8888  4  bytes blue, green, red, alpha
//   6 X888  4  bytes blue, green, red, nothing (written 255, ignored when read)
//   7 GREY  1  one intensity byte
//   8-12 DXT1..DXT5: 4 x 4 blocks, 8 bytes (DXT1) or 16 bytes per block
//   13 COUNT: no format (a lookup that finds none, a failed lock)
// Only 0-7 can be held in system memory, locked, converted or scaled; 8-12
// exist only as device surfaces and textures. The alpha formats are 1555,
// 4444 and 8888; the others read back opaque (GREY gives its intensity as
// alpha too).
//
// Device formats: X1R5G5B5 24, R5G6B5 23, A1R5G5B5 25, A4R4G4B4 26, R8G8B8
// 20, A8R8G8B8 21, X8R8G8B8 22, L8 50, DXTn their four-character codes,
// UNKNOWN 0. The device numbers run the other way from ours for 555/565 and
// for 8888/X888.
#pragma once

#include <cstdint>

enum PIXEL_FORMAT : int32_t {
  PIXEL_FORMAT_555 = 0,
  PIXEL_FORMAT_565 = 1,
  PIXEL_FORMAT_1555 = 2,
  PIXEL_FORMAT_4444 = 3,
  PIXEL_FORMAT_888 = 4,
  PIXEL_FORMAT_8888 = 5,
  PIXEL_FORMAT_X888 = 6,
  PIXEL_FORMAT_GREY = 7,
  PIXEL_FORMAT_DXT1 = 8,
  PIXEL_FORMAT_DXT2 = 9,
  PIXEL_FORMAT_DXT3 = 10,
  PIXEL_FORMAT_DXT4 = 11,
  PIXEL_FORMAT_DXT5 = 12,
  PIXEL_FORMAT_COUNT = 13,
};

// A TGA file carries a subset of the same values (the TGA reader names them).
using TGA_FORMAT = PIXEL_FORMAT;

// The compressed formats the DDS loaders accept, in this order; 3 = refused.
enum COMPRESSED_PIXEL_FORMAT : int32_t {
  COMPRESSED_PIXEL_FORMAT_DXT1 = 0,
  COMPRESSED_PIXEL_FORMAT_DXT3 = 1,
  COMPRESSED_PIXEL_FORMAT_DXT5 = 2,
  COMPRESSED_PIXEL_FORMAT_COUNT = 3,
};

// One pixel value outside any image: bytes blue, green, red, alpha, so that
// as a little-endian 32-bit number it reads 0xAARRGGBB.
struct COLOUR {
  uint8_t blue;   // 0-255
  uint8_t green;  // 0-255
  uint8_t red;    // 0-255
  uint8_t alpha;  // 0-255, 255 opaque

  // Equal when all four bytes are equal.
  bool operator==(const COLOUR&) const = default;

  static COLOUR from_argb(uint32_t argb) {
    return COLOUR{static_cast<uint8_t>(argb), static_cast<uint8_t>(argb >> 8), static_cast<uint8_t>(argb >> 16),
                  static_cast<uint8_t>(argb >> 24)};
  }
  uint32_t argb() const {
    return uint32_t{blue} | (uint32_t{green} << 8) | (uint32_t{red} << 16) | (uint32_t{alpha} << 24);
  }
};
static_assert(sizeof(COLOUR) == 4);

// A four-character code as the device stores it: first character lowest.
constexpr uint32_t pixel_four_cc(char a, char b, char c, char d) {
  return uint32_t(uint8_t(a)) | (uint32_t(uint8_t(b)) << 8) | (uint32_t(uint8_t(c)) << 16) |
         (uint32_t(uint8_t(d)) << 24);
}

// The device format of a pixel format; 0 (unknown) for 13 and for values
// outside the enumeration.
uint32_t pixel_format_to_d3d_format(PIXEL_FORMAT format);

// The inverse: every device format without a pixel format (A8, P8, A8L8,
// the depth formats, ...) gives PIXEL_FORMAT_COUNT.
PIXEL_FORMAT pixel_format_from_d3d_format(uint32_t d3d_format);

// The device format of a compressed format: "DXT1", "DXT3", "DXT5"; 0 for
// anything else.
uint32_t compressed_pixel_format_to_d3d_format(COMPRESSED_PIXEL_FORMAT format);

// Classifies a four-character code: DXT1, DXT3, DXT5, else COUNT (DXT2 and
// DXT4 are refused).
COMPRESSED_PIXEL_FORMAT compressed_pixel_format_from_d3d_format(uint32_t d3d_format);

// Bytes per pixel of the uncompressed formats (0-7); 0 for the others.
int32_t pixel_format_bytes_per_pixel(PIXEL_FORMAT format);

// Whether a format is one of the uncompressed eight (0-7).
inline bool pixel_format_is_uncompressed(PIXEL_FORMAT format) {
  return format >= PIXEL_FORMAT_555 && format <= PIXEL_FORMAT_GREY;
}

// Whether a format is a DXT block format (8-12).
inline bool pixel_format_is_compressed(PIXEL_FORMAT format) {
  return format >= PIXEL_FORMAT_DXT1 && format <= PIXEL_FORMAT_DXT5;
}

// Bytes of one 4 x 4 block of a DXT format (8 for DXT1, 16 for DXT2-5); 0
// for the others.
int32_t pixel_format_block_bytes(PIXEL_FORMAT format);
