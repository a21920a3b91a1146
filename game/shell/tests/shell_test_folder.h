// Test helper of the shell tests: a fresh temporary folder that is the
// working folder for the test's lifetime (the shell's paths are relative to
// the working folder), with the command-line options reset around it.
#pragma once

#include <filesystem>
#include <string>

#include "game/util/mod_folder.h"
#include "game/shell/shell_options.h"
#include "platform/sys/tests/test_folder.h"

class SHELL_TEST_FOLDER : public TEST_FOLDER {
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

  // Copies the sample game's data folder in as the folder's "data", so tests
  // that write under "data" never touch the repository.
  void copy_sample_data() const {
    std::filesystem::copy(std::filesystem::path(VALDREC_SOURCE_DIR) / "data", std::filesystem::path(path) / "data",
                          std::filesystem::copy_options::recursive);
  }

  std::filesystem::path previous;  // working folder before the test
};
