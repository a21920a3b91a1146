#include "game/ui/framework/ui_font_stand_in.h"

void UI_FONT::set_advance(char16_t c, int32_t advance) {
  advances[c] = advance;
  has_table = true;
}

bool UI_FONT::has_glyph(char16_t c) const { return advances.count(c) != 0; }

int32_t UI_FONT::measure_text(const UNISTRING& text) const {
  int32_t width = 0;
  for (int i = 0; i < text.length(); ++i) {
    const auto found = advances.find(text.char_at(i));
    if (found != advances.end()) width += found->second;
  }
  return width;
}

int32_t UI_FONT::text_width(const UNISTRING& text) const {
  if (!has_table || text.length() == 0) return 0;
  return measure_text(text) - trailing_spacing;
}
