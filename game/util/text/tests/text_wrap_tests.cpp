#include "game/util/text/text_wrap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/util/tests/fixed_font.h"

namespace {

// Every character 10 pixels wide with 2 of trailing spacing, so n characters
// measure 10 n - 2.
const UI_FONT& fixed_font() {
  static const FIXED_FONT font(10, 2);
  return font.font;
}

std::vector<std::u16string> wrapped(const char16_t* text, uint32_t width) {
  const UI_FONT& font = fixed_font();
  DYNAMIC_ARRAY<UNISTRING> lines;
  const UNISTRING original(text);
  wrap_text(lines, original, width, font);
  EXPECT_TRUE(original.equals(UNISTRING(text)));
  std::vector<std::u16string> out;
  for (uint32_t i = 0; i < lines.count(); ++i) out.emplace_back(lines[i].chars(), lines[i].length());
  return out;
}

struct WRAP_CASE {
  const char16_t* text;
  uint32_t width;
  std::vector<std::u16string> lines;
};

TEST(TextWrap, BreaksAfterTheLastWordThatFits) {
  const WRAP_CASE cases[] = {
      {u"", 100, {}},
      {u"  \u200B \u200B", 100, {}},
      {u"  fits here  ", 100, {u"fits here"}},
      // "ab cd" is 48 pixels: one too wide for 47, fits 48.
      {u"ab cd", 47, {u"ab", u"cd"}},
      {u"ab cd", 48, {u"ab cd"}},
      {u"abcdefghij", 30, {u"abcdefghij"}},
      {u"ab    cd", 47, {u"ab", u"cd"}},
      {u"ab\u200Bcd", 30, {u"ab", u"cd"}},
      {u"a\tb c", 28, {u"a\tb", u"c"}},
      {u"one two three four", 78, {u"one two", u"three", u"four"}},
      {u"x verylongword y", 50, {u"x", u"verylongword", u"y"}},
  };
  for (const WRAP_CASE& c : cases) {
    EXPECT_EQ(wrapped(c.text, c.width), c.lines)
        << std::string(c.text, c.text + std::u16string(c.text).size());
  }
}

TEST(TextWrap, AppendsToTheCallersArrayAndGrowsIt) {
  const UI_FONT& font = fixed_font();
  DYNAMIC_ARRAY<UNISTRING> lines;
  lines.reserve(8);
  for (int i = 0; i < 8; ++i) lines.append(UNISTRING::construct_from_char(static_cast<char16_t>(u'0' + i)));
  wrap_text(lines, UNISTRING(u"ninth line"), 50, font);
  ASSERT_EQ(lines.count(), 10u);
  EXPECT_EQ(lines.capacity(), 16u);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(lines[i].char_at(0), u'0' + i);
  EXPECT_TRUE(lines[8].equals(UNISTRING(u"ninth")));
  EXPECT_TRUE(lines[9].equals(UNISTRING(u"line")));
}

TEST(TextWrap, AFontWithoutGlyphsNeverBreaks) {
  const UI_FONT empty;
  DYNAMIC_ARRAY<UNISTRING> lines;
  wrap_text(lines, UNISTRING(u"a b c"), 0, empty);
  ASSERT_EQ(lines.count(), 1u);
  EXPECT_TRUE(lines[0].equals(UNISTRING(u"a b c")));
}

}  // namespace
