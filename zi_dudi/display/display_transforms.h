// Transforms, viewport and texel alignment: the world, view and projection
// matrices, the viewport and the perspective parameters, sent to the device.
// The projection is a left-handed perspective from a vertical field of
// view, near and far planes and an aspect that accounts for the physical
// screen shape and a viewport smaller than the mode. At every device open
// the texel probe measures how far a screen-aligned quad must move so that
// texels land on pixels; the 3D offsets go into the projection sent (never
// into the stored one), the 2D offsets are read by the sprite batcher.
//
// State (main thread; matrices and perspective persist across resets):
//   world, view, projection - row-vector matrices; world and view identity at start
//   field of view          - radians, pi/4 at start; near 0, far 1 at start
//   screen aspect          - index 0 4/3, 1 16/9, 2 2.21, 3 1.0
//   viewport, full-screen viewport (and its saved copy)
//   3D texel offsets, texel fractions (offset / viewport size), 2D texel offsets
#pragma once

#include <cstdint>

#include "platform/gfx/gfx_types.h"

GFX_MATRIX display_identity_matrix();
GFX_MATRIX display_multiply_matrices(const GFX_MATRIX& a, const GFX_MATRIX& b);
// out = b x a (row vectors: a is applied first). Every element of a and b
// is read before out is written, so out may be a or b.
void matrix4_multiply(const GFX_MATRIX& a, GFX_MATRIX& out, const GFX_MATRIX& b);
// The published left-handed perspective for a vertical field of view.
GFX_MATRIX display_perspective_fov_lh(float field_of_view, float aspect, float near_plane, float far_plane);
// A left-handed perspective whose view volume at the near plane spans
// left..right and bottom..top (off centre when they are not symmetric).
GFX_MATRIX display_perspective_off_center_lh(float left, float right, float bottom, float top, float near_plane,
                                             float far_plane);
// A left-handed orthographic projection width x height units across.
GFX_MATRIX display_ortho_lh(float width, float height, float near_plane, float far_plane);

const GFX_MATRIX& display_get_world_matrix();
const GFX_MATRIX& display_get_view_matrix();
const GFX_MATRIX& display_get_projection_matrix();
bool display_set_world_matrix(const GFX_MATRIX& matrix);
bool display_load_world_matrix(const GFX_MATRIX& matrix);
bool display_reset_world_matrix();
bool display_set_view_matrix(const GFX_MATRIX& matrix);
bool display_reset_view_matrix();
bool display_set_view_look_at(const GFX_VECTOR& eye, const GFX_VECTOR& target, const GFX_VECTOR& up);
bool display_set_projection_matrix(const GFX_MATRIX& matrix);
bool display_set_projection(float near_plane, float far_plane, float field_of_view);
// Sends the perspective projection last built again (after 2D drawing).
bool display_send_perspective();
bool display_set_screen_aspect(int32_t index);
float display_get_far_plane();
// The aspect the projection is built with now.
float display_aspect_ratio();

struct DISPLAY_RECT {
  uint32_t x, y, width, height;
};
bool display_set_viewport(const DISPLAY_RECT& rectangle, float min_z, float max_z);
bool display_set_viewport_values(uint32_t x, uint32_t y, uint32_t width, uint32_t height, float min_z, float max_z);
const GFX_VIEWPORT& display_get_viewport();

// The full-screen viewport (set at every open, by the window and the splash).
void display_set_full_screen_viewport(const GFX_VIEWPORT& viewport);
const GFX_VIEWPORT& display_get_full_screen_viewport();
// Sends the stored world and view matrices (device open).
bool display_send_world_and_view();

void display_set_texel_offsets_3d(float x, float y);
// The texel fractions for a target viewport of this size (drawing into a
// surface or texture); the next viewport set recomputes them.
void display_set_texel_fractions_for(uint32_t width, uint32_t height);
void display_get_texel_offsets_3d(float* x, float* y);
void display_get_texel_offsets_2d(float* x, float* y);
bool display_probe_texel_alignment();
