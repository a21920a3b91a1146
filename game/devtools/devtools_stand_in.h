// Developer tools in their least form, until real-time movies and the
// developer console are built: the key-hook list (empty unless a test
// registers a hook), the debug text font and rings, the real-time movie
// handler's sprite job, the console command list and the screen grabber.
//
// KEY_RECORD: one key event as the hooks see it.
//   event  - the handler key event word (kind 0 down, 1 up, 2 down with Alt, and flags)
//   key    - the library's key number
//
// KEY_HOOK: a developer key hook; notify sees every key-down, offer may take
// a key (true: consumed).
//
// TEXT_LINE_RING fields, in order:
//   visible - non-zero while the ring is shown
//   lines   - the texts added since the last clear
//
// SPRITE_JOB (the real-time movie handler's sprite job), in order:
//   flag, model_name, second_flag, text (empty for none), faction,
//   third_flag, fourth_flag, sprite_root, field_of_view
//
// DEV_CONSOLE (the developer console's switches), in order:
//   command_mode   - the command mode word: 1 battle, 2 campaign map, 0 none
//   ai_enabled, overridden_faction, ai_override - the AI switches (on, 21,
//                    off at start and after every description read's reset)
//   battle_clock   - battle ticks accumulate while on (on at start; a
//                    console command toggles it)
//   replay_camera  - the replay camera is on (as the option movie_cam)
//   camera_switch  - the console's camera switch (off at start)
//   unit_size_bounds_off - flipped by the console command "toggle_pr": unit
//                    creation then skips the 0.33 / 4.0 soldier-count bounds
//                    of a unit's type (off at start)
//   halt_turn_end  - computer factions never end their turns while on (off)
//   stop_faction   - automatic turn ending stops before this faction's turn
//                    (21 none)
//
// MOVIE_MODEL_STORE: the real-time movies' models in a battle: resets,
// display set-ups and releases, frames and closes so far, and the time the
// last frame was given.
//
// State: the hook list and its off switch, the debug font's acquire count,
// the rings on screen, the movie handler. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/util/handler.h"

struct KEY_RECORD {
  int32_t event;
  int32_t key;
};

class KEY_HOOK {
 public:
  virtual ~KEY_HOOK() = default;
  virtual void notify(const KEY_RECORD& record) = 0;
  virtual bool offer(const KEY_RECORD& record) = 0;
};

// The key whose key-down the hooks are not told about (the library's key 52).
constexpr int32_t KEY_HOOKS_SILENT_KEY = 52;

// Hooks in registration order; removal of a hook not registered does nothing.
void key_hooks_register(KEY_HOOK* hook);
void key_hooks_remove(KEY_HOOK* hook);
void key_hooks_set_off(bool off);
// Every hook, last registered first, sees the record unless the hooks are off
// or the key is KEY_HOOKS_SILENT_KEY.
void key_hooks_notify(const KEY_RECORD& record);
// Hooks in registration order; true when one consumed the key.
bool key_hooks_offer(const KEY_RECORD& record);

// The debug text font's device resources.
void debug_font_acquire();
void debug_font_release();
int32_t debug_font_acquired_count();

struct TEXT_LINE_RING {
  uint8_t visible = 0;
  std::vector<std::string> lines;
  void clear() { lines.clear(); }
  void add_text(const std::string& text) { lines.push_back(text); }
};

// Adds or removes a ring from the on-screen debug text.
void debug_text_add_ring(TEXT_LINE_RING* ring);
void debug_text_remove_ring(TEXT_LINE_RING* ring);
bool debug_text_has_ring(const TEXT_LINE_RING* ring);

struct SPRITE_JOB {
  int32_t flag = 0;
  std::string model_name;
  bool second_flag = false;
  std::string text;
  int32_t faction = 21;
  bool third_flag = false;
  bool fourth_flag = false;
  bool sprite_root = false;
  float field_of_view = 1.0f;
};

// The real-time movie handler: plays nothing yet; its sprite job is kept and
// each of its operations is counted (the sprite script of the shell calls
// open, acquire, release and close once per line).
class RTM_HANDLER : public QUIET_HANDLER {
 public:
  void set_sprite_job(const SPRITE_JOB& job);
  void open() override { ++open_count; }
  void close() override { ++close_count; }
  bool acquire_display_resources() override {
    ++acquire_count;
    return true;
  }
  void release_display_resources() override { ++release_count; }
  void update() override { request_quit(); }

  std::vector<SPRITE_JOB> sprite_jobs;
  int32_t open_count = 0;
  int32_t close_count = 0;
  int32_t acquire_count = 0;
  int32_t release_count = 0;
};

RTM_HANDLER& rtm_handler();

struct DEV_CONSOLE {
  void toggle_battle_clock() { battle_clock = !battle_clock; }
  // The console command "toggle_pr".
  void toggle_pr() { unit_size_bounds_off = !unit_size_bounds_off; }

  // The AI switches, back to AI enabled, no overridden faction and the
  // override off at the start of every world build.
  void reset_ai_switches() {
    ai_enabled = true;
    overridden_faction = 21;
    ai_override = false;
  }

  int32_t command_mode = 0;
  bool ai_enabled = true;          // the computer players run
  int32_t overridden_faction = 21;  // faction whose AI the console overrides, 21 none
  bool ai_override = false;        // the override is in force
  bool battle_clock = true;
  bool replay_camera = false;
  bool camera_switch = false;
  bool unit_size_bounds_off = false;
  bool halt_turn_end = false;
  int32_t stop_faction = 21;
};

DEV_CONSOLE& dev_console();

struct MOVIE_MODEL_STORE {
  void reset();
  void acquire_display();
  void release_display();
  void frame(float seconds);
  void close();

  int32_t resets = 0;
  int32_t acquires = 0;
  int32_t releases = 0;
  int32_t frames = 0;
  int32_t closes = 0;
  float last_seconds = 0.0f;
};

MOVIE_MODEL_STORE& movie_model_store();
// The console and the movie model store back to their state at start (tests).
void devtools_reset();

// Writes the console's command list (none yet: an empty file) to the path.
void write_console_command_list(const char* file_name);

// The screen grabber: saves the current frame as a TGA file of the given
// width. Nothing is drawn yet, so nothing is saved (false).
struct SCREEN_GRABBER {
  bool save_tga(const char* file_name, int32_t width);
};
