#include "zi_dudi/display/display_lighting.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

#include "zi_dudi/display/display_transforms.h"

namespace {

GFX_VECTOR add(const GFX_VECTOR& a, const GFX_VECTOR& b) { return display_vector_add(a, b); }
GFX_VECTOR sub(const GFX_VECTOR& a, const GFX_VECTOR& b) { return display_vector_sub(a, b); }
GFX_VECTOR scale(const GFX_VECTOR& a, float k) { return display_vector_scale(a, k); }
float dot(const GFX_VECTOR& a, const GFX_VECTOR& b) { return display_vector_dot(a, b); }
GFX_VECTOR cross(const GFX_VECTOR& a, const GFX_VECTOR& b) { return display_vector_cross(a, b); }
GFX_VECTOR normalised(const GFX_VECTOR& a) { return display_vector_normalised(a); }

void set_colours(GFX_LIGHT* light, const float colour[3]) {
  for (GFX_COLOUR_VALUE* c : {&light->diffuse, &light->specular, &light->ambient}) {
    c->r = colour[0];
    c->g = colour[1];
    c->b = colour[2];
  }
}

}  // namespace

GFX_VECTOR display_vector_normalised(const GFX_VECTOR& a) {
  const float length = std::sqrt(display_vector_dot(a, a));
  return length > 0.0f ? display_vector_scale(a, 1.0f / length) : a;
}

MATERIAL::MATERIAL() : GFX_MATERIAL{} {
  ambient.a = 0.0f;
  specular.a = 0.0f;
  emissive.a = 0.0f;
}

uint32_t display_light_kind_value(int32_t kind_index) {
  constexpr uint32_t VALUES[4] = {GFX_LIGHT_DIRECTIONAL, GFX_LIGHT_POINT, GFX_LIGHT_SPOT, 0x7FFFFFFFu};
  return kind_index >= 0 && kind_index < 4 ? VALUES[kind_index] : 0x7FFFFFFFu;
}

LIGHT::LIGHT(int32_t kind_index) : GFX_LIGHT{} {
  diffuse.a = specular.a = ambient.a = 1.0f;
  falloff = 1.0f;
  set_kind(kind_index);
}

void LIGHT::set_kind(int32_t kind_index) { type = display_light_kind_value(kind_index); }

void LIGHT::set_directional(const float colour[3], const GFX_VECTOR& light_direction) {
  type = GFX_LIGHT_DIRECTIONAL;
  set_colours(this, colour);
  direction = light_direction;
}

void LIGHT::set_point(const float colour[3], const GFX_VECTOR& light_position, float light_range, float a0, float a1,
                      float a2) {
  type = GFX_LIGHT_POINT;
  set_colours(this, colour);
  position = light_position;
  range = light_range;
  attenuation0 = a0;
  attenuation1 = a1;
  attenuation2 = a2;
}

void LIGHT::set_spot(const float colour[3], const GFX_VECTOR& light_position, const GFX_VECTOR& light_direction,
                     float light_range, float a0, float a1, float a2, float inner, float outer) {
  set_point(colour, light_position, light_range, a0, a1, a2);
  type = GFX_LIGHT_SPOT;
  direction = light_direction;
  theta = inner;
  phi = outer;
}

FRUSTUM::FRUSTUM() {
  std::memset(this, 0, sizeof *this);
  d = {0, 0, 1};
  u = {0, 1, 0};
  s = {1, 0, 0};
  near_distance = far_distance = 1.0f;
  near_plane = far_plane = 1.0f;
}

