#include "game/util/text/script_reader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <system_error>

#include "game/util/text/data_error.h"
#include "zi_dudi/core/core_memory.h"
#include "zi_dudi/core/input_file.h"

namespace {

// Every "empty text" answer: a zero byte that is never written.
const char EMPTY_TEXT[1] = {0};

inline bool in_class(char c, uint8_t mask) { return script_byte_classes.has(c, mask); }
inline bool separator_byte(char c) { return in_class(c, SCRIPT_CLASS_SEPARATOR); }
inline bool line_end_byte(char c) { return c == '\n' || c == ';'; }
inline bool word_end_byte(char c) { return in_class(c, SCRIPT_CLASS_WORD_END); }
inline bool field_end_byte(char c) { return in_class(c, SCRIPT_CLASS_FIELD_END); }

// The first word end at or after p. No bound test is needed: the byte
// before end and the byte at end are zeros, which end every word, and p
// never lies beyond end.
inline char* word_end_at(char* p) {
  while (!word_end_byte(*p)) ++p;
  return p;
}

// Past the separators from p, never beyond end (the buffer's zeros are
// separators too: the bound is tested on zero bytes only).
inline char* skip_separators_from(char* p, const char* end) {
  for (;;) {
    while (in_class(*p, SCRIPT_CLASS_BLANK)) ++p;
    if (*p != 0 || p >= end) return p;
    ++p;
  }
}
inline bool digit_byte(char c) { return c >= '0' && c <= '9'; }
inline char upper_byte(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Word and field ends of the free comparison functions (',' and ':' do not
// end a word there, blank does not end a field).
inline bool compare_word_end(char c) {
  return c == 0 || c == '\t' || c == '\n' || c == '\r' || c == ' ' || c == ';';
}
inline bool compare_field_end(char c) { return c == 0 || c == '\t' || c == '\n' || c == '\r' || c == ';'; }

template <bool (*STOP)(char), bool NOCASE>
bool compare_until(const char* text, const char* keyword) {
  while (!STOP(*text) && *keyword) {
    char a = NOCASE ? upper_byte(*text) : *text;
    char b = NOCASE ? upper_byte(*keyword) : *keyword;
    if (a != b) return false;
    ++text;
    ++keyword;
  }
  return STOP(*text) && STOP(*keyword);
}

// Key of mode 1: 128 bytes from a fixed linear congruential sequence.
struct SCRAMBLE_KEY {
  uint8_t bytes[128];
  constexpr SCRAMBLE_KEY() : bytes() {
    uint32_t state = 0x56414C44u;
    for (int i = 0; i < 128; ++i) {
      state = state * 1664525u + 1013904223u;
      bytes[i] = static_cast<uint8_t>(state >> 24);
    }
  }
};
constexpr SCRAMBLE_KEY scramble_key;

// Whether a byte has to be added in front of position i of the stored text: a
// CR before a LF that has none, a blank before a ';' that follows a word.
inline char byte_to_insert(const char* text, uint32_t i) {
  char c = text[i];
  if (c == '\n') return (i == 0 || text[i - 1] != '\r') ? '\r' : 0;
  if (c == ';') return (i > 0 && !word_end_byte(text[i - 1])) ? ' ' : 0;
  return 0;
}

// Counts the bytes byte_to_insert will add; the scans for LF and ';' run
// through memchr so that a CR LF file costs two quick passes.
uint32_t count_insertions(const char* text, uint32_t size) {
  uint32_t count = 0;
  for (char wanted : {'\n', ';'}) {
    const char* p = text;
    const char* stop = text + size;
    while (p < stop) {
      const void* hit = std::memchr(p, wanted, static_cast<size_t>(stop - p));
      if (!hit) break;
      const char* at = static_cast<const char*>(hit);
      if (byte_to_insert(text, static_cast<uint32_t>(at - text))) ++count;
      p = at + 1;
    }
  }
  return count;
}

// Copies size bytes of text to out with the bytes of byte_to_insert added,
// storing the offset in out of each added byte; returns how many were added.
// The stretches between line ends are copied whole.
uint32_t copy_with_insertions(char* out, const char* text, uint32_t size, uint32_t* offsets) {
  char* const start = out;
  uint32_t k = 0;
  const char* from = text;
  const char* stop = text + size;
  const char* next_lf = static_cast<const char*>(std::memchr(from, '\n', size));
  const char* next_semicolon = static_cast<const char*>(std::memchr(from, ';', size));
  while (next_lf || next_semicolon) {
    const char* at = !next_semicolon || (next_lf && next_lf < next_semicolon) ? next_lf : next_semicolon;
    size_t run = static_cast<size_t>(at - from);
    std::memcpy(out, from, run);
    out += run;
    char added = byte_to_insert(text, static_cast<uint32_t>(at - text));
    if (added) {
      offsets[k++] = static_cast<uint32_t>(out - start);
      *out++ = added;
    }
    *out++ = *at;
    from = at + 1;
    size_t left = static_cast<size_t>(stop - from);
    if (at == next_lf) next_lf = static_cast<const char*>(std::memchr(from, '\n', left));
    if (at == next_semicolon) next_semicolon = static_cast<const char*>(std::memchr(from, ';', left));
  }
  std::memcpy(out, from, static_cast<size_t>(stop - from));
  return k;
}

// Decimal exponent plus one of a mantissa's leading nonzero digit ("123" 3,
// ".05" -1), used only to tell an overflow from an underflow when the
// conversion refuses a value.
long long decimal_magnitude(const char* mantissa, const char* mantissa_end) {
  long long integer_digits = 0;
  while (mantissa + integer_digits < mantissa_end && digit_byte(mantissa[integer_digits])) ++integer_digits;
  for (long long i = 0; i < integer_digits; ++i) {
    if (mantissa[i] != '0') return integer_digits - i;
  }
  long long zeros = 0;
  for (const char* p = mantissa + integer_digits + 1; p < mantissa_end; ++p, ++zeros) {
    if (*p != '0') return -zeros;
  }
  return 0;
}

}  // namespace

bool is_separator(char c) { return separator_byte(c); }
bool is_line_end(char c) { return line_end_byte(c); }
bool is_word_end(char c) { return word_end_byte(c); }
bool is_field_end(char c) { return field_end_byte(c); }
bool is_letter_or_blank(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == ' '; }

bool word_equals(const char* text, const char* keyword) {
  return compare_until<compare_word_end, false>(text, keyword);
}
bool field_equals(const char* text, const char* keyword) {
  return compare_until<compare_field_end, false>(text, keyword);
}
bool word_equals_nocase(const char* text, const char* keyword) {
  return compare_until<compare_word_end, true>(text, keyword);
}
bool field_equals_nocase(const char* text, const char* keyword) {
  return compare_until<compare_field_end, true>(text, keyword);
}

int32_t script_text_to_int(const char* text) {
  const char* p = text;
  while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\v' || *p == '\f' || *p == '\r') ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') {
    negative = *p == '-';
    ++p;
  }
  uint32_t value = 0;
  while (digit_byte(*p)) {
    value = value * 10u + static_cast<uint32_t>(*p - '0');
    ++p;
  }
  return static_cast<int32_t>(negative ? 0u - value : value);
}

double script_text_to_double(const char* text) {
  const char* p = text;
  while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\v' || *p == '\f' || *p == '\r') ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') {
    negative = *p == '-';
    ++p;
  }
  // Measure the decimal form ourselves so that only it reaches the conversion
  // (no hexadecimal, no "inf" or "nan", nothing of the locale).
  const char* q = p;
  int digits = 0;
  while (digit_byte(*q)) {
    ++q;
    ++digits;
  }
  if (*q == '.') {
    ++q;
    while (digit_byte(*q)) {
      ++q;
      ++digits;
    }
  }
  if (digits == 0) return 0.0;
  const char* mantissa_end = q;
  long long exponent = 0;
  if (*q == 'e' || *q == 'E') {
    const char* r = q + 1;
    bool exponent_negative = false;
    if (*r == '+' || *r == '-') {
      exponent_negative = *r == '-';
      ++r;
    }
    if (digit_byte(*r)) {
      while (digit_byte(*r)) {
        if (exponent < 1000000000LL) exponent = exponent * 10 + (*r - '0');
        ++r;
      }
      if (exponent_negative) exponent = -exponent;
      q = r;
    }
  }
  double value = 0.0;
  std::from_chars_result result = std::from_chars(p, q, value, std::chars_format::general);
  if (result.ec == std::errc::result_out_of_range) {
    value = decimal_magnitude(p, mantissa_end) + exponent > 0 ? HUGE_VAL : 0.0;
  } else if (result.ec != std::errc()) {
    value = 0.0;
  }
  return negative ? -value : value;
}

