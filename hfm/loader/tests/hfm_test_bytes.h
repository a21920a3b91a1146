// Test support for the geometry payloads: HFM_BYTES builds a payload field by
// field (little-endian, as the format stores it), and HFM_PAYLOAD_FILE puts
// bytes into a file of a fresh test folder and opens it as the INPUT_FILE the
// readers take, or writes a record through its writer and reads the bytes
// back.
#pragma once

#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/sys/tests/test_folder.h"
#include "zi_dudi/core/input_file.h"
#include "zi_dudi/core/output_file.h"

struct HFM_BYTES {
  std::vector<uint8_t> bytes;

  HFM_BYTES& u8(uint32_t v) {
    bytes.push_back(static_cast<uint8_t>(v));
    return *this;
  }
  HFM_BYTES& u16(uint32_t v) { return u8(v).u8(v >> 8); }
  HFM_BYTES& u32(uint32_t v) { return u16(v).u16(v >> 16); }
  HFM_BYTES& s32(int32_t v) { return u32(static_cast<uint32_t>(v)); }
  HFM_BYTES& f32(float v) {
    uint32_t bits = 0;
    std::memcpy(&bits, &v, 4);
    return u32(bits);
  }
  HFM_BYTES& floats(std::initializer_list<float> values) {
    for (float v : values) f32(v);
    return *this;
  }
  HFM_BYTES& raw(const std::string& text) {
    bytes.insert(bytes.end(), text.begin(), text.end());
    return *this;
  }
  // u32 length counting the zero, then the text and its zero.
  HFM_BYTES& counted(const std::string& text) { return u32(static_cast<uint32_t>(text.size() + 1)).raw(text).u8(0); }
  // Exactly n bytes: the text, then zeros.
  HFM_BYTES& fixed(const std::string& text, size_t n) {
    raw(text);
    bytes.resize(bytes.size() + (n - text.size()), 0);
    return *this;
  }
  size_t size() const { return bytes.size(); }
};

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
