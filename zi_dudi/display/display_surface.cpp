#include "zi_dudi/display/display_surface.h"

#include "platform/gfx/gfx_d3dx.h"
#include "platform/gfx/gfx_device.h"
#include "platform/gfx/gfx_pixels.h"
#include "platform/win/win_window.h"
#include "zi_dudi/display/display_device.h"
#include "zi_dudi/display/display_resource_log.h"
#include "zi_dudi/display/display_transforms.h"
#include "zi_dudi/hf_include/chunked_array.h"

DISPLAY_RESOURCE::~DISPLAY_RESOURCE() = default;

namespace {

// The two entry lists: first chunk 8, each further chunk twice the one
// before. At exit the arrays free their chunks and leave whatever device
// objects remain to the device's own teardown.
CHUNKED_ARRAY<RENDER_TARGET_ENTRY> render_target_entries(8, true);
CHUNKED_ARRAY<DEPTH_BUFFER_ENTRY> depth_buffer_entries(8, true);

// The target and depth buffer current when drawing began (one reference
// each, held until the end) and the rendering flag.
struct RENDER_TARGET_STATE {
  GFX_SURFACE* saved_target = nullptr;
  GFX_SURFACE* saved_depth = nullptr;
  GFX_VIEWPORT viewport{};
  bool rendering = false;
};
RENDER_TARGET_STATE target_state;

SURFACE* grab_surface = nullptr;

void release(GFX_SURFACE** surface) {
  if (*surface != nullptr) (*surface)->release();
  *surface = nullptr;
}

void release_saved() {
  release(&target_state.saved_target);
  release(&target_state.saved_depth);
}

// Fills the entry's renderer and, while multisampling, its twin.
bool fill_render_target_entry(RENDER_TARGET_ENTRY* entry) {
  if (gfx_failed(gfx_create_render_to_surface(display_device, entry->width, entry->height, entry->colour_format,
                                              entry->depth_format != 0, entry->depth_format, &entry->renderer))) {
    entry->renderer = nullptr;
    return false;
  }
  if (display_multisample_type != 0 && entry->multisampled == nullptr &&
      gfx_failed(display_device->create_render_target(entry->width, entry->height, entry->colour_format,
                                                      static_cast<uint32_t>(display_multisample_type), false,
                                                      &entry->multisampled))) {
    entry->multisampled = nullptr;
    entry->renderer->release();
    entry->renderer = nullptr;
    return false;
  }
  return true;
}

RENDER_TARGET_ENTRY* obtain_render_target_entry(uint32_t width, uint32_t height, uint32_t colour_format,
                                                uint32_t depth_format) {
  for (uint32_t i = 0; i < render_target_entries.count(); ++i) {
    RENDER_TARGET_ENTRY& entry = render_target_entries[i];
    if (entry.width != width || entry.height != height || entry.colour_format != colour_format ||
        entry.depth_format != depth_format) {
      continue;
    }
    if (entry.users == 0 && !fill_render_target_entry(&entry)) return nullptr;
    ++entry.users;
    return &entry;
  }
  RENDER_TARGET_ENTRY entry{nullptr, width, height, colour_format, depth_format, 1, nullptr};
  if (!fill_render_target_entry(&entry)) return nullptr;
  return render_target_entries.append(entry);
}

// The device rectangle of a lock or copy rectangle; false when it does not
// fit the device's 32-bit edges.
bool to_device_rect(const LOCK_RECT& area, GFX_RECT* out) {
  const int64_t right = int64_t{area.x} + area.width;
  const int64_t bottom = int64_t{area.y} + area.height;
  if (right > INT32_MAX || bottom > INT32_MAX || right < INT32_MIN || bottom < INT32_MIN) return false;
  *out = {area.x, area.y, static_cast<int32_t>(right), static_cast<int32_t>(bottom)};
  return true;
}

SURFACE* create_surface_with(uint32_t width, uint32_t height, PIXEL_FORMAT format, bool render_target,
                             DEPTH_FORMAT depth) {
  if (display_device == nullptr) return nullptr;
  uint32_t depth_d3d = 0;
  if (render_target) {
    const DISPLAY_MODE mode = display_get_current_mode();
    const uint8_t bit = display_format_bit(format);
    if (!pixel_format_is_uncompressed(format) || (mode.render_surface_formats & bit) == 0) return nullptr;
    if (depth != DEPTH_FORMAT_NONE) {
      if (depth < DEPTH_FORMAT_D16 || depth > DEPTH_FORMAT_D24X8 || (mode.depth_formats & (1u << (depth - 1))) == 0) {
        return nullptr;
      }
      depth_d3d = display_depth_format_to_d3d_format(depth);
    }
  }
  GFX_SURFACE* made = nullptr;
  if (gfx_failed(display_device->create_image_surface(width, height, pixel_format_to_d3d_format(format), &made))) {
    return nullptr;
  }
  SURFACE_RECORD record;
  if (!fill_surface_record(&record, made->get_desc(), GFX_RTYPE_SURFACE, made)) {
    made->release();
    return nullptr;
  }
  if (render_target) {
    record.render_target = obtain_render_target_entry(record.width, record.height, record.d3d_format, depth_d3d);
    if (record.render_target == nullptr) {
      made->release();
      return nullptr;
    }
  }
  SURFACE* surface = new SURFACE(record);
  display_log_surface_created(surface);
  return surface;
}

}  // namespace

