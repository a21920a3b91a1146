// NAMES_DB: the names campaign characters receive, from "descr_names.txt".
//
// For every kind (0 male forenames "characters", 1 female forenames "women",
// 2 surnames "surnames") and faction (0..20) one NAME_LIST. The file is a
// run of blocks "faction: <id>[, <second id>]", each followed by kind
// keyword lines and name lines (the whole field of the line). A keyword line
// is passed over and the line after it is read at once as a name, whatever it
// holds. Names are normalised: blanks become '_', then trailing characters
// that are not letters are removed back to the second character ("Marcus 2"
// becomes "Marcus"). A second faction gets its own copy of every entry. A
// block whose faction is unknown, and names before a block's first kind
// keyword, are skipped with the data errors "Unknown faction '%s' in names
// file" and "Name '%s' before characters, women or surnames".
//
// Draws come from the campaign world's generator. A list's order is a
// permutation of its positions: those below remaining are still to be drawn
// (from the top), the others were used. A used-up list is shuffled again.
// Shuffle of n positions: for k = 1..n-1, swap k with next_in_range(k-1, n-1).
//
// NAME_LIST fields, in order:
//   entries    NAME_ENTRY per name, file order
//   order      count positions (the draw order)
//   remaining  positions still to be drawn; -1 before the first shuffle
// NAME_ENTRY fields: name (normalised id), text (the name table's text for
// the name, null when it has none; owned by the table).
// NAMES_DB fields: lists [kind][faction], the name table ("text/names.txt"
// keyed by "descr_names_lookup.txt").
//
// Save block: for the 63 lists, kind by kind and faction 0..20 within a kind:
// u32 count, i32 remaining, count x u32 order (little-endian). A saved count
// unequal to the list's current one is read and dropped, keeping the list's
// state. Kind and faction arguments outside their ranges answer as an empty
// list. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "game/util/text/hashed_string.h"
#include "zi_dudi/core/unistring.h"

class INPUT_STREAM;
class KEYED_STRING_TABLE;
class OUTPUT_FILE;
class SCRIPT_READER;

constexpr int32_t NAME_KIND_CHARACTERS = 0;
constexpr int32_t NAME_KIND_WOMEN = 1;
constexpr int32_t NAME_KIND_SURNAMES = 2;
constexpr int32_t NAME_KIND_COUNT = 3;
constexpr int32_t NAMES_FACTION_COUNT = 21;

struct NAME_ENTRY {
  HASHED_STRING name;               // normalised
  const UNISTRING* text = nullptr;  // localised text, null none
};

class NAME_LIST {
 public:
  uint32_t count() const { return static_cast<uint32_t>(entries.size()); }
  // The next position to use; -1 for an empty list.
  int32_t next();
  // Takes entry position out of the draws; its text.
  const UNISTRING* take_by_index(uint32_t position);
  // Takes the first entry with that name; null when none has it.
  const UNISTRING* take_by_name(const HASHED_STRING& name);
  // Order 0..count-1 shuffled, remaining = count.
  void reshuffle();

  std::vector<NAME_ENTRY> entries;
  std::vector<uint32_t> order;
  int32_t remaining = -1;
};

class NAMES_DB {
 public:
  // Creates the name table, reads reader's blocks and shuffles every list.
  // False when the reader has no data or after a data error.
  bool load(SCRIPT_READER& reader);
  // Every list emptied and the name table destroyed.
  void unload();
  void release_name_table();

  // Forename from the characters (male) or women list, surname from the
  // surnames list of faction; -1 for an empty list.
  void draw_name(int32_t faction, bool male, int32_t* forename, int32_t* surname);
  // The entry's name; null for a position outside the list.
  const char* name_text(int32_t kind, int32_t faction, int32_t position) const;
  uint32_t count(int32_t kind, int32_t faction) const;
  // Position of the first entry of that name; -1 when none.
  int32_t index_of_name(int32_t kind, int32_t faction, const HASHED_STRING& name) const;
  // index_of_name of a written name read as the lists store it
  // (normalise_name: "Marcus de Vere" finds "Marcus_de_Vere"); -1 when none
  // or name is null.
  int32_t index_of_written_name(int32_t kind, int32_t faction, const char* name) const;
  // Position of the first entry whose text equals text; -1 when none or null.
  int32_t index_of_localised(int32_t kind, int32_t faction, const UNISTRING* text) const;
  // Blanks of name become '_'; that entry is taken out of the draws; its
  // text, null when name is null or no entry has it.
  const UNISTRING* take_name(int32_t kind, int32_t faction, const char* name);
  // Null for a position outside the list.
  const UNISTRING* take_index(int32_t kind, int32_t faction, int32_t position);
  void reshuffle_all();

  bool write(OUTPUT_FILE& file) const;
  bool read(INPUT_STREAM& stream);

  NAME_LIST* list(int32_t kind, int32_t faction);
  const NAME_LIST* list(int32_t kind, int32_t faction) const;

 private:
  NAME_LIST lists[NAME_KIND_COUNT][NAMES_FACTION_COUNT];
  KEYED_STRING_TABLE* name_table = nullptr;
};

// The one names database.
NAMES_DB& names_db();

// Blanks become '_', then characters that are not letters are removed from
// the end back to the second character.
void normalise_name(char* name);
// first = the text before the first blank, second = the rest; without a
// blank first = text and second is cleared.
void split_at_first_space(const char* text, HASHED_STRING& first, HASHED_STRING& second);

// Reads "descr_names.txt" through the data-file rule into names_db().
bool load_names();
void unload_names();
