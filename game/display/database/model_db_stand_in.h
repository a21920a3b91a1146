// The model database and the battle model table, as far as the character
// types bind their models, in their least form: tables of names only, which
// tests fill (nothing fills them in a real run yet, so the sample's character
// types name no "battle_model"). The display databases replace them here,
// under the same names.
//
// MODEL_DB_ENTRY fields: name (the model's name), index (its position).
// BATTLE_MODEL_RECORD fields: name (the record id of "descr_model_battle.txt").
// Main thread only.
#pragma once

#include <cstdint>

#include "game/util/text/hashed_string.h"

struct MODEL_DB_ENTRY {
  HASHED_STRING name;
  int32_t index = -1;
};

struct BATTLE_MODEL_RECORD {
  HASHED_STRING name;
};

// Index of the entry named name (equal hash and text); -1 when none.
int32_t model_db_find(const HASHED_STRING& name);
// The entry of an index; null outside the table.
const MODEL_DB_ENTRY* model_db_get_entry(int32_t index);
// The entry named name; null when none.
const MODEL_DB_ENTRY* model_db_find_entry(const HASHED_STRING& name);
// Replaces the model names (tests).
void set_model_db_names(const char* const* names, uint32_t count);

// The battle model table of "descr_model_battle.txt".
bool battle_model_table_contains(const HASHED_STRING& name);
// The record named name; when absent, the data error "Generic Error:\n\n
// DATABASE_TABLE error found : unrecognised record id %s requested.\n" and
// the first record (null with an empty table).
const BATTLE_MODEL_RECORD* battle_model_table_get(const HASHED_STRING& name);
// Replaces the record ids (tests).
void set_battle_model_names(const char* const* names, uint32_t count);
