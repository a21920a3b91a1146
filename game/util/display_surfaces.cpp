#include "game/util/display_surfaces.h"

#include "zi_dudi/core/core_log.h"
#include "zi_dudi/core/input_file.h"
#include "zi_dudi/core/unistring.h"
#include "zi_dudi/display/display_device.h"
#include "zi_dudi/display/display_modes.h"
#include "zi_dudi/display/display_sprites.h"
#include "zi_dudi/display/display_surface.h"
#include "zi_dudi/display/display_texture.h"
#include "zi_dudi/display/tga_file.h"
#include "zi_dudi/display/texture_formats.h"

namespace {

constexpr uint32_t BORDER = 1;
constexpr int32_t VIRTUAL_WIDTH = 1024;
constexpr int32_t VIRTUAL_HEIGHT = 768;

SURFACE_PTR the_last_frame;

// Locks the whole source for reading and scales it into the surface.
template <typename SOURCE>
void scale_into(SURFACE* surface, SOURCE& source) {
  if (surface == nullptr) return;
  const IMAGE_VIEW from = source.lock_read();
  if (from.rect != nullptr) {
    const IMAGE_VIEW to = surface->lock_write();
    if (to.rect != nullptr) {
      to.scale_from(from, SCALE_FILTER_AREA_EXACT);
      surface->unlock();
    }
  }
  source.unlock();
}

// A new surface of the source's size in the format holding its pixels
// converted; null when it cannot be made.
SURFACE* converted_copy(SURFACE* source, PIXEL_FORMAT format) {
  SURFACE* made = make_surface_like_surface(source, format);
  if (made == nullptr) return nullptr;
  const IMAGE_VIEW from = source->lock_read();
  if (from.rect != nullptr) {
    const IMAGE_VIEW to = made->lock_write();
    if (to.rect != nullptr) {
      to.convert_from(from);
      made->unlock();
    }
    source->unlock();
  }
  return made;
}

// One axis of the tile search: from the limit, halve (or step down by one)
// while the side does not divide the image side or is not smaller than it.
uint32_t search_side(uint32_t limit, uint32_t side_a, uint32_t side_b, bool pow2) {
  uint32_t c = limit;
  while (c != 0 && (side_a % c != 0 || side_b % c != 0 || c >= side_a || c >= side_b)) c = pow2 ? c / 2 : c - 1;
  return c;
}

}  // namespace

SURFACE_PTR& last_frame_surface() { return the_last_frame; }

void SURFACE_PTR::release() {
  if (surface != nullptr) destroy_surface(surface);
  surface = nullptr;
}

void SURFACE_PTR::match_display_mode() {
  const DISPLAY_MODE mode = display_get_current_mode();
  const auto format = static_cast<PIXEL_FORMAT>(mode.pixel_format);
  if (surface != nullptr) {
    uint32_t width = 0;
    uint32_t height = 0;
    surface->get_size(&width, &height);
    if (surface->get_pixel_format() == format && width == mode.width && height == mode.height) return;
    release();
  }
  surface = create_surface(mode.width, mode.height, format);
}

void SURFACE_PTR::grab_screen() {
  match_display_mode();
  if (surface == nullptr) return;
  const IMAGE_VIEW view = surface->lock_write();
  if (view.rect != nullptr) {
    display_grab_front_buffer(view, SCALE_FILTER_NEAREST);
    surface->unlock();
  }
}

void SURFACE_PTR::copy_from(IMAGE& source) {
  match_display_mode();
  scale_into(surface, source);
}

void SURFACE_PTR::copy_from(SURFACE& source) {
  match_display_mode();
  scale_into(surface, source);
}

PIXEL_FORMAT SURFACE_PTR::pixel_format() const {
  return surface != nullptr ? surface->get_pixel_format() : PIXEL_FORMAT_8888;
}

bool plan_tiled_pieces(uint32_t surface_width, uint32_t surface_height, uint32_t texture_width,
                       uint32_t texture_height, float u_origin, float v_origin, float u_size, float v_size,
                       TILED_PIECES* out) {
  const auto region_width = static_cast<int64_t>(static_cast<float>(texture_width) * u_size);
  const auto region_height = static_cast<int64_t>(static_cast<float>(texture_height) * v_size);
  if (region_width < 2 * BORDER + 1 || region_height < 2 * BORDER + 1 || surface_width == 0 ||
      surface_height == 0) {
    return false;
  }
  TILED_PIECES& plan = *out;
  plan.surface_width = surface_width;
  plan.surface_height = surface_height;
  plan.border = BORDER;
  plan.step_x = static_cast<uint32_t>(region_width) - 2 * BORDER;
  plan.step_y = static_cast<uint32_t>(region_height) - 2 * BORDER;
  plan.remainder_x = surface_width % plan.step_x;
  plan.remainder_y = surface_height % plan.step_y;
  plan.columns = surface_width / plan.step_x + (plan.remainder_x > 0 ? 1 : 0);
  plan.rows = surface_height / plan.step_y + (plan.remainder_y > 0 ? 1 : 0);
  const float border_u = static_cast<float>(BORDER) / static_cast<float>(texture_width);
  const float border_v = static_cast<float>(BORDER) / static_cast<float>(texture_height);
  plan.u_start = u_origin + border_u;
  plan.v_start = v_origin + border_v;
  plan.u_extent = u_size - 2 * border_u;
  plan.v_extent = v_size - 2 * border_v;
  plan.upload_x = static_cast<uint32_t>(static_cast<float>(texture_width) * plan.u_start);
  plan.upload_y = static_cast<uint32_t>(static_cast<float>(texture_height) * plan.v_start);
  return true;
}

