// The model database, in its least form.
//
// Lookups by name: the names that tests give (set_model_db_names); none in a
// real run until the model database reads "descr_model_battle.txt", so every
// lookup answers -1 and null there.
//
// Model creation: each model_db_create_model records the file name and
// option set it was given and answers a MODEL the database owns until
// model_db_release_all (the culture database binds its map models so).
//
// MODEL_DB_ENTRY fields:
//   name   the model's name (HASHED_STRING, compared by hash and text)
// MODEL fields, in order: file_name (as given), options (the five values of
// the option set), settlement_flag (set by callers on settlement, wall,
// siege and watchtower models).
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

class MODEL {
 public:
  HASHED_STRING file_name;
  int32_t options[5] = {};
  bool settlement_flag = false;
};

MODEL* model_db_create_model(const char* file_name, const int32_t options[5]);
// Frees every model created so far.
void model_db_release_all();
// The models created since the last release, in order (tests).
uint32_t model_db_created_count();
const MODEL* model_db_created(uint32_t index);
