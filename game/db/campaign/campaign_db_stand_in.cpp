#include "game/db/campaign/campaign_db_stand_in.h"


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
