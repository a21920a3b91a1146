#include "zi_dudi/display/display_device.h"
#include "zi_dudi/display/display_video.h"

#include <chrono>
#include <cstring>
#include <thread>

#include "platform/gfx/gfx_device.h"
#include "platform/win/win_events.h"
#include "platform/win/win_window.h"
#include "zi_dudi/core/core_options.h"
#include "zi_dudi/core/core_pump.h"
#include "zi_dudi/display/display_buffers.h"
#include "zi_dudi/display/display_resource_log.h"
#include "zi_dudi/display/display_splash.h"
#include "zi_dudi/display/display_sprites.h"
#include "zi_dudi/display/display_state.h"
#include "zi_dudi/display/display_surface.h"
#include "zi_dudi/display/display_transforms.h"
#include "zi_dudi/display/display_window.h"

GFX_SYSTEM* display_direct3d = nullptr;
GFX_DEVICE* display_device = nullptr;
int32_t display_current_mode = -1;
std::atomic<bool> display_in_scene{false};
int32_t display_multisample_type = 0;

namespace {

bool acquire_nothing() { return false; }
void release_nothing() {}

struct SETTINGS {
  int32_t mode = -1;
  DEPTH_FORMAT depth = DEPTH_FORMAT_NONE;
  bool windowed = false;
  bool vertical_sync = false;
  int32_t multisample = 0;
};

struct DEVICE_STATE {
  DISPLAY_ACQUIRE_HOOK acquire = acquire_nothing;
  DISPLAY_RELEASE_HOOK release = release_nothing;
  GFX_PRESENT_PARAMETERS parameters{};
  PIXEL_FORMAT back_buffer_format = PIXEL_FORMAT_COUNT;
  DEPTH_FORMAT depth_format = DEPTH_FORMAT_NONE;
  bool resources_acquired = false;
  uint32_t clear_colour = 0xFFFFFFFFu;
  SETTINGS stored;
  bool texture_support[PIXEL_FORMAT_COUNT] = {};
  uint32_t video_memory_at_open = 0;
};

DEVICE_STATE state;

uint32_t device_type_of(const DISPLAY_ADAPTER_INFO& adapter) {
  return adapter.hardware_rasterization != 0 ? GFX_DEVTYPE_HAL : GFX_DEVTYPE_REF;
}

// Whether a windowed device in this format suits the desktop's depth.
bool suits_desktop(int32_t bits, PIXEL_FORMAT format) {
  switch (bits) {
    case 15: return format <= PIXEL_FORMAT_888;
    case 16: return format <= PIXEL_FORMAT_4444;
    case 24: return format == PIXEL_FORMAT_888;
    case 32: return format == PIXEL_FORMAT_8888 || format == PIXEL_FORMAT_X888;
    case 8: return format == PIXEL_FORMAT_GREY;
    default: return false;
  }
}

uint32_t clear_flags(bool colour, bool depth) {
  uint32_t flags = colour ? GFX_CLEAR_TARGET : 0;
  if (depth && state.depth_format != DEPTH_FORMAT_NONE) {
    flags |= GFX_CLEAR_ZBUFFER;
    if (state.depth_format == DEPTH_FORMAT_D15S1 || state.depth_format == DEPTH_FORMAT_D24S8) {
      flags |= GFX_CLEAR_STENCIL;
    }
  }
  return flags;
}

// Step 7 of an open and step 3 of a recovery: the game's resources go
// first, then what the library keeps on the device.
void release_before_change() {
  if (state.resources_acquired) {
    sprite_forget_texture();
    display_delete_debug_font();
    state.resources_acquired = false;
    state.release();
    display_release_grab_surface();
  }
  sprite_release_device_objects();
  display_report_leaks();
  display_close_splash();
}

void release_device() {
  if (display_device != nullptr) display_device->release();
  display_device = nullptr;
}

bool send_default_state() {
  display_forget_buffer_bindings();
  display_current_vertex_shader = GFX_FVF_XYZ;
  bool ok = display_reset_device_state();
  if (ok) {
    uint32_t word = 0;
    ok = display_set_render_state_word(&word) && display_set_material(nullptr);
    if (ok) state.clear_colour = 0xFF000000u;
  }
  return ok;
}

void fill_format_support(const DISPLAY_MODE& mode) {
  for (int32_t f = 0; f < PIXEL_FORMAT_COUNT; ++f) {
    state.texture_support[f] = (mode.texture_formats & display_format_bit(static_cast<PIXEL_FORMAT>(f))) != 0;
  }
}

bool recreate_device() {
  const bool one_back_buffer = command_line_find("tripple-buffer") != nullptr;
  const bool safe_refresh = command_line_find("safe_refresh") != nullptr;
  const SETTINGS s = state.stored;
  return !display_open_mode(s.mode, s.depth, s.vertical_sync, s.windowed, s.multisample, one_back_buffer ? 1 : 2,
                            safe_refresh);
}

}  // namespace

