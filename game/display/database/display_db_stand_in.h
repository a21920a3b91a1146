// The display databases' loading and unloading, as the database loader calls
// them, in their least form.
//
// Each load below is a stand-in until its reader is built: it reads
// nothing and answers true (the database loader's step table names it a
// stand-in); each unload has nothing to free. A reader that is built replaces its
// stand-in here, under the same name.
// Main thread only.
#pragma once

#include <cstdint>

// "descr_water.txt"
bool load_water();
void unload_water();
// "descr_grass.txt"
bool load_grass();
bool load_engine_skeleton_outlines();
void unload_engine_skeleton_outlines();
// build: also build the packs (not for the animdb utility).
bool load_animation_packs(bool build);
void unload_animation_packs();
// file_name: "descr_model_battle.txt", resolved by the loader; read into the
// battle model table (model_db_stand_in.h). A missing file fails with
// "Generic Error:\n\nMODEL_DB failed to open battle database\n".
bool load_battle_models(const char* file_name);
void unload_battle_models();
// "descr_engine_skeleton.txt"
bool load_engine_skeletons();
// The engine skeleton of that name (exact); none is read yet, so always null.
struct ENGINE_SKELETON;
const ENGINE_SKELETON* engine_skeleton_find(const char* name);
void unload_engine_skeletons();
// "descr_particle.txt"
bool load_particles();
void unload_particles();
// The item database ("descr_items.txt" with its cache) read again for the
// buildings, whose battle descriptions name items.
bool reload_item_database();
// Releases the item models loaded for the buildings.
void release_item_models();
// The items of "descr_items.txt": none in a real run until the item reader
// is built; tests fill them with set_items (names and their model names).
bool item_defined(const char* name);
// The model name of an item; empty when the item is unknown.
const char* item_model_name(const char* name);
void set_items(const char* const* names, const char* const* models, uint32_t count);
