// The geography table of battlefield generation, as the database loader
// makes it, in its least form.
//
// GEOGRAPHY_RECORD has no text form: its records come only from the binary
// cache "descr_geography.db", so its read always fails (a text file with a
// record in it is an error). GEOGRAPHY_TABLE holds 12 records.
//
// load_geography_cache is a stand-in until the cache reader is built: it reads
// nothing and tells the database loader so.
// Main thread only.
#pragma once

#include <cstdint>
#include "game/util/text/database_table.h"
#include "game/util/text/hashed_string.h"

struct GEOGRAPHY_RECORD {
  HASHED_STRING name;  // the record's id
  bool read(SCRIPT_READER& reader) {
    (void)reader;
    return false;
  }
  const char* id_text() const { return name.text(); }
};

constexpr int32_t GEOGRAPHY_RECORD_COUNT = 12;
class GEOGRAPHY_TABLE : public DATABASE_TABLE<GEOGRAPHY_RECORD, GEOGRAPHY_RECORD_COUNT> {};

// Fills table from "descr_geography.db".
void load_geography_cache(GEOGRAPHY_TABLE* table, bool flag);
