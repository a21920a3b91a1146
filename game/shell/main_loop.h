// The main loop: one top-level handler at a time, switched only at the safe
// point of a pass, the clamped frame clock, and the window, input and device
// callbacks that reach the current handler.
//
// The handlers it runs derive from HANDLER (game/util/handler.h). The
// window layer's own key state (2 = auto-repeat) and the handlers' key kind 2
// (Alt) are different facts; both are kept.
//
// MAIN_LOOP_STATE (the program-wide main-loop globals), in order:
//   current_handler   the running handler, never null (the idle handler
//                     before the first change, during a change, after the loop)
//   pending_handler   the handler to switch to at the next safe point; null none
//   loop_running      re-entry guard of main_loop
//   quit_requested    set by a quit message, a failed handler start or mode
//                     change, the data-error stop and request_quit
//   render_gate       rendering and mode changes happen only while set (1 at start)
//   skip_frames       the device is lost or a frame failed: passes stop after
//                     the device test until the device-restored callback
//   in_handler_change set while the pending handler chooses and applies its
//                     mode; the device callbacks then do nothing
//   input_suspended   the keyboard is lost (input-state callback)
//   window_inactive   the mouse is lost, i.e. the window is in the background
//   wanted_width, wanted_height, wanted_colour32  the wanted display mode
//                     (800, 600, 1 at start); display_mode_change_requested
//   battle_display_mode  the argument of the last use_preferred_display_mode
//   replay_restart_requested, replay_restart_path  a replay to restart at the
//                     next handler change
//   current_session   the current game session, null none
//   last_pass_time    millisecond clock at the last timed pass
//   frame_step_ms     the last frame step, 0..400 (the capture step while capturing)
//   app_time_ms       the game clock: the sum of the frame steps (wraps at 2^32)
//   frame_step_seconds, app_time_seconds  the same times 0.001
//   tick_progress, display_step_ms, display_step_seconds, display_time_offset
//                     per-pass values, 0 at the start of every timed pass
//   show_frame_statistics  the statistics overlay is on
//   samples, sample_start, sample_write, sample_count  ring of the last 30
//                     (update, handler render, total render) ms
//   statistics_text   the last statistics report
//   capture_active, capture_folder, capture_step_ms, capture_frame_number
//                     frame capture (folder "capture_tga", 33 ms at 30 fps)
//
// Threads: everything here runs on the main thread; the callbacks run inside
// the message pump or the device test of a pass, never inside an update or a
// render.
#pragma once

#include <cstdint>
#include <string>

#include "game/util/handler.h"

class GAME_SESSION;

// The handler that stands for none: it draws nothing, and a key-down of key
// 32 writes the fingerprint file.
class IDLE_HANDLER : public QUIET_HANDLER {
 public:
  void key_event(int32_t event, int32_t key) override;
};

constexpr uint32_t FRAME_STEP_LIMIT_MS = 400;
// Without a display that waits for the screen, main_loop makes each pass
// last at least this long (about 100 passes a second).
constexpr uint32_t IDLE_PASS_MS = 10;
constexpr int32_t FRAME_STATISTICS_SAMPLES = 30;
constexpr uint32_t FRAME_STATISTICS_WINDOW_MS = 3000;
constexpr int32_t CAPTURE_FRAMES_PER_SECOND = 30;
constexpr int32_t CAPTURE_FIRST_NUMBER_LIMIT = 1000;
constexpr const char CAPTURE_FOLDER[] = "capture_tga";
constexpr const char SOUND_CAPTURE_FOLDER[] = "capture_wav";

struct FRAME_SAMPLE {
  uint32_t update_ms;         // the handler's update
  uint32_t handler_render_ms; // the handler's render
  uint32_t total_render_ms;   // the handler's render to after the present
};

