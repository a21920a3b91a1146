// Test helper: the bytes of a record built field by field, little-endian,
// as the byte forms write them (game/util/text/byte_form.h).
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

struct BYTES {
  std::vector<uint8_t> data;
  BYTES& u8(uint32_t value) {
    data.push_back(static_cast<uint8_t>(value));
    return *this;
  }
  BYTES& u16(uint32_t value) { return u8(value).u8(value >> 8); }
  BYTES& u32(uint32_t value) { return u16(value).u16(value >> 16); }
  BYTES& zeros(int32_t count) {
    for (int32_t i = 0; i < count; ++i) u8(0);
    return *this;
  }
  // The UNISTRING form of an 8-bit text: u16 length, then 16-bit units.
  BYTES& text(const char* value) {
    u16(static_cast<uint32_t>(std::strlen(value)));
    for (const char* c = value; *c != 0; ++c) u16(static_cast<uint8_t>(*c));
    return *this;
  }
};
