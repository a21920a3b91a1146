// Name conversion, case folding and case-insensitive resolution.
#include "platform/sys/sys_path.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/sys/tests/test_folder.h"

struct UTF16_CASE {
  std::u16string from;  // 16-bit units (may hold lone surrogates)
  std::string to;       // expected UTF-8
};

TEST(SysPathConversion, Utf16ToUtf8Table) {
  const char16_t lone_high[] = {u'a', 0xD83D, u'b', 0};
  const char16_t lone_low[] = {0xDE00, u'x', 0};
  const char16_t reversed[] = {0xDE00, 0xD83D, 0};
  const char16_t high_at_end[] = {u'z', 0xD83D, 0};
  const UTF16_CASE cases[] = {
      {u"", ""},
      {u"data/text/foo.txt", "data/text/foo.txt"},
      {u"caf\u00e9 \u00c9", "caf\xC3\xA9 \xC3\x89"},
      {u"\u20ac\u4e2d", "\xE2\x82\xAC\xE4\xB8\xAD"},
      {u"\U0001F600!", "\xF0\x9F\x98\x80!"},
      {u"\U0010FFFF", "\xF4\x8F\xBF\xBF"},
      {lone_high,
       "a\xEF\xBF\xBD"
       "b"},
      {lone_low, "\xEF\xBF\xBDx"},
      {reversed, "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {high_at_end, "z\xEF\xBF\xBD"},
      {u"a\\b", "a\\b"},  // the plain conversion leaves separators alone
  };
  for (const UTF16_CASE& c : cases) {
    EXPECT_EQ(sys_utf16_to_utf8(c.from.c_str()), c.to) << c.to;
    EXPECT_EQ(sys_utf16_to_utf8(c.from.data(), c.from.size()), c.to) << c.to;
  }
}

TEST(SysPathConversion, LengthAndTerminatorLimits) {
  const char16_t pair[] = {u'a', 0xD83D, 0xDE00, 0};
  // A pair cut by the length is a lone surrogate.
  EXPECT_EQ(sys_utf16_to_utf8(pair, 2), "a\xEF\xBF\xBD");
  // A unit 0 ends the name even inside the given length.
  const char16_t embedded[] = {u'a', 0, u'b'};
  EXPECT_EQ(sys_utf16_to_utf8(embedded, 3), "a");
  EXPECT_EQ(sys_path_to_utf8(embedded, 3), "a");
  EXPECT_EQ(sys_utf16_to_utf8(nullptr), "");
  EXPECT_EQ(sys_utf8_to_utf16(nullptr), u"");
  EXPECT_EQ(sys_utf8_to_utf16("ab\0cd", 5), u"ab");
  EXPECT_EQ(sys_text16_length(u"abc"), 3u);
  EXPECT_EQ(sys_text16_length(nullptr), 0u);
}

TEST(SysPathConversion, PathSeparators) {
  EXPECT_EQ(sys_path_to_utf8(u"DATA\\Text\\Foo.TXT"), "DATA/Text/Foo.TXT");
  EXPECT_EQ(sys_path_to_utf8(u"a/b\\c"), "a/b/c");
  EXPECT_EQ(sys_path_to_utf8(u"\\\\x"), "//x");
}

struct UTF8_CASE {
  std::string from;   // bytes as read from disk
  std::u16string to;  // expected 16-bit units
};

TEST(SysPathConversion, Utf8ToUtf16Table) {
  const UTF8_CASE cases[] = {
      {"plain.txt", u"plain.txt"},
      {"\xC3\xA9t\xC3\xA9", u"\u00e9t\u00e9"},
      {"\xE2\x82\xAC", u"\u20ac"},
      {"\xF0\x9F\x98\x80", u"\U0001F600"},
      {"\xFF"
       "a",
       u"\uFFFDa"},  // never a lead byte
      {"\x80"
       "a",
       u"\uFFFDa"},  // stray continuation
      {"\xE2\x82"
       "A",
       u"\uFFFDA"},                                       // truncated, next character kept
      {"\xE2\x82", u"\uFFFD"},                            // truncated at the end
      {"\xC0\xAF", u"\uFFFD\uFFFD"},                      // overlong '/'
      {"\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},            // overlong, three bytes
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},            // encoded surrogate
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
  };
  for (const UTF8_CASE& c : cases) EXPECT_EQ(sys_utf8_to_utf16(c.from.c_str()), c.to) << c.from;
}

TEST(SysPathConversion, RoundTripOfEveryCodePoint) {
  std::u16string all;
  for (char32_t cp = 1; cp < 0x110000; cp += (cp < 0x10000 ? 1 : 97)) {
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    if (cp < 0x10000) {
      all.push_back(static_cast<char16_t>(cp));
    } else {
      all.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
      all.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
    }
  }
  std::string utf8 = sys_utf16_to_utf8(all.data(), all.size());
  EXPECT_EQ(sys_utf8_to_utf16(utf8.data(), utf8.size()), all);
}

TEST(SysPathConversion, FoldTable) {
  const std::pair<std::string, std::string> cases[] = {
      {"Foo.TXT", "foo.txt"},
      {"\xC3\x89"
       "COLE",
       "\xC3\xA9"
       "cole"},                  // É -> é
      {"\xC3\x97", "\xC3\x97"},  // × has no lower case
      {"\xC5\xB8", "\xC3\xBF"},  // Ÿ -> ÿ
      {"\xC5\x81\xC3\xB3"
       "d\xC5\xBA",
       "\xC5\x82\xC3\xB3"
       "d\xC5\xBA"},                                             // Łódź
      {"\xCE\x91\xCE\x92\xCE\x93", "\xCE\xB1\xCE\xB2\xCE\xB3"},  // ΑΒΓ
      {"\xD0\x94\xD0\x9E\xD0\x9C", "\xD0\xB4\xD0\xBE\xD0\xBC"},  // ДОМ
      {"\xD0\x81", "\xD1\x91"},                                  // Ё
      {"\xFF\xC3", "\xFF\xC3"},                                  // invalid bytes stay as they are
  };
  for (const auto& c : cases) EXPECT_EQ(sys_path_fold(c.first), c.second) << c.first;
}

TEST(SysPathAbsolute, LexicalForm) {
  EXPECT_EQ(sys_path_absolute("/a/./b//c/../d/"), "/a/b/d");
  EXPECT_EQ(sys_path_absolute("/../x"), "/x");
  EXPECT_EQ(sys_path_absolute("\\a\\b"), "/a/b");
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof(cwd)), nullptr);
  EXPECT_EQ(sys_path_absolute("x"), std::string(cwd) == "/" ? "/x" : std::string(cwd) + "/x");
}

