#include "zi_dudi/display/display_transforms.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/gfx/gfx_device.h"
#include "zi_dudi/display/display_device.h"
#include "zi_dudi/display/display_lighting.h"
#include "zi_dudi/display/display_modes.h"
#include "zi_dudi/display/display_state.h"
#include "zi_dudi/display/display_texture.h"

namespace {

constexpr float SCREEN_ASPECTS[4] = {4.0f / 3.0f, 16.0f / 9.0f, 2.21f, 1.0f};

struct TRANSFORMS {
  GFX_MATRIX world = display_identity_matrix();
  GFX_MATRIX view = display_identity_matrix();
  GFX_MATRIX projection = display_identity_matrix();
  GFX_MATRIX perspective = display_identity_matrix();  // the last one built
  float field_of_view = 3.14159265f / 4.0f;
  float near_plane = 0.0f;
  float far_plane = 1.0f;
  int32_t aspect_index = 0;
  GFX_VIEWPORT viewport{0, 0, 0, 0, 0.0f, 1.0f};
  GFX_VIEWPORT full_screen{0, 0, 0, 0, 0.0f, 1.0f};
  GFX_VIEWPORT full_screen_saved{0, 0, 0, 0, 0.0f, 1.0f};
  float texel_3d_x = 0.0f, texel_3d_y = 0.0f;
  float fraction_x = 0.0f, fraction_y = 0.0f;
  float texel_2d_x = 0.0f, texel_2d_y = 0.0f;
};

TRANSFORMS transforms;

bool send(uint32_t state, const GFX_MATRIX& matrix) {
  return display_device != nullptr && !gfx_failed(display_device->set_transform(state, matrix));
}

void recompute_fractions() {
  const GFX_VIEWPORT& v = transforms.viewport;
  transforms.fraction_x = v.width != 0 ? transforms.texel_3d_x / static_cast<float>(v.width) : 0.0f;
  transforms.fraction_y = v.height != 0 ? transforms.texel_3d_y / static_cast<float>(v.height) : 0.0f;
}

bool rebuild_projection() {
  transforms.perspective = display_perspective_fov_lh(transforms.field_of_view, display_aspect_ratio(),
                                                      transforms.near_plane, transforms.far_plane);
  return display_set_projection_matrix(transforms.perspective);
}

// The probe's test pattern in the back-buffer format: 32 x 32 blocks, black
// top-left and bottom-right, pure green elsewhere.
void write_pattern(uint8_t* bits, int32_t pitch, uint32_t format) {
  for (int32_t row = 0; row < 64; ++row) {
    uint8_t* line = bits + static_cast<ptrdiff_t>(row) * pitch;
    for (int32_t column = 0; column < 64; ++column) {
      const bool green = (row < 32) != (column < 32);
      switch (format) {
        case GFX_FMT_R5G6B5: {
          const uint16_t value = green ? 0x07E0 : 0;
          std::memcpy(line + column * 2, &value, 2);
          break;
        }
        case GFX_FMT_X1R5G5B5:
        case GFX_FMT_A1R5G5B5: {
          const uint16_t value = static_cast<uint16_t>((green ? 0x03E0 : 0) | 0x8000);
          std::memcpy(line + column * 2, &value, 2);
          break;
        }
        case GFX_FMT_A4R4G4B4: {
          const uint16_t value = static_cast<uint16_t>((green ? 0x00F0 : 0) | 0xF000);
          std::memcpy(line + column * 2, &value, 2);
          break;
        }
        case GFX_FMT_R8G8B8: {
          uint8_t* p = line + column * 3;
          p[0] = 0;
          p[1] = green ? 255 : 0;
          p[2] = 0;
          break;
        }
        default: {
          uint8_t* p = line + column * 4;
          p[0] = 0;
          p[1] = green ? 255 : 0;
          p[2] = 0;
          p[3] = 255;
          break;
        }
      }
    }
  }
}

// The green byte of a read-back pixel of the target's format.
int32_t green_of(const uint8_t* line, int32_t column, uint32_t format) {
  uint16_t word = 0;
  switch (format) {
    case GFX_FMT_R5G6B5:
      std::memcpy(&word, line + column * 2, 2);
      return ((word >> 5) & 0x3F) * 255 / 63;
    case GFX_FMT_X1R5G5B5:
    case GFX_FMT_A1R5G5B5:
      std::memcpy(&word, line + column * 2, 2);
      return ((word >> 5) & 0x1F) * 255 / 31;
    case GFX_FMT_A4R4G4B4:
      std::memcpy(&word, line + column * 2, 2);
      return ((word >> 4) & 0xF) * 17;
    case GFX_FMT_R8G8B8: return line[column * 3 + 1];
    default: return line[column * 4 + 1];
  }
}

struct PROBE_VERTEX {
  float x, y, z, rhw;
  uint32_t colour;
  float u, v;
};
constexpr uint32_t PROBE_FVF = GFX_FVF_XYZRHW | GFX_FVF_DIFFUSE | (1u << GFX_FVF_TEXCOUNT_SHIFT);

// One pass: draw the quad at offsets (x, y) and read back the target's
// green channel; false when a device call failed.
bool probe_pass(GFX_SURFACE* target, TEXTURE* texture, float x, float y, float half_extent,
                std::vector<int32_t>* green) {
  if (!display_set_viewport_values(0, 0, 64, 64, 0.0f, 1.0f)) return false;
  if (gfx_failed(display_device->set_render_target(target, nullptr))) return false;
  bool ok = !gfx_failed(display_device->begin_scene());
  if (ok) {
    ok = display_set_texture(texture, 0) && display_set_texture_filtering(0, true, true, true) &&
         display_set_texture_clamp(0, false) && display_set_texture_stage_ops(0, 2, 0, 0, 2, 0, 0, 0) &&
         display_set_render_state(GFX_RS_ALPHABLENDENABLE, 0) && display_set_render_state(GFX_RS_ALPHATESTENABLE, 0) &&
         display_set_render_state(GFX_RS_ZENABLE, 0) && display_set_render_state(GFX_RS_CULLMODE, GFX_CULL_NONE) &&
         display_set_render_state(GFX_RS_LIGHTING, 0) && display_set_render_state(GFX_RS_FOGENABLE, 0);
    const float u0 = 0.5f - half_extent;
    const float u1 = 0.5f + half_extent;
    const PROBE_VERTEX quad[4] = {{x, y, 0.0f, 1.0f, 0xFFFFFFFFu, u0, u0},
                                  {64.0f + x, y, 0.0f, 1.0f, 0xFFFFFFFFu, u1, u0},
                                  {x, 64.0f + y, 0.0f, 1.0f, 0xFFFFFFFFu, u0, u1},
                                  {64.0f + x, 64.0f + y, 0.0f, 1.0f, 0xFFFFFFFFu, u1, u1}};
    if (ok) ok = !gfx_failed(display_device->set_vertex_shader(PROBE_FVF));
    display_current_vertex_shader = PROBE_FVF;
    if (ok) ok = !gfx_failed(display_device->draw_primitive_up(GFX_PT_TRIANGLESTRIP, 2, quad, sizeof(PROBE_VERTEX)));
    if (gfx_failed(display_device->end_scene())) ok = false;
  }
  display_set_texture(nullptr, 0);
  if (gfx_failed(display_device->set_render_target(nullptr, nullptr))) ok = false;
  if (!ok) return false;
  GFX_LOCKED_RECT locked{};
  if (gfx_failed(target->lock_rect(&locked, nullptr, GFX_LOCK_READONLY))) return false;
  const uint32_t format = target->get_desc().format;
  for (int32_t row = 0; row < 64; ++row) {
    const uint8_t* line = static_cast<const uint8_t*>(locked.bits) + static_cast<ptrdiff_t>(row) * locked.pitch;
    for (int32_t column = 0; column < 64; ++column) (*green)[row * 64 + column] = green_of(line, column, format);
  }
  target->unlock_rect();
  return true;
}

}  // namespace

