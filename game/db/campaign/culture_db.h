// CULTURE_DB: the culture records of descr_cultures.txt.
//
// Every faction belongs to one of at most seven cultures; culture index 7
// stands for none. Until the database reader exists this holds only what
// the game utilities read: the number of records and their id texts, set as
// a list (set_culture_names) by whoever loads them, and by tests. The number
// is 0 before they are set and after unload.
//
// CULTURE fields, in order:
//   index  position in the table (file order); -1 for an unused record
//   name   the culture's id
// CULTURE_DB fields, in order:
//   cultures  room for 7 records; the first count are in use
//   count     records loaded, 0 to 7
//
// Main thread only; read after the databases load.
#pragma once

#include <cstdint>

#include "game/util/text/hashed_string.h"

constexpr int32_t CULTURE_COUNT_MAXIMUM = 7;
// The culture index that stands for none.
constexpr int32_t CULTURE_NONE = 7;

struct CULTURE {
  int32_t index = -1;  // table position, -1 unused
  HASHED_STRING name;  // culture id
};

class CULTURE_DB {
 public:
  uint32_t count() const { return culture_count; }
  // Record i, without a range test: callers test i against count() first.
  CULTURE* culture(int32_t index) { return &cultures[index]; }
  const CULTURE* culture(int32_t index) const { return &cultures[index]; }

  // Replaces the table by the given ids in order (null entries give empty
  // ids); at most 7 are kept.
  void set_culture_names(const char* const* names, uint32_t name_count);
  void unload();

 private:
  CULTURE cultures[CULTURE_COUNT_MAXIMUM];  // first count in use
  uint32_t culture_count = 0;               // 0..7
};

// The one culture database.
CULTURE_DB& culture_db();
