// The legion registry of a campaign: every distinct legion name that the
// campaign's map regions carry becomes one LEGION_DESCRIPTION, with the
// display text of the name and a count of the legions numbered so far. A new
// unit named after the legion of its settlement's region takes the next
// number of that description.
//
// LEGION_DESCRIPTION fields, in order:
//   name          the legion name (from the regions data), unique in the registry
//   display_text  the name as the player sees it, empty when the table lacks it
//   count         legions of this name numbered so far; 0 when created
//
// The registry keeps the descriptions (tracked allocation, owned) in creation
// order in an array that starts with room for 8 and doubles when full; a
// clear frees the descriptions and keeps the room.
//
// Save record (little-endian): u32 legion count, then per legion its name
// (HASHED_STRING stream form), display text (u16 count and the 16-bit units)
// and u32 count. Reading adds each saved count to the registered legion of
// the same name (the regions read before have made them, with count 0); a
// saved legion the map does not carry is skipped, and the saved display text
// is not used. The record is outside input: the legion count and each text
// length are checked against the bytes left before anything is allocated,
// and a short record fails; a save of another version holds no legions
// (its count must be 0). Clearing the registry also clears the regions'
// legion references. Main thread only.
#pragma once

#include <cstdint>

#include "game/util/text/hashed_string.h"
#include "zi_dudi/core/unistring.h"

class INPUT_STREAM;
class OUTPUT_FILE;
class KEYED_STRING_TABLE;

class LEGION_DESCRIPTION {
 public:
  // Null for a null name; the registered legion of that exact name; else a
  // new one whose display text is the table's entry for the name (empty
  // without a table or an entry).
  static LEGION_DESCRIPTION* find_or_create(const char* name, const KEYED_STRING_TABLE* table);
  // The same; a new legion takes display_text, an existing one keeps its own.
  static LEGION_DESCRIPTION* find_or_create_with_text(const char* name, const UNISTRING& display_text);
  // Count + 1, returned: the first legion of a name is 1.
  int32_t next_number() { return ++count; }

  HASHED_STRING name;
  UNISTRING display_text;
  int32_t count = 0;
};

void legion_registry_clear();
uint32_t legion_registry_count();
// Room of the registry's array (8 at start, doubling).
uint32_t legion_registry_capacity();
// Null outside the registry.
LEGION_DESCRIPTION* legion_registry_at(uint32_t index);
bool legion_registry_write(OUTPUT_FILE& file);
// version: the save's version of "LEGION_DESCRIPTION" (1 reads the legions).
bool legion_registry_read(INPUT_STREAM& stream, int32_t version);
