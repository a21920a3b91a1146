// Our own bitmap glyphs, drawn in font_gen_design.cpp, and the files made
// from them: font files of the display library at a chosen size, and the
// built-in debug font's atlas as a C++ source file.
//
// The design grid: glyphs up to 5 pixels wide on 11 rows: 2 accent rows,
// 7 cap rows (the baseline below the last), 2 descender rows. ASCII 33-126
// and the Latin-1 characters 161-255 are drawn; the accented letters are a
// base letter with a mark above (or a cedilla below).
//
// FONT_GEN_GLYPH: one designed glyph.
//   character  the 16-bit character code
//   top        rows above the baseline of its first row
//   width      columns (1-5)
//   rows       top row first, each `width` coverage bytes (0 or 255)
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct FONT_GEN_GLYPH {
  uint16_t character = 0;
  int32_t top = 0;
  int32_t width = 0;
  std::vector<std::vector<uint8_t>> rows;
};

// Every designed glyph, in character order.
std::vector<FONT_GEN_GLYPH> font_gen_glyphs();

// A font file (zi_dudi/display/core_font.h) of the design at a nominal
// size: each design pixel becomes a square of max(1, size / 7) pixels; space,
// no-break space, tab, line feed, carriage return and the line separator
// are mapped as blanks and control characters.
std::vector<uint8_t> font_gen_font_file(int32_t size);

// The C++ source of the built-in debug font: a 128 x 128 8888 atlas (white,
// shape in alpha) and the 212 glyph records from "!" (33), line height 24,
// space advance 6; characters the design lacks get width 0.
std::string font_gen_debug_font_source();

// The generated files' places below the repository root.
constexpr const char* FONT_GEN_SAMPLE_FONT = "data/fonts/font_14.cuf";
constexpr const char* FONT_GEN_DEBUG_SOURCE = "zi_dudi/display/display_debug_font_data.cpp";

// The command: "font <size> <out>" or "debug_source <out>"; 0 when written.
int font_gen_run(int argc, const char* const* argv);