bool fill_surface_record(SURFACE_RECORD* record, const GFX_SURFACE_DESC& desc, uint32_t resource_type,
                         GFX_RESOURCE* device_object) {
  record->pixel_format = pixel_format_from_d3d_format(desc.format);
  if (record->pixel_format == PIXEL_FORMAT_COUNT) return false;
  record->d3d_format = desc.format;
  record->resource_type = resource_type;
  record->pool = desc.pool;
  const uint64_t size = uint64_t{gfx_row_bytes(desc.format, desc.width)} * gfx_row_count(desc.format, desc.height);
  record->size = size > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(size);
  record->width = desc.width;
  record->height = desc.height;
  record->device_object = device_object;
  return true;
}

uint32_t display_render_target_entry_count() { return render_target_entries.count(); }

const RENDER_TARGET_ENTRY* display_get_render_target_entry(uint32_t index) {
  return index < render_target_entries.count() ? &render_target_entries[index] : nullptr;
}

uint32_t display_depth_buffer_entry_count() { return depth_buffer_entries.count(); }

const DEPTH_BUFFER_ENTRY* display_get_depth_buffer_entry(uint32_t index) {
  return index < depth_buffer_entries.count() ? &depth_buffer_entries[index] : nullptr;
}

DEPTH_BUFFER_ENTRY* display_obtain_depth_entry(uint32_t width, uint32_t height, uint32_t depth_format) {
  if (display_device == nullptr) return nullptr;
  const uint32_t samples = static_cast<uint32_t>(display_multisample_type);
  for (uint32_t i = 0; i < depth_buffer_entries.count(); ++i) {
    DEPTH_BUFFER_ENTRY& entry = depth_buffer_entries[i];
    if (entry.width != width || entry.height != height || entry.depth_format != depth_format) continue;
    if (entry.users == 0 &&
        gfx_failed(display_device->create_depth_stencil_surface(width, height, depth_format, samples, &entry.depth))) {
      entry.depth = nullptr;
      return nullptr;
    }
    ++entry.users;
    return &entry;
  }
  DEPTH_BUFFER_ENTRY entry{nullptr, width, height, depth_format, 1};
  if (gfx_failed(display_device->create_depth_stencil_surface(width, height, depth_format, samples, &entry.depth))) {
    return nullptr;
  }
  return depth_buffer_entries.append(entry);
}

void display_release_record_entries(SURFACE_RECORD* record) {
  RENDER_TARGET_ENTRY* target = record->render_target;
  if (target != nullptr && target->users > 0 && --target->users == 0) {
    if (target->renderer != nullptr) target->renderer->release();
    target->renderer = nullptr;
    release(&target->multisampled);
  }
  DEPTH_BUFFER_ENTRY* depth = record->depth;
  if (depth != nullptr && depth->users > 0 && --depth->users == 0) release(&depth->depth);
  record->render_target = nullptr;
  record->depth = nullptr;
}

SURFACE* create_surface(uint32_t width, uint32_t height, PIXEL_FORMAT format) {
  return create_surface_with(width, height, format, false, DEPTH_FORMAT_NONE);
}

