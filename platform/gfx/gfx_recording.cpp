#include "platform/gfx/gfx_recording.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>

#include "platform/gfx/gfx_device.h"
#include "platform/gfx/gfx_d3dx.h"
#include "platform/gfx/gfx_pixels.h"

namespace {

struct FAILURE {
  std::string prefix;
  GFX_RESULT result;
  int32_t times;
};

struct REFUSAL {
  uint32_t format, usage, resource_type;
};

struct SETTINGS {
  std::vector<GFX_RECORDING_ADAPTER> adapters;
  std::vector<FAILURE> failures;
  std::vector<REFUSAL> refusals;
  int32_t desktop_bits = 32;
  uint32_t passes = 1;
  uint32_t video_memory = 256u << 20;
};

SETTINGS settings;
std::vector<std::string> log_lines;

std::string hex(uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%x", value);
  return text;
}

std::string number(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
  return text;
}

// Notes the call and answers the injected failure, if any.
GFX_RESULT note(const std::string& line) {
  log_lines.push_back(line);
  for (FAILURE& failure : settings.failures) {
    if (failure.times == 0 || line.compare(0, failure.prefix.size(), failure.prefix) != 0) continue;
    if (failure.times > 0) --failure.times;
    return failure.result;
  }
  return GFX_OK;
}

std::string matrix_text(const GFX_MATRIX& m) {
  std::string text;
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) text += (r + c == 0 ? "" : " ") + number(m.m[r][c]);
  }
  return text;
}

std::string rect_text(const GFX_RECT* rect) {
  if (rect == nullptr) return "all";
  return std::to_string(rect->left) + "," + std::to_string(rect->top) + "," + std::to_string(rect->right) + "," +
         std::to_string(rect->bottom);
}

class RECORDING_SURFACE : public GFX_SURFACE {
 public:
  RECORDING_SURFACE(const GFX_SURFACE_DESC& desc, std::string name)
      : desc_(desc),
        name_(std::move(name)),
        pixels_(size_t{gfx_row_bytes(desc.format, desc.width)} * gfx_row_count(desc.format, desc.height)),
        storage_(&pixels_) {}
  // A level of a texture: its pixels are the texture's (which outlives it).
  RECORDING_SURFACE(const GFX_SURFACE_DESC& desc, std::string name, std::vector<uint8_t>* level)
      : desc_(desc), name_(std::move(name)), storage_(level) {}
  GFX_SURFACE_DESC get_desc() const override { return desc_; }
  GFX_RESULT lock_rect(GFX_LOCKED_RECT* out, const GFX_RECT* rect, uint32_t flags) override {
    const GFX_RESULT result = note("lock_rect " + name_ + " " + rect_text(rect) + " " + hex(flags));
    if (gfx_failed(result)) return result;
    const uint32_t pitch = gfx_row_bytes(desc_.format, desc_.width);
    size_t offset = 0;
    if (!gfx_rect_offset(desc_.format, desc_.width, desc_.height, pitch, rect, &offset)) return GFX_ERR_INVALIDCALL;
    out->pitch = static_cast<int32_t>(pitch);
    out->bits = storage_->data() + offset;
    return GFX_OK;
  }
  const std::string& name() const { return name_; }
  GFX_RESULT unlock_rect() override { return note("unlock_rect " + name_); }

 private:
  GFX_SURFACE_DESC desc_;
  std::string name_;
  std::vector<uint8_t> pixels_;
  std::vector<uint8_t>* storage_;  // pixels_, or a texture level's
};