int32_t SURFACE_PTR::draw_over_screen(TEXTURE* texture, float u_origin, float v_origin, float u_size, float v_size,
                                      const COLOUR& colour) {
  if (surface == nullptr || texture == nullptr) return 0;
  uint32_t width = 0;
  uint32_t height = 0;
  surface->get_size(&width, &height);
  uint32_t texture_width = 0;
  uint32_t texture_height = 0;
  texture->get_size(&texture_width, &texture_height);
  TILED_PIECES plan{};
  if (!plan_tiled_pieces(width, height, texture_width, texture_height, u_origin, v_origin, u_size, v_size, &plan)) {
    return 0;
  }
  const auto w = static_cast<int64_t>(width);
  const auto h = static_cast<int64_t>(height);
  for (uint32_t r = 0; r < plan.rows; ++r) {
    for (uint32_t c = 0; c < plan.columns; ++c) {
      const int64_t x = int64_t{c} * plan.step_x;
      const int64_t y = int64_t{r} * plan.step_y;
      const int64_t piece_width =
          static_cast<double>((c + 1) * plan.step_x) / static_cast<double>(width) > 1.0 ? plan.remainder_x : plan.step_x;
      const int64_t piece_height =
          static_cast<double>((r + 1) * plan.step_y) / static_cast<double>(height) > 1.0 ? plan.remainder_y
                                                                                        : plan.step_y;
      const int64_t left = c == 0 ? 0 : BORDER;
      const int64_t right = c + 1 == plan.columns ? 0 : BORDER;
      const int64_t top = r == 0 ? 0 : BORDER;
      const int64_t bottom = r + 1 == plan.rows ? 0 : BORDER;
      const LOCK_RECT area{static_cast<int32_t>(x - left), static_cast<int32_t>(y - top),
                           static_cast<int32_t>(piece_width + left + right),
                           static_cast<int32_t>(piece_height + top + bottom)};
      copy_surface_rect_to_texture(surface, area, texture, 0, static_cast<int32_t>(plan.upload_x - left),
                                   static_cast<int32_t>(plan.upload_y - top));
      sprite_begin();
      sprite_set_render_options(true, true, false);
      sprite_set_colour(colour);
      sprite_set_texture(texture);
      const float u_end = plan.u_start + static_cast<float>(piece_width) * plan.u_extent / static_cast<float>(plan.step_x);
      const float v_end =
          plan.v_start + static_cast<float>(piece_height) * plan.v_extent / static_cast<float>(plan.step_y);
      sprite_draw(static_cast<int32_t>(x * VIRTUAL_WIDTH / w), static_cast<int32_t>(y * VIRTUAL_HEIGHT / h),
                  static_cast<int32_t>((x + piece_width) * VIRTUAL_WIDTH / w),
                  static_cast<int32_t>((y + piece_height) * VIRTUAL_HEIGHT / h), plan.u_start, plan.v_start, u_end,
                  v_end);
      sprite_set_texture(nullptr);
      sprite_end();
    }
  }
  return 1;
}

SURFACE* make_surface_like_texture(TEXTURE* texture, PIXEL_FORMAT format) {
  uint32_t width = 0;
  uint32_t height = 0;
  texture->get_size(&width, &height);
  return create_surface(width, height, format);
}

SURFACE* make_surface_like_surface(SURFACE* surface, PIXEL_FORMAT format) {
  uint32_t width = 0;
  uint32_t height = 0;
  surface->get_size(&width, &height);
  return create_surface(width, height, format);
}

bool copy_surface_to_texture(SURFACE* surface, TEXTURE* texture, uint32_t level, int32_t x, int32_t y) {
  if (surface->get_pixel_format() == texture->get_pixel_format()) {
    return texture->copy_surface_to_level_at(level, x, y, surface);
  }
  SURFACE* converted = converted_copy(surface, texture->get_pixel_format());
  if (converted == nullptr) return false;
  const bool copied = texture->copy_surface_to_level_at(level, x, y, converted);
  destroy_surface(converted);
  return copied;
}

void copy_surface_rect_to_texture(SURFACE* surface, const LOCK_RECT& area, TEXTURE* texture, uint32_t level,
                                  int32_t x, int32_t y) {
  if (surface->get_pixel_format() == texture->get_pixel_format()) {
    texture->copy_surface_rect_to_level(level, x, y, surface, area);
    return;
  }
  SURFACE* converted = converted_copy(surface, texture->get_pixel_format());
  if (converted == nullptr) return;
  texture->copy_surface_rect_to_level(level, x, y, converted, area);
  destroy_surface(converted);
}

