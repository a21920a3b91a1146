// The campaign-map renderer's start-up data (aerial-map bases, the
// aerial-map component dispatcher), as the database loader loads and unloads
// it, in its least form.
//
// Each load below is a stand-in until its reader is built: it reads
// nothing and answers true (the database loader's step table names it a
// stand-in); each unload has nothing to free. A reader that is built replaces its
// stand-in here, under the same name.
// Main thread only.
#pragma once

#include <cstdint>

// "descr_aerial_map_bases.txt"
bool load_aerial_map_bases();
void unload_aerial_map_bases();
void init_aerial_map_components();
void unload_aerial_map_components();
// The index of the aerial-map base named name; -1 (none) while the bases are
// not read.
int32_t aerial_base_index(const char* name);
