// The interface singletons of the front-end block, in their least form:
// empty classes that note their construction and destruction in the block
// trace (game/util/block_trace.h). The real classes replace them here, under
// the same names.
//   PREFERENCES_TARGET  the shortcut target named "preferences"
//   UI_MANAGER          the UI manager
//   UI_CARD_MANAGER     the card strip (shortcut target "card_manager")
//   UI_MESSAGE_HANDLER  the message handler
// Main thread only.
#pragma once

#include "game/util/block_trace.h"

BLOCK_MEMBER_STAND_IN(PREFERENCES_TARGET);
BLOCK_MEMBER_STAND_IN(UI_MANAGER);
BLOCK_MEMBER_STAND_IN(UI_CARD_MANAGER);
BLOCK_MEMBER_STAND_IN(UI_MESSAGE_HANDLER);
