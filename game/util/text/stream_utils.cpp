#include "game/util/text/stream_utils.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "game/util/text/version_registry.h"
#include "zi_dudi/core/core_memory.h"
#include "zi_dudi/core/input_file.h"
#include "zi_dudi/core/output_file.h"
#include "zi_dudi/core/random_generator.h"
#include "zi_dudi/core/unistring.h"
#include "zi_dudi/core/wide_string.h"

bool read_unistring(INPUT_STREAM& file, UNISTRING& target) {
  uint8_t count_bytes[2];
  if (file.read(count_bytes, 2) != 2) {
    target = UNISTRING();
    return false;
  }
  uint32_t n = count_bytes[0] | static_cast<uint32_t>(count_bytes[1]) << 8;
  // Never ask for more than the stream still holds, whatever the count says.
  uint32_t available = file.bytes_left() / 2;
  uint32_t wanted = n < available ? n : available;
  std::vector<uint8_t> bytes(static_cast<size_t>(wanted) * 2);
  uint32_t got = wanted ? file.read(bytes.data(), wanted * 2) / 2 : 0;
  std::vector<char16_t> units(got + 1, 0);
  for (uint32_t i = 0; i < got; ++i) {
    units[i] = static_cast<char16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
  }
  target = UNISTRING(units.data(), static_cast<int>(got));
  if (got < n) {
    // Let the stream's own end flag record the short read.
    uint8_t rest[2];
    file.read(rest, 2);
    return false;
  }
  return true;
}

void write_unistring(OUTPUT_FILE& file, const UNISTRING& text) { text.write(file); }

void write_unistring_chars(OUTPUT_FILE& file, const UNISTRING& text) { text.write_chars(file); }

const char* unistring_to_narrow(const UNISTRING& text) {
  static char narrow[UNISTRING_TO_NARROW_SIZE];
  int n = text.length();
  if (n > static_cast<int>(UNISTRING_TO_NARROW_SIZE) - 1) n = UNISTRING_TO_NARROW_SIZE - 1;
  const char16_t* units = text.chars();
  for (int i = 0; i < n; ++i) narrow[i] = static_cast<char>(units[i] & 0xFF);
  narrow[n] = 0;
  return narrow;
}

bool read_zero_terminated_text(INPUT_STREAM& file, char* buffer, uint32_t capacity) {
  if (!buffer || capacity == 0) return false;
  uint32_t n = 0;
  for (;;) {
    int byte = file.get_byte();
    if (byte <= 0) break;  // the terminator, or the end of the stream
    if (n + 1 >= capacity) {
      buffer[n] = 0;
      while ((byte = file.get_byte()) > 0) {
      }
      return false;
    }
    buffer[n++] = static_cast<char>(byte);
  }
  buffer[n] = 0;
  return true;
}

void write_zero_terminated_text(OUTPUT_FILE& file, const char* text) {
  if (text) file.write(text, std::strlen(text));
  file.put_byte(0);
}

bool copy_file(const UNISTRING& source, const UNISTRING& destination) {
  INPUT_FILE input;
  bool source_open = input.open(source, true);
  OUTPUT_FILE output;
  bool destination_open = output.open(destination.chars(), false);
  if (!source_open || !destination_open) return false;
  uint8_t buffer[4096];
  for (;;) {
    uint32_t got = input.read(buffer, sizeof buffer);
    if (got && output.write(buffer, got) != got) return false;
    if (got < sizeof buffer) break;
  }
  return output.close() && !output.has_error();
}

void path_file_name(SHARED_WIDE_STRING*& result, const SHARED_WIDE_STRING* path) {
  const char16_t* text = path ? path->text() : u"";
  const char16_t* name = text;
  for (const char16_t* p = text; *p; ++p) {
    if (*p == u'/' || *p == u'\\') name = p + 1;
  }
  SHARED_WIDE_STRING* body = HF_NEW(SHARED_WIDE_STRING, name);
  SHARED_WIDE_STRING::release(result);
  result = body;
  SHARED_WIDE_STRING::acquire(result);
}

void random_unit_direction(POINT_2D& out) {
  static RANDOM_GENERATOR generator = [] {
    RANDOM_GENERATOR made;
    made.seed(4617);
    return made;
  }();
  float a = 6.28318548f * generator.next_unit();
  out.x = std::cos(a);
  out.y = -std::sin(a);
}

void stream_utils_register_versions(VERSION_REGISTRY& registry) {
  registry.register_version("POSITION", 1);
  registry.register_version("RESOURCE_ID", 1);
}
