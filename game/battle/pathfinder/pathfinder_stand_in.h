// The battle's path-finding singletons, in their least form: empty classes
// in the battle block that note their construction and destruction in the
// block trace (game/util/block_trace.h). The real classes replace them here,
// under the same names.
//   PATHFINDER                 the battle path-finder
//   BATTLE_PATH_INTERFACE      the path-finding object with a two-operation interface
//   BATTLE_MOVEMENT_MODIFIERS  the path-finding object holding the climate's movement modifiers
// Main thread only.
#pragma once

#include "game/util/block_trace.h"

BLOCK_MEMBER_STAND_IN(PATHFINDER);
BLOCK_MEMBER_STAND_IN(BATTLE_PATH_INTERFACE);
BLOCK_MEMBER_STAND_IN(BATTLE_MOVEMENT_MODIFIERS);