SURFACE* create_render_surface(uint32_t width, uint32_t height, PIXEL_FORMAT format, DEPTH_FORMAT depth) {
  return create_surface_with(width, height, format, true, depth);
}

void destroy_surface(SURFACE* surface) { delete surface; }

SURFACE::~SURFACE() {
  display_log_surface_destroyed(this);
  if (record.device_object != nullptr) record.device_object->release();
  record.device_object = nullptr;
  display_release_record_entries(&record);
}

GFX_SURFACE* SURFACE::device_surface() const { return static_cast<GFX_SURFACE*>(record.device_object); }

IMAGE_VIEW SURFACE::lock(const LOCK_RECT* area, uint32_t mode) {
  if (record.lock_state != 0) return {};
  const uint32_t flags = mode == 1   ? GFX_LOCK_READONLY | GFX_LOCK_NOSYSLOCK | GFX_LOCK_NO_DIRTY_UPDATE
                         : mode == 2 ? GFX_LOCK_NOSYSLOCK
                                     : 0;
  GFX_RECT rect{};
  if (area != nullptr && !to_device_rect(*area, &rect)) return {};
  GFX_LOCKED_RECT locked{};
  if (gfx_failed(device_surface()->lock_rect(&locked, area != nullptr ? &rect : nullptr, flags))) return {};
  record.lock_state = mode;
  record.lock_record.bits = static_cast<uint8_t*>(locked.bits);
  record.lock_record.width = area != nullptr ? static_cast<uint32_t>(area->width) : record.width;
  record.lock_record.height = area != nullptr ? static_cast<uint32_t>(area->height) : record.height;
  record.lock_record.pitch = static_cast<uint32_t>(locked.pitch);
  return {&record.lock_record, record.pixel_format};
}

bool SURFACE::unlock() {
  record.lock_state = 0;
  return !gfx_failed(device_surface()->unlock_rect());
}

bool SURFACE::copy_from(int32_t x, int32_t y, SURFACE* source) {
  if (source == nullptr || display_device == nullptr) return false;
  const GFX_POINT point{x, y};
  return !gfx_failed(display_device->copy_rects(source->device_surface(), nullptr, device_surface(), &point));
}

bool SURFACE::copy_rect_from(int32_t x, int32_t y, SURFACE* source, const LOCK_RECT& area) {
  GFX_RECT rect{};
  if (source == nullptr || display_device == nullptr || !to_device_rect(area, &rect)) return false;
  const GFX_POINT point{x, y};
  return !gfx_failed(display_device->copy_rects(source->device_surface(), &rect, device_surface(), &point));
}

