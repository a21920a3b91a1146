// The campaign world's start-up data (solar system, climates), as
// the database loader loads and unloads it, in its least form.
//
// Each load below is a stand-in until its reader is built: it reads
// nothing and answers true (the database loader's step table names it a
// stand-in); each unload has nothing to free. A reader that is built replaces its
// stand-in here, under the same name.
// Main thread only.
#pragma once

#include <cstdint>

bool load_solar_system();
void unload_solar_system();
// "climates.txt" and "descr_climates_lookup.txt"
bool load_climates();
void unload_climates();
