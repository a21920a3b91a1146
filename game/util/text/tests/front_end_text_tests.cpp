// Front-end text helpers over a font of fixed advances: runs, wrapped lines,
// boundaries, dot leaders, the caseless order and the colour product as
// tables; the drawing helpers through the UI font's recorded draws.
#include "game/util/text/front_end_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/util/tests/fixed_font.h"
#include "zi_dudi/display/display_sprites.h"

namespace {

// Every character 10 wide with 2 of trailing spacing; "." is 4 wide.
struct FrontEndText : ::testing::Test {
  void SetUp() override {
    ui_font_manager().draws.clear();
    ui_font_manager().recording = true;
  }
  void TearDown() override {
    ui_font_manager().recording = false;
    ui_font_manager().draws.clear();
  }
  FIXED_FONT fixed{10, 2, {{u'.', 4}}};
  UI_FONT& font = fixed.font;
};

TEST_F(FrontEndText, WidthsCountTheSpacingBeforeTheFirstGlyph) {
  EXPECT_EQ(font.text_width(UNISTRING(u"abc")), 28);  // the UI font leaves the trailing spacing out
  EXPECT_EQ(ui_text_width(font, UNISTRING(u"abc")), 30);
  EXPECT_EQ(ui_text_width(font, UNISTRING(u"")), 0);
  EXPECT_EQ(ui_text_width(font, UNISTRING(u"a\u00E9")), 10);  // no glyph: no advance
  struct CASE {
    int32_t count, width;
  };
  for (const CASE& test : {CASE{0, 0}, CASE{-1, 0}, CASE{2, 20}, CASE{3, 30}, CASE{9, 30}}) {
    EXPECT_EQ(ui_text_prefix_width(font, test.count, UNISTRING(u"abc")), test.width) << test.count;
  }
}

TEST_F(FrontEndText, IndexAtTheNearestBoundary) {
  struct CASE {
    int32_t x, index;
  };
  const CASE cases[] = {{-5, 0}, {0, 0}, {4, 0}, {5, 0}, {6, 1}, {10, 1}, {14, 1}, {16, 2}, {29, 3}, {30, 3}, {31, 3},
                        {500, 3}};
  for (const CASE& test : cases) EXPECT_EQ(ui_text_index_at(font, test.x, UNISTRING(u"abc")), test.index) << test.x;
}

TEST_F(FrontEndText, RunsAlternateSeparatorsAndWords) {
  struct CASE {
    const char16_t* text;
    std::vector<UI_TEXT_RUN> runs;
  };
  const CASE cases[] = {
      {u"a_b", {{0, 0, 0, 0}, {0, 1, 10, 0}, {1, 2, 10, 0}, {2, 3, 10, 0}}},
      {u"", {{0, 0, 0, 0}, {0, 0, 0, 0}}},
      {u" ab", {{0, 1, 10, 0}, {1, 3, 20, 0}}},
      {u"a\n\nb", {{0, 0, 0, 0}, {0, 1, 10, 0}, {1, 2, 1, 1}, {2, 2, 0, 0}, {2, 3, 1, 1}, {3, 4, 10, 0}}},
      {u"a ?", {{0, 0, 0, 0}, {0, 1, 10, 0}, {1, 3, 20, 0}, {3, 3, 0, 0}}},
  };
  for (const CASE& test : cases) {
    std::vector<UI_TEXT_RUN> runs;
    ui_text_split_runs(font, UNISTRING(test.text), runs);
    EXPECT_EQ(runs, test.runs) << std::u16string(test.text).size();
  }
}

TEST_F(FrontEndText, WrappedLines) {
  struct CASE {
    const char16_t* text;
    int32_t width;
    std::vector<UI_TEXT_RUN> lines;
  };
  const CASE cases[] = {
      {u"ab cd", 25, {{0, 2, 20, 0}, {3, 5, 20, 0}}},                 // the first line leaves the space out
      {u"ab cd", 50, {{0, 5, 50, 0}}},
      {u"ab\ncd", 100, {{0, 2, 20, 0}, {3, 5, 20, 0}}},               // a line feed breaks a line with room
      {u"abcdefgh ij", 30, {{0, 8, 30, 0}, {9, 11, 20, 0}}},  // too wide: counted as the width
      {u"ab ", 100, {{0, 3, 30, 0}}},                               // the runs end with an empty word
  };
  for (const CASE& test : cases) {
    std::vector<UI_TEXT_RUN> lines;
    EXPECT_EQ(ui_text_wrap_lines(font, test.width, UNISTRING(test.text), lines),
              static_cast<int32_t>(test.lines.size()));
    EXPECT_EQ(lines, test.lines) << test.width;
  }
}

TEST_F(FrontEndText, DotLeaderFillsTheGap) {
  UNISTRING out;
  ui_text_dot_leader(out, font, UNISTRING(u"ab"), UNISTRING(u"c"), 50);
  EXPECT_TRUE(out.equals(UNISTRING(u".....")));  // (50 - 20 - 10) / 4
  ui_text_dot_leader(out, font, UNISTRING(u"abc"), UNISTRING(u"def"), 50);
  EXPECT_EQ(out.length(), 0);
  FIXED_FONT flat{10, 0, {{u'.', 0}}};
  ui_text_dot_leader(out, flat.font, UNISTRING(u"a"), UNISTRING(u"b"), 500);
  EXPECT_EQ(out.length(), 0);  // a dot of no width gives no leader
}

TEST(FrontEndTextOrder, CaselessOrderAndColourProduct) {
  struct CASE {
    const char16_t *a, *b;
    bool less;
  };
  const CASE cases[] = {{u"abc", u"ABD", true}, {u"ABD", u"abc", false}, {u"ab", u"AB", false}, {u"AB", u"ab", false},
                        {u"ab", u"abc", true},  {u"abc", u"ab", false},  {u"", u"", false},    {u"", u"a", true},
                        {u"[", u"a", false}};  // '[' sorts after the folded 'A'
  for (const CASE& test : cases) {
    EXPECT_EQ(unistring_less_ignore_case(UNISTRING(test.a), UNISTRING(test.b)), test.less)
        << std::u16string(test.a).size() << " " << std::u16string(test.b).size();
  }
  COLOUR out{};
  colour_modulate(&out, COLOUR{255, 255, 255, 255}, COLOUR{255, 255, 255, 255});
  EXPECT_EQ(out, (COLOUR{254, 254, 254, 254}));
  colour_modulate(&out, COLOUR{128, 0, 64, 255}, COLOUR{128, 255, 128, 0});
  EXPECT_EQ(out, (COLOUR{64, 0, 32, 0}));
}

TEST_F(FrontEndText, ShadowedLabelsByAlignment) {
  sprite_set_colour(COLOUR{10, 20, 30, 200});
  struct CASE {
    int32_t alignment, x;
  };
  // "ab" is 20 wide in a box of 100 at x 50.
  for (const CASE& test : {CASE{0, 50}, CASE{3, 50}, CASE{1, 130}, CASE{4, 90}, CASE{2, 0}}) {
    ui_font_manager().draws.clear();
    ui_text_draw_shadowed(font, 50, 40, 100, UNISTRING(u"a\u00E9"), test.alignment);
    const std::vector<UI_FONT_DRAW>& draws = ui_font_manager().draws;
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].x, test.x - 2) << test.alignment;
    EXPECT_EQ(draws[0].y, 40 + 2 + 11);  // the font's baseline 11
    EXPECT_EQ(draws[0].colour, (COLOUR{0, 0, 0, 200}));
    EXPECT_EQ(draws[1].x, test.x);
    EXPECT_EQ(draws[1].colour, (COLOUR{10, 20, 30, 200}));
    EXPECT_EQ(draws[1].text, u"a ");  // no glyph: a space
    EXPECT_EQ(draws[1].at_once, 1);
  }
}

