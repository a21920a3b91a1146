#include <cstring>
#include <vector>

#include "zi_dudi/display/core_font.h"
#include "zi_dudi/display/display_buffers.h"
#include "zi_dudi/display/display_font.h"
#include "zi_dudi/display/display_sprites.h"
#include "zi_dudi/display/display_texture.h"
#include "zi_dudi/display/display_transforms.h"
#include "zi_dudi/display/texture_font.h"
#include "zi_dudi/display/tests/display_test_fixture.h"

namespace {

struct QUAD_VERTEX {
  float x, y, z, rhw;
  uint32_t diffuse, specular;
  float u, v;
};

std::vector<QUAD_VERTEX> batch() {
  uint32_t quads = 0;
  const uint8_t* bytes = sprite_batch_vertices(&quads);
  std::vector<QUAD_VERTEX> out(size_t{quads} * 4);
  if (bytes != nullptr && !out.empty()) std::memcpy(out.data(), bytes, out.size() * sizeof(QUAD_VERTEX));
  return out;
}

// Glyphs from 'A': A advance 14; B x offset 1, width 10; C width 0 (missing).
const TEXTURE_FONT_GLYPH GLYPHS[3] = {
    {0.0f, 0.5f, 0.0f, 0.5f, 12, 16, 14, 0, 2},
    {0.5f, 1.0f, 0.0f, 0.5f, 10, 16, 12, 1, 2},
    {0.0f, 0.0f, 0.0f, 0.0f, 0, 0, 0, 0, 0},
};

class TextureFonts : public DisplayRecording {
 protected:
  void SetUp() override {
    DisplayRecording::SetUp();
    open_first_mode();
    font = new TEXTURE_FONT(GLYPHS, 3, 20, 5, 'A', create_texture(32, 32, PIXEL_FORMAT_8888, false, 1));
  }
  void TearDown() override {
    delete font;
    DisplayRecording::TearDown();
  }
  // A text buffer of `glyphs` glyphs in the managed pool.
  TEXT_BUFFER* buffer(uint32_t glyphs) {
    return new TEXT_BUFFER(
        create_vertex_buffer(VERTEX_FORMAT_CODE{{0x10, 0x61, 0x00}}, glyphs * 6, false, 3, true, false, 1), font);
  }
  static std::vector<float> lefts(TEXT_BUFFER* text) {
    std::vector<float> x;
    VERTEX_LOCK& view = text->data().vertices->lock_plain();
    for (uint32_t g = 0; g < text->glyph_count(); ++g) {
      float value;
      std::memcpy(&value, view.vertices + g * 6 * 20, 4);
      x.push_back(value);
    }
    text->data().vertices->unlock();
    return x;
  }
  TEXTURE_FONT* font = nullptr;
};

TEST_F(TextureFonts, TextBufferLayout) {
  TEXT_BUFFER* text = buffer(8);
  struct CASE {
    const char16_t* text;
    uint32_t glyphs;
    std::vector<float> lefts;
    int32_t widest, height;
  };
  const CASE cases[] = {
      {u"AB", 2, {0, 15}, 25, 20},              // B after A's advance, its box closes the line
      {u"A\n", 1, {0}, 12, 40},                 // a final line feed adds a line
      {u"\tA\tB", 2, {64, 128}, 138, 20},       // tab from 76 goes to 128, less B's offset
      {u"AzB", 2, {0, 15}, 25, 20},             // outside the font: nothing, no pen movement
      {u" B", 1, {5}, 15, 20},                  // a space at the line start less B's offset
      {u"AAAAAAAAAAA", 8, {0, 14, 28, 42, 56, 70, 84, 98}, 112, 20},  // stops at the capacity
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(testing::Message() << c.glyphs << " " << c.widest);
    EXPECT_EQ(text->write_text(c.text, 0, 0, 0), c.glyphs);
    EXPECT_EQ(lefts(text), c.lefts);
    EXPECT_EQ(text->data().widest_line, c.widest);
    EXPECT_EQ(text->data().text_height, c.height);
  }
  EXPECT_EQ(text->get_capacity(), 8u);
  // Appending after glyph 2 keeps the origin and the glyphs before.
  text->write_text(u"AB", 0, 0, 0);
  EXPECT_EQ(text->write_text(u"A", 100, 0, 2), 1u);
  EXPECT_EQ(lefts(text), (std::vector<float>{0, 15, 100}));
  delete text;
}

TEST_F(TextureFonts, TextBufferSetsTheMaterialOncePerColour) {
  TEXT_BUFFER* text = buffer(4);
  text->write_text(u"AB", 0, 0, 0);
  ASSERT_TRUE(sprite_begin());
  sprite_set_colour(COLOUR{10, 20, 30, 255});
  gfx_recording_clear_log();
  EXPECT_TRUE(text->draw());
  EXPECT_TRUE(text->draw());
  EXPECT_EQ(calls("set_material").size(), 1u);
  EXPECT_EQ(calls("draw_primitive 4 0 4").size(), 2u);
  sprite_set_colour(COLOUR{10, 20, 31, 255});
  EXPECT_TRUE(text->draw());
  EXPECT_EQ(calls("set_material").size(), 2u);
  sprite_end();
  delete text;
}

TEST_F(TextureFonts, DrawTextSkipsWhatLiesLeftOfTheClipAndScalesByLineHeight) {
  EXPECT_FALSE(font->has_glyph(u'C'));
  EXPECT_TRUE(font->has_glyph(u'B'));
  EXPECT_FALSE(font->has_glyph(u'D'));
  EXPECT_EQ(font->text_width(u"A B\t"), 64);
  EXPECT_EQ(font->text_width(u"AB"), 26);
  EXPECT_EQ(font->text_width_scaled(40, u"AB"), 52);
  sprite_push_clip_rect(SPRITE_RECT{100, 0, 200, 100});
  ASSERT_TRUE(sprite_begin());
  EXPECT_EQ(font->draw_text(0, 0, u"AB", COLOUR{255, 255, 255, 255}, false), 0);  // wholly left
  EXPECT_TRUE(batch().empty());
  // From 80: A reaches 92 < 100 and is skipped; B is drawn from 94 + 1.
  EXPECT_EQ(font->draw_text(80, 0, u"AAB", COLOUR{255, 255, 255, 255}, false), 40);
  std::vector<QUAD_VERTEX> v = batch();
  ASSERT_EQ(v.size(), 8u);
  float tx = 0, ty = 0;
  display_get_texel_offsets_2d(&tx, &ty);
  EXPECT_FLOAT_EQ(v[0].x, 100.0f + tx);  // the second A, clipped at the clip's left edge
  EXPECT_FLOAT_EQ(v[4].x, 109.0f + tx);
  sprite_end();
  sprite_pop_clip_rect();
  // The line height as pixel height draws exactly as draw_text.
  ASSERT_TRUE(sprite_begin());
  font->draw_text(10, 10, u"AB", COLOUR{255, 255, 255, 255}, true);
  const std::vector<QUAD_VERTEX> plain = batch();
  sprite_end();
  ASSERT_TRUE(sprite_begin());
  font->draw_text_scaled(20, 10, 10, u"AB", COLOUR{255, 255, 255, 255}, true);
  const std::vector<QUAD_VERTEX> same = batch();
  sprite_end();
  ASSERT_EQ(plain.size(), same.size());
  for (size_t i = 0; i < plain.size(); ++i) EXPECT_EQ(plain[i].x, same[i].x);
}

// A core font in memory: `count` glyphs from 'a' (5 x 6 cell), a tab, a
// blank space and a kerning table over 'a'..'b'.
CORE_FONT* memory_font(uint16_t count) {
  CORE_FONT* font = new CORE_FONT;
  font->line_height = 9;
  font->cell_width = 5;
  font->cell_height = 6;
  font->character_map.assign(CORE_FONT_MAP_SIZE, CORE_FONT_NO_GLYPH);
  for (uint16_t i = 0; i < count; ++i) {
    font->character_map[u'a' + i] = i;
    font->metrics.push_back(CORE_FONT_GLYPH{5, 6, 5, 6});
    font->offsets.push_back(0);
  }
  font->character_map[u'\t'] = count;
  font->metrics.push_back(CORE_FONT_GLYPH{0, -128, 0, 0});
  font->offsets.push_back(0);
  font->character_map[u' '] = static_cast<uint16_t>(count + 1);
  font->metrics.push_back(CORE_FONT_GLYPH{-128, 3, 0, 0});
  font->offsets.push_back(0);
  for (char16_t control : {u'\n', u'\r'}) {
    font->character_map[control] = count;
  }
  font->glyph_count = static_cast<uint16_t>(count + 2);
  font->bitmaps.assign(30, 255);
  font->bitmap_bytes = 30;
  return font;
}

using DisplayFonts = TextureFonts;

TEST_F(DisplayFonts, TextureSizeFromTheCellAndTheBudget) {
  CORE_FONT core;
  core.cell_width = 10;
  core.cell_height = 12;
  core.glyph_count = 300;
  uint32_t w = 0, h = 0;
  display_font_texture_size(core, 0, &w, &h);
  EXPECT_EQ(w, 198u);  // sqrt(11 x 13 x 300) = 207.1 -> 207 / 11 = 18 per row
  EXPECT_EQ(h, 221u);  // 13 x 17 rows
  display_font_texture_size(core, 1, &w, &h);  // p would be 0: one per row
  EXPECT_EQ(w, 32u);
  EXPECT_EQ(h, 32u);
}

TEST_F(DisplayFonts, PenRulesAndEvictionDrawEveryGlyph) {
  CORE_FONT* core = memory_font(20);
  DISPLAY_FONT* font = create_display_font(core, PIXEL_FORMAT_8888, 0, 1);
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->slots[u'a'], FONT_SLOT_UNCACHED);
  EXPECT_EQ(font->slots[u' '], FONT_SLOT_BLANK);
  EXPECT_EQ(font->slots[u'\t'], FONT_SLOT_CONTROL);
  EXPECT_EQ(font->slots[u'Z'], FONT_SLOT_NOTHING);
  ASSERT_TRUE(sprite_begin());
  struct CASE {
    const char16_t* text;
    std::vector<float> x, top;
  };
  float tx = 0, ty = 0;
  display_get_texel_offsets_2d(&tx, &ty);
  const CASE cases[] = {
      {u"a\tb", {10, 64}, {15, 15}},        // the tab stop above 10 + 6
      {u"a\nb", {10, 16}, {15, 24}},        // one line lower at the pen after a
      {u"a\r\nb", {10, 10}, {15, 24}},      // back to x
      {u"aZ b", {10, 19}, {15, 15}},        // no glyph: nothing; blank: its advance
  };
  for (const CASE& c : cases) {
    const std::vector<QUAD_VERTEX> before = batch();
    font->draw_text(10, 20, c.text);
    const std::vector<QUAD_VERTEX> v = batch();
    ASSERT_GE(v.size(), 8u);
    const size_t last = v.size() - 8;
    EXPECT_FLOAT_EQ(v[last].x, c.x[0] + tx);
    EXPECT_FLOAT_EQ(v[last + 4].x, c.x[1] + tx);
    EXPECT_FLOAT_EQ(v[last].y, c.top[0] + ty);
    EXPECT_FLOAT_EQ(v[last + 4].y, c.top[1] + ty);
  }
  sprite_end();
  destroy_display_font(font);
  // A texture of 4 slots: a text of 20 different glyphs still draws all 20.
  font = create_display_font(core, PIXEL_FORMAT_8888, 4, 1);
  ASSERT_NE(font, nullptr);
  font->slot_count = 4;  // the 32 x 32 minimum holds 20 cells: keep 4 of them
  font->owners.resize(4);
  ASSERT_TRUE(sprite_begin());
  gfx_recording_clear_log();
  font->draw_text(0, 20, u"abcdefghijklmnopqrst");
  sprite_end();
  uint32_t faces = 0;
  for (const std::string& line : calls("draw_indexed_primitive")) faces += std::stoul(line.substr(line.rfind(' ') + 1));
  EXPECT_EQ(faces, 40u);
  destroy_display_font(font);
  delete core;
}

