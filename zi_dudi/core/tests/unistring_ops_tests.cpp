// Content operations and formatting of UNISTRING.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "zi_dudi/core/unistring.h"

namespace {

std::u16string text_of(const UNISTRING& s) { return std::u16string(s.chars(), s.length()); }
UNISTRING u(const char* text) { return UNISTRING(text); }

TEST(UnistringOps, AppendInPlaceOnlyWhenPrivateWithRoom) {
  UNISTRING roomy = UNISTRING::construct_reserved(16);
  roomy.append_text("ab");
  const char16_t* place = roomy.chars();
  roomy.append(u("cd"));
  roomy.append_wide(u"ef");
  roomy.append_char(u'g');
  roomy.append_text_char(static_cast<char>(0xE9));
  EXPECT_EQ(roomy.chars(), place);
  EXPECT_EQ(text_of(roomy), u"abcdefg\u00E9");
  roomy.append(roomy);  // a string appended to itself
  EXPECT_EQ(text_of(roomy), u"abcdefg\u00E9abcdefg\u00E9");

  UNISTRING shared = u("xy");
  UNISTRING other(shared);
  other.append_char(u'z');  // shared: a new private record of exactly the new length
  EXPECT_EQ(text_of(shared), u"xy");
  EXPECT_EQ(text_of(other), u"xyz");
  EXPECT_EQ(other.capacity(), 3);
  other.append_wide(other.chars());  // text from the pool survives the new record
  EXPECT_EQ(text_of(other), u"xyzxyz");

  UNISTRING joined = UNISTRING::concatenate(u("left"), u("right"));
  EXPECT_EQ(text_of(joined), u"leftright");
  EXPECT_EQ(joined.capacity(), 9);
  // Past 65,535 characters the result keeps its length modulo 65,536 and never
  // writes beyond its record.
  UNISTRING long_text = UNISTRING::construct_repeated(u'a', 65000);
  long_text.append(UNISTRING::construct_repeated(u'b', 600));
  EXPECT_EQ(long_text.length(), 64);
  EXPECT_EQ(long_text.chars()[64], 0);
}

TEST(UnistringOps, PiecesAndCharacters) {
  UNISTRING s = u("hello world");
  EXPECT_EQ(text_of(s.substring(6, 5)), u"world");
  EXPECT_EQ(s.substring(3, 0).length(), 0);
  char16_t buffer[8];
  char16_t* end = s.copy_out(buffer, 1, 4);
  EXPECT_EQ(end, buffer + 4);
  EXPECT_EQ(std::u16string(buffer), u"ello");
  EXPECT_EQ(s.char_at(4), u'o');

  UNISTRING copy(s);
  copy.truncate(5);
  copy.set_char(0, u'J');
  EXPECT_EQ(text_of(copy), u"Jello");
  EXPECT_EQ(copy.chars()[5], 0);
  EXPECT_EQ(text_of(s), u"hello world");

  UNISTRING mixed = u("MiXed 9_z");
  mixed.to_upper();
  EXPECT_EQ(text_of(mixed), u"MIXED 9_Z");
  mixed.to_lower();
  EXPECT_EQ(text_of(mixed), u"mixed 9_z");
}

TEST(UnistringOps, Comparison) {
  struct CASE {
    const char* a;
    const char* b;
    bool equals, less, less_or_equal, begins, ends;
  };
  const CASE cases[] = {
      {"ab", "abc", false, true, true, false, false},
      {"abc", "ab", false, false, false, true, false},
      {"abc", "abc", true, false, true, true, true},
      {"", "a", false, true, true, false, false},
      {"a", "", false, false, false, true, true},
      {"xbc", "bc", false, false, false, false, true},
      {"b", "a", false, false, false, false, false},
  };
  for (const CASE& c : cases) {
    const UNISTRING a = u(c.a), b = u(c.b);
    EXPECT_EQ(a.equals(b), c.equals) << c.a << " " << c.b;
    EXPECT_EQ(a.less(b), c.less) << c.a << " " << c.b;
    EXPECT_EQ(a.less_or_equal(b), c.less_or_equal) << c.a << " " << c.b;
    EXPECT_EQ(a.begins_with(b), c.begins) << c.a << " " << c.b;
    EXPECT_EQ(a.ends_with(b), c.ends) << c.a << " " << c.b;
  }
  // Units compare unsigned: 0xFFFF sorts after 'a'.
  EXPECT_TRUE(u("a").less(UNISTRING(u"\uFFFF")));
}

TEST(UnistringOps, Search) {
  const UNISTRING s = u("abcabc");
  EXPECT_EQ(s.find_char(u'c', 0), 2);
  EXPECT_EQ(s.find_char(u'c', 3), 5);
  EXPECT_EQ(s.find_char(u'q', 0), -1);
  EXPECT_EQ(s.find_char(0, 0), 6);
  EXPECT_EQ(s.find_char_reverse(u'a', 6), 3);
  EXPECT_EQ(s.find_char_reverse(u'a', 3), 0);
  EXPECT_EQ(s.find_char_reverse(u'a', 0), -1);
  EXPECT_EQ(s.find(u("bc"), 0), 1);
  EXPECT_EQ(s.find(u("bc"), 2), 4);
  EXPECT_EQ(s.find(u("bc"), 5), -1);
  EXPECT_EQ(s.find(u(""), 4), 4);
  EXPECT_EQ(s.find(u(""), 6), 6);
  EXPECT_EQ(s.find(u("abcabcd"), 0), -1);
  EXPECT_EQ(s.find_reverse(u("bc"), 6), 4);
  EXPECT_EQ(s.find_reverse(u("bc"), 3), 1);
  EXPECT_EQ(s.find_reverse(u("ab"), 0), 0);
  EXPECT_EQ(s.find_reverse(u("zz"), 6), -1);
}

TEST(UnistringOps, Numbers) {
  uint32_t value = 99;
  EXPECT_TRUE(u("4096").to_unsigned(value));
  EXPECT_EQ(value, 4096u);
  EXPECT_TRUE(u("").to_unsigned(value));
  EXPECT_EQ(value, 0u);
  float real = 0;
  EXPECT_TRUE(u("12.25").to_float(real));
  EXPECT_FLOAT_EQ(real, 12.25f);
  EXPECT_TRUE(u(".5").to_float(real));
  EXPECT_FLOAT_EQ(real, 0.5f);

  struct CASE {
    float value;
    int decimals;
    const char16_t* text;
  };
  const CASE cases[] = {
      {0.5f, 1, u".5"},       {12.345f, 2, u"12.35"}, {0.0f, 2, u".00"},     {3.0f, 0, u"3."},
      {1.25f, 6, u"1.250000"}, {-2.5f, 1, u"-2.5"},   {0.004f, 2, u".00"},   {100.0f, 3, u"100.000"},
  };
  for (const CASE& c : cases)
    EXPECT_EQ(text_of(UNISTRING::construct_fixed(c.value, c.decimals)), std::u16string(c.text)) << c.value;
  // Huge values and decimals stay inside the 64-bit arithmetic.
  EXPECT_GT(UNISTRING::construct_fixed(1e30f, 40).length(), 0);
}

TEST(UnistringOps, Unescape) {
  struct CASE {
    const char16_t* in;
    const char16_t* out;
  };
  const CASE cases[] = {
      {u"say \\\"hi\\\"", u"say \"hi\""},
      {u"it\\'s", u"it's"},
      {u"a\\\\b", u"a\\b"},
      {u"line\\nnext\\r", u"line\nnext\r"},
      {u"x\\0yz", u"x"},
      {u"bad\\t", u""},
      {u"end\\", u""},
      {u"plain", u"plain"},
  };
  for (const CASE& c : cases) {
    UNISTRING s(c.in);
    UNISTRING keep(s);
    s.unescape();
    EXPECT_EQ(text_of(s), std::u16string(c.out)) << text_of(keep).size();
    EXPECT_EQ(s.chars()[s.length()], 0);
    EXPECT_EQ(text_of(keep), std::u16string(c.in));  // the shared original is untouched
  }
}

TEST(UnistringOps, FormatConversions) {
  const UNISTRING name = u("Rome");
  struct CASE {
    UNISTRING made;
    const char16_t* text;
  };
  const CASE cases[] = {
      {UNISTRING::format(u("%d%%"), 7), u"7%"},
      {UNISTRING::format(u("%-5d|"), 42), u"42   |"},
      {UNISTRING::format(u("%+d"), 3), u"+3"},
      {UNISTRING::format(u("% d"), 3), u" 3"},
      {UNISTRING::format(u("%05d"), -42), u"00-42"},
      {UNISTRING::format(u("%d"), INT32_MIN), u"-2147483648"},
      {UNISTRING::format(u("%u"), 4000000000u), u"4000000000"},
      {UNISTRING::format(u("%x"), 0u), u"0"},
      {UNISTRING::format(u("%x/%X"), 0xBEEFu, 0xBEEFu), u"beef/BEEF"},
      {UNISTRING::format(u("%4x"), 0xAu), u"   a"},
      {UNISTRING::format(u("%P"), 0xABu), u"000000AB"},
      {UNISTRING::format(u("%20p"), 0xABu), u"000000ab"},
      {UNISTRING::format(u("%f"), 1.25), u"1.25"},
      {UNISTRING::format(u("%f"), 3.0), u"3.0"},
      {UNISTRING::format(u("%.2f"), 0.125), u".13"},
      {UNISTRING::format(u("%f"), -0.5), u"-.5"},
      {UNISTRING::format(u("%+.1f"), 2.0), u"+2.0"},
      {UNISTRING::format(u("%8.3f|"), 1.5), u"   1.500|"},
      {UNISTRING::format(u("%c%c"), 'o', 0x263A), u"o\u263A"},
      {UNISTRING::format(u("[%C]"), u"wide"), u"[wide]"},
      {UNISTRING::format(u("[%6s][%-6s][%06s]"), "ab", "ab", "ab"), u"[    ab][ab    ][    ab]"},
      {UNISTRING::format(u("%S of %S"), &name, &name), u"Rome of Rome"},
      {UNISTRING::format(u("<%-6S>"), &name), u"<Rome  >"},
      {UNISTRING::format(u("%s|%C|%S"), static_cast<const char*>(nullptr), static_cast<const char16_t*>(nullptr),
                         static_cast<const UNISTRING*>(nullptr)),
       u"||"},
      {UNISTRING::format(u("%."), 0), u""},
      {UNISTRING::format(u("abc%q"), 1), u""},
      {UNISTRING::format(u("abc%")), u""},
      {UNISTRING::format(u("")), u""},
  };
  for (const CASE& c : cases) EXPECT_EQ(text_of(c.made), std::u16string(c.text));
}

TEST(UnistringOps, SystemTextIsUtf8WithLatin1ForWhatIsNotUtf8) {
  struct CASE {
    const char* in;
    const char16_t* out;
  };
  const CASE cases[] = {
      {"plain/ascii.sav", u"plain/ascii.sav"},
      {"s\xC3\xA4ve.sav", u"s\u00E4ve.sav"},                 // two-byte sequence
      {"\xE2\x82\xAC", u"\u20AC"},                          // three bytes
      {"\xF0\x9F\x8F\xB0", u"\U0001F3F0"},                 // four bytes: a surrogate pair
      {"\xEF\xBF\xBD", u"\uFFFD"},                          // a real replacement character
      {"s\xE4ve", u"s\u00E4ve"},                             // Latin-1: widened byte by byte
      {"\xC3\xA4\xE4", u"\u00C3\u00A4\u00E4"},             // not UTF-8 as a whole
      {"\xC0\xAF", u"\u00C0\u00AF"},                        // overlong
      {"", u""},
  };
  for (const CASE& c : cases) {
    EXPECT_EQ(text_of(UNISTRING::construct_from_system_text(c.in)), std::u16string(c.out)) << c.in;
  }
  EXPECT_EQ(UNISTRING::construct_from_system_text(nullptr).length(), 0);
  // The 8-bit constructor stays byte by byte.
  EXPECT_EQ(text_of(UNISTRING("s\xC3\xA4ve")), u"s\u00C3\u00A4ve");
}

TEST(UnistringOps, FormatChecksEachArgumentAgainstItsConversion) {
  // Every argument carries the kind it was passed as: a conversion given
  // another kind, or no argument at all, fails the result instead of reading
  // the bytes as something they are not.
  const UNISTRING name = u("Rome");
  enum SMALL_ENUM { FIRST, SECOND };
  struct CASE {
    UNISTRING made;
    const char16_t* text;
  };
  const CASE cases[] = {
      {UNISTRING::format(u("%S"), "Rome"), u""},       // 8-bit text for a string
      {UNISTRING::format(u("%s"), &name), u""},        // a string for 8-bit text
      {UNISTRING::format(u("%C"), "wide"), u""},       // 8-bit text for 16-bit text
      {UNISTRING::format(u("%d"), 1.5), u""},          // a float for an integer
      {UNISTRING::format(u("%f"), 3), u""},            // an integer for a float
      {UNISTRING::format(u("%s"), 7), u""},            // an integer for a text
      {UNISTRING::format(u("%d and %d"), 1), u""},     // one argument short
      {UNISTRING::format(u("%S")), u""},               // none at all
      {UNISTRING::format(u("[%S|%s|%C]"), nullptr, nullptr, nullptr), u"[||]"},
      {UNISTRING::format(u("%d %u %c"), SECOND, static_cast<uint8_t>(200), u'z'), u"1 200 z"},
      {UNISTRING::format(u("%d"), -1LL), u"-1"},       // wider integers as their low 32 bits
      {UNISTRING::format(u("%u"), 0x100000005ULL), u"5"},
      {UNISTRING::format(u("%f"), 0.5f), u".5"},
      {UNISTRING::format(u("%d"), 1, 2, 3), u"1"},     // arguments beyond the conversions
  };
  for (const CASE& c : cases) EXPECT_EQ(text_of(c.made), std::u16string(c.text));
  (void)FIRST;
}

TEST(UnistringOps, FormatLongTextsAndHugeWidths) {
  const UNISTRING part = UNISTRING::construct_repeated(u'x', 1000);
  const UNISTRING made = UNISTRING::format(u("%S%S%S|%d"), &part, &part, &part, 5);
  EXPECT_EQ(made.length(), 3002);
  EXPECT_EQ(text_of(made).substr(2998), u"xx|5");
  // A width past any string's length is cut; the result stays inside its record.
  const UNISTRING wide = UNISTRING::format(u("%999999999d"), 1);
  EXPECT_EQ(wide.length(), 65535);
  EXPECT_EQ(wide.chars()[65534], u'1');

  UNISTRING builder = u(">");
  UNISTRING::pad_to_width(builder, u("ab"), 5, false, u'.');
  UNISTRING::pad_to_width(builder, u("cd"), 4, true, u'_');
  UNISTRING::pad_to_width(builder, u("long"), 2, false, u'.');
  EXPECT_EQ(text_of(builder), u">...abcd__long");
}

}  // namespace
