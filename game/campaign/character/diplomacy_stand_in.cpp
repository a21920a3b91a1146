#include "game/campaign/character/diplomacy_stand_in.h"

namespace {

bool inside(int32_t index) { return index >= 0 && index < 21; }

}  // namespace

FACTION_DIPLOMACY::FACTION_DIPLOMACY() : entries() {
  for (auto& row : entries) {
    for (auto& entry : row) entry[DIPLOMACY_STANCE_WORD] = DIPLOMACY_STANCE_NEUTRAL;
  }
}

int32_t FACTION_DIPLOMACY::stance(int32_t faction, int32_t other) const {
  if (!inside(faction) || !inside(other)) return DIPLOMACY_STANCE_NEUTRAL;
  return static_cast<int32_t>(entries[faction][other][DIPLOMACY_STANCE_WORD]);
}

void FACTION_DIPLOMACY::set_stance(int32_t faction, int32_t other, int32_t value) {
  if (inside(faction) && inside(other)) entries[faction][other][DIPLOMACY_STANCE_WORD] = static_cast<uint32_t>(value);
}
