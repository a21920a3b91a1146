#include "game/util/text/front_end_text.h"

#include <algorithm>

#include "game/ui/framework/ui_font_stand_in.h"
#include "zi_dudi/display/display_sprites.h"

namespace {

bool is_line_break(char16_t c) { return c == u'\n' || c == u'\r' || c == u'\u2028' || c == u'\u2029'; }

bool is_separator(char16_t c) {
  return c == u' ' || c == u'_' || c == u'\u200B' || c == u'\t' || c == u'?' || is_line_break(c);
}

// The text with the characters the font cannot show replaced by spaces.
UNISTRING drawable(const UI_FONT& font, const UNISTRING& text) {
  UNISTRING copy = UNISTRING::construct_copy(text);
  if (copy.length() == 0) return copy;
  char16_t* chars = copy.writable_chars();
  for (int i = 0; i < copy.length(); ++i) {
    if (!font.has_glyph(chars[i])) chars[i] = u' ';
  }
  return copy;
}

int32_t run_width(const UI_FONT& font, const UNISTRING& text, int32_t first, int32_t end) {
  return end > first ? ui_text_width(font, text.substring(first, end - first)) : 0;
}

// The shadow at (x - 2, y + 2) in black with the colour's alpha, then the text.
void draw_with_shadow(UI_FONT& font, int32_t x, int32_t y, const UNISTRING& text) {
  const COLOUR colour = sprite_get_colour();
  font.draw_text(x - 2, y + 2, text, COLOUR{0, 0, 0, colour.alpha}, 1, 0);
  font.draw_text(x, y, text, colour, 1, 0);
}

// The x of a text of the width aligned in the box; `otherwise` for another code.
int32_t aligned_x(int32_t alignment, int32_t x, int32_t box_width, int32_t width, int32_t otherwise) {
  switch (alignment) {
    case 0:
    case 3: return x;
    case 1: return x + box_width - width;
    case 4: return x + (box_width - width) / 2;
    default: return otherwise;
  }
}

std::vector<UI_TEXT_RUN>& paragraph_lines() {
  static std::vector<UI_TEXT_RUN> lines = [] {
    std::vector<UI_TEXT_RUN> made;
    made.reserve(8);
    return made;
  }();
  return lines;
}

}  // namespace

int32_t ui_text_width(const UI_FONT& font, const UNISTRING& text) {
  const UNISTRING a(u"A");
  return font.measure_text(UNISTRING::concatenate(a, text)) - font.measure_text(a);
}

int32_t ui_text_prefix_width(const UI_FONT& font, int32_t count, const UNISTRING& text) {
  if (count <= 0) return 0;
  if (count >= text.length()) return ui_text_width(font, text);
  return ui_text_width(font, text.substring(0, count));
}

int32_t ui_text_index_at(const UI_FONT& font, int32_t x, const UNISTRING& text) {
  const int32_t length = text.length();
  if (ui_text_width(font, text) < x) return length;
  for (int32_t k = length; k >= 0; --k) {
    const int32_t at = ui_text_prefix_width(font, k, text);
    if (at >= x) continue;
    if (k == length) return k;
    const int32_t next = ui_text_prefix_width(font, k + 1, text);
    return next - x < x - at ? k + 1 : k;
  }
  return 0;
}

void ui_text_dot_leader(UNISTRING& out, const UI_FONT& font, const UNISTRING& left, const UNISTRING& right,
                        int32_t width) {
  const int32_t dot = ui_text_width(font, UNISTRING(u"."));
  const int32_t room = width - ui_text_width(font, left) - ui_text_width(font, right);
  const int32_t count = dot > 0 && room > 0 ? room / dot : 0;
  out = UNISTRING::construct_repeated(u'.', count);
}

void ui_text_draw_shadowed(UI_FONT& font, int32_t x, int32_t y, int32_t box_width, const UNISTRING& text,
                           int32_t alignment) {
  const UNISTRING shown = drawable(font, text);
  draw_with_shadow(font, aligned_x(alignment, x, box_width, ui_text_width(font, shown), 0), y, shown);
}

void ui_text_split_runs(const UI_FONT& font, const UNISTRING& text, std::vector<UI_TEXT_RUN>& runs) {
  runs.clear();
  const int32_t length = text.length();
  int32_t at = 0;
  for (;;) {
    const int32_t separators = at;
    int32_t flag = 0;
    while (at < length && is_separator(text.char_at(at))) {
      if (is_line_break(text.char_at(at++))) {
        flag = 1;
        break;
      }
    }
    runs.push_back(UI_TEXT_RUN{separators, at, flag != 0 ? 1 : run_width(font, text, separators, at), flag});
    const int32_t word = at;
    while (at < length && !is_separator(text.char_at(at))) ++at;
    runs.push_back(UI_TEXT_RUN{word, at, run_width(font, text, word, at), 0});
    if (at >= length) break;
  }
}

