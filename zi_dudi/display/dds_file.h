// DDS files: the library's own reader of their layout, shared by the texture
// and surface loaders and the cube-texture loader (which put the levels on
// the device).
//
// A DDS stream is "DDS " and a 124-byte header (offsets within the header):
//   0 size (124)  4 flags (0x1000 pixel format valid, 0x20000 mip count valid)
//   8 height  12 width  24 mip count  72 pixel-format size (32)
//   76 pixel-format flags (0x4 four-character code, 0x40 RGB, 0x1 alpha
//      present, 0x20000 luminance)  80 four-character code  84 bits per pixel
//   88/92/96/100 red, green, blue, alpha masks  108 second capability word
//      (0x200 cube map, 0x400/0x800/0x1000/0x2000/0x4000/0x8000 the faces
//      +X -X +Y -Y +Z -Z)
// then the levels, largest first (for a cube: each face with all its levels,
// faces in the order above).
//
// Textures and surfaces take DXT1, DXT3 or DXT5 only, never a cube; their
// usable levels run down to the 4 x 4 level (halve the smaller side while it
// is at least 4), limited by the mip count when its flag is set, else one.
// A level holds width x height bytes (DXT3, DXT5) or half that (DXT1).
// Cube files take DXT1/3/5 or the eight uncompressed formats by their masks,
// square faces, all six present, levels down to 1 x 1 (DXT levels below 4 x 4
// still take a whole block).
//
// Checks on outside input: a zero side or a side above the caller's maximum
// refuses the file; level sizes are computed in 64 bits; a level the file no
// longer holds in full is read as zero bytes beyond its end (nothing at all
// refuses it). Every refusal puts the stream back where it was.
#pragma once

#include <cstdint>
#include <vector>

#include "zi_dudi/display/pixel_format.h"

class INPUT_STREAM;

// The pixel format of a DDS four-character code, the code read as a device
// format: DXT1-DXT5, the uncompressed formats' device numbers, else 13.
PIXEL_FORMAT dds_pixel_format(uint32_t four_cc);

// The header fields the readers use.
struct DDS_HEADER {
  uint32_t size = 0;               // 124
  uint32_t flags = 0;              // 0x1000, 0x20000
  uint32_t height = 0;             // pixels
  uint32_t width = 0;              // pixels
  uint32_t mip_count = 0;          // levels when flags has 0x20000
  uint32_t format_size = 0;        // 32
  uint32_t format_flags = 0;       // 0x4 code, 0x40 RGB, 0x1 alpha, 0x20000 luminance
  uint32_t four_cc = 0;            // "DXT1" ...
  uint32_t bit_count = 0;          // bits per uncompressed pixel
  uint32_t masks[4] = {};          // red, green, blue, alpha
  uint32_t caps2 = 0;              // cube bits
};

// Reads "DDS " and the header; false (stream put back) when the magic is
// missing or the stream ends inside the header.
bool dds_read_header(INPUT_STREAM& stream, DDS_HEADER* out_header);

// Bytes of one level of a texture-file code, in 64 bits.
uint64_t dds_level_bytes(COMPRESSED_PIXEL_FORMAT code, uint32_t width, uint32_t height);

// What a texture or surface load reads: fields in order.
struct DDS_PLAN {
  COMPRESSED_PIXEL_FORMAT code;  // the file's code, 0-2
  uint32_t width;                // of the first level to load
  uint32_t height;
  uint32_t levels;               // levels to load
  uint32_t remaining;            // usable levels after those, to move past
  uint32_t start;                // stream position before the magic
};

// Reads and checks the header of a texture file and moves past the skipped
// top levels (as load_dds_texture does: skip is cut to the usable levels
// less one; a skipped level that the stream cannot move past is loaded
// alone). False, stream put back, for a refused file.
bool dds_plan_texture(INPUT_STREAM& stream, uint32_t skip, bool mip_mapped, uint32_t max_side, DDS_PLAN* out_plan);
// The same for a surface (one level): skip must be below the usable levels
// and every skipped level must be larger than 4 x 4 and lie in the stream.
bool dds_plan_surface(INPUT_STREAM& stream, uint32_t skip, uint32_t max_side, DDS_PLAN* out_plan);
// Reads the next level into destination (level-bytes of it), zero beyond
// what the stream holds; false when nothing at all came.
bool dds_read_level(INPUT_STREAM& stream, COMPRESSED_PIXEL_FORMAT code, uint32_t width, uint32_t height,
                    uint8_t* destination);
// Moves the stream past the plan's remaining levels, each a quarter of the
// one before, from the level after width x height.
void dds_skip_remaining(INPUT_STREAM& stream, const DDS_PLAN& plan, uint32_t width, uint32_t height);

// A cube file in memory: format, face side, levels and each face's levels
// one after another (face order +X -X +Y -Y +Z -Z).
struct DDS_CUBE {
  PIXEL_FORMAT format = PIXEL_FORMAT_COUNT;  // 0-7 or DXT1/DXT3/DXT5
  uint32_t size = 0;                         // face side in pixels
  uint32_t levels = 0;                       // levels per face, down to 1 x 1 at most
  std::vector<uint8_t> data;                 // faces x levels, largest level first

  // Bytes of one level of a face, and where level l of face f starts in data.
  uint64_t level_bytes(uint32_t level) const;
  uint64_t offset(uint32_t face, uint32_t level) const;
};

// Reads a whole cube file. False, stream put back, for a file that is not a
// complete cube of a known format within max_side.
bool dds_read_cube(INPUT_STREAM& stream, uint32_t max_side, DDS_CUBE* out_cube);