GFX_MATRIX display_identity_matrix() {
  GFX_MATRIX m{};
  for (int i = 0; i < 4; ++i) m.m[i][i] = 1.0f;
  return m;
}

GFX_MATRIX display_multiply_matrices(const GFX_MATRIX& a, const GFX_MATRIX& b) {
  GFX_MATRIX r{};
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) sum += a.m[i][k] * b.m[k][j];
      r.m[i][j] = sum;
    }
  }
  return r;
}

void matrix4_multiply(const GFX_MATRIX& a, GFX_MATRIX& out, const GFX_MATRIX& b) {
  // The product is built whole before out is written.
  out = display_multiply_matrices(b, a);
}

GFX_MATRIX display_perspective_fov_lh(float field_of_view, float aspect, float near_plane, float far_plane) {
  GFX_MATRIX m{};
  const float y_scale = 1.0f / std::tan(field_of_view * 0.5f);
  m.m[0][0] = y_scale / aspect;
  m.m[1][1] = y_scale;
  m.m[2][2] = far_plane / (far_plane - near_plane);
  m.m[2][3] = 1.0f;
  m.m[3][2] = -near_plane * far_plane / (far_plane - near_plane);
  return m;
}

GFX_MATRIX display_perspective_off_center_lh(float left, float right, float bottom, float top, float near_plane,
                                             float far_plane) {
  GFX_MATRIX m{};
  m.m[0][0] = 2.0f * near_plane / (right - left);
  m.m[1][1] = 2.0f * near_plane / (top - bottom);
  m.m[2][0] = (left + right) / (left - right);
  m.m[2][1] = (top + bottom) / (bottom - top);
  m.m[2][2] = far_plane / (far_plane - near_plane);
  m.m[2][3] = 1.0f;
  m.m[3][2] = near_plane * far_plane / (near_plane - far_plane);
  return m;
}

