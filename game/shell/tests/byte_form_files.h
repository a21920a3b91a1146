// Test helper of the byte-form tests: write a form through OUTPUT_FILE into a
// fresh temporary folder and get its bytes back, and read bytes back through
// INPUT_FILE, so every test goes through the program's own file classes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "zi_dudi/core/input_file.h"
#include "zi_dudi/core/output_file.h"
#include "platform/sys/tests/test_folder.h"

class BYTE_FORM_FILES : public TEST_FOLDER {
 public:
  // The bytes that write(file) leaves in a new file.
  template <class WRITE>
  std::vector<uint8_t> written(WRITE write) {
    std::string name = "out" + std::to_string(serial++) + ".bin";
    OUTPUT_FILE file;
    if (!file.open(wide(name).c_str(), false)) return {};
    write(file);
    file.close();
    return read(name);
  }

  // Opens input on a new file holding bytes.
  bool open(INPUT_FILE& input, const std::vector<uint8_t>& bytes) {
    std::string name = "in" + std::to_string(serial++) + ".bin";
    write(name, bytes);
    return input.open(wide(name).c_str(), false);
  }

  uint32_t serial = 0;
};

// Little-endian bytes of a u32, for building expected forms.
inline void push_u32(std::vector<uint8_t>& bytes, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}
