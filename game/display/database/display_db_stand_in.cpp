#include "game/display/database/display_db_stand_in.h"

#include "game/shell/database_loader.h"

bool load_water() {
  database_stand_in_used("water");
  return true;
}

void unload_water() {
  // Nothing was loaded.
}

bool load_grass() {
  database_stand_in_used("grass");
  return true;
}

bool load_engine_skeleton_outlines() {
  database_stand_in_used("engine skeleton outlines");
  return true;
}

void unload_engine_skeleton_outlines() {
  // Nothing was loaded.
}

bool load_animation_packs(bool build) {
  (void)build;
  database_stand_in_used("animation packs");
  return true;
}

void unload_animation_packs() {
  // Nothing was loaded.
}

bool load_battle_models() {
  database_stand_in_used("battle models");
  return true;
}

void unload_battle_models() {
  // Nothing was loaded.
}

bool load_engine_skeletons() {
  database_stand_in_used("engine skeletons");
  return true;
}

void unload_engine_skeletons() {
  // Nothing was loaded.
}

bool load_particles() {
  database_stand_in_used("particles");
  return true;
}

void unload_particles() {
  // Nothing was loaded.
}
