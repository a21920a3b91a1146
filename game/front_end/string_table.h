// STRING_TABLE, ENUM_STRING_TABLE: the localised texts of "text/" files.
//
// A string-table file is 16-bit little-endian text (no surrogate handling),
// normally starting with U+FEFF, in one of two layouts chosen by its first
// token (separators tab, LF, CR, U+2028, U+FEFF; the blank is not one):
//   bracketed  the first token starts with U+00AC: entries "¬{key}value",
//              the value running to the next "{" or U+FEFF and cut at its
//              first U+00AC; CR, LF, tab, U+2028 and U+2029 are dropped from it
//   plain      tokens alternate key, value (a value may hold blanks)
// An entry with an empty key or value takes no index, and so does an entry
// keyed "Unused_key" or "Deleted_key" (the keyed table's bucket markers).
// Values are unescaped (UNISTRING::unescape). Keys are case-sensitive.
//
// A lookup file (key list) is 8-bit text opened by its name as given: tokens
// separated by tab, LF and CR; a name ending in 'h' is an enumeration header
// (bytes to the first '{' skipped, each token loses its last character, the
// token holding "};" ends the list and the key before it is dropped). A key
// already listed is skipped. A missing or empty file gives no key list.
//
// STRING_TABLE fields, in order:
//   keys       counted array (HF_NEW_ARRAY) of key_count keys, or null
//   key_count  entries of the key list (enum table: entries of the table)
// ENUM_STRING_TABLE adds:
//   values     counted array of key_count texts; entry n is text n
//
// Files are read whole into memory and walked unit by unit; nothing is read
// past the data. A table owns its arrays; pointers it answers stay valid until
// it changes or dies. Main thread only.
#pragma once

#include <cstdint>

#include "zi_dudi/core/unistring.h"
#include "zi_dudi/hf_include/dynamic_array.h"

// The 16-bit units of one string-table file and a read position in them.
struct STRING_TABLE_SOURCE {
  char16_t* units = nullptr;  // the file's units (tracked allocation), owned
  uint32_t count = 0;         // units in the file (an odd last byte is dropped)
  uint32_t at = 0;            // next unit to read, 0..count

  STRING_TABLE_SOURCE() = default;
  STRING_TABLE_SOURCE(const STRING_TABLE_SOURCE&) = delete;
  STRING_TABLE_SOURCE& operator=(const STRING_TABLE_SOURCE&) = delete;
  ~STRING_TABLE_SOURCE();
  // Reads the whole file (mounted packs first); false when it cannot be opened.
  bool open(const UNISTRING& file_name);
  // Takes the units of bytes in memory (tests, fuzzing).
  void assign(const void* bytes, uint32_t size);
  bool at_end() const { return at >= count; }
};

// The whole file (mounted packs first) in a tracked block (HF_FREE) of
// *size bytes; null when it cannot be opened.
char* read_whole_file(const UNISTRING& name, uint32_t* size);

// Reads one bracketed-layout entry; both texts stay empty for the leading
// "¬" of the file and at the end.
void read_string_table_entry(STRING_TABLE_SOURCE& file, UNISTRING& key, UNISTRING& value);
// Reads the next entry in either layout into key and value (value unescaped).
// False at the end of the file; an entry to be ignored comes back empty.
bool read_string_table_pair(STRING_TABLE_SOURCE& file, bool bracketed, UNISTRING& key, UNISTRING& value);
// True when the file's first token starts with U+00AC; the position goes back
// to the start.
bool string_table_is_bracketed(STRING_TABLE_SOURCE& file);
// Fills list with the keys of a lookup file (see above).
void read_key_list(const UNISTRING& name, DYNAMIC_ARRAY<UNISTRING>& list);
// The same over the bytes of a lookup file; header selects the header rule.
void read_key_list_bytes(const char* bytes, uint32_t size, bool header, DYNAMIC_ARRAY<UNISTRING>& list);

class STRING_TABLE {
 public:
  virtual ~STRING_TABLE();
  STRING_TABLE(const STRING_TABLE&) = delete;
  STRING_TABLE& operator=(const STRING_TABLE&) = delete;

  virtual const UNISTRING* find_by_key(const UNISTRING& key) const = 0;
  // Text i; null for an index outside the table.
  virtual const UNISTRING* text_by_index(int32_t index) const = 0;
  virtual const UNISTRING* value_for_key(const UNISTRING& key) const = 0;
  // -1 when absent.
  virtual int32_t index_of_key(const char* key) const = 0;
  virtual void save(const UNISTRING& text_file, const UNISTRING& lookup_file) const = 0;
  virtual const UNISTRING* key_of_text(const UNISTRING& text) const = 0;
  // True when text is (now) present; adds it only when allow_add is set.
  virtual bool add_text(const UNISTRING& text, bool allow_add) = 0;

  uint32_t get_key_count() const { return key_count; }
  const UNISTRING* get_keys() const { return keys; }

 protected:
  // Reads the key list of lookup_name (empty: none).
  explicit STRING_TABLE(const UNISTRING& lookup_name);
  // Makes keys a copy of list (null when empty); key_count = its count.
  void set_keys(const DYNAMIC_ARRAY<UNISTRING>& list);
  // Re-makes keys one longer with key appended.
  void append_key(const UNISTRING& key);
  // The first i below key_count with keys[i] equal to key; -1 when none.
  int32_t key_index(const UNISTRING& key) const;

  UNISTRING* keys = nullptr;  // counted array, key_count entries, or null
  uint32_t key_count = 0;

  friend void free_unistring_array_member(STRING_TABLE& table);
};

// Frees the key list and leaves key_count as it is: afterwards only the
// lookups by key text may be used.
void free_unistring_array_member(STRING_TABLE& table);

// The fatal data error of a failed save: file names as 8-bit text.
void report_string_table_save_error(const UNISTRING& text_file, const UNISTRING& lookup_file);

class ENUM_STRING_TABLE : public STRING_TABLE {
 public:
  // n entries (unless the key list gives the count); file_name inside "text/",
  // resolved by the data-file rule; lookup_name a lookup file.
  ENUM_STRING_TABLE(int32_t n, const UNISTRING& file_name, const UNISTRING& lookup_name);
  // The same over a source already open (tests, fuzzing).
  ENUM_STRING_TABLE(int32_t n, STRING_TABLE_SOURCE& source, const UNISTRING& lookup_name);
  ~ENUM_STRING_TABLE() override;

  const UNISTRING* find_by_key(const UNISTRING& key) const override;
  const UNISTRING* text_by_index(int32_t index) const override;
  const UNISTRING* value_for_key(const UNISTRING& key) const override { return find_by_key(key); }
  int32_t index_of_key(const char* key) const override;
  void save(const UNISTRING& text_file, const UNISTRING& lookup_file) const override;
  const UNISTRING* key_of_text(const UNISTRING& text) const override;
  bool add_text(const UNISTRING& text, bool allow_add) override;

 private:
  void make_arrays(int32_t n);
  void load(STRING_TABLE_SOURCE& source);

  UNISTRING* values = nullptr;  // counted array, key_count entries
  bool free_mode = false;       // keys come from the file, not a key list
};

// "text/<file_name>" by the data-file rule, as a 16-bit path.
UNISTRING string_table_path(const UNISTRING& file_name);
