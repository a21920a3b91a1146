// KEYWORD_HASH_TABLE: open-addressing table from an 8-bit key text to one word.
//
// The index of every DATABASE_TABLE (id -> record index), the store of the
// version registry (key -> version) and the keyword registries of conditions,
// events and script commands (keyword -> factory or trigger list). Keys are
// not copied: the table keeps the caller's pointer, so the text must live as
// long as its entry. A word is pointer-sized so that a factory fits.
//
// Fields, in order:
//   slot_count   slots in the table, at least 1; chosen by the creator (10 for
//                the registries, 70 for the version registry, the record
//                capacity for a database table) and only grown, to 2n + 1,
//                by an insert that finds every slot taken
//   slots        slot_count entries, each a key pointer and a value word
// and two class constants:
//   empty_key    key of a slot never used since the last clear: null
//   deleted_key  key of a slot whose entry was removed: all ones (-1)
//
// Hash: the key's bytes at even positions (0, 2, ...) are summed into the low
// 16 bits and the bytes at odd positions into the high 16 bits, each half
// wrapping on its own; the home slot is that value modulo slot_count. Probing
// is linear from the home slot to the end, then from slot 0 back up to it.
// Keys are equal when they are the same pointer, or when both are real keys
// (neither null nor -1) with equal bytes (case-sensitive), so a real key never
// matches an empty or deleted slot. A lookup stops at the first empty slot and
// passes over deleted ones; an insert reuses the first deleted slot on its
// probe path once it knows the key is not further on.
//
// Main thread only; no locks.
#pragma once

#include <cstdint>

using KEYWORD_WORD = intptr_t;

class KEYWORD_HASH_TABLE {
 public:
  struct SLOT {
    const char* key;     // caller's text, empty_key or deleted_key
    KEYWORD_WORD value;  // word stored with the key
  };

  // slot_count 0 is taken as 1.
  explicit KEYWORD_HASH_TABLE(uint32_t initial_slot_count);
  ~KEYWORD_HASH_TABLE();
  KEYWORD_HASH_TABLE(const KEYWORD_HASH_TABLE&) = delete;
  KEYWORD_HASH_TABLE& operator=(const KEYWORD_HASH_TABLE&) = delete;

  // True when a new entry was added; false when an equal key was present and
  // its value was replaced (the stored key pointer stays the old one).
  bool insert(const char* key, KEYWORD_WORD value);
  // The value stored under key, or not_found.
  KEYWORD_WORD lookup(const char* key, KEYWORD_WORD not_found) const;
  // True and *value (when not null) when key is present.
  bool find(const char* key, KEYWORD_WORD* value) const;
  // Turns the entry of key into a deleted slot; false when key is absent.
  bool remove(const char* key);
  // Every slot back to empty_key; the slot count stays.
  void clear();

  uint32_t get_slot_count() const { return slot_count; }
  const SLOT& slot(uint32_t index) const { return slots[index]; }
  // Slots holding a real key.
  uint32_t entry_count() const;

  // The hash of key (null hashes as the empty text), before the modulo.
  static uint32_t hash(const char* key);
  static bool keys_equal(const char* a, const char* b);
  static const char* const empty_key;
  static const char* const deleted_key;

 private:
  // Index of the slot holding key, or -1.
  int64_t find_slot(const char* key) const;
  // Doubles plus one and re-inserts every real entry in old slot order.
  void grow();

  uint32_t slot_count;
  SLOT* slots;
};
