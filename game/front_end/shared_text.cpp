#include "game/front_end/shared_text.h"

#include <cstdio>
#include <cstring>

#include "zi_dudi/core/core_clock.h"
#include "zi_dudi/core/core_memory.h"

namespace {

struct FIXED_TABLE {
  const char* file_name;
  int32_t entries;
  const char* header;
};

// Creation order: shared, tooltips, battle, strat, diplomacy, battle_ed.
constexpr int32_t FIXED_ORDER[] = {STRING_TABLE_SHARED,    STRING_TABLE_TOOLTIPS,  STRING_TABLE_BATTLE,
                                   STRING_TABLE_STRAT,     STRING_TABLE_DIPLOMACY, STRING_TABLE_BATTLE_ED};

const FIXED_TABLE FIXED_TABLES[STRING_TABLE_SLOTS] = {
    {"shared.txt", 405, "code/localisation/shared_text_enums.h"},
    {"battle.txt", 292, "code/localisation/battle_text_enums.h"},
    {"strat.txt", 1307, "code/localisation/strat_text_enums.h"},
    {"diplomacy.txt", 408, "code/localisation/diplomacy_text_enums.h"},
    {"battle_ed.txt", 245, "code/localisation/battle_ed_text_enums.h"},
    {nullptr, 0, nullptr},
    {"tooltips.txt", 203, "code/localisation/tooltips_text_enums.h"},
};

ENUM_STRING_TABLE* fixed_tables[STRING_TABLE_SLOTS] = {};
KEYED_STRING_TABLE* menu_table = nullptr;
KEYED_STRING_TABLE* expanded_table = nullptr;
DYNAMIC_ARRAY<KEYED_STRING_TABLE*> registered_tables;

UNISTRING& time_format_text() {
  static UNISTRING format;
  return format;
}

UNISTRING& date_format_text() {
  static UNISTRING format;
  return format;
}

UNISTRING fixed_text(int32_t slot, int32_t number) {
  const ENUM_STRING_TABLE* table = fixed_tables[slot];
  if (!table) {
    char text[16];
    std::snprintf(text, sizeof(text), "#%d", static_cast<int>(number));
    return UNISTRING(text);
  }
  const UNISTRING* text = table->text_by_index(number);
  return text ? *text : unistring_empty;
}

int32_t registered_index(const KEYED_STRING_TABLE* table) {
  for (uint32_t i = 0; i < registered_tables.count(); ++i) {
    if (registered_tables[i] == table) return static_cast<int32_t>(i);
  }
  return -1;
}

// "date:" and "time:" lines: the text after the keyword and its blanks, up to
// the line end or ';', without the CR.
void read_date_formats() {
  uint32_t got = 0;
  char* bytes = read_whole_file(UNISTRING("data/text/date_format.txt"), &got);
  if (!bytes) return;
  uint32_t at = 0;
  while (at < got) {
    uint32_t line_end = at;
    while (line_end < got && bytes[line_end] != '\n') ++line_end;
    uint32_t word = at;
    while (word < line_end && (bytes[word] == ' ' || bytes[word] == '\t')) ++word;
    UNISTRING* target = nullptr;
    if (line_end - word >= 5 && std::memcmp(bytes + word, "date:", 5) == 0) target = &date_format_text();
    if (line_end - word >= 5 && std::memcmp(bytes + word, "time:", 5) == 0) target = &time_format_text();
    if (target) {
      uint32_t first = word + 5;
      while (first < line_end && (bytes[first] == ' ' || bytes[first] == '\t')) ++first;
      uint32_t last = first;
      while (last < line_end && bytes[last] != ';' && bytes[last] != '\r') ++last;
      *target = UNISTRING(bytes + first, static_cast<int>(last - first));
    }
    at = line_end + 1;
  }
  HF_FREE(bytes);
}

void format_calendar(UNISTRING& result, int64_t t, const UNISTRING& format) {
  UNISTRING months[12], days[7], further[4];
  for (int32_t i = 0; i < 12; ++i) months[i] = shared_text(294 + i);
  constexpr int32_t DAY_NUMBERS[7] = {312, 306, 307, 308, 309, 310, 311};
  for (int32_t i = 0; i < 7; ++i) days[i] = shared_text(DAY_NUMBERS[i]);
  for (int32_t i = 0; i < 4; ++i) further[i] = shared_text(313 + i);
  calendar_format_time(result, t, format, days, months, further);
}

}  // namespace

