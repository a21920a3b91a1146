#include "zi_dudi/display/display_texture.h"

#include <algorithm>

#include "platform/gfx/gfx_d3dx.h"
#include "platform/gfx/gfx_device.h"
#include "platform/gfx/gfx_pixels.h"
#include "zi_dudi/core/input_file.h"
#include "zi_dudi/display/dds_file.h"
#include "zi_dudi/display/display_device.h"
#include "zi_dudi/display/display_resource_log.h"
#include "zi_dudi/display/display_state.h"

namespace {

uint32_t device_pool(int32_t pool) {
  return pool == 1 ? GFX_POOL_MANAGED : pool == 2 ? GFX_POOL_SYSTEMMEM : GFX_POOL_DEFAULT;
}

bool power_of_two_square(uint32_t width, uint32_t height) {
  return width == height && width != 0 && (width & (width - 1)) == 0;
}

void evict_managed_unless(int32_t pool) {
  if (pool != 1 && display_device != nullptr) display_device->resource_manager_discard_bytes(0);
}

// The record of a device texture from its level 0; false when the format has
// no PIXEL_FORMAT.
bool fill_texture_record(TEXTURE_RECORD* record, GFX_BASE_TEXTURE* texture, const GFX_SURFACE_DESC& desc,
                         uint32_t resource_type) {
  if (!fill_surface_record(record, desc, resource_type, texture)) return false;
  record->texture = texture;
  const uint32_t levels = texture->get_level_count();
  record->last_level = levels > 0 ? levels - 1 : 0;
  return true;
}

TEXTURE* make_texture(GFX_TEXTURE* made) {
  GFX_SURFACE_DESC desc{};
  TEXTURE_RECORD record;
  if (gfx_failed(made->get_level_desc(0, &desc)) || !fill_texture_record(&record, made, desc, GFX_RTYPE_TEXTURE)) {
    made->release();
    return nullptr;
  }
  TEXTURE* texture = new TEXTURE(record);
  display_log_texture_created(texture);
  return texture;
}

// The largest side the adapter takes.
uint32_t max_texture_side() {
  const DISPLAY_ADAPTER_INFO adapter = display_get_current_adapter();
  return std::min(adapter.max_texture_width, adapter.max_texture_height);
}

// A device copy from a surface into a level: one rectangle and a point, or
// none for a whole copy.
bool copy_into_level(GFX_TEXTURE* texture, uint32_t level, GFX_SURFACE* source, const GFX_RECT* rect,
                     const GFX_POINT* point) {
  if (display_device == nullptr || texture == nullptr || source == nullptr) return false;
  GFX_SURFACE* target = texture->get_surface_level(level);
  if (target == nullptr) return false;
  const bool ok = !gfx_failed(display_device->copy_rects(source, rect, target, point));
  target->release();
  return ok;
}

// Halves the surface's top-left square and copies level L's rectangle of
// it into level L, for L = 1 to the last level.
bool halve_into_levels(TEXTURE* texture, SURFACE* surface) {
  uint32_t size = surface->record.width;
  for (uint32_t level = 1; level <= texture->record.last_level && size > 1; ++level) {
    const IMAGE_VIEW view = surface->lock_read_write();
    if (view.rect == nullptr) return false;
    if (!view.halve(size)) {
      surface->unlock();
      return false;
    }
    if (!surface->unlock()) return false;
    const GFX_RECT rect{0, 0, static_cast<int32_t>(texture->record.width >> level),
                        static_cast<int32_t>(texture->record.height >> level)};
    const GFX_POINT origin{0, 0};
    if (!copy_into_level(texture->device_texture(), level, surface->device_surface(), &rect, &origin)) return false;
    size >>= 1;
  }
  return true;
}

// A staging object for one compressed level: a one-level system-memory
// texture of the code when the mode takes DXT1 and DXT5 textures, else an
// image surface of the code. Owns what it made.
class DXT_STAGING {
 public:
  DXT_STAGING(uint32_t code, uint32_t width, uint32_t height) {
    const uint8_t compressed = display_get_current_mode().compressed_formats;
    if ((compressed & 1) != 0 && (compressed & 4) != 0) {
      if (!gfx_failed(display_device->create_texture(width, height, 1, 0, code, GFX_POOL_SYSTEMMEM, &texture_))) {
        surface_ = texture_->get_surface_level(0);
      } else {
        texture_ = nullptr;
      }
    } else if (gfx_failed(display_device->create_image_surface(width, height, code, &surface_))) {
      surface_ = nullptr;
    }
  }
  ~DXT_STAGING() {
    if (surface_ != nullptr) surface_->release();
    if (texture_ != nullptr) texture_->release();
  }
  DXT_STAGING(const DXT_STAGING&) = delete;
  DXT_STAGING& operator=(const DXT_STAGING&) = delete;
  GFX_SURFACE* surface() const { return surface_; }

