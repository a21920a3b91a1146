#include "game/campaign/map/landscape_stand_in.h"

#include "game/shell/database_loader.h"

bool load_landscape_features() {
  database_stand_in_used("landscape features");
  return true;
}

void unload_landscape_features() {
  // Nothing was loaded.
}

bool load_ambient_settlements(int32_t pass) {
  (void)pass;
  database_stand_in_used("ambient settlements");
  return true;
}

void set_terrain_generation_block(void* terrain) { (void)terrain; }

bool load_terrain_generation() {
  database_stand_in_used("battlefield terrain generation");
  return true;
}

void unload_terrain_generation() {
  // Nothing was loaded.
}
