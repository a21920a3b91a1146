// The battle units' start-up data (group formations, soldier layout
// tables), as the database loader loads and unloads it, in its least form.
//
// Each load below is a stand-in until its reader is built: it reads
// nothing and answers true (the database loader's step table names it a
// stand-in); each unload has nothing to free. A reader that is built replaces its
// stand-in here, under the same name.
// Main thread only.
#pragma once

#include <cstdint>

// "descr_formations.txt", then "descr_formations_ai.txt".
bool load_formations(const char* file_name);
// Both formation sets.
void unload_formations();
bool load_soldier_layout_tables();
void unload_soldier_layout_tables();
