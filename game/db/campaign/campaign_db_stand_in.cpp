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

bool load_character_types() {
  return true;
}

void unload_character_types() {
  // Nothing was loaded.
}

uint32_t character_type_count() { return 0; }
