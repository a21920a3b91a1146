// Our own pictures, drawn procedurally: the sample game's images and the TGA
// fixtures of the tests, so that no picture in the tree comes from anywhere
// else.
//
// PICTURE: a picture in memory as 8888 colours, top row first.
//   width, height  pixels
//   pixels         width x height colours, row by row
//
// TGA_FIXTURE: how to store a picture as TGA bytes, covering what the
// program's writer never writes (colour maps, run-length packets, both
// orientation bits, an image id):
//   image_type       1, 2, 3, 9, 10 or 11
//   pixel_bits       true colour: 15, 16, 24, 32; mapped: index bits 8 or 16
//   entry_bits       mapped: 15, 16, 24 or 32 bits per map entry
//   alpha_bits       descriptor bits 0-3
//   right_to_left, top_to_bottom  storage order
//   map_first        index of map entry 0
//   id               image id text
// Run-length data is packed across row ends (runs of equal pixels, raw
// packets for the rest), as a file from any paint program may be.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "zi_dudi/display/display_image.h"

struct PICTURE {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<COLOUR> pixels;

  COLOUR& at(uint32_t x, uint32_t y) { return pixels[size_t{y} * width + x]; }
  const COLOUR& at(uint32_t x, uint32_t y) const { return pixels[size_t{y} * width + x]; }
};

struct TGA_FIXTURE {
  uint8_t image_type = 2;
  uint8_t pixel_bits = 24;
  uint8_t entry_bits = 24;
  uint8_t alpha_bits = 0;
  bool right_to_left = false;
  bool top_to_bottom = false;
  uint16_t map_first = 0;
  std::string id;
};

// The start-up's full-screen picture: sky, hills, a road and a standard.
PICTURE image_gen_splash(uint32_t width, uint32_t height);
// The falling leaves' texture: a side x side picture of four leaves, one in
// each quarter (green, russet, gold, pale green, in reading order), each a
// pointed oval with a darker midrib on a clear ground (alpha 0).
PICTURE image_gen_leaves(uint32_t side);
// A test card: every pixel differs from its neighbours, alpha varies.
PICTURE image_gen_test_card(uint32_t width, uint32_t height, uint32_t seed);
// A picture of few colours with long runs (for colour maps and run-length).
PICTURE image_gen_few_colours(uint32_t width, uint32_t height, uint32_t colours);

// The picture as an image of the format (null when it cannot be made).
IMAGE* image_gen_to_image(const PICTURE& picture, PIXEL_FORMAT format);

// The picture stored as TGA bytes. For mapped types the map holds the
// picture's distinct colours in order of first appearance (at most 65536).
std::string image_gen_tga_bytes(const PICTURE& picture, const TGA_FIXTURE& fixture);

// A DDS file: the texture formats' four-character code (or 0 with an
// uncompressed format described by its masks), size, the mip count written
// with its flag (0: no flag), a cube (all six faces), and fields to damage.
// Level l of face f is filled with the byte 16 f + l; DXT levels below 4 x 4
// take a whole block, as files written by any tool do.
struct DDS_FIXTURE {
  uint32_t four_cc = 0;
  PIXEL_FORMAT format = PIXEL_FORMAT_COUNT;  // when four_cc is 0
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t mip_count = 0;
  uint32_t levels = 1;      // levels written per face
  bool cube = false;
  uint32_t header_size = 124;
  uint32_t extra_caps2 = 0;
};
std::string image_gen_dds_bytes(const DDS_FIXTURE& fixture);

// The image_gen command: "image_gen splash <out.tga>" writes the splash
// picture (1024 x 768, 24-bit, bottom-up); "image_gen fixtures <folder>"
// writes one small TGA of every kind the reader takes, "dds_fixtures" and
// "cube_fixtures" DDS texture and cube files (the fuzz seeds).
// Returns the exit status (0 done, 1 failure, 2 bad arguments).
int image_gen_run(int argc, const char* const* argv);
