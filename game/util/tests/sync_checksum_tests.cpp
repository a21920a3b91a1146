// The determinism checksum step, its typed forms and the byte and file
// checksums, against golden values computed independently of this code.
#include <gtest/gtest.h>

#include <vector>

#include "game/util/sync_checksum.h"
#include "zi_dudi/core/input_file.h"
#include "platform/sys/tests/test_folder.h"

TEST(SyncChecksum, StepGivesTheGoldenValues) {
  struct CASE {
    uint32_t c, v, result;
  };
  const CASE cases[] = {
      {0, 0, 0},                                 // s = 13, nothing to shift
      {0, 1, 1},                                 // s = 14, r = 0
      {0x12345678, 0x9ABCDEF0, 0x4BE53E61},      // a shift where 31 - s and 32 - s differ
      {0xDEADBEEF, 0xFFFFFFFF, 0x85490441},
      {0xFFFFFFFF, 0, 0xFFFFFFFF},               // (c ^ v) + 13 wraps to s = 12
      {0x80000001, 0x80000012, 0x13},            // s = 0: r = c | c << 31
      {0x80000000, 0x7FFFFFFF, 0x7FF7FFFF},
      {1, 0xFFFF, 0x10FFFF},
      {1, 0xFFFFFFFF, 0xFFEFFFFF},
  };
  for (const CASE& c : cases) {
    EXPECT_EQ(sync_checksum_mix(c.c, c.v), c.result) << std::hex << c.c << " " << c.v;
  }
  static_assert(sync_checksum_mix(0x12345678, 0x9ABCDEF0) == 0x4BE53E61);
}

TEST(SyncChecksum, TypedFormsExtendAsTheirTypes) {
  // All bits of a 16-bit value: zero-extended 65535 against sign-extended -1.
  EXPECT_EQ(sync_checksum_mix_card16(1, 0xFFFF), 0x10FFFFu);
  EXPECT_EQ(sync_checksum_mix_int16(1, -1), 0xFFEFFFFFu);
  EXPECT_EQ(sync_checksum_mix_int16_word(1, 0xFFFF), 0xFFEFFFFFu);
  EXPECT_NE(sync_checksum_mix_card16(1, 0xFFFF), sync_checksum_mix_int16(1, -1));
  EXPECT_EQ(sync_checksum_mix_card8(0x1234, 0xFF), 0x91AFFu);
  EXPECT_EQ(sync_checksum_mix_int8(0x1234, -1), 0xFFF6E5FFu);
  EXPECT_EQ(sync_checksum_mix_int(1, -1), 0xFFEFFFFFu);
  EXPECT_EQ(sync_checksum_mix2(0, 7, 9), 0x79u);
  EXPECT_EQ(sync_checksum_mix3(5, 1, 2, 3), 0xD0007u);
}

TEST(SyncChecksum, BytesFoldAsBigEndianWordsWithAShortTail) {
  const uint8_t five[] = {1, 2, 3, 4, 5};
  EXPECT_EQ(sync_checksum_mix_bytes(0, five, 5), sync_checksum_mix(sync_checksum_mix(0, 0x01020304), 5));
  EXPECT_EQ(sync_checksum_mix_bytes(0, five, 5), 0x0608040Du);
  const uint8_t two[] = {0xAB, 0xCD};
  EXPECT_EQ(sync_checksum_mix_bytes(0, two, 2), sync_checksum_mix(0, 0xABCD));
  EXPECT_EQ(sync_checksum_mix_bytes(77, two, 0), 77u);  // no bytes: unchanged
  const char text[] = "Valdrec sync";
  const uint8_t* begin = reinterpret_cast<const uint8_t*>(text);
  EXPECT_EQ(checksum_byte_vector(begin, begin + 12), 0x5A052673u);
  EXPECT_EQ(checksum_byte_vector(begin, begin), 0u);
}

TEST(SyncChecksum, FileChecksumFoldsFromThePositionToTheEnd) {
  TEST_FOLDER folder;
  // 10,001 bytes: more than one read of the checksum and than one window,
  // with a one-byte tail.
  std::vector<uint8_t> bytes(10001);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7 + 3);
  folder.write("big.bin", bytes);
  INPUT_FILE file;
  ASSERT_TRUE(file.open(folder.wide("big.bin").c_str(), false));
  EXPECT_EQ(checksum_file(file), 0x8DB4CB92u);
  EXPECT_EQ(checksum_file(file), 0u);  // nothing left

  ASSERT_TRUE(file.open(folder.wide("big.bin").c_str(), false));
  ASSERT_TRUE(file.seek(3));
  EXPECT_EQ(checksum_file(file), checksum_byte_vector(bytes.data() + 3, bytes.data() + bytes.size()));

  INPUT_FILE closed;
  EXPECT_EQ(checksum_file(closed), 0u);
}
