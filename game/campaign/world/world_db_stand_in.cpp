#include "game/campaign/world/world_db_stand_in.h"

bool load_solar_system() {
  return true;
}

void unload_solar_system() {
  // Nothing was loaded.
}

bool load_climates() {
  return true;
}

void unload_climates() {
  // Nothing was loaded.
}
