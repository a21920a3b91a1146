#include "game/display/sky_weather/campaign_effects_stand_in.h"

uint32_t CAMPAIGN_EFFECT_LIST::clears = 0;
