#include "game/shell/loading_screen_handler.h"

#include <string>

#include "game/display/render_core/display_manager_stand_in.h"
#include "game/display/sky_weather/loading_screen_stand_in.h"
#include "game/shell/static_blocks.h"

int32_t loading_screens_shown = 0;

namespace {

// Handlers registered for the kinds without a program-wide pointer.
HANDLER* registered_targets[LOADING_TARGET_OTHER] = {};

std::u16string text_of(const UNISTRING& text) { return std::u16string(text.chars(), text.length()); }

// The battle resolution and colour depth are used for these targets.
bool is_battle_like(LOADING_TARGET_KIND kind) {
  return kind == LOADING_TARGET_BATTLE || kind == LOADING_TARGET_MAP_VIEW || kind == LOADING_TARGET_MOVIE ||
         kind == LOADING_TARGET_EDITOR_SETUP;
}

}  // namespace

LOADING_TARGET_KIND loading_target_kind(const HANDLER* handler) {
  if (handler == nullptr) return LOADING_TARGET_OTHER;
  for (int32_t kind = 0; kind < LOADING_TARGET_OTHER; ++kind) {
    if (registered_targets[kind] == handler) return static_cast<LOADING_TARGET_KIND>(kind);
  }
  if (handler == get_battle_handler()) return LOADING_TARGET_BATTLE;
  if (handler == get_strategy_handler()) return LOADING_TARGET_CAMPAIGN;
  if (handler == get_front_end_handler()) return LOADING_TARGET_FRONT_END;
  return LOADING_TARGET_OTHER;
}

void register_loading_target(LOADING_TARGET_KIND kind, HANDLER* handler) {
  if (kind < 0 || kind >= LOADING_TARGET_OTHER) return;
  registered_targets[kind] = handler;
}

void loading_background_pair(LOADING_TARGET_KIND kind, int32_t& first, int32_t& second) {
  switch (kind) {
    case LOADING_TARGET_BATTLE:
    case LOADING_TARGET_MAP_VIEW:
      first = 0;
      break;
    case LOADING_TARGET_CAMPAIGN:
      first = 2;
      break;
    case LOADING_TARGET_MOVIE:
      first = 4;
      break;
    case LOADING_TARGET_EDITOR_SETUP:
      first = 6;
      break;
    case LOADING_TARGET_EDITOR:
      first = 8;
      break;
    case LOADING_TARGET_FRONT_END:
      first = 10;
      break;
    default:
      first = 13;
      second = 13;
      return;
  }
  second = first + 1;
}

void LOADING_SCREEN_HANDLER::go_to(HANDLER* next, const UNISTRING* caller_text, int32_t faction) {
  value = faction;
  text = caller_text != nullptr ? *caller_text : UNISTRING();
  int32_t first = 13, second = 13;
  loading_background_pair(loading_target_kind(next), first, second);
  loading_screen().set_backgrounds(first, second);
  target = next;
  set_pending_handler(this);
}

void LOADING_SCREEN_HANDLER::open() {
  if (loading_screen().shown_picture != 0) transition = 1;
  countdown = LOADING_SCREEN_COUNTDOWN;
  loading_screen().choose_quote(text_of(text));
  ++loading_screens_shown;
}

void LOADING_SCREEN_HANDLER::close() {
  loading_screen().clear_quote();
  loading_screen().shown_picture = 0;
  target = nullptr;
}

bool LOADING_SCREEN_HANDLER::acquire_display_resources() {
  DISPLAY_MANAGER& display = display_manager();
  display.reset_lights();
  display.clear_render_lists();
  LOADING_SCREEN& screen = loading_screen();
  screen.pick_background(loading_target_kind(target) == LOADING_TARGET_BATTLE);
  if (value != FACTION_NONE) screen.set_faction_picture(value);
  screen.open(true);
  screen.set_logo(screen.shown_picture);
  if (transition)
    screen_transition().create(LOADING_TRANSITION_KIND, LOADING_TRANSITION_SECONDS, screen.shown_picture);
  // The fonts and the display texture table come with the UI framework and
  // the render core; with neither built there is nothing to load, so the
  // texture-load result is success.
  return true;
}

void LOADING_SCREEN_HANDLER::release_display_resources() {
  LOADING_SCREEN& screen = loading_screen();
  screen.release_background();
  if (value != FACTION_NONE) screen.release_faction_picture();
  screen.release_logo();
  screen.mark_closed();
  if (transition) screen_transition().release();
  screen.release_surface();
}

void LOADING_SCREEN_HANDLER::render() {
  if (transition) screen_transition().draw();
}

void LOADING_SCREEN_HANDLER::choose_display_mode() {
  bool battle_like = is_battle_like(loading_target_kind(target));
  transition = use_preferred_display_mode(battle_like ? 1 : 0) == 0 ? 1 : 0;
}

void LOADING_SCREEN_HANDLER::update() {
  bool waited = !transition || screen_transition().is_finished();
  if (!waited || countdown < 0) return;
  if (countdown > 0) {
    --countdown;
    return;
  }
  HANDLER* next = target;
  target = nullptr;
  countdown = -1;
  set_pending_handler(next);
}

namespace {

LOADING_SCREEN_HANDLER& the_handler() {
  static LOADING_SCREEN_HANDLER handler;
  return handler;
}

}  // namespace

HANDLER* get_loading_screen_handler() { return &the_handler(); }

HANDLER* loading_screen_target(HANDLER* loading_screen_handler) {
  if (loading_screen_handler != &the_handler()) return nullptr;
  return the_handler().target;
}

void goto_loading_screen(HANDLER* target, const UNISTRING* text, int32_t value) {
  the_handler().go_to(target, text, value);
}
