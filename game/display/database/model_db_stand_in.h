// The model database's model creation, in its least form: each
// model_db_create_model records the file name and option set it was given
// and answers a MODEL the database owns until model_db_release_all. The real
// model database replaces it here, under the same names.
//
// MODEL fields, in order: file_name (as given), options (the five values of
// the option set), settlement_flag (set by callers on settlement, wall,
// siege and watchtower models). Main thread only.
#pragma once

#include <cstdint>

#include "game/util/text/hashed_string.h"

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