GFX_MATRIX display_ortho_lh(float width, float height, float near_plane, float far_plane) {
  GFX_MATRIX m{};
  m.m[0][0] = 2.0f / width;
  m.m[1][1] = 2.0f / height;
  m.m[2][2] = 1.0f / (far_plane - near_plane);
  m.m[3][2] = near_plane / (near_plane - far_plane);
  m.m[3][3] = 1.0f;
  return m;
}

const GFX_MATRIX& display_get_world_matrix() { return transforms.world; }
const GFX_MATRIX& display_get_view_matrix() { return transforms.view; }
const GFX_MATRIX& display_get_projection_matrix() { return transforms.projection; }

bool display_set_world_matrix(const GFX_MATRIX& matrix) {
  transforms.world = matrix;
  return send(GFX_TS_WORLD, matrix);
}
bool display_load_world_matrix(const GFX_MATRIX& matrix) { return display_set_world_matrix(matrix); }
bool display_reset_world_matrix() { return display_set_world_matrix(display_identity_matrix()); }

bool display_set_view_matrix(const GFX_MATRIX& matrix) {
  transforms.view = matrix;
  return send(GFX_TS_VIEW, matrix);
}
bool display_reset_view_matrix() { return display_set_view_matrix(display_identity_matrix()); }

bool display_set_view_look_at(const GFX_VECTOR& eye, const GFX_VECTOR& target, const GFX_VECTOR& up) {
  const auto dot = display_vector_dot;
  const auto cross = display_vector_cross;
  const auto normalised = display_vector_normalised;
  const GFX_VECTOR d = display_vector_sub(target, eye);
  const float length_squared = dot(d, d);
  if (length_squared == 0.0f) return send(GFX_TS_VIEW, transforms.view);
  const float length = std::sqrt(length_squared);
  const GFX_VECTOR z{d.x / length, d.y / length, d.z / length};
  if (z.x == up.x && z.y == up.y && z.z == up.z) return send(GFX_TS_VIEW, transforms.view);
  const GFX_VECTOR x = normalised(cross(up, z));
  const GFX_VECTOR y = normalised(cross(z, x));
  GFX_MATRIX m{};
  m.m[0][0] = x.x, m.m[0][1] = y.x, m.m[0][2] = z.x;
  m.m[1][0] = x.y, m.m[1][1] = y.y, m.m[1][2] = z.y;
  m.m[2][0] = x.z, m.m[2][1] = y.z, m.m[2][2] = z.z;
  m.m[3][0] = -dot(x, eye), m.m[3][1] = -dot(y, eye), m.m[3][2] = -dot(z, eye);
  m.m[3][3] = 1.0f;
  return display_set_view_matrix(m);
}

bool display_set_projection_matrix(const GFX_MATRIX& matrix) {
  transforms.projection = matrix;
  GFX_MATRIX sent = matrix;
  sent.m[3][0] += transforms.fraction_x;
  sent.m[3][1] += transforms.fraction_y;
  return send(GFX_TS_PROJECTION, sent);
}

bool display_set_projection(float near_plane, float far_plane, float field_of_view) {
  transforms.near_plane = near_plane;
  transforms.far_plane = far_plane;
  transforms.field_of_view = field_of_view;
  return rebuild_projection();
}

bool display_send_perspective() { return display_set_projection_matrix(transforms.perspective); }

bool display_set_screen_aspect(int32_t index) {
  if (index < 0 || index > 3) return false;
  transforms.aspect_index = index;
  return rebuild_projection();
}

float display_get_far_plane() { return transforms.far_plane; }

float display_aspect_ratio() {
  const DISPLAY_MODE mode = display_get_current_mode();
  const int64_t numerator = int64_t{transforms.viewport.width} * mode.height;
  const int64_t denominator = int64_t{mode.width} * transforms.viewport.height;
  if (denominator == 0) return SCREEN_ASPECTS[transforms.aspect_index];
  return static_cast<float>(numerator) * SCREEN_ASPECTS[transforms.aspect_index] / static_cast<float>(denominator);
}

bool display_set_viewport(const DISPLAY_RECT& r, float min_z, float max_z) {
  return display_set_viewport_values(r.x, r.y, r.width, r.height, min_z, max_z);
}

