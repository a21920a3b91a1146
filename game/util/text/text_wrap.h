// Word wrapping of 16-bit text to a width in pixels in a UI font, breaking
// only between words. The loading and transition screens wrap their texts to
// 1024 pixels and draw the lines centred.
//
// Break characters: blank (U+0020) and zero-width space (U+200B); every other
// character, tab and line feed included, belongs to a word. Each line begins
// and ends with a word character; the breaks between lines are dropped; a
// word wider than the width alone stays whole on a line of its own.
#pragma once

#include <cstdint>

#include "zi_dudi/core/unistring.h"
#include "zi_dudi/hf_include/dynamic_array.h"

class UI_FONT;

// Appends the lines of text to lines (the caller owns the array and its
// lines). Every candidate line is measured with UI_FONT::text_width.
void wrap_text(DYNAMIC_ARRAY<UNISTRING>& lines, const UNISTRING& text, uint32_t width, const UI_FONT& font);
