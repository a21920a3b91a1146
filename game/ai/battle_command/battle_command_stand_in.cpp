#include "game/ai/battle_command/battle_command_stand_in.h"

FORMATION_PREVIEW* formation_preview = nullptr;
AUTO_LINK_UP* auto_link_up = nullptr;
LINK_UP_OUTLINE* link_up_outline = nullptr;