TEST_F(DisplayFonts, KerningGivesThePairAdvanceUpToTheLastCharacter) {
  CORE_FONT* core = memory_font(3);
  core->build_kerning(u'a', 2, 128, 0, 0);
  core->kerning[1] = 2;  // a followed by b: 2
  DISPLAY_FONT* font = create_display_font(core, PIXEL_FORMAT_8888, 0, 1);
  ASSERT_NE(font, nullptr);
  ASSERT_TRUE(sprite_begin());
  font->draw_text(0, 20, u"abc");  // b before c (outside the table): its own advance
  font->draw_text(0, 20, u"ab");
  std::vector<QUAD_VERTEX> v = batch();
  ASSERT_EQ(v.size(), 20u);
  float tx = 0, ty = 0;
  display_get_texel_offsets_2d(&tx, &ty);
  EXPECT_FLOAT_EQ(v[4].x, 2 + tx);
  EXPECT_FLOAT_EQ(v[8].x, 2 + 6 + tx);
  EXPECT_FLOAT_EQ(v[16].x, 2 + tx);
  sprite_end();
  destroy_display_font(font);
  delete core;
}

TEST_F(DisplayFonts, ATextureWithoutACellDrawsNothingAndReturns) {
  CORE_FONT* core = memory_font(3);
  DISPLAY_FONT* font = create_display_font(core, PIXEL_FORMAT_8888, 0, 1);
  ASSERT_NE(font, nullptr);
  font->slot_count = 0;
  ASSERT_TRUE(sprite_begin());
  EXPECT_TRUE(font->draw_text(0, 20, u"abc"));
  EXPECT_TRUE(batch().empty());
  sprite_end();
  destroy_display_font(font);
  delete core;
}

}  // namespace
