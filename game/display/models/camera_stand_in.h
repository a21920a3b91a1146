// The camera controller stack, in its least form until models, animation and
// cameras are built: the stack is empty, so no movie camera (controller kind
// 6) is ever on top and frame or sound capture has nobody to tell.
//
// CAMERA_CONTROLLER_STACK fields, in order:
//   top_kind   - the kind of the top controller; 0 for none (6 is the movie camera)
//   capturing  - the top movie camera's frame-capture flag
//   sound_capture_folder - the folder the top movie camera writes sound into,
//                empty while it writes none
//
// One instance, camera_controller_stack(). Main thread only.
#pragma once

#include <cstdint>
#include <string>

constexpr int32_t CAMERA_CONTROLLER_MOVIE = 6;

struct CAMERA_CONTROLLER_STACK {
  int32_t top_kind = 0;
  bool capturing = false;
  std::string sound_capture_folder;

  void start_frame_capture() { capturing = true; }
  void stop_frame_capture() { capturing = false; }
  void start_sound_capture(const char* folder) { sound_capture_folder = folder != nullptr ? folder : ""; }
  void stop_sound_capture() { sound_capture_folder.clear(); }
};

CAMERA_CONTROLLER_STACK& camera_controller_stack();