class RECORDING_TEXTURE : public GFX_TEXTURE {
 public:
  RECORDING_TEXTURE(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, uint32_t format,
                    uint32_t pool, std::string name)
      : name_(std::move(name)) {
    for (uint32_t level = 0; level < levels; ++level) {
      const uint32_t w = width > (1u << level) ? width >> level : 1;
      const uint32_t h = height > (1u << level) ? height >> level : 1;
      levels_.push_back({format, usage, pool, 0, w, h});
      pixels_.emplace_back(gfx_row_bytes(format, w) * gfx_row_count(format, h));
    }
  }
  uint32_t get_level_count() const override { return static_cast<uint32_t>(levels_.size()); }
  GFX_RESULT get_level_desc(uint32_t level, GFX_SURFACE_DESC* out) const override {
    if (level >= levels_.size()) return GFX_ERR_INVALIDCALL;
    *out = levels_[level];
    return GFX_OK;
  }
  GFX_RESULT lock_rect(uint32_t level, GFX_LOCKED_RECT* out, uint32_t flags) override {
    const GFX_RESULT result = note("lock_rect " + name_ + " " + std::to_string(level) + " " + hex(flags));
    if (gfx_failed(result)) return result;
    if (level >= levels_.size()) return GFX_ERR_INVALIDCALL;
    out->pitch = static_cast<int32_t>(gfx_row_bytes(levels_[level].format, levels_[level].width));
    out->bits = pixels_[level].data();
    return GFX_OK;
  }
  GFX_RESULT unlock_rect(uint32_t level) override {
    return note("unlock_rect " + name_ + " " + std::to_string(level));
  }
  GFX_SURFACE* get_surface_level(uint32_t level) override {
    if (level >= levels_.size()) return nullptr;
    return new RECORDING_SURFACE(levels_[level], name_ + "." + std::to_string(level), &pixels_[level]);
  }
  const std::string& name() const { return name_; }

 private:
  std::string name_;
  std::vector<GFX_SURFACE_DESC> levels_;
  std::vector<std::vector<uint8_t>> pixels_;
};

class RECORDING_CUBE_TEXTURE : public GFX_CUBE_TEXTURE {
 public:
  RECORDING_CUBE_TEXTURE(uint32_t edge, uint32_t levels, uint32_t format, uint32_t pool, std::string name)
      : name_(std::move(name)) {
    for (uint32_t level = 0; level < levels; ++level) {
      const uint32_t side = edge > (1u << level) ? edge >> level : 1;
      levels_.push_back({format, 0, pool, 0, side, side});
      pixels_.emplace_back(size_t{gfx_row_bytes(format, side)} * gfx_row_count(format, side) * 6);
    }
  }
  uint32_t get_level_count() const override { return static_cast<uint32_t>(levels_.size()); }
  GFX_RESULT get_level_desc(uint32_t level, GFX_SURFACE_DESC* out) const override {
    if (level >= levels_.size()) return GFX_ERR_INVALIDCALL;
    *out = levels_[level];
    return GFX_OK;
  }
  GFX_RESULT lock_rect(uint32_t face, uint32_t level, GFX_LOCKED_RECT* out, uint32_t flags) override {
    const GFX_RESULT result =
        note("lock_rect " + name_ + " " + std::to_string(face) + " " + std::to_string(level) + " " + hex(flags));
    if (gfx_failed(result)) return result;
    if (face >= 6 || level >= levels_.size()) return GFX_ERR_INVALIDCALL;
    out->pitch = static_cast<int32_t>(gfx_row_bytes(levels_[level].format, levels_[level].width));
    out->bits = pixels_[level].data() + pixels_[level].size() / 6 * face;
    return GFX_OK;
  }
  GFX_RESULT unlock_rect(uint32_t face, uint32_t level) override {
    return note("unlock_rect " + name_ + " " + std::to_string(face) + " " + std::to_string(level));
  }
  const std::string& name() const { return name_; }

 private:
  std::string name_;
  std::vector<GFX_SURFACE_DESC> levels_;
  std::vector<std::vector<uint8_t>> pixels_;  // six faces per level
};

class RECORDING_BUFFER : public GFX_BUFFER {
 public:
  RECORDING_BUFFER(uint32_t length, std::string name) : name_(std::move(name)), bytes_(length) {}
  GFX_RESULT lock(uint32_t offset, uint32_t size, uint8_t** out, uint32_t flags) override {
    const GFX_RESULT result =
        note("lock " + name_ + " " + std::to_string(offset) + " " + std::to_string(size) + " " + hex(flags));
    if (gfx_failed(result)) return result;
    if (offset > bytes_.size() || size > bytes_.size() - offset) return GFX_ERR_INVALIDCALL;
    *out = bytes_.data() + offset;
    return GFX_OK;
  }
  GFX_RESULT unlock() override { return note("unlock " + name_); }
  uint32_t size() const override { return static_cast<uint32_t>(bytes_.size()); }

 private:
  std::string name_;
  std::vector<uint8_t> bytes_;
};

std::string surface_name(GFX_SURFACE* surface) {
  return surface == nullptr ? "null" : static_cast<RECORDING_SURFACE*>(surface)->name();
}

