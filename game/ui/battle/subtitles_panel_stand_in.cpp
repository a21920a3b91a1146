#include "game/ui/battle/subtitles_panel_stand_in.h"

#include "game/shell/database_loader.h"

SUBTITLES_PANEL::SUBTITLES_PANEL() { database_stand_in_used("subtitles panel"); }

void SUBTITLES_PANEL::reset() { ++reset_count; }
