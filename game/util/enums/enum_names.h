// Enumeration names: the conversions between the game's enumerations and the
// names the data files, scripts and sound scripts give them.
//
// Every enumeration is one constant ENUM_TABLE of ENUM_NAME entries listed in
// the order its reader tests them; enum_from_name and enum_name do the work
// and each enumeration's own reader (..._from_name) and writer (..._name) is
// a one-line call of them. Values are plain 32-bit integers; names are
// constant texts that live for the whole run, so nothing is allocated, no
// state is kept and nothing reports an error: a reader that meets an unknown
// name returns the enumeration's other value and the caller decides whether
// that is a data error.
//
// ENUM_NAME fields, in order:
//   name   the constant text; null never matches (an empty table slot)
//   value  the value the name stands for; several names may share one
//   use    ENUM_READ, ENUM_WRITE or both: aliases are read only, a text only
//          the writer gives is write only
// ENUM_TABLE fields, in order:
//   type_name    the enumeration's own name ("UNIT_CATEGORY"), for tests and
//                debug output
//   names, count the entries in test order
//   compare      how a name matches a text (ENUM_COMPARE below)
//   text_first   the reader passes the caller's text as the compare's first
//                argument (the match is the same either way: both sides must
//                end together)
//   other_value  what the reader returns when no name matches
//   fallback     what the writer returns for a value with no name; may be null
//
// Matching: a name matches a text when their bytes agree (letter case aside
// for the _NOCASE compares) and both end together. A word ends at 0, tab, CR,
// blank, ',', ':', LF or ';'; a field ends at 0, tab, CR, ',', LF or ';' (a
// field may hold blanks and colons, "primary weapon"). The text is usually a
// pointer into a SCRIPT_READER buffer that is not terminated where the word
// ends, so the compare itself finds the end. A null text matches nothing.
//
// The faction and culture lookups go through the campaign databases
// (faction_db(), culture_db()): before those are loaded every name gives 21
// (no faction) or 7 (no culture) and every index gives null.
//
// The conversions keep no state and take no lock; the faction and culture
// lookups read the databases and so belong to the main thread with them.
#pragma once

#include <cstdint>

enum ENUM_COMPARE : uint8_t {
  ENUM_COMPARE_WORD = 0,         // word, case-sensitive
  ENUM_COMPARE_FIELD = 1,        // field, case-sensitive
  ENUM_COMPARE_WORD_NOCASE = 2,  // word, ASCII letters in any case
  ENUM_COMPARE_FIELD_NOCASE = 3, // field, ASCII letters in any case
};

// Entry use flags.
constexpr uint8_t ENUM_READ = 1;
constexpr uint8_t ENUM_WRITE = 2;
constexpr uint8_t ENUM_READ_WRITE = ENUM_READ | ENUM_WRITE;

struct ENUM_NAME {
  const char* name;                 // constant text, null for an empty slot
  int32_t value;                    // the enumeration value
  uint8_t use = ENUM_READ_WRITE;    // ENUM_READ / ENUM_WRITE
};

struct ENUM_TABLE {
  const char* type_name;            // "UNIT_CATEGORY"
  const ENUM_NAME* names;           // entries in test order
  uint32_t count;                   // entries
  ENUM_COMPARE compare;             // match rule
  bool text_first;                  // caller's text is the compare's first argument
  int32_t other_value;              // reader's answer for an unknown name
  const char* fallback;             // writer's answer for an unnamed value, may be null
};

// Builds a table over a constant array: enum_table("UNIT_CLASS", UNIT_CLASS_NAMES,
// ENUM_COMPARE_WORD, 5).
template <uint32_t N>
constexpr ENUM_TABLE enum_table(const char* type_name, const ENUM_NAME (&names)[N], ENUM_COMPARE compare,
                                int32_t other_value, const char* fallback = nullptr, bool text_first = false) {
  return ENUM_TABLE{type_name, names, N, compare, text_first, other_value, fallback};
}

// The match rule of one compare: true when first and second hold the same
// word (field) and both end there. Either may be unterminated after its end.
bool enum_compare(ENUM_COMPARE compare, const char* first, const char* second);

// Reader: the value of the first readable entry whose name matches text, in
// table order; the table's other value when none does (or text is null).
int32_t enum_from_name(const ENUM_TABLE& table, const char* text);
// Writer: the name of the first writable entry holding value; the table's
// fallback (possibly null) when none does. Never reads outside the table.
const char* enum_name(const ENUM_TABLE& table, int32_t value);

// One enumeration's public conversions. Every enumeration module lists its
// own in one array offered as
//   const ENUM_CONVERSIONS* enum_<area>_conversions(uint32_t* count);
// so that tests check every reader and writer against its table
// (game/util/enums/tests/enum_round_trip.h).
struct ENUM_CONVERSIONS {
  const ENUM_TABLE* table;              // the enumeration's table
  int32_t (*from_name)(const char*);    // its reader, null when it has none
  const char* (*name)(int32_t);         // its writer, null when it has none
};

// Faction and culture lookups over the campaign databases.
// Index of the faction whose id matches text as a field in any letter case;
// 21 (no faction) when none does.
int32_t faction_index_from_name(const char* text);
// The id of faction index; null when index is not below the number of
// factions (so -1 gives null).
const char* faction_name_from_index(uint32_t index);
// Index of the culture whose id matches text as a field in any letter case;
// 7 (no culture) when none does.
int32_t culture_index_from_name(const char* text);
// The id of culture index; null when index is not below the number of cultures.
const char* culture_name_from_index(uint32_t index);
