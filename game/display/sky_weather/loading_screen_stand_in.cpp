#include "game/display/sky_weather/loading_screen_stand_in.h"

namespace {

LOADING_SCREEN the_loading_screen;
SCREEN_TRANSITION the_transition;

}  // namespace

void LOADING_SCREEN::set_backgrounds(int32_t first, int32_t second) {
  first_background = first;
  second_background = second;
  first_shown = false;
}

void LOADING_SCREEN::open(bool) {
  if (is_open) return;
  int32_t picture = first_shown ? second_background : first_background;
  first_shown = true;
  is_open = true;
  shown_picture = picture + 1;
  ++open_count;
}

void LOADING_SCREEN::advance() { ++advance_count; }

void LOADING_SCREEN::finish() { ++finish_count; }

void LOADING_SCREEN::mark_closed() { is_open = false; }

void LOADING_SCREEN::pick_background(bool battle_target) {
  background_set = first_background;
  background_battle = battle_target;
  background_loaded = true;
}

void LOADING_SCREEN::release_background() { background_loaded = false; }

void LOADING_SCREEN::set_faction_picture(int32_t faction) { faction_picture = faction; }

void LOADING_SCREEN::release_faction_picture() {
  faction_picture = FACTION_NONE;
  ++faction_picture_releases;
}

void LOADING_SCREEN::choose_quote(const std::u16string& text) {
  quote_text = text;
  quote_chosen = true;
}

void LOADING_SCREEN::clear_quote() {
  quote_text.clear();
  quote_chosen = false;
}

void LOADING_SCREEN::set_logo(int32_t picture) { logo_picture = picture; }

void LOADING_SCREEN::release_logo() {
  logo_picture = 0;
  ++logo_releases;
}

void LOADING_SCREEN::release_surface() { ++surface_releases; }

void SCREEN_TRANSITION::create(int32_t transition_kind, float length_seconds, int32_t from_picture) {
  kind = transition_kind;
  seconds = length_seconds;
  picture = from_picture;
  state = 1;
  finished = !hold_transitions;
  ++created;
}

void SCREEN_TRANSITION::release() {
  state = 0;
  finished = true;
  ++released;
}

LOADING_SCREEN& loading_screen() { return the_loading_screen; }

SCREEN_TRANSITION& screen_transition() { return the_transition; }

void loading_screen_reset() {
  the_loading_screen = LOADING_SCREEN();
  the_transition = SCREEN_TRANSITION();
}
