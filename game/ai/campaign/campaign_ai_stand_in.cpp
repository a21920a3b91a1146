#include "game/ai/campaign/campaign_ai_stand_in.h"

AI_REGION_ANALYSER& ai_region_analyser() {
  static AI_REGION_ANALYSER analyser;
  return analyser;
}