void script_reader_scramble(uint8_t* bytes, uint32_t size) {
  for (uint32_t i = 0; i < size; ++i) bytes[i] ^= scramble_key.bytes[i % 128];
}

SCRIPT_READER::SCRIPT_READER(const UNISTRING& file_name, int mode) : file_name_(file_name) {
  cursor_ = line_start_ = end_ = no_data_ + 1;
  // Opened through its window first: the size is checked before the text is
  // read, straight into the reader's buffer.
  INPUT_FILE file(file_name, false);
  if (!file.is_open()) return;
  uint32_t size = file.size();
  if (size > SCRIPT_READER_SIZE_MAXIMUM) {
    report_generic_data_error("Generic Error:\n\nThe data file %s is %u bytes long, above the limit of %u MB.\n",
                              file_name_text(), size, SCRIPT_READER_SIZE_MAXIMUM >> 20);
    return;
  }
  char* buffer = static_cast<char*>(HF_ALLOC(static_cast<size_t>(size) + 4));
  if (!buffer) return;
  if (file.read(buffer, size) != size) {
    HF_FREE(buffer);
    return;
  }
  file.close();
  if (mode == 1) script_reader_scramble(reinterpret_cast<uint8_t*>(buffer), size);
  load(buffer, size, buffer);
}

