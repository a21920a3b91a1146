#include "game/ui/battle/subtitles_panel_stand_in.h"

SUBTITLES_PANEL::SUBTITLES_PANEL() {}

void SUBTITLES_PANEL::reset() { ++reset_count; }
