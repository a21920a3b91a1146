// UNISTRING in files: the binary form, the character and text writers and the
// token readers, against golden bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zi_dudi/core/input_file.h"
#include "zi_dudi/core/output_file.h"
#include "platform/sys/tests/test_folder.h"
#include "zi_dudi/core/unistring.h"

namespace {

using BYTES = std::vector<uint8_t>;

std::u16string text_of(const UNISTRING& s) { return std::u16string(s.chars(), s.length()); }

// Runs write_calls on a new file and returns the bytes written.
template <class WRITE>
BYTES written(const TEST_FOLDER& folder, const char* name, WRITE write_calls) {
  {
    OUTPUT_FILE file(UNISTRING(folder.wide(name).c_str()), false);
    EXPECT_TRUE(file.is_open());
    write_calls(file);
  }
  return folder.read(name);
}

TEST(UnistringStream, WritersGiveTheGoldenBytes) {
  TEST_FOLDER folder;
  EXPECT_EQ(written(folder, "empty.bin", [](OUTPUT_FILE& f) { unistring_empty.write(f); }), (BYTES{0, 0}));
  EXPECT_EQ(written(folder, "abc.bin", [](OUTPUT_FILE& f) { UNISTRING("ABC").write(f); }),
            (BYTES{3, 0, 0x41, 0, 0x42, 0, 0x43, 0}));
  EXPECT_EQ(written(folder, "chars.bin", [](OUTPUT_FILE& f) { UNISTRING(u"A\u263A").write_chars(f); }),
            (BYTES{0x41, 0, 0x3A, 0x26}));
  EXPECT_EQ(written(folder, "text.bin",
                    [](OUTPUT_FILE& f) {
                      UNISTRING(u"hi\u0141").write_text(f, true);
                      UNISTRING("!").write_text(f, false);
                    }),
            (BYTES{'h', 'i', 0x41, 0, '!'}));
  EXPECT_EQ(written(folder, "card.bin", [](OUTPUT_FILE& f) { f.write_card16(0xFEFF); }), (BYTES{0xFF, 0xFE}));
}

TEST(UnistringStream, ReadGoldenBytesAndRoundTrip) {
  TEST_FOLDER folder;
  folder.write("abc.bin", {3, 0, 0x41, 0, 0x42, 0, 0x43, 0});
  INPUT_FILE golden;
  ASSERT_TRUE(golden.open(folder.wide("abc.bin").c_str(), false));
  UNISTRING read_back("old text");
  UNISTRING old_copy(read_back);
  read_back.read(golden);
  EXPECT_EQ(text_of(read_back), u"ABC");
  EXPECT_EQ(text_of(old_copy), u"old text");
  EXPECT_EQ(old_copy.reference_count(), 1);

  // Longer than the file window, with units above 0xFF, then an empty one.
  std::u16string long_text;
  for (int i = 0; i < 3000; ++i) long_text.push_back(static_cast<char16_t>(0x100 + i));
  written(folder, "round.bin", [&](OUTPUT_FILE& f) {
    UNISTRING(long_text.c_str()).write(f);
    unistring_empty.write(f);
    UNISTRING("tail").write(f);
  });
  INPUT_FILE file;
  ASSERT_TRUE(file.open(folder.wide("round.bin").c_str(), false));
  UNISTRING a, b, c;
  a.read(file);
  b.read(file);
  c.read(file);
  EXPECT_EQ(text_of(a), long_text);
  EXPECT_EQ(b.length(), 0);
  EXPECT_EQ(text_of(c), u"tail");
  EXPECT_FALSE(file.at_end());
}

// A length that runs past the end keeps only the characters really there.
TEST(UnistringStream, ShortReadKeepsOnlyWhatWasRead) {
  TEST_FOLDER folder;
  struct CASE {
    BYTES bytes;
    const char16_t* text;
  };
  const CASE cases[] = {
      {{5, 0, 0x41, 0, 0x42}, u"A"},
      {{0xFF, 0xFF, 0x41, 0, 0x42, 0}, u"AB"},
      {{2, 0}, u""},
      {{7}, u""},
      {{}, u""},
  };
  for (const CASE& c : cases) {
    folder.write("short.bin", c.bytes);
    INPUT_FILE file;
    ASSERT_TRUE(file.open(folder.wide("short.bin").c_str(), false));
    UNISTRING s("before");
    s.read(file);
    EXPECT_EQ(text_of(s), std::u16string(c.text));
    EXPECT_EQ(s.chars()[s.length()], 0);
    EXPECT_TRUE(file.at_end());
  }
}

std::vector<std::u16string> text_tokens(const TEST_FOLDER& folder, const std::string& content,
                                        const char* skip, const char* stop, int count) {
  folder.write("tokens.txt", BYTES(content.begin(), content.end()));
  INPUT_FILE file;
  EXPECT_TRUE(file.open(folder.wide("tokens.txt").c_str(), false));
  std::vector<std::u16string> tokens;
  for (int i = 0; i < count; ++i) tokens.push_back(text_of(UNISTRING::read_token_text(file, skip, stop)));
  return tokens;
}

TEST(UnistringStream, TextTokens) {
  TEST_FOLDER folder;
  using TOKENS = std::vector<std::u16string>;
  // The last character of a file without a trailing separator belongs to the token.
  EXPECT_EQ(text_tokens(folder, "  abc,def", " ", ",", 3), (TOKENS{u"abc", u"def", u""}));
  EXPECT_EQ(text_tokens(folder, "x", " ", ",", 2), (TOKENS{u"x", u""}));
  EXPECT_EQ(text_tokens(folder, "a b\n", " \n", " \n", 3), (TOKENS{u"a", u"b", u""}));
  // Both sets empty: zero-terminated texts.
  EXPECT_EQ(text_tokens(folder, std::string("one\0two\0", 8), "", "", 3), (TOKENS{u"one", u"two", u""}));
  // An empty skip set skips nothing; a zero is skipped when the skip set is not empty.
  EXPECT_EQ(text_tokens(folder, " a", "", " ", 2), (TOKENS{u"", u"a"}));
  EXPECT_EQ(text_tokens(folder, std::string("\0\0 ab\0cd", 8), " ", ",", 2), (TOKENS{u"ab", u"cd"}));
  // Bytes above 0x7F widen as unsigned values.
  EXPECT_EQ(text_tokens(folder, "\xE9t\xE9", "", ",", 1), (TOKENS{u"\u00E9t\u00E9"}));
  // A token longer than a string keeps its first 65,535 characters and the
  // reader goes on after its separator.
  const TOKENS long_tokens = text_tokens(folder, std::string(70000, 'a') + ",b", "", ",", 2);
  EXPECT_EQ(long_tokens[0], std::u16string(65535, u'a'));
  EXPECT_EQ(long_tokens[1], u"b");
}

TEST(UnistringStream, WideTokens) {
  TEST_FOLDER folder;
  std::u16string content = u"  alpha;beta;;gamma";
  BYTES bytes;
  for (char16_t c : content) {
    bytes.push_back(static_cast<uint8_t>(c));
    bytes.push_back(static_cast<uint8_t>(c >> 8));
  }
  bytes.push_back(0x7A);  // an odd last byte is no character
  folder.write("wide.txt", bytes);
  INPUT_FILE file;
  ASSERT_TRUE(file.open(folder.wide("wide.txt").c_str(), false));
  const UNISTRING skip(" ");
  const UNISTRING stop(";");
  std::vector<std::u16string> tokens;
  for (int i = 0; i < 5; ++i) tokens.push_back(text_of(UNISTRING::read_token_wide(file, skip, stop)));
  EXPECT_EQ(tokens, (std::vector<std::u16string>{u"alpha", u"beta", u"", u"gamma", u""}));
}

}  // namespace