bool display_create(DISPLAY_ACQUIRE_HOOK acquire_resources, DISPLAY_RELEASE_HOOK release_resources,
                    bool include_reference) {
  state.acquire = acquire_resources != nullptr ? acquire_resources : acquire_nothing;
  state.release = release_resources != nullptr ? release_resources : release_nothing;
  display_direct3d = gfx_create_system();
  if (display_direct3d == nullptr) return false;
  display_current_mode = -1;
  if (!display_enumerate_modes(include_reference)) {
    display_direct3d->release();
    display_direct3d = nullptr;
    return false;
  }
  sprite_initialise();
  win_show_cursor(false);
  video_initialise();
  display_read_break_options();
  return true;
}

bool display_open_mode(int32_t mode_index, DEPTH_FORMAT depth, bool vertical_sync, bool windowed, int32_t multisample,
                       int32_t back_buffers, bool default_refresh) {
  // A mode outside the table fails before any device call.
  if (display_direct3d == nullptr || mode_index < 0 ||
      static_cast<uint32_t>(mode_index) >= display_get_mode_count()) {
    return false;
  }
  const DISPLAY_MODE mode = display_get_mode(mode_index);
  const DISPLAY_ADAPTER_INFO adapter = display_get_adapter(mode.adapter);
  const PIXEL_FORMAT format = static_cast<PIXEL_FORMAT>(mode.pixel_format);
  // 1-4.
  if (windowed && adapter.can_render_windowed == 0) return false;
  if (depth < DEPTH_FORMAT_NONE || depth > DEPTH_FORMAT_D24X8) return false;
  if (depth != DEPTH_FORMAT_NONE && (mode.depth_formats & (1u << (depth - 1))) == 0) return false;
  if (multisample < 0 || multisample == 1 || multisample > 16) return false;
  if (multisample >= 2 && (mode.multisample_types & (1u << (multisample - 2))) == 0) return false;
  if (windowed && !suits_desktop(display_direct3d->desktop_bits_per_pixel(), format)) return false;
  // 5.
  const uint32_t device_type = device_type_of(adapter);
  const uint32_t d3d_format = pixel_format_to_d3d_format(format);
  const uint32_t d3d_depth = display_depth_format_to_d3d_format(depth);
  if (gfx_failed(display_direct3d->check_depth_stencil_match(adapter.adapter_ordinal, device_type, d3d_format,
                                                             d3d_format, d3d_depth))) {
    return false;
  }
  // 6.
  GFX_PRESENT_PARAMETERS parameters{};
  parameters.back_buffer_width = mode.width;
  parameters.back_buffer_height = mode.height;
  parameters.back_buffer_format = d3d_format;
  parameters.back_buffer_count = static_cast<uint32_t>(back_buffers);
  parameters.multisample_type = static_cast<uint32_t>(multisample);
  parameters.swap_effect = GFX_SWAPEFFECT_DISCARD;
  parameters.windowed = windowed;
  parameters.enable_auto_depth_stencil = depth != DEPTH_FORMAT_NONE;
  parameters.auto_depth_stencil_format = d3d_depth;
  if (windowed) {
    parameters.refresh_rate = 0;
    parameters.presentation_interval = GFX_PRESENT_INTERVAL_DEFAULT;
  } else {
    parameters.refresh_rate = default_refresh ? 0 : mode.refresh_rate;
    parameters.presentation_interval = vertical_sync ? GFX_PRESENT_INTERVAL_ONE : GFX_PRESENT_INTERVAL_IMMEDIATE;
  }
  // 7.
  release_before_change();
  // 8.
  const bool same_adapter = display_device != nullptr && display_current_mode >= 0 &&
                            display_get_adapter(display_get_current_mode().adapter).adapter_ordinal ==
                                adapter.adapter_ordinal;
  if (same_adapter) {
    if (gfx_failed(display_device->reset(parameters))) {
      release_device();
      display_current_mode = -1;
      return false;
    }
  } else {
    release_device();
    const uint32_t behaviour = adapter.hardware_transform_and_lighting != 0 ? GFX_CREATE_MIXED_VERTEXPROCESSING
                                                                            : GFX_CREATE_SOFTWARE_VERTEXPROCESSING;
    GFX_DEVICE* device = nullptr;
    if (gfx_failed(display_direct3d->create_device(adapter.adapter_ordinal, device_type, display_main_window,
                                                   behaviour, parameters, &device))) {
      display_current_mode = -1;
      return false;
    }
    display_device = device;
  }
  // 9.
  state.parameters = parameters;
  display_current_mode = mode_index;
  state.back_buffer_format = format;
  state.depth_format = depth;
  fill_format_support(mode);
  // 10.
  if (!sprite_acquire_device_objects()) return false;
  // 11.
  display_set_full_screen_viewport({0, 0, mode.width, mode.height, 0.0f, 1.0f});
  sprite_set_viewport(nullptr, nullptr);
  display_send_world_and_view();
  // 12.
  send_default_state();
  // 13.
  if (command_line_find_nocase("enable_texel_realignment") != nullptr) {
    display_set_texel_offsets_3d(-0.5f, -0.5f);
  } else {
    const int32_t kept = display_multisample_type;
    display_multisample_type = multisample;
    display_probe_texel_alignment();
    display_multisample_type = kept;
  }
  // 14.
  display_set_viewport_values(0, 0, mode.width, mode.height, 0.0f, 1.0f);
  // 15.
  for (int32_t i = 0; i < back_buffers; ++i) {
    if (!gfx_failed(display_device->begin_scene())) {
      if (!gfx_failed(display_device->set_viewport(display_get_full_screen_viewport()))) {
        uint32_t flags = GFX_CLEAR_TARGET;
        if (depth != DEPTH_FORMAT_NONE) flags |= GFX_CLEAR_ZBUFFER;
        if (depth == DEPTH_FORMAT_D15S1 || depth == DEPTH_FORMAT_D24S8) flags |= GFX_CLEAR_STENCIL;
        display_device->clear(flags, state.clear_colour, 1.0f, 0);
      }
      display_device->end_scene();
    }
    display_device->present();
  }
  // 16.
  display_place_window(0, 0, mode.width, mode.height);
  // 17.
  state.video_memory_at_open = display_query_video_memory();
  // 18.
  if (!state.acquire()) {
    sprite_release_device_objects();
    return false;
  }
  state.resources_acquired = true;
  display_make_debug_font();
  state.stored = SETTINGS{mode_index, depth, windowed, vertical_sync, multisample};
  display_multisample_type = multisample;
  return true;
}

