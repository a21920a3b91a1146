// Test helper of the shell tests: a fresh temporary folder that is the
// working folder for the test's lifetime (the shell's paths are relative to
// the working folder), with the mod folder and options reset around it.
#pragma once

#include <filesystem>
#include <string>

#include "game/shell/mod_folder.h"
#include "game/shell/shell_options.h"
#include "zi_dudi/core/tests/file_test_folder.h"

class SHELL_TEST_FOLDER : public FILE_TEST_FOLDER {
 public:
  SHELL_TEST_FOLDER() : previous(std::filesystem::current_path()) {
    std::filesystem::current_path(path);
    reset_command_line_options();
  }
  ~SHELL_TEST_FOLDER() {
    reset_command_line_options();
    std::error_code error;
    std::filesystem::current_path(previous, error);
  }

  // Writes a text file below the folder.
  void write_text(const std::string& relative, const std::string& text) const {
    write(relative, std::vector<uint8_t>(text.begin(), text.end()));
  }
  void make_folder(const std::string& relative) const { std::filesystem::create_directories(file(relative)); }
  bool is_folder(const std::string& relative) const { return std::filesystem::is_directory(file(relative)); }

  std::filesystem::path previous;  // working folder before the test
};
