#include "game/util/text/hashed_string.h"

#include <cstring>

#include "zi_dudi/core/core_memory.h"
#include "zi_dudi/core/input_file.h"
#include "zi_dudi/core/output_file.h"

namespace {

// The text of every temporary; see assign_temporary.
char hashed_string_scratch[HASHED_STRING_SCRATCH_SIZE];

bool is_separator(char c) { return c == '/' || c == '\\'; }

// Writes at most limit characters of source (stopping at its terminator)
// into destination with separators normalised, then a terminator; the
// destination holds limit + 1 bytes. Returns the characters written.
uint32_t normalising_copy(char* destination, const char* source, uint32_t limit) {
  bool after_separator = false;
  uint32_t written = 0;
  for (uint32_t i = 0; i < limit && source[i]; ++i) {
    char c = source[i];
    if (is_separator(c)) {
      if (after_separator) continue;
      destination[written++] = '/';
      after_separator = true;
    } else {
      destination[written++] = c;
      after_separator = false;
    }
  }
  destination[written] = 0;
  return written;
}

// Bytes before the terminator, looking at no more than limit bytes.
uint32_t bounded_length(const char* text, uint32_t limit) {
  uint32_t n = 0;
  while (n < limit && text[n]) ++n;
  return n;
}

char* duplicate_text(const char* text) {
  if (!text) return nullptr;
  size_t length = std::strlen(text);
  char* copy = static_cast<char*>(HF_ALLOC(length + 1));
  if (copy) std::memcpy(copy, text, length + 1);
  return copy;
}

}  // namespace

HASHED_STRING::HASHED_STRING(const HASHED_STRING& other) {
  text_ = duplicate_text(other.text_);
  hash_ = text_ ? other.hash_ : 0;
}

HASHED_STRING& HASHED_STRING::operator=(HASHED_STRING&& other) noexcept {
  if (this != &other) {
    clear();
    text_ = other.text_;
    hash_ = other.hash_;
    other.init_empty();
  }
  return *this;
}

bool HASHED_STRING::is_temporary() const { return text_ == hashed_string_scratch; }

void HASHED_STRING::clear() {
  if (text_ && !is_temporary()) HF_FREE(text_);
  init_empty();
}

void HASHED_STRING::reserve(uint32_t n) {
  clear();
  text_ = static_cast<char*>(HF_ALLOC(n ? n : 1));
  if (text_) text_[0] = 0;
}

void HASHED_STRING::assign(const char* text) {
  clear();
  if (!text) return;
  assign_n(text, static_cast<uint32_t>(bounded_length(text, UINT32_MAX - 1)));
}

void HASHED_STRING::assign_n(const char* buffer, uint32_t n) {
  clear();
  if (!buffer) return;
  uint32_t length = bounded_length(buffer, n);
  text_ = static_cast<char*>(HF_ALLOC(static_cast<size_t>(length) + 1));
  if (!text_) return;
  normalising_copy(text_, buffer, length);
  hash_ = hashed_string_hash(text_);
}

void HASHED_STRING::write_into(const char* text) { write_into_n(text, HASHED_STRING_WRITE_INTO_LIMIT); }

void HASHED_STRING::write_into_n(const char* buffer, uint32_t n) {
  if (!text_) return;
  // The room the reservation made: the tracked block's size (or the scratch
  // buffer's), so a short reservation cuts the text instead of overrunning.
  uint32_t room = HASHED_STRING_SCRATCH_SIZE;
  if (!is_temporary()) {
    const MEMORY_BLOCK_HEADER* header = memory_header_of(text_);
    room = header ? header->size : 1;
  }
  uint32_t limit = n < HASHED_STRING_WRITE_INTO_LIMIT ? n : HASHED_STRING_WRITE_INTO_LIMIT;
  if (limit > room - 1) limit = room - 1;
  if (!buffer) limit = 0;
  normalising_copy(text_, buffer ? buffer : "", limit);
  hash_ = hashed_string_hash(text_);
}

void HASHED_STRING::assign_temporary(const char* text) {
  assign_temporary_n(text, HASHED_STRING_SCRATCH_SIZE - 1);
}

void HASHED_STRING::assign_temporary_n(const char* buffer, uint32_t n) {
  clear();
  uint32_t limit = n < HASHED_STRING_SCRATCH_SIZE - 1 ? n : HASHED_STRING_SCRATCH_SIZE - 1;
  normalising_copy(hashed_string_scratch, buffer ? buffer : "", buffer ? limit : 0);
  text_ = hashed_string_scratch;
  hash_ = hashed_string_hash(text_);
}

void HASHED_STRING::copy(const HASHED_STRING& other) {
  if (this == &other) return;
  char* text = duplicate_text(other.text_);
  clear();
  text_ = text;
  hash_ = text ? other.hash_ : 0;
}

bool HASHED_STRING::write(OUTPUT_FILE& file) const {
  if (!file.is_open()) return false;
  if (!text_) return file.write_card16(0);
  size_t n = std::strlen(text_) + 1;
  if (n > 0xFFFF) return false;
  if (!file.write_card16(static_cast<uint16_t>(n))) return false;
  return file.write(text_, n) == n;
}

bool HASHED_STRING::read(INPUT_STREAM& file) {
  clear();
  uint8_t length_bytes[2];
  if (file.read(length_bytes, 2) != 2) return false;
  uint32_t n = length_bytes[0] | static_cast<uint32_t>(length_bytes[1]) << 8;
  if (n == 0) return true;
  if (n > HASHED_STRING_READ_LIMIT) return false;
  char buffer[HASHED_STRING_READ_LIMIT];
  if (file.read(buffer, n) != n) return false;
  assign_n(buffer, n);
  return true;
}

bool HASHED_STRING::equals(const HASHED_STRING& other) const {
  if (hash_ != other.hash_) return false;
  if (!text_ || !other.text_) return is_empty() && other.is_empty();
  return std::strcmp(text_, other.text_) == 0;
}

bool HASHED_STRING::equals_text(const char* text) const {
  if (!text_ || !text) return is_empty() && (!text || !text[0]);
  return hash_ == hashed_string_hash(text) && std::strcmp(text_, text) == 0;
}

// ---------------------------------------------------------------------------

HEAP_STRING::HEAP_STRING(const char* text) : text_(duplicate_text(text)) {}

HEAP_STRING HEAP_STRING::construct_n(const char* buffer, uint32_t n) {
  HEAP_STRING result;
  if (!buffer) return result;
  result.text_ = static_cast<char*>(HF_ALLOC(static_cast<size_t>(n) + 1));
  if (!result.text_) return result;
  if (n) std::memcpy(result.text_, buffer, n - 1);
  result.text_[n ? n - 1 : 0] = 0;
  result.text_[n] = 0;
  return result;
}

HEAP_STRING::HEAP_STRING(const HEAP_STRING& other) : text_(duplicate_text(other.text_)) {}

HEAP_STRING& HEAP_STRING::operator=(HEAP_STRING&& other) noexcept {
  if (this != &other) {
    HF_FREE(text_);
    text_ = other.text_;
    other.text_ = nullptr;
  }
  return *this;
}

HEAP_STRING::~HEAP_STRING() { HF_FREE(text_); }

void HEAP_STRING::copy(const HEAP_STRING& other) {
  if (this == &other) return;
  char* text = duplicate_text(other.text_);
  HF_FREE(text_);
  text_ = text;
}

void release_owned_block(void** pointer) {
  if (!pointer) return;
  HF_FREE(*pointer);
  *pointer = nullptr;
}
