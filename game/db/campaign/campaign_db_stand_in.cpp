#include "game/db/campaign/campaign_db_stand_in.h"


bool load_event_images(const char* file_name) {
  (void)file_name;
  return true;
}

void unload_event_images() {
  // Nothing was loaded.
}

bool load_projectiles() {
  return true;
}

void unload_projectiles() {
  // Nothing was loaded.
}

bool load_mounts() {
  return true;
}

void unload_mounts() {
  // Nothing was loaded.
}

bool load_engines() {
  return true;
}

void unload_engines() {
  // Nothing was loaded.
}

bool load_horde_settings() {
  return true;
}

bool load_rebel_factions() {
  return true;
}

void unload_rebel_factions() {
  // Nothing was loaded.
}

bool load_landmarks() {
  return true;
}

void unload_landmarks() {
  // Nothing was loaded.
}

bool load_resources() {
  return true;
}

void unload_resources() {
  // Nothing was loaded.
}

bool load_names() {
  return true;
}

void unload_names() {
  // Nothing was loaded.
}

const char* NAMES_DB::name_text(int32_t kind, int32_t faction, int32_t position) const {
  (void)kind;
  (void)faction;
  (void)position;
  return nullptr;
}

void NAMES_DB::draw_name(int32_t faction, bool male, int32_t* forename, int32_t* surname) {
  (void)faction;
  (void)male;
  *forename = -1;
  *surname = -1;
}

uint32_t NAMES_DB::count(int32_t kind, int32_t faction) const {
  (void)kind;
  (void)faction;
  return 0;
}

NAMES_DB& names_db() {
  static NAMES_DB database;
  return database;
}