// Runs a helper without noting the locks it makes (the call was noted).
template <class CALL>
GFX_RESULT quietly(CALL call) {
  const size_t lines = log_lines.size();
  const GFX_RESULT result = call();
  log_lines.resize(lines);
  return result;
}

std::string texture_name(GFX_BASE_TEXTURE* texture) {
  if (texture == nullptr) return "null";
  if (texture->is_cube()) return static_cast<RECORDING_CUBE_TEXTURE*>(texture)->name();
  return static_cast<RECORDING_TEXTURE*>(texture)->name();
}

class RECORDING_DEVICE : public GFX_DEVICE {
 public:
  explicit RECORDING_DEVICE(const GFX_PRESENT_PARAMETERS& parameters) : parameters_(parameters) {}

  GFX_RESULT test_cooperative_level() override {
    const GFX_RESULT result = note("test_cooperative_level");
    if (gfx_failed(result)) return result;
    return gfx_poll_simulated_loss();
  }
  GFX_RESULT reset(const GFX_PRESENT_PARAMETERS& p) override {
    const GFX_RESULT result = note("reset " + std::to_string(p.back_buffer_width) + "x" +
                                   std::to_string(p.back_buffer_height) + " " + std::to_string(p.back_buffer_format) +
                                   " " + std::to_string(p.back_buffer_count) + " " + (p.windowed ? "windowed" : "full"));
    if (gfx_failed(result)) return result;
    if (gfx_default_pool_resource_count() > 0) return GFX_ERR_INVALIDCALL;
    parameters_ = p;
    gfx_end_simulated_loss();
    return GFX_OK;
  }
  GFX_RESULT present() override { return note("present"); }
  GFX_RESULT clear(uint32_t flags, uint32_t colour, float z, uint32_t stencil) override {
    return note("clear " + std::to_string(flags) + " " + hex(colour) + " " + number(z) + " " + std::to_string(stencil));
  }
  GFX_RESULT begin_scene() override { return note("begin_scene"); }
  GFX_RESULT end_scene() override { return note("end_scene"); }
  GFX_RESULT set_render_state(uint32_t state, uint32_t value) override {
    return note("set_render_state " + std::to_string(state) + " " + std::to_string(value));
  }
  GFX_RESULT set_texture_stage_state(uint32_t stage, uint32_t state, uint32_t value) override {
    return note("set_texture_stage_state " + std::to_string(stage) + " " + std::to_string(state) + " " +
                std::to_string(value));
  }
  GFX_RESULT set_texture(uint32_t stage, GFX_BASE_TEXTURE* texture) override {
    return note("set_texture " + std::to_string(stage) + " " + texture_name(texture));
  }
  GFX_RESULT set_transform(uint32_t state, const GFX_MATRIX& matrix) override {
    return note("set_transform " + std::to_string(state) + " " + matrix_text(matrix));
  }
  GFX_RESULT set_viewport(const GFX_VIEWPORT& v) override {
    return note("set_viewport " + std::to_string(v.x) + " " + std::to_string(v.y) + " " + std::to_string(v.width) +
                " " + std::to_string(v.height) + " " + number(v.min_z) + " " + number(v.max_z));
  }
  GFX_RESULT set_material(const GFX_MATERIAL& material) override {
    return note("set_material " + number(material.power));
  }
  GFX_RESULT set_light(uint32_t index, const GFX_LIGHT& light) override {
    return note("set_light " + std::to_string(index) + " " + std::to_string(light.type));
  }
  GFX_RESULT light_enable(uint32_t index, bool enable) override {
    return note("light_enable " + std::to_string(index) + " " + (enable ? "1" : "0"));
  }
  GFX_RESULT set_vertex_shader(uint32_t handle) override { return note("set_vertex_shader " + std::to_string(handle)); }
  GFX_RESULT set_pixel_shader(uint32_t handle) override { return note("set_pixel_shader " + std::to_string(handle)); }
  GFX_RESULT validate_device(uint32_t* passes) override {
    const GFX_RESULT result = note("validate_device");
    *passes = settings.passes;
    return result;
  }

