#include "tools/strings/string_table_writer.h"

namespace {

void put_unit(std::string& out, uint32_t unit) {
  out.push_back(static_cast<char>(unit & 0xFF));
  out.push_back(static_cast<char>(unit >> 8));
}

}  // namespace

bool make_string_table(const std::string& utf8, std::string& out, uint32_t& error_offset) {
  out.clear();
  put_unit(out, 0xFEFF);
  const size_t size = utf8.size();
  size_t at = 0;
  while (at < size) {
    const uint8_t lead = static_cast<uint8_t>(utf8[at]);
    uint32_t code = 0;
    size_t extra = 0;
    uint32_t lowest = 0;
    if (lead < 0x80) {
      code = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      code = lead & 0x1F, extra = 1, lowest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      code = lead & 0x0F, extra = 2, lowest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      code = lead & 0x07, extra = 3, lowest = 0x10000;
    } else {
      error_offset = static_cast<uint32_t>(at);
      return false;
    }
    if (extra && at + extra >= size) {
      error_offset = static_cast<uint32_t>(at);
      return false;
    }
    for (size_t i = 1; i <= extra; ++i) {
      const uint8_t next = static_cast<uint8_t>(utf8[at + i]);
      if ((next & 0xC0) != 0x80) {
        error_offset = static_cast<uint32_t>(at + i);
        return false;
      }
      code = (code << 6) | (next & 0x3F);
    }
    if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
      error_offset = static_cast<uint32_t>(at);
      return false;
    }
    if (code > 0xFFFF) {
      code -= 0x10000;
      put_unit(out, 0xD800 + (code >> 10));
      put_unit(out, 0xDC00 + (code & 0x3FF));
    } else {
      put_unit(out, code);
    }
    at += extra + 1;
  }
  return true;
}
