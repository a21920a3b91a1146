// printf-style formatting into a new string.
//
// The result is built in one private record that starts with room for 64
// characters and doubles when a piece does not fit. Every argument arrives
// with the kind it was passed as (unistring.h); a conversion takes the next
// one only when its kind fits, so nothing is ever read as a type it is not and
// a missing argument fails the result instead of reading past the list. Null
// text pointers give no text. Widths are cut at
// 65,535 (no string is longer) and precisions at 18 decimals.
#include <cstring>
#include <string>

#include "zi_dudi/core/core_strings.h"
#include "zi_dudi/core/unistring.h"

namespace {

constexpr int MAXIMUM_LENGTH = 0xFFFF;
constexpr int FIRST_ROOM = 64;
constexpr int DEFAULT_DECIMALS = 6;
constexpr int TRIMMED_ZEROS = 5;  // '%f' without precision drops up to 5 trailing '0'

inline bool is_digit(char16_t c) { return c >= UNICHAR_DIGIT_FIRST && c <= UNICHAR_DIGIT_LAST; }

// Digits of value in base 10 or 16 into buffer (no leading zeros, "0" for 0);
// returns the count. The buffer takes at least 10 units.
int digits_of(uint32_t value, uint32_t base, const char16_t* table, char16_t* buffer) {
  char16_t reversed[10];
  int count = 0;
  do {
    reversed[count++] = table[value % base];
    value /= base;
  } while (value);
  for (int i = 0; i < count; ++i) buffer[i] = reversed[count - 1 - i];
  return count;
}

}  // namespace

void UNISTRING::grow_for(int extra) {
  const int needed = length() + extra;
  if ((*slot)[0] == 0 && capacity() >= needed) return;
  if (needed > MAXIMUM_LENGTH) return;  // the append itself cuts the text
  int room = capacity() * 2;
  if (room < needed) room = needed;
  if (room > MAXIMUM_LENGTH) room = MAXIMUM_LENGTH;
  if (room <= length()) {
    make_unique();
    return;
  }
  reserve(room);
}

void UNISTRING::append_padded(UNISTRING& builder, const char16_t* text, int n, int width, bool left,
                              char16_t pad) {
  const int pads = width > n ? width - n : 0;
  builder.grow_for(n + pads);
  if (!left)
    for (int i = 0; i < pads; ++i) builder.append_units(&pad, 1);
  builder.append_units(text, n);
  if (left)
    for (int i = 0; i < pads; ++i) builder.append_units(&pad, 1);
}

void UNISTRING::pad_to_width(UNISTRING& builder, const UNISTRING& text, int width, bool left, char16_t pad) {
  const int n = text.length();
  const int pads = width > n ? width - n : 0;
  builder.grow_for(n + pads);
  if (!left)
    for (int i = 0; i < pads; ++i) builder.append_units(&pad, 1);
  // Read after the padding: the pads may have moved the text's record.
  builder.append_units(text.chars(), text.length());
  if (left)
    for (int i = 0; i < pads; ++i) builder.append_units(&pad, 1);
}

