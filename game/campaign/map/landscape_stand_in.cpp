#include "game/campaign/map/landscape_stand_in.h"

bool load_landscape_features() {
  return true;
}

void unload_landscape_features() {
  // Nothing was loaded.
}

bool load_ambient_settlements(int32_t pass) {
  (void)pass;
  return true;
}

void set_terrain_generation_block(void* terrain) { (void)terrain; }
