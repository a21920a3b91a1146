#include "game/db/campaign/campaign_db_stand_in.h"

#include "game/shell/database_loader.h"

bool load_event_images(const char* file_name) {
  (void)file_name;
  database_stand_in_used("event pictures");
  return true;
}

void unload_event_images() {
  // Nothing was loaded.
}

bool load_projectiles() {
  database_stand_in_used("projectiles");
  return true;
}

void unload_projectiles() {
  // Nothing was loaded.
}

bool load_mounts() {
  database_stand_in_used("mounts");
  return true;
}

void unload_mounts() {
  // Nothing was loaded.
}

bool load_engines() {
  database_stand_in_used("engines");
  return true;
}

void unload_engines() {
  // Nothing was loaded.
}

bool load_horde_settings() {
  database_stand_in_used("horde settings");
  return true;
}

bool load_rebel_factions() {
  database_stand_in_used("rebel factions");
  return true;
}

void unload_rebel_factions() {
  // Nothing was loaded.
}

bool load_landmarks() {
  database_stand_in_used("landmarks");
  return true;
}

void unload_landmarks() {
  // Nothing was loaded.
}

bool load_resources() {
  database_stand_in_used("resources");
  return true;
}

void unload_resources() {
  // Nothing was loaded.
}

bool load_names() {
  database_stand_in_used("names");
  return true;
}

void unload_names() {
  // Nothing was loaded.
}

bool load_animal_database() {
  database_stand_in_used("animals");
  return true;
}

bool load_character_types() {
  database_stand_in_used("character types");
  return true;
}

void unload_character_types() {
  // Nothing was loaded.
}

uint32_t character_type_count() { return 0; }

bool load_traits() {
  database_stand_in_used("traits");
  return true;
}

void unload_traits() {
  // Nothing was loaded.
}

bool load_ancillaries() {
  database_stand_in_used("ancillaries");
  return true;
}

void unload_ancillaries() {
  // Nothing was loaded.
}

bool load_movement_modifiers() {
  database_stand_in_used("battle-map movement modifiers");
  return true;
}

BUILDING_DB& building_db() {
  static BUILDING_DB database;
  return database;
}

DAYTYPE_DB& daytype_db() {
  static DAYTYPE_DB database;
  return database;
}

bool BUILDING_DB::load() {
  database_stand_in_used("buildings");
  return true;
}

void BUILDING_DB::unload() {
  // Nothing was loaded.
}

bool DAYTYPE_DB::load() {
  database_stand_in_used("day types");
  return true;
}

void DAYTYPE_DB::unload() {
  // Nothing was loaded.
}
