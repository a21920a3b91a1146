// Zero-terminated 16-bit texts outside the string pool, and SHARED_WIDE_STRING.
//
// The helpers work on plain char16_t arrays that their users own (names kept
// by the world, the map and the battlefield code). Arrays they return come
// from the language heap and are freed by the caller with delete[].
//
// SHARED_WIDE_STRING is a counted heap body holding one 16-bit text; a handle
// is a plain pointer to a body, or null. Bodies are made with HF_NEW and die
// with their last reference (REFERENCE_COUNTED). Fields, in order (after the
// base's virtual table, reference count and shareable flag):
//   text  owned zero-terminated 16-bit text, (length + 1) units, never null
//
// Binary form in a data stream (little-endian): u32 n, the number of units,
// then the n units (2 bytes each), no terminator.
#pragma once

#include <cstdint>

#include "zi_dudi/hf_include/reference_counted.h"

class INPUT_FILE;
class OUTPUT_FILE;

// Units before the terminating 0.
int wide_length(const char16_t* text);
// Copies the units and the terminator; destination must have room.
void wide_copy(char16_t* destination, const char16_t* source);
// The low byte of each unit, then a 0 byte; destination must have room.
void wide_to_text(char* destination, const char16_t* source);
// Same units, ending together.
bool wide_equal(const char16_t* a, const char16_t* b);
// Each unit equals the unsigned value of the byte at the same place, and both end together.
bool wide_equals_text(const char16_t* wide, const char* text);
// Index of the first needle at or after from; an empty needle is found at from
// unless from is at (or past) the end; -1 when none.
int wide_find(const char16_t* haystack, const char16_t* needle, int from);
// New zero-filled array of (length + 1) units holding the widened text (delete[]).
char16_t* wide_new_from_text(const char* text);
// New array of (length + 1) bytes holding the low bytes and a 0 (delete[]).
char* text_new_from_wide(const char16_t* text);

class SHARED_WIDE_STRING : public REFERENCE_COUNTED {
 public:
  // A shareable body with no references and a copy of text (null: empty).
  explicit SHARED_WIDE_STRING(const char16_t* text);
  ~SHARED_WIDE_STRING() override;

  const char16_t* text() const { return text_; }

  // Takes a reference for handle: nothing for null; a body that is not
  // shareable is first replaced in the handle by a shareable copy.
  static void acquire(SHARED_WIDE_STRING*& handle);
  // Gives back handle's reference (nothing for null) and clears the handle.
  static void release(SHARED_WIDE_STRING*& handle);
  // New zero-filled array (delete[]) with a's text followed by b's; null handles are empty.
  static char16_t* concatenate_text(const SHARED_WIDE_STRING* a, const SHARED_WIDE_STRING* b);
  // The binary form; a null handle is written as an empty text.
  static void write(OUTPUT_FILE& file, const SHARED_WIDE_STRING* handle);
  // Reads the binary form into a new body held by handle (reference count 1),
  // releasing the body handle held before. A stream that ends early gives the
  // units actually read; a count larger than the stream only reads what is there.
  static void read(INPUT_FILE& file, SHARED_WIDE_STRING*& handle);

 private:
  char16_t* text_;
};
