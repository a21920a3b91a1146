// The campaign block's list of diplomatic attitudes, in its least form: an
// empty DIPLOMATIC_ATTITUDE_LIST that notes its construction and destruction
// in the block trace (game/util/block_trace.h). The growable array of
// DIPLOMATIC_ATTITUDE entries (empty, capacity 8) replaces it here when
// diplomacy is built. Main thread only.
#pragma once

#include "game/util/block_trace.h"

BLOCK_MEMBER_STAND_IN(DIPLOMATIC_ATTITUDE_LIST);
