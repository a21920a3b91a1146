// KEYED_STRING_TABLE: a string table addressed by key text (menu texts,
// expanded campaign texts, and every table another area makes from a text
// file and a lookup file: building, unit, trait texts and so on).
//
// Entries live in an open-addressed hash table with linear probing. The hash
// of a key is (odd-position unit sum mod 65536) * 65536 + (even-position unit
// sum mod 65536); the home bucket is the hash modulo bucket_count. The table
// starts with one bucket per listed key (10 without a key list) and grows only
// when every bucket is live, to 2n + 1, re-inserting in old bucket order. File
// entries are not matched against the key list: a listed key without an entry
// has no value, an unlisted entry is still stored.
//
// Fields after STRING_TABLE's, in order:
//   bucket_count  buckets, never 0
//   buckets       (key, value, live) triples; an empty bucket has no text
//   keep          the table survives the bulk release at shut-down
//
// Main thread only.
#pragma once

#include "game/front_end/string_table.h"

class KEYED_STRING_TABLE : public STRING_TABLE {
 public:
  // in_text_folder: file_name lies in "text/" (data-file rule); otherwise it
  // is opened as given. An empty or missing file gives an empty table.
  KEYED_STRING_TABLE(const UNISTRING& file_name, const UNISTRING& lookup_name, bool keep, bool in_text_folder);
  // The same over a source already open (tests, fuzzing).
  KEYED_STRING_TABLE(STRING_TABLE_SOURCE& source, const UNISTRING& lookup_name, bool keep);
  ~KEYED_STRING_TABLE() override;

  // 1 when a new entry was made, 0 when a key's value was replaced.
  int32_t insert(const UNISTRING& key, const UNISTRING& value);

  const UNISTRING* find_by_key(const UNISTRING& key) const override;
  const UNISTRING* text_by_index(int32_t index) const override;
  const UNISTRING* value_for_key(const UNISTRING& key) const override { return find_by_key(key); }
  int32_t index_of_key(const char* key) const override;
  void save(const UNISTRING& text_file, const UNISTRING& lookup_file) const override;
  const UNISTRING* key_of_text(const UNISTRING&) const override { return nullptr; }
  bool add_text(const UNISTRING& text, bool allow_add) override;

  uint32_t get_bucket_count() const { return bucket_count; }
  bool get_keep() const { return keep; }
  // Entries stored.
  uint32_t live_count() const;

  static uint32_t hash_key(const UNISTRING& key);

 private:
  struct BUCKET {
    UNISTRING key;
    UNISTRING value;
    bool live = false;
  };

  void make_buckets(uint32_t count);
  void load(STRING_TABLE_SOURCE& source);
  // The bucket holding key, -1 when none.
  int32_t find_bucket(const UNISTRING& key) const;

  uint32_t bucket_count = 0;
  BUCKET* buckets = nullptr;  // counted array of bucket_count
  bool keep = false;
};
