// MOVEMENT_MODIFIER_DB: for each battlefield climate, a movement multiplier
// per battlefield ground type, read at start-up (the loader's last step)
// from "descr_battle_map_movement_modifiers.txt".
//
// A DATABASE_TABLE of at most 100 MOVEMENT_MODIFIER_RECORDs keyed by climate
// name. A block is a "climate" <name, a field> line followed by any number of
// "<ground type> <float>" lines (the 15 names of GROUND_TYPE, exact case; a
// name given twice keeps the later value); the next "climate" line starts
// the next block. Errors, script-error form: "Expecting climate type.",
// "Unrecognised field.", "Expecting ground type modifier.". A "default"
// block must exist: without it (also for a missing or empty file) the load
// fails with "Error loading battle map movement modifiers database." in the
// OK-only message box.
//
// MOVEMENT_MODIFIER_RECORD fields in order:
//   climate    id, the climate name as written (not checked against the
//              climate table)
//   modifiers  GROUND_TYPE_COUNT floats by ground type, 1.0 where not given
// Main thread only.
#pragma once

#include <cstdint>

#include "game/util/enums/enum_battle.h"
#include "game/util/text/database_table.h"
#include "game/util/text/hashed_string.h"

class SCRIPT_READER;

constexpr int32_t MOVEMENT_MODIFIER_RECORD_MAXIMUM = 100;

struct MOVEMENT_MODIFIER_RECORD {
  HASHED_STRING climate;                  // id
  float modifiers[GROUND_TYPE_COUNT] = {  // by GROUND_TYPE
      1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};

  bool read(SCRIPT_READER& reader);
  const char* id_text() const { return climate.text(); }
};

class MOVEMENT_MODIFIER_DB : public DATABASE_TABLE<MOVEMENT_MODIFIER_RECORD, MOVEMENT_MODIFIER_RECORD_MAXIMUM> {
 public:
  // The record of the climate, else the "default" record; reports nothing
  // for a climate the file does not name.
  const MOVEMENT_MODIFIER_RECORD& record_for_climate(const HASHED_STRING& climate);
};

MOVEMENT_MODIFIER_DB& movement_modifier_db();
// Reads "descr_battle_map_movement_modifiers.txt" (data-folder rule).
bool load_movement_modifiers();
// The same from a reader (tests, fuzzing); no message box.
bool load_movement_modifiers_from(SCRIPT_READER& reader);
void unload_movement_modifiers();
