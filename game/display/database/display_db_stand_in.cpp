#include "game/display/database/display_db_stand_in.h"

bool load_water() {
  return true;
}

void unload_water() {
  // Nothing was loaded.
}

bool load_grass() {
  return true;
}

bool load_engine_skeleton_outlines() {
  return true;
}

void unload_engine_skeleton_outlines() {
  // Nothing was loaded.
}

bool load_animation_packs(bool build) {
  (void)build;
  return true;
}

void unload_animation_packs() {
  // Nothing was loaded.
}

bool load_battle_models() {
  return true;
}

void unload_battle_models() {
  // Nothing was loaded.
}

bool load_engine_skeletons() {
  return true;
}

void unload_engine_skeletons() {
  // Nothing was loaded.
}

bool load_particles() {
  return true;
}

void unload_particles() {
  // Nothing was loaded.
}

bool reload_item_database() { return true; }

void release_item_models() {
  // Nothing was loaded.
}
