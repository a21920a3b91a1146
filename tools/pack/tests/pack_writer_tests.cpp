// The pack writer against hand-checked bytes, its refusals, its all-or-nothing
// file writing, and the make_pack command's argument and folder handling.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/sys/tests/test_folder.h"
#include "tools/pack/make_pack_command.h"
#include "tools/pack/pack_writer.h"

namespace fs = std::filesystem;

namespace {

void write_text(const std::string& path, const std::string& text) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

std::vector<uint8_t> read_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Two entries, "a/b.txt" = "hi" and "c" = "xyz", in every form.
struct GOLDEN_CASE {
  char version;
  uint32_t alignment;
  uint16_t key;
  std::vector<uint8_t> bytes;
};

const GOLDEN_CASE GOLDEN[] = {
    // Version 0, plain: N = 10 units, C = 2; offsets 42 and 45; data packed tight.
    {'0', 1, 0, {0x50, 0x41, 0x4B, 0x30, 0x0A, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x41, 0x00, 0x5C,
                 0x00, 0x42, 0x00, 0x2E, 0x00, 0x54, 0x00, 0x58, 0x00, 0x54, 0x00, 0x00, 0x00, 0x43, 0x00,
                 0x00, 0x00, 0x2A, 0x00, 0x00, 0x00, 0x2D, 0x00, 0x00, 0x00, 0x68, 0x69, 0x78, 0x79, 0x7A}},
    // Version 1, alignment 4: entry 0 at 44..46, entry 1 at 48..51 after two zero bytes.
    {'1', 4, 0, {0x50, 0x41, 0x4B, 0x31, 0x0A, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00,
                 0x00, 0x41, 0x00, 0x5C, 0x00, 0x42, 0x00, 0x2E, 0x00, 0x54, 0x00, 0x58, 0x00, 0x54, 0x00,
                 0x00, 0x00, 0x43, 0x00, 0x00, 0x00, 0x2E, 0x00, 0x00, 0x00, 0x33, 0x00, 0x00, 0x00, 0x68,
                 0x69, 0x00, 0x00, 0x78, 0x79, 0x7A}},
    // Version 0 with key 0x1234: the third header output is drawn and dropped.
    {'0', 1, 0x1234, {0x50, 0x41, 0x4B, 0x30, 0x92, 0x3B, 0x00, 0x00, 0xBF, 0x64, 0x00, 0x00, 0x46, 0x15, 0x48,
                      0x10, 0x94, 0x64, 0x2D, 0x71, 0xC4, 0x58, 0x05, 0x3B, 0xDC, 0x4D, 0x82, 0x12, 0xCD, 0x0F,
                      0x2F, 0x39, 0xDA, 0x0B, 0x00, 0x00, 0xC3, 0x4E, 0x00, 0x00, 0x68, 0x69, 0x78, 0x79, 0x7A}},
    // Version 1 with key 0x1234: A scrambled too; the data stays plain.
    {'1', 4, 0x1234, {0x50, 0x41, 0x4B, 0x31, 0x92, 0x3B, 0x00, 0x00, 0xBF, 0x64, 0x00, 0x00, 0xB1, 0x12, 0x00,
                      0x00, 0x46, 0x15, 0x48, 0x10, 0x94, 0x64, 0x2D, 0x71, 0xC4, 0x58, 0x05, 0x3B, 0xDC, 0x4D,
                      0x82, 0x12, 0xCD, 0x0F, 0x2F, 0x39, 0xDE, 0x0B, 0x00, 0x00, 0xDD, 0x4E, 0x00, 0x00, 0x68,
                      0x69, 0x00, 0x00, 0x78, 0x79, 0x7A}},
};

PACK_WRITER tiny_writer(char version, uint32_t alignment, uint16_t key) {
  PACK_WRITER writer;
  EXPECT_TRUE(writer.set_format(version, alignment));
  writer.set_key(key);
  EXPECT_TRUE(writer.add_bytes(u"a/b.txt", "hi", 2));
  EXPECT_TRUE(writer.add_bytes(u"c", "xyz", 3));
  return writer;
}

}  // namespace

TEST(PackWriter, WritesTheGoldenBytesOfEveryForm) {
  for (const GOLDEN_CASE& golden : GOLDEN) {
    SCOPED_TRACE(testing::Message() << "version " << golden.version << " key " << golden.key);
    PACK_WRITER writer = tiny_writer(golden.version, golden.alignment, golden.key);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(writer.build(bytes));
    EXPECT_EQ(bytes, golden.bytes);
  }
}

TEST(PackWriter, NormalisesNamesAndRefusesBadInput) {
  EXPECT_EQ(PACK_WRITER::normalise_name(u"data/Text/a_b.txt"), u"DATA\\TEXT\\A_B.TXT");
  // Only ASCII letters change; runs of separators stay.
  EXPECT_EQ(PACK_WRITER::normalise_name(u"x//\u00e9"), u"X\\\\\u00e9");

  PACK_WRITER writer;
  EXPECT_FALSE(writer.set_format('2', 1));
  EXPECT_FALSE(writer.set_format('1', 0));
  EXPECT_FALSE(writer.set_format('1', 3));
  EXPECT_FALSE(writer.set_format('0', 4));
  EXPECT_TRUE(writer.set_format('1', 2048));
  EXPECT_FALSE(writer.add_bytes(u"", "x", 1));
  std::u16string longest(255, u'n'), too_long(256, u'n');
  EXPECT_TRUE(writer.add_bytes(longest.c_str(), "x", 1));
  EXPECT_FALSE(writer.add_bytes(too_long.c_str(), "x", 1));
  EXPECT_FALSE(writer.error().empty());
  EXPECT_TRUE(writer.contains(longest.c_str()));
  EXPECT_EQ(writer.entry_count(), 1u);
}

