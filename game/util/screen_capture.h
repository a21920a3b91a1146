// Pictures of the 3D scene of any size, larger than the screen if asked:
// the scene is drawn tile by tile, each tile with an off-centre projection
// showing exactly its part of the full-screen frustum, and the tiles are
// assembled in a system-memory image written as a 24-bit TGA file; or the
// scene is rendered into a texture instead (an orthographic top view).
//
// SCREEN_CAPTURE fields, in order:
//   manager, camera          the display manager whose stored views are drawn, its camera
//   render_width, render_height   picture size times the input scale
//   columns, rows            tile counts
//   last_width, last_height  render size mod tile size
//   top, bottom, left, right the current tile as fractions of the whole render
//   viewport_x .. viewport_height   device viewport of the current tile (x, y 0)
//   tile_y, tile_x           pixel position of the current tile in the render
//   image                    the output picture, owned
//   saved_sprite_rect, saved_sprite_viewport, saved_viewport, saved_view,
//   saved_projection         restored at the end
//   tile_width, tile_height
//   back_buffer_mode         option fbc given: tiles drawn on the back buffer
//   input_scale              1 when made
//
// Module state: the 256 x 256 capture render target (or null) and its
// reserved flag, and the texture target of render_to_texture (or null).
// A capture lives on its caller's stack for one capture. Main thread only.
#pragma once

#include <cstdint>

#include "game/display/render_core/display_manager_stand_in.h"
#include "platform/gfx/gfx_types.h"
#include "zi_dudi/display/display_sprites.h"

class IMAGE;
class SURFACE;
class TEXTURE;

class SCREEN_CAPTURE {
 public:
  SCREEN_CAPTURE(DISPLAY_MANAGER* display, DISPLAY_MANAGER_CAMERA* view_camera)
      : manager(display), camera(view_camera) {}
  SCREEN_CAPTURE(const SCREEN_CAPTURE&) = delete;
  SCREEN_CAPTURE& operator=(const SCREEN_CAPTURE&) = delete;
  ~SCREEN_CAPTURE() { release(); }

  // The height is the width divided by "TGA_CAPTURE_ASPECT". A width
  // outside 1..16384, or an aspect of 0 or less, takes its default.
  bool capture_to_file(const char* file_name, int32_t width);
  // Renders the picture and writes it as a 24-bit TGA file; a failed write
  // is logged. False when it was not written.
  bool capture_to_file_sized(const char* file_name, uint32_t width, uint32_t height);
  void render_tiles(uint32_t width, uint32_t height);
  // Renders the scene into the texture (tiles of the texture's size); no
  // image is made and nothing is written.
  void render_to_texture(TEXTURE* texture, uint32_t width, uint32_t height);
  void release();

  IMAGE* get_image() const { return image; }

  DISPLAY_MANAGER* manager;
  DISPLAY_MANAGER_CAMERA* camera;
  uint32_t render_width = 0, render_height = 0;
  uint32_t columns = 0, rows = 0;
  uint32_t last_width = 0, last_height = 0;
  float top = 0.0f, bottom = 0.0f, left = 0.0f, right = 0.0f;
  uint32_t viewport_x = 0, viewport_y = 0, viewport_width = 0, viewport_height = 0;
  uint32_t tile_y = 0, tile_x = 0;
  IMAGE* image = nullptr;
  SPRITE_RECT saved_sprite_rect{};
  GFX_VIEWPORT saved_sprite_viewport{};
  GFX_VIEWPORT saved_viewport{};
  GFX_MATRIX saved_view{};
  GFX_MATRIX saved_projection{};
  uint32_t tile_width = 0, tile_height = 0;
  uint8_t back_buffer_mode = 0;
  uint32_t input_scale = 1;

 private:
  void set_up(uint32_t width, uint32_t height);
  void render_tile(uint32_t row, uint32_t column);
  bool draw_views();
  void copy_tile();

  // The display's aspect ratio when the capture began: the tile viewports
  // change what the display answers.
  float aspect = 1.0f;
};

// The shared 256 x 256 render target: made for a handler's display
// resources when "TGA_CAPTURE_RESERVE_SPACE" is on and fbc is not given.
void capture_target_reserve();
void capture_target_unreserve();
void capture_target_create();
SURFACE* capture_target();
bool capture_target_is_reserved();

// The shell's option byte `fbc` (tiles on the back buffer, read from the
// front buffer); null reads as not given. The shell points it at its own.
extern const uint8_t* capture_back_buffer_option;

// The display's projection becomes an orthographic one 2048 x 2048 units
// across, near plane 1, far plane 5000.
void set_map_orthographic_projection();
