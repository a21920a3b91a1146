// The string-table manager: the fixed string tables, the menu and expanded
// tables, the registry of keyed tables and the date and time formats.
//
// Fixed enum tables by index (file under "text/", entries, header):
//   0 shared "shared.txt" 405    1 battle "battle.txt" 292
//   2 strat "strat.txt" 1307     3 diplomacy "diplomacy.txt" 408
//   4 battle_ed "battle_ed.txt" 245   5 none   6 tooltips "tooltips.txt" 203
// Each reads "code/localisation/<name>_text_enums.h" as its key list when
// present. The menu table is "menu_english.txt", the expanded table
// "expanded_vosk.txt" (keyed, no key list). The date-format file
// "data/text/date_format.txt" gives "date:" and "time:" formats (the text
// after the keyword, cut at ';'). Missing files leave empty tables and
// formats; nothing is reported.
//
// State (program-wide, main thread only), in order:
//   fixed tables         7 slots, null until load_string_tables
//   menu_text_table      keyed table, registered
//   expanded_text_table  keyed table, registered
//   registered tables    every keyed table made here, in creation order
//   time_format, date_format
#pragma once

#include <cstdint>

#include "game/front_end/keyed_string_table.h"
#include "game/front_end/string_table.h"

constexpr int32_t STRING_TABLE_SHARED = 0;
constexpr int32_t STRING_TABLE_BATTLE = 1;
constexpr int32_t STRING_TABLE_STRAT = 2;
constexpr int32_t STRING_TABLE_DIPLOMACY = 3;
constexpr int32_t STRING_TABLE_BATTLE_ED = 4;
constexpr int32_t STRING_TABLE_TOOLTIPS = 6;
constexpr int32_t STRING_TABLE_SLOTS = 7;

void load_string_tables();
// Deletes the fixed, menu and expanded tables and every registered table
// whose keep flag is clear.
void release_string_tables();

// Text number of a fixed table. While the table is not loaded the answer is
// "#<number>", so that a text asked for too early shows which one it was; a
// number outside the table gives the empty text.
UNISTRING shared_text(int32_t number);
UNISTRING battle_text(int32_t number);
UNISTRING strat_text(int32_t number);
UNISTRING battle_ed_text(int32_t number);
UNISTRING tooltip_text(int32_t number);

// The fixed table at index 0..6, or null.
ENUM_STRING_TABLE* string_table_by_index(int32_t index);
KEYED_STRING_TABLE* menu_text_table();
KEYED_STRING_TABLE* expanded_text_table();

KEYED_STRING_TABLE* create_keyed_string_table(const UNISTRING& file_name, const UNISTRING& lookup_name, bool keep,
                                              bool name_is_path);
// No file, 10 empty buckets, keep set; filled with add_text.
KEYED_STRING_TABLE* create_empty_keyed_string_table();
// Deletes a registered table; a table not registered is left alone.
void destroy_keyed_string_table(KEYED_STRING_TABLE* table);
// Registered keyed tables (tests).
uint32_t registered_string_table_count();

// The time t converted to local time, through time_format.
void time_text(UNISTRING& result, const int32_t* t);
// The time t as it stands (no local conversion), through date_format.
void date_text(UNISTRING& result, const int32_t* t);
const UNISTRING& get_date_format();
const UNISTRING& get_time_format();
