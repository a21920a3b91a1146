#include "tools/font_gen/font_gen.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "zi_dudi/display/core_font.h"
#include "zi_dudi/display/texture_font.h"

namespace {

void put16(std::vector<uint8_t>& out, uint32_t value) {
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t value) {
  put16(out, value & 0xFFFF);
  put16(out, value >> 16);
}

constexpr uint32_t LINE_SEPARATOR = 0x2028;

// One glyph of a font file: metrics and coverage at the file's scale.
struct FILE_GLYPH {
  int8_t top = 0;
  int8_t advance = 0;
  uint8_t width = 0;
  uint8_t height = 0;
  std::vector<uint8_t> bits;
};

FILE_GLYPH scaled(const FONT_GEN_GLYPH& g, int32_t k) {
  FILE_GLYPH out;
  out.top = static_cast<int8_t>(g.top * k);
  out.advance = static_cast<int8_t>((g.width + 1) * k);
  out.width = static_cast<uint8_t>(g.width * k);
  out.height = static_cast<uint8_t>(static_cast<int32_t>(g.rows.size()) * k);
  for (int32_t y = 0; y < out.height; ++y) {
    for (int32_t x = 0; x < out.width; ++x) out.bits.push_back(g.rows[static_cast<size_t>(y / k)][static_cast<size_t>(x / k)]);
  }
  return out;
}

}  // namespace

std::vector<uint8_t> font_gen_font_file(int32_t size) {
  const int32_t k = std::max(1, size / 7);
  std::map<uint32_t, FILE_GLYPH> glyphs;
  for (const FONT_GEN_GLYPH& g : font_gen_glyphs()) glyphs[g.character] = scaled(g, k);
  // Blanks advance only; control characters are handled by the text code.
  glyphs[' '] = FILE_GLYPH{-128, static_cast<int8_t>(4 * k), 0, 0, {}};
  glyphs[0xA0] = glyphs[' '];
  for (uint32_t control : {9u, 10u, 13u, LINE_SEPARATOR}) glyphs[control] = FILE_GLYPH{0, -128, 0, 0, {}};

  int32_t cell_width = 0, cell_height = 0;
  uint32_t bitmap_bytes = 0;
  for (const auto& [character, g] : glyphs) {
    cell_width = std::max<int32_t>(cell_width, g.width);
    cell_height = std::max<int32_t>(cell_height, g.height);
    bitmap_bytes += static_cast<uint32_t>(g.bits.size());
  }
  std::vector<uint8_t> out = {'V', 'F', 'N', 'T'};
  put16(out, 1);                                     // first word
  put16(out, static_cast<uint32_t>(size));           // nominal size
  put16(out, static_cast<uint32_t>(12 * k));         // line height
  put16(out, 0);
  put16(out, 0);
  put16(out, static_cast<uint32_t>(9 * k));          // ascent
  put16(out, static_cast<uint16_t>(-2 * k));         // descent
  put16(out, 0);
  put16(out, static_cast<uint32_t>(k));              // spacing
  put16(out, static_cast<uint32_t>(cell_width));
  put16(out, static_cast<uint32_t>(cell_height));
  put16(out, static_cast<uint32_t>(glyphs.size()));
  put32(out, bitmap_bytes);
  std::vector<uint16_t> map(CORE_FONT_MAP_SIZE, CORE_FONT_NO_GLYPH);
  uint16_t index = 0;
  for (const auto& entry : glyphs) map[entry.first] = index++;
  for (uint16_t m : map) put16(out, m);
  for (const auto& [character, g] : glyphs) {
    out.push_back(static_cast<uint8_t>(g.top));
    out.push_back(static_cast<uint8_t>(g.advance));
    out.push_back(g.width);
    out.push_back(g.height);
  }
  uint32_t offset = 0;
  for (const auto& [character, g] : glyphs) {
    put32(out, offset);
    offset += static_cast<uint32_t>(g.bits.size());
  }
  for (const auto& [character, g] : glyphs) out.insert(out.end(), g.bits.begin(), g.bits.end());
  return out;
}