 private:
  GFX_TEXTURE* texture_ = nullptr;
  GFX_SURFACE* surface_ = nullptr;
};

// Reads one level of the file into the staging surface.
bool read_level_into(GFX_SURFACE* staging, INPUT_STREAM& stream, COMPRESSED_PIXEL_FORMAT code, uint32_t width,
                     uint32_t height) {
  GFX_LOCKED_RECT locked{};
  if (staging == nullptr || gfx_failed(staging->lock_rect(&locked, nullptr, GFX_LOCK_NOSYSLOCK))) return false;
  const bool read = dds_read_level(stream, code, width, height, static_cast<uint8_t*>(locked.bits));
  const bool unlocked = !gfx_failed(staging->unlock_rect());
  return read && unlocked;
}

TEXTURE* load_dds(uint32_t target_format, bool native, INPUT_STREAM& stream, uint32_t skip, bool mip_mapped,
                  int32_t pool) {
  if (display_device == nullptr) return nullptr;
  DDS_PLAN plan{};
  if (!dds_plan_texture(stream, skip, mip_mapped, max_texture_side(), &plan)) return nullptr;
  const uint32_t code = compressed_pixel_format_to_d3d_format(plan.code);
  if (native) target_format = code;
  const auto fail = [&stream, &plan](GFX_TEXTURE* made) -> TEXTURE* {
    if (made != nullptr) made->release();
    stream.seek(plan.start);
    return nullptr;
  };
  // 5.
  evict_managed_unless(pool);
  GFX_TEXTURE* made = nullptr;
  if (gfx_failed(display_device->create_texture(plan.width, plan.height, plan.levels, 0, target_format,
                                                device_pool(pool), &made))) {
    return fail(nullptr);
  }
  // 6.
  uint32_t width = plan.width;
  uint32_t height = plan.height;
  for (uint32_t level = 0; level < plan.levels; ++level) {
    GFX_SURFACE* target = made->get_surface_level(level);
    if (target == nullptr) return fail(made);
    bool ok = false;
    {
      DXT_STAGING staging(code, width, height);
      if (read_level_into(staging.surface(), stream, plan.code, width, height)) {
        ok = target_format == code
                 ? !gfx_failed(display_device->copy_rects(staging.surface(), nullptr, target, nullptr))
                 : !gfx_failed(gfx_load_surface_from_surface(target, staging.surface()));
      }
    }
    target->release();
    if (!ok) return fail(made);
    if (level + 1 < plan.levels) {
      width >>= 1;
      height >>= 1;
    }
  }
  // 7.
  dds_skip_remaining(stream, plan, width, height);
  // 8.
  TEXTURE* texture = make_texture(made);
  if (texture == nullptr) stream.seek(plan.start);
  return texture;
}

}  // namespace