TEST_F(FrontEndText, WrappedParagraphLineByLine) {
  sprite_set_colour(COLOUR{255, 255, 255, 255});
  // Box 46 wide: lines of at most 30.
  ui_text_draw_wrapped(font, 16, 10, 20, 46, 100, UNISTRING(u"ab cd\nef"), 1, 3);
  const std::vector<UI_FONT_DRAW>& draws = ui_font_manager().draws;
  ASSERT_EQ(draws.size(), 6u);
  const std::u16string texts[] = {u"ab", u"cd", u"ef"};
  for (size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(draws[2 * k + 1].text, texts[k]);
    EXPECT_EQ(draws[2 * k + 1].x, 10 + 46 - 20);
    EXPECT_EQ(draws[2 * k + 1].y, 20 + static_cast<int32_t>(k) * 16 + 3 + 11);
  }
  // An unknown code keeps the x of the line before: 0 for the first.
  ui_font_manager().draws.clear();
  ui_text_draw_wrapped(font, 16, 10, 20, 46, 100, UNISTRING(u"ab cd"), 7, 0);
  EXPECT_EQ(ui_font_manager().draws[1].x, 0);
  EXPECT_EQ(ui_font_manager().draws[3].x, 0);
}

TEST_F(FrontEndText, EditFieldKeepsTheCaretInTheBox) {
  struct CASE {
    int32_t caret, scroll_in, scroll_out;
  };
  // "abcdef" in a box 40 wide: caret x = 10 per character.
  const CASE cases[] = {{0, -100, 2}, {0, 0, 2}, {3, 0, 0}, {6, 0, -18}, {6, -18, -18}, {2, -30, -18}};
  for (const CASE& test : cases) {
    ui_font_manager().draws.clear();
    int32_t scroll = test.scroll_in;
    const COLOUR red{0, 0, 255, 255};
    sprite_set_colour(COLOUR{1, 2, 3, 4});
    ui_text_draw_edit_field(font, 100, 50, 40, 20, UNISTRING(u"abcdef"), test.caret, &scroll, true, &red);
    EXPECT_EQ(scroll, test.scroll_out) << test.caret << " " << test.scroll_in;
    const std::vector<UI_FONT_DRAW>& draws = ui_font_manager().draws;
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].x, 100 + scroll);
    EXPECT_EQ(draws[0].colour, red);
    EXPECT_EQ(draws[1].text, u"|");
    EXPECT_EQ(draws[1].x, 100 + test.caret * 10 + scroll - 2);
    EXPECT_EQ(draws[1].y, 50 - 1 + 11);
    EXPECT_EQ(sprite_get_colour(), (COLOUR{1, 2, 3, 4}));  // the saved colour is back
  }
}

}  // namespace
