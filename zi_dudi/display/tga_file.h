// TGA files: the one picture format the library both reads and writes.
//
// Layout (little-endian), as read and written:
//   0  1  id_length              bytes of image id after the header
//   1  1  colour_map_type        kept, never examined
//   2  1  image_type             1 mapped, 2 true colour, 3 grey; 9, 10, 11 the
//                                same run-length encoded
//   3  2  colour_map_first       index the first map entry stands for
//   5  2  colour_map_length      map entries
//   7  1  colour_map_entry_bits  15, 16, 24 or 32
//   8  2  x_origin, 10 2 y_origin  ignored; written 0
//   12 2  width, 14 2 height     pixels
//   16 1  pixel_bits             index width (8/16) for 1 and 9; pixel width
//                                (15/16/24/32) for 2 and 10; ignored for 3, 11
//   17 1  descriptor             bits 0-3 alpha_bits, 4 right_to_left,
//                                5 top_to_bottom, 6-7 interleave (written 0)
//   18 id_length bytes of image id; then for types 1 and 9 the colour map
//   (2, 3 or 4 bytes an entry), then the pixels. A map stored in a file of
//   another type is not skipped; nothing after the pixels is read.
// A clear top_to_bottom bit stores the bottom row first; right_to_left stores
// every row from its rightmost pixel. Images in memory are top row first,
// leftmost pixel first; the reader and the writer translate.
//
// Format of a header: types 3 and 11 are GREY; for 1 and 9 bits = entry
// bits, for 2 and 10 bits = pixel_bits; key = bits x 2 | alpha_bits: 30 and
// 32 give 555, 33 1555, 48 888, 64 X888, 72 8888, anything else 13. 565 and
// 4444 never come out of a header; a written 565 or 4444 view becomes 555.
//
// Checks on outside input: a header field the stream cannot supply reads as
// all ones (255, 0xFFFF); pictures above 16384 pixels a side or 64 Mi pixels
// are refused before anything is allocated; a colour-map index outside the
// map refuses the file; run packets past the last pixel are dropped; pixels
// a truncated file no longer holds are zero (the read still succeeds, as
// callers expect). Every refusal leaves the view untouched.
#pragma once

#include <cstdint>

#include "zi_dudi/display/display_image.h"

class INPUT_STREAM;
class OUTPUT_FILE;

// Largest side and pixel count of a picture the reader accepts.
constexpr uint32_t TGA_MAX_SIDE = 16384;
constexpr uint64_t TGA_MAX_PIXELS = uint64_t{64} << 20;

struct TGA_HEADER {
  uint8_t id_length = 0;               // bytes of image id
  uint8_t colour_map_type = 0;         // kept only
  uint8_t image_type = 0;              // 1, 2, 3, 9, 10, 11
  uint16_t colour_map_first = 0;       // index of entry 0
  uint16_t colour_map_length = 0;      // entries
  uint8_t colour_map_entry_bits = 0;   // 15, 16, 24, 32
  uint16_t x_origin = 0;               // ignored
  uint16_t y_origin = 0;               // ignored
  uint16_t width = 0;                  // pixels
  uint16_t height = 0;                 // rows
  uint8_t pixel_bits = 0;              // bits per stored pixel or index
  uint8_t alpha_bits : 4 = 0;          // descriptor bits 0-3
  uint8_t right_to_left : 1 = 0;       // descriptor bit 4
  uint8_t top_to_bottom : 1 = 0;       // descriptor bit 5
  uint8_t interleave : 2 = 0;          // descriptor bits 6-7, kept only
  char image_id[256] = {};             // id text, zero-terminated

  // Fills the header from the stream (see above for a short stream) and
  // leaves it after the image id.
  INPUT_STREAM& read(INPUT_STREAM& stream);
  // Writes the 18 bytes (descriptor bits 6-7 clear) and the id; errors stay
  // in the file's flag.
  OUTPUT_FILE& write(OUTPUT_FILE& file) const;
  // The format the header describes; 13 when none.
  PIXEL_FORMAT get_pixel_format() const;
};

// A header read from the stream into a zeroed record.
TGA_HEADER read_tga_header(INPUT_STREAM& stream);

// Whether the header's picture is within the reader's size limits.
bool tga_size_allowed(const TGA_HEADER& header);

// Decodes the colour map and pixels that follow the header into the view,
// converting to the view's format. Types 2 and 3 read as many pixels as the
// view holds (the caller gives a view of the header's size); the others are
// decoded whole and converted over the common area. False, nothing written,
// for a file or view of a kind it does not read.
bool read_tga_pixels(IMAGE_VIEW view, INPUT_STREAM& stream, const TGA_HEADER& header);

// Reverses the rows, or the pixels within every row, of a view in place.
void flip_rows(IMAGE_VIEW view);
void mirror_rows(IMAGE_VIEW view);

// Writes the view as a whole uncompressed TGA file in the file format
// (18 + width x height x bytes, no id, map or footer). False, nothing
// written, for file format 13, a view that is not 0-7 or an empty view.
// Write errors stay in the file's flag.
bool write_tga(OUTPUT_FILE& file, PIXEL_FORMAT file_format, IMAGE_VIEW view, bool right_to_left,
               bool top_to_bottom);
// The pixel data for a header write_tga built and wrote.
bool write_tga_pixels(OUTPUT_FILE& file, const TGA_HEADER& header, IMAGE_VIEW view);