bool display_set_viewport_values(uint32_t x, uint32_t y, uint32_t width, uint32_t height, float min_z, float max_z) {
  transforms.viewport = GFX_VIEWPORT{x, y, width, height, min_z, max_z};
  recompute_fractions();
  if (display_device == nullptr || gfx_failed(display_device->set_viewport(transforms.viewport))) return false;
  return rebuild_projection();
}

const GFX_VIEWPORT& display_get_viewport() { return transforms.viewport; }

void display_set_full_screen_viewport(const GFX_VIEWPORT& viewport) {
  transforms.full_screen = viewport;
  transforms.full_screen_saved = viewport;
}

const GFX_VIEWPORT& display_get_full_screen_viewport() { return transforms.full_screen; }

bool display_send_world_and_view() {
  const bool world = send(GFX_TS_WORLD, transforms.world);
  return send(GFX_TS_VIEW, transforms.view) && world;
}

void display_set_texel_offsets_3d(float x, float y) {
  transforms.texel_3d_x = x;
  transforms.texel_3d_y = y;
  recompute_fractions();
}

void display_set_texel_fractions_for(uint32_t width, uint32_t height) {
  transforms.fraction_x = width != 0 ? transforms.texel_3d_x / static_cast<float>(width) : 0.0f;
  transforms.fraction_y = height != 0 ? transforms.texel_3d_y / static_cast<float>(height) : 0.0f;
}

void display_get_texel_offsets_3d(float* x, float* y) {
  *x = transforms.texel_3d_x;
  *y = transforms.texel_3d_y;
}

void display_get_texel_offsets_2d(float* x, float* y) {
  *x = transforms.texel_2d_x;
  *y = transforms.texel_2d_y;
}

bool display_probe_texel_alignment() {
  display_set_texel_offsets_3d(0.0f, 0.0f);
  bool last_ok = false;
  int32_t passes_done = 0;
  float x = -0.25f;
  float y = -0.25f;
  const DISPLAY_MODE mode = display_get_current_mode();
  const PIXEL_FORMAT back_buffer = display_get_back_buffer_format();
  const uint32_t target_format = (mode.render_surface_formats & (1u << 5)) != 0
                                     ? GFX_FMT_X8R8G8B8
                                     : pixel_format_to_d3d_format(back_buffer);
  GFX_SURFACE* target = nullptr;
  TEXTURE* texture = nullptr;
  if (display_device != nullptr &&
      !gfx_failed(display_device->create_render_target(64, 64, target_format,
                                                       static_cast<uint32_t>(display_multisample_type), true,
                                                       &target)) &&
      (texture = create_texture(64, 64, back_buffer, false, 0)) != nullptr) {
    GFX_LOCKED_RECT locked{};
    if (!gfx_failed(texture->device_texture()->lock_rect(0, &locked, 0))) {
      write_pattern(static_cast<uint8_t*>(locked.bits), locked.pitch, pixel_format_to_d3d_format(back_buffer));
      texture->device_texture()->unlock_rect(0);
      std::vector<int32_t> green(64 * 64);
      float step = -0.125f;
      float half_extent = 0.5f;
      for (int32_t pass = 0; pass < 16; ++pass) {
        transforms.texel_2d_x = x;
        transforms.texel_2d_y = y;
        display_set_texel_offsets_3d(x, y);
        last_ok = probe_pass(target, texture, x, y, half_extent, &green);
        if (!last_ok) break;
        ++passes_done;
        const auto g = [&green](int32_t column, int32_t row) { return green[row * 64 + column]; };
        int64_t s1 = 0;
        for (int32_t row = 8; row <= 23; ++row) {
          for (int32_t column = 8; column <= 55; ++column) s1 += g(column, row) - g(column, row + 40);
        }
        int64_t s2 = 0;
        for (int32_t row = 8; row <= 55; ++row) {
          for (int32_t column = 8; column <= 23; ++column) s2 += g(column, row) - g(column + 40, row);
        }
        if (s1 < 0) x += step;
        if (s1 > 0) x -= step;
        if (s2 < 0) y += step;
        if (s2 > 0) y -= step;
        if (s1 == 0 && s2 == 0) {
          step *= 2.0f;
          half_extent /= 2.0f;
        }
        step /= 2.0f;
        display_set_texel_offsets_3d(x, y);
      }
    }
  }
  destroy_texture(texture);
  if (target != nullptr) target->release();
  const DISPLAY_ADAPTER_INFO adapter = display_get_current_adapter();
  const bool guard_band = adapter.guard_band_left != 0.0f && adapter.guard_band_top != 0.0f &&
                          adapter.guard_band_right != 0.0f && adapter.guard_band_bottom != 0.0f;
  if (passes_done == 16 && guard_band) {
    transforms.texel_2d_x = x;
    transforms.texel_2d_y = y;
  } else {
    transforms.texel_2d_x = 0.0f;
    transforms.texel_2d_y = 0.0f;
  }
  return last_ok;
}
