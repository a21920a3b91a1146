// Surfaces and render targets: two-dimensional device images owned by the
// display library. An image surface is filled through a lock and copied into
// textures; a render surface is also drawn into, through the render-target
// entry its shape shares with every other render surface of that shape.
//
// SURFACE_RECORD fields, in order (kept in every SURFACE and first in every
// texture record, display_texture.h):
//   d3d_format     the device format reported (a texture: of level 0)
//   resource_type  GFX_RTYPE_SURFACE, _TEXTURE or _CUBETEXTURE
//   pool           the memory pool reported (GFX_POOL_*)
//   size           bytes of the image (a texture: of level 0)
//   width, height  pixels (a texture: of level 0)
//   pixel_format   PIXEL_FORMAT of d3d_format; never 13 in a live record
//   render_target  the shared entry of a render surface, else null
//   depth          the shared depth entry of a render texture with depth, else null
//   lock_record    the locked pixels while locked
//   lock_state     0 unlocked, 1 reading, 2 writing, 4 both (surfaces only)
//   device_object  the device surface (a texture record: the device texture)
//
// RENDER_TARGET_ENTRY, one per render-surface shape (width, height, colour
// format, depth format), and DEPTH_BUFFER_ENTRY, one per depth shape of render
// textures, live in two lists that never shrink: an entry whose users fell to
// 0 keeps its place with its device objects released, and the next request of
// the shape fills it again. The multisampled twin is made only while the
// device runs multisampled; drawing goes into it and it is resolved onto the
// surface at the end.
//
// Drawing into a target: between a begin and its end no other target may be
// begun (the previous target and depth buffer are saved in one global pair of
// slots); a second begin answers false and changes nothing. Locks never wait:
// a locked surface refuses another lock with the failed view {null, 13}.
//
// Main thread only (the device's thread); the lists and the target state are
// global and unguarded.
#pragma once

#include <cstdint>

#include "zi_dudi/display/display_image.h"
#include "zi_dudi/display/display_modes.h"
#include "zi_dudi/display/pixel_format.h"

class GFX_RESOURCE;
class GFX_SURFACE;
struct GFX_SURFACE_DESC;
class GFX_RENDER_TO_SURFACE;

// Everything the library makes on the device derives from this; the only
// virtual operation is the destructor.
class DISPLAY_RESOURCE {
 public:
  virtual ~DISPLAY_RESOURCE() = 0;
};

struct RENDER_TARGET_ENTRY {
  GFX_RENDER_TO_SURFACE* renderer;  // null while no surface uses the entry
  uint32_t width, height;           // pixels
  uint32_t colour_format;           // device format of the target
  uint32_t depth_format;            // device depth format, 0 none
  uint32_t users;                   // live surfaces of the shape
  GFX_SURFACE* multisampled;        // the multisampled twin, null without multisampling
};

struct DEPTH_BUFFER_ENTRY {
  GFX_SURFACE* depth;     // null while no texture uses the entry
  uint32_t width, height;  // pixels
  uint32_t depth_format;  // device depth format
  uint32_t users;         // live textures of the shape
};

struct SURFACE_RECORD {
  uint32_t d3d_format = 0;
  uint32_t resource_type = 0;
  uint32_t pool = 0;
  uint32_t size = 0;
  uint32_t width = 0, height = 0;
  PIXEL_FORMAT pixel_format = PIXEL_FORMAT_COUNT;
  RENDER_TARGET_ENTRY* render_target = nullptr;
  DEPTH_BUFFER_ENTRY* depth = nullptr;
  PIXEL_RECT lock_record;
  uint32_t lock_state = 0;
  GFX_RESOURCE* device_object = nullptr;
};

// Fills the record's format, type, pool, size and sides from the device's
// description; false when the format has no PIXEL_FORMAT.
bool fill_surface_record(SURFACE_RECORD* record, const GFX_SURFACE_DESC& desc, uint32_t resource_type,
                         GFX_RESOURCE* device_object);

class SURFACE : public DISPLAY_RESOURCE {
 public:
  explicit SURFACE(const SURFACE_RECORD& surface_record) : record(surface_record) {}
  SURFACE(const SURFACE&) = delete;
  SURFACE& operator=(const SURFACE&) = delete;
  ~SURFACE() override;

  PIXEL_FORMAT get_pixel_format() const { return record.pixel_format; }
  void get_size(uint32_t* out_width, uint32_t* out_height) const {
    *out_width = record.width;
    *out_height = record.height;
  }
  // Lock flags sent: reading 0x8810, writing 0x800, both 0. Null: the whole
  // surface. {null, 13} when locked already or the device refuses.
  IMAGE_VIEW lock_read(const LOCK_RECT* area = nullptr) { return lock(area, 1); }
  IMAGE_VIEW lock_write(const LOCK_RECT* area = nullptr) { return lock(area, 2); }
  IMAGE_VIEW lock_read_write(const LOCK_RECT* area = nullptr) { return lock(area, 4); }
  bool unlock();
  // Device copies of the whole source, or of a rectangle of it, to (x, y).
  bool copy_from(int32_t x, int32_t y, SURFACE* source);
  bool copy_rect_from(int32_t x, int32_t y, SURFACE* source, const LOCK_RECT& area);
  // Draws into a render surface. The viewport (null: the whole surface) is
  // x, y, width, height.
  bool begin_render(bool clear_colour, bool clear_depth, const LOCK_RECT* viewport);
  bool end_render();

  GFX_SURFACE* device_surface() const;

  SURFACE_RECORD record;

 private:
  IMAGE_VIEW lock(const LOCK_RECT* area, uint32_t mode);
};

SURFACE* create_surface(uint32_t width, uint32_t height, PIXEL_FORMAT format);
// Null when the current mode does not list the format among its render
// surface formats or the depth format among its depth formats, or the
// device fails.
SURFACE* create_render_surface(uint32_t width, uint32_t height, PIXEL_FORMAT format, DEPTH_FORMAT depth);
void destroy_surface(SURFACE* surface);

// The entries in use now (tests and the resource statistics); entries are
// never removed, so an index stays valid.
uint32_t display_render_target_entry_count();
const RENDER_TARGET_ENTRY* display_get_render_target_entry(uint32_t index);
uint32_t display_depth_buffer_entry_count();
const DEPTH_BUFFER_ENTRY* display_get_depth_buffer_entry(uint32_t index);
// The depth entry of a shape with one more user; null on a device failure.
DEPTH_BUFFER_ENTRY* display_obtain_depth_entry(uint32_t width, uint32_t height, uint32_t depth_format);
// Drops one user of each entry the record holds (the last releases the
// entry's device objects) and clears both references.
void display_release_record_entries(SURFACE_RECORD* record);

// The drawing routines shared with render textures: begin drawing into the
// device surface described by the record; end and put the previous target
// back.
bool display_begin_render_target(GFX_SURFACE* target, SURFACE_RECORD* record, bool clear_colour, bool clear_depth,
                                 const LOCK_RECT* viewport);
bool display_end_render_target(SURFACE_RECORD* record);
// Between a successful begin and its end.
bool display_is_rendering_to_target();

// The picture last presented, resampled into the destination with a filter
// of IMAGE_VIEW::scale_from. On this platform the front buffer is the
// program's own last frame, also in a window (the desktop is not captured).
bool display_grab_front_buffer(IMAGE_VIEW destination, int32_t filter);
// Destroys the grab's surface if one exists (the device lifecycle calls it
// before a reset, a re-open and at destruction).
void display_release_grab_surface();
