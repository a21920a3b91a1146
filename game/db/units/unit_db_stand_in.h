// The strategic-sundry database's loading and unloading, as the database
// loader calls them, in their least form.
//
// Each load below is a stand-in until its reader is built: it reads
// nothing and answers true (the database loader's step table names it a
// stand-in); each unload has nothing to free. A reader that is built replaces its
// stand-in here, under the same name.
// Main thread only.
#pragma once

bool load_strat_sundries();
// The strategic sundries' second step (their models).
bool load_strat_sundry_models();
void unload_strat_sundries();