// A scratch folder holding DATA/Text/Foo.TXT.
class SysPathResolve : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(folder.path.empty());
    root = folder.path;
    make_folder("DATA");
    make_folder("DATA/Text");
    write_file("DATA/Text/Foo.TXT", "foo");
    sys_path_cache_clear();
  }
  void make_folder(const std::string& relative) { ASSERT_TRUE(folder.make_folder(relative)); }
  void write_file(const std::string& relative, const std::string& text) { folder.write_text(relative, text); }
  // Sets a folder's times to one fixed moment in the past, so that its
  // listing is trusted until the folder changes.
  void age_folder(const std::string& relative) {
    struct timespec times[2];
    times[0].tv_sec = 1000000000;
    times[0].tv_nsec = 0;
    times[1] = times[0];
    ASSERT_EQ(utimensat(AT_FDCWD, (root + "/" + relative).c_str(), times, 0), 0);
  }
  TEST_FOLDER folder;
  std::string root;  // folder.path
};

TEST_F(SysPathResolve, SpellingsTable) {
  const std::pair<std::string, std::string> cases[] = {
      {"/DATA/Text/Foo.TXT", "/DATA/Text/Foo.TXT"},
      {"/data/text/foo.txt", "/DATA/Text/Foo.TXT"},
      {"\\data\\TEXT\\fOO.txt", "/DATA/Text/Foo.TXT"},
      {"//data/./text//foo.txt", "/DATA/Text/Foo.TXT"},
      {"/data/none/../text/foo.txt", "/DATA/Text/Foo.TXT"},
      {"/data/text/", "/DATA/Text/"},
      // A missing name keeps the corrected prefix and the rest as given.
      {"/data/text/New.txt", "/DATA/Text/New.txt"},
      {"/data/text/Sub/Deeper.txt", "/DATA/Text/Sub/Deeper.txt"},
      // A file is no folder.
      {"/data/text/foo.txt/x", "/DATA/Text/Foo.TXT/x"},
  };
  for (const auto& c : cases) EXPECT_EQ(sys_path_resolve(root + c.first), root + c.second) << c.first;
  EXPECT_EQ(sys_path_resolve(std::string()), "");
  std::u16string wide = sys_utf8_to_utf16(root.c_str()) + u"\\data\\text\\foo.txt";
  EXPECT_EQ(sys_path_resolve(wide.c_str()), root + "/DATA/Text/Foo.TXT");
}