  GFX_RESULT create_texture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, uint32_t format,
                            uint32_t pool, GFX_TEXTURE** out) override {
    const std::string name = "texture" + std::to_string(++made_);
    const GFX_RESULT result = note("create_texture " + std::to_string(width) + "x" + std::to_string(height) + " " +
                                   std::to_string(levels) + " " + hex(usage) + " " + std::to_string(format) + " " +
                                   std::to_string(pool) + " " + name);
    if (gfx_failed(result)) return result;
    if (width == 0 || height == 0) return GFX_ERR_INVALIDCALL;
    if (levels == 0) {
      levels = 1;
      while ((width >> levels) != 0 || (height >> levels) != 0) ++levels;
    }
    RECORDING_TEXTURE* texture = new RECORDING_TEXTURE(width, height, levels, usage, format, pool, name);
    texture->set_pool(pool);
    *out = texture;
    return GFX_OK;
  }
  GFX_RESULT create_cube_texture(uint32_t edge, uint32_t levels, uint32_t usage, uint32_t format, uint32_t pool,
                                 GFX_CUBE_TEXTURE** out) override {
    const std::string name = "cube" + std::to_string(++made_);
    const GFX_RESULT result = note("create_cube_texture " + std::to_string(edge) + " " + std::to_string(levels) + " " +
                                   hex(usage) + " " + std::to_string(format) + " " + std::to_string(pool) + " " + name);
    if (gfx_failed(result)) return result;
    if (edge == 0) return GFX_ERR_INVALIDCALL;
    if (levels == 0) {
      levels = 1;
      while ((edge >> levels) != 0) ++levels;
    }
    RECORDING_CUBE_TEXTURE* texture = new RECORDING_CUBE_TEXTURE(edge, levels, format, pool, name);
    texture->set_pool(pool);
    *out = texture;
    return GFX_OK;
  }
  GFX_RESULT create_render_target(uint32_t width, uint32_t height, uint32_t format, uint32_t multisample,
                                  bool lockable, GFX_SURFACE** out) override {
    const std::string name = "target" + std::to_string(++made_);
    const GFX_RESULT result = note("create_render_target " + std::to_string(width) + "x" + std::to_string(height) +
                                   " " + std::to_string(format) + " " + std::to_string(multisample) + " " +
                                   (lockable ? "1" : "0") + " " + name);
    if (gfx_failed(result)) return result;
    GFX_SURFACE* surface = new RECORDING_SURFACE({format, GFX_USAGE_RENDERTARGET, GFX_POOL_DEFAULT, multisample, width, height}, name);
    surface->set_pool(GFX_POOL_DEFAULT);
    *out = surface;
    return GFX_OK;
  }
  GFX_RESULT create_depth_stencil_surface(uint32_t width, uint32_t height, uint32_t format, uint32_t multisample,
                                          GFX_SURFACE** out) override {
    const std::string name = "depth" + std::to_string(++made_);
    const GFX_RESULT result = note("create_depth_stencil_surface " + std::to_string(width) + "x" +
                                   std::to_string(height) + " " + std::to_string(format) + " " + name);
    if (gfx_failed(result)) return result;
    GFX_SURFACE* surface = new RECORDING_SURFACE({format, GFX_USAGE_DEPTHSTENCIL, GFX_POOL_DEFAULT, multisample, width, height}, name);
    surface->set_pool(GFX_POOL_DEFAULT);
    *out = surface;
    return GFX_OK;
  }
  GFX_RESULT create_image_surface(uint32_t width, uint32_t height, uint32_t format, GFX_SURFACE** out) override {
    const std::string name = "image" + std::to_string(++made_);
    const GFX_RESULT result = note("create_image_surface " + std::to_string(width) + "x" + std::to_string(height) +
                                   " " + std::to_string(format) + " " + name);
    if (gfx_failed(result)) return result;
    GFX_SURFACE* surface = new RECORDING_SURFACE({format, 0, GFX_POOL_SYSTEMMEM, 0, width, height}, name);
    surface->set_pool(GFX_POOL_SYSTEMMEM);
    *out = surface;
    return GFX_OK;
  }
  GFX_RESULT create_vertex_buffer(uint32_t length, uint32_t usage, uint32_t fvf, uint32_t pool,
                                  GFX_BUFFER** out) override {
    const std::string name = "vertices" + std::to_string(++made_);
    const GFX_RESULT result = note("create_vertex_buffer " + std::to_string(length) + " " + hex(usage) + " " +
                                   hex(fvf) + " " + std::to_string(pool) + " " + name);
    if (gfx_failed(result)) return result;
    GFX_BUFFER* buffer = new RECORDING_BUFFER(length, name);
    buffer->set_pool(pool);
    *out = buffer;
    return GFX_OK;
  }
  GFX_RESULT create_index_buffer(uint32_t length, uint32_t usage, uint32_t format, uint32_t pool,
                                 GFX_BUFFER** out) override {
    const std::string name = "indices" + std::to_string(++made_);
    const GFX_RESULT result = note("create_index_buffer " + std::to_string(length) + " " + hex(usage) + " " +
                                   std::to_string(format) + " " + std::to_string(pool) + " " + name);
    if (gfx_failed(result)) return result;
    GFX_BUFFER* buffer = new RECORDING_BUFFER(length, name);
    buffer->set_pool(pool);
    *out = buffer;
    return GFX_OK;
  }
  GFX_RESULT set_render_target(GFX_SURFACE* target, GFX_SURFACE* depth) override {
    return note("set_render_target " + surface_name(target) + " " + surface_name(depth));
  }
  GFX_RESULT resolve_render_target(GFX_SURFACE* source, GFX_SURFACE* destination) override {
    return note("resolve_render_target " + surface_name(source) + " " + surface_name(destination));
  }
  GFX_RESULT get_back_buffer(GFX_SURFACE** out) override {
    const GFX_RESULT result = note("get_back_buffer");
    if (gfx_failed(result)) return result;
    *out = new RECORDING_SURFACE({parameters_.back_buffer_format, GFX_USAGE_RENDERTARGET, GFX_POOL_MANAGED, 0,
                                  parameters_.back_buffer_width, parameters_.back_buffer_height},
                                 "back_buffer");
    return GFX_OK;
  }
  GFX_RESULT get_render_target(GFX_SURFACE** out) override {
    const GFX_RESULT result = note("get_render_target");
    if (gfx_failed(result)) return result;
    *out = new RECORDING_SURFACE({parameters_.back_buffer_format, GFX_USAGE_RENDERTARGET, GFX_POOL_MANAGED, 0,
                                  parameters_.back_buffer_width, parameters_.back_buffer_height},
                                 "render_target");
    return GFX_OK;
  }
  GFX_RESULT get_depth_stencil_surface(GFX_SURFACE** out) override {
    const GFX_RESULT result = note("get_depth_stencil_surface");
    if (gfx_failed(result)) return result;
    *out = new RECORDING_SURFACE({parameters_.auto_depth_stencil_format, GFX_USAGE_DEPTHSTENCIL, GFX_POOL_MANAGED, 0,
                                  parameters_.back_buffer_width, parameters_.back_buffer_height},
                                 "depth_stencil");
    return GFX_OK;
  }
  // Copies are noted by surface name; the pixels move as on a device.
  GFX_RESULT copy_rects(GFX_SURFACE* source, const GFX_RECT* source_rect, GFX_SURFACE* destination,
                        const GFX_POINT* point) override {
    const GFX_RESULT result =
        note("copy_rects " + surface_name(source) + " " + rect_text(source_rect) + " " + surface_name(destination) +
             " " + (point == nullptr ? std::string("0,0") : std::to_string(point->x) + "," + std::to_string(point->y)));
    if (gfx_failed(result)) return result;
    return quietly([&] { return gfx_copy_surface_pixels(source, source_rect, destination, point); });
  }
  GFX_RESULT update_texture(GFX_BASE_TEXTURE* source, GFX_BASE_TEXTURE* destination) override {
    const GFX_RESULT result = note("update_texture " + texture_name(source) + " " + texture_name(destination));
    if (gfx_failed(result)) return result;
    if (source == nullptr || destination == nullptr || source->is_cube() || destination->is_cube()) {
      return GFX_ERR_INVALIDCALL;
    }
    return quietly([&] {
      return gfx_copy_texture_levels(static_cast<GFX_TEXTURE*>(source), static_cast<GFX_TEXTURE*>(destination));
    });
  }
  GFX_RESULT get_front_buffer(GFX_SURFACE* destination) override {
    return note("get_front_buffer " + surface_name(destination));
  }
  GFX_RESULT resource_manager_discard_bytes(uint32_t bytes) override {
    return note("resource_manager_discard_bytes " + std::to_string(bytes));
  }
  GFX_RESULT set_stream_source(uint32_t stream, GFX_BUFFER*, uint32_t stride) override {
    return note("set_stream_source " + std::to_string(stream) + " " + std::to_string(stride));
  }
  GFX_RESULT set_indices(GFX_BUFFER*, uint32_t base_vertex) override {
    return note("set_indices " + std::to_string(base_vertex));
  }
  GFX_RESULT draw_primitive(uint32_t type, uint32_t start, uint32_t count) override {
    return note("draw_primitive " + std::to_string(type) + " " + std::to_string(start) + " " + std::to_string(count));
  }
  GFX_RESULT draw_indexed_primitive(uint32_t type, uint32_t min_index, uint32_t vertex_count, uint32_t start_index,
                                    uint32_t count) override {
    return note("draw_indexed_primitive " + std::to_string(type) + " " + std::to_string(min_index) + " " +
                std::to_string(vertex_count) + " " + std::to_string(start_index) + " " + std::to_string(count));
  }
  GFX_RESULT draw_primitive_up(uint32_t type, uint32_t count, const void*, uint32_t stride) override {
    return note("draw_primitive_up " + std::to_string(type) + " " + std::to_string(count) + " " + std::to_string(stride));
  }
  uint32_t available_texture_memory() override { return settings.video_memory; }

 private:
  GFX_PRESENT_PARAMETERS parameters_;
  int32_t made_ = 0;
};

