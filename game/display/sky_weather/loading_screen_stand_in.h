// The loading screen and the screen transition, in their least form until
// the effects, sky and weather code draws them: every call records what it
// was asked (which background pair, which picture, which faction, which
// quote text, which transition), and nothing is loaded or drawn.
//
// The loading screen stands between two heavy modes. Its background pair is
// chosen by the loading-screen handler for the target of the change: the
// first open after set_backgrounds shows the first picture, later opens the
// second one (the target's own loading shows it with the progress bar).
//
// LOADING_SCREEN fields, in order:
//   first_background   picture number of the pair's first picture (0..13)
//   second_background  picture number of the pair's second picture
//   first_shown        the first picture has been shown since set_backgrounds
//   is_open            between open and mark_closed
//   shown_picture      the picture on screen: its number + 1, 0 for none;
//                      kept after mark_closed (a later loading screen then
//                      leads in with a transition from it) until cleared
//   background_set     the first picture of the pair the background last
//                      picked from, -1 none
//   background_battle  the background was picked for a battle target
//   background_loaded  between the background's pick and its release
//   faction_picture    faction index of the faction picture, 21 none
//   quote_text         text the quote was chosen with (empty: any quote)
//   quote_chosen       a quote is on the screen
//   logo_picture       picture the logo was set up with, 0 none
//   open_count, advance_count, finish_count, surface_releases,
//   faction_picture_releases, logo_releases   calls so far (tests)
//
// SCREEN_TRANSITION fields, in order:
//   state     1 while a transition is showing, 0 otherwise
//   kind      the transition's kind (the loading screen uses 2)
//   seconds   its length (the loading screen uses 0.8)
//   picture   the picture it leads out of (a shown_picture value)
//   finished  nothing left to show; set at creation here (nothing is drawn),
//             unless hold_transitions is set, then by the caller
//   hold_transitions  test switch: new transitions start unfinished
//   created, released, draws  calls so far (tests)
//
// One instance each: loading_screen(), screen_transition(). Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "game/db/campaign/faction_db.h"

struct LOADING_SCREEN {
  // The pair the next loading screens show: first on the next open, second
  // on the opens after it.
  void set_backgrounds(int32_t first, int32_t second);
  // Shows the loading screen (1024 x 768 layout); does nothing while open.
  void open(bool first_time);
  // One progress step (sound, network poll, redraw).
  void advance();
  // The last progress step; frees the progress bar.
  void finish();
  // The screen is no longer shown; its picture stays until cleared.
  void mark_closed();

  // The background: picks a picture of the pair's set
  // ("/loading_screen_%d.tga"), battle_target set when a battle follows;
  // release frees it.
  void pick_background(bool battle_target);
  void release_background();
  // The faction picture of a faction (its loading logo), and its release.
  void set_faction_picture(int32_t faction);
  void release_faction_picture();
  // The quote, chosen with the caller's text ("quotes.txt" and
  // "descr_quotes_lookup.txt"); clear_quote takes it off the screen.
  void choose_quote(const std::u16string& text);
  void clear_quote();
  // The logo over a picture, and its release.
  void set_logo(int32_t picture);
  void release_logo();
  // Releases the screen's drawing surface.
  void release_surface();

  int32_t first_background = 13;
  int32_t second_background = 13;
  bool first_shown = false;
  bool is_open = false;
  int32_t shown_picture = 0;
  int32_t background_set = -1;
  bool background_battle = false;
  bool background_loaded = false;
  int32_t faction_picture = FACTION_NONE;
  std::u16string quote_text;
  bool quote_chosen = false;
  int32_t logo_picture = 0;
  int32_t open_count = 0;
  int32_t advance_count = 0;
  int32_t finish_count = 0;
  int32_t surface_releases = 0;
  int32_t faction_picture_releases = 0;
  int32_t logo_releases = 0;
};

struct SCREEN_TRANSITION {
  // Starts a transition of a kind and length out of a picture.
  void create(int32_t transition_kind, float length_seconds, int32_t from_picture);
  // True when nothing is left to show.
  bool is_finished() const { return finished; }
  // Draws the transition over the frame (counted only).
  void draw() { ++draws; }
  void release();

  int32_t state = 0;
  int32_t kind = 0;
  float seconds = 0.0f;
  int32_t picture = 0;
  bool finished = true;
  bool hold_transitions = false;
  int32_t created = 0;
  int32_t released = 0;
  int32_t draws = 0;
};

LOADING_SCREEN& loading_screen();
SCREEN_TRANSITION& screen_transition();
// Both back to their state at start (tests).
void loading_screen_reset();