SCRIPT_READER::SCRIPT_READER(const UNISTRING& file_name, const void* bytes, uint32_t size, int mode)
    : file_name_(file_name) {
  cursor_ = line_start_ = end_ = no_data_ + 1;
  if (mode != 1) {
    load(static_cast<const char*>(bytes), size, nullptr);
    return;
  }
  char* buffer = static_cast<char*>(HF_ALLOC(static_cast<size_t>(size) + 4));
  if (!buffer) return;
  if (size) std::memcpy(buffer, bytes, size);
  script_reader_scramble(reinterpret_cast<uint8_t*>(buffer), size);
  load(buffer, size, buffer);
}

SCRIPT_READER::~SCRIPT_READER() {
  HF_FREE(data_);
  HF_DELETE_ARRAY(inserted_);
}

// Makes the buffer from size bytes of text: as they are when no line end
// needs a byte in front of it (taking over owned, a buffer of size + 4 bytes
// holding the text, when there is one), else copied with the added bytes.
// Then the 4 zeros, and the cursor to the first word.
void SCRIPT_READER::load(const char* text, uint32_t size, char* owned) {
  uint32_t extra = count_insertions(text, size);
  size_t final_size = static_cast<size_t>(size) + extra;
  if (owned && !extra) {
    data_ = owned;
  } else {
    char* buffer = final_size + 4 <= 0xFFFFFFFFu ? static_cast<char*>(HF_ALLOC(final_size + 4)) : nullptr;
    uint32_t* offsets = buffer && extra ? HF_NEW_ARRAY(uint32_t, extra) : nullptr;
    if (!buffer || (extra && !offsets)) {
      // Too large: the reader stays without data.
      HF_FREE(buffer);
      HF_FREE(owned);
      return;
    }
    if (extra) {
      inserted_count_ = copy_with_insertions(buffer, text, size, offsets);
      inserted_ = offsets;
    } else if (size) {
      std::memcpy(buffer, text, size);
    }
    HF_FREE(owned);
    data_ = buffer;
  }
  std::memset(data_ + final_size, 0, 4);
  end_ = data_ + final_size + 1;
  cursor_ = line_start_ = data_;
  line_ = 1;
  start_walk();
}