bool display_handle_lost_device() {
  // 1.
  std::this_thread::sleep_for(std::chrono::milliseconds(10));
  core_pump_messages_repost_quit();
  // 2. Before the first full open there is nothing to re-create.
  if (display_device == nullptr) return state.stored.mode >= 0 && recreate_device();
  const GFX_RESULT level = display_device->test_cooperative_level();
  if (level == GFX_OK) return false;
  if (level != GFX_ERR_DEVICENOTRESET) return true;
  // 3.
  release_before_change();
  const GFX_RESULT reset = display_device->reset(state.parameters);
  // 4.
  if (reset == GFX_ERR_DEVICELOST) {
    release_device();
    return recreate_device();
  }
  if (gfx_failed(reset)) return true;
  // 5.
  if (!sprite_acquire_device_objects()) return true;
  send_default_state();
  display_make_debug_font();
  if (!state.acquire()) {
    // The font lives only while resources are acquired: kept, it would
    // survive the next reset unreported and block it.
    display_delete_debug_font();
    sprite_release_device_objects();
    return true;
  }
  state.resources_acquired = true;
  return false;
}

void display_destroy() {
  display_close_splash();
  if (state.resources_acquired) {
    display_release_grab_surface();
    state.resources_acquired = false;
    sprite_forget_texture();
    state.release();
    display_delete_debug_font();
  }
  sprite_release_device_objects();
  display_delete_debug_font();
  display_report_leaks();
  release_device();
  if (display_direct3d != nullptr) {
    display_direct3d->release();
    display_direct3d = nullptr;
    win_show_cursor(true);
  }
  display_current_mode = -1;
  // Nothing is left to re-create: a lost-device wait after this answers at
  // once instead of re-opening a mode of a system that is gone.
  state.stored = SETTINGS{};
  display_in_scene.store(false, std::memory_order_release);
  display_clear_mode_tables();
}

