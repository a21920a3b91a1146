// The display singletons of the static blocks, in their least form: empty
// classes that note their construction and destruction in the block trace
// (game/util/block_trace.h). The real classes replace them here, under the
// same names.
//   CHARACTER_DISPLAY     campaign character figures (campaign block)
//   DEAD_PERSON_RENDERER  the store of dead bodies (battle block)
//   WAYPOINT_DISPLAY      battle waypoints and markers (front-end block)
// Main thread only.
#pragma once

#include "game/util/block_trace.h"

BLOCK_MEMBER_STAND_IN(CHARACTER_DISPLAY);
BLOCK_MEMBER_STAND_IN(DEAD_PERSON_RENDERER);
BLOCK_MEMBER_STAND_IN(WAYPOINT_DISPLAY);
