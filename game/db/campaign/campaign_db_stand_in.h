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

// file_name: "descr_event_images.txt", resolved by the loader.
bool load_event_images(const char* file_name);
void unload_event_images();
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
bool load_names();
void unload_names();

// NAMES_DB: the names of "descr_names.txt" per faction and kind (0 male
// forenames, 1 female forenames, 2 surnames). Holds no names yet: every list
// is empty, so draws give -1 and texts null.
class NAMES_DB {
 public:
  // Null for every position (no list holds a name).
  const char* name_text(int32_t kind, int32_t faction, int32_t position) const;
  // Draws a forename (male list when male) and a surname: -1 each here.
  void draw_name(int32_t faction, bool male, int32_t* forename, int32_t* surname);
  uint32_t count(int32_t kind, int32_t faction) const;
};
// The one names database.
NAMES_DB& names_db();
