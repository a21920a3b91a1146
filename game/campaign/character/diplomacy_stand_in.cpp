#include "game/campaign/character/diplomacy_stand_in.h"

#include "game/db/campaign/faction_db.h"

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

int32_t FACTION_DIPLOMACY::attitude(int32_t faction, int32_t other) const {
  if (!inside(faction) || !inside(other)) return 0;
  return static_cast<int32_t>(entries[faction][other][DIPLOMACY_ATTITUDE_WORD]);
}

bool FACTION_DIPLOMACY::has_treaty_flag(int32_t faction, int32_t other) const {
  if (!inside(faction) || !inside(other)) return true;
  return (entries[faction][other][DIPLOMACY_TREATY_WORD] & 1u) != 0;
}

void FACTION_DIPLOMACY::init_from_attitudes() {
  FACTION_DB& factions = faction_db();
  const int32_t rows = static_cast<int32_t>(factions.attitude_rows());
  for (int32_t from = 0; from < rows && inside(from); ++from) {
    for (int32_t to = 0; to < rows && inside(to); ++to) {
      const FACTION_ATTITUDE& pair = factions.attitude(from, to);
      entries[from][to][DIPLOMACY_ATTITUDE_WORD] = static_cast<uint32_t>(pair.core_attitude);
      int32_t stance = DIPLOMACY_STANCE_NEUTRAL;
      if (pair.relationship < DIPLOMACY_STANCE_NEUTRAL) stance = DIPLOMACY_STANCE_ALLIED;
      if (pair.relationship > DIPLOMACY_STANCE_NEUTRAL) stance = DIPLOMACY_STANCE_WAR;
      entries[from][to][DIPLOMACY_STANCE_WORD] = static_cast<uint32_t>(stance);
    }
  }
}

uint32_t FACTION_DIPLOMACY::treaty_flags(int32_t faction, int32_t other) const {
  return inside(faction) && inside(other) ? entries[faction][other][DIPLOMACY_TREATY_WORD] & 0xFFu : 0u;
}

uint32_t FACTION_DIPLOMACY::proposal_flags(int32_t faction, int32_t other) const {
  return inside(faction) && inside(other) ? entries[faction][other][DIPLOMACY_PROPOSAL_WORD] & 0xFFu : 0u;
}

void FACTION_DIPLOMACY::set_treaty_flags(int32_t faction, int32_t other, uint32_t flags) {
  if (!inside(faction) || !inside(other)) return;
  uint32_t& word = entries[faction][other][DIPLOMACY_TREATY_WORD];
  word = (word & ~0xFFu) | (flags & 0xFFu);
}

void FACTION_DIPLOMACY::set_proposal_flags(int32_t faction, int32_t other, uint32_t flags) {
  if (!inside(faction) || !inside(other)) return;
  uint32_t& word = entries[faction][other][DIPLOMACY_PROPOSAL_WORD];
  word = (word & ~0xFFu) | (flags & 0xFFu);
}

// Payments
int32_t FACTION_DIPLOMACY::tribute(int32_t faction, int32_t other) const {
  if (!inside(faction) || !inside(other)) return 0;
  return static_cast<int32_t>(entries[other][faction][DIPLOMACY_TRIBUTE_WORD]);
}

int32_t FACTION_DIPLOMACY::one_off_payment(int32_t faction, int32_t other) const {
  if (!inside(faction) || !inside(other)) return 0;
  return static_cast<int32_t>(entries[other][faction][DIPLOMACY_ONE_OFF_WORD]);
}

int32_t FACTION_DIPLOMACY::battles_won(int32_t faction, int32_t other) const {
  if (!inside(faction) || !inside(other)) return 0;
  return static_cast<int32_t>(entries[faction][other][DIPLOMACY_BATTLES_WON_WORD]);
}

void FACTION_DIPLOMACY::count_battle_won(int32_t faction, int32_t other) {
  if (inside(faction) && inside(other)) ++entries[faction][other][DIPLOMACY_BATTLES_WON_WORD];
}
