// HASHED_STRING and HEAP_STRING: path normalisation, the hash, the stream
// form and its round trip, temporaries, reservations and copies.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/util/text/hashed_string.h"
#include "zi_dudi/core/core_memory.h"
#include "zi_dudi/core/input_file.h"
#include "zi_dudi/core/output_file.h"
#include "platform/sys/tests/test_folder.h"

namespace {

// Writes s through HASHED_STRING::write and returns the file's bytes.
std::vector<uint8_t> stream_form(const TEST_FOLDER& folder, const HASHED_STRING& s) {
  OUTPUT_FILE out;
  EXPECT_TRUE(out.open(folder.wide("h.bin").c_str(), false));
  EXPECT_TRUE(s.write(out));
  out.close();
  return folder.read("h.bin");
}

}  // namespace

TEST(HashedString, AssignNormalisesSeparatorsAndHashes) {
  struct CASE {
    const char* given;
    const char* stored;
  };
  const CASE cases[] = {
      {"data\\\\textures//x.tga", "data/textures/x.tga"},
      {"\\a", "/a"},
      {"a/", "a/"},
      {"//\\/lead", "/lead"},
      {"trail\\/\\", "trail/"},
      {"Mixed\\Case.TXT", "Mixed/Case.TXT"},
      {"no separators", "no separators"},
      {"", ""},
  };
  for (const CASE& c : cases) {
    HASHED_STRING s;
    s.assign(c.given);
    ASSERT_NE(s.text(), nullptr) << c.given;
    EXPECT_STREQ(s.text(), c.stored) << c.given;
    EXPECT_EQ(s.hash(), hashed_string_hash(c.stored)) << c.given;
  }
}

TEST(HashedString, HashWeighsEvenPositionsBySixtyFiveThousand) {
  EXPECT_EQ(hashed_string_hash("ab"), 97u * 65536 + 98);
  EXPECT_EQ(hashed_string_hash(""), 0u);
  EXPECT_EQ(hashed_string_hash(nullptr), 0u);
  // Bytes count unsigned; the sum wraps modulo 2^32.
  EXPECT_EQ(hashed_string_hash("\xff\xff\xff"), 255u * 65536 * 2 + 255);
  std::string long_text(70000, '\xff');
  uint32_t expected = 0;
  for (size_t i = 0; i < long_text.size(); ++i) expected += (i & 1) ? 255u : 255u << 16;
  EXPECT_EQ(hashed_string_hash(long_text.c_str()), expected);
}

TEST(HashedString, AssignNullOrAssignNLeavesExpectedText) {
  HASHED_STRING s("old");
  s.assign(nullptr);
  EXPECT_EQ(s.text(), nullptr);
  EXPECT_EQ(s.hash(), 0u);
  // At most n bytes, stopping early at a zero byte.
  s.assign_n("a\\\\bcdef", 5);
  EXPECT_STREQ(s.text(), "a/bc");
  s.assign_n("ab\0cd", 5);
  EXPECT_STREQ(s.text(), "ab");
  EXPECT_EQ(s.hash(), hashed_string_hash("ab"));
}

TEST(HashedString, StreamFormOfEmptyNoneAndTextAndRoundTrip) {
  TEST_FOLDER folder;
  HASHED_STRING none;
  EXPECT_EQ(stream_form(folder, none), (std::vector<uint8_t>{0, 0}));
  HASHED_STRING empty("");
  EXPECT_EQ(stream_form(folder, empty), (std::vector<uint8_t>{1, 0, 0}));
  HASHED_STRING text("data\\x.tga");
  EXPECT_EQ(stream_form(folder, text), (std::vector<uint8_t>{11, 0, 'd', 'a', 't', 'a', '/', 'x', '.', 't', 'g', 'a', 0}));

  // All three in one file, read back in order.
  {
    OUTPUT_FILE out;
    ASSERT_TRUE(out.open(folder.wide("all.bin").c_str(), false));
    EXPECT_TRUE(none.write(out));
    EXPECT_TRUE(empty.write(out));
    EXPECT_TRUE(text.write(out));
  }
  INPUT_FILE in;
  ASSERT_TRUE(in.open(folder.wide("all.bin").c_str(), false));
  HASHED_STRING back("stale");
  EXPECT_TRUE(back.read(in));
  EXPECT_EQ(back.text(), nullptr);
  EXPECT_TRUE(back.read(in));
  EXPECT_STREQ(back.text(), "");
  EXPECT_EQ(back.hash(), 0u);
  EXPECT_TRUE(back.read(in));
  EXPECT_STREQ(back.text(), "data/x.tga");
  EXPECT_EQ(back.hash(), text.hash());
  EXPECT_TRUE(back.equals(text));
  // Nothing left: the length cannot be read.
  EXPECT_FALSE(back.read(in));
  EXPECT_EQ(back.text(), nullptr);
}

