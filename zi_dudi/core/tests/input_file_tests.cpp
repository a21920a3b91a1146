// INPUT_FILE over disk files: the window, whole-file reads, direct reads,
// seeking, put_back, failures, the state pool and the file-open log.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "zi_dudi/core/input_file.h"
#include "platform/sys/tests/test_folder.h"
#include "zi_dudi/core/unistring.h"

namespace {

std::vector<uint8_t> read_all(INPUT_FILE& file, uint32_t n) {
  std::vector<uint8_t> bytes(n);
  bytes.resize(file.read(bytes.data(), n));
  return bytes;
}

}  // namespace

TEST(InputFile, FileOfExactlyOneWindowIsReadWholeAtOpen) {
  TEST_FOLDER folder;
  const std::vector<uint8_t> bytes = file_test_pattern(2048);
  folder.write("w.bin", bytes);
  INPUT_FILE file;
  ASSERT_TRUE(file.open(folder.wide("w.bin").c_str(), false));
  EXPECT_EQ(file.size(), 2048u);
  EXPECT_EQ(file.state()->consumed, 2048u);  // the source was read once, at open
  EXPECT_EQ(read_all(file, 2048), bytes);
  EXPECT_FALSE(file.at_end());
  // The next byte refills, obtains nothing, sets the end flag.
  EXPECT_EQ(file.get_byte(), -1);
  EXPECT_TRUE(file.at_end());
}

TEST(InputFile, WholeFileBufferIsSizedToTheFileAndFreedAtClose) {
  TEST_FOLDER folder;
  const std::vector<uint8_t> bytes = file_test_pattern(10000);
  folder.write("whole.bin", bytes);
  folder.write("small.bin", file_test_pattern(100));
  INPUT_FILE file;
  ASSERT_TRUE(file.open(folder.wide("whole.bin").c_str(), true));
  EXPECT_EQ(file.state()->capacity, 10000u);
  EXPECT_EQ(read_all(file, 10000), bytes);
  EXPECT_EQ(file.get_byte(), -1);
  EXPECT_TRUE(file.close());
  ASSERT_NE(file.state(), nullptr);  // the record stays with the file
  EXPECT_EQ(file.state()->buffer, nullptr);
  EXPECT_EQ(file.state()->capacity, 0u);
  // Reopening clears the end flag of the last file and takes a 2048-byte window.
  ASSERT_TRUE(file.open(folder.wide("small.bin").c_str(), false));
  EXPECT_FALSE(file.at_end());
  EXPECT_EQ(file.state()->capacity, 2048u);
  EXPECT_EQ(file.size(), 100u);
}

TEST(InputFile, LargeReadGoesPastTheWindowStraightIntoTheCaller) {
  TEST_FOLDER folder;
  const std::vector<uint8_t> bytes = file_test_pattern(8000);
  folder.write("big.bin", bytes);
  INPUT_FILE file;
  ASSERT_TRUE(file.open(folder.wide("big.bin").c_str(), false));
  // 2048 from the window, 2952 directly: the window is then empty at 5000.
  std::vector<uint8_t> first = read_all(file, 5000);
  EXPECT_EQ(first, std::vector<uint8_t>(bytes.begin(), bytes.begin() + 5000));
  EXPECT_EQ(file.position(), 5000u);
  EXPECT_EQ(file.state()->consumed, 5000u);
  EXPECT_EQ(file.get_byte(), bytes[5000]);
  // A read past the end delivers what is left and sets the end flag.
  std::vector<uint8_t> rest = read_all(file, 4000);
  EXPECT_EQ(rest, std::vector<uint8_t>(bytes.begin() + 5001, bytes.end()));
  EXPECT_TRUE(file.at_end());
  EXPECT_EQ(file.bytes_left(), 0u);
}

