// What the database tests share: the message of the data error reported,
// fixture records edited line by line, golden record bytes, and the engine's sine table that ellipse shapes read (the shell
// builds it at start-up; a test builds it for its own lifetime when missing).
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "game/util/text/data_error.h"
#include "zi_dudi/maths/maths_trig.h"

// The data error's message after its "Script Error in ..." frame.
inline std::string data_error_message() {
  const std::string text = data_error_text();
  const size_t at = text.find("\n\n");
  return at == std::string::npos ? text : text.substr(at + 2);
}

// Little-endian helpers for golden records: a u32, and a text in the
// HASHED_STRING stream form (u16 length with the terminator, the bytes).
inline void put_u32(std::vector<uint8_t>& bytes, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<uint8_t>(value >> shift));
}
inline void put_text(std::vector<uint8_t>& bytes, const char* text) {
  const uint16_t n = static_cast<uint16_t>(std::strlen(text) + 1);
  bytes.push_back(static_cast<uint8_t>(n));
  bytes.push_back(static_cast<uint8_t>(n >> 8));
  bytes.insert(bytes.end(), text, text + n);
}

// The lines of a fixture record joined with line ends, the first line whose
// first word is keyword replaced by line (dropped when line is empty), or
// line inserted before it when insert is set.
template <std::size_t N>
std::string edited_record(const char* const (&lines)[N], const std::string& keyword, const std::string& line,
                          bool insert = false) {
  std::string text;
  bool done = false;
  for (const char* base : lines) {
    const std::string base_line(base);
    if (!done && !keyword.empty() && (base_line == keyword || base_line.rfind(keyword + " ", 0) == 0)) {
      done = true;
      if (insert) text += line + "\n" + base_line + "\n";
      if (!insert && !line.empty()) text += line + "\n";
      continue;
    }
    text += base_line + "\n";
  }
  return text;
}

class SINE_TABLE_GUARD {
 public:
  SINE_TABLE_GUARD() : built(trig_sine_table == nullptr) {
    if (built) {
      EXPECT_TRUE(trig_tables_build(TRIG_TABLE_SINE));
    }
  }
  ~SINE_TABLE_GUARD() {
    if (built) trig_tables_free();
  }
  SINE_TABLE_GUARD(const SINE_TABLE_GUARD&) = delete;
  SINE_TABLE_GUARD& operator=(const SINE_TABLE_GUARD&) = delete;

 private:
  bool built;
};
