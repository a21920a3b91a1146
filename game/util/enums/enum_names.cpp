#include "game/util/enums/enum_names.h"

#include "game/db/campaign/culture_db.h"
#include "game/db/campaign/faction_db.h"

namespace {

inline bool word_end(char c) {
  return c == 0 || c == '\t' || c == '\r' || c == ' ' || c == ',' || c == ':' || c == '\n' || c == ';';
}
inline bool field_end(char c) { return c == 0 || c == '\t' || c == '\r' || c == ',' || c == '\n' || c == ';'; }
inline char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

template <bool (*END)(char), bool NOCASE>
bool equal_until_end(const char* a, const char* b) {
  while (!END(*a) && !END(*b)) {
    if (NOCASE ? upper(*a) != upper(*b) : *a != *b) return false;
    ++a;
    ++b;
  }
  return END(*a) && END(*b);
}

}  // namespace

bool enum_compare(ENUM_COMPARE compare, const char* first, const char* second) {
  if (!first || !second) return false;
  switch (compare) {
    case ENUM_COMPARE_WORD: return equal_until_end<word_end, false>(first, second);
    case ENUM_COMPARE_FIELD: return equal_until_end<field_end, false>(first, second);
    case ENUM_COMPARE_WORD_NOCASE: return equal_until_end<word_end, true>(first, second);
    case ENUM_COMPARE_FIELD_NOCASE: return equal_until_end<field_end, true>(first, second);
  }
  return false;
}

int32_t enum_from_name(const ENUM_TABLE& table, const char* text) {
  if (!text) return table.other_value;
  for (uint32_t i = 0; i < table.count; ++i) {
    const ENUM_NAME& entry = table.names[i];
    if (!(entry.use & ENUM_READ) || !entry.name) continue;
    bool match = table.text_first ? enum_compare(table.compare, text, entry.name)
                                  : enum_compare(table.compare, entry.name, text);
    if (match) return entry.value;
  }
  return table.other_value;
}

const char* enum_name(const ENUM_TABLE& table, int32_t value) {
  for (uint32_t i = 0; i < table.count; ++i) {
    const ENUM_NAME& entry = table.names[i];
    if ((entry.use & ENUM_WRITE) && entry.name && entry.value == value) return entry.name;
  }
  return table.fallback;
}

int32_t faction_index_from_name(const char* text) {
  const FACTION_DB& database = faction_db();
  for (uint32_t i = 0; i < database.count(); ++i) {
    if (enum_compare(ENUM_COMPARE_FIELD_NOCASE, database.descriptor(static_cast<int32_t>(i))->id.text_or_empty(), text)) {
      return static_cast<int32_t>(i);
    }
  }
  return FACTION_NONE;
}

const char* faction_name_from_index(uint32_t index) {
  const FACTION_DB& database = faction_db();
  if (index >= database.count()) return nullptr;
  return database.descriptor(static_cast<int32_t>(index))->id.text_or_empty();
}

int32_t culture_index_from_name(const char* text) {
  const CULTURE_DB& database = culture_db();
  for (uint32_t i = 0; i < database.count(); ++i) {
    if (enum_compare(ENUM_COMPARE_FIELD_NOCASE, database.culture(static_cast<int32_t>(i))->name.text_or_empty(), text)) {
      return static_cast<int32_t>(i);
    }
  }
  return CULTURE_NONE;
}

const char* culture_name_from_index(uint32_t index) {
  const CULTURE_DB& database = culture_db();
  if (index >= database.count()) return nullptr;
  return database.culture(static_cast<int32_t>(index))->name.text_or_empty();
}
