// A bitmap font file in memory: 8-bit coverage bitmaps for any subset of the
// 65,536 16-bit character codes with per-glyph metrics, and an optional
// pair-spacing (kerning) table computed from the glyph shapes.
//
// File, little-endian, in this order:
//   tag (4 bytes, not tested), first word (u16, not interpreted), nominal
//   size (u16), line height (i16), two words (i16, not interpreted), ascent
//   (i16), descent (i16), one word (i16, not interpreted), spacing (i16; the
//   kerning uses its low byte as a signed byte), cell width and height (i16:
//   the largest glyph bitmap), glyph count (u16), bitmap bytes (u32);
//   character map: 65,536 x u16 glyph index (0xFFFF none);
//   metrics: glyph count x {top (i8, rows above the baseline, -128 no
//     bitmap), advance (i8, -128 control character), width (u8), height (u8)};
//   offsets: glyph count x u32 into the bitmap block;
//   bitmap block: per glyph, height rows of width coverage bytes, top row first.
//
// Checks on the file: the tables and the bitmap block must fit in what the
// stream holds, and every glyph's offset + width x height must lie inside the
// block; a file that fails answers null with the stream put back where it
// was. Map entries at or beyond the glyph count mean no glyph.
//
// Kerning table: first character, count n, n x n signed bytes; entry [a][b]
// is the pen advance after character first + a when first + b follows.
#pragma once

#include <cstdint>
#include <vector>

#include "zi_dudi/display/display_image.h"

class INPUT_STREAM;

struct CORE_FONT_GLYPH {
  int8_t top;      // rows above the baseline; -128 no bitmap
  int8_t advance;  // pen advance; -128 control character
  uint8_t width;   // bitmap columns
  uint8_t height;  // bitmap rows
};

constexpr uint16_t CORE_FONT_NO_GLYPH = 0xFFFF;
constexpr uint32_t CORE_FONT_MAP_SIZE = 65536;
// Bytes before the character map.
constexpr uint32_t CORE_FONT_HEADER_SIZE = 32;

class CORE_FONT {
 public:
  uint16_t first_word = 0;
  uint16_t nominal_size = 0;
  int16_t line_height = 0;
  int16_t unused_words[2] = {};
  int16_t ascent = 0;
  int16_t descent = 0;
  int16_t unused_word = 0;
  int16_t spacing = 0;
  int16_t cell_width = 0;
  int16_t cell_height = 0;
  uint16_t glyph_count = 0;
  uint32_t bitmap_bytes = 0;
  std::vector<uint16_t> character_map;  // 65,536 glyph indices
  std::vector<CORE_FONT_GLYPH> metrics;
  std::vector<uint32_t> offsets;
  std::vector<uint8_t> bitmaps;
  uint16_t kerning_first = 0;
  uint16_t kerning_count = 0;
  std::vector<int8_t> kerning;  // kerning_count x kerning_count, empty until built

  // The glyph of a character, null when it has none.
  const CORE_FONT_GLYPH* glyph_of(uint32_t character) const;
  // Its coverage bytes (height rows of width), null without a glyph.
  const uint8_t* bitmap_of(uint32_t character) const;
  void build_kerning(uint16_t first, uint16_t count, uint8_t threshold, int32_t spread, int32_t extra);
  // Whether both characters lie in the kerning table.
  bool has_kerning(uint32_t character, uint32_t next) const;
  int32_t kerning_entry(uint32_t character, uint32_t next) const;
  // Writes one glyph's coverage into a view from its top-left, clipped to the
  // view: alpha of 1555 (top bit), 4444 (c / 16) and 8888, the whole pixel
  // of GREY; other formats and characters without a glyph write nothing.
  void blit_glyph(IMAGE_VIEW view, uint32_t character) const;
};

// Null when the stream is not open or the file fails its checks.
CORE_FONT* create_core_font(INPUT_STREAM& stream, uint16_t* nominal_size);
void destroy_core_font(CORE_FONT* font);
