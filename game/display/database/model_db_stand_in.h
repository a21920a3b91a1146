// The model database, in its least form.
//
// Lookups by name and the battle model table: the names that tests give
// (set_model_db_names, set_battle_model_names); none in a real run until the
// model database reads "descr_model_battle.txt", so every lookup answers -1
// and null there (and the sample's character types name no "battle_model").
//
// Model creation: each model_db_create_model records the file name and
// option set it was given and answers a MODEL the database owns until
// model_db_clear_created (the culture database binds its map models so);
// model_db_release_all releases the models' device objects only (counted),
// so the models bound by the databases outlive a battle.
//
// The battle side: the model file a battle loads ("descr_model_battle.txt";
// false when refused by the test switch model_db_refuse_load), the clearing
// of the load requests, the battle sprites and the particle instances, each
// noted in the step trace (game/util/step_trace.h).
//
// The battle model table: the "type" blocks of "descr_model_battle.txt"
// (load_battle_models, read only as far as each block's "type", "skeleton"
// and "scale" lines; the rest of a block is passed over up to the next
// "type" line). Skeletons are kept by name: the skeleton database is not
// read yet.
//
// MODEL_DB_ENTRY fields:
//   name   the model's name (HASHED_STRING, compared by hash and text)
// BATTLE_MODEL_RECORD fields:
//   name                the record id of "descr_model_battle.txt"
//   skeleton            the primary skeleton's name
//   secondary_skeleton  the second name of the "skeleton" line, or empty
//   skeleton_speed, secondary_speed  speed values of the two skeletons (0
//                       until set)
//   scale               1.0 unless a "scale" line gives another
// MODEL fields, in order: file_name (as given), options (the five values of
// the option set), settlement_flag (set by callers on settlement, wall,
// siege and watchtower models), z_buffer (drawn with the depth test; set by
// the strategic sundries for their z_buffered types).
// Main thread only.
#pragma once

#include <cstdint>

#include "game/util/text/hashed_string.h"

struct MODEL_DB_ENTRY {
  HASHED_STRING name;  // the model's name
};

struct BATTLE_MODEL_RECORD {
  HASHED_STRING name;                // the record id
  HASHED_STRING skeleton;            // primary skeleton
  HASHED_STRING secondary_skeleton;  // empty when none
  float skeleton_speed = 0.0f;       // primary skeleton's speed value
  float secondary_speed = 0.0f;      // secondary skeleton's speed value
  float scale = 1.0f;                // model scale
};

// Index of the entry named name (hash and text equal), -1 when none.
int32_t model_db_find(const HASHED_STRING& name);
// The entry at index; null outside 0 .. count - 1.
MODEL_DB_ENTRY* model_db_get_entry(int32_t index);
// The entry named name; null when none.
MODEL_DB_ENTRY* model_db_find_entry(const HASHED_STRING& name);
// Replaces the entries by these names, in order (tests).
void set_model_db_names(const char* const* names, uint32_t count);

class MODEL {
 public:
  HASHED_STRING file_name;
  int32_t options[5] = {};
  bool settlement_flag = false;
  bool z_buffer = false;
};

MODEL* model_db_create_model(const char* file_name, const int32_t options[5]);
// Releases the device objects of every model (counted).
void model_db_release_all();
int32_t model_db_device_releases();
// Frees every model created so far.
void model_db_clear_created();
// Frees one created model; nothing for a model the list does not hold.
void model_db_destroy_model(const MODEL* model);
// Loads a model file (path resolved by the caller); false when refused.
bool model_db_load_file(const char* path);
void model_db_clear_requests();
extern bool model_db_refuse_load;
// The battle switch of the model database.
extern bool model_db_battle_switch;
// The models created since the last release, in order (tests).
uint32_t model_db_created_count();
const MODEL* model_db_created(uint32_t index);

// Whether the battle model table holds a record of that id.
bool battle_model_table_contains(const HASHED_STRING& name);
// The record of that id; when absent, the data error "Generic Error:\n\n
// DATABASE_TABLE error found : unrecognised record id %s requested.\n" and
// the first record (null with an empty table).
const BATTLE_MODEL_RECORD* battle_model_table_get(const HASHED_STRING& name);
// Replaces the record ids (tests); every scale 1.0.
void set_battle_model_names(const char* const* names, uint32_t count);
// Index of the record of that id, -1 when none; the record at an index (null
// outside the table).
int32_t battle_model_table_index(const HASHED_STRING& name);
BATTLE_MODEL_RECORD* battle_model_table_at(int32_t index);
// Reads the table from an opened file (the loader's "battle models" step
// through load_battle_models, tests); false with a data error for a block
// without its "type" ("Expecting model type.") or "skeleton" line
// ("Expecting skeletons."), a "scale" line without a value ("Generic Error:\n\n
// Expected scale value in battle model '%s'\n"), or a repeated id.
class SCRIPT_READER;
bool read_battle_model_table(SCRIPT_READER& reader);