TEXTURE* create_texture_ex(uint32_t width, uint32_t height, PIXEL_FORMAT format, uint32_t levels, bool render_target,
                           DEPTH_FORMAT depth, int32_t pool) {
  if (display_device == nullptr) return nullptr;
  // 1.
  if (render_target) {
    const DISPLAY_MODE mode = display_get_current_mode();
    if (!pixel_format_is_uncompressed(format) || (mode.render_texture_formats & display_format_bit(format)) == 0) {
      return nullptr;
    }
    if (depth != DEPTH_FORMAT_NONE &&
        (depth < DEPTH_FORMAT_D16 || depth > DEPTH_FORMAT_D24X8 || (mode.depth_formats & (1u << (depth - 1))) == 0)) {
      return nullptr;
    }
  }
  // 2.
  if (levels == 0 && !(display_get_current_adapter().mipmapped_textures != 0 && power_of_two_square(width, height))) {
    levels = 1;
  }
  // 3.
  evict_managed_unless(pool);
  // 4.
  GFX_TEXTURE* made = nullptr;
  if (gfx_failed(display_device->create_texture(width, height, levels, render_target ? GFX_USAGE_RENDERTARGET : 0,
                                                pixel_format_to_d3d_format(format), device_pool(pool), &made))) {
    return nullptr;
  }
  // 5.
  TEXTURE* texture = make_texture(made);
  if (texture == nullptr) return nullptr;
  // 6.
  if (render_target && depth != DEPTH_FORMAT_NONE) {
    texture->record.depth = display_obtain_depth_entry(texture->record.width, texture->record.height,
                                                       display_depth_format_to_d3d_format(depth));
    if (texture->record.depth == nullptr) {
      delete texture;
      return nullptr;
    }
  }
  return texture;
}

TEXTURE* create_texture(uint32_t width, uint32_t height, PIXEL_FORMAT format, bool mip_mapped, int32_t pool) {
  return create_texture_ex(width, height, format, mip_mapped ? 0 : 1, false, DEPTH_FORMAT_NONE, pool);
}

TEXTURE* create_render_texture(uint32_t width, uint32_t height, PIXEL_FORMAT format, DEPTH_FORMAT depth,
                               bool mip_mapped) {
  return create_texture_ex(width, height, format, mip_mapped ? 0 : 1, true, depth, 0);
}

void destroy_texture(TEXTURE* texture) { delete texture; }

void delete_display_object(DISPLAY_RESOURCE* object) { delete object; }

namespace {

void unbind_everywhere(const DISPLAY_RESOURCE* texture) {
  for (int32_t stage = 0; stage < GFX_STAGE_COUNT; ++stage) {
    if (display_get_stage_state(stage).texture == texture) display_set_texture(nullptr, stage);
  }
}

}  // namespace

TEXTURE::~TEXTURE() {
  display_log_texture_destroyed(this);
  unbind_everywhere(this);
  if (record.texture != nullptr) record.texture->release();
  record.texture = nullptr;
  record.device_object = nullptr;
  display_release_record_entries(&record);
}

CUBE_TEXTURE::~CUBE_TEXTURE() {
  unbind_everywhere(this);
  if (record.texture != nullptr) record.texture->release();
  record.texture = nullptr;
  record.device_object = nullptr;
}

GFX_TEXTURE* TEXTURE::device_texture() const { return static_cast<GFX_TEXTURE*>(record.texture); }

bool TEXTURE::load_from_surface(SURFACE* surface) {
  // 1.
  if (record.last_level == 0 || surface == nullptr || surface->record.width != record.width ||
      surface->record.height != record.height || surface->record.pixel_format != record.pixel_format) {
    return false;
  }
  // 2. and 3.
  return copy_into_level(device_texture(), 0, surface->device_surface(), nullptr, nullptr) &&
         halve_into_levels(this, surface);
}

bool TEXTURE::copy_surface_to_level(uint32_t level, SURFACE* surface) {
  return surface != nullptr && copy_into_level(device_texture(), level, surface->device_surface(), nullptr, nullptr);
}

bool TEXTURE::copy_surface_to_level_at(uint32_t level, int32_t x, int32_t y, SURFACE* surface) {
  const GFX_POINT point{x, y};
  return surface != nullptr && copy_into_level(device_texture(), level, surface->device_surface(), nullptr, &point);
}

bool TEXTURE::copy_surface_rect_to_level(uint32_t level, int32_t x, int32_t y, SURFACE* surface,
                                         const LOCK_RECT& area) {
  const int64_t right = int64_t{area.x} + area.width;
  const int64_t bottom = int64_t{area.y} + area.height;
  if (surface == nullptr || right > INT32_MAX || bottom > INT32_MAX) return false;
  const GFX_RECT rect{area.x, area.y, static_cast<int32_t>(right), static_cast<int32_t>(bottom)};
  const GFX_POINT point{x, y};
  return copy_into_level(device_texture(), level, surface->device_surface(), &rect, &point);
}

