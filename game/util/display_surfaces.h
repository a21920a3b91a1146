// Display surface and texture utilities several screens share. All 2D
// drawing here goes through the sprite batcher and addresses the whole
// screen as 1024 x 768 virtual units.
//
// SURFACE_PTR: owns one system-memory SURFACE (or none) that can hold a copy
// of the screen and be drawn back over the whole screen piece by piece
// through a texture. last_frame_surface() is the module's shared one, empty
// at start-up: the shell grabs the screen into it before a transition.
//
// TILED_PIECES: the plan for drawing a surface through a texture (border 1).
//
// TILED_IMAGE fields, in order:
//   tile_width, tile_height  pixels of one tile (a tile divides the image
//                            exactly and is smaller than it on both axes)
//   columns, rows, count     the grid (count = columns * rows)
//   image                    the loaded picture, dropped after upload
//   textures                 one per tile, column by column (null: failed)
//   colour                   ARGB drawing colour, white and opaque when made
// A picture for which no tile size exists (a side of 1, or more than 4,096
// tiles) plans no tiles and is logged.
// Main thread only.
#pragma once

#include <cstdint>

#include "zi_dudi/display/display_image.h"
#include "zi_dudi/display/pixel_format.h"

class SURFACE;
class TEXTURE;

class SURFACE_PTR {
 public:
  SURFACE_PTR() = default;
  SURFACE_PTR(const SURFACE_PTR&) = delete;
  SURFACE_PTR& operator=(const SURFACE_PTR&) = delete;
  ~SURFACE_PTR() { release(); }

  void release();
  // Keeps the surface when its format and size equal the current display
  // mode's, else makes one of the mode's (which may fail: null).
  void match_display_mode();
  // The current front buffer into the surface (of the current mode).
  void grab_screen();
  // The whole source scaled into the surface (of the current mode).
  void copy_from(IMAGE& source);
  void copy_from(SURFACE& source);
  // The surface's format, PIXEL_FORMAT_8888 when there is none.
  PIXEL_FORMAT pixel_format() const;
  // Draws the surface stretched over the 1024 x 768 virtual screen, each
  // piece copied into the texture's region (uv origin, uv size) with a one
  // texel border and drawn as its own batch. 0 without a surface, without a
  // texture or when the region is too small for a piece; else 1.
  int32_t draw_over_screen(TEXTURE* texture, float u_origin, float v_origin, float u_size, float v_size,
                           const COLOUR& colour);

  SURFACE* get() const { return surface; }

 private:
  SURFACE* surface = nullptr;
};

SURFACE_PTR& last_frame_surface();

struct TILED_PIECES {
  uint32_t surface_width, surface_height;
  uint32_t step_x, step_y;            // usable piece size
  uint32_t remainder_x, remainder_y;  // surface size mod step
  uint32_t columns, rows;
  uint32_t upload_x, upload_y;        // texel where a piece's interior starts
  uint32_t border;                    // always 1
  float u_start, v_start, u_extent, v_extent;
};

// The plan for a surface of the size through a texture region; false when a
// piece with its borders does not fit in the region.
bool plan_tiled_pieces(uint32_t surface_width, uint32_t surface_height, uint32_t texture_width,
                       uint32_t texture_height, float u_origin, float v_origin, float u_size, float v_size,
                       TILED_PIECES* out);

SURFACE* make_surface_like_texture(TEXTURE* texture, PIXEL_FORMAT format);
SURFACE* make_surface_like_surface(SURFACE* surface, PIXEL_FORMAT format);
// Copies into a texture level at (x, y), converting through a temporary
// surface of the texture's format when the formats differ; false when the
// temporary cannot be made or the copy fails.
bool copy_surface_to_texture(SURFACE* surface, TEXTURE* texture, uint32_t level, int32_t x, int32_t y);
void copy_surface_rect_to_texture(SURFACE* surface, const LOCK_RECT& area, TEXTURE* texture, uint32_t level,
                                  int32_t x, int32_t y);

// The tile side for one axis (or both, square adapters): the search of the
// adapter's limits; 0 when none exists.
struct TILE_LIMITS {
  uint32_t max_width, max_height;
  bool square_only, pow2_only;
};
// Tile width and height for an image; false (both 0) when no tiling exists
// or it would need more than TILED_IMAGE_MAX_TILES tiles.
constexpr uint32_t TILED_IMAGE_MAX_TILES = 4096;
bool plan_image_tiles(uint32_t image_width, uint32_t image_height, const TILE_LIMITS& limits, uint32_t* out_width,
                      uint32_t* out_height);

class TILED_IMAGE {
 public:
  TILED_IMAGE() = default;
  TILED_IMAGE(const TILED_IMAGE&) = delete;
  TILED_IMAGE& operator=(const TILED_IMAGE&) = delete;
  ~TILED_IMAGE();

  // Loads the TGA (packs first, then disk) in a format textures can have and
  // plans the tiles; false when the file or picture cannot be read.
  bool open(const char* file_name);
  void upload();
  void drop_image();
  int32_t release_textures();
  // Draws the tiles inside the caller's sprite drawing.
  void draw();

  uint32_t tile_width = 0, tile_height = 0;
  uint32_t columns = 0, rows = 0, count = 0;
  IMAGE* image = nullptr;
  TEXTURE** textures = nullptr;
  COLOUR colour{255, 255, 255, 255};
};