void SCRIPT_READER::start_walk() {
  while (cursor_ < end_ && separator_byte(*cursor_)) ++cursor_;
  // A file opening with comment lines starts on the first line after them;
  // one opening with an empty line stays on its LF.
  if (*cursor_ == ';') next_line_walk(false);
}

bool SCRIPT_READER::next_line_walk(bool stop_on_comment) {
  for (;;) {
    char* p = cursor_;
    if (*p != '\n') {
      void* hit = p < end_ ? std::memchr(p, '\n', static_cast<size_t>(end_ - p)) : nullptr;
      if (!hit) {
        cursor_ = end_;
        return false;
      }
      p = static_cast<char*>(hit);
    }
    ++p;
    line_start_ = p;
    ++line_;
    p = skip_separators_from(p, end_);
    if (p >= end_) {
      cursor_ = end_;
      return false;
    }
    cursor_ = p;
    if (*p == '\n' || (!stop_on_comment && *p == ';')) continue;
    return true;
  }
}

bool SCRIPT_READER::next_line() { return next_line_walk(false); }
bool SCRIPT_READER::next_line_keep_comments() { return next_line_walk(true); }

bool SCRIPT_READER::skip_separators() {
  char* p = skip_separators_from(cursor_, end_);
  cursor_ = p;
  return p < end_ && !line_end_byte(*p);
}

bool SCRIPT_READER::next_token() {
  char* p = cursor_;
  if (!separator_byte(*p)) {
    if (line_end_byte(*p)) return false;
    while (!separator_byte(*p)) {
      if (line_end_byte(*p)) {
        cursor_ = p;
        return false;
      }
      ++p;
    }
    cursor_ = p;
  }
  return skip_separators();
}

bool SCRIPT_READER::next_field() {
  if (!at_field_end()) cursor_ = field_end_from(cursor_);
  return skip_separators();
}

bool SCRIPT_READER::advance_char() {
  if (cursor_ >= end_ || line_end_byte(*cursor_)) return false;
  ++cursor_;
  return cursor_ < end_ && !line_end_byte(*cursor_);
}


bool SCRIPT_READER::at_number() const {
  // cursor_[1] is at most end + 1, inside the 4 zero bytes.
  return digit_byte(cursor_[0]) || (cursor_[0] == '-' && digit_byte(cursor_[1]));
}

bool SCRIPT_READER::is_keyword(const char* keyword) const {
  const char* p = cursor_;
  for (; *keyword; ++keyword, ++p) {
    if (p >= end_ || *p != *keyword || line_end_byte(*p)) return false;
  }
  return p >= end_ || word_end_byte(*p);
}

bool SCRIPT_READER::is_keyword_nocase(const char* keyword) const {
  const char* p = cursor_;
  for (; *keyword; ++keyword, ++p) {
    if (p >= end_ || upper_byte(*p) != upper_byte(*keyword) || line_end_byte(*p)) return false;
  }
  return p >= end_ || word_end_byte(*p);
}

bool SCRIPT_READER::starts_with(const char* prefix) const {
  const char* p = cursor_;
  for (; *prefix; ++prefix, ++p) {
    if (p >= end_ || *p != *prefix || line_end_byte(*p)) return false;
  }
  return true;
}

char* SCRIPT_READER::word_end_from(char* p) const { return word_end_at(p); }

// No bound test: like a word, a field ends at the zeros before and at end_.
char* SCRIPT_READER::field_end_from(char* p) const {
  while (!field_end_byte(*p)) ++p;
  return p;
}

