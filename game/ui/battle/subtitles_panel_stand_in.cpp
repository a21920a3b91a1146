#include "game/ui/battle/subtitles_panel_stand_in.h"

#include "game/util/step_trace.h"

SUBTITLES_PANEL::SUBTITLES_PANEL() {}

void SUBTITLES_PANEL::reset() { ++reset_count; }

void SUBTITLES_PANEL::load_set(int32_t set, const char* text_file, const char* lookup_file) {
  step_trace_note("SUBTITLES_PANEL::load_set");
  sets.push_back(LOADED_SET{set, text_file != nullptr ? text_file : "", lookup_file != nullptr ? lookup_file : ""});
}

void SUBTITLES_PANEL::choose_for_movie(const UNISTRING& path) {
  step_trace_note("SUBTITLES_PANEL::choose_for_movie");
  movie_path = path;
  video_position = 0;
}

void SUBTITLES_PANEL::release_display_objects() {
  step_trace_note("SUBTITLES_PANEL::release_display_objects");
  ++display_releases;
}

ADVISOR_BATTLE_STATE* advisor_battle_state = nullptr;

const char* BATTLE_UI::create_panel(const char* name) {
  step_trace_note("BATTLE_UI::create_panel");
  panel = name;
  return name;
}

void BATTLE_UI::register_drawables() { step_trace_note("BATTLE_UI::register_drawables"); }

void BATTLE_UI::set_up_advisor(int32_t) {
  step_trace_note("BATTLE_UI::set_up_advisor");
  ++advisor_setups;
}

BATTLE_UI& get_battle_ui() {
  static BATTLE_UI ui;
  return ui;
}

int32_t UI_ADVISOR::resets = 0;
int32_t UI_ADVISOR::last_reset_value = -1;

void UI_ADVISOR::reset(int32_t value) {
  ++resets;
  last_reset_value = value;
}