struct MAIN_LOOP_STATE {
  HANDLER* current_handler = nullptr;
  HANDLER* pending_handler = nullptr;
  uint8_t loop_running = 0;
  uint8_t quit_requested = 0;
  uint8_t render_gate = 1;
  uint8_t skip_frames = 0;
  uint8_t in_handler_change = 0;
  uint8_t input_suspended = 0;
  uint8_t window_inactive = 0;
  uint16_t wanted_width = 800;
  uint16_t wanted_height = 600;
  uint8_t wanted_colour32 = 1;
  uint8_t display_mode_change_requested = 0;
  uint8_t battle_display_mode = 0;
  uint8_t replay_restart_requested = 0;
  std::string replay_restart_path;
  GAME_SESSION* current_session = nullptr;
  uint32_t last_pass_time = 0;
  uint32_t frame_step_ms = 0;
  uint32_t app_time_ms = 0;
  float frame_step_seconds = 0.0f;
  float app_time_seconds = 0.0f;
  int32_t tick_progress = 0;
  uint32_t display_step_ms = 0;
  float display_step_seconds = 0.0f;
  float display_time_offset = 0.0f;
  uint8_t show_frame_statistics = 0;
  FRAME_SAMPLE samples[FRAME_STATISTICS_SAMPLES] = {};
  int32_t sample_start = 0;
  int32_t sample_write = 0;
  int32_t sample_count = 0;
  std::string statistics_text;
  uint8_t capture_active = 0;
  std::string capture_folder;
  uint32_t capture_step_ms = 0;
  int32_t capture_frame_number = 0;
};

extern MAIN_LOOP_STATE main_loop_state;

// The one idle handler.
HANDLER* idle_handler();

// Back to the state at start (current handler the idle handler). For tests
// and for nothing else.
void main_loop_reset();

// Runs passes until one ends the loop (see main_loop.cpp); returns at once
// when already running.
void main_loop();
// The steps of main_loop, for tests that drive passes one by one: the start
// (open the current handler), one pass (false when the loop would end), and
// the end (close the current handler).
void main_loop_begin();
bool main_loop_pass();
void main_loop_end();

// Handler control.
void set_pending_handler(HANDLER* handler);
void request_replay_restart(const char* path);
HANDLER* get_current_handler();
// True for the current handler, and for the handler a replay restart is
// closing and re-opening (it runs on around the replay start).
bool is_handler_running(const HANDLER* handler);
HANDLER* pending_loading_screen_target();
bool is_strategy_handler_current();
bool is_battle_handler_current();
void set_rendering_suspended(bool suspended);
void set_game_session(GAME_SESSION* session);
GAME_SESSION* get_game_session();
GAME_SESSION* get_replay_session();
void request_display_mode_change();
bool set_wanted_display_mode(uint16_t width, uint16_t height, uint8_t colour32);
int32_t use_preferred_display_mode(uint8_t battle);

// The game clock (read-only outside the loop).
float get_frame_step_seconds();
float get_app_time_seconds();
uint32_t get_frame_step_ms();
uint32_t get_app_time_ms();
float get_display_step_seconds();
void set_display_time_offset(float seconds);
// Whether a battle camera action is running; no camera actions exist yet,
// so never (a faction's turn may end).
inline bool battle_camera_action_active() { return false; }
float get_battle_display_time();

// Frame statistics.
bool frame_statistics_shown();
void toggle_frame_statistics();
// The report over the samples in the ring (see main_loop.cpp).
std::string frame_statistics_report();
// Stores one sample in the ring (the oldest is dropped from a full ring).
void frame_statistics_store(const FRAME_SAMPLE& sample);

// Frame and sound capture, driven by the movie camera.
void start_frame_capture();
void stop_frame_capture();
void start_sound_capture();
void stop_sound_capture();

// The callbacks that start-up installs: window (mouse, key, character as the
// engine library hands them over), input state and display device.
void main_loop_mouse_callback(uint32_t message, uintptr_t wparam, intptr_t lparam);
void main_loop_key_callback(const int32_t* state, const int32_t* key);
void main_loop_character_callback(const int32_t* previous_state, const int32_t* character);
struct INPUT_EVENT;
void main_loop_input_callback(const INPUT_EVENT& event);
bool main_loop_device_restored();
void main_loop_device_lost();
