// Data-stream texts, the narrow conversion, the file copy, path names, the
// random direction and the saved-record keys of the stream functions.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "game/util/text/version_registry.h"
#include "game/util/text/stream_utils.h"
#include "zi_dudi/core/core_memory.h"
#include "zi_dudi/core/input_file.h"
#include "zi_dudi/core/output_file.h"
#include "platform/sys/tests/test_folder.h"
#include "zi_dudi/core/unistring.h"
#include "zi_dudi/core/wide_string.h"

namespace {

UNISTRING wide_path(const TEST_FOLDER& folder, const char* name) {
  return UNISTRING(folder.wide(name).c_str());
}

}  // namespace

TEST(StreamUtils, UnistringRoundTripsThroughItsStreamForm) {
  TEST_FOLDER folder;
  const char16_t units[] = {u'A', 0x263A, u'z', 0xFFFF, 0};
  UNISTRING text(units);
  {
    OUTPUT_FILE out;
    ASSERT_TRUE(out.open(folder.wide("u.bin").c_str(), false));
    write_unistring(out, text);
    write_unistring(out, UNISTRING());
    write_unistring_chars(out, text);
  }
  std::vector<uint8_t> expected = {4, 0, 'A', 0, 0x3A, 0x26, 'z', 0, 0xFF, 0xFF, 0, 0, 'A', 0, 0x3A, 0x26, 'z', 0, 0xFF, 0xFF};
  EXPECT_EQ(folder.read("u.bin"), expected);

  INPUT_FILE in;
  ASSERT_TRUE(in.open(folder.wide("u.bin").c_str(), false));
  UNISTRING back;
  EXPECT_TRUE(read_unistring(in, back));
  EXPECT_TRUE(back.equals(text));
  EXPECT_TRUE(read_unistring(in, back));
  EXPECT_EQ(back.length(), 0);
}

TEST(StreamUtils, ReadUnistringTakesOnlyWhatTheStreamHolds) {
  TEST_FOLDER folder;
  // 65,535 units stated, two present.
  folder.write("lying.bin", {0xFF, 0xFF, 'h', 0, 'i', 0});
  folder.write("stub.bin", {3});
  INPUT_FILE in;
  ASSERT_TRUE(in.open(folder.wide("lying.bin").c_str(), false));
  UNISTRING back(u"previous");
  EXPECT_FALSE(read_unistring(in, back));
  EXPECT_TRUE(back.equals(UNISTRING(u"hi")));
  EXPECT_TRUE(in.at_end());

  ASSERT_TRUE(in.open(folder.wide("stub.bin").c_str(), false));
  EXPECT_FALSE(read_unistring(in, back));
  EXPECT_EQ(back.length(), 0);
}

TEST(StreamUtils, NarrowKeepsLowBytesAndCutsLongTexts) {
  const char16_t units[] = {u'a', 0x0142, u'b', 0};
  EXPECT_STREQ(unistring_to_narrow(UNISTRING(units)), "aBb");
  EXPECT_STREQ(unistring_to_narrow(UNISTRING()), "");

  // 2,047 units fit exactly; longer texts are cut to 2,047 instead of
  // leaving the previous result in the buffer.
  struct CASE {
    int length;
    size_t kept;
  };
  const CASE cases[] = {{2046, 2046}, {2047, 2047}, {2048, 2047}, {5000, 2047}};
  for (const CASE& c : cases) {
    unistring_to_narrow(UNISTRING(u"previous"));
    const char* narrow = unistring_to_narrow(UNISTRING::construct_repeated(u'x', c.length));
    EXPECT_EQ(std::strlen(narrow), c.kept) << c.length;
    EXPECT_EQ(narrow[0], 'x') << c.length;
  }
}

TEST(StreamUtils, ZeroTerminatedTextsEndAtZeroAtTheEndOrAtTheBuffer) {
  TEST_FOLDER folder;
  {
    OUTPUT_FILE out;
    ASSERT_TRUE(out.open(folder.wide("z.bin").c_str(), false));
    write_zero_terminated_text(out, "first");
    write_zero_terminated_text(out, nullptr);
    write_zero_terminated_text(out, "much too long");
    write_zero_terminated_text(out, "next");
    out.write("tail", 4);  // no terminator before the end
  }
  INPUT_FILE in;
  ASSERT_TRUE(in.open(folder.wide("z.bin").c_str(), false));
  char buffer[8];
  std::memset(buffer, '#', sizeof buffer);
  EXPECT_TRUE(read_zero_terminated_text(in, buffer, sizeof buffer));
  EXPECT_STREQ(buffer, "first");
  EXPECT_TRUE(read_zero_terminated_text(in, buffer, sizeof buffer));
  EXPECT_STREQ(buffer, "");
  // Cut to 7 characters; the rest of that text is skipped, so the next
  // text still reads whole.
  EXPECT_FALSE(read_zero_terminated_text(in, buffer, sizeof buffer));
  EXPECT_STREQ(buffer, "much to");
  EXPECT_TRUE(read_zero_terminated_text(in, buffer, sizeof buffer));
  EXPECT_STREQ(buffer, "next");
  EXPECT_TRUE(read_zero_terminated_text(in, buffer, sizeof buffer));
  EXPECT_STREQ(buffer, "tail");
  EXPECT_FALSE(read_zero_terminated_text(in, buffer, 0));
}

