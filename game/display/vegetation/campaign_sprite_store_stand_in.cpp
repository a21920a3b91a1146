#include "game/display/vegetation/campaign_sprite_store_stand_in.h"

CAMPAIGN_SPRITE_STORE* campaign_sprite_store = nullptr;
