#include "game/display/campaign_map/aerial_map_stand_in.h"

bool load_aerial_map_bases() {
  return true;
}

void unload_aerial_map_bases() {
  // Nothing was loaded.
}

void init_aerial_map_components() {}

void unload_aerial_map_components() {
  // Nothing was loaded.
}

int32_t aerial_base_index(const char*) { return -1; }