bool TEXTURE::copy_level_from(uint32_t level, TEXTURE* source, uint32_t source_level) {
  if (source == nullptr) return false;
  GFX_SURFACE* from = source->device_texture()->get_surface_level(source_level);
  if (from == nullptr) return false;
  const bool ok = copy_into_level(device_texture(), level, from, nullptr, nullptr);
  from->release();
  return ok;
}

bool TEXTURE::update_from(TEXTURE* source) {
  return source != nullptr && display_device != nullptr &&
         !gfx_failed(display_device->update_texture(source->record.texture, record.texture));
}

bool TEXTURE::begin_render(uint32_t level, bool clear_colour, bool clear_depth, const LOCK_RECT* viewport) {
  GFX_SURFACE* target = device_texture()->get_surface_level(level);
  if (target == nullptr) return false;
  const bool ok = display_begin_render_target(target, &record, clear_colour, clear_depth, viewport);
  target->release();
  return ok;
}

bool TEXTURE::end_render() {
  if (!display_end_render_target(&record)) return false;
  if (record.render_target == nullptr || record.render_target->multisampled == nullptr) return true;
  return copy_into_level(device_texture(), 0, record.render_target->multisampled, nullptr, nullptr);
}

TEXTURE* texture_from_image(IMAGE* image, PIXEL_FORMAT format, bool mip_mapped, int32_t pool) {
  if (image == nullptr) return nullptr;
  const uint32_t width = image->get_width();
  const uint32_t height = image->get_height();
  // 1.
  if (mip_mapped && !power_of_two_square(width, height)) mip_mapped = false;
  // 2.
  TEXTURE* texture = create_texture_ex(width, height, format, mip_mapped ? 0 : 1, false, DEPTH_FORMAT_NONE, pool);
  if (texture == nullptr) return nullptr;
  // 3.
  SURFACE* surface = create_surface(width, height, format);
  bool ok = surface != nullptr;
  // 4.
  if (ok) {
    const IMAGE_VIEW to = surface->lock_write();
    const IMAGE_VIEW from = image->lock_read();
    ok = to.rect != nullptr && from.rect != nullptr && to.convert_from(from);
    if (to.rect != nullptr && !surface->unlock()) ok = false;
    if (ok) ok = texture->copy_surface_to_level(0, surface);
    image->unlock();
  }
  // 5.
  if (ok && texture->record.last_level > 0) ok = halve_into_levels(texture, surface);
  // 6.
  destroy_surface(surface);
  if (!ok) {
    destroy_texture(texture);
    return nullptr;
  }
  return texture;
}

TEXTURE* texture_from_image_native(IMAGE* image, bool mip_mapped, int32_t pool) {
  if (image == nullptr) return nullptr;
  return texture_from_image(image, image->get_pixel_format(), mip_mapped, pool);
}

TEXTURE* texture_from_tga(INPUT_STREAM& stream, uint32_t width, uint32_t height, PIXEL_FORMAT format,
                          bool mip_mapped, int32_t filter, int32_t pool) {
  TEXTURE* texture = create_texture(width, height, format, mip_mapped, pool);
  if (texture == nullptr) return nullptr;
  SURFACE* surface = create_surface(width, height, format);
  bool ok = surface != nullptr;
  if (ok) {
    const IMAGE_VIEW view = surface->lock_write();
    ok = view.rect != nullptr && view.read_tga(stream, filter);
    if (view.rect != nullptr && !surface->unlock()) ok = false;
    if (ok) ok = texture->copy_surface_to_level(0, surface);
    if (ok && texture->record.last_level > 0) ok = texture->load_from_surface(surface);
  }
  destroy_surface(surface);
  if (!ok) {
    destroy_texture(texture);
    return nullptr;
  }
  return texture;
}

TEXTURE* load_dds_texture(PIXEL_FORMAT format, INPUT_STREAM& stream, uint32_t skip, bool mip_mapped, int32_t pool) {
  return load_dds(pixel_format_to_d3d_format(format), false, stream, skip, mip_mapped, pool);
}

TEXTURE* load_dds_texture_native(INPUT_STREAM& stream, uint32_t skip, bool mip_mapped, int32_t pool) {
  return load_dds(0, true, stream, skip, mip_mapped, pool);
}

