// The campaign databases' loading and unloading, as the database loader
// calls them, in their least form.
//
// Each load below is a stand-in until its reader is built: it reads
// nothing and answers true (the database loader's step table names it a
// stand-in); each unload has nothing to free. A reader that is built replaces its
// stand-in here, under the same name.
//
// Main thread only.
#pragma once

#include <cstdint>

// "descr_projectile_new.txt"
bool load_projectiles();
void unload_projectiles();
// "descr_mount.txt"
bool load_mounts();
void unload_mounts();
// "descr_engines.txt"
bool load_engines();
void unload_engines();
// The factions' horde settings.
bool load_horde_settings();
bool load_rebel_factions();
void unload_rebel_factions();
bool load_landmarks();
void unload_landmarks();
bool load_resources();
void unload_resources();
