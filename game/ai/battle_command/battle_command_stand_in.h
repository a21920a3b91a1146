// The battle AI's objects a battlefield owns, in their least form until the
// battle AI is built (game/util/battlefield_object.h): the formation-preview
// object, the automatic link-up object (created and started at open, stopped
// and deleted at close) and its outline display ("data/textures/#al_outline.tga").
// Made by the battlefield open and deleted by its close (null between).
// Main thread only.
#pragma once

#include "game/util/battlefield_object.h"

BATTLEFIELD_OBJECT_STAND_IN(FORMATION_PREVIEW);
BATTLEFIELD_OBJECT_STAND_IN(AUTO_LINK_UP);
BATTLEFIELD_OBJECT_STAND_IN(LINK_UP_OUTLINE);

extern FORMATION_PREVIEW* formation_preview;
extern AUTO_LINK_UP* auto_link_up;
extern LINK_UP_OUTLINE* link_up_outline;
