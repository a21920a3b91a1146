#include "game/display/render_core/display_manager_stand_in.h"

#include "game/display/sky_weather/full_screen_image_stand_in.h"

#include <cstring>

#include "game/util/step_trace.h"
#include "platform/win/win_window.h"
#include "zi_dudi/display/display_buffers.h"
#include "zi_dudi/display/display_device.h"
#include "zi_dudi/display/display_modes.h"
#include "zi_dudi/display/display_state.h"
#include "zi_dudi/display/display_transforms.h"
#include "zi_dudi/display/display_resource_log.h"
#include "zi_dudi/display/display_window.h"

namespace {

DISPLAY_MANAGER the_display_manager;

// Clipping, depth test and write, modulated stage 0.
constexpr uint32_t SCENE_STATE_WORD = 2108;
// Position and one colour.
constexpr VERTEX_FORMAT_CODE SCENE_VERTEX_CODE{{0x04, 0x00, 0x00}};
constexpr uint32_t TRIANGLE_LIST = 3;

struct SCENE_VERTEX {
  GFX_VECTOR position;
  uint32_t colour;
};

// The test scene in front of a camera at the origin looking along +z:
// large overlapping triangles of distinct colours at several depths, so
// that both the edges and the depth order show in a picture.
constexpr SCENE_VERTEX TEST_SCENE[] = {
    {{-30.0f, -20.0f, 60.0f}, 0xFFC02020u}, {{-30.0f, 25.0f, 60.0f}, 0xFFC02020u}, {{35.0f, -20.0f, 60.0f}, 0xFFC02020u},
    {{-10.0f, -12.0f, 30.0f}, 0xFF20C040u}, {{4.0f, 14.0f, 30.0f}, 0xFF20C040u},   {{18.0f, -12.0f, 30.0f}, 0xFF20C040u},
    {{-4.0f, 2.0f, 12.0f}, 0xFF3050E0u},    {{-1.0f, 6.0f, 12.0f}, 0xFF3050E0u},   {{2.5f, 0.5f, 12.0f}, 0xFF3050E0u},
    {{10.0f, 16.0f, 40.0f}, 0xFFE0E020u},   {{24.0f, 4.0f, 40.0f}, 0xFFE0E020u},   {{6.0f, 2.0f, 40.0f}, 0xFFE0E020u},
    {{-25.0f, -18.0f, 45.0f}, 0xFF20D0D0u}, {{-22.0f, -6.0f, 45.0f}, 0xFF20D0D0u}, {{-12.0f, -18.0f, 45.0f}, 0xFF20D0D0u},
};
constexpr uint32_t TEST_SCENE_VERTICES = sizeof TEST_SCENE / sizeof TEST_SCENE[0];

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
  shown_debug_text.swap(debug_text);
  debug_text.clear();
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

void DISPLAY_MANAGER::reset_lights() {
  step_trace_note("DISPLAY_MANAGER::reset_lights");
  ++lights_reset_count;
}

void DISPLAY_MANAGER::clear_render_lists() {
  step_trace_note("DISPLAY_MANAGER::clear_render_lists");
  ++render_lists_cleared_count;
  for (auto& list : lists) list.clear();
}

void DISPLAY_MANAGER::set_flag(uint8_t value) {
  step_trace_note("DISPLAY_MANAGER::set_flag");
  flag = value;
}

void DISPLAY_MANAGER::select_list(int32_t index) {
  step_trace_note("DISPLAY_MANAGER::select_list");
  selected_list = index == 1 ? 1 : 0;
}

void DISPLAY_MANAGER::add_to(DISPLAY_LIST list, RENDER_ITEM* item, const char* name) {
  lists[list].push_back(DISPLAY_LIST_ENTRY{item, name != nullptr ? name : ""});
}

void DISPLAY_MANAGER::add_item(RENDER_ITEM* item, const char* name) {
  add_to(selected_list == 1 ? DISPLAY_RENDER_LIST_1 : DISPLAY_RENDER_LIST_0, item, name);
}
void DISPLAY_MANAGER::add_list_item_a(RENDER_ITEM* item, const char* name) { add_to(DISPLAY_LIST_A, item, name); }
void DISPLAY_MANAGER::add_list_item_b(RENDER_ITEM* item, const char* name) { add_to(DISPLAY_LIST_B, item, name); }
void DISPLAY_MANAGER::add_effect_set(RENDER_ITEM* item, const char* name) { add_to(DISPLAY_EFFECT_SETS, item, name); }
void DISPLAY_MANAGER::add_scene_item(RENDER_ITEM* item, const char* name) { add_to(DISPLAY_SCENE_ITEMS, item, name); }
void DISPLAY_MANAGER::add_flame_item(RENDER_ITEM* item, const char* name) { add_to(DISPLAY_FLAMES, item, name); }
void DISPLAY_MANAGER::add_interface_item(RENDER_ITEM* item, const char* name) {
  add_to(DISPLAY_INTERFACE, item, name);
}
void DISPLAY_MANAGER::add_burning_oil_effect(RENDER_ITEM* item, const char* name) {
  add_to(DISPLAY_BURNING_OIL, item, name);
}

std::vector<std::string> DISPLAY_MANAGER::list_names(DISPLAY_LIST list) const {
  std::vector<std::string> names;
  for (const DISPLAY_LIST_ENTRY& entry : lists[list]) names.push_back(entry.name);
  return names;
}

void DISPLAY_MANAGER::release_buffers() {
  step_trace_note("DISPLAY_MANAGER::release_buffers");
  ++buffer_releases;
}

void DISPLAY_MANAGER::release_device_object() {
  step_trace_note("DISPLAY_MANAGER::release_device_object");
  ++device_object_releases;
}

void DISPLAY_MANAGER::append_debug_text(const char* text) {
  if (text != nullptr) debug_text += text;
}

void DISPLAY_MANAGER_CAMERA::apply(float near_distance, float far_distance) {
  step_trace_note("DISPLAY_MANAGER_CAMERA::apply");
  near_plane = near_distance;
  far_plane = far_distance;
}

void DISPLAY_MANAGER_CAMERA::restore_default_controller() {
  step_trace_note("DISPLAY_MANAGER_CAMERA::restore_default_controller");
  ++default_restores;
}

void DISPLAY_MANAGER_CAMERA::set_eye_and_target(const GFX_VECTOR& new_eye, const GFX_VECTOR& new_target) {
  step_trace_note("DISPLAY_MANAGER_CAMERA::set_eye_and_target");
  eye = new_eye;
  target = new_target;
}

void DISPLAY_MANAGER_CAMERA::set_mode(int32_t camera_mode) { mode = camera_mode; }

void DISPLAY_MANAGER_CAMERA::set_far_plane(float distance) { far_plane = distance; }

void DISPLAY_MANAGER::set_overlay_image(FULL_SCREEN_IMAGE* image) { overlay_image = image; }

void display_settings_init() {}

void DISPLAY_MANAGER_ITEM::prepare_views(const DISPLAY_MANAGER_CAMERA& camera) {
  view_camera = camera;
  STORED_VIEW& view = views[0];
  view = STORED_VIEW{};
  const DISPLAY_MODE mode = display_get_current_mode();
  view.viewport[2] = mode.width;
  view.viewport[3] = mode.height;
  view.projection = display_perspective_fov_lh(camera.field_of_view, display_aspect_ratio(), view.near_plane,
                                               view.far_plane);
  view_count = 1;
}

bool DISPLAY_MANAGER_ITEM::apply_view(uint32_t n) {
  if (n >= view_count) return false;
  const STORED_VIEW& view = views[n];
  display_set_view_look_at(view_camera.eye, view_camera.target, GFX_VECTOR{0.0f, 1.0f, 0.0f});
  display_set_viewport_values(view.viewport[0], view.viewport[1], view.viewport[2], view.viewport[3], 0.0f, 1.0f);
  display_set_projection_matrix(view.projection);
  return view.opens_scene != 0;
}

void DISPLAY_MANAGER_ITEM::draw_view(uint32_t n) {
  if (n >= view_count || display_device == nullptr) return;
  VERTEX_BUFFER* buffer =
      create_vertex_buffer(SCENE_VERTEX_CODE, TEST_SCENE_VERTICES, true, TRIANGLE_LIST, true, false, 0);
  if (buffer == nullptr) return;
  const VERTEX_LOCK& lock = buffer->lock_discard();
  if (lock.vertices != nullptr) {
    for (uint32_t k = 0; k < TEST_SCENE_VERTICES; ++k) {
      uint8_t* vertex = lock.vertices + size_t{k} * lock.stride;
      std::memcpy(vertex, &TEST_SCENE[k].position, sizeof(GFX_VECTOR));
      std::memcpy(vertex + lock.colour_offset, &TEST_SCENE[k].colour, sizeof(uint32_t));
    }
    buffer->unlock();
    display_reset_world_matrix();
    display_set_texture(nullptr, 0);
    display_set_material(nullptr);
    display_set_render_state_word(&SCENE_STATE_WORD);
    buffer->draw();
  }
  destroy_vertex_buffer(buffer);
}

void DISPLAY_MANAGER_ITEM::end_frame() { ++frames_ended; }