TEST(HashedString, ReadNormalisesWhatTheFileHolds) {
  TEST_FOLDER folder;
  folder.write("raw.bin", {6, 0, 'a', '\\', '\\', 'b', '/', 0});
  INPUT_FILE in;
  ASSERT_TRUE(in.open(folder.wide("raw.bin").c_str(), false));
  HASHED_STRING s;
  EXPECT_TRUE(s.read(in));
  EXPECT_STREQ(s.text(), "a/b/");
  EXPECT_EQ(s.hash(), hashed_string_hash("a/b/"));
}

TEST(HashedString, ReadRefusesLengthsBeyondItsBufferOrTheFile) {
  TEST_FOLDER folder;
  // 301 stated: refused without reading the text.
  std::vector<uint8_t> too_long = {0x2D, 0x01};
  too_long.resize(2 + 301, 'x');
  folder.write("long.bin", too_long);
  // 300 stated and present: accepted.
  std::vector<uint8_t> longest = {0x2C, 0x01};
  longest.resize(2 + 299, 'y');
  longest.push_back(0);
  folder.write("longest.bin", longest);
  // 300 stated, 300 bytes without a zero: the text stops at the length.
  std::vector<uint8_t> unterminated = {0x2C, 0x01};
  unterminated.resize(2 + 300, 'z');
  unterminated.push_back('!');
  folder.write("unterminated.bin", unterminated);
  // 20 stated, 3 present.
  folder.write("short.bin", {20, 0, 'a', 'b', 'c'});
  // The length itself cut short.
  folder.write("stub.bin", {5});

  struct CASE {
    const char* file;
    bool ok;
    size_t length;
  };
  const CASE cases[] = {{"long.bin", false, 0}, {"longest.bin", true, 299},
                        {"unterminated.bin", true, 300}, {"short.bin", false, 0}, {"stub.bin", false, 0}};
  for (const CASE& c : cases) {
    INPUT_FILE in;
    ASSERT_TRUE(in.open(folder.wide(c.file).c_str(), false)) << c.file;
    HASHED_STRING s("previous");
    EXPECT_EQ(s.read(in), c.ok) << c.file;
    if (c.ok) {
      ASSERT_NE(s.text(), nullptr);
      EXPECT_EQ(std::strlen(s.text()), c.length) << c.file;
    } else {
      EXPECT_EQ(s.text(), nullptr) << c.file;
      EXPECT_EQ(s.hash(), 0u) << c.file;
    }
  }
}

TEST(HashedString, WriteRefusesAClosedFile) {
  OUTPUT_FILE closed;
  HASHED_STRING s("x");
  EXPECT_FALSE(s.write(closed));
  EXPECT_FALSE(closed.has_error());
}

TEST(HashedString, CopiesDuplicateWithoutNormalisingAndSelfCopyKeepsText) {
  HASHED_STRING a("data\\a");
  HASHED_STRING b(a);
  EXPECT_NE(b.text(), a.text());
  EXPECT_STREQ(b.text(), "data/a");
  EXPECT_EQ(b.hash(), a.hash());

  const char* before = a.text();
  uint32_t hash = a.hash();
  a.copy(a);
  EXPECT_EQ(a.text(), before);
  EXPECT_EQ(a.hash(), hash);
  HASHED_STRING& alias = a;
  a = alias;  // the operator goes through copy
  EXPECT_EQ(a.text(), before);

  // A temporary's text is copied as it stands (already normalised) and the
  // copy owns it.
  HASHED_STRING temporary;
  temporary.assign_temporary("t\\\\mp");
  HASHED_STRING owned;
  owned.copy(temporary);
  EXPECT_FALSE(owned.is_temporary());
  EXPECT_STREQ(owned.text(), "t/mp");
  temporary.init_empty();

  HASHED_STRING none;
  b.copy(none);
  EXPECT_EQ(b.text(), nullptr);
  EXPECT_EQ(b.hash(), 0u);
}

TEST(HashedString, TemporaryUsesTheScratchBufferAndIsNeverFreed) {
  uint32_t blocks = memory_live_block_count();
  HASHED_STRING lookup;
  lookup.assign_temporary("Units\\\\Hastati");
  EXPECT_TRUE(lookup.is_temporary());
  EXPECT_STREQ(lookup.text(), "Units/Hastati");
  EXPECT_EQ(lookup.hash(), hashed_string_hash("Units/Hastati"));
  EXPECT_EQ(memory_live_block_count(), blocks);  // nothing allocated

  // The next temporary overwrites the shared text.
  HASHED_STRING other;
  other.assign_temporary_n("abcdef", 3);
  EXPECT_STREQ(lookup.text(), "abc");
  EXPECT_EQ(lookup.text(), other.text());

  // At most 1,023 characters.
  std::string long_text(5000, 'q');
  other.assign_temporary(long_text.c_str());
  EXPECT_EQ(std::strlen(other.text()), 1023u);

  // A temporary left attached is dropped, not freed, by clear and by the
  // destructor; init_empty is the documented way out.
  other.clear();
  EXPECT_EQ(other.text(), nullptr);
  lookup.init_empty();
  {
    HASHED_STRING forgotten;
    forgotten.assign_temporary("x");
  }
  EXPECT_EQ(memory_live_block_count(), blocks);

  // Assigning a temporary over an owned text frees the owned text.
  HASHED_STRING owned("owned text");
  owned.assign_temporary("t");
  EXPECT_EQ(memory_live_block_count(), blocks);
  owned.init_empty();
}