TEST(InputFile, SeeksInsideAndOutsideTheWindow) {
  TEST_FOLDER folder;
  const std::vector<uint8_t> bytes = file_test_pattern(8000);
  folder.write("seek.bin", bytes);
  INPUT_FILE file;
  ASSERT_TRUE(file.open(folder.wide("seek.bin").c_str(), false));
  uint32_t value = 0;
  for (uint32_t at : {10u, 3000u, 2047u, 2048u, 7996u, 0u, 4094u}) {
    SCOPED_TRACE(at);
    ASSERT_TRUE(file.seek(at));
    EXPECT_EQ(file.position(), at);
    // A 32-bit read across the window's end, then single bytes after it.
    ASSERT_TRUE(file.read_card32(&value));
    EXPECT_EQ(value, static_cast<uint32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
                                           bytes[at + 3] << 24));
    if (at + 4 < bytes.size()) {
      EXPECT_EQ(file.get_byte(), bytes[at + 4]);
    }
  }
  EXPECT_FALSE(file.at_end());
  // A 32-bit read with two bytes left fails and sets the end flag.
  ASSERT_TRUE(file.seek(7998));
  EXPECT_TRUE(file.read_card32_into(value).at_end());
  // Past the end the seek succeeds and reading delivers nothing.
  ASSERT_TRUE(file.seek(9000));
  EXPECT_EQ(file.get_byte(), -1);
  ASSERT_TRUE(file.seek(1));
  EXPECT_EQ(file.get_byte(), bytes[1]);
}

TEST(InputFile, PutBackGivesBytesBackLastInFirstOut) {
  TEST_FOLDER folder;
  const std::vector<uint8_t> bytes = file_test_pattern(8000);
  folder.write("back.bin", bytes);
  INPUT_FILE file;
  ASSERT_TRUE(file.open(folder.wide("back.bin").c_str(), false));
  EXPECT_FALSE(file.put_back(1));  // nothing delivered yet

  // The plain case: a different byte put back is the next byte delivered.
  EXPECT_EQ(file.get_byte(), bytes[0]);
  EXPECT_EQ(file.get_byte(), bytes[1]);
  ASSERT_TRUE(file.put_back(0xEE));
  EXPECT_EQ(file.position(), 1u);
  EXPECT_EQ(file.get_byte(), 0xEE);
  EXPECT_EQ(file.position(), 2u);

  // Twice in a row at the window begin: the window shifts to make room and
  // both bytes come back, then the file goes on unchanged to its end.
  ASSERT_TRUE(file.seek(7000));  // outside the window: empty window at 7000
  EXPECT_EQ(file.get_byte(), bytes[7000]);
  ASSERT_TRUE(file.put_back(0xA1));
  ASSERT_TRUE(file.put_back(0xA2));
  EXPECT_EQ(file.position(), 6999u);
  EXPECT_EQ(file.get_byte(), 0xA2);
  EXPECT_EQ(file.get_byte(), 0xA1);
  EXPECT_EQ(read_all(file, 2000), std::vector<uint8_t>(bytes.begin() + 7001, bytes.end()));

  // Right after a direct read the window is empty: the byte still comes back
  // and the source is picked up again behind it.
  ASSERT_TRUE(file.seek(0));
  ASSERT_EQ(read_all(file, 3000).size(), 3000u);
  ASSERT_TRUE(file.put_back(0x55));
  EXPECT_EQ(file.get_byte(), 0x55);
  EXPECT_EQ(file.get_byte(), bytes[3000]);

  // A second put_back right after a full refill has no room: refused, and
  // the first one is kept.
  ASSERT_TRUE(file.seek(5500));  // past the window [3000, 5048): refilled as [5500, 7548)
  EXPECT_EQ(file.get_byte(), bytes[5500]);
  ASSERT_TRUE(file.put_back(0x11));
  EXPECT_FALSE(file.put_back(0x22));
  EXPECT_EQ(file.get_byte(), 0x11);
  EXPECT_EQ(file.get_byte(), bytes[5501]);

  EXPECT_TRUE(file.close());
  EXPECT_FALSE(file.put_back(1));
}

