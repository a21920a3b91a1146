#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/sys/tests/test_folder.h"
#include "zi_dudi/core/input_file.h"
#include "zi_dudi/display/core_font.h"

namespace {

struct TEST_GLYPH {
  uint16_t character;
  int8_t top, advance;
  uint8_t width, height;
  std::vector<uint8_t> bits;
};

void put16(std::string& out, uint32_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}
void put32(std::string& out, uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}

// A font file of these glyphs (spacing 1, cell 3 x 3 unless given).
std::string font_file(const std::vector<TEST_GLYPH>& glyphs, int16_t cell_height = 3) {
  std::string out = "TEST";
  uint32_t bitmap_bytes = 0;
  for (const TEST_GLYPH& g : glyphs) bitmap_bytes += static_cast<uint32_t>(g.bits.size());
  for (uint32_t word : {1u, 9u, 12u, 0u, 0u, 7u, 0xFFFEu, 0u, 1u, 3u}) put16(out, word);
  put16(out, static_cast<uint16_t>(cell_height));
  put16(out, static_cast<uint32_t>(glyphs.size()));
  put32(out, bitmap_bytes);
  std::vector<uint16_t> map(65536, 0xFFFF);
  for (size_t i = 0; i < glyphs.size(); ++i) map[glyphs[i].character] = static_cast<uint16_t>(i);
  for (uint16_t m : map) put16(out, m);
  for (const TEST_GLYPH& g : glyphs) {
    out += static_cast<char>(g.top);
    out += static_cast<char>(g.advance);
    out += static_cast<char>(g.width);
    out += static_cast<char>(g.height);
  }
  uint32_t offset = 0;
  for (const TEST_GLYPH& g : glyphs) {
    put32(out, offset);
    offset += static_cast<uint32_t>(g.bits.size());
  }
  for (const TEST_GLYPH& g : glyphs) out.append(g.bits.begin(), g.bits.end());
  return out;
}

const std::vector<TEST_GLYPH> GLYPHS = {
    {'A', 2, 4, 3, 2, {255, 255, 255, 255, 0, 0}},
    {'B', 2, 3, 2, 2, {0, 255, 255, 255}},
    {'C', 5, 2, 1, 1, {200}},
};

class CoreFont : public ::testing::Test {
 protected:
  CORE_FONT* read(const std::string& bytes, uint16_t* size = nullptr) {
    folder.write_text("font.cuf", bytes);
    file = std::make_unique<INPUT_FILE>();
    EXPECT_TRUE(file->open(folder.wide("font.cuf").c_str(), false));
    return create_core_font(*file, size);
  }
  TEST_FOLDER folder;
  std::unique_ptr<INPUT_FILE> file;
};

TEST_F(CoreFont, ReadsFieldsInOrderAndMapsBeyondTheCountToNoGlyph) {
  std::string bytes = font_file(GLYPHS);
  bytes[32 + 2 * 'D'] = 3;  // map 'D' to glyph 3 of 3
  bytes[32 + 2 * 'D' + 1] = 0;
  uint16_t size = 0;
  CORE_FONT* font = read(bytes, &size);
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(size, 9);
  EXPECT_EQ(font->line_height, 12);
  EXPECT_EQ(font->ascent, 7);
  EXPECT_EQ(font->descent, -2);
  EXPECT_EQ(font->spacing, 1);
  EXPECT_EQ(font->cell_width, 3);
  EXPECT_EQ(font->glyph_count, 3);
  EXPECT_EQ(font->glyph_of('B')->advance, 3);
  EXPECT_EQ(font->bitmap_of('C')[0], 200);
  EXPECT_EQ(font->glyph_of('D'), nullptr);
  EXPECT_EQ(font->glyph_of(0xFFFF), nullptr);
  destroy_core_font(font);
}

TEST_F(CoreFont, DamagedFilesAnswerNullAndPutTheStreamBack) {
  const std::string good = font_file(GLYPHS);
  struct CASE {
    const char* what;
    std::string bytes;
  };
  std::string big_count = good;
  big_count[26] = 0x10;  // 16 glyphs: their tables run past the end
  std::string big_block = good;
  big_block[31] = 0x01;  // a bitmap block of 16 MiB
  std::string bad_offset = good;
  bad_offset[32 + 131072 + 12 + 8] = 11;  // glyph 2 at 11: 11 + 1 > 11 bytes of block
  std::string wide = good;
  wide[32 + 131072 + 2] = 6;  // 'A' 6 x 2 = 12 > 11 bytes of block
  const CASE cases[] = {
      {"empty", ""},
      {"header cut", good.substr(0, 20)},
      {"map cut", good.substr(0, 1000)},
      {"block cut", good.substr(0, good.size() - 1)},
      {"glyph count beyond the file", big_count},
      {"bitmap block beyond the file", big_block},
      {"glyph offset outside the block", bad_offset},
      {"glyph size outside the block", wide},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(read(c.bytes), nullptr);
    EXPECT_EQ(file->position(), 0u);
  }
  INPUT_FILE closed;
  EXPECT_EQ(create_core_font(closed, nullptr), nullptr);
}

TEST_F(CoreFont, KerningFromRowProfiles) {
  CORE_FONT* font = read(font_file(GLYPHS));
  ASSERT_NE(font, nullptr);
  font->build_kerning('A', 4, 128, 0, 0);
  struct CASE {
    char a, b;
    int32_t entry;
  };
  // A: rows (0,3) (0,1); B: (1,1) (0,2); C five rows up (coverage 200), D no glyph.
  const CASE plain[] = {{'A', 'B', 1 + 2}, {'A', 'A', 1 + 3}, {'B', 'A', 1 + 2}, {'A', 'C', 4 - 1},
                        {'C', 'A', 2 - 1}, {'A', 'D', 4 - 1}, {'D', 'A', 0}};
  for (const CASE& c : plain) EXPECT_EQ(font->kerning_entry(c.a, c.b), c.entry) << c.a << c.b;
  EXPECT_TRUE(font->has_kerning('A', 'D'));
  EXPECT_FALSE(font->has_kerning('A', 'E'));
  EXPECT_FALSE(font->has_kerning('@', 'A'));
  font->build_kerning('A', 2, 128, 0, 2);
  EXPECT_EQ(font->kerning_entry('A', 'B'), 5);
  // One spread pass widens each profile one row down (up to the cell).
  font->build_kerning('A', 2, 128, 1, 0);
  EXPECT_EQ(font->kerning_entry('A', 'B'), 1 + 3);
  destroy_core_font(font);
}

TEST_F(CoreFont, BlitWritesCoverageByFormatClippedToTheView) {
  CORE_FONT* font = read(font_file(GLYPHS));
  ASSERT_NE(font, nullptr);
  struct CASE {
    PIXEL_FORMAT format;
    uint32_t bytes;
    std::vector<uint8_t> first_pixel;  // after blitting 'A' over 0x55 bytes
    std::vector<uint8_t> blank_pixel;  // pixel (1, 1): coverage 0
  };
  const CASE cases[] = {
      {PIXEL_FORMAT_8888, 4, {0x55, 0x55, 0x55, 0xFF}, {0x55, 0x55, 0x55, 0x00}},
      {PIXEL_FORMAT_4444, 2, {0x55, 0xF5}, {0x55, 0x05}},
      {PIXEL_FORMAT_1555, 2, {0x55, 0xD5}, {0x55, 0x55}},
      {PIXEL_FORMAT_GREY, 1, {0xFF}, {0x00}},
      {PIXEL_FORMAT_565, 2, {0x55, 0x55}, {0x55, 0x55}},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.format);
    std::vector<uint8_t> pixels(2 * 2 * c.bytes, 0x55);  // a 2 x 2 view: 'A' is clipped to it
    PIXEL_RECT rect{pixels.data(), 2, 2, 2 * c.bytes};
    font->blit_glyph(IMAGE_VIEW{&rect, c.format}, 'A');
    EXPECT_EQ(std::vector<uint8_t>(pixels.begin(), pixels.begin() + c.bytes), c.first_pixel);
    const size_t at = 3 * c.bytes;
    EXPECT_EQ(std::vector<uint8_t>(pixels.begin() + at, pixels.begin() + at + c.bytes), c.blank_pixel);
    font->blit_glyph(IMAGE_VIEW{&rect, c.format}, 'Z');  // no glyph: nothing
  }
  destroy_core_font(font);
}

}  // namespace
