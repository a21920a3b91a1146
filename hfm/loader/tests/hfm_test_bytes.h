// Test support for the geometry payloads, built field by field with the model
// writer's HFM_GEN_BYTES: HFM_PAYLOAD_FILE puts bytes into a file of a fresh
// test folder and opens it as the INPUT_FILE the readers take, or writes a
// record through its writer and reads the bytes back.
#pragma once

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/sys/tests/test_folder.h"
#include "tools/hfm_gen/hfm_gen_chunks.h"
#include "zi_dudi/core/input_file.h"
#include "zi_dudi/core/output_file.h"

class HFM_PAYLOAD_FILE {
 public:
  // Writes the bytes to a file and opens it for reading.
  bool open(const std::vector<uint8_t>& bytes) {
    folder_.write("payload.bin", bytes);
    return file.open(folder_.wide("payload.bin").c_str(), false);
  }
  // Runs a writer on a fresh output file and returns the bytes written.
  template <class WRITER>
  std::vector<uint8_t> written(WRITER writer) {
    {
      OUTPUT_FILE out;
      if (!out.open(folder_.wide("written.bin").c_str(), false)) return {};
      writer(out);
    }
    return folder_.read("written.bin");
  }

  INPUT_FILE file;

 private:
  TEST_FOLDER folder_;
};

// Writes the record through its writer and reads the bytes back into a fresh
// record of the same kind as the newest version; the copy's bytes count too.
template <class RECORD>
RECORD hfm_round_trip(const RECORD& record, std::vector<uint8_t>* bytes_out = nullptr) {
  HFM_PAYLOAD_FILE payload;
  const std::vector<uint8_t> bytes = payload.written([&](OUTPUT_FILE& out) { record.write(out); });
  if (bytes_out) *bytes_out = bytes;
  RECORD copy;
  if (payload.open(bytes)) copy.read(payload.file, 3.23f);
  return copy;
}

// Reads one payload of the version from the bytes into a fresh record; the
// read position after it goes to consumed when asked for.
template <class RECORD>
RECORD hfm_read_payload(const std::vector<uint8_t>& bytes, float version, uint32_t* consumed = nullptr) {
  HFM_PAYLOAD_FILE payload;
  RECORD record;
  EXPECT_TRUE(payload.open(bytes));
  EXPECT_TRUE(record.read(payload.file, version));
  if (consumed) *consumed = payload.file.position();
  return record;
}
