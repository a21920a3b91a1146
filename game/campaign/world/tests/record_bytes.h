// Byte helpers of the campaign record tests: little-endian words and
// HASHED_STRING stream forms appended to a byte list, and whole files read
// and written in the test's working folder.
#pragma once

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

using RECORD_BYTES = std::vector<uint8_t>;

inline void put_u32(RECORD_BYTES& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A HASHED_STRING's stream form: u16 length with the terminator, the text, 0.
inline void put_text(RECORD_BYTES& out, const char* text) {
  const uint16_t n = static_cast<uint16_t>(std::strlen(text) + 1);
  out.push_back(static_cast<uint8_t>(n));
  out.push_back(static_cast<uint8_t>(n >> 8));
  out.insert(out.end(), text, text + n);
}

inline RECORD_BYTES file_bytes(const char* name) {
  std::ifstream file(name, std::ios::binary);
  return RECORD_BYTES(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

inline void put_file(const char* name, const RECORD_BYTES& bytes) {
  std::ofstream file(name, std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
