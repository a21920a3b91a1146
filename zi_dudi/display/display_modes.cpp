#include "zi_dudi/display/display_modes.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/gfx/gfx_device.h"
#include "zi_dudi/core/core_options.h"
#include "zi_dudi/display/display_device.h"

namespace {

// The growable tables: capacity 4 and 32 at first, doubled when full (the
// standard vector's growth is not relied on).
template <typename RECORD>
struct TABLE {
  std::vector<RECORD> records;
  uint32_t count = 0;
  void clear() { count = 0; }
  void append(const RECORD& record, uint32_t first_capacity) {
    if (records.empty()) records.resize(first_capacity);
    if (count == records.size()) records.resize(records.size() * 2);
    records[count++] = record;
  }
};

TABLE<DISPLAY_ADAPTER_INFO> adapters;
TABLE<DISPLAY_MODE> modes;

// The formats of a bit set, in bit order.
constexpr uint32_t BIT_FORMATS[8] = {GFX_FMT_X1R5G5B5, GFX_FMT_R5G6B5, GFX_FMT_A1R5G5B5, GFX_FMT_A4R4G4B4,
                                     GFX_FMT_R8G8B8,   GFX_FMT_X8R8G8B8, GFX_FMT_A8R8G8B8, GFX_FMT_L8};
constexpr uint32_t DEPTH_D3D_FORMATS[6] = {0, GFX_FMT_D16, GFX_FMT_D32, GFX_FMT_D15S1, GFX_FMT_D24S8, GFX_FMT_D24X8};

uint8_t format_bits(GFX_SYSTEM* system, uint32_t adapter, uint32_t device_type, uint32_t mode_format,
                    uint32_t usage, uint32_t resource_type) {
  uint8_t bits = 0;
  for (uint32_t bit = 0; bit < 8; ++bit) {
    if (!gfx_failed(system->check_device_format(adapter, device_type, mode_format, usage, resource_type,
                                                BIT_FORMATS[bit]))) {
      bits |= static_cast<uint8_t>(1u << bit);
    }
  }
  return bits;
}

uint32_t version_word(uint32_t caps_version) {
  // Caps keep major in bits 8-15 and minor in bits 0-7.
  return ((caps_version >> 8) & 0xFFu) | ((caps_version & 0xFFu) << 16);
}

void enumerate_pass(uint32_t adapter_count, uint32_t device_type) {
  GFX_SYSTEM* system = display_direct3d;
  for (uint32_t a = 0; a < adapter_count; ++a) {
    GFX_CAPS caps{};
    if (gfx_failed(system->get_device_caps(a, device_type, &caps))) continue;
    DISPLAY_ADAPTER_INFO info;
    display_build_adapter_info(&info, system, caps);
    adapters.append(info, 4);
    const uint8_t adapter_index = static_cast<uint8_t>(adapters.count - 1);
    const uint32_t mode_count = system->get_adapter_mode_count(a);
    for (uint32_t i = 0; i < mode_count; ++i) {
      GFX_DISPLAY_MODE mode{};
      if (gfx_failed(system->enum_adapter_modes(a, i, &mode))) continue;
      DISPLAY_MODE entry;
      display_build_mode(&entry, system, mode, a, adapter_index, caps.device_type);
      entry.device_type = caps.device_type;
      modes.append(entry, 32);
    }
  }
}

}  // namespace

uint32_t display_depth_format_to_d3d_format(DEPTH_FORMAT depth) {
  if (depth < DEPTH_FORMAT_NONE || depth > DEPTH_FORMAT_D24X8) return 0;
  return DEPTH_D3D_FORMATS[depth];
}

uint8_t display_format_bit(PIXEL_FORMAT format) {
  constexpr uint8_t BITS[8] = {1, 2, 4, 8, 16, 64, 32, 128};
  return pixel_format_is_uncompressed(format) ? BITS[format] : 0;
}

bool display_enumerate_modes(bool include_reference) {
  adapters.clear();
  modes.clear();
  if (display_direct3d == nullptr) return false;
  const uint32_t adapter_count =
      command_line_find_nocase("enum_all_hal_adapters") != nullptr ? display_direct3d->get_adapter_count() : 1;
  enumerate_pass(adapter_count, GFX_DEVTYPE_HAL);
  if (include_reference) enumerate_pass(adapter_count, GFX_DEVTYPE_REF);
  return modes.count != 0;
}

