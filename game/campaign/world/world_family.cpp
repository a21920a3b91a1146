// The character records and family links of a description script.
#include "game/campaign/world/world.h"

bool WORLD::read_character_records(SCRIPT_READER& reader, FACTION& faction) {
  (void)reader;
  (void)faction;
  return true;
}

bool WORLD::read_relatives(SCRIPT_READER& reader, FACTION& faction) {
  (void)reader;
  (void)faction;
  return true;
}

void WORLD::check_family_tree(FACTION& faction) { (void)faction; }
