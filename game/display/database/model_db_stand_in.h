// The model database's lookups by name, in their least form: the names
// that tests give (set_model_db_names); none in a real run until the model
// database reads "descr_model_battle.txt", so every lookup answers -1 and
// null there.
//
// MODEL_DB_ENTRY fields:
//   name   the model's name (HASHED_STRING, compared by hash and text)
// Main thread only.
#pragma once

#include <cstdint>

#include "game/util/text/hashed_string.h"

struct MODEL_DB_ENTRY {
  HASHED_STRING name;  // the model's name
};

// Index of the entry named name (hash and text equal), -1 when none.
int32_t model_db_find(const HASHED_STRING& name);
// The entry at index; null outside 0 .. count - 1.
MODEL_DB_ENTRY* model_db_get_entry(int32_t index);
// Replaces the entries by these names, in order (tests).
void set_model_db_names(const char* const* names, uint32_t count);
