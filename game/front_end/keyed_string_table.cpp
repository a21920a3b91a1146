#include "game/front_end/keyed_string_table.h"

#include "zi_dudi/core/core_memory.h"
#include "zi_dudi/core/output_file.h"

namespace {

constexpr uint32_t KEYLESS_BUCKET_COUNT = 10;

}  // namespace

KEYED_STRING_TABLE::KEYED_STRING_TABLE(const UNISTRING& file_name, const UNISTRING& lookup_name, bool keep_table,
                                       bool in_text_folder)
    : STRING_TABLE(lookup_name), keep(keep_table) {
  make_buckets(key_count ? key_count : KEYLESS_BUCKET_COUNT);
  if (file_name.length() == 0) return;
  STRING_TABLE_SOURCE source;
  if (source.open(in_text_folder ? string_table_path(file_name) : file_name)) load(source);
}

KEYED_STRING_TABLE::KEYED_STRING_TABLE(STRING_TABLE_SOURCE& source, const UNISTRING& lookup_name, bool keep_table)
    : STRING_TABLE(lookup_name), keep(keep_table) {
  make_buckets(key_count ? key_count : KEYLESS_BUCKET_COUNT);
  load(source);
}

KEYED_STRING_TABLE::~KEYED_STRING_TABLE() { HF_DELETE_ARRAY(buckets); }

void KEYED_STRING_TABLE::make_buckets(uint32_t count) {
  buckets = HF_NEW_ARRAY(BUCKET, count);
  bucket_count = buckets ? count : 0;
}

void KEYED_STRING_TABLE::load(STRING_TABLE_SOURCE& source) {
  bool bracketed = string_table_is_bracketed(source);
  UNISTRING key, value;
  while (read_string_table_pair(source, bracketed, key, value)) {
    if (key.length()) insert(key, value);
  }
}

uint32_t KEYED_STRING_TABLE::hash_key(const UNISTRING& key) {
  uint16_t even = 0, odd = 0;
  for (int i = 0; i < key.length(); ++i) {
    if (i % 2 == 0) {
      even = static_cast<uint16_t>(even + key.char_at(i));
    } else {
      odd = static_cast<uint16_t>(odd + key.char_at(i));
    }
  }
  return (static_cast<uint32_t>(odd) << 16) + even;
}

int32_t KEYED_STRING_TABLE::insert(const UNISTRING& key, const UNISTRING& value) {
  if (!bucket_count) return 0;
  uint32_t home = hash_key(key) % bucket_count;
  for (uint32_t step = 0; step < bucket_count; ++step) {
    BUCKET& bucket = buckets[(home + step) % bucket_count];
    if (!bucket.live) {
      bucket.key = key;
      bucket.value = value;
      bucket.live = true;
      return 1;
    }
    if (bucket.key.equals(key)) {
      bucket.value = value;
      return 0;
    }
  }
  // Every bucket is live and none holds the key: grow and retry.
  uint32_t old_count = bucket_count;
  BUCKET* old = buckets;
  make_buckets(old_count * 2 + 1);
  if (!buckets) {
    buckets = old;
    bucket_count = old_count;
    return 0;
  }
  for (uint32_t i = 0; i < old_count; ++i) insert(old[i].key, old[i].value);
  HF_DELETE_ARRAY(old);
  return insert(key, value);
}

int32_t KEYED_STRING_TABLE::find_bucket(const UNISTRING& key) const {
  if (!bucket_count) return -1;
  uint32_t home = hash_key(key) % bucket_count;
  for (uint32_t step = 0; step < bucket_count; ++step) {
    uint32_t i = (home + step) % bucket_count;
    if (!buckets[i].live) return -1;
    if (buckets[i].key.equals(key)) return static_cast<int32_t>(i);
  }
  return -1;
}

const UNISTRING* KEYED_STRING_TABLE::find_by_key(const UNISTRING& key) const {
  int32_t i = find_bucket(key);
  return i < 0 ? nullptr : &buckets[i].value;
}

uint32_t KEYED_STRING_TABLE::live_count() const {
  uint32_t live = 0;
  for (uint32_t i = 0; i < bucket_count; ++i) live += buckets[i].live ? 1 : 0;
  return live;
}

const UNISTRING* KEYED_STRING_TABLE::text_by_index(int32_t index) const {
  if (index < 0) return nullptr;
  if (key_count) {
    if (!keys || static_cast<uint32_t>(index) >= key_count) return nullptr;
    return find_by_key(keys[index]);
  }
  int32_t seen = 0;
  for (uint32_t i = 0; i < bucket_count; ++i) {
    if (!buckets[i].live) continue;
    if (seen == index) return &buckets[i].value;
    ++seen;
  }
  return nullptr;
}

int32_t KEYED_STRING_TABLE::index_of_key(const char* key) const {
  UNISTRING wide(key);
  if (key_count) return key_index(wide);
  int32_t at = find_bucket(wide);
  if (at < 0) return -1;
  int32_t before = 0;
  for (int32_t i = 0; i < at; ++i) before += buckets[i].live ? 1 : 0;
  return before;
}

bool KEYED_STRING_TABLE::add_text(const UNISTRING& text, bool allow_add) {
  if (live_count() && find_bucket(text) >= 0) return true;
  if (!allow_add) return false;
  UNISTRING key = UNISTRING::construct_copy(text);
  key.make_unique();
  for (int i = 0; i < key.length(); ++i) {
    if (key.char_at(i) == u' ') key.set_char(i, u'_');
  }
  if (insert(key, text) == 1) append_key(key);
  return true;
}

void KEYED_STRING_TABLE::save(const UNISTRING& text_file, const UNISTRING& lookup_file) const {
  OUTPUT_FILE text, lookup;
  const bool text_open = text.open(text_file.chars(), false);
  const bool lookup_open = lookup.open(lookup_file.chars(), false);
  const bool opened = text_open && lookup_open;
  if (opened && (key_count == 0 || (keys && live_count()))) {
    text.write_card16(0xFEFF);
    for (uint32_t i = 0; keys && i < key_count; ++i) {
      keys[i].write_text(lookup, false);
      lookup.write("\r\n", 2);
      keys[i].write_chars(text);
      text.write_card16(u'\t');
      if (const UNISTRING* value = find_by_key(keys[i])) value->write_chars(text);
      text.write_card16(u'\n');
    }
  } else {
    report_string_table_save_error(text_file, lookup_file);
  }
  if (text.is_open()) text.close();
  if (lookup.is_open()) lookup.close();
}
