#include "game/display/render_core/display_manager_stand_in.h"

#include "platform/win/win_window.h"
#include "zi_dudi/display/display_stand_in.h"

namespace {

DISPLAY_MANAGER the_display_manager;

}  // namespace

DISPLAY_MANAGER& display_manager() { return the_display_manager; }

void display_manager_reset() { the_display_manager = DISPLAY_MANAGER{}; }

bool DISPLAY_MANAGER::init(uint16_t mode_width, uint16_t mode_height, uint8_t mode_colour32) {
  initialised = true;
  width = previous_width = mode_width;
  height = previous_height = mode_height;
  colour32 = previous_colour32 = mode_colour32;
  if (display_main_window != nullptr) win_window_set_size(display_main_window, mode_width, mode_height);
  return true;
}

void DISPLAY_MANAGER::shutdown() { initialised = false; }

bool DISPLAY_MANAGER::set_display_mode(uint16_t mode_width, uint16_t mode_height, uint8_t mode_colour32) {
  if (refuse_mode_changes) return false;
  previous_width = width;
  previous_height = height;
  previous_colour32 = colour32;
  width = mode_width;
  height = mode_height;
  colour32 = mode_colour32;
  mode_changes.push_back(DISPLAY_MODE_REQUEST{mode_width, mode_height, mode_colour32});
  if (display_main_window != nullptr) win_window_set_size(display_main_window, mode_width, mode_height);
  return true;
}

bool DISPLAY_MANAGER::recover_display_mode() {
  if (refuse_recover) return false;
  width = previous_width;
  height = previous_height;
  colour32 = previous_colour32;
  if (display_main_window != nullptr) win_window_set_size(display_main_window, width, height);
  return true;
}

void DISPLAY_MANAGER::get_screen_size(uint16_t* out_width, uint16_t* out_height, uint8_t* out_colour32) const {
  if (out_width != nullptr) *out_width = width;
  if (out_height != nullptr) *out_height = height;
  if (out_colour32 != nullptr) *out_colour32 = colour32;
}

bool DISPLAY_MANAGER::render_frame() {
  if (refuse_frames) return false;
  ++frames_rendered;
  return display_present();
}

void DISPLAY_MANAGER::reset_lights() { ++lights_reset_count; }

void DISPLAY_MANAGER::clear_render_lists() { ++render_lists_cleared_count; }

void DISPLAY_MANAGER::set_overlay_image(FULL_SCREEN_IMAGE* image) { overlay_image = image; }

void display_settings_init() {}
