// Operations on string contents: appending, substrings, comparison, search,
// case change, number parsing and backslash escapes. Every write makes the
// record private first; every new body is a new pool record, so a record
// address read before an allocation is re-read after it.
#include <cstring>
#include <string>

#include "zi_dudi/core/core_strings.h"
#include "zi_dudi/core/unistring.h"

namespace {
constexpr int RECORD_HEADER = 3;
}

// ---------------------------------------------------------------------------
// Appending.

UNISTRING UNISTRING::concatenate(const UNISTRING& a, const UNISTRING& b) {
  const int la = a.length();
  const int lb = b.length();
  const int total = (la + lb) & 0xFFFF;  // a longer text is cut to its low 16 bits
  char16_t** fresh = allocate_record(total);
  char16_t* record = *fresh;
  const int from_a = la < total ? la : total;
  std::memcpy(record + RECORD_HEADER, a.chars(), from_a * sizeof(char16_t));
  std::memcpy(record + RECORD_HEADER + from_a, b.chars(), (total - from_a) * sizeof(char16_t));
  record[1] = static_cast<char16_t>(total);
  record[RECORD_HEADER + total] = 0;
  return UNISTRING(fresh, ADOPT_SLOT{});
}

void UNISTRING::append(const UNISTRING& other) {
  const int la = length();
  const int lb = other.length();
  char16_t* record = *slot;
  if (record[0] == 0 && record[2] >= la + lb) {
    // Private with room; other may be this very string (the regions do not overlap).
    std::memcpy(record + RECORD_HEADER + la, other.chars(), lb * sizeof(char16_t));
    record[1] = static_cast<char16_t>(la + lb);
    record[RECORD_HEADER + la + lb] = 0;
    return;
  }
  assign(concatenate(*this, other));
}

void UNISTRING::append_units(const char16_t* text, int n) {
  const int la = length();
  char16_t* record = *slot;
  if (record[0] == 0 && record[2] >= la + n) {
    std::memmove(record + RECORD_HEADER + la, text, n * sizeof(char16_t));
    record[1] = static_cast<char16_t>(la + n);
    record[RECORD_HEADER + la + n] = 0;
    return;
  }
  // The new record may move the text when it lies in the pool.
  std::u16string held;
  if (inside_pool(text)) {
    held.assign(text, n);
    text = held.data();
  }
  const int total = (la + n) & 0xFFFF;
  char16_t** fresh = allocate_record(total);
  record = *fresh;
  const int from_this = la < total ? la : total;
  std::memcpy(record + RECORD_HEADER, chars(), from_this * sizeof(char16_t));
  std::memcpy(record + RECORD_HEADER + from_this, text, (total - from_this) * sizeof(char16_t));
  record[1] = static_cast<char16_t>(total);
  record[RECORD_HEADER + total] = 0;
  adopt_record_from(fresh);
}

void UNISTRING::append_bytes(const char* text, int n) {
  std::u16string wide(static_cast<size_t>(n), u'\0');
  for (int i = 0; i < n; ++i) wide[i] = static_cast<unsigned char>(text[i]);
  append_units(wide.data(), n);
}

void UNISTRING::append_wide(const char16_t* text) {
  if (!text) return;
  append_units(text, static_cast<int>(std::char_traits<char16_t>::length(text)));
}

void UNISTRING::append_text(const char* text) {
  if (!text) return;
  append_bytes(text, static_cast<int>(std::strlen(text)));
}

void UNISTRING::append_char(char16_t c) { append_units(&c, 1); }

void UNISTRING::append_text_char(char c) {
  const char16_t wide = static_cast<unsigned char>(c);
  append_units(&wide, 1);
}

// ---------------------------------------------------------------------------
// Pieces and single characters.

UNISTRING UNISTRING::substring(int index, int n) const {
  return UNISTRING(slot_from_units(chars() + index, n), ADOPT_SLOT{});
}

char16_t* UNISTRING::copy_out(char16_t* buffer, int index, int n) const {
  std::memcpy(buffer, chars() + index, n * sizeof(char16_t));
  buffer[n] = 0;
  return buffer + n;
}

void UNISTRING::set_char(int index, char16_t c) {
  make_unique();
  (*slot)[RECORD_HEADER + index] = c;
}

void UNISTRING::truncate(int n) {
  make_unique();
  (*slot)[1] = static_cast<char16_t>(n);
  (*slot)[RECORD_HEADER + n] = 0;
}

// ---------------------------------------------------------------------------
// Comparison and search.

bool UNISTRING::equals(const UNISTRING& other) const {
  if (*slot == *other.slot) return true;
  const int n = length();
  return n == other.length() && std::memcmp(chars(), other.chars(), n * sizeof(char16_t)) == 0;
}

bool UNISTRING::less(const UNISTRING& other) const {
  const int la = length();
  const int lb = other.length();
  const char16_t* a = chars();
  const char16_t* b = other.chars();
  const int common = la < lb ? la : lb;
  for (int i = 0; i < common; ++i)
    if (a[i] != b[i]) return a[i] < b[i];
  return la < lb;
}

bool UNISTRING::less_or_equal(const UNISTRING& other) const { return !other.less(*this); }

bool UNISTRING::begins_with(const UNISTRING& other) const {
  const int n = other.length();
  return n <= length() && std::memcmp(chars(), other.chars(), n * sizeof(char16_t)) == 0;
}

