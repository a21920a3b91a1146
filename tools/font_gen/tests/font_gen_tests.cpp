#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/sys/tests/test_folder.h"
#include "tools/font_gen/font_gen.h"
#include "zi_dudi/core/input_file.h"
#include "zi_dudi/display/core_font.h"
#include "zi_dudi/display/texture_font.h"

// The sample's font file and the built-in font's atlas source must be what
// the design and the writers make.
TEST(FontGen, CommittedFilesMatchTheDesign) {
  const std::string source = VALDREC_SOURCE_DIR;
  const std::vector<uint8_t> font = font_gen_font_file(14);
  EXPECT_EQ(std::string(font.begin(), font.end()), read_test_file(source + "/" + FONT_GEN_SAMPLE_FONT))
      << "run tools/sample_data/make_sample_data to regenerate " << FONT_GEN_SAMPLE_FONT;
  const std::string atlas = font_gen_debug_font_source();
  ASSERT_FALSE(atlas.empty());
  EXPECT_EQ(atlas, read_test_file(source + "/" + FONT_GEN_DEBUG_SOURCE))
      << "run tools/sample_data/make_sample_data to regenerate " << FONT_GEN_DEBUG_SOURCE;
}

// The font file reads back through the display library's reader with the
// design's metrics at twice the grid.
TEST(FontGen, FontFileReadsBackWithTheDesignsMetrics) {
  TEST_FOLDER folder;
  const std::vector<uint8_t> bytes = font_gen_font_file(14);
  folder.write_text("font_14.cuf", std::string(bytes.begin(), bytes.end()));
  INPUT_FILE file;
  ASSERT_TRUE(file.open(folder.wide("font_14.cuf").c_str(), false));
  uint16_t size = 0;
  CORE_FONT* font = create_core_font(file, &size);
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(size, 14);
  EXPECT_EQ(font->line_height, 24);
  EXPECT_EQ(font->ascent - font->descent, 22);
  const CORE_FONT_GLYPH* a = font->glyph_of('A');
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->top, 14);
  EXPECT_EQ(a->width, 10);
  EXPECT_EQ(a->height, 14);
  EXPECT_EQ(a->advance, 12);
  // 'A' starts ".###." doubled: the top-left 2 x 2 pixels are blank, the next ink.
  const uint8_t* bits = font->bitmap_of('A');
  EXPECT_EQ(bits[0], 0);
  EXPECT_EQ(bits[2], 255);
  EXPECT_EQ(bits[10 + 3], 255);
  const CORE_FONT_GLYPH* g = font->glyph_of('g');
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->top - g->height, -4);  // two design rows below the baseline
  EXPECT_EQ(font->glyph_of(' ')->top, -128);
  EXPECT_EQ(font->glyph_of('\t')->advance, -128);
  EXPECT_EQ(font->glyph_of(0x2028)->advance, -128);
  EXPECT_EQ(font->glyph_of(0x100), nullptr);
  // Latin-1: an accented capital stands two design rows taller.
  EXPECT_EQ(font->glyph_of(0xC9)->top, 18);
  destroy_core_font(font);
}

TEST(FontGen, DebugAtlasHas212RecordsInsideTheTexture) {
  for (uint32_t i = 0; i < DEBUG_FONT_GLYPH_COUNT; ++i) {
    const TEXTURE_FONT_GLYPH& g = DEBUG_FONT_GLYPHS[i];
    const uint32_t c = DEBUG_FONT_FIRST_CHAR + i;
    SCOPED_TRACE(c);
    const bool drawn = (c >= 33 && c <= 126) || c >= 161;
    EXPECT_EQ(g.width != 0, drawn);
    if (!drawn) continue;
    EXPECT_GE(g.u0, 0.0f);
    EXPECT_LE(g.u1, 1.0f);
    EXPECT_FLOAT_EQ((g.u1 - g.u0) * DEBUG_FONT_SIZE, static_cast<float>(g.width));
    EXPECT_FLOAT_EQ((g.v1 - g.v0) * DEBUG_FONT_SIZE, static_cast<float>(g.height));
    EXPECT_GE(g.y_offset, 0);
    EXPECT_LE(g.y_offset + g.height, DEBUG_FONT_LINE_HEIGHT);
    // Every glyph's texels have ink somewhere, white throughout.
    const uint32_t x0 = static_cast<uint32_t>(g.u0 * DEBUG_FONT_SIZE), y0 = static_cast<uint32_t>(g.v0 * DEBUG_FONT_SIZE);
    bool ink = false;
    for (int32_t y = 0; y < g.height; ++y) {
      for (int32_t x = 0; x < g.width; ++x) {
        const uint32_t texel = DEBUG_FONT_PIXELS[(y0 + y) * DEBUG_FONT_SIZE + x0 + x];
        EXPECT_EQ(texel & 0xFFFFFFu, 0xFFFFFFu);
        ink = ink || (texel >> 24) == 0xFF;
      }
    }
    EXPECT_TRUE(ink);
  }
}
