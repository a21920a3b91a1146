#include "game/util/text/parameter_file.h"

#include <locale.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int PIECE_BUFFER_BYTES = 512;
constexpr int FIELD_LIMIT = 255;

// Numbers are read as in the "C" locale, whatever locale the program runs in
// (a decimal comma would otherwise split "0.5").
locale_t c_locale() {
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return locale;
}

bool is_c_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

const char* skip_space(const char* p) {
  while (is_c_space(*p)) ++p;
  return p;
}

// One scanf number conversion each: skip white space, then the longest number.
bool scan_float(const char*& p, float* out) {
  p = skip_space(p);
  char* end = nullptr;
  const float value = strtof_l(p, &end, c_locale());
  if (end == p) return false;
  *out = value;
  p = end;
  return true;
}

bool scan_int(const char*& p, int32_t* out) {
  p = skip_space(p);
  char* end = nullptr;
  const long long value = strtoll_l(p, &end, 10, c_locale());
  if (end == p) return false;
  *out = static_cast<int32_t>(static_cast<uint32_t>(static_cast<unsigned long long>(value)));
  p = end;
  return true;
}

// A literal character of a format; a blank before it in the format is
// scanned by the caller with skip_space.
bool scan_literal(const char*& p, char c) {
  if (*p != c) return false;
  ++p;
  return true;
}

const char* text_or_empty(const char* text) { return text != nullptr ? text : ""; }

// "%d, %d, ..." for count numbers; the numbers not read stay 0.
void scan_int_list(const char* text, int32_t* values, int count) {
  const char* p = text_or_empty(text);
  for (int i = 0; i < count; ++i) {
    if (i > 0 && !scan_literal(p, ',')) return;
    if (!scan_int(p, &values[i])) return;
  }
}

// "%f,%f,..." for count numbers: true only when all were read.
bool scan_float_list(const char* text, float* values, int count) {
  const char* p = text_or_empty(text);
  for (int i = 0; i < count; ++i) {
    if (i > 0 && !scan_literal(p, ',')) return false;
    if (!scan_float(p, &values[i])) return false;
  }
  return true;
}

// Cuts field to FIELD_LIMIT characters, then cleans it into out (at least
// FIELD_LIMIT + 1 bytes).
void clean_field(const char* field, size_t length, char* out) {
  if (length > FIELD_LIMIT) length = FIELD_LIMIT;
  size_t i = 0;
  while (i < length && static_cast<unsigned char>(field[i]) >= 1 &&
         static_cast<unsigned char>(field[i]) <= 32)
    ++i;
  size_t written = 0;
  bool quoted = false;
  for (; i < length; ++i) {
    const unsigned char c = static_cast<unsigned char>(field[i]);
    if (c < 32 || c == ';') break;
    if (c == '"') {
      quoted = !quoted;
      continue;
    }
    if (c == ' ' && !quoted) continue;
    out[written++] = static_cast<char>(c);
  }
  out[written] = 0;
}

bool has_visible_character(const char* text) {
  for (; *text != 0; ++text) {
    if (static_cast<unsigned char>(*text) > 32) return true;
  }
  return false;
}

}  // namespace

void PARAMETER_FILE::add_parameter(const char* key, std::shared_ptr<PARAMETER> parameter) {
  if (key == nullptr || parameter == nullptr) return;
  parameters_[key] = std::move(parameter);
}

PARAMETER* PARAMETER_FILE::find(const char* key) const {
  if (key == nullptr) return nullptr;
  const auto found = parameters_.find(key);
  return found == parameters_.end() ? nullptr : found->second.get();
}

bool PARAMETER_FILE::set_value(const char* key, const char* value) {
  PARAMETER* parameter = find(key);
  if (parameter == nullptr) return false;
  parameter->parse(text_or_empty(value));
  return true;
}

bool PARAMETER_FILE::read(const char* path) {
  if (path == nullptr) return false;
  FILE* file = std::fopen(path, "r");
  if (file == nullptr) {
    std::printf("Unable to open file %s\n", path);
  } else {
    char piece[PIECE_BUFFER_BYTES];
    while (std::fgets(piece, sizeof piece, file) != nullptr) {
      if (piece[0] == ';') continue;
      char* split = std::strrchr(piece, '=');
      if (split == nullptr) {
        if (has_visible_character(piece)) std::printf("Syntax Error : %s\n", piece);
        continue;
      }
      char key[FIELD_LIMIT + 1];
      char value[FIELD_LIMIT + 1];
      clean_field(piece, static_cast<size_t>(split - piece), key);
      clean_field(split + 1, std::strlen(split + 1), value);
      if (!set_value(key, value)) std::printf("Key not found %s\n", key);
    }
    std::fclose(file);
  }
  std::fflush(stdout);
  name_ = path;
  return true;
}

bool parse_parameter_int(int32_t* out, const char* text) {
  text = text_or_empty(text);
  if (std::strcmp(text, "0") == 0) {
    *out = 0;
    return true;
  }
  const long long value = strtoll_l(text, nullptr, 0, c_locale());
  if (value == 0) return false;
  *out = static_cast<int32_t>(static_cast<uint32_t>(static_cast<unsigned long long>(value)));
  return true;
}

bool parse_float(float* out, const char* text) {
  *out = static_cast<float>(strtod_l(text_or_empty(text), nullptr, c_locale()));
  return true;
}

bool parse_vector2(float* out, const char* text) {
  float values[2];
  if (!scan_float_list(text, values, 2)) return false;
  out[0] = values[0];
  out[1] = values[1];
  return true;
}

bool parse_vector2_copy(float* out, const char* text) {
  float pair[2] = {out[0], out[1]};
  const bool read = parse_vector2(pair, text);
  out[0] = pair[0];
  out[1] = pair[1];
  return read;
}

bool parse_vector3(float* out, const char* text) {
  float values[3];
  if (!scan_float_list(text, values, 3)) return false;
  for (int i = 0; i < 3; ++i) out[i] = values[i];
  return true;
}

bool parse_rgb_bytes(uint8_t* out, const char* text) {
  int32_t values[3] = {0, 0, 0};
  scan_int_list(text, values, 3);
  for (int i = 0; i < 3; ++i) out[2 - i] = static_cast<uint8_t>(values[i]);
  return true;
}

bool parse_argb_bytes(uint8_t* out, const char* text) {
  int32_t values[4] = {0, 0, 0, 0};
  scan_int_list(text, values, 4);
  for (int i = 0; i < 4; ++i) out[3 - i] = static_cast<uint8_t>(values[i]);
  return true;
}

bool parse_float_pair(float* minimum, float* maximum, const char* text) {
  float values[2] = {0.0f, 0.0f};
  const char* p = text_or_empty(text);
  if (scan_float(p, &values[0]) && scan_literal(p, ',')) scan_float(p, &values[1]);
  *minimum = values[0];
  *maximum = values[1];
  return true;
}

bool format_parameter_int(HEAP_STRING& out, const int32_t* value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%d", *value);
  out = HEAP_STRING(buffer);
  return true;
}
