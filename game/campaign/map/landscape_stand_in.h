// The campaign terrain's start-up data (landscape features, ambient
// settlements), as the database loader loads
// and unloads it, in its least form.
//
// Each load below is a stand-in until its reader is built: it reads
// nothing and answers true (the database loader's step table names it a
// stand-in); each unload has nothing to free. A reader that is built replaces its
// stand-in here, under the same name.
// Main thread only.
#pragma once

#include <cstdint>

// The battle-map flag object and the terrain-generation settings (the
// landscape tables unload themselves).
void unload_landscape_features();
// Gives the terrain generation the battle block's terrain object.
void set_terrain_generation_block(void* terrain);
