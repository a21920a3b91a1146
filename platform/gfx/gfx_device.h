// The 3D device facade the display library drives: a system object that
// answers adapter, mode, caps and format questions and makes devices, and
// the device with its resources (textures, surfaces, vertex and index
// buffers), in the numbers of gfx_types.h.
//
// Backends, chosen once per process before the first system is made
// (gfx_select_backend, or VALDREC_GFX=gl|egl|record in the environment):
//   GFX_BACKEND_GL        OpenGL 3.3 core on the program's SDL2 window
//   GFX_BACKEND_EGL       OpenGL 3.3 core on EGL surfaceless (headless runs,
//                         chosen automatically when the window driver is dummy)
//   GFX_BACKEND_RECORDING memory only: every call is noted in the recording
//                         log with its arguments; caps, modes, desktop depth
//                         and failures are set by tests (gfx_recording.h)
//
// Ownership: gfx_create_system hands out a system the caller releases; a
// device and every resource are released by their owner with release().
// A resource made in the default pool keeps a device reset from succeeding
// (GFX_ERR_INVALIDCALL) while it lives, as the engine expects.
// Main thread only.
#pragma once

#include <cstdint>

#include "platform/gfx/gfx_types.h"

struct WIN_WINDOW;

enum GFX_BACKEND : int32_t {
  GFX_BACKEND_AUTOMATIC = 0,
  GFX_BACKEND_GL = 1,
  GFX_BACKEND_EGL = 2,
  GFX_BACKEND_RECORDING = 3,
};

// Chooses the backend for the systems made from now on; AUTOMATIC reads
// VALDREC_GFX and otherwise takes GL, or EGL when the window driver is dummy.
void gfx_select_backend(GFX_BACKEND backend);
// The backend a system made now would use.
GFX_BACKEND gfx_current_backend();

// Default-pool resources alive now (a reset fails while any lives).
int32_t gfx_default_pool_resource_count();

class GFX_RESOURCE {
 public:
  virtual ~GFX_RESOURCE() { set_pool(GFX_POOL_MANAGED); }
  void release() { delete this; }
  uint32_t pool() const { return pool_; }
  // Backends set the pool once when they make the resource.
  void set_pool(uint32_t pool);

 private:
  uint32_t pool_ = GFX_POOL_MANAGED;  // GFX_POOL_*
};

class GFX_SURFACE : public GFX_RESOURCE {
 public:
  virtual GFX_SURFACE_DESC get_desc() const = 0;
  // Locks the rectangle (null: the whole surface); bits is its top-left
  // pixel. GFX_LOCK_READONLY reads the device's pixels. A rectangle not
  // wholly inside the surface is refused (DXT: whole blocks).
  virtual GFX_RESULT lock_rect(GFX_LOCKED_RECT* out, const GFX_RECT* rect, uint32_t flags) = 0;
  virtual GFX_RESULT unlock_rect() = 0;
};

// Textures and cube textures.
class GFX_BASE_TEXTURE : public GFX_RESOURCE {
 public:
  virtual uint32_t get_level_count() const = 0;
  virtual bool is_cube() const = 0;
};

class GFX_TEXTURE : public GFX_BASE_TEXTURE {
 public:
  bool is_cube() const override { return false; }
  virtual GFX_RESULT get_level_desc(uint32_t level, GFX_SURFACE_DESC* out) const = 0;
  virtual GFX_RESULT lock_rect(uint32_t level, GFX_LOCKED_RECT* out, uint32_t flags) = 0;
  virtual GFX_RESULT unlock_rect(uint32_t level) = 0;
  // The level as a surface (a render-target texture's level can be a
  // render target); null when the level does not exist. The caller releases it.
  virtual GFX_SURFACE* get_surface_level(uint32_t level) = 0;
};

class GFX_CUBE_TEXTURE : public GFX_BASE_TEXTURE {
 public:
  bool is_cube() const override { return true; }
  virtual GFX_RESULT get_level_desc(uint32_t level, GFX_SURFACE_DESC* out) const = 0;
  // Faces 0-5: +X -X +Y -Y +Z -Z. Unlocking a level writes it to the device.
  virtual GFX_RESULT lock_rect(uint32_t face, uint32_t level, GFX_LOCKED_RECT* out, uint32_t flags) = 0;
  virtual GFX_RESULT unlock_rect(uint32_t face, uint32_t level) = 0;
};

class GFX_BUFFER : public GFX_RESOURCE {
 public:
  // Locks size bytes from offset (0, 0: everything). DISCARD hands out a
  // fresh store; NOOVERWRITE promises not to touch bytes in use.
  virtual GFX_RESULT lock(uint32_t offset, uint32_t size, uint8_t** out, uint32_t flags) = 0;
  virtual GFX_RESULT unlock() = 0;
  virtual uint32_t size() const = 0;
};

