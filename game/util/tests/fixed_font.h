// A UI font over a font file made in memory: every character below 128 and
// the zero-width space have a glyph of the advances given (no bitmaps), the
// rest none; the file's spacing is the trailing spacing a width leaves out.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <utility>

#include "game/ui/framework/ui_font_stand_in.h"
#include "zi_dudi/display/core_font.h"

struct FIXED_FONT {
  FIXED_FONT(int8_t advance, int16_t spacing, std::initializer_list<std::pair<char16_t, int8_t>> others = {}) {
    core.spacing = spacing;
    core.ascent = 11;
    core.character_map.assign(CORE_FONT_MAP_SIZE, CORE_FONT_NO_GLYPH);
    const auto add = [this](char16_t c, int8_t width) {
      core.character_map[c] = static_cast<uint16_t>(core.metrics.size());
      core.metrics.push_back(CORE_FONT_GLYPH{-128, width, 0, 0});
      core.offsets.push_back(0);
    };
    for (char16_t c = 32; c < 128; ++c) add(c, advance);
    for (char16_t c : {u'\t', u'\n', u'\r'}) add(c, advance);
    add(u'\u200B', 0);
    for (const auto& [c, width] : others) {
      if (core.character_map[c] != CORE_FONT_NO_GLYPH) {
        core.metrics[core.character_map[c]].advance = width;
      } else {
        add(c, width);
      }
    }
    core.glyph_count = static_cast<uint16_t>(core.metrics.size());
  }
  FIXED_FONT(const FIXED_FONT&) = delete;
  FIXED_FONT& operator=(const FIXED_FONT&) = delete;

  CORE_FONT core;
  UI_FONT font{&core};
};
