#include "platform/gfx/gfx_device.h"

#include <cstdlib>
#include <cstring>

#include "platform/gfx/gfx_recording.h"
#include "platform/win/win_window.h"

GFX_SYSTEM* gfx_gl_create_system(bool headless);

namespace {

GFX_BACKEND chosen_backend = GFX_BACKEND_AUTOMATIC;
int32_t default_pool_resources = 0;
int32_t lost_polls_left = 0;
bool loss_simulated = false;

}  // namespace

int32_t gfx_default_pool_resource_count() { return default_pool_resources; }

void GFX_RESOURCE::set_pool(uint32_t pool) {
  if (pool_ == GFX_POOL_DEFAULT) --default_pool_resources;
  pool_ = pool;
  if (pool_ == GFX_POOL_DEFAULT) ++default_pool_resources;
}

void gfx_select_backend(GFX_BACKEND backend) { chosen_backend = backend; }

GFX_BACKEND gfx_current_backend() {
  if (chosen_backend != GFX_BACKEND_AUTOMATIC) return chosen_backend;
  const char* named = std::getenv("VALDREC_GFX");
  if (named != nullptr) {
    if (std::strcmp(named, "record") == 0) return GFX_BACKEND_RECORDING;
    if (std::strcmp(named, "egl") == 0) return GFX_BACKEND_EGL;
    if (std::strcmp(named, "gl") == 0) return GFX_BACKEND_GL;
  }
  const char* driver = win_window_driver_name();
  if (std::strcmp(driver, "recording") == 0) return GFX_BACKEND_RECORDING;
  if (std::strcmp(driver, "dummy") == 0 || driver[0] == '\0') return GFX_BACKEND_EGL;
  return GFX_BACKEND_GL;
}

void gfx_simulate_device_loss(int32_t lost_polls) {
  loss_simulated = true;
  lost_polls_left = lost_polls;
}

GFX_RESULT gfx_poll_simulated_loss() {
  if (!loss_simulated) return GFX_OK;
  if (lost_polls_left > 0) {
    --lost_polls_left;
    return GFX_ERR_DEVICELOST;
  }
  return GFX_ERR_DEVICENOTRESET;
}

void gfx_end_simulated_loss() {
  loss_simulated = false;
  lost_polls_left = 0;
}

GFX_CAPS gfx_full_caps(uint32_t max_texture_size) {
  GFX_CAPS caps{};
  caps.device_type = GFX_DEVTYPE_HAL;
  caps.hardware_transform_and_lighting = true;
  caps.hardware_rasterization = true;
  caps.vertex_shader_version = 0xFFFE0101u;
  caps.max_vertex_shader_constants = 96;
  caps.max_streams = 1;
  caps.max_stream_stride = 256;
  caps.max_primitive_count = 0xFFFFF;
  caps.max_vertex_index = 0xFFFFFF;
  caps.can_render_windowed = true;
  caps.guard_band_left = caps.guard_band_top = -32768.0f;
  caps.guard_band_right = caps.guard_band_bottom = 32768.0f;
  caps.vertex_fog = caps.range_fog = caps.table_fog = caps.z_fog = true;
  caps.directional_lights = caps.positional_lights = caps.local_viewer = caps.material_source = true;
  caps.texture_coordinate_generation = true;
  caps.max_active_lights = 8;
  caps.max_point_size = 64.0f;
  caps.dynamic_textures = caps.mipmapped_textures = true;
  caps.filter_min_point = caps.filter_mip_point = caps.filter_mag_point = true;
  caps.filter_min_linear = caps.filter_mip_linear = caps.filter_mag_linear = true;
  caps.max_texture_width = caps.max_texture_height = max_texture_size;
  caps.max_texture_coordinate_sets = 8;
  caps.max_texture_blend_stages = 8;
  caps.max_simultaneous_textures = 8;
  caps.op_modulate = caps.op_modulate2x = caps.op_modulate4x = caps.op_blend_diffuse_alpha = true;
  caps.op_blend_texture_alpha = caps.op_blend_current_alpha = caps.op_blend_factor_alpha = true;
  caps.op_add = caps.op_subtract = caps.op_dot_product3 = true;
  caps.cube_textures = true;
  caps.alpha_compare_greater = true;
  caps.stencil_keep = caps.stencil_replace = caps.stencil_zero = caps.stencil_increment = true;
  caps.stencil_decrement = caps.stencil_invert = caps.stencil_increment_saturate = true;
  caps.stencil_decrement_saturate = true;
  return caps;
}

GFX_SYSTEM* gfx_create_system() {
  switch (gfx_current_backend()) {
    case GFX_BACKEND_RECORDING: return gfx_recording_create_system();
    case GFX_BACKEND_EGL: return gfx_gl_create_system(true);
    default: return gfx_gl_create_system(false);
  }
}
