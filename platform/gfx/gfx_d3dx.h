// The helper-library subset the display library uses, written over the
// device facade so it serves every backend:
//   gfx_load_surface_from_surface  whole-surface conversion between any of
//     the eight colour formats, and from DXT1/3/5 (decoded with libsquish),
//     without filtering (sizes must be equal)
//   gfx_copy_surface_pixels        the byte copy behind a device's
//     copy_rects (equal formats only, never a conversion)
//   gfx_copy_texture_levels        the copy behind update_texture
//   GFX_RENDER_TO_SURFACE          drawing into a surface of one shape: it
//     makes the surface (or, for a surface that cannot be a target, its own
//     render target copied back at the end) current with its own depth
//     buffer and the viewport, and puts the previous target back at the end
// Main thread only, like the device.
#pragma once

#include <cstdint>

#include "platform/gfx/gfx_device.h"

GFX_RESULT gfx_load_surface_from_surface(GFX_SURFACE* destination, GFX_SURFACE* source);
GFX_RESULT gfx_copy_surface_pixels(GFX_SURFACE* source, const GFX_RECT* source_rect, GFX_SURFACE* destination,
                                   const GFX_POINT* point);
GFX_RESULT gfx_copy_texture_levels(GFX_TEXTURE* source, GFX_TEXTURE* destination);

class GFX_RENDER_TO_SURFACE {
 public:
  GFX_RENDER_TO_SURFACE(const GFX_RENDER_TO_SURFACE&) = delete;
  GFX_RENDER_TO_SURFACE& operator=(const GFX_RENDER_TO_SURFACE&) = delete;
  ~GFX_RENDER_TO_SURFACE();
  void release() { delete this; }
  // Begins a scene drawing into the surface (of the object's size and
  // format) over the viewport (null: all of it).
  GFX_RESULT begin_scene(GFX_SURFACE* surface, const GFX_VIEWPORT* viewport);
  GFX_RESULT end_scene();

 private:
  friend GFX_RESULT gfx_create_render_to_surface(GFX_DEVICE*, uint32_t, uint32_t, uint32_t, bool, uint32_t,
                                                 GFX_RENDER_TO_SURFACE**);
  GFX_RENDER_TO_SURFACE() = default;
  void restore();

  GFX_DEVICE* device_ = nullptr;
  uint32_t width_ = 0, height_ = 0, format_ = 0;  // the shape drawn into
  GFX_SURFACE* depth_ = nullptr;                  // own depth buffer, null without
  GFX_SURFACE* own_target_ = nullptr;             // for surfaces that cannot be targets, made on first use
  GFX_SURFACE* surface_ = nullptr;                // the surface of the scene under way, null outside one
  GFX_SURFACE* saved_target_ = nullptr;           // the target and depth buffer current before the scene
  GFX_SURFACE* saved_depth_ = nullptr;
};

// The object for width x height targets of the format, with a depth buffer
// of depth_format when depth is set.
GFX_RESULT gfx_create_render_to_surface(GFX_DEVICE* device, uint32_t width, uint32_t height, uint32_t format,
                                        bool depth, uint32_t depth_format, GFX_RENDER_TO_SURFACE** out);
