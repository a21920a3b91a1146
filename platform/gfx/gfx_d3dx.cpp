#include "platform/gfx/gfx_d3dx.h"

#include <cstring>
#include <vector>

#include "platform/gfx/gfx_pixels.h"

namespace {

// Holds a lock until it goes out of scope.
class SURFACE_LOCK {
 public:
  SURFACE_LOCK(GFX_SURFACE* surface, const GFX_RECT* rect, uint32_t flags) : surface_(surface) {
    result_ = surface->lock_rect(&locked_, rect, flags);
  }
  ~SURFACE_LOCK() {
    if (!gfx_failed(result_)) surface_->unlock_rect();
  }
  SURFACE_LOCK(const SURFACE_LOCK&) = delete;
  SURFACE_LOCK& operator=(const SURFACE_LOCK&) = delete;
  bool ok() const { return !gfx_failed(result_); }
  GFX_RESULT result() const { return result_; }
  uint8_t* row(uint32_t index) const { return static_cast<uint8_t*>(locked_.bits) + ptrdiff_t{locked_.pitch} * index; }

 private:
  GFX_SURFACE* surface_;
  GFX_LOCKED_RECT locked_{};
  GFX_RESULT result_;
};

}  // namespace

GFX_RESULT gfx_load_surface_from_surface(GFX_SURFACE* destination, GFX_SURFACE* source) {
  if (destination == nullptr || source == nullptr) return GFX_ERR_INVALIDCALL;
  const GFX_SURFACE_DESC to = destination->get_desc();
  const GFX_SURFACE_DESC from = source->get_desc();
  if (to.width != from.width || to.height != from.height || !gfx_is_colour_format(to.format) ||
      !(gfx_is_colour_format(from.format) || gfx_is_dxt_format(from.format))) {
    return GFX_ERR_INVALIDCALL;
  }
  SURFACE_LOCK in(source, nullptr, GFX_LOCK_READONLY);
  if (!in.ok()) return in.result();
  SURFACE_LOCK out(destination, nullptr, 0);
  if (!out.ok()) return out.result();
  const uint32_t width = from.width;
  std::vector<uint8_t> rgba;
  if (gfx_is_dxt_format(from.format)) {
    // The lock's rows of blocks are packed only when the pitch says so.
    const uint32_t block_row = gfx_row_bytes(from.format, width);
    const uint32_t block_rows = gfx_row_count(from.format, from.height);
    std::vector<uint8_t> blocks(size_t{block_row} * block_rows);
    for (uint32_t r = 0; r < block_rows; ++r) std::memcpy(&blocks[size_t{r} * block_row], in.row(r), block_row);
    rgba.resize(size_t{width} * from.height * 4);
    gfx_decode_dxt(from.format, blocks.data(), width, from.height, rgba.data());
  }
  const uint32_t in_step = gfx_bytes_per_pixel(from.format);
  const uint32_t out_step = gfx_bytes_per_pixel(to.format);
  for (uint32_t y = 0; y < from.height; ++y) {
    uint8_t* target = out.row(y);
    for (uint32_t x = 0; x < width; ++x) {
      uint8_t pixel[4];
      const uint8_t* colour = pixel;
      if (rgba.empty()) {
        gfx_pixel_to_rgba(from.format, in.row(y) + size_t{x} * in_step, pixel);
      } else {
        colour = &rgba[(size_t{y} * width + x) * 4];
      }
      gfx_pixel_from_rgba(to.format, colour, target + size_t{x} * out_step);
    }
  }
  return GFX_OK;
}

GFX_RESULT gfx_copy_surface_pixels(GFX_SURFACE* source, const GFX_RECT* source_rect, GFX_SURFACE* destination,
                                   const GFX_POINT* point) {
  if (source == nullptr || destination == nullptr || source == destination) return GFX_ERR_INVALIDCALL;
  const GFX_SURFACE_DESC from = source->get_desc();
  const GFX_SURFACE_DESC to = destination->get_desc();
  if (from.format != to.format) return GFX_ERR_INVALIDCALL;
  const GFX_RECT whole{0, 0, static_cast<int32_t>(from.width), static_cast<int32_t>(from.height)};
  const GFX_RECT area = source_rect != nullptr ? *source_rect : whole;
  const GFX_POINT at = point != nullptr ? *point : GFX_POINT{0, 0};
  const int64_t right = int64_t{at.x} + (int64_t{area.right} - area.left);
  const int64_t bottom = int64_t{at.y} + (int64_t{area.bottom} - area.top);
  if (right > INT32_MAX || bottom > INT32_MAX) return GFX_ERR_INVALIDCALL;
  const GFX_RECT target{at.x, at.y, static_cast<int32_t>(right), static_cast<int32_t>(bottom)};
  size_t offset = 0;
  if (!gfx_rect_offset(from.format, from.width, from.height, 0, &area, &offset) ||
      !gfx_rect_offset(to.format, to.width, to.height, 0, &target, &offset)) {
    return GFX_ERR_INVALIDCALL;
  }
  SURFACE_LOCK in(source, &area, GFX_LOCK_READONLY);
  if (!in.ok()) return in.result();
  SURFACE_LOCK out(destination, &target, 0);
  if (!out.ok()) return out.result();
  const uint32_t width = static_cast<uint32_t>(area.right - area.left);
  const uint32_t height = static_cast<uint32_t>(area.bottom - area.top);
  const uint32_t bytes = gfx_row_bytes(from.format, width);
  for (uint32_t r = 0; r < gfx_row_count(from.format, height); ++r) std::memcpy(out.row(r), in.row(r), bytes);
  return GFX_OK;
}