void load_string_tables() {
  // A second load replaces the tables of the first rather than losing them.
  if (fixed_tables[STRING_TABLE_SHARED] || menu_table) release_string_tables();
  for (int32_t slot : FIXED_ORDER) {
    const FIXED_TABLE& fixed = FIXED_TABLES[slot];
    fixed_tables[slot] =
        HF_NEW(ENUM_STRING_TABLE, fixed.entries, UNISTRING(fixed.file_name), UNISTRING(fixed.header));
  }
  menu_table = create_keyed_string_table(UNISTRING("menu_english.txt"), unistring_empty, false, false);
  expanded_table = create_keyed_string_table(UNISTRING("expanded_vosk.txt"), unistring_empty, false, false);
  read_date_formats();
}

void release_string_tables() {
  for (ENUM_STRING_TABLE*& table : fixed_tables) {
    HF_DELETE(table);
    table = nullptr;
  }
  destroy_keyed_string_table(menu_table);
  menu_table = nullptr;
  destroy_keyed_string_table(expanded_table);
  expanded_table = nullptr;
  uint32_t i = 0;
  while (i < registered_tables.count()) {
    KEYED_STRING_TABLE* table = registered_tables[i];
    if (table->get_keep()) {
      ++i;
      continue;
    }
    registered_tables.remove_at(i);
    HF_DELETE(table);
  }
}

UNISTRING shared_text(int32_t number) { return fixed_text(STRING_TABLE_SHARED, number); }
UNISTRING battle_text(int32_t number) { return fixed_text(STRING_TABLE_BATTLE, number); }
UNISTRING strat_text(int32_t number) { return fixed_text(STRING_TABLE_STRAT, number); }
UNISTRING battle_ed_text(int32_t number) { return fixed_text(STRING_TABLE_BATTLE_ED, number); }
UNISTRING tooltip_text(int32_t number) { return fixed_text(STRING_TABLE_TOOLTIPS, number); }

ENUM_STRING_TABLE* string_table_by_index(int32_t index) {
  if (index < 0 || index >= STRING_TABLE_SLOTS) return nullptr;
  return fixed_tables[index];
}

KEYED_STRING_TABLE* menu_text_table() { return menu_table; }
KEYED_STRING_TABLE* expanded_text_table() { return expanded_table; }

KEYED_STRING_TABLE* create_keyed_string_table(const UNISTRING& file_name, const UNISTRING& lookup_name, bool keep,
                                              bool name_is_path) {
  KEYED_STRING_TABLE* table = HF_NEW(KEYED_STRING_TABLE, file_name, lookup_name, keep, !name_is_path);
  if (table) registered_tables.append(table);
  return table;
}

KEYED_STRING_TABLE* create_empty_keyed_string_table() {
  return create_keyed_string_table(unistring_empty, unistring_empty, true, true);
}

void destroy_keyed_string_table(KEYED_STRING_TABLE* table) {
  int32_t index = registered_index(table);
  if (index < 0) return;
  registered_tables.remove_at(static_cast<uint32_t>(index));
  HF_DELETE(table);
}

uint32_t registered_string_table_count() { return registered_tables.count(); }

void time_text(UNISTRING& result, const int32_t* t) {
  format_calendar(result, calendar_time_to_local(*t), time_format_text());
}

void date_text(UNISTRING& result, const int32_t* t) { format_calendar(result, *t, date_format_text()); }

const UNISTRING& get_date_format() { return date_format_text(); }
const UNISTRING& get_time_format() { return time_format_text(); }
