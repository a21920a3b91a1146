// UNISTRING in data streams: the binary form (u16 length, then the 16-bit
// characters, little-endian), the plain character and 8-bit text writers, and
// the token readers over 8-bit and 16-bit files.
//
// Everything read here is outside input: a length that runs past the end of
// the stream gives the characters actually there, and a token longer than a
// string can hold keeps its first 65,535 characters.
#include <cstring>
#include <vector>

#include "zi_dudi/core/input_file.h"
#include "zi_dudi/core/output_file.h"
#include "zi_dudi/core/unistring.h"

namespace {

constexpr int RECORD_HEADER = 3;
constexpr int MAXIMUM_LENGTH = 0xFFFF;
constexpr int TEXT_TOKEN_ROOM = 32768;  // 8-bit tokens are long lines of data files
constexpr int WIDE_TOKEN_ROOM = 64;
constexpr int WRITE_CHUNK = 512;  // characters converted per write call

bool in_text_set(const char* set, int c) {
  for (; *set; ++set)
    if (static_cast<unsigned char>(*set) == c) return true;
  return false;
}

bool in_wide_set(const UNISTRING& set, char16_t c) {
  const int n = set.length();
  for (int i = 0; i < n; ++i)
    if (set.chars()[i] == c) return true;
  return false;
}

// One 16-bit unit, little-endian; -1 when the stream holds less than 2 bytes.
int read_unit(INPUT_FILE& file) {
  uint8_t bytes[2];
  if (file.read(bytes, 2) != 2) return -1;
  return bytes[0] | bytes[1] << 8;
}

}  // namespace

void UNISTRING::write(OUTPUT_FILE& file) const {
  file.write_card16(static_cast<uint16_t>(length()));
  write_chars(file);
}

void UNISTRING::write_chars(OUTPUT_FILE& file) const {
  uint8_t bytes[2 * WRITE_CHUNK];
  const int n = length();
  for (int done = 0; done < n;) {
    const int count = n - done < WRITE_CHUNK ? n - done : WRITE_CHUNK;
    const char16_t* text = chars() + done;  // through the handle: a write may make records
    for (int i = 0; i < count; ++i) {
      bytes[2 * i] = static_cast<uint8_t>(text[i]);
      bytes[2 * i + 1] = static_cast<uint8_t>(text[i] >> 8);
    }
    file.write(bytes, 2 * count);
    done += count;
  }
}

void UNISTRING::write_text(OUTPUT_FILE& file, bool with_zero) const {
  uint8_t bytes[WRITE_CHUNK];
  const int n = length();
  for (int done = 0; done < n;) {
    const int count = n - done < WRITE_CHUNK ? n - done : WRITE_CHUNK;
    const char16_t* text = chars() + done;
    for (int i = 0; i < count; ++i) bytes[i] = static_cast<uint8_t>(text[i]);
    file.write(bytes, count);
    done += count;
  }
  if (with_zero) file.put_byte(0);
}

void UNISTRING::read(INPUT_FILE& file) {
  uint8_t count_bytes[2] = {0, 0};
  const int count = file.read(count_bytes, 2) == 2 ? count_bytes[0] | count_bytes[1] << 8 : 0;
  // Read first, then make the record: the file may make strings of its own.
  std::vector<uint8_t> bytes(2 * static_cast<size_t>(count));
  const int got = count ? static_cast<int>(file.read(bytes.data(), 2 * count) / 2) : 0;
  char16_t** fresh = allocate_record(got);
  char16_t* record = *fresh;
  for (int i = 0; i < got; ++i)
    record[RECORD_HEADER + i] = static_cast<char16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
  record[1] = static_cast<char16_t>(got);
  record[RECORD_HEADER + got] = 0;
  adopt_record_from(fresh);
}

UNISTRING UNISTRING::read_token_text(INPUT_FILE& file, const char* skip, const char* stop) {
  if (!skip) skip = "";
  if (!stop) stop = "";
  UNISTRING token = construct_reserved(TEXT_TOKEN_ROOM);
  int c = file.get_byte();  // -1: nothing more; every character read is kept or tested
  if (*skip)
    while (c >= 0 && (c == 0 || in_text_set(skip, c))) c = file.get_byte();
  while (c > 0 && !in_text_set(stop, c)) {
    if (token.length() < MAXIMUM_LENGTH) {
      const char16_t unit = static_cast<char16_t>(c);
      token.grow_for(1);
      token.append_units(&unit, 1);
    }
    c = file.get_byte();
  }
  return token;
}

UNISTRING UNISTRING::read_token_wide(INPUT_FILE& file, UNISTRING skip, UNISTRING stop) {
  UNISTRING token = construct_reserved(WIDE_TOKEN_ROOM);
  int c = read_unit(file);
  if (skip.length())
    while (c >= 0 && (c == 0 || in_wide_set(skip, static_cast<char16_t>(c)))) c = read_unit(file);
  while (c > 0 && !in_wide_set(stop, static_cast<char16_t>(c))) {
    if (token.length() < MAXIMUM_LENGTH) {
      const char16_t unit = static_cast<char16_t>(c);
      token.grow_for(1);
      token.append_units(&unit, 1);
    }
    c = read_unit(file);
  }
  return token;
}
