// TEXT_DRAWABLE: a text drawn over a mode's frame with one UI font, in its
// least form (game/util/battlefield_object.h): the campaign-map handler's
// acquire makes one with the third UI font and adds it to list A, its
// release deletes it. campaign_text_drawable is null between.
// Main thread only.
#pragma once

#include "game/util/battlefield_object.h"

BATTLEFIELD_OBJECT_STAND_IN(TEXT_DRAWABLE);

extern TEXT_DRAWABLE* campaign_text_drawable;
