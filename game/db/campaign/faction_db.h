// FACTION_DB: the faction descriptors of descr_sm_factions.txt.
//
// The position of a descriptor in the table is the faction index (0 to 20;
// 21 means no faction). Until the database reader exists this holds only
// what the game utilities read: the number of descriptors and their id
// texts, set as a list (set_faction_ids) by whoever loads the ids, and by
// tests. The number is 0 before the ids are set and after unload.
//
// FACTION_DESCRIPTOR fields, in order:
//   index  position in the table; -1 for an unused descriptor
//   id     the faction id that scripts and data files name the faction by
// FACTION_DB fields, in order:
//   descriptors  room for 21 descriptors; the first count are in use
//   count        descriptors loaded, 0 to 21
//
// Main thread only; read after the databases load.
#pragma once

#include <cstdint>

#include "game/util/text/hashed_string.h"

constexpr int32_t FACTION_COUNT_MAXIMUM = 21;
// The faction index that means "no faction", the not-found answer of every lookup.
constexpr int32_t FACTION_NONE = 21;

struct FACTION_DESCRIPTOR {
  int32_t index = -1;  // table position, -1 unused
  HASHED_STRING id;    // faction id
};

class FACTION_DB {
 public:
  // Descriptors loaded (0 to 21).
  uint32_t count() const { return descriptor_count; }
  // Descriptor i, without a range test: callers test i against count() first.
  FACTION_DESCRIPTOR* descriptor(int32_t index) { return &descriptors[index]; }
  const FACTION_DESCRIPTOR* descriptor(int32_t index) const { return &descriptors[index]; }

  // Replaces the table by the given ids in order (null entries give empty
  // ids); at most 21 are kept.
  void set_faction_ids(const char* const* ids, uint32_t id_count);
  // Empties the table: count 0.
  void unload();

 private:
  FACTION_DESCRIPTOR descriptors[FACTION_COUNT_MAXIMUM];  // first count in use
  uint32_t descriptor_count = 0;                          // 0..21
};

// The one faction database.
FACTION_DB& faction_db();
