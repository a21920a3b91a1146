#include "zi_dudi/display/core_font.h"

#include <algorithm>

#include "zi_dudi/core/core_memory.h"
#include "zi_dudi/core/input_file.h"

namespace {

uint16_t u16_at(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
int16_t i16_at(const uint8_t* p) { return static_cast<int16_t>(u16_at(p)); }
uint32_t u32_at(const uint8_t* p) {
  return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

bool read_exact(INPUT_STREAM& stream, void* destination, uint64_t count) {
  return count <= UINT32_MAX && stream.read(destination, static_cast<uint32_t>(count)) == count;
}

// Row spans of one glyph for the kerning: start column and length of the
// columns at or above the threshold, (0, 0) for an empty row.
struct SPAN {
  int32_t start = 0;
  int32_t length = 0;
};

struct PROFILE {
  int32_t top = 0;
  int32_t rows = 0;  // 0: no profile
  std::vector<SPAN> spans;
};

}  // namespace

const CORE_FONT_GLYPH* CORE_FONT::glyph_of(uint32_t character) const {
  if (character >= CORE_FONT_MAP_SIZE || character_map.empty()) return nullptr;
  const uint16_t index = character_map[character];
  return index < glyph_count ? &metrics[index] : nullptr;
}

const uint8_t* CORE_FONT::bitmap_of(uint32_t character) const {
  if (glyph_of(character) == nullptr) return nullptr;
  return bitmaps.data() + offsets[character_map[character]];
}

bool CORE_FONT::has_kerning(uint32_t character, uint32_t next) const {
  return !kerning.empty() && character >= kerning_first && character < uint32_t{kerning_first} + kerning_count &&
         next >= kerning_first && next < uint32_t{kerning_first} + kerning_count;
}

int32_t CORE_FONT::kerning_entry(uint32_t character, uint32_t next) const {
  return kerning[size_t{character - kerning_first} * kerning_count + (next - kerning_first)];
}

void CORE_FONT::build_kerning(uint16_t first, uint16_t count, uint8_t threshold, int32_t spread, int32_t extra) {
  // 1.
  kerning.assign(size_t{count} * count, 0);
  kerning_first = first;
  kerning_count = count;
  const int32_t spacing_byte = static_cast<int8_t>(spacing & 0xFF);
  std::vector<PROFILE> profiles(count);
  for (uint32_t i = 0; i < count; ++i) {
    const CORE_FONT_GLYPH* glyph = glyph_of(first + i);
    if (glyph == nullptr || glyph->width == 0) continue;
    const uint8_t* bits = bitmap_of(first + i);
    PROFILE& p = profiles[i];
    p.top = glyph->top;
    p.rows = glyph->height;
    p.spans.assign(std::max<size_t>(glyph->height, static_cast<size_t>(std::max<int16_t>(cell_height, 0))) + 1, SPAN{});
    for (int32_t r = 0; r < glyph->height; ++r) {
      const uint8_t* row = bits + size_t(r) * glyph->width;
      int32_t left = -1, right = -1;
      for (int32_t c = 0; c < glyph->width; ++c) {
        if (row[c] < threshold) continue;
        if (left < 0) left = c;
        right = c;
      }
      if (left >= 0) p.spans[r] = SPAN{left, right - left + 1};
    }
  }
  // 2. Each pass widens every profile one row downward.
  for (int32_t pass = 0; pass < spread; ++pass) {
    for (PROFILE& p : profiles) {
      if (p.rows == 0) continue;
      if (p.rows + 1 <= cell_height && static_cast<size_t>(p.rows) < p.spans.size()) ++p.rows;
      for (int32_t r = p.rows - 1; r >= 1; --r) {
        SPAN& a = p.spans[r];
        const SPAN& b = p.spans[r - 1];
        const int32_t start = std::min(a.start, b.start);
        const int32_t end = std::max(a.start + a.length, b.start + b.length);
        a = SPAN{start, end - start};
      }
    }
  }
  // 3.
  for (uint32_t a = 0; a < count; ++a) {
    const CORE_FONT_GLYPH* glyph = glyph_of(first + a);
    if (glyph == nullptr) continue;
    const PROFILE& pa = profiles[a];
    for (uint32_t b = 0; b < count; ++b) {
      const PROFILE& pb = profiles[b];
      int32_t value;
      if (pa.rows == 0) {
        value = glyph->advance;
      } else if (pb.rows == 0 || pb.top <= pa.top - pa.rows || pa.top <= pb.top - pb.rows) {
        value = glyph->advance - spacing_byte;
      } else {
        int32_t widest = 0;
        const int32_t low = std::max(pa.top - pa.rows, pb.top - pb.rows) + 1;
        for (int32_t y = std::min(pa.top, pb.top); y >= low; --y) {
          const SPAN& sa = pa.spans[static_cast<size_t>(pa.top - y)];
          const SPAN& sb = pb.spans[static_cast<size_t>(pb.top - y)];
          if (sa.length == 0 || sb.length == 0) continue;
          widest = std::max(widest, sa.start + sa.length - sb.start);
        }
        value = spacing_byte + extra + widest;
      }
      kerning[size_t{a} * count + b] = static_cast<int8_t>(value);
    }
  }
}

void CORE_FONT::blit_glyph(IMAGE_VIEW view, uint32_t character) const {
  const CORE_FONT_GLYPH* glyph = glyph_of(character);
  if (glyph == nullptr || !view.valid()) return;
  const uint8_t* bits = bitmap_of(character);
  const uint32_t width = std::min<uint32_t>(glyph->width, view.width());
  const uint32_t height = std::min<uint32_t>(glyph->height, view.height());
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      const uint8_t c = bits[size_t{y} * glyph->width + x];
      uint8_t* pixel = view.pixel(x, y);
      switch (view.format) {
        case PIXEL_FORMAT_1555: pixel[1] = static_cast<uint8_t>((pixel[1] & 0x7F) | (c & 0x80)); break;
        case PIXEL_FORMAT_4444: pixel[1] = static_cast<uint8_t>((pixel[1] & 0x0F) | (c & 0xF0)); break;
        case PIXEL_FORMAT_8888: pixel[3] = c; break;
        case PIXEL_FORMAT_GREY: pixel[0] = c; break;
        default: return;
      }
    }
  }
}

