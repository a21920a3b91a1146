#include "game/display/models/camera_stand_in.h"

#include "game/util/step_trace.h"

namespace {

CAMERA_CONTROLLER_STACK the_stack;

}  // namespace

CAMERA_CONTROLLER_STACK& camera_controller_stack() { return the_stack; }

void camera_controller_stack_reset() { the_stack = CAMERA_CONTROLLER_STACK{}; }

void CAMERA_CONTROLLER_STACK::update() {
  step_trace_note("CAMERA_CONTROLLER_STACK::update");
  ++updates;
}

void CAMERA_CONTROLLER_STACK::push_battle_camera() {
  step_trace_note("CAMERA_CONTROLLER_STACK::push_battle_camera");
  battle_camera = true;
}

void CAMERA_CONTROLLER_STACK::key_bindings_enter_mode() {
  step_trace_note("CAMERA_KEY_BINDINGS::enter_mode");
  key_binding_mode = 1;
}

void CAMERA_CONTROLLER_STACK::key_bindings_exit_mode() {
  step_trace_note("CAMERA_KEY_BINDINGS::exit_mode");
  key_binding_mode = 0;
  battle_camera = false;
}

void CAMERA_CONTROLLER_STACK::movie_load_path(const char* replay_path) {
  movie_path = replay_path != nullptr ? replay_path : "";
}

void CAMERA_CONTROLLER_STACK::movie_key_event(int32_t event, int32_t key) { movie_keys.emplace_back(event, key); }
