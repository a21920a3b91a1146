#include "game/ui/battle/subtitles_panel_stand_in.h"

SUBTITLES_PANEL::SUBTITLES_PANEL() { enabled = 1; }

void SUBTITLES_PANEL::reset() { ++reset_count; }

void SUBTITLES_PANEL::load_set(int32_t set, const char* text_file, const char* lookup_file) {
  if (set < 1 || set > SUBTITLE_SET_COUNT) return;
  sets[set - 1] = SUBTITLE_SET_FILES{text_file != nullptr ? text_file : "", lookup_file != nullptr ? lookup_file : ""};
}

void SUBTITLES_PANEL::choose_for_movie(const UNISTRING& path) {
  movie_path = path;
  video_position = 0;
}