int32_t ui_text_wrap_lines(const UI_FONT& font, int32_t width, const UNISTRING& text, std::vector<UI_TEXT_RUN>& lines) {
  std::vector<UI_TEXT_RUN> runs;
  ui_text_split_runs(font, text, runs);
  for (UI_TEXT_RUN& run : runs) run.width = std::min(run.width, width);
  lines.clear();
  int32_t start = 0;
  int32_t line_width = 0;
  for (size_t i = 0; i < runs.size(); ++i) {
    const UI_TEXT_RUN& run = runs[i];
    const bool word = (i & 1) != 0;
    const int32_t grown = line_width + run.width;
    if (grown > width) {
      if (word) {
        const UI_TEXT_RUN& separator = runs[i - 1];
        lines.push_back(UI_TEXT_RUN{start, separator.first, line_width - separator.width, 0});
        start = run.first;
        line_width = 0;
        --i;  // the word again, on the new line
      } else {
        lines.push_back(UI_TEXT_RUN{start, run.first, line_width, 0});
        start = run.end;
        line_width = 0;
      }
    } else if (!word && run.flag != 0) {
      lines.push_back(UI_TEXT_RUN{start, run.first, line_width, 0});
      start = run.end;
      line_width = 0;
    } else {
      line_width = grown;
    }
  }
  const UI_TEXT_RUN& last = runs.back();
  if ((runs.size() & 1) == 0) {
    lines.push_back(UI_TEXT_RUN{start, last.end, line_width, 0});
  } else {
    lines.push_back(UI_TEXT_RUN{start, last.first, line_width - last.width, 0});
  }
  return static_cast<int32_t>(lines.size());
}

void ui_text_draw_wrapped(UI_FONT& font, int32_t line_step, int32_t x, int32_t y, int32_t box_width,
                          int32_t box_height, const UNISTRING& text, int32_t alignment, int32_t y_offset) {
  const UNISTRING shown = drawable(font, text);
  std::vector<UI_TEXT_RUN>& lines = paragraph_lines();
  ui_text_wrap_lines(font, box_width - 16, shown, lines);
  sprite_push_clip_rect(SPRITE_RECT{x, y, box_width, box_height});
  int32_t line_x = 0;
  for (size_t k = 0; k < lines.size(); ++k) {
    const UI_TEXT_RUN& line = lines[k];
    line_x = aligned_x(alignment, x, box_width, line.width, line_x);
    draw_with_shadow(font, line_x, y + static_cast<int32_t>(k) * line_step + y_offset,
                     shown.substring(line.first, line.end - line.first));
  }
  sprite_pop_clip_rect();
}

void ui_text_draw_edit_field(UI_FONT& font, int32_t x, int32_t y, int32_t box_width, int32_t box_height,
                             const UNISTRING& text, int32_t caret, int32_t* scroll, bool show_caret,
                             const COLOUR* colour) {
  const UNISTRING shown = drawable(font, text);
  const int32_t caret_x = ui_text_prefix_width(font, caret, shown);
  if (*scroll + caret_x - 2 < 0) {
    *scroll = 2 - caret_x;
  } else if (*scroll + caret_x - 2 > box_width) {
    *scroll = box_width - caret_x + 2;
  }
  sprite_push_clip_rect(SPRITE_RECT{x - 2, y - 2, box_width + 4, box_height + 4});
  const COLOUR saved = sprite_get_colour();
  const COLOUR drawn = colour != nullptr ? *colour : saved;
  font.draw_text(x + *scroll, y, shown, drawn, 1, 0);
  if (show_caret) font.draw_text(x + caret_x + *scroll - 2, y - 1, UNISTRING(u"|"), drawn, 1, 0);
  if (colour != nullptr) sprite_set_colour(saved);
  sprite_pop_clip_rect();
}

bool unistring_less_ignore_case(const UNISTRING& a, const UNISTRING& b) {
  for (int i = 0;; ++i) {
    if (i >= b.length()) return false;
    if (i >= a.length()) return true;
    auto fold = [](char16_t c) {
      const auto low = static_cast<uint8_t>(c & 0xFF);
      return low >= 'a' && low <= 'z' ? static_cast<uint8_t>(low - 32) : low;
    };
    const uint8_t left = fold(a.char_at(i));
    const uint8_t right = fold(b.char_at(i));
    if (left != right) return left < right;
  }
}

void colour_modulate(COLOUR* out, const COLOUR& a, const COLOUR& b) {
  const auto product = [](uint8_t x, uint8_t y) { return static_cast<uint8_t>((x * y) >> 8); };
  *out = COLOUR{product(a.blue, b.blue), product(a.green, b.green), product(a.red, b.red), product(a.alpha, b.alpha)};
}