bool display_clear(bool colour, bool depth) {
  const uint32_t flags = clear_flags(colour, depth);
  if (flags == 0 && !colour && !depth) return true;
  if (display_device == nullptr) return false;
  if (flags == 0) return true;
  return !gfx_failed(display_device->clear(flags, state.clear_colour, 1.0f, 0));
}

bool display_begin_scene(bool colour, bool depth) {
  if ((colour || depth) && !display_clear(colour, depth)) return false;
  display_override_vertex_shader = 0;
  display_current_vertex_shader = 0;
  const bool begun = display_device != nullptr && !gfx_failed(display_device->begin_scene());
  display_in_scene.store(begun, std::memory_order_release);
  return begun;
}

bool display_end_scene() {
  display_in_scene.store(false, std::memory_order_release);
  return display_device != nullptr && !gfx_failed(display_device->end_scene());
}

bool display_present() {
  display_update_statistics();
  return display_device != nullptr && !gfx_failed(display_device->present());
}

bool display_set_clear_colour(uint32_t argb) {
  state.clear_colour = argb;
  return true;
}

uint32_t display_get_clear_colour() { return state.clear_colour; }

uint32_t display_query_video_memory() {
  return display_direct3d != nullptr && display_current_mode >= 0 ? display_direct3d->video_memory() : 0;
}

uint32_t display_get_video_memory_at_open() { return state.video_memory_at_open; }

bool display_is_texture_format_supported(PIXEL_FORMAT format) {
  return format >= 0 && format < PIXEL_FORMAT_COUNT && state.texture_support[format];
}

// Image surfaces live in system memory: every format can be made.
bool display_is_surface_format_supported(PIXEL_FORMAT format) {
  return format >= 0 && format < PIXEL_FORMAT_COUNT;
}

void display_set_texture_format_support(uint32_t format_bits) {
  for (int32_t f = 0; f < PIXEL_FORMAT_COUNT; ++f) state.texture_support[f] = ((format_bits >> f) & 1) != 0;
}

bool display_resources_acquired() { return state.resources_acquired; }

PIXEL_FORMAT display_get_back_buffer_format() {
  return display_current_mode >= 0 ? state.back_buffer_format : PIXEL_FORMAT_COUNT;
}
DEPTH_FORMAT display_get_depth_format() { return display_current_mode >= 0 ? state.depth_format : DEPTH_FORMAT_NONE; }
bool display_is_windowed() { return display_current_mode >= 0 && state.parameters.windowed; }
