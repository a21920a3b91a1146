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

// With the climates.
bool load_landscape_features();
// The battle-map flag object, the terrain-generation settings, the
// landscape features and the ambient settlements.
void unload_landscape_features();
// pass 1 with the climates, pass 2 after the settlement plans.
bool load_ambient_settlements(int32_t pass);
// Gives the terrain generation the battle block's terrain object.
void set_terrain_generation_block(void* terrain);