TEST(InputFile, FailedOpenLeavesAnEmptyClosedFileAndReturnsItsRecord) {
  TEST_FOLDER folder;
  folder.write("there.bin", file_test_pattern(10));
  INPUT_FILE file;
  EXPECT_TRUE(file.close());  // never opened: a no-op
  ASSERT_TRUE(file.open(folder.wide("there.bin").c_str(), false));
  const uint32_t free_before = input_file_pool_free_count();
  EXPECT_FALSE(file.open(folder.wide("missing.bin").c_str(), false));
  EXPECT_EQ(input_file_pool_free_count(), free_before + 1);
  EXPECT_FALSE(file.is_open());
  EXPECT_EQ(file.state(), nullptr);
  EXPECT_EQ(file.size(), 0u);
  EXPECT_EQ(file.get_byte(), -1);
  uint8_t buffer[4000];
  EXPECT_EQ(file.read(buffer, 10), 0u);
  EXPECT_EQ(file.read(buffer, sizeof buffer), 0u);
  EXPECT_FALSE(file.seek(3));
  EXPECT_TRUE(file.at_end());
  // A folder is not a file.
  EXPECT_FALSE(file.open(sys_utf8_to_utf16(folder.path.c_str()).c_str(), false));
  EXPECT_TRUE(file.close());
}

TEST(InputFile, StateRecordsAreReusedAcrossFiles) {
  TEST_FOLDER folder;
  folder.write("a.bin", file_test_pattern(3000, 1));
  folder.write("b.bin", file_test_pattern(40, 2));
  const std::u16string a = folder.wide("a.bin"), b = folder.wide("b.bin");
  {
    INPUT_FILE one, two, three;
    ASSERT_TRUE(one.open(a.c_str(), false) && two.open(b.c_str(), false) && three.open(a.c_str(), true));
  }
  const uint32_t records = input_file_pool_record_count();
  for (int round = 0; round < 20; ++round) {
    INPUT_FILE one, two, three;
    ASSERT_TRUE(one.open(a.c_str(), false) && two.open(b.c_str(), false) && three.open(a.c_str(), true));
    // Reopening an open file closes its source first.
    ASSERT_TRUE(one.open(b.c_str(), false));
    EXPECT_EQ(one.get_byte(), file_test_pattern(1, 2)[0]);
  }
  EXPECT_EQ(input_file_pool_record_count(), records);

  // construct_open with a UNISTRING name.
  UNISTRING name(b.c_str());
  INPUT_FILE named(name, false);
  EXPECT_TRUE(named.is_open());
  EXPECT_EQ(named.size(), 40u);
  ASSERT_NE(named.file_name(), nullptr);
  EXPECT_TRUE(named.file_name()->equals(name));
}

TEST(InputFile, FilesOf4GbOrMoreAreRefusedNotWrapped) {
  TEST_FOLDER folder;
  // Sparse files: no disk space is used.
  std::error_code error;
  folder.write("edge.bin", {});
  folder.write("huge.bin", {});
  std::filesystem::resize_file(folder.file("edge.bin"), 0xFFFFFFFFull, error);
  if (error) GTEST_SKIP() << "no sparse files here";
  std::filesystem::resize_file(folder.file("huge.bin"), 0x100000000ull, error);
  ASSERT_FALSE(error);
  INPUT_FILE file;
  EXPECT_FALSE(file.open(folder.wide("huge.bin").c_str(), false));
  ASSERT_TRUE(file.open(folder.wide("edge.bin").c_str(), false));
  EXPECT_EQ(file.size(), 0xFFFFFFFFu);
  ASSERT_TRUE(file.seek(0xFFFFFFFEu));
  EXPECT_EQ(file.get_byte(), 0);
  EXPECT_EQ(file.position(), 0xFFFFFFFFu);
  EXPECT_EQ(file.get_byte(), -1);
}
