#include "hfm/loader/hfm_read.h"

#include <cstring>
#include <string>

#include "platform/sys/sys_path.h"
#include "zi_dudi/core/core_log.h"
#include "zi_dudi/core/input_file.h"

bool hfm_error_reporting_enabled = true;

void hfm_report_error(bool condition_holds, const UNISTRING& message, bool ok_only) {
  if (!hfm_error_reporting_enabled || condition_holds) return;
  std::string text = sys_utf16_to_utf8(message.chars(), static_cast<size_t>(message.length()));
  core_fatal_message(ok_only, "%s", text.c_str());
}

void hfm_report_error(bool condition_holds, const char* message, bool ok_only) {
  if (!hfm_error_reporting_enabled || condition_holds) return;
  core_fatal_message(ok_only, "%s", message);
}

bool hfm_read_u32(INPUT_STREAM& stream, uint32_t* destination) { return stream.read_card32(destination); }

bool hfm_read_s32(INPUT_STREAM& stream, int32_t* destination) {
  uint32_t value;
  if (!stream.read_card32(&value)) return false;
  *destination = static_cast<int32_t>(value);
  return true;
}

bool hfm_read_u16(INPUT_STREAM& stream, uint16_t* destination) { return stream.read_card16(destination); }

bool hfm_read_f32(INPUT_STREAM& stream, float* destination) {
  uint32_t bits;
  if (!stream.read_card32(&bits)) return false;
  std::memcpy(destination, &bits, 4);
  return true;
}

bool hfm_read_byte(INPUT_STREAM& stream, uint8_t* destination) {
  int byte = stream.get_byte();
  if (byte < 0) return false;
  *destination = static_cast<uint8_t>(byte);
  return true;
}

void hfm_read_f32s(INPUT_STREAM& stream, float* destination, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i)
    if (!hfm_read_f32(stream, destination + i)) return;
}

void hfm_read_vector(INPUT_STREAM& stream, GFX_VECTOR& destination) {
  hfm_read_f32(stream, &destination.x);
  hfm_read_f32(stream, &destination.y);
  hfm_read_f32(stream, &destination.z);
}

void hfm_read_quaternion(INPUT_STREAM& stream, HFM_QUATERNION& destination) {
  hfm_read_f32(stream, &destination.x);
  hfm_read_f32(stream, &destination.y);
  hfm_read_f32(stream, &destination.z);
  hfm_read_f32(stream, &destination.w);
}

uint32_t hfm_count_within(const INPUT_STREAM& stream, uint64_t count, uint32_t element_bytes) {
  if (element_bytes == 0) element_bytes = 1;
  uint64_t left = stream.bytes_left();
  uint64_t fit = (left + element_bytes - 1) / element_bytes;
  return static_cast<uint32_t>(count < fit ? count : fit);
}

void hfm_read_sized_name(INPUT_STREAM& stream, char* field, size_t field_size) {
  uint32_t length = 0;
  hfm_read_u32(stream, &length);
  uint32_t stored = length < stream.bytes_left() ? length : stream.bytes_left();
  size_t kept = stored < field_size - 1 ? stored : field_size - 1;
  size_t got = stream.read(field, static_cast<uint32_t>(kept));
  field[got] = '\0';
  if (stored > kept) stream.seek(stream.position() + (stored - static_cast<uint32_t>(kept)));
}

void hfm_read_zero_name(INPUT_STREAM& stream, char* field, size_t field_size) {
  size_t kept = 0;
  for (;;) {
    int byte = stream.get_byte();
    if (byte <= 0) break;
    if (kept < field_size - 1) field[kept++] = static_cast<char>(byte);
  }
  field[kept] = '\0';
}

UNISTRING hfm_read_counted_text(INPUT_STREAM& stream) {
  uint32_t length = 0;
  if (!hfm_read_u32(stream, &length) || length == 0) return UNISTRING();
  uint32_t start = stream.position();
  uint32_t stored = length < stream.bytes_left() ? length : stream.bytes_left();
  std::string text;
  for (uint32_t i = 0; i < stored; ++i) {
    int byte = stream.get_byte();
    if (byte <= 0) break;
    text.push_back(static_cast<char>(byte));
  }
  stream.seek(start + stored);
  return UNISTRING::construct_from_text(text.c_str());
}

size_t hfm_name_length(const char* field, size_t field_size) {
  size_t n = 0;
  while (n < field_size && field[n]) ++n;
  return n;
}
