// UI fonts, in the least form text measuring needs until the UI framework and
// the display library's fonts are built: a font is a table of glyph advances
// and a trailing spacing, filled by whoever makes it.
//
// UI_FONT fields, in order:
//   advances          pixels each character's glyph moves the pen, by UTF-16
//                     unit; a unit not in the table has no glyph
//   trailing_spacing  pixels of spacing after the last glyph, which a width
//                     leaves out
//   has_table         false for a font without a glyph table (every width 0)
#pragma once

#include <cstdint>
#include <map>

#include "zi_dudi/core/unistring.h"

class UI_FONT {
 public:
  UI_FONT() = default;
  // A font of advances for the characters given, trailing spacing as given.
  void set_advance(char16_t c, int32_t advance);
  void set_trailing_spacing(int32_t spacing) { trailing_spacing = spacing; }

  // The sum of the advances of the text's characters that have glyphs, minus
  // the trailing spacing; 0 for the empty text or a font without a table.
  int32_t text_width(const UNISTRING& text) const;
  // The sum of the advances of the characters that have a glyph.
  int32_t measure_text(const UNISTRING& text) const;
  bool has_glyph(char16_t c) const;

 private:
  std::map<char16_t, int32_t> advances;
  int32_t trailing_spacing = 0;
  bool has_table = false;
};
