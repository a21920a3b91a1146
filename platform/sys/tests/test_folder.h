// Test support shared by every test program: a fresh temporary folder per
// test object (tests run in parallel processes, so no two share a folder),
// files of known bytes or text in it, and their names as the 16-bit text the
// engine takes. Header-only and built on the standard library and the
// platform's path conversion alone, so tests of every layer can use it.
//
// TEST_FOLDER fields, in order:
//   path  the folder, absolute with links resolved, no trailing '/'; empty
//         when it could not be made (every write then fails and the test's
//         own checks show it)
//
// The destructor removes the folder and all below it, first giving the owner
// back every permission a test took away (an unreadable or unwritable file
// or folder is a case several tests make).
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/sys/sys_path.h"

class TEST_FOLDER {
 public:
  TEST_FOLDER() {
    char pattern[] = "/tmp/valdrec_test_XXXXXX";
    const char* made = mkdtemp(pattern);
    if (made == nullptr) return;
    std::error_code error;
    const std::filesystem::path resolved = std::filesystem::canonical(made, error);
    path = error ? std::string(made) : resolved.string();
  }
  ~TEST_FOLDER() {
    if (path.empty()) return;
    std::error_code error;
    give_back_permissions(path);
    std::filesystem::remove_all(path, error);
  }
  TEST_FOLDER(const TEST_FOLDER&) = delete;
  TEST_FOLDER& operator=(const TEST_FOLDER&) = delete;

  // UTF-8 path of a file or folder below the folder.
  std::string file(const std::string& relative) const { return path + "/" + relative; }
  // The same as 16-bit text.
  std::u16string wide(const std::string& relative) const { return sys_utf8_to_utf16(file(relative).c_str()); }

  // Writes bytes to a file below the folder, making its folders.
  void write(const std::string& relative, const std::vector<uint8_t>& bytes) const {
    if (path.empty()) return;
    std::filesystem::path target(file(relative));
    std::error_code error;
    std::filesystem::create_directories(target.parent_path(), error);
    FILE* out = std::fopen(target.c_str(), "wb");
    if (!out) return;
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
  }
  // Writes text (bytes as they stand) the same way; returns the file's path.
  std::string write_text(const std::string& relative, const std::string& text) const {
    write(relative, std::vector<uint8_t>(text.begin(), text.end()));
    return file(relative);
  }

  // The bytes of a file below the folder; empty when it cannot be read.
  std::vector<uint8_t> read(const std::string& relative) const {
    std::vector<uint8_t> bytes;
    FILE* in = std::fopen(file(relative).c_str(), "rb");
    if (!in) return bytes;
    int c;
    while ((c = std::fgetc(in)) != EOF) bytes.push_back(static_cast<uint8_t>(c));
    std::fclose(in);
    return bytes;
  }
  std::string read_text(const std::string& relative) const {
    const std::vector<uint8_t> bytes = read(relative);
    return std::string(bytes.begin(), bytes.end());
  }

  // Makes a folder below the folder with the folders above it; true when it
  // exists afterwards.
  bool make_folder(const std::string& relative) const {
    if (path.empty()) return false;
    std::error_code error;
    std::filesystem::create_directories(file(relative), error);
    return is_folder(relative);
  }
  bool is_folder(const std::string& relative) const { return std::filesystem::is_directory(file(relative)); }

  std::string path;

 private:
  // Owner read, write and search on the path and, for a folder, on all
  // below it, so that the removal can reach and delete everything.
  static void give_back_permissions(const std::filesystem::path& at) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::symlink_status(at, error);
    if (error || std::filesystem::is_symlink(status)) return;
    std::filesystem::permissions(at, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                 error);
    if (!std::filesystem::is_directory(status)) return;
    for (std::filesystem::directory_iterator entry(at, error), end; !error && entry != end;
         entry.increment(error)) {
      give_back_permissions(entry->path());
    }
  }
};

// The whole of a file as bytes in a string; empty when it cannot be read.
inline std::string read_test_file(const std::string& file_path) {
  std::ifstream in(file_path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// n bytes that differ from their neighbours and repeat only every 251 bytes,
// so a byte read from the wrong place shows.
inline std::vector<uint8_t> file_test_pattern(size_t n, uint8_t salt = 0) {
  std::vector<uint8_t> bytes(n);
  for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>((i % 251) * 7 + salt);
  return bytes;
}

// Every LF of text preceded by a CR: the CR LF twin of a fixture.
inline std::string with_crlf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}
