#include "game/util/screen_capture.h"

#include <cmath>

#include "game/front_end/preferences_stand_in.h"
#include "game/util/display_surfaces.h"
#include "zi_dudi/core/core_log.h"
#include "zi_dudi/core/unistring.h"
#include "zi_dudi/display/display_device.h"
#include "zi_dudi/display/display_image.h"
#include "zi_dudi/display/display_modes.h"
#include "zi_dudi/display/display_surface.h"
#include "zi_dudi/display/display_texture.h"
#include "zi_dudi/display/display_transforms.h"

namespace {

constexpr uint32_t TARGET_SIDE = 256;
constexpr int32_t DEFAULT_CAPTURE_WIDTH = 1024;
constexpr int32_t LARGEST_CAPTURE_WIDTH = 16384;
constexpr float DEFAULT_CAPTURE_ASPECT = 1.333333f;
constexpr int32_t HIGHEST_DETAIL = 5;

bool back_buffer_option() { return capture_back_buffer_option != nullptr && *capture_back_buffer_option != 0; }

SURFACE* render_target = nullptr;
bool render_target_reserved = false;
TEXTURE* texture_target = nullptr;

// Tile `index` along one side as fractions of the whole; answers its size
// in pixels (the remainder for a tile that would pass the edge).
uint32_t tile_span(uint32_t index, uint32_t tile, uint32_t last, uint32_t whole, float* start, float* end) {
  *start = static_cast<float>(index * tile) / static_cast<float>(whole);
  *end = static_cast<float>((index + 1) * tile) / static_cast<float>(whole);
  if (*end <= 1.0f) return tile;
  *end = 1.0f;
  return last;
}

bool reserving_allowed() { return player_preferences.tga_capture_reserve_space != 0 && !back_buffer_option(); }

}  // namespace

const uint8_t* capture_back_buffer_option = nullptr;

SURFACE* capture_target() { return render_target; }

bool capture_target_is_reserved() { return render_target_reserved; }

void capture_target_create() {
  if (render_target_reserved || render_target != nullptr) return;
  render_target = create_render_surface(TARGET_SIDE, TARGET_SIDE, display_get_mode_pixel_format(),
                                        display_get_depth_kind());
}

void capture_target_reserve() {
  if (!reserving_allowed()) return;
  capture_target_create();
  render_target_reserved = true;
}

void capture_target_unreserve() {
  if (!reserving_allowed()) return;
  if (render_target != nullptr) destroy_surface(render_target);
  render_target = nullptr;
  render_target_reserved = false;
}

void set_map_orthographic_projection() { display_set_projection_matrix(display_ortho_lh(2048.0f, 2048.0f, 1.0f, 5000.0f)); }

bool SCREEN_CAPTURE::capture_to_file(const char* file_name, int32_t width) {
  if (width < 1 || width > LARGEST_CAPTURE_WIDTH) width = DEFAULT_CAPTURE_WIDTH;
  float aspect = player_preferences.tga_capture_aspect;
  if (!(aspect > 0.0f)) aspect = DEFAULT_CAPTURE_ASPECT;
  const auto height = static_cast<uint32_t>(static_cast<float>(width) / aspect);
  return capture_to_file_sized(file_name, static_cast<uint32_t>(width), height);
}

bool SCREEN_CAPTURE::capture_to_file_sized(const char* file_name, uint32_t width, uint32_t height) {
  render_tiles(width, height);
  const bool written = image != nullptr && image->save_tga(UNISTRING(file_name).chars(), PIXEL_FORMAT_888);
  if (!written) log_write("Screen capture: could not write %s (%u x %u)\n", file_name, width, height);
  release();
  return written;
}

void SCREEN_CAPTURE::render_to_texture(TEXTURE* texture, uint32_t width, uint32_t height) {
  texture_target = texture;
  render_tiles(width, height);
  release();
}