void display_build_mode(DISPLAY_MODE* out, GFX_SYSTEM* system, const GFX_DISPLAY_MODE& mode,
                        uint32_t adapter_ordinal, uint8_t adapter_index, uint32_t device_type) {
  *out = DISPLAY_MODE{};
  out->width = static_cast<uint16_t>(mode.width);
  out->height = static_cast<uint16_t>(mode.height);
  out->refresh_rate = static_cast<uint8_t>(mode.refresh_rate);
  out->pixel_format = static_cast<uint8_t>(pixel_format_from_d3d_format(mode.format));
  out->adapter = adapter_index;
  const uint32_t a = adapter_ordinal;
  out->texture_formats = format_bits(system, a, device_type, mode.format, 0, GFX_RTYPE_TEXTURE);
  const uint32_t dxt[3] = {GFX_FMT_DXT1, GFX_FMT_DXT3, GFX_FMT_DXT5};
  for (uint32_t bit = 0; bit < 3; ++bit) {
    if (!gfx_failed(system->check_device_format(a, device_type, mode.format, 0, GFX_RTYPE_TEXTURE, dxt[bit]))) {
      out->compressed_formats |= static_cast<uint8_t>(1u << bit);
    }
  }
  out->render_surface_formats =
      format_bits(system, a, device_type, mode.format, GFX_USAGE_RENDERTARGET, GFX_RTYPE_SURFACE);
  out->render_texture_formats =
      format_bits(system, a, device_type, mode.format, GFX_USAGE_RENDERTARGET, GFX_RTYPE_TEXTURE);
  for (uint32_t k = 1; k <= 5; ++k) {
    if (!gfx_failed(system->check_device_format(a, device_type, mode.format, GFX_USAGE_DEPTHSTENCIL,
                                                GFX_RTYPE_SURFACE, DEPTH_D3D_FORMATS[k]))) {
      out->depth_formats |= static_cast<uint8_t>(1u << (k - 1));
    }
  }
  for (uint32_t samples = 2; samples <= 16; ++samples) {
    if (!gfx_failed(system->check_device_multisample_type(a, device_type, mode.format, false, samples))) {
      out->multisample_types |= static_cast<uint16_t>(1u << (samples - 2));
    }
  }
}