SURFACE* load_dds_surface(PIXEL_FORMAT format, INPUT_STREAM& stream, uint32_t skip) {
  if (display_device == nullptr) return nullptr;
  DDS_PLAN plan{};
  if (!dds_plan_surface(stream, skip, max_texture_side(), &plan)) return nullptr;
  const uint32_t code = compressed_pixel_format_to_d3d_format(plan.code);
  const uint32_t target_format = pixel_format_to_d3d_format(format);
  GFX_SURFACE* compressed = nullptr;
  if (gfx_failed(display_device->create_image_surface(plan.width, plan.height, code, &compressed))) {
    stream.seek(plan.start);
    return nullptr;
  }
  GFX_SURFACE* made = compressed;
  bool ok = read_level_into(compressed, stream, plan.code, plan.width, plan.height);
  if (ok && target_format != code) {
    made = nullptr;
    ok = !gfx_failed(display_device->create_image_surface(plan.width, plan.height, target_format, &made)) &&
         !gfx_failed(gfx_load_surface_from_surface(made, compressed));
    compressed->release();
  }
  SURFACE_RECORD record;
  if (ok) {
    dds_skip_remaining(stream, plan, plan.width, plan.height);
    record.pixel_format = pixel_format_from_d3d_format(made->get_desc().format);
    ok = record.pixel_format != PIXEL_FORMAT_COUNT;
  }
  if (!ok) {
    if (made != nullptr) made->release();
    stream.seek(plan.start);
    return nullptr;
  }
  const GFX_SURFACE_DESC desc = made->get_desc();
  record.d3d_format = desc.format;
  record.resource_type = GFX_RTYPE_SURFACE;
  record.pool = desc.pool;
  record.size = static_cast<uint32_t>(
      std::min<uint64_t>(uint64_t{gfx_row_bytes(desc.format, desc.width)} * gfx_row_count(desc.format, desc.height),
                         UINT32_MAX));
  record.width = desc.width;
  record.height = desc.height;
  record.device_object = made;
  SURFACE* surface = new SURFACE(record);
  display_log_surface_created(surface);
  return surface;
}

CUBE_TEXTURE* load_cube_texture(const char16_t* file_name, int32_t pool) {
  if (file_name == nullptr || display_device == nullptr || display_get_current_adapter().cube_textures[0] == 0) {
    return nullptr;
  }
  INPUT_FILE file;
  if (!file.open(file_name, false)) return nullptr;
  return load_cube_texture_from(file, pool);
}

CUBE_TEXTURE* load_cube_texture_from(INPUT_STREAM& stream, int32_t pool) {
  if (display_device == nullptr || display_get_current_adapter().cube_textures[0] == 0) return nullptr;
  DDS_CUBE cube;
  if (!dds_read_cube(stream, max_texture_side(), &cube)) return nullptr;
  const uint32_t format = pixel_format_to_d3d_format(cube.format);
  GFX_CUBE_TEXTURE* made = nullptr;
  if (gfx_failed(display_device->create_cube_texture(cube.size, cube.levels, 0, format, device_pool(pool), &made))) {
    return nullptr;
  }
  // Each face's levels go up row by row (a lock's pitch may exceed the file's rows).
  for (uint32_t face = 0; face < 6; ++face) {
    for (uint32_t level = 0; level < cube.levels; ++level) {
      const uint32_t side = std::max(cube.size >> level, 1u);
      GFX_LOCKED_RECT locked{};
      if (gfx_failed(made->lock_rect(face, level, &locked, 0))) {
        made->release();
        return nullptr;
      }
      const uint32_t row = gfx_row_bytes(format, side);
      const uint8_t* from = cube.data.data() + cube.offset(face, level);
      for (uint32_t r = 0; r < gfx_row_count(format, side); ++r) {
        std::copy_n(from + size_t{r} * row, row, static_cast<uint8_t*>(locked.bits) + ptrdiff_t{locked.pitch} * r);
      }
      made->unlock_rect(face, level);
    }
  }
  GFX_SURFACE_DESC desc{};
  TEXTURE_RECORD record;
  if (gfx_failed(made->get_level_desc(0, &desc)) || !fill_texture_record(&record, made, desc, GFX_RTYPE_CUBETEXTURE)) {
    made->release();
    return nullptr;
  }
  return new CUBE_TEXTURE(record);
}
