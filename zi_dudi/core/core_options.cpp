#include "zi_dudi/core/core_options.h"

#include <cmath>
#include <cstring>

namespace {

char option_names_area[COMMAND_LINE_TEXT_AREA_SIZE];
char option_values_area[COMMAND_LINE_TEXT_AREA_SIZE];
size_t option_names_used = 0;
size_t option_values_used = 0;
const char* option_names[COMMAND_LINE_MAX_OPTIONS] = {option_names_area};
const char* option_values[COMMAND_LINE_MAX_OPTIONS] = {option_values_area};
int32_t option_count = 0;

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool is_option_lead(char c) { return c == '-' || c == '/' || c == ':'; }

// One pass of the grammar. With measure set it only counts the bytes each area
// would take (terminators included), so a line can be refused whole before
// anything is written; otherwise it stores into the areas, which the measuring
// pass has shown to have room.
struct OPTION_PASS {
  bool measure;           // true: count only
  size_t name_bytes;      // bytes this pass put (or would put) in the name area
  size_t value_bytes;     // same for the value area
  int32_t stored;         // options this pass stored (or would store)

  void put_name(char c) {
    if (!measure) option_names_area[option_names_used + name_bytes] = c;
    ++name_bytes;
  }
  void put_value(char c) {
    if (!measure) option_values_area[option_values_used + value_bytes] = c;
    ++value_bytes;
  }

