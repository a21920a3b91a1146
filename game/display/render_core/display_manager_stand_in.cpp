#include "game/display/render_core/display_manager_stand_in.h"

#include "game/display/sky_weather/full_screen_image_stand_in.h"

#include "platform/win/win_window.h"
#include "zi_dudi/display/display_device.h"
#include "zi_dudi/display/display_resource_log.h"
#include "zi_dudi/display/display_window.h"

namespace {

DISPLAY_MANAGER the_display_manager;

// Opens the device in the first mode of that size in X888 (32-bit) or 565
// (16-bit): windowed when the adapter can, else full screen; the first
// depth format the mode lists; no multisampling; two back buffers. Without
// a display library started (tools, some tests) the window is only sized.
bool open_mode(uint16_t width, uint16_t height, uint8_t colour32) {
  if (display_direct3d == nullptr) {
    if (display_main_window != nullptr) win_window_set_size(display_main_window, width, height);
    return true;
  }
  const PIXEL_FORMAT wanted = colour32 != 0 ? PIXEL_FORMAT_X888 : PIXEL_FORMAT_565;
  for (uint32_t index = 0; index < display_get_mode_count(); ++index) {
    const DISPLAY_MODE mode = display_get_mode(static_cast<int32_t>(index));
    if (mode.width != width || mode.height != height || mode.pixel_format != wanted) continue;
    DEPTH_FORMAT depth = DEPTH_FORMAT_NONE;
    for (int32_t k = 1; k <= 5; ++k) {
      if ((mode.depth_formats & (1u << (k - 1))) != 0) {
        depth = static_cast<DEPTH_FORMAT>(k);
        break;
      }
    }
    const bool windowed = display_get_adapter(mode.adapter).can_render_windowed != 0;
    if (display_open_mode(static_cast<int32_t>(index), depth, false, windowed, 0, 2, false)) return true;
    if (windowed && display_open_mode(static_cast<int32_t>(index), depth, false, false, 0, 2, false)) return true;
    return false;
  }
  return false;
}

}  // namespace

DISPLAY_MANAGER& display_manager() { return the_display_manager; }

void display_manager_reset() { the_display_manager = DISPLAY_MANAGER{}; }

bool DISPLAY_MANAGER::init(uint16_t mode_width, uint16_t mode_height, uint8_t mode_colour32) {
  initialised = true;
  width = previous_width = mode_width;
  height = previous_height = mode_height;
  colour32 = previous_colour32 = mode_colour32;
  return open_mode(mode_width, mode_height, mode_colour32);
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
  return open_mode(mode_width, mode_height, mode_colour32);
}

bool DISPLAY_MANAGER::recover_display_mode() {
  if (refuse_recover) return false;
  width = previous_width;
  height = previous_height;
  colour32 = previous_colour32;
  return open_mode(width, height, colour32);
}

void DISPLAY_MANAGER::get_screen_size(uint16_t* out_width, uint16_t* out_height, uint8_t* out_colour32) const {
  if (out_width != nullptr) *out_width = width;
  if (out_height != nullptr) *out_height = height;
  if (out_colour32 != nullptr) *out_colour32 = colour32;
}

bool DISPLAY_MANAGER::render_frame() {
  if (refuse_frames) return false;
  ++frames_rendered;
  display_show_statistics(debug_text_on != 0);
  if (display_device == nullptr) return true;
  display_set_clear_colour(0xFF000000u);
  const bool begun = display_begin_scene(true, true);
  if (begun && overlay_image != nullptr) overlay_image->draw();
  const bool ended = begun && display_end_scene();
  const bool presented = display_present() && ended;
  if (after_frame) after_frame();
  return presented;
}

void DISPLAY_MANAGER::reset_lights() { ++lights_reset_count; }

void DISPLAY_MANAGER::clear_render_lists() { ++render_lists_cleared_count; }

void DISPLAY_MANAGER::set_overlay_image(FULL_SCREEN_IMAGE* image) { overlay_image = image; }

void display_settings_init() {}
