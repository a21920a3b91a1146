// The soldier layout tables of the battle units, as the database loader
// loads and unloads them, in their least form.
//
// The load is a stand-in until its tables are built: it reads nothing and
// answers true (the database loader's step table names it a stand-in); the
// unload has nothing to free. The tables replace it here, under the same
// names.
// Main thread only.
#pragma once

bool load_soldier_layout_tables();
void unload_soldier_layout_tables();