void display_build_adapter_info(DISPLAY_ADAPTER_INFO* out, GFX_SYSTEM* system, const GFX_CAPS& caps) {
  std::memset(out, 0, sizeof *out);
  DISPLAY_ADAPTER_INFO& info = *out;
  info.device_type = caps.device_type;
  info.adapter_ordinal = caps.adapter_ordinal;
  info.hardware_transform_and_lighting = caps.hardware_transform_and_lighting;
  info.hardware_rasterization = caps.hardware_rasterization;
  info.no_depth_buffer_needed = caps.no_depth_buffer_needed;
  info.vertex_shader_version = version_word(caps.vertex_shader_version);
  info.max_vertex_shader_constants = caps.max_vertex_shader_constants;
  info.assumed_vertex_shader_constants = 96;
  info.pixel_shader_version = version_word(caps.pixel_shader_version);
  info.max_pixel_shader_value = caps.max_pixel_shader_value;
  info.max_streams = caps.max_streams > 8 ? 8 : caps.max_streams;
  info.max_stream_stride = caps.max_stream_stride;
  info.max_primitive_count = caps.max_primitive_count;
  info.max_vertex_index = caps.max_vertex_index;
  info.can_render_windowed = caps.can_render_windowed;
  info.edge_antialiasing = caps.edge_antialiasing;
  info.guard_band_left = caps.guard_band_left;
  info.guard_band_top = caps.guard_band_top;
  info.guard_band_right = caps.guard_band_right;
  info.guard_band_bottom = caps.guard_band_bottom;
  info.vertex_fog = caps.z_fog || caps.vertex_fog;
  info.range_fog = caps.range_fog || caps.vertex_fog;
  for (uint8_t& flag : info.table_fog) flag = caps.table_fog;
  info.directional_lights = caps.directional_lights;
  info.positional_lights = caps.positional_lights;
  info.directional_and_positional_lights = caps.directional_lights && caps.positional_lights;
  info.local_viewer = caps.local_viewer;
  info.max_active_lights = caps.max_active_lights;
  info.material_source = caps.material_source;
  info.texture_coordinate_generation = caps.texture_coordinate_generation;
  info.tweening = caps.tweening;
  info.max_point_size = caps.max_point_size;
  info.max_vertex_blend_matrices = caps.max_vertex_blend_matrices;
  info.max_vertex_blend_matrix_index = caps.max_vertex_blend_matrix_index;
  info.always_one = 1;
  info.textures_supported = 1;
  info.dynamic_textures = caps.dynamic_textures;
  info.square_textures_only = caps.square_textures_only;
  info.pow2_textures_only = caps.pow2_textures_only;
  info.mipmapped_textures = caps.mipmapped_textures;
  const uint8_t filters[6] = {caps.filter_min_point,  caps.filter_mip_point,  caps.filter_mag_point,
                              caps.filter_min_linear, caps.filter_mip_linear, caps.filter_mag_linear};
  std::memcpy(info.texture_filters, filters, 6);
  info.max_texture_width = caps.max_texture_width;
  info.max_texture_height = caps.max_texture_height;
  info.max_texture_aspect_ratio = caps.max_texture_aspect_ratio;
  info.max_texture_coordinate_sets = caps.max_texture_coordinate_sets > 8 ? 8 : caps.max_texture_coordinate_sets;
  info.max_texture_blend_stages = caps.max_texture_blend_stages;
  info.max_simultaneous_textures = caps.max_simultaneous_textures;
  info.texture_repeat_not_scaled = caps.texture_repeat_not_scaled;
  info.max_texture_repeat = caps.max_texture_repeat;
  const uint8_t operations[10] = {caps.op_modulate,           caps.op_modulate2x,          caps.op_modulate4x,
                                  caps.op_blend_diffuse_alpha, caps.op_blend_texture_alpha, caps.op_blend_current_alpha,
                                  caps.op_blend_factor_alpha,  caps.op_add,                 caps.op_subtract,
                                  caps.op_dot_product3};
  std::memcpy(info.texture_operations, operations, 10);
  info.cube_textures[0] = caps.cube_textures;
  info.cube_textures[1] = 1;
  info.cube_textures[2] = caps.cube_pow2_only;
  info.cube_textures[3] = caps.cube_mipmaps;
  std::memcpy(info.cube_textures + 4, filters, 6);
  info.volume_textures[0] = caps.volume_textures;
  info.volume_textures[1] = 1;
  info.volume_textures[2] = caps.volume_mipmaps;
  info.volume_textures[3] = caps.volume_pow2_only;
  std::memcpy(info.volume_textures + 4, filters, 6);
  info.max_volume_extent = caps.max_volume_extent;
  info.alpha_compare_greater = caps.alpha_compare_greater;
  const uint8_t stencil[8] = {caps.stencil_decrement, caps.stencil_decrement_saturate, caps.stencil_increment,
                              caps.stencil_increment_saturate, caps.stencil_invert, caps.stencil_keep,
                              caps.stencil_replace, caps.stencil_zero};
  for (auto& group : info.stencil_operations) std::memcpy(group, stencil, 8);

  GFX_ADAPTER_IDENTIFIER identifier{};
  if (!gfx_failed(system->get_adapter_identifier(caps.adapter_ordinal, &identifier))) {
    // The platform's texts may lack a terminator: read at most the field.
    std::snprintf(info.description, sizeof info.description, "%.*s", static_cast<int>(sizeof identifier.description),
                  identifier.description);
    std::snprintf(info.driver, sizeof info.driver, "%.*s %d.%d.%d.%d %s", 400, identifier.driver, identifier.product,
                  identifier.version, identifier.sub_version, identifier.build,
                  identifier.whql_level != 0 ? "WHQL" : "beta");
    info.driver_not_certified = identifier.whql_level == 0;
  } else {
    std::snprintf(info.description, sizeof info.description, "Renderer %u", caps.adapter_ordinal);
    std::snprintf(info.driver, sizeof info.driver, "Unknown");
    info.driver_not_certified = 1;
  }
}

DISPLAY_MODE display_get_mode(int32_t index) {
  if (index < 0 || static_cast<uint32_t>(index) >= modes.count) {
    DISPLAY_MODE empty{};
    empty.pixel_format = PIXEL_FORMAT_COUNT;
    return empty;
  }
  return modes.records[index];
}

DISPLAY_ADAPTER_INFO display_get_adapter(int32_t index) {
  if (index < 0 || static_cast<uint32_t>(index) >= adapters.count) {
    DISPLAY_ADAPTER_INFO empty;
    std::memset(&empty, 0, sizeof empty);
    return empty;
  }
  return adapters.records[index];
}

uint32_t display_get_mode_count() { return modes.count; }
uint32_t display_get_adapter_count() { return adapters.count; }

void display_clear_mode_tables() {
  adapters.clear();
  modes.clear();
}

DISPLAY_MODE display_get_current_mode() { return display_get_mode(display_current_mode); }
DISPLAY_ADAPTER_INFO display_get_current_adapter() {
  if (display_current_mode < 0) return display_get_adapter(-1);
  return display_get_adapter(display_get_current_mode().adapter);
}
