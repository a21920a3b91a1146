// The world map (tiles, regions, the map built from the map images) as a
// member of the campaign block, in its least form: an empty WORLD_MAP that
// notes its construction and destruction in the block trace
// (game/util/block_trace.h). The real world map replaces it here, under the
// same name. Main thread only.
#pragma once

#include "game/util/block_trace.h"

BLOCK_MEMBER_STAND_IN(WORLD_MAP);
