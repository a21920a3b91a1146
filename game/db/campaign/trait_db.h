// TRAITS_DB: the qualities of characters, read once at start-up from the
// trait section of "export_descr_character_traits.txt" (the trigger reader
// reads the rest of the file), with their texts from the keyed table
// "text/export_VnVs.txt" (keys "export_Descr_VnVs_enums.txt").
//
// A trait block, one keyword line each, tested once each in this order:
//   "Trait" <name>; "Characters" all | <character type> (only the first
//   word counts) [required]; "Hidden"; "ExcludeCultures" <cultures>;
//   "NoGoingBackLevel" <int>; "AntiTraits" <names, at most 20>; then any
//   number of levels (at most nine):
//   "Level" <name>; "Description" <key> and "EffectsDescription" <key>
//   [required]; "GainMessage" <key>; "LoseMessage" <key>; "Epithet" <key>;
//   "Threshold" <int> [required]; then the effect loop (character_effects.h).
// A keyword out of this order is not recognised; the section ends at the
// first line where a trait could start that is not "Trait".
// Errors (script-error form): "Unknown identifier for trait(%s) level(%s)
// when expecting Characters." (the trait's name twice), "... when expecting
// Description." (also for EffectsDescription), "... when expecting
// Threshold." (trait and level names), "Too many levels for trait(%s). Max
// is %d. \nIf required, we can increase this in character_traits_db.h",
// "Unknown character type %s.", "Too many anti-traits for trait(%s). Max is
// %d.", and those of character_effects.h. A key missing from the text table
// gives a null text.
//
// TRAIT fields in order: index (file order from 0); name; levels (slot 0 is
// holding no level: level 0, threshold 0; read levels fill 1 .. 9);
// level_count (1 + levels read); anti_traits (resolved after the section,
// null for a name matching no trait) and anti_trait_count; characters (bit
// t per character type t, all bits for "all"); no_going_back_level;
// excluded_cultures (bit c per culture); hidden; anti_trait_names and
// anti_trait_name_count.
// TRAIT_LEVEL fields in order: level; display_name, description, epithet,
// gain_message, lose_message (texts of the table, null when absent);
// threshold; effects; religious_belief and religious_order ((10, 0) when
// not given); effects_description.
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

constexpr int32_t TRAIT_LEVEL_ROOM = 10;
constexpr int32_t TRAIT_ANTI_TRAIT_ROOM = 20;

struct TRAIT_LEVEL {
  int32_t level = 0;                               // slot, 1 .. 9
  const UNISTRING* display_name = nullptr;         // text under the level's name
  const UNISTRING* description = nullptr;
  const UNISTRING* epithet = nullptr;
  const UNISTRING* gain_message = nullptr;
  const UNISTRING* lose_message = nullptr;
  int32_t threshold = 0;                           // trait points needed
  std::vector<ANCILLARY_EFFECT> effects;           // file order
  BELIEF_PAIR religious_belief;                    // (10, 0) none
  BELIEF_PAIR religious_order;                     // (10, 0) none
  const UNISTRING* effects_description = nullptr;
};

struct TRAIT {
  int32_t index = 0;                                   // file order
  HASHED_STRING name;                                  // id
  TRAIT_LEVEL levels[TRAIT_LEVEL_ROOM];                // slot 0: no level
  int32_t level_count = 1;                             // slot 0 counts
  const TRAIT* anti_traits[TRAIT_ANTI_TRAIT_ROOM] = {};  // null: no such trait
  int32_t anti_trait_count = 0;
  uint32_t characters = 0;                             // bit per character type
  int32_t no_going_back_level = 0;
  uint32_t excluded_cultures = 0;                      // bit per culture index
  bool hidden = false;
  HASHED_STRING anti_trait_names[TRAIT_ANTI_TRAIT_ROOM];  // as written
  int32_t anti_trait_name_count = 0;
};

class TRAITS_DB {
 public:
  // The trait section from the reader's position; the reader is left on the
  // first line after it. Texts come from the text table (none when null).
  bool read_traits(SCRIPT_READER& reader);
  // First trait whose name equals text ignoring letter case; null when none.
  const TRAIT* find_trait(const char* text) const;
  // First trait with a non-empty name of equal hash and bytes; null when none.
  const TRAIT* find_trait_by_id(const HASHED_STRING& id) const;
  int32_t trait_count() const { return static_cast<int32_t>(traits.size()); }
  const TRAIT& trait_at(int32_t index) const { return traits[static_cast<std::size_t>(index)]; }
  // The records and the text table go.
  void unload();

  KEYED_STRING_TABLE* texts = nullptr;  // trait texts by key

 private:
  bool read_trait(SCRIPT_READER& reader);
  bool read_level(SCRIPT_READER& reader, TRAIT& trait);
  const UNISTRING* text(const char* key) const;

  std::vector<TRAIT> traits;  // by index
};

TRAITS_DB& traits_db();
// Reads the texts, the trait section and the triggers after it.
bool load_traits();
void unload_traits();