char* SCRIPT_READER::trimmed_field_end_from(char* p) const {
  char* q = field_end_from(p);
  while (q > p && separator_byte(q[-1])) --q;
  return q;
}

int32_t SCRIPT_READER::token_length() const {
  return static_cast<int32_t>(word_end_from(cursor_) - cursor_);
}

int32_t SCRIPT_READER::field_length() const {
  if (at_line_end()) return 0;
  return static_cast<int32_t>(trimmed_field_end_from(cursor_) - cursor_);
}

// The zeros below land on separators only: the text was read so that every LF
// has a CR before it and every ';' a separator or line end (see the header).

const char* SCRIPT_READER::read_word() {
  if (at_line_end()) return EMPTY_TEXT;
  *word_end_from(cursor_) = 0;
  return cursor_;
}

const char* SCRIPT_READER::read_word_and_advance() {
  if (at_line_end()) return EMPTY_TEXT;
  char* start = cursor_;
  char* stop = word_end_from(start);
  // The byte ending a word is a separator (see above), now a zero: the walk
  // goes on after it.
  *stop = 0;
  cursor_ = stop < end_ ? stop + 1 : stop;
  skip_separators();
  return start;
}

const char* SCRIPT_READER::read_word_consume() {
  if (at_line_end()) return EMPTY_TEXT;
  char* start = cursor_;
  char* stop = word_end_from(start);
  *stop = 0;
  cursor_ = stop < end_ ? stop + 1 : end_;
  return start;
}

const char* SCRIPT_READER::read_field() {
  if (at_line_end()) return EMPTY_TEXT;
  *trimmed_field_end_from(cursor_) = 0;
  return cursor_;
}

const char* SCRIPT_READER::field_and_advance() {
  if (at_field_end()) return nullptr;
  char* start = cursor_;
  cursor_ = field_end_from(start);
  skip_separators();
  return start;
}

const char* SCRIPT_READER::read_letters() {
  if (at_line_end()) return EMPTY_TEXT;
  char* p = cursor_;
  while (p < end_ && is_letter_or_blank(*p)) ++p;
  if (p == cursor_) return EMPTY_TEXT;
  p[-1] = 0;
  char* start = cursor_;
  cursor_ = p;
  return start;
}

const char* SCRIPT_READER::text_before_char(char c) {
  if (cursor_ >= end_ || at_line_end()) return nullptr;
  char* stop = field_end_from(cursor_);
  void* hit = std::memchr(cursor_, c, static_cast<size_t>(stop - cursor_));
  // The blank added before a ';' is not the file's (and the last byte before
  // the field end, so no later c follows it).
  if (!hit || inserted_at(static_cast<char*>(hit))) return nullptr;
  char* at = static_cast<char*>(hit);
  if (at == cursor_) return EMPTY_TEXT;
  at[-1] = 0;
  return cursor_;
}

const char* SCRIPT_READER::read_rest_of_line() {
  if (at_line_end()) return EMPTY_TEXT;
  char* p = cursor_;
  while (p < end_ && !line_end_byte(*p)) ++p;
  // On a last line without LF the text already ends at the file's zero.
  if (p < end_) p[-1] = 0;
  return cursor_;
}

const char* SCRIPT_READER::read_bracketed(char open, char close) {
  if (close == 0 || line_end_byte(close)) return nullptr;
  char* p = cursor_;
  while (p < end_ && separator_byte(*p)) ++p;
  if (p >= end_ || *p != open) return nullptr;
  ++p;
  while (p < end_ && separator_byte(*p)) ++p;
  char* start = p;
  int32_t line = line_;
  char* line_start = line_start_;
  // A byte added on reading is never the closing one.
  while (p < end_ && (*p != close || inserted_at(p))) {
    if (*p == '\n') {
      ++line;
      line_start = p + 1;
    }
    ++p;
  }
  if (p >= end_) return nullptr;
  *p = 0;
  line_start = close_up_inserted(start, p, line_start);
  line_ = line;
  line_start_ = line_start;
  cursor_ = p + 1;
  skip_separators();
  return start;
}

