// The sprite batcher: all 2D drawing of the program. Callers address a
// virtual screen (640 x 480 units unless a viewport rectangle says
// otherwise, x right, y down) that the batcher maps onto the sprite device
// viewport; they draw textured rectangles clipped to the current clip
// rectangle (which lives on a stack) and rotated rectangles clipped by a
// polygon clipper. Quads are written into a streaming vertex buffer of 4,096
// pre-transformed vertices (32 bytes: x, y, z = 1, 1/w = 1, diffuse,
// specular 0, u, v; format 0x1C4) and drawn with one indexed draw per batch
// (quad k: indices 4k, 4k+1, 4k+2, 4k+1, 4k+2, 4k+3, 1,024 quads). A batch
// ends when the texture or render options change, the space runs out, or
// drawing ends.
//
// State (one instance, main thread): the device objects (made at every
// device open and reset, released before), the write pointer (null outside
// a batch), queued quads and batch capacity, the current texture, colour and
// render-state word, the sprite viewport and projection, the virtual-to-pixel
// scale and offset, the clip rectangle and its stack, and the clipper's
// 12-vertex pool.
//
// Draws outside sprite_begin ... sprite_end answer false and queue nothing.
// Popping more clip rectangles than were pushed leaves the viewport's
// rectangle current.
#pragma once

#include <cstdint>

#include "zi_dudi/display/pixel_format.h"

class TEXTURE;
struct GFX_VIEWPORT;

struct SPRITE_RECT {
  int32_t x, y, width, height;  // virtual units
  bool operator==(const SPRITE_RECT&) const = default;
};

constexpr uint32_t SPRITE_VERTEX_FVF = 0x1C4;
constexpr uint32_t SPRITE_VERTEX_SIZE = 32;
constexpr uint32_t SPRITE_QUAD_CAPACITY = 1024;
constexpr uint32_t SPRITE_STREAM_VERTICES = 4096;

bool sprite_initialise();
bool sprite_acquire_device_objects();
void sprite_release_device_objects();
// The current texture becomes none without a device call (before a reset).
void sprite_forget_texture();

bool sprite_begin();
void sprite_end();
void sprite_flush();

bool sprite_set_texture(TEXTURE* texture);
TEXTURE* sprite_get_texture();
bool sprite_set_colour(const COLOUR& colour);
const COLOUR& sprite_get_colour();
bool sprite_set_render_options(bool alpha, bool bilinear, bool clamp);
void sprite_get_render_options(bool* alpha, bool* bilinear, bool* clamp);
// rectangle null: the whole 640 x 480 virtual screen; viewport null: the
// full-screen viewport.
bool sprite_set_viewport(const SPRITE_RECT* rectangle, const GFX_VIEWPORT* viewport);
void sprite_get_viewport(SPRITE_RECT* out);
void sprite_get_device_viewport(uint32_t* x, uint32_t* y, uint32_t* width, uint32_t* height);
void sprite_push_clip_rect(const SPRITE_RECT& rectangle);
void sprite_pop_clip_rect();
const SPRITE_RECT& sprite_get_clip_rect();

bool sprite_emit_quad(int32_t x0, int32_t y0, int32_t x1, int32_t y1, float ua, float va, float ub, float vb);
bool sprite_draw_clipped(int32_t x0, int32_t y0, int32_t x1, int32_t y1, float ua, float va, float ub, float vb);
bool sprite_draw(int32_t x0, int32_t y0, int32_t x1, int32_t y1, float ua, float va, float ub, float vb);
bool sprite_draw_rotated(int32_t x0, int32_t y0, int32_t x1, int32_t y1, float ua, float va, float ub, float vb,
                         float angle, float centre_x, float centre_y);

// Tests: the virtual-to-pixel mapping; the open batch's vertices (null
// outside a batch) and its queued quads.
void sprite_get_mapping(float* x_scale, float* y_scale, float* x_offset, float* y_offset);
const uint8_t* sprite_batch_vertices(uint32_t* queued_quads);