bool UNISTRING::ends_with(const UNISTRING& other) const {
  const int n = other.length();
  const int la = length();
  return n <= la && std::memcmp(chars() + la - n, other.chars(), n * sizeof(char16_t)) == 0;
}

int UNISTRING::find_char(char16_t c, int from) const {
  const int n = length();
  const char16_t* text = chars();
  for (int i = from < 0 ? 0 : from; i <= n; ++i)
    if (text[i] == c) return i;
  return -1;
}

int UNISTRING::find_char_reverse(char16_t c, int from) const {
  const int n = length();
  const char16_t* text = chars();
  for (int i = (from < n ? from : n) - 1; i >= 0; --i)
    if (text[i] == c) return i;
  return -1;
}

int UNISTRING::find(const UNISTRING& other, int from) const {
  const int la = length();
  const int lb = other.length();
  const char16_t* a = chars();
  const char16_t* b = other.chars();
  for (int i = from < 0 ? 0 : from; i + lb <= la; ++i)
    if (std::memcmp(a + i, b, lb * sizeof(char16_t)) == 0) return i;
  return -1;
}

int UNISTRING::find_reverse(const UNISTRING& other, int from) const {
  const int la = length();
  const int lb = other.length();
  const char16_t* a = chars();
  const char16_t* b = other.chars();
  int i = from < la - lb ? from : la - lb;
  for (; i >= 0; --i)
    if (std::memcmp(a + i, b, lb * sizeof(char16_t)) == 0) return i;
  return -1;
}

// ---------------------------------------------------------------------------
// Case and numbers.

void UNISTRING::to_upper() {
  make_unique();
  char16_t* text = *slot + RECORD_HEADER;
  const int n = length();
  for (int i = 0; i < n; ++i)
    if (text[i] >= UNICHAR_LOWER_FIRST && text[i] <= UNICHAR_LOWER_LAST) text[i] -= 0x20;
}

void UNISTRING::to_lower() {
  make_unique();
  char16_t* text = *slot + RECORD_HEADER;
  const int n = length();
  for (int i = 0; i < n; ++i)
    if (text[i] >= UNICHAR_UPPER_FIRST && text[i] <= UNICHAR_UPPER_LAST) text[i] += 0x20;
}

bool UNISTRING::to_unsigned(uint32_t& out) const {
  uint32_t value = 0;
  const char16_t* text = chars();
  const int n = length();
  for (int i = 0; i < n; ++i) value = value * 10 + (static_cast<uint32_t>(text[i]) - u'0');
  out = value;
  return true;
}

bool UNISTRING::to_float(float& out) const {
  double result = 0.0;
  double factor = 1.0;
  bool fraction = false;
  const char16_t* text = chars();
  const int n = length();
  for (int i = 0; i < n; ++i) {
    const char16_t c = text[i];
    if (!fraction) {
      if (c == UNICHAR_FULL_STOP) {
        fraction = true;
        continue;
      }
      result = result * 10.0 + (static_cast<int>(c) - u'0');
    } else {
      factor *= 0.1;
      result += factor * (static_cast<int>(c) - u'0');
    }
  }
  out = static_cast<float>(result);
  return true;
}

UNISTRING UNISTRING::construct_fixed(float value, int decimals) {
  if (decimals < 0) decimals = 0;
  if (decimals > 18) decimals = 18;  // 10^18 is the largest power in 64 bits
  if (value != value) value = 0.0f;  // NaN has no digits
  char16_t built[48];  // '-', 19 integer digits, '.', 18 decimals
  int length = 0;
  if (value < 0.0f) {
    built[length++] = u'-';
    value = -value;
  }
  int64_t scale = 1;
  for (int i = 0; i < decimals; ++i) scale *= 10;
  const double product = static_cast<double>(value) * static_cast<double>(scale) + 0.5;
  // Values past the 64-bit range keep the largest magnitude that fits.
  const int64_t n = product >= 9.2e18 ? INT64_C(9200000000000000000) : static_cast<int64_t>(product);
  const uint64_t integer = static_cast<uint64_t>(n / scale);
  uint64_t fraction = static_cast<uint64_t>(n % scale);

  char16_t digits[20];
  int count = 0;
  for (uint64_t v = integer; v; v /= 10) digits[count++] = static_cast<char16_t>(u'0' + v % 10);
  while (count) built[length++] = digits[--count];
  built[length++] = UNICHAR_FULL_STOP;
  for (int i = decimals - 1; i >= 0; --i) {
    built[length + i] = static_cast<char16_t>(u'0' + fraction % 10);
    fraction /= 10;
  }
  length += decimals;
  return UNISTRING(built, length);
}

// ---------------------------------------------------------------------------
// Escapes.

void UNISTRING::unescape() {
  make_unique();
  char16_t* text = *slot + RECORD_HEADER;
  const int n = length();
  int written = 0;
  for (int i = 0; i < n; ++i) {
    char16_t c = text[i];
    if (c == u'\\') {
      if (i + 1 >= n) {
        assign(unistring_empty);
        return;
      }
      const char16_t next = text[++i];
      switch (next) {
        case u'"':
        case u'\'':
        case u'\\':
          c = next;
          break;
        case u'n':
          c = UNICHAR_LINE_FEED;
          break;
        case u'r':
          c = UNICHAR_CARRIAGE_RETURN;
          break;
        case u'0':
          i = n;  // the text ends here
          continue;
        default:
          assign(unistring_empty);
          return;
      }
    }
    text[written++] = c;
  }
  (*slot)[1] = static_cast<char16_t>(written);
  text[written] = 0;
}