class RECORDING_SYSTEM : public GFX_SYSTEM {
 public:
  uint32_t get_adapter_count() override {
    note("get_adapter_count");
    return static_cast<uint32_t>(settings.adapters.size());
  }
  GFX_RESULT get_adapter_identifier(uint32_t adapter, GFX_ADAPTER_IDENTIFIER* out) override {
    const GFX_RESULT result = note("get_adapter_identifier " + std::to_string(adapter));
    if (gfx_failed(result)) return result;
    if (adapter >= settings.adapters.size() || settings.adapters[adapter].identifier_fails) return GFX_ERR_INVALIDCALL;
    *out = settings.adapters[adapter].identifier;
    return GFX_OK;
  }
  uint32_t get_adapter_mode_count(uint32_t adapter) override {
    note("get_adapter_mode_count " + std::to_string(adapter));
    if (adapter >= settings.adapters.size()) return 0;
    return static_cast<uint32_t>(settings.adapters[adapter].modes.size());
  }
  GFX_RESULT enum_adapter_modes(uint32_t adapter, uint32_t mode, GFX_DISPLAY_MODE* out) override {
    const GFX_RESULT result = note("enum_adapter_modes " + std::to_string(adapter) + " " + std::to_string(mode));
    if (gfx_failed(result)) return result;
    if (adapter >= settings.adapters.size() || mode >= settings.adapters[adapter].modes.size()) {
      return GFX_ERR_INVALIDCALL;
    }
    *out = settings.adapters[adapter].modes[mode];
    return GFX_OK;
  }
  GFX_RESULT get_device_caps(uint32_t adapter, uint32_t device_type, GFX_CAPS* out) override {
    const GFX_RESULT result = note("get_device_caps " + std::to_string(adapter) + " " + std::to_string(device_type));
    if (gfx_failed(result)) return result;
    if (adapter >= settings.adapters.size()) return GFX_ERR_INVALIDCALL;
    const GFX_RECORDING_ADAPTER& a = settings.adapters[adapter];
    if ((device_type == GFX_DEVTYPE_HAL && a.hal_caps_fail) || (device_type == GFX_DEVTYPE_REF && a.ref_caps_fail)) {
      return GFX_ERR_NOTAVAILABLE;
    }
    *out = a.caps;
    out->device_type = device_type;
    out->adapter_ordinal = adapter;
    return GFX_OK;
  }
  GFX_RESULT check_device_format(uint32_t adapter, uint32_t device_type, uint32_t adapter_format, uint32_t usage,
                                 uint32_t resource_type, uint32_t format) override {
    // Format checks are too many to log one by one; only refusals answer.
    (void)adapter;
    (void)device_type;
    (void)adapter_format;
    for (const REFUSAL& refusal : settings.refusals) {
      if (refusal.format == format && (refusal.usage == 0 || refusal.usage == usage) &&
          (refusal.resource_type == 0 || refusal.resource_type == resource_type)) {
        return GFX_ERR_NOTAVAILABLE;
      }
    }
    return GFX_OK;
  }
  GFX_RESULT check_device_multisample_type(uint32_t, uint32_t, uint32_t, bool, uint32_t multisample) override {
    return multisample == 2 || multisample == 4 ? GFX_OK : GFX_ERR_NOTAVAILABLE;
  }
  GFX_RESULT check_depth_stencil_match(uint32_t adapter, uint32_t device_type, uint32_t adapter_format,
                                       uint32_t target_format, uint32_t depth_format) override {
    return note("check_depth_stencil_match " + std::to_string(adapter) + " " + std::to_string(device_type) + " " +
                std::to_string(adapter_format) + " " + std::to_string(target_format) + " " +
                std::to_string(depth_format));
  }
  GFX_RESULT create_device(uint32_t adapter, uint32_t device_type, WIN_WINDOW*, uint32_t behaviour,
                           const GFX_PRESENT_PARAMETERS& p, GFX_DEVICE** out) override {
    const GFX_RESULT result =
        note("create_device " + std::to_string(adapter) + " " + std::to_string(device_type) + " " + hex(behaviour) +
             " " + std::to_string(p.back_buffer_width) + "x" + std::to_string(p.back_buffer_height) + " " +
             std::to_string(p.back_buffer_format) + " " + std::to_string(p.back_buffer_count) + " " +
             (p.windowed ? "windowed" : "full") + " refresh " + std::to_string(p.refresh_rate) + " interval " +
             hex(p.presentation_interval));
    if (gfx_failed(result)) return result;
    gfx_end_simulated_loss();
    *out = new RECORDING_DEVICE(p);
    return GFX_OK;
  }
  int32_t desktop_bits_per_pixel() override { return settings.desktop_bits; }
  uint32_t video_memory() override { return settings.video_memory; }
};

}  // namespace

