// Fuzz target: the font file reader and what is done with a font it accepts.
//
// The input is a font file. A file the reader refuses must leave the stream
// where it began; an accepted one has every glyph's bitmap inside its block,
// so its kerning is built over a range the first header byte chooses and
// every glyph is blitted into a small view of each alpha format and into an
// 8888 view larger than the cell. The input stream is an in-memory
// INPUT_STREAM, so a read past the input is a finding.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "fuzz/fuzz_memory_stream.h"
#include "zi_dudi/display/core_font.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MEMORY_STREAM stream(data, size);
  uint16_t nominal = 0;
  CORE_FONT* font = create_core_font(stream, &nominal);
  if (font == nullptr) {
    if (stream.position() != 0) std::abort();
    return 0;
  }
  const uint16_t first = size > 0 ? data[0] : 0;
  font->build_kerning(first, 96, 128, size > 1 ? data[1] % 4 : 0, 0);
  std::vector<uint8_t> small(4 * 5 * 4);
  std::vector<uint8_t> large(4 * 300 * 300);
  for (uint32_t c = 0; c < CORE_FONT_MAP_SIZE; ++c) {
    if (font->glyph_of(c) == nullptr) continue;
    for (PIXEL_FORMAT format : {PIXEL_FORMAT_1555, PIXEL_FORMAT_4444, PIXEL_FORMAT_8888, PIXEL_FORMAT_GREY}) {
      PIXEL_RECT rect{small.data(), 5, 4, 5 * 4};
      font->blit_glyph(IMAGE_VIEW{&rect, format}, c);
    }
    PIXEL_RECT rect{large.data(), 300, 300, 300 * 4};
    font->blit_glyph(IMAGE_VIEW{&rect, PIXEL_FORMAT_8888}, c);
    if (font->has_kerning(c, first)) font->kerning_entry(c, first);
  }
  destroy_core_font(font);
  return 0;
}
