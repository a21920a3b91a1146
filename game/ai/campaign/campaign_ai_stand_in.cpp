#include "game/ai/campaign/campaign_ai_stand_in.h"

AI_REGION_ANALYSER& ai_region_analyser() {
  static AI_REGION_ANALYSER analyser;
  return analyser;
}

// ---- f26econ: income bonus ----
namespace {
int32_t income_bonuses[21] = {};
}

int32_t ai_faction_income_bonus(int32_t faction) {
  return faction >= 0 && faction < 21 ? income_bonuses[faction] : 0;
}

void set_ai_faction_income_bonus(int32_t faction, int32_t bonus) {
  if (faction >= 0 && faction < 21) income_bonuses[faction] = bonus;
}
// ---- end f26econ ----
