#include "game/campaign/world/world_db_stand_in.h"

#include "game/shell/database_loader.h"

bool load_solar_system() {
  database_stand_in_used("solar system");
  return true;
}

void unload_solar_system() {
  // Nothing was loaded.
}

bool load_climates() {
  database_stand_in_used("climates");
  return true;
}

void unload_climates() {
  // Nothing was loaded.
}

bool load_triumphs() {
  database_stand_in_used("triumphs");
  return true;
}