const std::vector<std::string>& gfx_recording_log() { return log_lines; }
void gfx_recording_clear_log() { log_lines.clear(); }

GFX_CAPS gfx_recording_default_caps() {
  GFX_CAPS caps = gfx_full_caps(4096);
  caps.max_streams = 8;
  caps.guard_band_left = caps.guard_band_top = -8192.0f;
  caps.guard_band_right = caps.guard_band_bottom = 8192.0f;
  caps.cube_mipmaps = true;
  caps.dynamic_textures = false;
  return caps;
}

void gfx_recording_reset() {
  settings = SETTINGS{};
  GFX_RECORDING_ADAPTER adapter;
  adapter.caps = gfx_recording_default_caps();
  std::snprintf(adapter.identifier.description, sizeof adapter.identifier.description, "Recording adapter");
  std::snprintf(adapter.identifier.driver, sizeof adapter.identifier.driver, "recording.so");
  adapter.identifier.product = 1;
  adapter.identifier.version = 2;
  adapter.identifier.sub_version = 3;
  adapter.identifier.build = 4;
  adapter.identifier.whql_level = 1;
  for (const uint32_t format : {GFX_FMT_X8R8G8B8, GFX_FMT_R5G6B5}) {
    for (const auto& size : {std::pair{640u, 480u}, {800u, 600u}, {1024u, 768u}}) {
      adapter.modes.push_back({size.first, size.second, 60, format});
    }
  }
  settings.adapters.push_back(adapter);
  log_lines.clear();
  gfx_end_simulated_loss();
}

std::vector<GFX_RECORDING_ADAPTER>& gfx_recording_adapters() { return settings.adapters; }
void gfx_recording_set_desktop_bits(int32_t bits) { settings.desktop_bits = bits; }
void gfx_recording_fail(const std::string& prefix, GFX_RESULT result, int32_t times) {
  settings.failures.push_back({prefix, result, times});
}
void gfx_recording_refuse_format(uint32_t format, uint32_t usage, uint32_t resource_type) {
  settings.refusals.push_back({format, usage, resource_type});
}
void gfx_recording_set_passes(uint32_t passes) { settings.passes = passes; }
void gfx_recording_set_video_memory(uint32_t bytes) { settings.video_memory = bytes; }

GFX_SYSTEM* gfx_recording_create_system() {
  if (settings.adapters.empty() && log_lines.empty()) gfx_recording_reset();
  note("create_system");
  return new RECORDING_SYSTEM();
}
