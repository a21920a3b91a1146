// HASHED_STRING: the game's id and file-name string; HEAP_STRING: a plain
// owned copy of a zero-terminated text.
//
// A HASHED_STRING owns an 8-bit zero-terminated text (tracked allocation) and
// caches its 32-bit hash, so lookups compare hashes before texts. Text
// assigned from a zero-terminated text or a byte buffer is normalised as a
// path: every '\' becomes '/' and a run of separators ('/' or '\' in any mix)
// becomes one '/'; nothing else changes (case and a leading or trailing
// separator are kept). Copies take the other's text as it is.
//
// Hash: the sum modulo 2^32 of the text's bytes (unsigned), a byte at an even
// position shifted left by 16, one at an odd position unshifted; the
// terminator does not count. "ab" hashes to 97 * 65536 + 98.
//
// Stream form (little-endian): u16 n = bytes that follow, terminator included
// (0 for no text), then the text and one zero byte. The hash is not stored.
//
// States: empty (null, 0), owning (tracked text) or temporary (the text is the
// shared 1,024-byte scratch buffer of assign_temporary, not owned). Lookups
// use a temporary to hash an id without allocating; detach it with
// init_empty when done. Clearing or destroying a temporary never frees the
// scratch buffer.
//
// HASHED_STRING fields, in order:
//   text  owned zero-terminated text, or the scratch buffer; null for no text
//   hash  hash of text; 0 with no text
// HEAP_STRING fields:
//   text  owned zero-terminated text (tracked allocation); null for no text
//
// Main thread only: the scratch buffer is shared and not reentrant.
#pragma once

#include <cstdint>

class INPUT_STREAM;
class OUTPUT_FILE;

// The hash of a zero-terminated text (null: 0); constexpr so that constant
// tags can carry it.
constexpr uint32_t hashed_string_hash(const char* text) {
  uint32_t hash = 0;
  if (!text) return 0;
  for (uint32_t i = 0; text[i]; ++i) {
    uint32_t byte = static_cast<unsigned char>(text[i]);
    hash += (i & 1) ? byte : byte << 16;
  }
  return hash;
}

// Characters write_into normalises at most; assign_temporary's scratch room.
constexpr uint32_t HASHED_STRING_WRITE_INTO_LIMIT = 2048;
constexpr uint32_t HASHED_STRING_SCRATCH_SIZE = 1024;
// Longest stream form read accepts: n of at most 300 bytes.
constexpr uint32_t HASHED_STRING_READ_LIMIT = 300;

class HASHED_STRING {
 public:
  constexpr HASHED_STRING() = default;
  // Assigns (normalised) text; null gives the empty string.
  explicit HASHED_STRING(const char* text) { assign(text); }
  // Duplicates other's text as it is and takes its hash.
  HASHED_STRING(const HASHED_STRING& other);
  HASHED_STRING(HASHED_STRING&& other) noexcept : text_(other.text_), hash_(other.hash_) { other.init_empty(); }
  HASHED_STRING& operator=(const HASHED_STRING& other) {
    copy(other);
    return *this;
  }
  HASHED_STRING& operator=(HASHED_STRING&& other) noexcept;
  ~HASHED_STRING() { clear(); }

  // Null text, hash 0, without freeing anything (detaches a temporary).
  void init_empty() {
    text_ = nullptr;
    hash_ = 0;
  }
  // Frees an owned text; empty afterwards.
  void clear();
  // Clears, then holds n bytes (at least 1) as the empty text, for write_into.
  void reserve(uint32_t n);
  // Normalised copy of a zero-terminated text; null leaves the string empty.
  void assign(const char* text);
  // Normalised copy of at most n bytes of buffer, stopping at a zero byte.
  void assign_n(const char* buffer, uint32_t n);
  // Normalises into the buffer made by reserve, allocating nothing: at most
  // 2,048 characters, and never more than the reserved room holds (the text
  // is cut to fit). Does nothing when the string holds no buffer.
  void write_into(const char* text);
  void write_into_n(const char* buffer, uint32_t n);
  // Points the text at the shared scratch buffer holding up to 1,023
  // normalised characters (an owned text is freed first). Overwritten by the
  // next temporary; detach with init_empty.
  void assign_temporary(const char* text);
  void assign_temporary_n(const char* buffer, uint32_t n);
  // Assignment: duplicates other's text as it is; self-copy changes nothing.
  void copy(const HASHED_STRING& other);

  // Writes the stream form. False, nothing written, when the file is not
  // open or the text is longer than the u16 length can state; false too when
  // the file reports a failed write.
  bool write(OUTPUT_FILE& file) const;
  // Reads the stream form; the text is normalised and hashed again. A length
  // of 0 gives the empty string. A length above 300, or a stream that ends
  // before the length or the text is complete, fails: false, string empty.
  bool read(INPUT_STREAM& file);

  // Equal hashes first, then equal texts (two empty strings are equal).
  bool equals(const HASHED_STRING& other) const;
  // The same against a zero-terminated text taken as it is (not normalised).
  bool equals_text(const char* text) const;

  const char* text() const { return text_; }
  // The text, or "" when there is none.
  const char* text_or_empty() const { return text_ ? text_ : ""; }
  uint32_t hash() const { return hash_; }
  bool is_empty() const { return text_ == nullptr || text_[0] == 0; }
  // True while the text is the shared scratch buffer.
  bool is_temporary() const;

 private:
  char* text_ = nullptr;  // owned text or the scratch buffer; null for none
  uint32_t hash_ = 0;     // hash of text_
};

class HEAP_STRING {
 public:
  HEAP_STRING() = default;
  // Duplicates text; null gives null.
  explicit HEAP_STRING(const char* text);
  // n counts the terminator (the callers pass strlen + 1): the first n - 1
  // bytes of buffer become the text. A null buffer gives null; n of 0 gives
  // the empty text.
  static HEAP_STRING construct_n(const char* buffer, uint32_t n);
  // construct_copy.
  HEAP_STRING(const HEAP_STRING& other);
  HEAP_STRING(HEAP_STRING&& other) noexcept : text_(other.text_) { other.text_ = nullptr; }
  HEAP_STRING& operator=(const HEAP_STRING& other) {
    copy(other);
    return *this;
  }
  HEAP_STRING& operator=(HEAP_STRING&& other) noexcept;
  ~HEAP_STRING();

  // Self-copy does nothing; otherwise frees the text and duplicates other's.
  void copy(const HEAP_STRING& other);
  const char* text() const { return text_; }

 private:
  char* text_ = nullptr;  // owned text, null for none
};

// Frees the tracked block *pointer holds (if any) and sets it to null.
void release_owned_block(void** pointer);
template <class T>
void release_owned_block(T** pointer) {
  void* block = *pointer;
  release_owned_block(&block);
  *pointer = nullptr;
}
