// ANCILLARY_DB: the followers and belongings characters acquire, read once
// at start-up from the ancillary section of "export_descr_ancillaries.txt"
// (the trigger reader reads the rest of the file), with their texts from the
// keyed table "text/export_ancillaries.txt" (keys
// "export_descr_ancillary_enums.txt"). Saved games name an ancillary by its
// index; records are only appended while loading, so indices hold.
//
// A block, one keyword line each, tested once each in this order:
//   "Ancillary" <name>; "Image" <file> [required: "expecting category"];
//   "Unique"; "ExcludedAncillaries" <names, at most 3>; "ExcludeCultures"
//   <cultures>; "Description" <key>; "EffectsDescription" <key>; then the
//   effect loop (character_effects.h).
// A keyword out of this order ends the section, as does any line that does
// not start a block. A fourth excluded name: "Too many excluded ancillaries
// for ancillary(%s). Max is %d." A key missing from the text table gives a
// null text.
//
// ANCILLARY fields in order: index (file order from 0); display_name (text
// under the name); description; name (as a path); image ("data/ui/
// ancillaries/" + the word, through the mod folder); unique; excluded
// (resolved after the section, null for a name matching none) and
// excluded_count; excluded_cultures (bit c per culture); effects;
// religious_belief and religious_order ((10, 0) when not given);
// effects_description; excluded_names and excluded_name_count.
// Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/db/campaign/character_effects.h"
#include "game/util/text/hashed_string.h"

class KEYED_STRING_TABLE;
class SCRIPT_READER;
class UNISTRING;

constexpr int32_t ANCILLARY_EXCLUDED_ROOM = 3;

struct ANCILLARY {
  int32_t index = 0;                                     // file order
  const UNISTRING* display_name = nullptr;               // text under name
  const UNISTRING* description = nullptr;
  HASHED_STRING name;                                    // id
  HASHED_STRING image;                                   // picture path
  bool unique = false;
  const ANCILLARY* excluded[ANCILLARY_EXCLUDED_ROOM] = {};  // null: no such ancillary
  int32_t excluded_count = 0;
  uint32_t excluded_cultures = 0;                        // bit per culture index
  std::vector<ANCILLARY_EFFECT> effects;                 // file order
  BELIEF_PAIR religious_belief;                          // (10, 0) none
  BELIEF_PAIR religious_order;                           // (10, 0) none
  const UNISTRING* effects_description = nullptr;
  HASHED_STRING excluded_names[ANCILLARY_EXCLUDED_ROOM];   // as written
  int32_t excluded_name_count = 0;
};

class ANCILLARY_DB {
 public:
  // The ancillary section from the reader's position; the reader is left on
  // the first line after it.
  bool read_ancillaries(SCRIPT_READER& reader);
  // First record whose name equals text byte for byte; null when none.
  const ANCILLARY* find_ancillary(const char* text) const;
  // First record with a non-empty name of equal hash and bytes; null when none.
  const ANCILLARY* find_ancillary_by_id(const HASHED_STRING& id) const;
  int32_t ancillary_count() const { return static_cast<int32_t>(records.size()); }
  const ANCILLARY& ancillary_at(int32_t index) const { return records[static_cast<std::size_t>(index)]; }
  void unload();

  KEYED_STRING_TABLE* texts = nullptr;  // ancillary texts by key

 private:
  bool read_ancillary(SCRIPT_READER& reader);
  const UNISTRING* text(const char* key) const;

  std::vector<ANCILLARY> records;  // by index
};

ANCILLARY_DB& ancillary_db();
// Reads the texts, the ancillary section and the triggers after it.
bool load_ancillaries();
void unload_ancillaries();
