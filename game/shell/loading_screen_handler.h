// LOADING_SCREEN_HANDLER: the top-level handler that stands between two heavy
// modes. Every change to the battle, the battle-map view, the campaign map,
// a real-time movie, the editors or the front end goes through it by
// goto_loading_screen: it shows the loading screen (background, quote, an
// optional faction picture, an optional screen transition) for a few frames
// and then makes its target pending; the target's own open goes on drawing
// the same loading screen with its progress bar.
//
// Fields, in order:
//   target      the handler to switch to; null once handed over
//   countdown   frames to wait after the transition is over: 3 at open, -1
//               after the hand-over (later updates do nothing)
//   value       faction whose loading logo is shown as the faction picture;
//               21 (no faction) for none, which almost every caller passes
//   text        the caller's text (empty for none), for the quote choice
//   transition  a screen transition is shown: set by choose_display_mode
//               when the display mode stays, and by open when the loading
//               screen still holds the picture of the previous one
//
// Background pairs by target kind (first shown here, second by the target's
// own loading): battle and battle-map view 0/1, campaign map 2/3, real-time
// movie 4/5, editors' set-up 6/7, editor 8/9, front end 10/11, any other
// handler 13/13.
//
// One instance for the whole run, made on first use and destroyed at exit.
// Main thread only.
#pragma once

#include <cstdint>

#include "game/db/campaign/faction_db.h"
#include "game/shell/main_loop.h"
#include "zi_dudi/core/unistring.h"

// What a handler is to the loading screen: picks the background pair and
// whether the display mode is the battle one.
enum LOADING_TARGET_KIND : int32_t {
  LOADING_TARGET_BATTLE = 0,
  LOADING_TARGET_MAP_VIEW = 1,
  LOADING_TARGET_CAMPAIGN = 2,
  LOADING_TARGET_MOVIE = 3,         // the real-time-movie handler
  LOADING_TARGET_EDITOR_SETUP = 4,  // the editors' set-up handler
  LOADING_TARGET_EDITOR = 5,        // the editor handler
  LOADING_TARGET_FRONT_END = 6,
  LOADING_TARGET_OTHER = 7,
};

// Frames the loading screen stays after its transition.
constexpr int32_t LOADING_SCREEN_COUNTDOWN = 3;
// The loading screen's transition: kind 2, 0.8 seconds.
constexpr int32_t LOADING_TRANSITION_KIND = 2;
constexpr float LOADING_TRANSITION_SECONDS = 0.8f;

class LOADING_SCREEN_HANDLER : public HANDLER {
 public:
  LOADING_SCREEN_HANDLER() = default;

  // Stores the call's values, hands the background pair of the target's kind
  // to the loading screen and makes this handler pending. text null: none.
  void go_to(HANDLER* next, const UNISTRING* caller_text, int32_t faction);

  void open() override;
  void close() override;
  bool acquire_display_resources() override;
  void release_display_resources() override;
  void render() override;
  void choose_display_mode() override;
  void update() override;
  void mouse_event(uint32_t, uintptr_t, intptr_t) override {}
  void key_event(int32_t, int32_t) override {}
  void char_event(int32_t, int32_t) override {}

  HANDLER* target = nullptr;
  int32_t countdown = 0;
  int32_t value = FACTION_NONE;
  UNISTRING text;
  uint8_t transition = 0;
};

// The one loading-screen handler.
HANDLER* get_loading_screen_handler();
// The handler the loading-screen handler leads to (null for any other
// handler, or once handed over); read by pending_loading_screen_target.
HANDLER* loading_screen_target(HANDLER* loading_screen);

// Makes the loading screen pending on its way to target (see go_to).
void goto_loading_screen(HANDLER* target, const UNISTRING* text, int32_t value);

// The kind of a handler: the battle, campaign and front-end handlers by their
// program-wide pointers, the others as registered by their owners; any other
// handler (and null) is LOADING_TARGET_OTHER.
LOADING_TARGET_KIND loading_target_kind(const HANDLER* handler);
// Registers the handler of a kind that has no program-wide pointer of its own
// (the map view, the real-time movie, the editors); null unregisters.
void register_loading_target(LOADING_TARGET_KIND kind, HANDLER* handler);
// The background pair of a kind.
void loading_background_pair(LOADING_TARGET_KIND kind, int32_t& first, int32_t& second);

// Loading screens opened since the program started.
extern int32_t loading_screens_shown;
