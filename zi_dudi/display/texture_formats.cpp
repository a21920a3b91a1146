#include "zi_dudi/display/texture_formats.h"

namespace {

constexpr PIXEL_FORMAT F555 = PIXEL_FORMAT_555, F565 = PIXEL_FORMAT_565, F1555 = PIXEL_FORMAT_1555,
                       F4444 = PIXEL_FORMAT_4444, F888 = PIXEL_FORMAT_888, F8888 = PIXEL_FORMAT_8888,
                       FX888 = PIXEL_FORMAT_X888, FGREY = PIXEL_FORMAT_GREY, END = PIXEL_FORMAT_COUNT;

}  // namespace

const PIXEL_FORMAT texture_format_fallback_table[PIXEL_FORMAT_COUNT + 1][9] = {
    {F555, F1555, F565, F4444, F888, FX888, F8888, FGREY, END},
    {F565, F555, F1555, F4444, F888, F8888, FX888, FGREY, END},
    {F1555, F4444, F8888, F565, F555, F888, FX888, FGREY, END},
    {F4444, F8888, F1555, F565, F555, F888, FX888, FGREY, END},
    {F888, FX888, F8888, F565, F555, F1555, F4444, FGREY, END},
    {F8888, F4444, F1555, F888, FX888, F565, F555, FGREY, END},
    {FX888, F888, F8888, F565, F555, F1555, F4444, FGREY, END},
    {FGREY, F555, F888, FX888, F4444, F8888, F1555, F565, END},
    {PIXEL_FORMAT_DXT1, END, END, END, END, END, END, END, END},
    {PIXEL_FORMAT_DXT2, END, END, END, END, END, END, END, END},
    {PIXEL_FORMAT_DXT3, END, END, END, END, END, END, END, END},
    {PIXEL_FORMAT_DXT4, END, END, END, END, END, END, END, END},
    {PIXEL_FORMAT_DXT5, END, END, END, END, END, END, END, END},
    {F555, F1555, F565, F4444, END, END, END, END, END},
};

const PIXEL_FORMAT* texture_format_fallback(PIXEL_FORMAT format) {
  return texture_format_fallback_table[format >= 0 && format <= PIXEL_FORMAT_COUNT ? format : PIXEL_FORMAT_COUNT];
}

PIXEL_FORMAT texture_format_choose(PIXEL_FORMAT format) {
  for (const PIXEL_FORMAT* entry = texture_format_fallback(format); *entry != PIXEL_FORMAT_COUNT; ++entry) {
    if (display_is_texture_format_supported(*entry)) return *entry;
  }
  return PIXEL_FORMAT_COUNT;
}
