// Test helper of the data-file reader tests: a fresh temporary folder per test
// (tests run in parallel processes) holding small text fixtures, and the
// conversion of a fixture written with LF line ends to its CR LF twin.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

class SCRIPT_TEST_FOLDER {
 public:
  SCRIPT_TEST_FOLDER() {
    char pattern[] = "/tmp/valdrec_script_XXXXXX";
    const char* made = mkdtemp(pattern);
    path = made ? made : "";
  }
  ~SCRIPT_TEST_FOLDER() {
    std::error_code error;
    std::filesystem::remove_all(path, error);
  }
  SCRIPT_TEST_FOLDER(const SCRIPT_TEST_FOLDER&) = delete;
  SCRIPT_TEST_FOLDER& operator=(const SCRIPT_TEST_FOLDER&) = delete;

  // Writes text as the file name below the folder; returns its full path.
  std::string write(const std::string& name, const std::string& text) const {
    std::string full = path + "/" + name;
    FILE* out = std::fopen(full.c_str(), "wb");
    if (out) {
      if (!text.empty()) std::fwrite(text.data(), 1, text.size(), out);
      std::fclose(out);
    }
    return full;
  }

  std::string path;  // the folder, no trailing '/'
};

// Every LF of text preceded by a CR.
inline std::string with_crlf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}
