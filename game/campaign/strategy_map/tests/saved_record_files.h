// Test helper of the map-side record tests: records written through
// OUTPUT_FILE into a temporary folder and read back through INPUT_FILE, with
// the saved versions of this program's own version block in force.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "game/shell/tests/byte_form_files.h"
#include "game/util/text/version_registry.h"

class SAVED_RECORD_FILES : public BYTE_FORM_FILES {
 public:
  // The saved versions become those this program writes (its version block
  // written and read back), as after reading one of its saves.
  bool use_program_versions() {
    std::vector<uint8_t> block = written([](OUTPUT_FILE& file) { VERSION_REGISTRY::instance().write(file); });
    INPUT_FILE input;
    return open(input, block) && VERSION_REGISTRY::instance().read(input);
  }
  // The bytes a writer leaves in a file; the writer must answer true.
  std::vector<uint8_t> bytes_of(const std::function<bool(OUTPUT_FILE&)>& write) {
    return written([&](OUTPUT_FILE& file) { EXPECT_TRUE(write(file)); });
  }
  // Reads bytes back through a file.
  bool read_back(const std::vector<uint8_t>& bytes, const std::function<bool(INPUT_STREAM&)>& read) {
    INPUT_FILE input;
    return open(input, bytes) && read(input);
  }
};