TEST(PackWriter, PadsUpToTheStartOfAnEmptyLastEntry) {
  // An empty entry still starts at an aligned offset; the file reaches it so
  // that the entry's range lies inside the file.
  PACK_WRITER writer;
  ASSERT_TRUE(writer.set_format('1', 16));
  ASSERT_TRUE(writer.add_bytes(u"A", "x", 1));
  ASSERT_TRUE(writer.add_bytes(u"B", nullptr, 0));
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(writer.build(bytes));
  // Header 16 + names 8 + offsets 8 = 32; A at 32..33; B at 48..48.
  ASSERT_EQ(bytes.size(), 48u);
  EXPECT_EQ(bytes[28], 48);  // B's end offset
}

TEST(PackWriter, WriteReplacesThePackWholeOrNotAtAll) {
  TEST_FOLDER folder;
  const std::string target = folder.file("out.pak");
  write_text(target, "old");
  PACK_WRITER writer = tiny_writer('1', 4, 0);
  ASSERT_TRUE(writer.write(target.c_str()));
  EXPECT_EQ(read_bytes(target), GOLDEN[1].bytes);

  // A source that changed size since it was added fails the write; the old
  // pack stays and no temporary is left behind.
  const std::string source = folder.file("source.bin");
  write_text(source, "12345");
  PACK_WRITER changing;
  ASSERT_TRUE(changing.add_file(u"s", source.c_str()));
  write_text(source, "1234567");
  EXPECT_FALSE(changing.write(target.c_str()));
  EXPECT_EQ(read_bytes(target), GOLDEN[1].bytes);
  size_t files = 0;
  for (const auto& entry : fs::directory_iterator(folder.path)) files += entry.is_regular_file();
  EXPECT_EQ(files, 2u);

  EXPECT_FALSE(writer.write(folder.file("missing/out.pak").c_str()));
  EXPECT_FALSE(fs::exists(folder.file("missing")));
}

TEST(MakePack, RefusesBadArgumentsWithUsage) {
  const std::vector<std::vector<const char*>> cases = {
      {"make_pack"},
      {"make_pack", "out.pak"},
      {"make_pack", "-q", "out.pak", "folder"},
      {"make_pack", "-align", "3", "out.pak", "folder"},
      {"make_pack", "-align", "0", "out.pak", "folder"},
      {"make_pack", "-align"},
      {"make_pack", "-key", "65536", "out.pak", "folder"},
      {"make_pack", "-key", "-1", "out.pak", "folder"},
      {"make_pack", "-key", "12x", "out.pak", "folder"},
      {"make_pack", "-v0", "-align", "4", "out.pak", "folder"},
      {"make_pack", "-root", "", "out.pak", "folder"},
  };
  for (const auto& arguments : cases) {
    SCOPED_TRACE(arguments.size() > 1 ? arguments[1] : "(none)");
    FILE* sink = std::tmpfile();
    EXPECT_EQ(make_pack_run(static_cast<int>(arguments.size()), arguments.data(), sink, sink), 2);
    std::fclose(sink);
  }
}

TEST(MakePack, PacksAFolderUnderNamesRelativeToTheRoot) {
  TEST_FOLDER folder;
  write_text(folder.file("game/data/c"), "xyz");
  write_text(folder.file("game/data/a/b.txt"), "hi");
  const std::string root = folder.file("game");
  const std::string out = folder.file("out.pak");
  const std::string data = folder.file("game/data");
  FILE* sink = std::tmpfile();
  {
    const char* arguments[] = {"make_pack", "-v1", "-align", "4", "-key", "0x1234", "-root", root.c_str(),
                               out.c_str(), data.c_str()};
    ASSERT_EQ(make_pack_run(10, arguments, sink, sink), 0);
  }
  // Stored names sort DATA\A\B.TXT before DATA\C; compare with the writer.
  PACK_WRITER expected;
  ASSERT_TRUE(expected.set_format('1', 4));
  expected.set_key(0x1234);
  ASSERT_TRUE(expected.add_bytes(u"DATA\\A\\B.TXT", "hi", 2));
  ASSERT_TRUE(expected.add_bytes(u"DATA\\C", "xyz", 3));
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(expected.build(bytes));
  EXPECT_EQ(read_bytes(out), bytes);

  // An explicit list of files gives the same pack.
  const std::string list = folder.file("list.txt");
  write_text(list, data + "/c\n\n" + data + "/a/b.txt\r\n");
  const std::string listed = folder.file("listed.pak");
  {
    const char* arguments[] = {"make_pack", "-align", "4", "-key", "4660", "-root", root.c_str(),
                               "-list", list.c_str(), listed.c_str()};
    ASSERT_EQ(make_pack_run(10, arguments, sink, sink), 0);
  }
  EXPECT_EQ(read_bytes(listed), bytes);

  // Failures write nothing: a path outside the root, a missing path, and two
  // files whose stored names collide.
  const std::string refused = folder.file("refused.pak");
  const std::string outside = folder.file("list.txt");
  write_text(folder.file("game/data/C"), "clash");
  const std::string missing = folder.file("nothing");
  const std::vector<std::vector<const char*>> failing = {
      {"make_pack", "-root", data.c_str(), refused.c_str(), outside.c_str()},
      {"make_pack", "-root", root.c_str(), refused.c_str(), missing.c_str()},
      {"make_pack", "-root", root.c_str(), refused.c_str(), data.c_str()},
  };
  for (const auto& arguments : failing) {
    EXPECT_EQ(make_pack_run(static_cast<int>(arguments.size()), arguments.data(), sink, sink), 1);
    EXPECT_FALSE(fs::exists(refused));
  }
  std::fclose(sink);
}
