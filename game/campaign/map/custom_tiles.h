// CUSTOM_TILES_DB: the ready-made battle terrain files of single campaign
// tiles, read from "custom_tiles_db.txt" in the campaign's own map folder
// (no fall-back to "base"; a missing file is no error and leaves the table
// empty). A battle fought on a listed tile uses the terrain file named for
// it in the map folder's "custom_tiles" folder (WORLD_MAP::custom_tile_path).
//
// The file holds one record per line, ';' starting a comment:
//   <id>, <x> <z>, <file name>
// The id and the file name are fields (they run to the next tab, comma or
// comment and may hold blanks), so a tab or comma must follow the id and the
// z ordinate; the ordinates are words read as integers. A line that stops
// early reports "Expecting x ordinate.", "Expecting z ordinate." or
// "Expecting rbm filename." in the script-error form at its position; more
// than 100 records and a repeated id report the table's generic errors.
// Every error goes through the once-only data-error report and fails the
// read.
//
// CUSTOM_TILE fields, in order:
//   id    HASHED_STRING, normalised as a path; unique in the table
//   x     tile column, as written (not checked against the map)
//   z     tile row, as written
//   file  the terrain file's name inside "custom_tiles", widened to 16 bits
//
// The table (DATABASE_TABLE, at most 100 records, ids indexed) belongs to the
// WORLD_MAP; read_all is its read. Main thread only.
#pragma once

#include <cstdint>

#include "game/util/text/database_table.h"
#include "game/util/text/hashed_string.h"
#include "zi_dudi/core/unistring.h"

class SCRIPT_READER;

constexpr int32_t CUSTOM_TILES_MAXIMUM = 100;

struct CUSTOM_TILE {
  HASHED_STRING id;  // unique name of the entry
  int32_t x = 0;     // tile column
  int32_t z = 0;     // tile row
  UNISTRING file;    // file name in the map's "custom_tiles" folder

  // One line; the reader then stands on the next line.
  bool read(SCRIPT_READER& reader);
  const char* id_text() const { return id.text(); }
};

class CUSTOM_TILES_DB : public DATABASE_TABLE<CUSTOM_TILE, CUSTOM_TILES_MAXIMUM> {
 public:
  // Every line until the reader's text ends; a file that opens with an empty
  // line reads as if it were not there.
  bool read_all(SCRIPT_READER& reader) override;
};
