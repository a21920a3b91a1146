// FACTION_DB: the faction descriptors of "descr_sm_factions.txt".
//
// The position of a descriptor in the table is the faction index (0 to 20;
// 21 means no faction). Until the full faction reader is built this reads, of
// each record of the file, only its id, a "shadowing" relation and its
// culture; every other line of a record is skipped up to the next "faction"
// line, and the log says so once. At most 21 records are kept; the rest are
// read and dropped. The culture record of each faction learns the faction
// (its faction set). The horde pass is not read.
//
// FACTION_DESCRIPTOR fields, in order:
//   index            position in the table; -1 for an unused descriptor
//   id               the faction id that scripts and data files name it by
//   shadowing_index  position of the faction named by "shadowing", -1 none
//   shadowing_id     the id given with "shadowing"
//   culture          culture index (CULTURE_DB), 7 none
// FACTION_DB fields, in order:
//   descriptors  room for 21 descriptors; the first count are in use
//   count        descriptors loaded, 0 to 21
//
// An unknown or missing culture is the fatal data error "Unknown culture '%s'
// for faction '%s'". Main thread only; read after the databases load.
#pragma once

#include <cstdint>

#include "game/util/text/hashed_string.h"

class SCRIPT_READER;

constexpr int32_t FACTION_COUNT_MAXIMUM = 21;
// The faction index that means "no faction", the not-found answer of every lookup.
constexpr int32_t FACTION_NONE = 21;

struct FACTION_DESCRIPTOR {
  int32_t index = -1;           // table position, -1 unused
  HASHED_STRING id;             // faction id
  int32_t shadowing_index = -1; // faction named by "shadowing", -1 none
  HASHED_STRING shadowing_id;   // the id given with "shadowing"
  int32_t culture = 7;          // culture index, 7 none
};

class FACTION_DB {
 public:
  // Descriptors loaded (0 to 21).
  uint32_t count() const { return descriptor_count; }
  // Descriptor i, without a range test: callers test i against count() first.
  FACTION_DESCRIPTOR* descriptor(int32_t index) { return &descriptors[index]; }
  const FACTION_DESCRIPTOR* descriptor(int32_t index) const { return &descriptors[index]; }
  // The faction's culture index; an index outside the table reads descriptor
  // 0 (7 when the table is empty).
  int32_t culture_of(int32_t index) const;
  // Position of the faction with this id (case-sensitive); 21 when none.
  int32_t index_of(const char* id) const;

  // Reads the records from reader; false after a data error or without data.
  bool load(SCRIPT_READER& reader);
  // Replaces the table by the given ids in order (test fixtures of other
  // areas); at most 21 are kept.
  void set_faction_ids(const char* const* ids, uint32_t id_count);
  // Empties the table: count 0.
  void unload();

 private:
  FACTION_DESCRIPTOR descriptors[FACTION_COUNT_MAXIMUM];  // first count in use
  uint32_t descriptor_count = 0;                          // 0..21
};

// The one faction database.
FACTION_DB& faction_db();

// Reads "descr_sm_factions.txt" through the data-file rule into faction_db().
bool load_factions();
// Empties faction_db().
void unload_factions();