std::string font_gen_debug_font_source() {
  constexpr uint32_t side = DEBUG_FONT_SIZE;
  constexpr int32_t baseline = 16;  // from the line's top
  std::map<uint32_t, FONT_GEN_GLYPH> designed;
  for (const FONT_GEN_GLYPH& g : font_gen_glyphs()) designed[g.character] = g;
  std::vector<uint32_t> pixels(side * side, 0x00FFFFFFu);
  std::vector<TEXTURE_FONT_GLYPH> records(DEBUG_FONT_GLYPH_COUNT, TEXTURE_FONT_GLYPH{0, 0, 0, 0, 0, 0, 0, 0, 0});
  // Shelves of glyphs sorted by height (tallest first), one texel apart and
  // one from the edges, so that bilinear sampling never reaches a neighbour.
  std::vector<uint32_t> order;
  for (uint32_t i = 0; i < DEBUG_FONT_GLYPH_COUNT; ++i) {
    if (designed.count(DEBUG_FONT_FIRST_CHAR + i) != 0) order.push_back(i);
  }
  std::stable_sort(order.begin(), order.end(), [&designed](uint32_t a, uint32_t b) {
    return designed[DEBUG_FONT_FIRST_CHAR + a].rows.size() > designed[DEBUG_FONT_FIRST_CHAR + b].rows.size();
  });
  uint32_t x = 1, y = 1, shelf = 0;
  for (uint32_t i : order) {
    const FONT_GEN_GLYPH& g = designed[DEBUG_FONT_FIRST_CHAR + i];
    const uint32_t w = static_cast<uint32_t>(g.width), h = static_cast<uint32_t>(g.rows.size());
    if (x + w + 1 > side) {
      x = 1;
      y += shelf + 1;
      shelf = 0;
    }
    if (y + h + 1 > side) return std::string();  // the design no longer fits the atlas
    for (uint32_t r = 0; r < h; ++r) {
      for (uint32_t c = 0; c < w; ++c) {
        if (g.rows[r][c] != 0) pixels[(y + r) * side + x + c] = 0xFFFFFFFFu;
      }
    }
    records[i] = TEXTURE_FONT_GLYPH{static_cast<float>(x) / side,     static_cast<float>(x + w) / side,
                                    static_cast<float>(y) / side,     static_cast<float>(y + h) / side,
                                    static_cast<int8_t>(w),           static_cast<int8_t>(h),
                                    static_cast<int8_t>(w + 1),       0,
                                    static_cast<int8_t>(baseline - g.top)};
    x += w + 1;
    shelf = std::max(shelf, h);
  }
  std::string text =
      "// Made by tools/font_gen (font_gen debug_source): do not edit. The built-in\n"
      "// debug font's atlas, white with the glyphs' shape in alpha, and its glyph\n"
      "// records from \"!\" on; characters the design lacks have width 0.\n"
      "#include \"zi_dudi/display/texture_font.h\"\n\n"
      "const uint32_t DEBUG_FONT_PIXELS[DEBUG_FONT_SIZE * DEBUG_FONT_SIZE] = {\n";
  char line[160];
  for (size_t i = 0; i < pixels.size(); i += 8) {
    std::snprintf(line, sizeof line, "    0x%08X, 0x%08X, 0x%08X, 0x%08X, 0x%08X, 0x%08X, 0x%08X, 0x%08X,\n",
                  pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3], pixels[i + 4], pixels[i + 5], pixels[i + 6],
                  pixels[i + 7]);
    text += line;
  }
  text += "};\n\nconst TEXTURE_FONT_GLYPH DEBUG_FONT_GLYPHS[DEBUG_FONT_GLYPH_COUNT] = {\n";
  for (uint32_t i = 0; i < DEBUG_FONT_GLYPH_COUNT; ++i) {
    const TEXTURE_FONT_GLYPH& r = records[i];
    std::snprintf(line, sizeof line, "    {%#.9gf, %#.9gf, %#.9gf, %#.9gf, %d, %d, %d, %d, %d},  // %u\n", r.u0, r.u1, r.v0,
                  r.v1, r.width, r.height, r.advance, r.x_offset, r.y_offset, DEBUG_FONT_FIRST_CHAR + i);
    text += line;
  }
  text += "};\n";
  return text;
}

namespace {

bool write_file(const char* path, const void* bytes, size_t size) {
  FILE* file = std::fopen(path, "wb");
  if (file == nullptr) return false;
  const bool ok = std::fwrite(bytes, 1, size, file) == size;
  return std::fclose(file) == 0 && ok;
}

}  // namespace

int font_gen_run(int argc, const char* const* argv) {
  if (argc == 4 && std::string(argv[1]) == "font") {
    const int32_t size = std::atoi(argv[2]);
    if (size < 1 || size > 70) {
      std::fprintf(stderr, "font_gen: size %s is not 1-70\n", argv[2]);
      return 2;
    }
    const std::vector<uint8_t> bytes = font_gen_font_file(size);
    if (write_file(argv[3], bytes.data(), bytes.size())) return 0;
  } else if (argc == 3 && std::string(argv[1]) == "debug_source") {
    const std::string text = font_gen_debug_font_source();
    if (text.empty()) {
      std::fprintf(stderr, "font_gen: the design does not fit the 128 x 128 atlas\n");
      return 1;
    }
    if (write_file(argv[2], text.data(), text.size())) return 0;
  } else {
    std::fprintf(stderr, "usage: font_gen font <size> <out.cuf> | font_gen debug_source <out.cpp>\n");
    return 2;
  }
  std::fprintf(stderr, "font_gen: cannot write %s\n", argv[argc - 1]);
  return 1;
}
