// Starting and ending games and the static blocks' handler pointers are
// built: game_start.h and static_blocks.h. This header stays for the files
// that still include it by this name.
#pragma once

#include "game/front_end/front_end_flags_stand_in.h"
#include "game/shell/game_session.h"
#include "game/shell/game_setup.h"
#include "game/shell/game_start.h"
#include "game/shell/static_blocks.h"
