// Loading and unloading every data-file database, in one fixed order.
//
// Every start mode that plays, edits or tests the game first calls
// load_all_databases; shut-down calls unload_all_databases. Later databases
// look ids up in earlier ones (cultures before factions, units before
// buildings, buildings before characters and ancillaries), so the order is
// fixed: 49 numbered steps, some made of several parts (step 39: character
// types, traits, ancillaries, advice). A part marked as stopping ends the
// load at once when it answers false: database_load_failed := 1 and the load
// answers false, nothing loaded so far being undone (shut-down unloads it).
// Other parts report their own data errors and the load goes on; the main
// loop stops the program at its next pass when the data-error flag is set.
//
// Tables the rest of the game cannot run without (factions, cultures,
// character types, day types) are checked after their part: a reader that
// answered success with an empty table raises the data error
// "Generic Error:\n\nNo records read for the %s database.\n" and stops the
// load like a stopping part, instead of going on with an empty table.
//
// Databases whose readers are not built yet run their stand-in loader, which
// reads nothing and answers success. The loader's step table names the
// stand-ins of each part; after such a part answers, the loader logs
// "Database step %d: %s is a stand-in, nothing read\n" for each and skips
// its empty-table check. A reader that is built takes its stand-in name out
// of the table.
//
// Globals:
//   database_load_failed  byte, set when load_all_databases fails; the main
//                         loop reads it
//
// Main thread only.
#pragma once

#include <cstdint>

extern uint8_t database_load_failed;

// Loads every database in order; false when a stopping part failed.
bool load_all_databases();
// Unloads in the mirrored order; safe after a partial or failed load and when
// nothing was loaded.
void unload_all_databases();

// The engine library's lookup tables: every trigonometric table and the
// 1000-entry shaping table. Built right after the splash; always true (a
// table that could not be made stays null and its users see that).
bool build_math_tables();
void free_math_tables();

// The heap objects the load makes and the unload deletes; null outside.
class TETRIS_SET;
class VEGETATION_DB;
class SUBTITLES_PANEL;
class GEOGRAPHY_TABLE;
TETRIS_SET* get_shape_set();
GEOGRAPHY_TABLE* get_geography_table();
VEGETATION_DB* get_vegetation_db();
SUBTITLES_PANEL* get_subtitles_panel();

// ---------------------------------------------------------------------------
// For tests: the steps as run, fault injection and part replacement.

// One part of a load step as the last load ran it.
struct DATABASE_LOAD_TRACE_ENTRY {
  int32_t step;      // 1..49
  int32_t part;      // 0.. within the step
  const char* name;  // what the part loads ("cultures")
  bool result;       // what it answered
  bool stand_in;     // a stand-in loader ran
};

// The parts the last load_all_databases ran, in order.
int32_t database_load_trace_count();
const DATABASE_LOAD_TRACE_ENTRY* database_load_trace(int32_t index);

// Makes part `part` of step `step` answer false, as a reader with a data
// error would: it reports "Generic Error:\n\nDatabase step %d (%s) failed.\n"
// and answers false without running. Step 0 clears the injection.
void database_load_inject_failure(int32_t step, int32_t part);
// Runs function in place of part `part` of step `step` (null restores the
// real part).
void database_load_replace_part(int32_t step, int32_t part, bool (*function)());
// Clears every injection and replacement.
void database_load_reset_test_hooks();
// Number of parts of a step (0 for a step number outside 1..49), and a part's
// name and stopping flag.
int32_t database_load_part_count(int32_t step);
const char* database_load_part_name(int32_t step, int32_t part);
bool database_load_part_stops(int32_t step, int32_t part);
