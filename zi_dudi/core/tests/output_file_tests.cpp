// OUTPUT_FILE: modes, positioning, the sticky error flag, and a round trip
// through INPUT_FILE.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zi_dudi/core/input_file.h"
#include "zi_dudi/core/output_file.h"
#include "platform/sys/tests/test_folder.h"
#include "zi_dudi/core/unistring.h"

namespace {

std::vector<uint8_t> bytes_of(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

}  // namespace

TEST(OutputFile, AppendCreatesOrExtendsAndTruncateEmpties) {
  TEST_FOLDER folder;
  const std::u16string name = folder.wide("log.txt");
  {
    OUTPUT_FILE file;
    ASSERT_TRUE(file.open(name.c_str(), true));  // missing: created
    EXPECT_EQ(file.write("abc", 3), 3u);
  }
  {
    OUTPUT_FILE file(UNISTRING(name.c_str()), true);  // existing: written after the old contents
    ASSERT_TRUE(file.is_open());
    EXPECT_EQ(file.tell(), 3);
    EXPECT_TRUE(file.put_byte('d'));
    EXPECT_TRUE(file.close());
  }
  EXPECT_EQ(folder.read("log.txt"), bytes_of("abcd"));
  {
    OUTPUT_FILE file;
    ASSERT_TRUE(file.open(name.c_str(), false));
    EXPECT_TRUE(file.put_byte('z'));
  }
  EXPECT_EQ(folder.read("log.txt"), bytes_of("z"));
}

TEST(OutputFile, SeeksFromTheStartTheEndAndTheCurrentPosition) {
  TEST_FOLDER folder;
  OUTPUT_FILE file;
  ASSERT_TRUE(file.open(folder.wide("seek.bin").c_str(), false));
  ASSERT_EQ(file.write("0123456789", 10), 10u);
  ASSERT_TRUE(file.seek(2));
  EXPECT_TRUE(file.put_byte('X'));
  ASSERT_TRUE(file.seek(-3));  // three bytes before the end
  EXPECT_EQ(file.tell(), 7);
  ASSERT_TRUE(file.seek_relative(1));
  EXPECT_EQ(file.tell(), 8);
  EXPECT_TRUE(file.write_card16(0x4241));  // little-endian: 'A' then 'B'
  EXPECT_TRUE(file.flush());
  EXPECT_FALSE(file.has_error());
  EXPECT_FALSE(file.seek(-20));  // before the start
  EXPECT_TRUE(file.has_error());
  EXPECT_TRUE(file.close());
  EXPECT_EQ(folder.read("seek.bin"), bytes_of("01X34567AB"));

  // Written here, read back by INPUT_FILE.
  INPUT_FILE in;
  ASSERT_TRUE(in.open(folder.wide("seek.bin").c_str(), false));
  uint8_t head[3];
  ASSERT_EQ(in.read(head, 3), 3u);
  EXPECT_EQ(head[2], 'X');
}

TEST(OutputFile, ErrorFlagIsStickyAndASecondCloseLeavesIt) {
  TEST_FOLDER folder;
  OUTPUT_FILE file;
  ASSERT_TRUE(file.open(folder.wide("c.bin").c_str(), false));
  EXPECT_TRUE(file.close());
  EXPECT_FALSE(file.close());
  EXPECT_FALSE(file.has_error());
  // Every operation on a closed file fails and sets the flag, which stays.
  EXPECT_FALSE(file.put_byte(1));
  EXPECT_TRUE(file.has_error());
  EXPECT_EQ(file.write("ab", 2), 0u);
  EXPECT_FALSE(file.flush());
  EXPECT_EQ(file.tell(), -1);
  ASSERT_TRUE(file.open(folder.wide("c.bin").c_str(), false));
  EXPECT_TRUE(file.has_error());
  // A file in a folder that does not exist cannot be opened.
  OUTPUT_FILE missing;
  EXPECT_FALSE(missing.open(folder.wide("no/such/file.bin").c_str(), false));
  EXPECT_FALSE(missing.is_open());
}