bool SCRIPT_READER::inserted_at(const char* p) const {
  if (!inserted_count_) return false;
  const uint32_t offset = static_cast<uint32_t>(p - data_);
  return std::binary_search(inserted_, inserted_ + inserted_count_, offset);
}

// The bytes added on reading (a CR before a bare LF, a blank before a ';')
// are not the file's: a text returned across them is closed up over them.
// The freed bytes before stop become zeros and take over their entries in
// inserted_, so that columns still count only the file's bytes; a line start
// inside the text moves back with its line. Returns that line start.
char* SCRIPT_READER::close_up_inserted(char* start, char* stop, char* line_start) {
  if (!inserted_count_) return line_start;
  const uint32_t from = static_cast<uint32_t>(start - data_);
  const uint32_t to = static_cast<uint32_t>(stop - data_);
  uint32_t* first = std::lower_bound(inserted_, inserted_ + inserted_count_, from);
  uint32_t* last = std::lower_bound(first, inserted_ + inserted_count_, to);
  const uint32_t removed = static_cast<uint32_t>(last - first);
  if (!removed) return line_start;
  if (line_start > start && line_start <= stop) {
    const uint32_t line_offset = static_cast<uint32_t>(line_start - data_);
    line_start -= std::lower_bound(first, last, line_offset) - first;
  }
  char* write = data_ + *first;
  for (uint32_t* k = first; k < last; ++k) {
    const char* run = data_ + *k + 1;
    const char* run_end = k + 1 < last ? data_ + k[1] : stop;
    std::memmove(write, run, static_cast<size_t>(run_end - run));
    write += run_end - run;
  }
  std::memset(write, 0, static_cast<size_t>(stop - write));
  for (uint32_t i = 0; i < removed; ++i) first[i] = static_cast<uint32_t>(write - data_) + 1 + i;
  return line_start;
}

const char* SCRIPT_READER::read_field_after_char() {
  if (cursor_ >= end_ || line_end_byte(*cursor_)) return nullptr;
  ++cursor_;
  if (line_end_byte(*cursor_)) return EMPTY_TEXT;
  *trimmed_field_end_from(cursor_) = 0;
  return cursor_;
}

int32_t SCRIPT_READER::read_int() { return script_text_to_int(read_word()); }
uint32_t SCRIPT_READER::read_card32() { return static_cast<uint32_t>(script_text_to_int(read_word())); }
uint16_t SCRIPT_READER::read_card16() { return static_cast<uint16_t>(script_text_to_int(read_word())); }
uint8_t SCRIPT_READER::read_card8() { return static_cast<uint8_t>(script_text_to_int(read_word())); }
double SCRIPT_READER::read_float() { return script_text_to_double(read_field()); }

int32_t SCRIPT_READER::get_position(int32_t* out_line, int32_t* out_column) const {
  long long column = 1;
  if (cursor_ > line_start_) {
    for (const char* p = line_start_; p < cursor_; ++p) column += *p == '\t' ? 4 : 1;
    if (inserted_count_) {
      uint32_t from = static_cast<uint32_t>(line_start_ - data_);
      uint32_t to = static_cast<uint32_t>(cursor_ - data_);
      const uint32_t* all = inserted_;
      const uint32_t* first = std::lower_bound(all, all + inserted_count_, from);
      const uint32_t* last = std::lower_bound(first, all + inserted_count_, to);
      column -= last - first;
    }
  }
  int32_t result = column > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int32_t>(column);
  if (out_line) *out_line = line_;
  if (out_column) *out_column = result;
  return result;
}

const char* SCRIPT_READER::file_name_text() const {
  static char buffer[1024];
  int n = file_name_.length();
  if (n > 1023) n = 1023;
  const char16_t* units = file_name_.chars();
  for (int i = 0; i < n; ++i) buffer[i] = static_cast<char>(units[i] & 0xFF);
  buffer[n] = 0;
  return buffer;
}
