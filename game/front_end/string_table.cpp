#include "game/front_end/string_table.h"

#include <cstring>

#include "game/shell/data_paths.h"
#include "game/util/text/data_error.h"
#include "game/util/text/stream_utils.h"
#include "zi_dudi/core/core_memory.h"
#include "zi_dudi/core/input_file.h"
#include "zi_dudi/core/output_file.h"

namespace {

constexpr char16_t BYTE_ORDER_SIGN = 0xFEFF;
constexpr char16_t ENTRY_SIGN = 0x00AC;
constexpr char16_t LINE_SEPARATOR = 0x2028;
constexpr char16_t PARAGRAPH_SEPARATOR = 0x2029;

bool is_plain_separator(char16_t c) {
  return c == u'\t' || c == u'\n' || c == u'\r' || c == LINE_SEPARATOR || c == BYTE_ORDER_SIGN;
}

// Skips separators, then collects units up to the next one.
UNISTRING read_plain_token(STRING_TABLE_SOURCE& file) {
  while (!file.at_end() && is_plain_separator(file.units[file.at])) ++file.at;
  uint32_t first = file.at;
  while (!file.at_end() && !is_plain_separator(file.units[file.at])) ++file.at;
  return UNISTRING(file.units + first, static_cast<int>(file.at - first));
}

// Skips '}' and U+FEFF, collects up to a unit for which stop holds (consumed).
template <class STOP>
UNISTRING read_bracketed_token(STRING_TABLE_SOURCE& file, STOP stop) {
  while (!file.at_end() && (file.units[file.at] == u'}' || file.units[file.at] == BYTE_ORDER_SIGN)) ++file.at;
  uint32_t first = file.at;
  while (!file.at_end() && !stop(file.units[file.at])) ++file.at;
  uint32_t last = file.at;
  if (!file.at_end()) ++file.at;
  return UNISTRING(file.units + first, static_cast<int>(last - first));
}

bool is_reserved_key(const UNISTRING& key) {
  static const UNISTRING unused("Unused_key");
  static const UNISTRING deleted("Deleted_key");
  return key.equals(unused) || key.equals(deleted);
}

bool is_lookup_separator(char c) { return c == '\t' || c == '\n' || c == '\r'; }

void append_unique(DYNAMIC_ARRAY<UNISTRING>& list, const UNISTRING& key) {
  for (uint32_t i = 0; i < list.count(); ++i) {
    if (list[i].equals(key)) return;
  }
  list.append(key);
}

}  // namespace

char* read_whole_file(const UNISTRING& name, uint32_t* size) {
  INPUT_FILE file;
  if (!file.open(name, true)) return nullptr;
  uint32_t total = file.size();
  char* bytes = static_cast<char*>(HF_ALLOC(total ? total : 1));
  if (bytes) *size = file.read(bytes, total);
  file.close();
  return bytes;
}

STRING_TABLE_SOURCE::~STRING_TABLE_SOURCE() { HF_FREE(units); }

bool STRING_TABLE_SOURCE::open(const UNISTRING& file_name) {
  uint32_t size = 0;
  char* bytes = read_whole_file(file_name, &size);
  if (!bytes) return false;
  assign(bytes, size);
  HF_FREE(bytes);
  return true;
}

void STRING_TABLE_SOURCE::assign(const void* bytes, uint32_t size) {
  HF_FREE(units);
  count = size / 2;
  at = 0;
  units = static_cast<char16_t*>(HF_ALLOC(count ? count * sizeof(char16_t) : sizeof(char16_t)));
  const uint8_t* in = static_cast<const uint8_t*>(bytes);
  for (uint32_t i = 0; i < count; ++i) {
    units[i] = static_cast<char16_t>(in[2 * i] | (in[2 * i + 1] << 8));
  }
}

void read_string_table_entry(STRING_TABLE_SOURCE& file, UNISTRING& key, UNISTRING& value) {
  key = unistring_empty;
  value = unistring_empty;
  UNISTRING token = read_bracketed_token(
      file, [](char16_t c) { return c == u'{' || c == u'}' || c == BYTE_ORDER_SIGN; });
  if (token.length() == 0 || token.char_at(0) == ENTRY_SIGN) return;
  key = token;
  UNISTRING text = read_bracketed_token(file, [](char16_t c) { return c == u'{' || c == BYTE_ORDER_SIGN; });
  UNISTRING kept = UNISTRING::construct_reserved(text.length());
  for (int i = 0; i < text.length(); ++i) {
    char16_t c = text.char_at(i);
    if (c == ENTRY_SIGN) break;
    if (c == u'\r' || c == u'\n' || c == u'\t' || c == LINE_SEPARATOR || c == PARAGRAPH_SEPARATOR) continue;
    kept.append_char(c);
  }
  value = kept;
}

