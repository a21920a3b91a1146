// The attitude lines of a description script.
#include "game/campaign/world/world.h"

bool WORLD::read_core_attitudes(SCRIPT_READER& reader) {
  (void)reader;
  return true;
}

bool WORLD::read_faction_relationships(SCRIPT_READER& reader) {
  (void)reader;
  return true;
}
