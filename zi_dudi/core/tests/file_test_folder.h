// Test helper of the file and pack tests: a fresh temporary folder per test
// (tests run in parallel processes), files of known bytes in it, and their
// names as the 16-bit text the engine takes.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/sys/sys_path.h"

class FILE_TEST_FOLDER {
 public:
  FILE_TEST_FOLDER() {
    char pattern[] = "/tmp/valdrec_files_XXXXXX";
    const char* made = mkdtemp(pattern);
    path = made ? made : "";
  }
  ~FILE_TEST_FOLDER() {
    std::error_code error;
    std::filesystem::remove_all(path, error);
  }
  FILE_TEST_FOLDER(const FILE_TEST_FOLDER&) = delete;
  FILE_TEST_FOLDER& operator=(const FILE_TEST_FOLDER&) = delete;

  // UTF-8 path of a file below the folder.
  std::string file(const std::string& relative) const { return path + "/" + relative; }
  // The same as 16-bit text.
  std::u16string wide(const std::string& relative) const { return sys_utf8_to_utf16(file(relative).c_str()); }

  // Writes bytes to a file below the folder (making its folders).
  void write(const std::string& relative, const std::vector<uint8_t>& bytes) const {
    std::filesystem::path target(file(relative));
    std::filesystem::create_directories(target.parent_path());
    FILE* out = std::fopen(target.c_str(), "wb");
    if (!out) return;
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
  }

  std::vector<uint8_t> read(const std::string& relative) const {
    std::vector<uint8_t> bytes;
    FILE* in = std::fopen(file(relative).c_str(), "rb");
    if (!in) return bytes;
    int c;
    while ((c = std::fgetc(in)) != EOF) bytes.push_back(static_cast<uint8_t>(c));
    std::fclose(in);
    return bytes;
  }

  std::string path;  // the folder, no trailing '/'
};

// n bytes that differ from their neighbours and repeat only every 251 bytes,
// so a byte read from the wrong place shows.
inline std::vector<uint8_t> file_test_pattern(size_t n, uint8_t salt = 0) {
  std::vector<uint8_t> bytes(n);
  for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>((i % 251) * 7 + salt);
  return bytes;
}
