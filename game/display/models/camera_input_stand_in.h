// The camera key bindings of the front-end block (shortcut target "camera"),
// in their least form: an empty CAMERA_INPUT that notes its construction and
// destruction in the block trace (game/util/block_trace.h). The real camera
// input replaces it here, under the same name. Main thread only.
#pragma once

#include "game/util/block_trace.h"

BLOCK_MEMBER_STAND_IN(CAMERA_INPUT);
