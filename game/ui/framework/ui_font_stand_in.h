// UI fonts, in the least form the text helpers and the campaign labels need
// until the UI framework is built: a UI font measures with a font file's
// glyph metrics (CORE_FONT) and draws through the display library's glyph
// cache (DISPLAY_FONT), made on the first draw with a device.
//
// UI_FONT fields, in order:
//   core     the font file in memory (not owned), null for a font without a
//            glyph table (every width 0, nothing drawn)
//   display  its glyph cache, owned; null until drawn on a device
//
// UI_FONT_MANAGER fields, in order:
//   core     data/fonts/font_14.cuf in memory, read on the first get_font
//   fonts    slots 1 to 6, every one over that file for now
//   deferral the switch that lets text drawn without the at-once flag be
//            deferred to the UI manager's frame; there is no UI frame yet, so
//            draws happen at once and the flag is only recorded
//   recording, draws  test switch and the draws made while it is on
//
// One manager, ui_font_manager(). Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "zi_dudi/core/unistring.h"
#include "zi_dudi/display/pixel_format.h"

class CORE_FONT;
class DISPLAY_FONT;

class UI_FONT {
 public:
  UI_FONT() = default;
  explicit UI_FONT(const CORE_FONT* font) : core(font) {}
  UI_FONT(const UI_FONT&) = delete;
  UI_FONT& operator=(const UI_FONT&) = delete;
  ~UI_FONT();

  // The advances of the text's characters that have glyphs, minus the font's
  // trailing spacing; 0 for the empty text or a font without a table.
  int32_t text_width(const UNISTRING& text) const;
  // The advances of the characters that have a glyph.
  int32_t measure_text(const UNISTRING& text) const;
  // A glyph that draws or advances (not a control character).
  bool has_glyph(char16_t c) const;
  // Pixels from a line's top to its baseline.
  int32_t baseline() const;
  // Draws the text at (x, y + baseline) in the colour, inside the caller's
  // sprite drawing.
  void draw_text(int32_t x, int32_t y, const UNISTRING& text, const COLOUR& colour, uint8_t at_once,
                 uint8_t second_flag);
  // Destroys the glyph cache (before the display goes).
  void release_display_font();

  const CORE_FONT* core = nullptr;
  DISPLAY_FONT* display = nullptr;
};

// One draw_text call as recorded for tests.
struct UI_FONT_DRAW {
  const UI_FONT* font;
  int32_t x, y;  // y with the baseline added
  std::u16string text;
  COLOUR colour;
  uint8_t at_once;
  uint8_t deferred;  // the deferral switch on and the at-once flag clear
};

class UI_FONT_MANAGER {
 public:
  ~UI_FONT_MANAGER();
  // Slots 1 to 6; null outside them or when the font file cannot be read.
  UI_FONT* get_font(int32_t slot);
  // Destroys the fonts and the file (before the display goes; tests).
  void release();
  // The fonts' device resources: made when a mode acquires its display,
  // freed when it releases it (counted here; the glyphs stay on the file).
  void create_fonts();
  void release_fonts();

  CORE_FONT* core = nullptr;
  UI_FONT* fonts[6] = {};
  uint8_t deferral = 1;
  bool recording = false;
  std::vector<UI_FONT_DRAW> draws;
  int32_t device_fonts = 0;  // create_fonts minus release_fonts
};

UI_FONT_MANAGER& ui_font_manager();