  void run(const char* p, int32_t room_in_table) {
    while (is_blank(*p)) ++p;
    if (is_option_lead(*p)) ++p;
    while (*p != '\0' && stored < room_in_table) {
      size_t name_start = name_bytes;
      size_t value_start = value_bytes;
      if (is_letter(p[0]) && p[1] == ':' && (p[2] == '\\' || p[2] == '/')) {
        // A drive path given on its own: the whole path is the name.
        while (*p != '\0' && !is_blank(*p)) put_name(*p++);
      } else if (*p == '"') {
        ++p;
        while (*p != '\0' && *p != '"') put_name(*p++);
        if (*p == '"') ++p;
      } else {
        while (*p != '\0' && *p != ':' && *p != '=' && !is_blank(*p)) put_name(*p++);
      }
      put_name('\0');
      if (*p == '-' || *p == '/' || *p == ':' || *p == '=') ++p;
      while (*p != '\0' && !is_blank(*p)) {
        if (*p == '"') {
          put_value(*p++);
          while (*p != '\0' && *p != '"') put_value(*p++);
          if (*p == '"') put_value(*p++);
        } else {
          put_value(*p++);
        }
      }
      put_value('\0');
      if (!measure) {
        option_names[option_count + stored] = option_names_area + option_names_used + name_start;
        option_values[option_count + stored] = option_values_area + option_values_used + value_start;
      }
      while (is_blank(*p)) ++p;
      if (is_option_lead(*p)) ++p;
      ++stored;
    }
  }
};

char fold(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool equal_nocase(const char* a, const char* b) {
  while (*a != '\0' && fold(*a) == fold(*b)) {
    ++a;
    ++b;
  }
  return fold(*a) == fold(*b);
}

const char HEX_DIGITS[] = "0123456789ABCDEF";

// 32 binary digits and a terminator.
char unsigned_text_buffer[33];
// Sign, 19 integer digits, point, 18 decimals, terminator, with room to spare.
char fixed_text_buffer[48];

}  // namespace

int32_t command_line_parse(const char* line) {
  if (line == nullptr) return 0;
  size_t length = std::strlen(line);
  size_t names_room = COMMAND_LINE_TEXT_AREA_SIZE - option_names_used;
  size_t values_room = COMMAND_LINE_TEXT_AREA_SIZE - option_values_used;
  if (length >= names_room || length >= values_room) return 0;
  int32_t table_room = COMMAND_LINE_MAX_OPTIONS - option_count;

  // Each area takes at most length + 1 bytes of one line (every option but the
  // last is followed by a separator that is not stored), so the test above
  // should suffice; measuring makes that a checked fact, not an argument.
  OPTION_PASS measure{true, 0, 0, 0};
  measure.run(line, table_room);
  if (measure.stored == 0) return 0;
  if (measure.name_bytes > names_room || measure.value_bytes > values_room) return 0;

  OPTION_PASS store{false, 0, 0, 0};
  store.run(line, table_room);
  option_names_used += store.name_bytes;
  option_values_used += store.value_bytes;
  option_count += store.stored;
  return store.stored;
}

const char* command_line_find(const char* name) {
  if (name == nullptr) return nullptr;
  for (int32_t i = 0; i < option_count; ++i) {
    if (std::strcmp(option_names[i], name) == 0) return option_values[i];
  }
  return nullptr;
}

const char* command_line_find_nocase(const char* name) {
  if (name == nullptr) return nullptr;
  for (int32_t i = 0; i < option_count; ++i) {
    if (equal_nocase(option_names[i], name)) return option_values[i];
  }
  return nullptr;
}

bool command_line_path_value(const char* value, char* out, size_t size) {
  if (out == nullptr || size == 0) return false;
  out[0] = '\0';
  if (value == nullptr) return true;
  size_t length = std::strlen(value);
  if (length >= 2 && value[0] == '"' && value[length - 1] == '"') {
    ++value;
    length -= 2;
  }
  if (length >= size) return false;
  std::memcpy(out, value, length);
  out[length] = '\0';
  return true;
}

int32_t command_line_count() { return option_count; }

const char* command_line_name(int32_t index) {
  return (index >= 0 && index < option_count) ? option_names[index] : nullptr;
}

const char* command_line_value(int32_t index) {
  return (index >= 0 && index < option_count) ? option_values[index] : nullptr;
}

void command_line_clear() {
  std::memset(option_names_area, 0, sizeof option_names_area);
  std::memset(option_values_area, 0, sizeof option_values_area);
  option_names_used = 0;
  option_values_used = 0;
  for (int32_t i = 0; i < COMMAND_LINE_MAX_OPTIONS; ++i) {
    option_names[i] = nullptr;
    option_values[i] = nullptr;
  }
  option_names[0] = option_names_area;
  option_values[0] = option_values_area;
  option_count = 0;
}

int32_t text_to_int(const char* text) {
  if (text == nullptr) return 0;
  // Counted rather than recursed on, so a long run of '-' cannot exhaust the stack.
  bool negative = false;
  while (*text == '-') {
    negative = !negative;
    ++text;
  }
  uint32_t value = 0;
  while (*text >= '0' && *text <= '9') {
    value = value * 10u + static_cast<uint32_t>(*text - '0');
    ++text;
  }
  if (negative) value = 0u - value;
  return static_cast<int32_t>(value);
}

const char* unsigned_to_text(uint32_t value, uint32_t base) {
  char* end = unsigned_text_buffer + sizeof unsigned_text_buffer - 1;
  *end = '\0';
  if (base < 2 || base > 16) return end;
  return unsigned_to_text_digits(end - 1, HEX_DIGITS, value, base);
}

char* unsigned_to_text_digits(char* end, const char* digits, uint32_t value, uint32_t base) {
  if (base < 2) return end + 1;
  char* p = end;
  for (;;) {
    *p = digits[value % base];
    value /= base;
    if (value == 0) return p;
    --p;
  }
}

const char* fixed_to_text(double value, int32_t decimals) {
  if (decimals < 0) decimals = 0;
  if (decimals > 18) decimals = 18;
  int64_t scale = 1;
  for (int32_t i = 0; i < decimals; ++i) scale *= 10;

  double product = value * static_cast<double>(scale);
  product += (product >= 0.0) ? 0.5 : -0.5;
  // A double beyond the int64 range (or NaN) has no defined conversion.
  int64_t n;
  if (std::isnan(product)) {
    n = 0;
  } else if (product >= 9223372036854775807.0) {
    n = INT64_MAX;
  } else if (product <= -9223372036854775808.0) {
    n = INT64_MIN + 1;
  } else {
    n = static_cast<int64_t>(product);
  }

  bool negative = n < 0;
  uint64_t magnitude = negative ? 0u - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
  uint64_t integer_part = magnitude / static_cast<uint64_t>(scale);
  uint64_t fraction = magnitude - integer_part * static_cast<uint64_t>(scale);

  char* p = fixed_text_buffer + sizeof fixed_text_buffer - 1;
  *p = '\0';
  for (int32_t i = 0; i < decimals; ++i) {
    *--p = static_cast<char>('0' + fraction % 10);
    fraction /= 10;
  }
  *--p = '.';
  do {
    *--p = static_cast<char>('0' + integer_part % 10);
    integer_part /= 10;
  } while (integer_part != 0);
  if (negative) *--p = '-';
  return p;
}

void core_no_operation() {}
