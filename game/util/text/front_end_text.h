// Text helpers of the front-end menus: measuring, splitting into separator
// and word runs, wrapping, aligned and shadowed drawing, a paragraph clipped
// to a box, an entry field with a caret, dot leaders, a caseless order and a
// byte-wise colour product. Drawing goes through the UI font and the sprite
// batcher's colour and clip rectangle, inside the caller's sprite drawing.
//
// Separators: space, underscore, zero-width space, tab, carriage return, line
// feed, '?', line and paragraph separators; line breaks: line feed, carriage
// return, line and paragraph separators. Drawing replaces characters the font
// has no glyph for by spaces first.
//
// Alignment codes: 0 and 3 left, 1 right, 4 centred. Other codes draw a
// shadowed label at x = 0, and a wrapped line at the x of the line before.
//
// The wrapped-paragraph drawer keeps its line list in a static array that
// lives until exit. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "zi_dudi/core/unistring.h"
#include "zi_dudi/display/pixel_format.h"

class UI_FONT;

// A run or a line: characters first .. end - 1, width in pixels, and flag 1
// on a separator run holding a line break.
struct UI_TEXT_RUN {
  int32_t first, end, width, flag;
  bool operator==(const UI_TEXT_RUN&) const = default;
};

int32_t ui_text_width(const UI_FONT& font, const UNISTRING& text);
int32_t ui_text_prefix_width(const UI_FONT& font, int32_t count, const UNISTRING& text);
// The character boundary nearest to the offset.
int32_t ui_text_index_at(const UI_FONT& font, int32_t x, const UNISTRING& text);
// out: as many dots as fit between the two texts in the width (none when the
// font's dot has no width).
void ui_text_dot_leader(UNISTRING& out, const UI_FONT& font, const UNISTRING& left, const UNISTRING& right,
                        int32_t width);
void ui_text_draw_shadowed(UI_FONT& font, int32_t x, int32_t y, int32_t box_width, const UNISTRING& text,
                           int32_t alignment);
void ui_text_draw_wrapped(UI_FONT& font, int32_t line_step, int32_t x, int32_t y, int32_t box_width,
                          int32_t box_height, const UNISTRING& text, int32_t alignment, int32_t y_offset);
// Splits into lines no wider than the width; answers the line count.
int32_t ui_text_wrap_lines(const UI_FONT& font, int32_t width, const UNISTRING& text, std::vector<UI_TEXT_RUN>& lines);
// Alternating separator runs (even positions) and word runs (odd), ending
// with a word run; either may be empty.
void ui_text_split_runs(const UI_FONT& font, const UNISTRING& text, std::vector<UI_TEXT_RUN>& runs);
// A one-line field; the scroll is adjusted so the caret stays in the box.
// colour: drawn in it instead of the sprite colour (null: the sprite colour).
void ui_text_draw_edit_field(UI_FONT& font, int32_t x, int32_t y, int32_t box_width, int32_t box_height,
                             const UNISTRING& text, int32_t caret, int32_t* scroll, bool show_caret,
                             const COLOUR* colour);
bool unistring_less_ignore_case(const UNISTRING& a, const UNISTRING& b);
void colour_modulate(COLOUR* out, const COLOUR& a, const COLOUR& b);
