// LANDMARK_DB: the wonders that can stand on the campaign map, from
// "descr_sm_landmarks.txt", with the landmarks string table ("text/
// landmarks.txt" keyed by "descr_landmarks_lookup.txt").
//
// The file is a run of blocks:
//   type <wonder type>     pyramids_and_sphinx .. gardens (1..9)
//   item <model path>      any of these lines, in any order, each optional;
//   image <picture>        the last of a kind wins, other lines are passed
//   julii_rtm <name>       over without a message
//   brutii_rtm <name>
//   scipii_rtm <name>
//   movie <name>
// A file whose first line is not a "type" line reads nothing and succeeds. A
// second block of a wonder type fills the same record again: what it gives
// replaces, what it leaves out stays. A type word that is no wonder type
// stops the read: "dont recognise this wonder type %s" (false).
//
// LANDMARK_DESCRIPTION fields, in order:
//   type_name    the wonder type as written after "type"
//   model        made from item by load_models; null before
//   item         model file path
//   julii_rtm, brutii_rtm, scipii_rtm  names of those lines
//   movie, image names
//   title, short_description, long_description, effects  the table's texts
//                for "<type>_title", "_short_descr", "_long_descr",
//                "_effects"; null when missing (or after unload)
// LANDMARK_DB: 10 records by wonder type (0 is never filled), the string
// table. Main thread only.
#pragma once

#include <cstdint>

#include "game/util/text/hashed_string.h"

class KEYED_STRING_TABLE;
class LANDMARK;
class MODEL;
class SCRIPT_READER;
class UNISTRING;

constexpr int32_t LANDMARK_TYPE_COUNT = 10;

struct LANDMARK_DESCRIPTION {
  HASHED_STRING type_name;
  MODEL* model = nullptr;
  HASHED_STRING item;
  HASHED_STRING julii_rtm;
  HASHED_STRING brutii_rtm;
  HASHED_STRING scipii_rtm;
  HASHED_STRING movie;
  HASHED_STRING image;
  const UNISTRING* title = nullptr;
  const UNISTRING* short_description = nullptr;
  const UNISTRING* long_description = nullptr;
  const UNISTRING* effects = nullptr;
};

class LANDMARK_DB {
 public:
  // Makes the string table and reads "descr_sm_landmarks.txt" (data-file
  // rule); false when the file cannot be read or the read stops.
  bool load();
  // The blocks over an open reader, the texts from the table as it stands.
  bool read(SCRIPT_READER& reader);
  // Models of every record with an item path (options 2332, 2, 1, 1, 1; the
  // model's flag set); true.
  bool load_models();
  // Type names and item paths cleared, texts forgotten, table destroyed.
  void unload();
  // A new landmark of the first record, in type order, with that type name;
  // null when none. The caller owns it.
  LANDMARK* create_landmark(const HASHED_STRING& type_name) const;
  // The model field of a wonder type's record; null outside 0..9.
  MODEL** model_slot(int32_t wonder_type);
  // Record of a wonder type; null outside 0..9.
  const LANDMARK_DESCRIPTION* description(int32_t wonder_type) const;
  // Replaces the string table (tests, fuzzing); the database destroys it.
  void set_string_table(KEYED_STRING_TABLE* table);

 private:
  const UNISTRING* text(const char* type_name, const char* suffix) const;

  LANDMARK_DESCRIPTION records[LANDMARK_TYPE_COUNT];
  KEYED_STRING_TABLE* strings = nullptr;
};

// The one landmark database.
LANDMARK_DB& landmark_db();

// The database loader's steps.
bool load_landmarks();
void unload_landmarks();
