// The camera controller stack, in its least form until models, animation and
// cameras are built: it keeps the kind of its top controller (0 none, 6 the
// movie camera), what the handlers told that controller, and the frame and
// sound capture the movie camera drives. No camera moves yet.
//
// CAMERA_CONTROLLER_STACK fields, in order:
//   top_kind   - the kind of the top controller; 0 for none (6 is the movie camera)
//   capturing  - the top movie camera's frame-capture flag
//   sound_capture_folder - the folder the top movie camera writes sound into,
//                empty while it writes none
//   updates    - update calls so far
//   movie_tick_ms  - the movie camera's tick counter (ms; +100 per battle tick)
//   movie_time_offset - the display-time offset it was last given (seconds)
//   movie_path - the camera path it loaded for a replay, empty for none
//   movie_eye, movie_target - its eye and target
//   movie_speed - its speed value
//   movie_identity - its transform was reset to the identity
//   movie_keys - the key events handed to its key handling (event, key)
//   battle_camera - a battle camera controller is current
//   key_binding_mode - the camera key bindings' mode: 1 after mode entry,
//                0 after mode exit
//
// One instance, camera_controller_stack(). Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/gfx/gfx_types.h"

constexpr int32_t CAMERA_CONTROLLER_MOVIE = 6;

struct CAMERA_CONTROLLER_STACK {
  int32_t top_kind = 0;
  bool capturing = false;
  std::string sound_capture_folder;
  int32_t updates = 0;
  uint32_t movie_tick_ms = 0;
  float movie_time_offset = 0.0f;
  std::string movie_path;
  GFX_VECTOR movie_eye{0.0f, 0.0f, 0.0f};
  GFX_VECTOR movie_target{0.0f, 0.0f, 0.0f};
  float movie_speed = 0.0f;
  bool movie_identity = false;
  std::vector<std::pair<int32_t, int32_t>> movie_keys;
  bool battle_camera = false;
  int32_t key_binding_mode = 0;

  void start_frame_capture() { capturing = true; }
  void stop_frame_capture() { capturing = false; }
  void start_sound_capture(const char* folder) { sound_capture_folder = folder != nullptr ? folder : ""; }
  void stop_sound_capture() { sound_capture_folder.clear(); }

  // The controllers' per-frame pass.
  void update();
  bool top_is_movie_camera() const { return top_kind == CAMERA_CONTROLLER_MOVIE; }
  // Creates the battle camera controller and makes it current.
  void push_battle_camera();
  // The camera key bindings' mode-entry (slot 9) and mode-exit operations.
  void key_bindings_enter_mode();
  void key_bindings_exit_mode();
  // The movie camera's operations (meaningful while it is on top).
  void movie_load_path(const char* replay_path);
  void movie_key_event(int32_t event, int32_t key);
};

CAMERA_CONTROLLER_STACK& camera_controller_stack();
// Back to the state at start (tests).
void camera_controller_stack_reset();
