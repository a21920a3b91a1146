// What traits and ancillaries give a character, and the lines of their data
// files that say it (shared by the trait and the ancillary readers).
//
// ANCILLARY_EFFECT: one attribute change.
//
// Lines (keyword first, exact case; the reader stands on the keyword):
//   "ExcludeCultures" culture names: each name (any case) must be a culture;
//     otherwise "don't recognise this culture type" in the script-error form.
//   The effect loop, as long as a line starts with one of them; one pass
//   tests "Effect" <attribute> <int>, then "Religious_Belief" <belief>
//   <int>, then "Religious_Order" <belief> <int>. An attribute word that is
//   none: "Unknown attribute type(%s)."; a belief the belief table lacks is
//   reported by the belief reader and reading goes on.
//   A list of names (anti-traits, excluded ancillaries) with a fixed room:
//   one name beyond the room is the error given by the caller.
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "game/db/campaign/religion.h"
#include "game/util/text/hashed_string.h"

class KEYED_STRING_TABLE;
class SCRIPT_READER;
class UNISTRING;

struct ANCILLARY_EFFECT {
  int32_t attribute = 0;  // character attribute index, 0 .. 54 (character_attribute_from_name)
  int32_t value = 0;      // signed change
};

// After the "ExcludeCultures" keyword: the rest of the line into *cultures
// (cleared first, bit c for culture c); then the next line.
bool read_excluded_cultures(SCRIPT_READER& reader, uint32_t* cultures);
// The effect loop; on the line after it when true.
bool read_effect_lines(SCRIPT_READER& reader, std::vector<ANCILLARY_EFFECT>& effects, BELIEF_PAIR& belief,
                       BELIEF_PAIR& order);
// After a list keyword: each word of the line into names[*count]; one beyond
// room reports too_many_format with owner and room ("...(%s). Max is %d.");
// then the next line.
bool read_name_list(SCRIPT_READER& reader, HASHED_STRING* names, int32_t* count, int32_t room,
                    const char* too_many_format, const char* owner);

// The first record with a non-empty name of equal hash and bytes; null when none.
template <class RECORD>
const RECORD* find_record_by_id(const std::vector<RECORD>& records, const HASHED_STRING& id) {
  for (const RECORD& record : records) {
    if (!record.name.is_empty() && record.name.equals(id)) return &record;
  }
  return nullptr;
}

// A file of records followed by triggers: makes *texts from text_file (in
// "text/") and key_list (data-folder rule), opens data_file (data-folder
// rule; false when missing), runs read on it, hands the reader on to the
// trigger reader, then drops the text table's key list.
bool load_records_and_triggers(KEYED_STRING_TABLE** texts, const char* text_file, const char* key_list,
                               const char* data_file, const std::function<bool(SCRIPT_READER&)>& read);
// The text under key; null without a table, a key or a text.
const UNISTRING* keyed_text(const KEYED_STRING_TABLE* texts, const char* key);
// Destroys *texts; null afterwards.
void destroy_texts(KEYED_STRING_TABLE** texts);
