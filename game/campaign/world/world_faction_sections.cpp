// The faction sections of a description script: factions, their
// characters and armies.
#include "game/campaign/world/world.h"

bool WORLD::read_faction_sections(SCRIPT_READER& reader, std::vector<ARMY*>& sieging_armies) {
  (void)reader;
  (void)sieging_armies;
  return true;
}

bool WORLD::read_characters(SCRIPT_READER& reader, FACTION& faction, std::vector<ARMY*>& sieging_armies) {
  (void)reader;
  (void)faction;
  (void)sieging_armies;
  return true;
}

ARMY* WORLD::read_army(SCRIPT_READER& reader, CHARACTER& character, int32_t character_type,
                       std::vector<ARMY*>& sieging_armies, int32_t sub_faction) {
  (void)reader;
  (void)character;
  (void)character_type;
  (void)sieging_armies;
  (void)sub_faction;
  return nullptr;
}