void SCREEN_CAPTURE::release() {
  if (!render_target_reserved && render_target != nullptr) {
    destroy_surface(render_target);
    render_target = nullptr;
  }
  texture_target = nullptr;
  destroy_image(image);
  image = nullptr;
}

void SCREEN_CAPTURE::set_up(uint32_t width, uint32_t height) {
  back_buffer_mode = back_buffer_option() ? 1 : 0;
  // A scale below 1 would leave nothing to draw or divide by it.
  input_scale = player_preferences.tga_capture_input_scale > 1
                    ? static_cast<uint32_t>(player_preferences.tga_capture_input_scale)
                    : 1u;
  render_width = width * input_scale;
  render_height = height * input_scale;
  sprite_get_viewport(&saved_sprite_rect);
  saved_sprite_viewport = GFX_VIEWPORT{0, 0, 0, 0, 0.0f, 1.0f};
  sprite_get_device_viewport(&saved_sprite_viewport.x, &saved_sprite_viewport.y, &saved_sprite_viewport.width,
                             &saved_sprite_viewport.height);
  saved_viewport = display_get_viewport();
  if (texture_target != nullptr) {
    texture_target->get_size(&tile_width, &tile_height);
  } else if (back_buffer_mode != 0) {
    const DISPLAY_MODE mode = display_get_current_mode();
    tile_width = mode.width;
    tile_height = mode.height;
  } else {
    tile_width = TARGET_SIDE;
    tile_height = TARGET_SIDE;
    capture_target_create();
  }
  if (texture_target == nullptr) {
    destroy_image(image);
    image = create_image(width, height, PIXEL_FORMAT_888);
  }
  if (tile_width == 0 || tile_height == 0) {
    columns = rows = last_width = last_height = 0;
    return;
  }
  columns = render_width / tile_width + (render_width % tile_width != 0 ? 1 : 0);
  rows = render_height / tile_height + (render_height % tile_height != 0 ? 1 : 0);
  last_width = render_width % tile_width;
  last_height = render_height % tile_height;
}

void SCREEN_CAPTURE::render_tiles(uint32_t width, uint32_t height) {
  saved_view = display_get_view_matrix();
  saved_projection = display_get_projection_matrix();
  aspect = display_aspect_ratio();
  const int32_t saved_unit_detail = player_preferences.unit_detail;
  const int32_t saved_building_detail = player_preferences.building_detail;
  player_preferences.unit_detail = HIGHEST_DETAIL;
  set_building_detail(HIGHEST_DETAIL);

  set_up(width, height);
  for (uint32_t row = 0; row < rows; ++row) {
    for (uint32_t column = 0; column < columns; ++column) render_tile(row, column);
  }

  player_preferences.unit_detail = saved_unit_detail;
  set_building_detail(saved_building_detail);
  // The viewports first: setting the device viewport rebuilds the projection.
  sprite_set_viewport(&saved_sprite_rect, &saved_sprite_viewport);
  display_set_viewport(DISPLAY_RECT{saved_viewport.x, saved_viewport.y, saved_viewport.width, saved_viewport.height},
                       saved_viewport.min_z, saved_viewport.max_z);
  display_set_view_matrix(saved_view);
  display_set_projection_matrix(saved_projection);
}