UNISTRING UNISTRING::format_arguments(const UNISTRING& pattern, const UNISTRING_FORMAT_ARGUMENT* arguments,
                                       int count) {
  using ARGUMENT = UNISTRING_FORMAT_ARGUMENT;
  // A handle of its own on the pattern's record (it may be an argument too).
  const UNISTRING format = pattern;
  UNISTRING result = construct_reserved(FIRST_ROOM);
  const int n = format.length();
  int taken = 0;
  // The next argument when it is of one of the kinds asked (a null text of
  // any text kind), else null and the result fails.
  auto take = [&](ARGUMENT::KIND kind, bool text) -> const ARGUMENT* {
    if (taken >= count) return nullptr;
    const ARGUMENT* argument = &arguments[taken];
    if (argument->kind != kind && !(text && argument->kind == ARGUMENT::NULL_TEXT)) return nullptr;
    ++taken;
    return argument;
  };
  auto integer = [&]() -> const ARGUMENT* { return take(ARGUMENT::INTEGER, false); };
  int i = 0;
  // The format's characters are read through its handle each time: appending
  // to the result may move every record of the pool.
  auto next = [&]() -> char16_t { return i < n ? format.chars()[i++] : char16_t{0}; };
  bool failed = false;

  while (i < n && !failed) {
    char16_t c = next();
    if (c != u'%') {
      result.grow_for(1);
      result.append_units(&c, 1);
      continue;
    }
    c = next();
    if (c == u'%') {
      result.grow_for(1);
      result.append_units(&c, 1);
      continue;
    }
    bool left = false;
    char16_t sign = 0;
    char16_t pad = UNICHAR_SPACE;
    int width = 0;
    int precision = 0;
    if (c == u'-') {
      left = true;
      c = next();
    }
    if (c == u'+' || c == u' ') {
      sign = c;
      c = next();
    }
    if (c == u'0') {
      pad = u'0';
      c = next();
    }
    while (is_digit(c)) {
      width = width * 10 + (c - u'0');
      if (width > MAXIMUM_LENGTH) width = MAXIMUM_LENGTH;
      c = next();
    }
    if (c == u'.') {
      c = next();
      while (is_digit(c)) {
        precision = precision * 10 + (c - u'0');
        if (precision > 18) precision = 18;
        c = next();
      }
    }

    char16_t piece[48];
    int length = 0;
    const ARGUMENT* argument = nullptr;
    switch (c) {
      case u'c': {
        if (!(argument = integer())) break;
        const char16_t unit = static_cast<char16_t>(argument->integer);
        result.grow_for(1);
        result.append_units(&unit, 1);
        break;
      }
      case u'C': {
        if (!(argument = take(ARGUMENT::WIDE_TEXT, true))) break;
        const char16_t* text = argument->kind == ARGUMENT::WIDE_TEXT ? argument->wide_text : nullptr;
        if (text) {
          const int count = static_cast<int>(std::char_traits<char16_t>::length(text));
          result.grow_for(count);
          result.append_units(text, count);
        }
        break;
      }
      case u's': {
        if (!(argument = take(ARGUMENT::TEXT, true))) break;
        const char* text = argument->kind == ARGUMENT::TEXT ? argument->text : nullptr;
        std::u16string wide;
        if (text)
          for (const char* p = text; *p; ++p) wide.push_back(static_cast<unsigned char>(*p));
        append_padded(result, wide.data(), static_cast<int>(wide.size()), width, left, UNICHAR_SPACE);
        break;
      }
      case u'S': {
        if (!(argument = take(ARGUMENT::STRING, true))) break;
        const UNISTRING* text = argument->kind == ARGUMENT::STRING ? argument->string : nullptr;
        pad_to_width(result, text ? *text : unistring_empty, width, left, UNICHAR_SPACE);
        break;
      }
      case u'd': {
        if (!(argument = integer())) break;
        const int value = static_cast<int>(static_cast<uint32_t>(argument->integer));
        uint32_t magnitude = static_cast<uint32_t>(value);
        if (value < 0) {
          piece[length++] = u'-';
          magnitude = 0u - magnitude;
        } else if (sign) {
          piece[length++] = sign;
        }
        length += digits_of(magnitude, 10, UNICHAR_HEX_UPPER, piece + length);
        append_padded(result, piece, length, width, left, pad);
        break;
      }
      case u'u':
        if (!(argument = integer())) break;
        length = digits_of(static_cast<uint32_t>(argument->integer), 10, UNICHAR_HEX_UPPER, piece);
        append_padded(result, piece, length, width, left, pad);
        break;
      case u'x':
      case u'X':
        if (!(argument = integer())) break;
        length = digits_of(static_cast<uint32_t>(argument->integer), 16,
                           c == u'x' ? UNICHAR_HEX_LOWER : UNICHAR_HEX_UPPER, piece);
        append_padded(result, piece, length, width, left, pad);
        break;
      case u'p':
      case u'P': {
        if (!(argument = integer())) break;
        uint32_t value = static_cast<uint32_t>(argument->integer);
        const char16_t* table = c == u'p' ? UNICHAR_HEX_LOWER : UNICHAR_HEX_UPPER;
        for (int k = 7; k >= 0; --k) {
          piece[k] = table[value & 15];
          value >>= 4;
        }
        result.grow_for(8);
        result.append_units(piece, 8);
        break;
      }
      case u'f': {
        if (!(argument = take(ARGUMENT::REAL, false))) break;
        float value = static_cast<float>(argument->real);
        const int decimals = precision > 0 ? precision : DEFAULT_DECIMALS;
        if (value < 0.0f) {
          piece[length++] = u'-';
          value = -value;
        } else if (sign) {
          piece[length++] = sign;
        }
        const UNISTRING fixed = construct_fixed(value, decimals);
        const int count = fixed.length();
        std::memcpy(piece + length, fixed.chars(), count * sizeof(char16_t));
        length += count;
        if (precision == 0)
          for (int k = 0; k < TRIMMED_ZEROS && length > 0 && piece[length - 1] == u'0'; ++k) --length;
        append_padded(result, piece, length, width, left, pad);
        break;
      }
      default:
        break;
    }
    // An unknown conversion, the format ended after '%', or no argument of
    // the kind the conversion needs.
    if (!argument) failed = true;
  }
  if (failed) return UNISTRING();
  return result;
}
