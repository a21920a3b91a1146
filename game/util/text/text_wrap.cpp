#include "game/util/text/text_wrap.h"

#include "game/ui/framework/ui_font_stand_in.h"

namespace {

bool is_break(char16_t c) { return c == u' ' || c == u'\u200B'; }

}  // namespace

void wrap_text(DYNAMIC_ARRAY<UNISTRING>& lines, const UNISTRING& text, uint32_t width, const UI_FONT& font) {
  UNISTRING rest = UNISTRING::construct_copy(text);
  while (rest.length() > 0) {
    int first = 0;
    while (first < rest.length() && is_break(rest.char_at(first))) ++first;
    if (first == rest.length()) return;
    int last = rest.length() - 1;
    while (is_break(rest.char_at(last))) --last;

    int word_end = first;
    int last_break = first;
    int last_word_character = first;
    bool broke = false;
    for (int k = first; k <= last; ++k) {
      const int32_t candidate = font.text_width(rest.substring(first, k - first + 1));
      if (candidate > 0 && static_cast<uint32_t>(candidate) > width && last_break > word_end) {
        lines.append(rest.substring(first, word_end - first + 1));
        rest = rest.substring(last_break, last - last_break + 1);
        broke = true;
        break;
      }
      if (is_break(rest.char_at(k))) {
        last_break = k;
        if (last_word_character == k - 1) word_end = k - 1;
      } else {
        last_word_character = k;
      }
    }
    if (!broke) {
      lines.append(rest.substring(first, last - first + 1));
      return;
    }
  }
}
