// The fuzz targets' input as an INPUT_STREAM: the whole input is the stream's
// one window and nothing refills it, so every read that leaves the input is
// a finding of the sanitizers rather than a read of something else. A byte
// just read may be put back, as a file stream allows.
#pragma once

#include <cstddef>
#include <cstdint>

#include "zi_dudi/core/input_file.h"

class MEMORY_STREAM final : public INPUT_STREAM {
 public:
  MEMORY_STREAM(const uint8_t* data, size_t size) {
    uint8_t* bytes = const_cast<uint8_t*>(data);
    window_begin = read_pointer = bytes;
    window_end = bytes + size;
    base = reinterpret_cast<uintptr_t>(bytes);
    limit = base + size;
  }
  bool open(const char16_t*, bool) override { return false; }
  bool close() override { return true; }
  bool is_open() const override { return true; }
  bool put_back(uint8_t byte) override {
    if (read_pointer == window_begin || read_pointer[-1] != byte) return false;
    --read_pointer;
    return true;
  }
  bool refill() override {
    end_flag = true;
    return false;
  }
  uint32_t read_source(void*, uint32_t) override {
    end_flag = true;
    return 0;
  }
  bool sync_position() override { return false; }
};