bool string_table_is_bracketed(STRING_TABLE_SOURCE& file) {
  file.at = 0;
  UNISTRING first = read_plain_token(file);
  file.at = 0;
  return first.length() > 0 && first.char_at(0) == ENTRY_SIGN;
}

bool read_string_table_pair(STRING_TABLE_SOURCE& file, bool bracketed, UNISTRING& key, UNISTRING& value) {
  if (file.at_end()) return false;
  if (bracketed) {
    read_string_table_entry(file, key, value);
  } else {
    key = read_plain_token(file);
    value = file.at_end() ? unistring_empty : read_plain_token(file);
  }
  if (key.length() == 0 || value.length() == 0 || is_reserved_key(key)) {
    key = unistring_empty;
    value = unistring_empty;
    return true;
  }
  value.unescape();
  return true;
}

void read_key_list_bytes(const char* bytes, uint32_t size, bool header, DYNAMIC_ARRAY<UNISTRING>& list) {
  uint32_t at = 0;
  if (header) {
    while (at < size && bytes[at] != '{') ++at;
    if (at < size) ++at;
  }
  while (at < size) {
    while (at < size && is_lookup_separator(bytes[at])) ++at;
    uint32_t first = at;
    while (at < size && !is_lookup_separator(bytes[at])) ++at;
    uint32_t length = at - first;
    if (length == 0) break;
    if (header) {
      bool closing = false;
      for (uint32_t i = first; i + 1 < at; ++i) {
        if (bytes[i] == '}' && bytes[i + 1] == ';') closing = true;
      }
      if (closing) {
        // The enumeration's count entry stands just before the end.
        if (list.count()) list.remove_last();
        return;
      }
      if (length <= 1) continue;
      append_unique(list, UNISTRING(bytes + first, static_cast<int>(length - 1)));
    } else {
      append_unique(list, UNISTRING(bytes + first, static_cast<int>(length)));
    }
  }
}

void read_key_list(const UNISTRING& name, DYNAMIC_ARRAY<UNISTRING>& list) {
  if (name.length() == 0) return;
  uint32_t size = 0;
  char* bytes = read_whole_file(name, &size);
  if (!bytes) return;
  read_key_list_bytes(bytes, size, name.char_at(name.length() - 1) == u'h', list);
  HF_FREE(bytes);
}

STRING_TABLE::STRING_TABLE(const UNISTRING& lookup_name) {
  DYNAMIC_ARRAY<UNISTRING> list;
  read_key_list(lookup_name, list);
  set_keys(list);
}

STRING_TABLE::~STRING_TABLE() { HF_DELETE_ARRAY(keys); }

void STRING_TABLE::set_keys(const DYNAMIC_ARRAY<UNISTRING>& list) {
  HF_DELETE_ARRAY(keys);
  keys = nullptr;
  key_count = list.count();
  if (!key_count) return;
  keys = HF_NEW_ARRAY(UNISTRING, key_count);
  if (!keys) {
    key_count = 0;
    return;
  }
  for (uint32_t i = 0; i < key_count; ++i) keys[i] = list[i];
}

void STRING_TABLE::append_key(const UNISTRING& key) {
  UNISTRING* grown = HF_NEW_ARRAY(UNISTRING, key_count + 1);
  if (!grown) return;
  for (uint32_t i = 0; i < key_count && keys; ++i) grown[i] = keys[i];
  grown[key_count] = key;
  HF_DELETE_ARRAY(keys);
  keys = grown;
  ++key_count;
}

int32_t STRING_TABLE::key_index(const UNISTRING& key) const {
  if (!keys) return -1;
  for (uint32_t i = 0; i < key_count; ++i) {
    if (keys[i].equals(key)) return static_cast<int32_t>(i);
  }
  return -1;
}

void free_unistring_array_member(STRING_TABLE& table) {
  HF_DELETE_ARRAY(table.keys);
  table.keys = nullptr;
}

void report_string_table_save_error(const UNISTRING& text_file, const UNISTRING& lookup_file) {
  char text_name[512];
  std::snprintf(text_name, sizeof(text_name), "%s", unistring_to_narrow(text_file));
  report_generic_data_error(
      "Generic Error:\n\nEither: 1 - Couldn't open localisation file %s,\nor 2 - Couldn't open localisation "
      "lookup file %s,\nor 3 - Trying to save an empty string table\n",
      text_name, unistring_to_narrow(lookup_file));
}

UNISTRING string_table_path(const UNISTRING& file_name) {
  UNISTRING path("text/");
  path.append(file_name);
  resolve_data_path_unistring(path);
  return path;
}

ENUM_STRING_TABLE::ENUM_STRING_TABLE(int32_t n, const UNISTRING& file_name, const UNISTRING& lookup_name)
    : STRING_TABLE(lookup_name) {
  make_arrays(n);
  STRING_TABLE_SOURCE source;
  if (source.open(string_table_path(file_name))) load(source);
}