TEST_F(SysPathResolve, RelativePathStaysRelative) {
  char saved[4096];
  ASSERT_NE(getcwd(saved, sizeof(saved)), nullptr);
  ASSERT_EQ(chdir((root + "/DATA").c_str()), 0);
  std::string inside = sys_path_resolve("text\\foo.txt");
  std::string up = sys_path_resolve("../data/TEXT/foo.txt");
  std::string dotted = sys_path_resolve("./Text/../text/x/../FOO.txt");
  ASSERT_EQ(chdir(saved), 0);
  EXPECT_EQ(inside, "Text/Foo.TXT");
  EXPECT_EQ(up, "../DATA/Text/Foo.TXT");
  EXPECT_EQ(dotted, "Text/Foo.TXT");
}

TEST_F(SysPathResolve, NonAsciiNamesFoldToo) {
  make_folder("DATA/\xC3\x89t\xC3\xA9");  // Été
  EXPECT_EQ(sys_path_resolve(root + "/data/\xC3\xA9T\xC3\x89"), root + "/DATA/\xC3\x89t\xC3\xA9");
}

TEST_F(SysPathResolve, ExactNameWinsAmongCaseTwins) {
  write_file("DATA/Text/FOO.TXT", "twin");
  write_file("DATA/Text/foo.txt", "twin");
  EXPECT_EQ(sys_path_resolve(root + "/data/text/foo.txt"), root + "/DATA/Text/foo.txt");
  // No exact match: the name that sorts first by bytes.
  EXPECT_EQ(sys_path_resolve(root + "/data/text/fOo.txt"), root + "/DATA/Text/FOO.TXT");
}

TEST_F(SysPathResolve, CachedListingFollowsRenameAndNewFile) {
  age_folder("DATA/Text");
  age_folder("DATA");
  EXPECT_EQ(sys_path_resolve(root + "/data/text/foo.txt"), root + "/DATA/Text/Foo.TXT");
  // Renamed behind the layer's back: the folder's time changes.
  ASSERT_EQ(rename((root + "/DATA/Text/Foo.TXT").c_str(), (root + "/DATA/Text/Bar.txt").c_str()), 0);
  EXPECT_EQ(sys_path_resolve(root + "/data/text/BAR.TXT"), root + "/DATA/Text/Bar.txt");
  EXPECT_EQ(sys_path_resolve(root + "/data/text/foo.txt"), root + "/DATA/Text/foo.txt");
  // A new file and a renamed folder.
  write_file("DATA/Text/Second.Txt", "2");
  EXPECT_EQ(sys_path_resolve(root + "/data/text/second.txt"), root + "/DATA/Text/Second.Txt");
  ASSERT_EQ(rename((root + "/DATA/Text").c_str(), (root + "/DATA/Words").c_str()), 0);
  EXPECT_EQ(sys_path_resolve(root + "/data/words/bar.txt"), root + "/DATA/Words/Bar.txt");
  EXPECT_EQ(sys_path_resolve(root + "/data/text/bar.txt"), root + "/DATA/text/bar.txt");
}

TEST_F(SysPathResolve, ForgetParentDropsAStaleListing) {
  age_folder("DATA/Text");
  EXPECT_EQ(sys_path_resolve(root + "/data/text/new.txt"), root + "/DATA/Text/new.txt");
  // A file made while the folder's time is put back: only forgetting the
  // listing can show it.
  write_file("DATA/Text/NEW.TXT", "n");
  age_folder("DATA/Text");
  sys_path_forget_parent(root + "/DATA/Text/NEW.TXT");
  EXPECT_EQ(sys_path_resolve(root + "/data/text/new.txt"), root + "/DATA/Text/NEW.TXT");
}
