// Zero-terminated 16-bit helpers and SHARED_WIDE_STRING with its stream form.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zi_dudi/core/core_memory.h"
#include "zi_dudi/core/input_file.h"
#include "zi_dudi/core/output_file.h"
#include "platform/sys/tests/test_folder.h"
#include "zi_dudi/core/unistring.h"
#include "zi_dudi/core/wide_string.h"

namespace {

using BYTES = std::vector<uint8_t>;

TEST(WideString, Helpers) {
  EXPECT_EQ(wide_length(u""), 0);
  EXPECT_EQ(wide_length(u"hello"), 5);
  char16_t copy[8];
  wide_copy(copy, u"abc");
  EXPECT_EQ(std::u16string(copy), u"abc");
  char narrow[8];
  wide_to_text(narrow, u"A\u0142z");
  EXPECT_STREQ(narrow, "ABz");

  EXPECT_TRUE(wide_equal(u"abc", u"abc"));
  EXPECT_FALSE(wide_equal(u"abc", u"ab"));
  EXPECT_FALSE(wide_equal(u"ab", u"abc"));
  EXPECT_TRUE(wide_equals_text(u"ABC", "ABC"));
  EXPECT_FALSE(wide_equals_text(u"ABC", "AB"));
  EXPECT_FALSE(wide_equals_text(u"AB", "ABC"));
  EXPECT_TRUE(wide_equals_text(u"\u00E9", "\xE9"));
  EXPECT_FALSE(wide_equals_text(u"\u01E9", "\xE9"));

  struct CASE {
    const char16_t* haystack;
    const char16_t* needle;
    int from, found;
  };
  const CASE cases[] = {
      {u"hello", u"lo", 0, 3}, {u"hello", u"lo", 4, -1}, {u"hello", u"", 2, 2},
      {u"hello", u"", 5, -1},  {u"hello", u"h", 0, 0},   {u"hi", u"hid", 0, -1},
      {u"hello", u"l", 9, -1},
  };
  for (const CASE& c : cases)
    EXPECT_EQ(wide_find(c.haystack, c.needle, c.from), c.found) << c.from;

  char16_t* widened = wide_new_from_text("\xE9t\xE9");
  EXPECT_EQ(std::u16string(widened), u"\u00E9t\u00E9");
  delete[] widened;
  char* narrowed = text_new_from_wide(u"low\u0141");
  EXPECT_STREQ(narrowed, "lowA");
  delete[] narrowed;
}

TEST(WideString, SharedBodiesCountAndCopyPrivateOnes) {
  const uint32_t blocks = memory_live_block_count();
  SHARED_WIDE_STRING* one = HF_NEW(SHARED_WIDE_STRING, u"river");
  EXPECT_EQ(one->references(), 0);
  EXPECT_TRUE(one->is_shareable());
  SHARED_WIDE_STRING::acquire(one);
  SHARED_WIDE_STRING* two = one;
  SHARED_WIDE_STRING::acquire(two);
  EXPECT_EQ(two, one);
  EXPECT_EQ(one->references(), 2);

  SHARED_WIDE_STRING mine(u"private");
  mine.set_shareable(false);
  SHARED_WIDE_STRING* taken = &mine;
  SHARED_WIDE_STRING::acquire(taken);
  EXPECT_NE(taken, &mine);
  EXPECT_EQ(std::u16string(taken->text()), u"private");
  EXPECT_EQ(taken->references(), 1);
  EXPECT_EQ(mine.references(), 0);

  char16_t* joined = SHARED_WIDE_STRING::concatenate_text(one, taken);
  EXPECT_EQ(std::u16string(joined), u"riverprivate");
  delete[] joined;
  joined = SHARED_WIDE_STRING::concatenate_text(nullptr, one);
  EXPECT_EQ(std::u16string(joined), u"river");
  delete[] joined;

  SHARED_WIDE_STRING::release(two);
  EXPECT_EQ(two, nullptr);
  EXPECT_EQ(one->references(), 1);
  SHARED_WIDE_STRING::release(one);
  SHARED_WIDE_STRING::release(taken);
  EXPECT_EQ(memory_live_block_count(), blocks);  // both heap bodies are gone
}

TEST(WideString, StreamFormGoldenBytesAndRoundTrip) {
  TEST_FOLDER folder;
  SHARED_WIDE_STRING* lake = HF_NEW(SHARED_WIDE_STRING, u"Lake");
  SHARED_WIDE_STRING::acquire(lake);
  {
    OUTPUT_FILE out(UNISTRING(folder.wide("lake.bin").c_str()), false);
    SHARED_WIDE_STRING::write(out, lake);
    SHARED_WIDE_STRING::write(out, nullptr);
  }
  EXPECT_EQ(folder.read("lake.bin"), (BYTES{4, 0, 0, 0, 'L', 0, 'a', 0, 'k', 0, 'e', 0, 0, 0, 0, 0}));

  // Reading into a handle that holds another body releases that body.
  SHARED_WIDE_STRING* handle = lake;
  SHARED_WIDE_STRING::acquire(handle);
  EXPECT_EQ(lake->references(), 2);
  INPUT_FILE in;
  ASSERT_TRUE(in.open(folder.wide("lake.bin").c_str(), false));
  const uint32_t blocks = memory_live_block_count();
  SHARED_WIDE_STRING::read(in, handle);
  ASSERT_NE(handle, nullptr);
  EXPECT_NE(handle, lake);
  EXPECT_EQ(std::u16string(handle->text()), u"Lake");
  EXPECT_EQ(handle->references(), 1);
  EXPECT_EQ(lake->references(), 1);
  EXPECT_EQ(memory_live_block_count(), blocks + 1);  // the new body; the read buffer is freed

  SHARED_WIDE_STRING* empty = nullptr;
  SHARED_WIDE_STRING::read(in, empty);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(std::u16string(empty->text()), u"");
  EXPECT_FALSE(in.at_end());
  SHARED_WIDE_STRING::release(empty);
  SHARED_WIDE_STRING::release(handle);
  SHARED_WIDE_STRING::release(lake);
}

// A count beyond the stream reads only what is there and asks for no more memory.
TEST(WideString, ReadWithALyingCount) {
  TEST_FOLDER folder;
  struct CASE {
    BYTES bytes;
    const char16_t* text;
  };
  const CASE cases[] = {
      {{0xFF, 0xFF, 0xFF, 0xFF, 'a', 0, 'b', 0}, u"ab"},
      {{3, 0, 0, 0, 'x', 0, 'y'}, u"x"},
      {{3, 0}, u""},
  };
  for (const CASE& c : cases) {
    folder.write("lying.bin", c.bytes);
    INPUT_FILE in;
    ASSERT_TRUE(in.open(folder.wide("lying.bin").c_str(), false));
    SHARED_WIDE_STRING* handle = nullptr;
    SHARED_WIDE_STRING::read(in, handle);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(std::u16string(handle->text()), std::u16string(c.text));
    EXPECT_TRUE(in.at_end());
    SHARED_WIDE_STRING::release(handle);
  }
}

}  // namespace