bool FRUSTUM::set(const GFX_VECTOR& eye_position, const GFX_VECTOR& target, const GFX_VECTOR& up, float fov,
                  float aspect_ratio, float near_wanted, float far_wanted, float min_x, float min_y, float max_x,
                  float max_y) {
  // 1.
  float near_used = near_wanted < 1e-5f ? 1e-5f : near_wanted;
  float far_used = far_wanted < near_used ? near_used : far_wanted;
  // 2.
  const GFX_VECTOR D = sub(target, eye_position);
  const GFX_VECTOR s_raw = cross(up, D);
  const GFX_VECTOR u_raw = cross(D, s_raw);
  // 3.
  if (!(fov > 0.0f && aspect_ratio > 0.0f && fov < 3.1415927f && dot(s_raw, s_raw) > 1e-6f)) {
    valid = 0;
    d = u = s = eye = {0, 0, 0};
    near_distance = far_distance = 0.0f;
    for (float& t : tangents) t = 0.0f;
    return false;
  }
  // 4.
  field_of_view = fov;
  aspect = aspect_ratio;
  near_plane = near_used;
  far_plane = far_used;
  window_min_x = min_x;
  window_min_y = min_y;
  window_max_x = max_x;
  window_max_y = max_y;
  const GFX_VECTOR dn = normalised(D);
  const GFX_VECTOR un = normalised(u_raw);
  const GFX_VECTOR sn = normalised(s_raw);
  // 5.
  const float tan_y = std::tan(fov * 0.5f);
  const float tan_x = tan_y * aspect_ratio;
  // 6.
  const GFX_VECTOR A = add(add(dn, scale(sn, tan_x * min_x)), scale(un, tan_y * max_y));
  const GFX_VECTOR B = add(add(dn, scale(sn, tan_x * max_x)), scale(un, tan_y * max_y));
  const GFX_VECTOR C = add(add(dn, scale(sn, tan_x * min_x)), scale(un, tan_y * min_y));
  const GFX_VECTOR Dc = add(add(dn, scale(sn, tan_x * max_x)), scale(un, tan_y * min_y));
  // 7.
  plane_normals[0] = scale(dn, -1.0f);
  plane_distances[0] = -dot(dn, add(eye_position, scale(dn, near_used)));
  plane_normals[1] = normalised(cross(C, A));
  plane_normals[2] = normalised(cross(B, Dc));
  plane_normals[3] = normalised(cross(A, B));
  plane_normals[4] = normalised(cross(Dc, C));
  for (int i = 1; i <= 4; ++i) plane_distances[i] = dot(plane_normals[i], eye_position);
  plane_normals[5] = dn;
  plane_distances[5] = dot(dn, add(eye_position, scale(dn, far_used)));
  // 8.
  d = dn;
  u = un;
  s = sn;
  eye = eye_position;
  near_distance = near_used;
  far_distance = far_used;
  tangents[0] = -tan_x;
  tangents[1] = tan_x;
  tangents[2] = -tan_y;
  tangents[3] = tan_y;
  tiny_window[0] = 1e-7f;
  tiny_window[1] = -tan_x * 1e-7f;
  tiny_window[2] = tan_x * 1e-7f;
  tiny_window[3] = -tan_y * 1e-7f;
  tiny_window[4] = tan_y * 1e-7f;
  // 9.
  const GFX_MATRIX view = display_get_view_matrix();
  const GFX_MATRIX projection = display_get_projection_matrix();
  view_projection = display_multiply_matrices(view, projection);
  GFX_MATRIX rotation = view;
  rotation.m[3][0] = rotation.m[3][1] = rotation.m[3][2] = 0.0f;
  rotation_projection = display_multiply_matrices(rotation, projection);
  // 10.
  valid = 1;
  return true;
}

bool FRUSTUM::set_sub_view(const FRUSTUM& source, float min_x, float min_y, float max_x, float max_y) {
  const float centre_x = (source.window_max_x + source.window_min_x) * 0.5f;
  const float half_width = (source.window_max_x - source.window_min_x) * 0.5f;
  const float centre_y = (source.window_max_y + source.window_min_y) * 0.5f;
  const float half_height = (source.window_max_y - source.window_min_y) * 0.5f;
  const FRUSTUM copy = source;  // source may be this frustum
  return set(copy.eye, add(copy.eye, scale(copy.d, 10.0f)), copy.u, copy.field_of_view, copy.aspect,
             copy.near_plane, copy.far_plane, centre_x + half_width * min_x, centre_y + half_height * min_y,
             centre_x + half_width * max_x, centre_y + half_height * max_y);
}

bool FRUSTUM::sphere_outside(const GFX_VECTOR& centre, float radius) const {
  if (valid == 0) return false;
  for (int i = 0; i < 6; ++i) {
    if (dot(plane_normals[i], centre) > plane_distances[i] + radius) return true;
  }
  return false;
}

bool FRUSTUM::box_outside(const GFX_VECTOR& centre, const GFX_VECTOR& e) const {
  if (valid == 0) return false;
  for (int i = 0; i < 6; ++i) {
    const GFX_VECTOR& n = plane_normals[i];
    const float reach = std::fabs(n.x * e.x) + std::fabs(n.y * e.y) + std::fabs(n.z * e.z);
    if (dot(n, centre) > reach + plane_distances[i]) return true;
  }
  return false;
}

bool FRUSTUM::point_outside(const GFX_VECTOR& point) const {
  if (valid == 0) return false;
  float x = 0.0f;
  float y = 0.0f;
  return !project_point(point, &x, &y);
}

bool FRUSTUM::project_point(const GFX_VECTOR& point, float* out_x, float* out_y) const {
  if (valid == 0) return false;
  const GFX_VECTOR v = sub(point, eye);
  const float z = dot(v, d);
  if (z < near_distance || z > far_distance) return false;
  const float x = dot(v, s) / z;
  if (x < tangents[0] || x > tangents[1]) return false;
  *out_x = (x + tangents[1]) * 2.0f / (2.0f * tangents[1]) - 1.0f;
  const float y = dot(v, u) / z;
  if (y < tangents[2] || y > tangents[3]) return false;
  *out_y = (y + tangents[3]) * 2.0f / (2.0f * tangents[3]) - 1.0f;
  return true;
}

bool FRUSTUM::project_point_unclipped(const GFX_VECTOR& point, float* out_x, float* out_y) const {
  const GFX_VECTOR v = sub(point, eye);
  float z = dot(v, d);
  if (z < near_distance) z = near_distance;
  *out_x = (dot(v, s) / z + tangents[1]) * 2.0f / (2.0f * tangents[1]) - 1.0f;
  *out_y = (dot(v, u) / z + tangents[3]) * 2.0f / (2.0f * tangents[3]) - 1.0f;
  return true;
}

bool FRUSTUM::get_axes(GFX_VECTOR* out_d, GFX_VECTOR* out_u, GFX_VECTOR* out_s) const {
  if (valid == 0) return false;
  *out_d = d;
  *out_u = u;
  *out_s = s;
  return true;
}