TEST(HashedString, WriteIntoFillsTheReservationAndCutsAtItsSize) {
  uint32_t blocks = memory_live_block_count();
  HASHED_STRING s;
  s.reserve(16);
  ASSERT_NE(s.text(), nullptr);
  EXPECT_STREQ(s.text(), "");
  EXPECT_EQ(s.hash(), 0u);
  EXPECT_EQ(memory_live_block_count(), blocks + 1);

  s.write_into("a\\\\b");
  EXPECT_STREQ(s.text(), "a/b");
  EXPECT_EQ(s.hash(), hashed_string_hash("a/b"));
  s.write_into_n("xyz\\w", 4);
  EXPECT_STREQ(s.text(), "xyz/");
  // Longer than the 16 reserved bytes: cut to 15 characters, no overrun.
  s.write_into("0123456789abcdefghij");
  EXPECT_STREQ(s.text(), "0123456789abcde");
  EXPECT_EQ(memory_live_block_count(), blocks + 1);  // nothing allocated by the writes

  // No reservation: nothing is written.
  HASHED_STRING unreserved;
  unreserved.write_into("text");
  EXPECT_EQ(unreserved.text(), nullptr);
}

TEST(HashedString, EqualsComparesHashThenText) {
  HASHED_STRING a("units/a");
  HASHED_STRING b("units\\a");
  HASHED_STRING c("units/b");
  EXPECT_TRUE(a.equals(b));
  EXPECT_FALSE(a.equals(c));
  // Equal hashes, other texts: the texts decide.
  HASHED_STRING d("acbb");  // 97<<16 + 99 + 98<<16 + 98
  HASHED_STRING e("bbac");  // 98<<16 + 98 + 97<<16 + 99
  ASSERT_EQ(d.hash(), e.hash());
  EXPECT_FALSE(d.equals(e));
  HASHED_STRING none, empty("");
  EXPECT_TRUE(none.equals(empty));
  EXPECT_TRUE(a.equals_text("units/a"));
  EXPECT_FALSE(a.equals_text("units\\a"));
}

TEST(HashedString, EveryTextIsFreedThroughTheTrackedAllocator) {
  uint32_t blocks = memory_live_block_count();
  {
    HASHED_STRING a("one");
    HASHED_STRING b(a);
    HASHED_STRING c;
    c = a;
    c.assign("two");
    c.reserve(40);
    HASHED_STRING moved(std::move(b));
    EXPECT_EQ(b.text(), nullptr);
    EXPECT_EQ(memory_live_block_count(), blocks + 3);
  }
  EXPECT_EQ(memory_live_block_count(), blocks);
}

TEST(HeapString, ConstructCopyAndConstructN) {
  HEAP_STRING none(nullptr);
  EXPECT_EQ(none.text(), nullptr);
  HEAP_STRING a("abc");
  EXPECT_STREQ(a.text(), "abc");

  HEAP_STRING n = HEAP_STRING::construct_n("abc", 4);
  EXPECT_STREQ(n.text(), "abc");
  // n counts the terminator: the last byte given is replaced by it.
  HEAP_STRING cut = HEAP_STRING::construct_n("abcdef", 3);
  EXPECT_STREQ(cut.text(), "ab");
  HEAP_STRING zero = HEAP_STRING::construct_n("abc", 0);
  EXPECT_STREQ(zero.text(), "");
  HEAP_STRING null_buffer = HEAP_STRING::construct_n(nullptr, 4);
  EXPECT_EQ(null_buffer.text(), nullptr);

  HEAP_STRING copy(a);
  EXPECT_STREQ(copy.text(), "abc");
  EXPECT_NE(copy.text(), a.text());
  const char* before = copy.text();
  copy.copy(copy);
  EXPECT_EQ(copy.text(), before);
  copy.copy(none);
  EXPECT_EQ(copy.text(), nullptr);
}

TEST(HeapString, ReleaseOwnedBlockFreesAndNulls) {
  uint32_t blocks = memory_live_block_count();
  char* block = static_cast<char*>(HF_ALLOC(10));
  ASSERT_EQ(memory_live_block_count(), blocks + 1);
  release_owned_block(&block);
  EXPECT_EQ(block, nullptr);
  EXPECT_EQ(memory_live_block_count(), blocks);
  release_owned_block(&block);  // null: nothing
  EXPECT_EQ(block, nullptr);
}
