// The trigger layer's start-up data (the advice database) and the release of
// its registries, as the database loader calls them, in their least form.
//
// Each load below is a stand-in until its reader is built: it reads
// nothing and answers true (the database loader's step table names it a
// stand-in); each unload has nothing to free. A reader that is built replaces its
// stand-in here, under the same name.
// Main thread only.
#pragma once

#include <cstdint>

// "export_descr_advice.txt" with its triggers.
bool load_advice();
void unload_advice();
// The condition registry's data.
void release_condition_registry_data();
void free_event_registry();