ENUM_STRING_TABLE::ENUM_STRING_TABLE(int32_t n, STRING_TABLE_SOURCE& source, const UNISTRING& lookup_name)
    : STRING_TABLE(lookup_name) {
  make_arrays(n);
  load(source);
}

ENUM_STRING_TABLE::~ENUM_STRING_TABLE() { HF_DELETE_ARRAY(values); }

void ENUM_STRING_TABLE::make_arrays(int32_t n) {
  if (key_count == 0) {
    free_mode = true;
    key_count = n > 0 ? static_cast<uint32_t>(n) : 0;
    keys = key_count ? HF_NEW_ARRAY(UNISTRING, key_count) : nullptr;
  }
  values = key_count ? HF_NEW_ARRAY(UNISTRING, key_count) : nullptr;
  if (!values || !keys) {
    HF_DELETE_ARRAY(values);
    HF_DELETE_ARRAY(keys);
    values = keys = nullptr;
    key_count = 0;
  }
}

void ENUM_STRING_TABLE::load(STRING_TABLE_SOURCE& source) {
  bool bracketed = string_table_is_bracketed(source);
  uint32_t next_index = 0;
  UNISTRING key, value;
  while (read_string_table_pair(source, bracketed, key, value)) {
    if (key.length() == 0) continue;
    bool replaced = false;
    for (uint32_t i = 0; i < key_count; ++i) {
      if (values[i].length() && keys[i].equals(key)) {
        values[i] = value;
        replaced = true;
        break;
      }
    }
    if (replaced || next_index >= key_count) continue;
    values[next_index] = value;
    if (free_mode) keys[next_index] = key;
    ++next_index;
  }
}

const UNISTRING* ENUM_STRING_TABLE::find_by_key(const UNISTRING& key) const {
  int32_t index = key_index(key);
  return index < 0 ? nullptr : &values[index];
}

const UNISTRING* ENUM_STRING_TABLE::text_by_index(int32_t index) const {
  if (index < 0 || static_cast<uint32_t>(index) >= key_count || !values) return nullptr;
  return &values[index];
}

int32_t ENUM_STRING_TABLE::index_of_key(const char* key) const { return key_index(UNISTRING(key)); }

const UNISTRING* ENUM_STRING_TABLE::key_of_text(const UNISTRING& text) const {
  for (uint32_t i = 0; i < key_count && keys; ++i) {
    if (values[i].equals(text)) return &keys[i];
  }
  return nullptr;
}

bool ENUM_STRING_TABLE::add_text(const UNISTRING& text, bool allow_add) {
  for (uint32_t i = 0; i < key_count; ++i) {
    if (values[i].equals(text)) return true;
  }
  if (!allow_add) return false;
  UNISTRING key = UNISTRING::construct_copy(text);
  key.make_unique();
  for (int i = 0; i < key.length(); ++i) {
    char16_t c = key.char_at(i);
    if (c >= u'A' && c <= u'Z') key.set_char(i, static_cast<char16_t>(c - u'A' + u'a'));
    if (c == u' ') key.set_char(i, u'_');
  }
  UNISTRING* grown = HF_NEW_ARRAY(UNISTRING, key_count + 1);
  if (!grown) return false;
  for (uint32_t i = 0; i < key_count; ++i) grown[i] = values[i];
  grown[key_count] = text;
  HF_DELETE_ARRAY(values);
  values = grown;
  uint32_t old_count = key_count;
  append_key(key);
  if (key_count == old_count) {
    // The key list could not grow: keep the two arrays the same length.
    UNISTRING* shrunk = HF_NEW_ARRAY(UNISTRING, key_count);
    for (uint32_t i = 0; shrunk && i < key_count; ++i) shrunk[i] = values[i];
    HF_DELETE_ARRAY(values);
    values = shrunk;
    return false;
  }
  return true;
}

void ENUM_STRING_TABLE::save(const UNISTRING& text_file, const UNISTRING& lookup_file) const {
  OUTPUT_FILE text, lookup;
  const bool text_open = text.open(text_file.chars(), false);
  const bool lookup_open = lookup.open(lookup_file.chars(), false);
  const bool opened = text_open && lookup_open;
  if (opened && (key_count == 0 || (keys && values))) {
    text.write_card16(BYTE_ORDER_SIGN);
    for (uint32_t i = 0; i < key_count; ++i) {
      keys[i].write_chars(text);
      text.write_card16(u'\t');
      values[i].write_chars(text);
      text.write_card16(u'\n');
      keys[i].write_text(lookup, false);
      lookup.write("\r\n", 2);
    }
  } else {
    report_string_table_save_error(text_file, lookup_file);
  }
  if (text.is_open()) text.close();
  if (lookup.is_open()) lookup.close();
}