TEST(StreamUtils, CopyFileCopiesEveryByteAndEmptiesTheDestinationRegardless) {
  TEST_FOLDER folder;
  std::vector<uint8_t> bytes = file_test_pattern(9000);
  folder.write("source.bin", bytes);
  EXPECT_TRUE(copy_file(wide_path(folder, "source.bin"), wide_path(folder, "copy.bin")));
  EXPECT_EQ(folder.read("copy.bin"), bytes);

  // A missing source still empties the destination, and fails.
  EXPECT_FALSE(copy_file(wide_path(folder, "missing.bin"), wide_path(folder, "copy.bin")));
  EXPECT_TRUE(std::filesystem::exists(folder.file("copy.bin")));
  EXPECT_TRUE(folder.read("copy.bin").empty());

  // A destination that cannot be made fails.
  EXPECT_FALSE(copy_file(wide_path(folder, "source.bin"), wide_path(folder, "no/such/folder/x.bin")));

  // Copying a file onto itself keeps it.
  EXPECT_TRUE(copy_file(wide_path(folder, "source.bin"), wide_path(folder, "source.bin")));
  EXPECT_EQ(folder.read("source.bin"), bytes);
}

TEST(StreamUtils, PathFileNameIsThePartAfterTheLastSeparator) {
  struct CASE {
    const char16_t* path;
    const char16_t* name;
  };
  const CASE cases[] = {
      {u"data\\models/a.hfm", u"a.hfm"}, {u"a.hfm", u"a.hfm"}, {u"data/", u""}, {u"\\x", u"x"}, {u"", u""},
  };
  uint32_t blocks = memory_live_block_count();
  for (const CASE& c : cases) {
    SHARED_WIDE_STRING* path = HF_NEW(SHARED_WIDE_STRING, c.path);
    SHARED_WIDE_STRING::acquire(path);
    SHARED_WIDE_STRING* name = nullptr;
    path_file_name(name, path);
    ASSERT_NE(name, nullptr);
    EXPECT_TRUE(wide_equal(name->text(), c.name));
    EXPECT_EQ(name->references(), 1);
    // The result handle may be the path's own.
    path_file_name(path, path);
    EXPECT_TRUE(wide_equal(path->text(), c.name));
    SHARED_WIDE_STRING::release(name);
    SHARED_WIDE_STRING::release(path);
  }
  SHARED_WIDE_STRING* name = nullptr;
  path_file_name(name, nullptr);
  EXPECT_TRUE(wide_equal(name->text(), u""));
  SHARED_WIDE_STRING::release(name);
  EXPECT_EQ(memory_live_block_count(), blocks);
}

TEST(StreamUtils, RandomUnitDirectionsHaveLengthOneAndSpreadOverTheCircle) {
  int quadrants[4] = {0, 0, 0, 0};
  for (int i = 0; i < 400; ++i) {
    POINT_2D d;
    random_unit_direction(d);
    EXPECT_NEAR(std::sqrt(d.x * d.x + d.y * d.y), 1.0f, 1e-5f);
    ++quadrants[(d.x >= 0 ? 0 : 1) + (d.y >= 0 ? 0 : 2)];
  }
  for (int count : quadrants) EXPECT_GT(count, 40);
}

TEST(StreamUtils, SavedRecordKeysAreRegisteredWhenTheRegistryIsMade) {
  VERSION_REGISTRY& registry = VERSION_REGISTRY::instance();
  EXPECT_EQ(&registry, &VERSION_REGISTRY::instance());
  EXPECT_EQ(registry.current_version("POSITION"), 1);
  EXPECT_EQ(registry.current_version("RESOURCE_ID"), 1);
  EXPECT_EQ(registry.current_version("NO_SUCH_KEY"), -1);
  EXPECT_EQ(registry.saved_version("POSITION"), -1);  // no save read

  // A second registration of an equal key replaces the version.
  VERSION_REGISTRY local;
  stream_utils_register_versions(local);
  EXPECT_EQ(local.key_count(), 2u);
  char key[] = "POSITION";  // equal text at another address
  local.register_version(key, 4);
  EXPECT_EQ(local.key_count(), 2u);
  EXPECT_EQ(local.current_version("POSITION"), 4);
}
