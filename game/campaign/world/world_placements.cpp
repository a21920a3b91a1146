// The map placements of a description script: landmarks, resources,
// villages, ports, sieges and region blocks.
#include "game/campaign/world/world.h"

bool WORLD::read_landmarks_and_resources(SCRIPT_READER& reader) {
  (void)reader;
  return true;
}

bool WORLD::settle_regions(SCRIPT_READER& reader, std::vector<ARMY*>& sieging_armies) {
  (void)reader;
  (void)sieging_armies;
  return true;
}

bool WORLD::read_region_sections(SCRIPT_READER& reader) {
  (void)reader;
  return true;
}