CORE_FONT* create_core_font(INPUT_STREAM& stream, uint16_t* nominal_size) {
  if (!stream.is_open()) return nullptr;
  const uint32_t start = stream.position();
  uint8_t header[CORE_FONT_HEADER_SIZE];
  CORE_FONT* font = nullptr;
  bool ok = read_exact(stream, header, sizeof header);
  if (ok) {
    font = HF_NEW(CORE_FONT);
    font->first_word = u16_at(header + 4);
    font->nominal_size = u16_at(header + 6);
    font->line_height = i16_at(header + 8);
    font->unused_words[0] = i16_at(header + 10);
    font->unused_words[1] = i16_at(header + 12);
    font->ascent = i16_at(header + 14);
    font->descent = i16_at(header + 16);
    font->unused_word = i16_at(header + 18);
    font->spacing = i16_at(header + 20);
    font->cell_width = i16_at(header + 22);
    font->cell_height = i16_at(header + 24);
    font->glyph_count = u16_at(header + 26);
    font->bitmap_bytes = u32_at(header + 28);
    // The tables and the bitmap block must be in the stream before anything
    // is allocated from the counts.
    const uint64_t tables = uint64_t{CORE_FONT_MAP_SIZE} * 2 + uint64_t{font->glyph_count} * 8 + font->bitmap_bytes;
    ok = tables <= stream.bytes_left();
  }
  if (ok) {
    std::vector<uint8_t> bytes(size_t{CORE_FONT_MAP_SIZE} * 2);
    ok = read_exact(stream, bytes.data(), bytes.size());
    font->character_map.resize(CORE_FONT_MAP_SIZE);
    for (uint32_t c = 0; ok && c < CORE_FONT_MAP_SIZE; ++c) font->character_map[c] = u16_at(&bytes[2 * c]);
    const uint32_t n = font->glyph_count;
    bytes.resize(size_t{n} * 8);
    ok = ok && read_exact(stream, bytes.data(), bytes.size());
    font->metrics.resize(n);
    font->offsets.resize(n);
    for (uint32_t g = 0; ok && g < n; ++g) {
      const uint8_t* m = &bytes[4 * g];
      font->metrics[g] = CORE_FONT_GLYPH{static_cast<int8_t>(m[0]), static_cast<int8_t>(m[1]), m[2], m[3]};
      font->offsets[g] = u32_at(&bytes[4 * n + 4 * g]);
      const uint64_t end = uint64_t{font->offsets[g]} + uint32_t{m[2]} * m[3];
      ok = end <= font->bitmap_bytes;
    }
    font->bitmaps.resize(font->bitmap_bytes);
    ok = ok && read_exact(stream, font->bitmaps.data(), font->bitmap_bytes);
  }
  if (!ok) {
    HF_DELETE(font);
    stream.seek(start);
    return nullptr;
  }
  if (nominal_size != nullptr) *nominal_size = font->nominal_size;
  return font;
}

void destroy_core_font(CORE_FONT* font) { HF_DELETE(font); }
