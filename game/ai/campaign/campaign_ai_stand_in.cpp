#include "game/ai/campaign/campaign_ai_stand_in.h"

AI_REGION_ANALYSER& ai_region_analyser() {
  static AI_REGION_ANALYSER analyser;
  return analyser;
}

AI_CAMPAIGN_RESOURCES& ai_campaign_resources() {
  static AI_CAMPAIGN_RESOURCES resources;
  return resources;
}

AI_CAMPAIGN& ai_campaign() {
  static AI_CAMPAIGN campaign_ai;
  return campaign_ai;
}
