// DATABASE_TABLE: the table template behind most text data files.
//
// A fixed-capacity array of records of one type, filled by reading a text
// data file record after record, with the record ids indexed in a
// KEYWORD_HASH_TABLE so the rest of the game finds a record by its id. Each
// database instantiates it for its record type and capacity; the instance's
// Part states the capacity, the fields and the file.
//
// The record type supplies:
//   default construction      an empty record
//   bool read(SCRIPT_READER&)  reads one record and leaves the reader on the
//                              first line of the next (next_line at its end)
//   const char* id_text() const  the record's id, its first field; owned by
//                              the record and stable while it lives (the id
//                              index keeps the pointer)
//
// Fields, in order (after the virtual table):
//   records  MAX_RECORDS records, constructed with the table and kept in
//            it, so their addresses never move
//   count    records in use, 0 .. MAX_RECORDS; after a failed read it counts
//            the record that failed too
//   ids      record id -> record index, MAX_RECORDS slots at first
//
// Errors follow the data-error convention: the first error of the run is
// formatted into the global error text and logged, later ones stay silent,
// and the operation still answers false. The texts:
//   "Generic Error:\n\nDATABASE_TABLE error found : max records exceeded from file %s.\n"
//   "Generic Error:\n\nDATABASE_TABLE error found : error reading record from file %s.\n"
//   "Generic Error:\n\nDATABASE_TABLE error found : ids must be unique, non-unique entry %s found in file
//   %s.\n" "Generic Error:\n\nDATABASE_TABLE error found : unrecognised record id %s requested.\n"
//
// The second, HASHED_STRING-keyed index of the original layout is left out:
// no instance fills it yet; an instance that needs one keeps it beside.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <new>

#include "game/util/text/keyword_hash_table.h"
#include "game/util/text/data_error.h"
#include "game/util/text/script_reader.h"
#include "zi_dudi/core/unistring.h"

template <class RECORD, int32_t MAX_RECORDS>
class DATABASE_TABLE {
  static_assert(MAX_RECORDS > 0, "a table holds at least one record");

 public:
  DATABASE_TABLE() : ids(MAX_RECORDS) {}
  virtual ~DATABASE_TABLE() = default;
  DATABASE_TABLE(const DATABASE_TABLE&) = delete;
  DATABASE_TABLE& operator=(const DATABASE_TABLE&) = delete;

  // Called at the start of read_all and load; empty in every instance so far.
  virtual void before_read() {}

  // Reads records until the reader's text ends. An empty (or missing) file
  // answers true with no records.
  virtual bool read_all(SCRIPT_READER& reader) {
    before_read();
    while (reader.cursor() < reader.end()) {
      if (count >= MAX_RECORDS) {
        report_generic_data_error(
            "Generic Error:\n\nDATABASE_TABLE error found : max records exceeded from file %s.\n",
            reader.file_name_text());
        return false;
      }
      ++count;
      RECORD& record = records[count - 1];
      if (!record.read(reader)) {
        report_generic_data_error(
            "Generic Error:\n\nDATABASE_TABLE error found : error reading record from file %s.\n",
            reader.file_name_text());
        return false;
      }
      const char* id = record.id_text();
      if (ids.find(id, nullptr)) {
        // The file name text is one shared buffer: take the id first.
        report_generic_data_error(
            "Generic Error:\n\nDATABASE_TABLE error found : ids must be unique, non-unique entry %s found in "
            "file %s.\n",
            id ? id : "", reader.file_name_text());
        return false;
      }
      ids.insert(id, count - 1);
    }
    return true;
  }

  // Opens a SCRIPT_READER (plain mode) on file_name, already resolved by the
  // caller through the data paths, and answers read_all of it.
  virtual bool load(const char* file_name) {
    before_read();
    SCRIPT_READER reader(UNISTRING(file_name ? file_name : ""), 0);
    return read_all(reader);
  }

  // Destroys every record's owned members (each record is rebuilt empty in
  // place, so addresses stay), count 0, every id slot empty.
  virtual void clear() {
    for (int32_t i = 0; i < count; ++i) {
      records[i].~RECORD();
      ::new (static_cast<void*>(records + i)) RECORD();
    }
    count = 0;
    ids.clear();
  }

  // The record whose id equals id. Unknown: the data error above and the
  // first record, so the caller can go on until the program stops.
  RECORD& find(const char* id) {
    KEYWORD_WORD index = -1;
    if (!ids.find(id, &index) || index < 0 || index >= count) {
      report_generic_data_error(
          "Generic Error:\n\nDATABASE_TABLE error found : unrecognised record id %s requested.\n",
          id ? id : "");
      index = 0;
    }
    return records[index];
  }

  // The index of the record with id, or -1; reports nothing.
  int32_t index_of(const char* id) const {
    KEYWORD_WORD index = -1;
    if (!ids.find(id, &index)) return -1;
    return static_cast<int32_t>(index);
  }
  bool contains(const char* id) const { return index_of(id) >= 0; }

  int32_t get_count() const { return count; }
  static constexpr int32_t capacity() { return MAX_RECORDS; }
  // Record index, 0 .. count - 1 (no range test beyond the capacity).
  RECORD& at(int32_t index) { return records[index]; }
  const RECORD& at(int32_t index) const { return records[index]; }

 protected:
  RECORD records[MAX_RECORDS];  // addresses fixed
  int32_t count = 0;            // records in use
  KEYWORD_HASH_TABLE ids;       // id text -> record index
};