bool plan_image_tiles(uint32_t image_width, uint32_t image_height, const TILE_LIMITS& limits, uint32_t* out_width,
                      uint32_t* out_height) {
  uint32_t width = 0;
  uint32_t height = 0;
  if (limits.square_only) {
    width = height = search_side(limits.max_width > limits.max_height ? limits.max_width : limits.max_height,
                                 image_width, image_height, limits.pow2_only);
  } else {
    width = search_side(limits.max_width, image_width, image_width, limits.pow2_only);
    height = search_side(limits.max_height, image_height, image_height, limits.pow2_only);
  }
  if (width == 0 || height == 0 ||
      uint64_t{image_width / width} * (image_height / height) > TILED_IMAGE_MAX_TILES) {
    *out_width = *out_height = 0;
    return false;
  }
  *out_width = width;
  *out_height = height;
  return true;
}

TILED_IMAGE::~TILED_IMAGE() {
  release_textures();
  drop_image();
}

bool TILED_IMAGE::open(const char* file_name) {
  INPUT_FILE file;
  if (file_name == nullptr || !file.open(UNISTRING(file_name), false)) return false;
  const PIXEL_FORMAT file_format = read_tga_header(file).get_pixel_format();
  file.seek(0);
  drop_image();
  if (display_is_texture_format_supported(file_format)) {
    image = load_tga_image_native(file);
  } else {
    const PIXEL_FORMAT chosen = texture_format_choose(file_format);
    if (chosen != PIXEL_FORMAT_COUNT) image = load_tga_image(file, chosen);
  }
  file.close();
  release_textures();
  if (image == nullptr) return false;
  const DISPLAY_ADAPTER_INFO adapter = display_get_current_adapter();
  const TILE_LIMITS limits{adapter.max_texture_width, adapter.max_texture_height, adapter.square_textures_only != 0,
                           adapter.pow2_textures_only != 0};
  if (!plan_image_tiles(image->get_width(), image->get_height(), limits, &tile_width, &tile_height)) {
    log_write("Tiled image %s: no tiles fit a picture of %u x %u\n", file_name, image->get_width(),
              image->get_height());
    return true;
  }
  columns = image->get_width() / tile_width;
  rows = image->get_height() / tile_height;
  count = columns * rows;
  textures = count != 0 ? new TEXTURE*[count]() : nullptr;
  return true;
}

void TILED_IMAGE::upload() {
  if (image == nullptr || textures == nullptr) return;
  const PIXEL_FORMAT format = image->get_pixel_format();
  for (uint32_t i = 0; i < columns; ++i) {
    for (uint32_t j = 0; j < rows; ++j) {
      TEXTURE*& tile = textures[i * rows + j];
      const LOCK_RECT area{static_cast<int32_t>(i * tile_width), static_cast<int32_t>(j * tile_height),
                           static_cast<int32_t>(tile_width), static_cast<int32_t>(tile_height)};
      const IMAGE_VIEW source = image->lock_read(&area);
      TEXTURE* texture = create_texture(tile_width, tile_height, format, false, 1);
      SURFACE* staging = texture != nullptr ? create_surface(tile_width, tile_height, format) : nullptr;
      bool made = false;
      if (staging != nullptr) {
        const IMAGE_VIEW view = staging->lock_write();
        if (view.rect != nullptr) {
          made = view.convert_from(source);
          staging->unlock();
        }
        made = made && texture->copy_surface_to_level(0, staging);
        destroy_surface(staging);
      }
      if (!made && texture != nullptr) {
        destroy_texture(texture);
        texture = nullptr;
      }
      tile = texture;
      image->unlock();
    }
  }
}

void TILED_IMAGE::drop_image() {
  destroy_image(image);
  image = nullptr;
}

int32_t TILED_IMAGE::release_textures() {
  if (textures != nullptr) {
    for (uint32_t k = 0; k < count; ++k) {
      if (textures[k] != nullptr) destroy_texture(textures[k]);
    }
    delete[] textures;
  }
  textures = nullptr;
  columns = rows = count = 0;
  return 0;
}

void TILED_IMAGE::draw() {
  sprite_set_render_options(colour.alpha < 255, true, true);
  sprite_set_colour(colour);
  for (uint32_t i = 0; i < columns; ++i) {
    for (uint32_t j = 0; j < rows; ++j) {
      sprite_set_texture(textures[i * rows + j]);
      sprite_draw(static_cast<int32_t>(i * tile_width), static_cast<int32_t>(j * tile_height),
                  static_cast<int32_t>((i + 1) * tile_width), static_cast<int32_t>((j + 1) * tile_height), 0.0f, 0.0f,
                  1.0f, 1.0f);
    }
  }
  sprite_set_texture(nullptr);
}
