// CAMPAIGN_SPRITE_STORE: the campaign map's position and vegetation sprite
// store, in its least form (game/util/battlefield_object.h): the
// campaign-map handler's open makes it, its close deletes it, every frame
// runs its frame pass. campaign_sprite_store is null between.
// Main thread only.
#pragma once

#include "game/util/battlefield_object.h"

BATTLEFIELD_OBJECT_STAND_IN(CAMPAIGN_SPRITE_STORE);

extern CAMPAIGN_SPRITE_STORE* campaign_sprite_store;
