// The battle's objectives in the battle block, in their least form: an empty
// BATTLE_OBJECTIVES that notes its construction and destruction in the block
// trace (game/util/block_trace.h). The chunked array of objective records
// replaces it here, under the same name. Main thread only.
#pragma once

#include "game/util/block_trace.h"

BLOCK_MEMBER_STAND_IN(BATTLE_OBJECTIVES);