class GFX_DEVICE {
 public:
  virtual ~GFX_DEVICE() = default;
  void release() { delete this; }

  virtual GFX_RESULT test_cooperative_level() = 0;
  virtual GFX_RESULT reset(const GFX_PRESENT_PARAMETERS& parameters) = 0;
  virtual GFX_RESULT present() = 0;
  virtual GFX_RESULT clear(uint32_t flags, uint32_t colour, float z, uint32_t stencil) = 0;
  virtual GFX_RESULT begin_scene() = 0;
  virtual GFX_RESULT end_scene() = 0;

  virtual GFX_RESULT set_render_state(uint32_t state, uint32_t value) = 0;
  virtual GFX_RESULT set_texture_stage_state(uint32_t stage, uint32_t state, uint32_t value) = 0;
  virtual GFX_RESULT set_texture(uint32_t stage, GFX_BASE_TEXTURE* texture) = 0;
  virtual GFX_RESULT set_transform(uint32_t state, const GFX_MATRIX& matrix) = 0;
  virtual GFX_RESULT set_viewport(const GFX_VIEWPORT& viewport) = 0;
  virtual GFX_RESULT set_material(const GFX_MATERIAL& material) = 0;
  virtual GFX_RESULT set_light(uint32_t index, const GFX_LIGHT& light) = 0;
  virtual GFX_RESULT light_enable(uint32_t index, bool enable) = 0;
  // A fixed-function vertex format (GFX_FVF_* bits) or a vertex-shader handle.
  virtual GFX_RESULT set_vertex_shader(uint32_t handle) = 0;
  virtual GFX_RESULT set_pixel_shader(uint32_t handle) = 0;
  // How many passes the current stage set-up needs.
  virtual GFX_RESULT validate_device(uint32_t* passes) = 0;

  virtual GFX_RESULT create_texture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                                    uint32_t format, uint32_t pool, GFX_TEXTURE** out) = 0;
  virtual GFX_RESULT create_cube_texture(uint32_t edge, uint32_t levels, uint32_t usage, uint32_t format,
                                         uint32_t pool, GFX_CUBE_TEXTURE** out) = 0;
  virtual GFX_RESULT create_render_target(uint32_t width, uint32_t height, uint32_t format,
                                          uint32_t multisample, bool lockable, GFX_SURFACE** out) = 0;
  virtual GFX_RESULT create_depth_stencil_surface(uint32_t width, uint32_t height, uint32_t format,
                                                  uint32_t multisample, GFX_SURFACE** out) = 0;
  virtual GFX_RESULT create_image_surface(uint32_t width, uint32_t height, uint32_t format,
                                          GFX_SURFACE** out) = 0;
  virtual GFX_RESULT create_vertex_buffer(uint32_t length, uint32_t usage, uint32_t fvf, uint32_t pool,
                                          GFX_BUFFER** out) = 0;
  virtual GFX_RESULT create_index_buffer(uint32_t length, uint32_t usage, uint32_t format, uint32_t pool,
                                         GFX_BUFFER** out) = 0;

  // Render target and depth buffer; null depth: none. The back buffer is
  // the target after creation and reset (get_back_buffer).
  virtual GFX_RESULT set_render_target(GFX_SURFACE* target, GFX_SURFACE* depth) = 0;
  // The back buffer as a surface (lockable for reading); the caller releases it.
  virtual GFX_RESULT get_back_buffer(GFX_SURFACE** out) = 0;
  // The current render target and depth-stencil surface as surfaces the
  // caller releases; the depth one answers GFX_ERR_NOTFOUND when none is set.
  virtual GFX_RESULT get_render_target(GFX_SURFACE** out) = 0;
  virtual GFX_RESULT get_depth_stencil_surface(GFX_SURFACE** out) = 0;
  // Copies a rectangle of the source (null: all of it) to the point of the
  // destination (null: (0, 0)). Formats must be equal: it never converts.
  virtual GFX_RESULT copy_rects(GFX_SURFACE* source, const GFX_RECT* source_rect, GFX_SURFACE* destination,
                                const GFX_POINT* point) = 0;
  // Copies every level of the source texture into the destination's levels
  // of the same size (equal formats).
  virtual GFX_RESULT update_texture(GFX_BASE_TEXTURE* source, GFX_BASE_TEXTURE* destination) = 0;
  // The last presented frame into the top-left of an A8R8G8B8 image
  // surface (the rest zero). It is the program's own frame: there is no
  // portable capture of the desktop on Linux.
  virtual GFX_RESULT get_front_buffer(GFX_SURFACE* destination) = 0;
  // Asks for managed resources to leave video memory (0: all).
  virtual GFX_RESULT resource_manager_discard_bytes(uint32_t bytes) = 0;
  // Copies a render target's pixels into another render target of the same
  // size (a surface of a render-target texture included), averaging the
  // samples when the source is multisampled: how a multisampled twin hands
  // its picture to the texture that is drawn with. The destination must be
  // single-sampled.
  virtual GFX_RESULT resolve_render_target(GFX_SURFACE* source, GFX_SURFACE* destination) = 0;

  virtual GFX_RESULT set_stream_source(uint32_t stream, GFX_BUFFER* buffer, uint32_t stride) = 0;
  virtual GFX_RESULT set_indices(GFX_BUFFER* buffer, uint32_t base_vertex) = 0;
  virtual GFX_RESULT draw_primitive(uint32_t type, uint32_t start_vertex, uint32_t count) = 0;
  virtual GFX_RESULT draw_indexed_primitive(uint32_t type, uint32_t min_index, uint32_t vertex_count,
                                            uint32_t start_index, uint32_t count) = 0;
  virtual GFX_RESULT draw_primitive_up(uint32_t type, uint32_t count, const void* vertices, uint32_t stride) = 0;

  // Free texture memory in bytes.
  virtual uint32_t available_texture_memory() = 0;
};

