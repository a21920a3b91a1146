// The fingerprint file: the stored text unscrambles to 7-bit text, a long
// stored text stops at the buffer, and writing twice leaves the text once.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/shell/fingerprint.h"
#include "game/shell/tests/shell_test_folder.h"

TEST(FINGERPRINT, StoredBytesAreTheTextShiftedLeftByOne) {
  const uint8_t stored[] = {'V' << 1, 'a' << 1, 'l' << 1, 0, 'x' << 1};
  EXPECT_STREQ(unscramble_fingerprint(stored), "Val");
  EXPECT_EQ(unscramble_fingerprint(stored), fingerprint_buffer);
  EXPECT_STREQ(unscramble_fingerprint(nullptr), "");

  const char* text = unscramble_fingerprint(get_fingerprint_text());
  ASSERT_GT(std::strlen(text), 0u);
  for (const char* p = text; *p; ++p) EXPECT_LT(static_cast<uint8_t>(*p), 0x80);
  // The program keeps only the scrambled form.
  EXPECT_NE(std::string(reinterpret_cast<const char*>(get_fingerprint_text())), std::string(text));
}

TEST(FINGERPRINT, ALongStoredTextStopsAtTheBuffer) {
  std::vector<uint8_t> stored(1000, 'z' << 1);
  stored.push_back(0);
  const char* text = unscramble_fingerprint(stored.data());
  EXPECT_EQ(std::strlen(text), static_cast<size_t>(FINGERPRINT_BUFFER_SIZE - 1));
}

TEST(FINGERPRINT, WritingTwiceLeavesOneCopyOfTheText) {
  SHELL_TEST_FOLDER folder;
  const char* text = unscramble_fingerprint(get_fingerprint_text());
  write_fingerprint_file(text);
  write_fingerprint_file(text);
  std::vector<uint8_t> bytes = folder.read("fingerprint.txt");
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), std::string(text));
}