GFX_RESULT gfx_copy_texture_levels(GFX_TEXTURE* source, GFX_TEXTURE* destination) {
  if (source == nullptr || destination == nullptr || source == destination) return GFX_ERR_INVALIDCALL;
  const uint32_t levels = source->get_level_count();
  if (levels > destination->get_level_count()) return GFX_ERR_INVALIDCALL;
  for (uint32_t level = 0; level < levels; ++level) {
    GFX_SURFACE_DESC from{};
    GFX_SURFACE_DESC to{};
    if (gfx_failed(source->get_level_desc(level, &from)) || gfx_failed(destination->get_level_desc(level, &to)) ||
        from.format != to.format || from.width != to.width || from.height != to.height) {
      return GFX_ERR_INVALIDCALL;
    }
  }
  for (uint32_t level = 0; level < levels; ++level) {
    GFX_SURFACE* from = source->get_surface_level(level);
    GFX_SURFACE* to = destination->get_surface_level(level);
    const GFX_RESULT result =
        from != nullptr && to != nullptr ? gfx_copy_surface_pixels(from, nullptr, to, nullptr) : GFX_ERR_INVALIDCALL;
    if (from != nullptr) from->release();
    if (to != nullptr) to->release();
    if (gfx_failed(result)) return result;
  }
  return GFX_OK;
}

GFX_RENDER_TO_SURFACE::~GFX_RENDER_TO_SURFACE() {
  if (surface_ != nullptr) end_scene();
  if (depth_ != nullptr) depth_->release();
  if (own_target_ != nullptr) own_target_->release();
}

void GFX_RENDER_TO_SURFACE::restore() {
  device_->set_render_target(saved_target_, saved_depth_);
  if (saved_target_ != nullptr) saved_target_->release();
  if (saved_depth_ != nullptr) saved_depth_->release();
  saved_target_ = saved_depth_ = nullptr;
}

GFX_RESULT GFX_RENDER_TO_SURFACE::begin_scene(GFX_SURFACE* surface, const GFX_VIEWPORT* viewport) {
  if (surface == nullptr || surface_ != nullptr) return GFX_ERR_INVALIDCALL;
  const GFX_SURFACE_DESC desc = surface->get_desc();
  if (desc.width != width_ || desc.height != height_ || desc.format != format_) return GFX_ERR_INVALIDCALL;
  GFX_SURFACE* target = surface;
  if ((desc.usage & GFX_USAGE_RENDERTARGET) == 0) {
    if (own_target_ == nullptr) {
      const GFX_RESULT made = device_->create_render_target(width_, height_, format_, 0, true, &own_target_);
      if (gfx_failed(made)) return made;
    }
    target = own_target_;
  }
  // The depth buffer follows the target's sample count (a multisampled target
  // needs a multisampled depth buffer).
  const uint32_t samples = target->get_desc().multisample_type;
  if (depth_ != nullptr && depth_->get_desc().multisample_type != samples) {
    GFX_SURFACE* depth = nullptr;
    const GFX_RESULT made =
        device_->create_depth_stencil_surface(width_, height_, depth_->get_desc().format, samples, &depth);
    if (gfx_failed(made)) return made;
    depth_->release();
    depth_ = depth;
  }
  GFX_RESULT result = device_->get_render_target(&saved_target_);
  if (gfx_failed(result)) return result;
  if (gfx_failed(device_->get_depth_stencil_surface(&saved_depth_))) saved_depth_ = nullptr;
  const GFX_VIEWPORT whole{0, 0, width_, height_, 0.0f, 1.0f};
  result = device_->set_render_target(target, depth_);
  if (!gfx_failed(result)) result = device_->set_viewport(viewport != nullptr ? *viewport : whole);
  if (!gfx_failed(result)) result = device_->begin_scene();
  if (gfx_failed(result)) {
    restore();
    return result;
  }
  surface_ = surface;
  return GFX_OK;
}

GFX_RESULT GFX_RENDER_TO_SURFACE::end_scene() {
  if (surface_ == nullptr) return GFX_ERR_INVALIDCALL;
  GFX_RESULT result = device_->end_scene();
  if (!gfx_failed(result) && (surface_->get_desc().usage & GFX_USAGE_RENDERTARGET) == 0) {
    result = device_->copy_rects(own_target_, nullptr, surface_, nullptr);
  }
  surface_ = nullptr;
  restore();
  return result;
}

GFX_RESULT gfx_create_render_to_surface(GFX_DEVICE* device, uint32_t width, uint32_t height, uint32_t format,
                                        bool depth, uint32_t depth_format, GFX_RENDER_TO_SURFACE** out) {
  *out = nullptr;
  if (device == nullptr || width == 0 || height == 0) return GFX_ERR_INVALIDCALL;
  GFX_RENDER_TO_SURFACE* made = new GFX_RENDER_TO_SURFACE();
  made->device_ = device;
  made->width_ = width;
  made->height_ = height;
  made->format_ = format;
  if (depth) {
    const GFX_RESULT result = device->create_depth_stencil_surface(width, height, depth_format, 0, &made->depth_);
    if (gfx_failed(result)) {
      made->depth_ = nullptr;
      delete made;
      return result;
    }
  }
  *out = made;
  return GFX_OK;
}