class GFX_SYSTEM {
 public:
  virtual ~GFX_SYSTEM() = default;
  void release() { delete this; }

  virtual uint32_t get_adapter_count() = 0;
  virtual GFX_RESULT get_adapter_identifier(uint32_t adapter, GFX_ADAPTER_IDENTIFIER* out) = 0;
  virtual uint32_t get_adapter_mode_count(uint32_t adapter) = 0;
  virtual GFX_RESULT enum_adapter_modes(uint32_t adapter, uint32_t mode, GFX_DISPLAY_MODE* out) = 0;
  virtual GFX_RESULT get_device_caps(uint32_t adapter, uint32_t device_type, GFX_CAPS* out) = 0;
  virtual GFX_RESULT check_device_format(uint32_t adapter, uint32_t device_type, uint32_t adapter_format,
                                         uint32_t usage, uint32_t resource_type, uint32_t format) = 0;
  virtual GFX_RESULT check_device_multisample_type(uint32_t adapter, uint32_t device_type, uint32_t format,
                                                   bool windowed, uint32_t multisample) = 0;
  virtual GFX_RESULT check_depth_stencil_match(uint32_t adapter, uint32_t device_type, uint32_t adapter_format,
                                               uint32_t target_format, uint32_t depth_format) = 0;
  virtual GFX_RESULT create_device(uint32_t adapter, uint32_t device_type, WIN_WINDOW* focus_window,
                                   uint32_t behaviour, const GFX_PRESENT_PARAMETERS& parameters,
                                   GFX_DEVICE** out) = 0;
  // Colour depth of the desktop in bits per pixel (windowed devices must suit it).
  virtual int32_t desktop_bits_per_pixel() = 0;
  // Free local video memory in bytes; 0 when it cannot be measured.
  virtual uint32_t video_memory() = 0;
};

// Test call of every backend: the cooperative-level test of the live
// device answers DEVICELOST for lost_polls calls, then DEVICENOTRESET until
// the device is reset.
void gfx_simulate_device_loss(int32_t lost_polls);
// What the cooperative-level test answers now under a simulated loss
// (GFX_OK when none); the backends call it.
GFX_RESULT gfx_poll_simulated_loss();
// A successful reset ends a simulated loss.
void gfx_end_simulated_loss();

// The caps of a HAL device that does everything the display library asks
// (8 stages and coordinate sets, 8 lights, vertex shader 1.1 with 96
// constants, cube textures, a guard band, every stage operation), with the
// given largest texture side. The backends start from it.
GFX_CAPS gfx_full_caps(uint32_t max_texture_size);

// Makes the system object of the chosen backend; null when the backend
// cannot start (no GL on the window, no EGL).
GFX_SYSTEM* gfx_create_system();

// Draws a picture of blue, green, red bytes (bottom row first) stretched
// over the whole window with the window's OpenGL context and shows it: the
// splash before any device exists. False when the window has no OpenGL
// context (a plain window paints through platform/win) or GL refuses.
bool gfx_paint_window_bgr(WIN_WINDOW* window, const uint8_t* pixels, int32_t width, int32_t height);
// The pixel (x, y from the top left) of the OpenGL window's back buffer as
// 0x00RRGGBB, read after the last paint or present; a driver that keeps the
// back buffer across a swap (Mesa does) answers what the window shows.
// 0xFFFFFFFF when it cannot be read. For checks of the real-window path.
uint32_t gfx_window_drawn_pixel(WIN_WINDOW* window, int32_t x, int32_t y);
