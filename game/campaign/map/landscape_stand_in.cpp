#include "game/campaign/map/landscape_stand_in.h"

void unload_landscape_features() {
  // Nothing was loaded.
}

void set_terrain_generation_block(void* terrain) { (void)terrain; }