bool display_begin_render_target(GFX_SURFACE* target, SURFACE_RECORD* record, bool clear_colour, bool clear_depth,
                                 const LOCK_RECT* viewport) {
  // 1. A second begin would overwrite the saved slots: refused.
  if (target == nullptr || display_device == nullptr || target_state.rendering) return false;
  // 2.
  if (viewport != nullptr) {
    if (viewport->x < 0 || viewport->y < 0 || viewport->width <= 0 || viewport->height <= 0) return false;
    target_state.viewport = {static_cast<uint32_t>(viewport->x), static_cast<uint32_t>(viewport->y),
                             static_cast<uint32_t>(viewport->width), static_cast<uint32_t>(viewport->height), 0.0f,
                             1.0f};
  } else {
    target_state.viewport = {0, 0, record->width, record->height, 0.0f, 1.0f};
  }
  display_set_texel_fractions_for(target_state.viewport.width, target_state.viewport.height);
  // 3.
  if (gfx_failed(display_device->get_render_target(&target_state.saved_target))) {
    target_state.saved_target = nullptr;
    return false;
  }
  if (gfx_failed(display_device->get_depth_stencil_surface(&target_state.saved_depth))) {
    target_state.saved_depth = nullptr;
    release_saved();
    return false;
  }
  const auto restore = [] {
    display_device->set_render_target(target_state.saved_target, target_state.saved_depth);
    release_saved();
  };
  if (record->render_target != nullptr) {
    // 4. Render surfaces, through the entry's renderer.
    RENDER_TARGET_ENTRY* entry = record->render_target;
    GFX_SURFACE* drawn = entry->multisampled != nullptr ? entry->multisampled : target;
    if (entry->renderer == nullptr || gfx_failed(entry->renderer->begin_scene(drawn, &target_state.viewport))) {
      restore();
      return false;
    }
    if (clear_colour || clear_depth) {
      uint32_t flags = clear_colour ? GFX_CLEAR_TARGET : 0;
      if (clear_depth && entry->depth_format != 0) {
        flags |= GFX_CLEAR_ZBUFFER;
        if (entry->depth_format == GFX_FMT_D15S1 || entry->depth_format == GFX_FMT_D24S8) flags |= GFX_CLEAR_STENCIL;
      }
      // Nothing to clear (depth asked of a target without one): no clear is
      // sent, since a clear of nothing is refused by the device.
      if (flags != 0 && gfx_failed(display_device->clear(flags, display_get_clear_colour(), 1.0f, 0))) {
        entry->renderer->end_scene();
        restore();
        return false;
      }
    }
  } else {
    // 5. Render textures, made current directly.
    GFX_SURFACE* depth = record->depth != nullptr ? record->depth->depth : nullptr;
    if (gfx_failed(display_device->set_render_target(target, depth))) {
      release_saved();
      return false;
    }
    if (gfx_failed(display_device->begin_scene())) {
      restore();
      return false;
    }
    if (clear_colour) {
      uint32_t flags = GFX_CLEAR_TARGET;
      if (clear_depth && depth != nullptr) {
        flags |= GFX_CLEAR_ZBUFFER;
        const uint32_t format = record->depth->depth_format;
        if (format == GFX_FMT_D15S1 || format == GFX_FMT_D24S8) flags |= GFX_CLEAR_STENCIL;
      }
      if (gfx_failed(display_device->clear(flags, display_get_clear_colour(), 1.0f, 0))) {
        display_device->end_scene();
        restore();
        return false;
      }
    }
  }
  // 6.
  target_state.rendering = true;
  return true;
}

bool display_end_render_target(SURFACE_RECORD* record) {
  if (!target_state.rendering || display_device == nullptr) return false;
  bool ok = record->render_target != nullptr && record->render_target->renderer != nullptr
                ? !gfx_failed(record->render_target->renderer->end_scene())
                : !gfx_failed(display_device->end_scene());
  if (gfx_failed(display_device->set_render_target(target_state.saved_target, target_state.saved_depth))) ok = false;
  target_state.rendering = false;
  release_saved();
  return ok;
}

bool display_is_rendering_to_target() { return target_state.rendering; }

bool SURFACE::begin_render(bool clear_colour, bool clear_depth, const LOCK_RECT* viewport) {
  return display_begin_render_target(device_surface(), &record, clear_colour, clear_depth, viewport);
}

bool SURFACE::end_render() {
  if (!display_end_render_target(&record)) return false;
  if (record.render_target == nullptr || record.render_target->multisampled == nullptr) return true;
  return !gfx_failed(display_device->copy_rects(record.render_target->multisampled, nullptr, device_surface(), nullptr));
}

bool display_grab_front_buffer(IMAGE_VIEW destination, int32_t filter) {
  if (display_device == nullptr || display_current_mode < 0) return false;
  const DISPLAY_MODE mode = display_get_current_mode();
  int32_t width = mode.width;
  int32_t height = mode.height;
  if (display_is_windowed()) win_desktop_size(&width, &height);
  display_release_grab_surface();
  // 1.
  grab_surface = create_surface(static_cast<uint32_t>(width), static_cast<uint32_t>(height), PIXEL_FORMAT_8888);
  if (grab_surface == nullptr) return false;
  // 2.
  if (gfx_failed(display_device->get_front_buffer(grab_surface->device_surface()))) {
    display_release_grab_surface();
    return false;
  }
  // 3. The mode's size, but never more than the grab surface holds.
  const LOCK_RECT area{0, 0, std::min<int32_t>(mode.width, width), std::min<int32_t>(mode.height, height)};
  const IMAGE_VIEW view = grab_surface->lock_read(&area);
  if (view.rect == nullptr) {
    display_release_grab_surface();
    return false;
  }
  // 4.
  const bool ok = destination.scale_from(view, filter);
  grab_surface->unlock();
  display_release_grab_surface();
  return ok;
}

void display_release_grab_surface() {
  destroy_surface(grab_surface);
  grab_surface = nullptr;
}