void SCREEN_CAPTURE::render_tile(uint32_t row, uint32_t column) {
  viewport_height = tile_span(row, tile_height, last_height, render_height, &top, &bottom);
  viewport_width = tile_span(column, tile_width, last_width, render_width, &left, &right);
  viewport_x = viewport_y = 0;
  tile_y = row * tile_height;
  tile_x = column * tile_width;

  manager->prepare_views(*camera);
  const float half_height = std::tan(camera->field_of_view * 0.5f);
  for (uint32_t n = 0; n < manager->view_count; ++n) {
    STORED_VIEW& view = manager->views[n];
    view.viewport[0] = viewport_x;
    view.viewport[1] = viewport_y;
    view.viewport[2] = viewport_width;
    view.viewport[3] = viewport_height;
    if (texture_target != nullptr) {
      view.projection = display_ortho_lh(2048.0f, 2048.0f, view.near_plane, view.far_plane);
    } else {
      const float t = view.near_plane * half_height;
      const float s = aspect * t;
      view.projection = display_perspective_off_center_lh(s * (2.0f * left - 1.0f), s * (2.0f * right - 1.0f),
                                                          t * (1.0f - 2.0f * bottom), t * (1.0f - 2.0f * top),
                                                          view.near_plane, view.far_plane);
    }
  }

  const auto sprite_x = static_cast<int32_t>(1024.0f * left);
  const auto sprite_y = static_cast<int32_t>(768.0f * top);
  const SPRITE_RECT sprite_rect{sprite_x, sprite_y, static_cast<int32_t>(1024.0f * right) - sprite_x,
                                static_cast<int32_t>(768.0f * bottom) - sprite_y};
  const GFX_VIEWPORT device_viewport{0, 0, viewport_width, viewport_height, 0.0f, 1.0f};
  sprite_set_viewport(&sprite_rect, &device_viewport);
  display_set_viewport_values(0, 0, viewport_width, viewport_height, 0.0f, 1.0f);

  draw_views();
  manager->end_frame();
  if (texture_target == nullptr) copy_tile();
}

bool SCREEN_CAPTURE::draw_views() {
  const LOCK_RECT area{0, 0, static_cast<int32_t>(viewport_width), static_cast<int32_t>(viewport_height)};
  for (uint32_t n = 0; n < manager->view_count; ++n) {
    const bool first = n == 0;
    const bool opens_scene = manager->apply_view(n);
    if (texture_target != nullptr) {
      if (!texture_target->begin_render(0, first, true, &area)) return false;
      if (!opens_scene && !texture_target->end_render()) return false;
      manager->draw_view(n);
      if (opens_scene && !texture_target->end_render()) return false;
    } else if (back_buffer_mode != 0) {
      if (opens_scene) {
        if (!display_begin_scene(first, first)) return false;
        manager->draw_view(n);
        if (!display_end_scene()) return false;
      } else {
        if (!display_clear(first, first)) return false;
        manager->draw_view(n);
      }
    } else if (render_target != nullptr) {
      if (!render_target->begin_render(first, first, &area)) return false;
      if (!opens_scene && !render_target->end_render()) return false;
      manager->draw_view(n);
      if (opens_scene && !render_target->end_render()) return false;
    } else {
      return false;
    }
  }
  if (texture_target == nullptr && back_buffer_mode != 0) return display_present();
  return true;
}

void SCREEN_CAPTURE::copy_tile() {
  if (image == nullptr || viewport_width == 0 || viewport_height == 0) return;
  SURFACE_PTR screen;
  SURFACE* source = render_target;
  if (back_buffer_mode != 0) {
    screen.grab_screen();
    source = screen.get();
  }
  if (source == nullptr) return;
  const LOCK_RECT destination_area{static_cast<int32_t>(tile_x / input_scale), static_cast<int32_t>(tile_y / input_scale),
                                   static_cast<int32_t>(viewport_width / input_scale),
                                   static_cast<int32_t>(viewport_height / input_scale)};
  const LOCK_RECT source_area{0, 0, static_cast<int32_t>(viewport_width), static_cast<int32_t>(viewport_height)};
  const IMAGE_VIEW destination = image->lock_write(&destination_area);
  const IMAGE_VIEW pixels = source->lock_read(&source_area);
  if (destination.rect != nullptr && pixels.rect != nullptr) {
    if (destination.width() == pixels.width() && destination.height() == pixels.height()) {
      destination.convert_from(pixels);
    } else {
      destination.scale_from(pixels, SCALE_FILTER_AREA_EXACT);
    }
  }
  image->unlock();
  if (pixels.rect != nullptr) source->unlock();
}
