// Material, lights and the view frustum: the records handed to the device's
// fixed-function lighting, and the view volume every drawing subsystem uses
// to skip what cannot be seen and to project points into the view.
//
// MATERIAL: the device's material layout (diffuse, ambient, specular,
// emissive as red, green, blue, alpha floats, then the specular power); the
// constructor sets the alpha of ambient, specular and emissive to 0 and
// leaves the rest to the owner.
//
// LIGHT: the device's light layout (kind, diffuse, specular, ambient,
// position, direction, range, falloff, attenuations 0-2, theta, phi). Kind
// index 0 directional (3), 1 point (1), 2 spot (2), 3 none (0x7FFFFFFF).
//
// FRUSTUM fields, in order:
//   field_of_view, aspect, near_plane, far_plane - as set (near at least
//                        1e-5, far at least near)
//   window_min_x/y, window_max_x/y - the view window within -1..1 of the full view
//   plane_normals[6], plane_distances[6] - near, left, right, top, bottom,
//                        far; p is outside a plane when normal . p > distance
//   d, u, s, eye       - unit view direction, up, right; camera position
//   near_distance, far_distance - again, for the point tests
//   tangents[4]        - -tan x, tan x, -tan y, tan y (window at distance 1)
//   tiny_window[5]     - 1e-7 and the four tangents times 1e-7
//   view_projection, rotation_projection - view x projection, and the view
//                        without translation x projection, when set
//   valid              - set succeeded; an invalid frustum culls nothing
#pragma once

#include <cstdint>

#include "platform/gfx/gfx_types.h"

// Vector arithmetic of the frustum and the look-at view.
inline GFX_VECTOR display_vector_add(const GFX_VECTOR& a, const GFX_VECTOR& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline GFX_VECTOR display_vector_sub(const GFX_VECTOR& a, const GFX_VECTOR& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline GFX_VECTOR display_vector_scale(const GFX_VECTOR& a, float k) { return {a.x * k, a.y * k, a.z * k}; }
inline float display_vector_dot(const GFX_VECTOR& a, const GFX_VECTOR& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline GFX_VECTOR display_vector_cross(const GFX_VECTOR& a, const GFX_VECTOR& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
// The unit vector along a; a zero vector stays zero.
GFX_VECTOR display_vector_normalised(const GFX_VECTOR& a);

struct MATERIAL : GFX_MATERIAL {
  MATERIAL();
};

struct LIGHT : GFX_LIGHT {
  explicit LIGHT(int32_t kind_index);
  void set_kind(int32_t kind_index);
  void set_directional(const float colour[3], const GFX_VECTOR& direction);
  void set_point(const float colour[3], const GFX_VECTOR& position, float light_range, float a0, float a1,
                 float a2);
  void set_spot(const float colour[3], const GFX_VECTOR& position, const GFX_VECTOR& light_direction,
                float light_range, float a0, float a1, float a2, float inner, float outer);
};

// The device value of a light kind index (0x7FFFFFFF for 3 and outside 0-3).
uint32_t display_light_kind_value(int32_t kind_index);

struct FRUSTUM {
  float field_of_view;
  float aspect;
  float near_plane, far_plane;
  float window_min_x, window_min_y, window_max_x, window_max_y;
  GFX_VECTOR plane_normals[6];
  float plane_distances[6];
  GFX_VECTOR d, u, s, eye;
  float near_distance, far_distance;
  float tangents[4];
  float tiny_window[5];
  GFX_MATRIX view_projection;
  GFX_MATRIX rotation_projection;
  uint8_t valid;

  FRUSTUM();
  bool set(const GFX_VECTOR& eye_position, const GFX_VECTOR& target, const GFX_VECTOR& up, float fov,
           float aspect_ratio, float near_distance_wanted, float far_distance_wanted, float min_x, float min_y,
           float max_x, float max_y);
  bool set_sub_view(const FRUSTUM& source, float min_x, float min_y, float max_x, float max_y);
  bool sphere_outside(const GFX_VECTOR& centre, float radius) const;
  bool box_outside(const GFX_VECTOR& centre, const GFX_VECTOR& half_extents) const;
  bool point_outside(const GFX_VECTOR& point) const;
  bool project_point(const GFX_VECTOR& point, float* out_x, float* out_y) const;
  bool project_point_unclipped(const GFX_VECTOR& point, float* out_x, float* out_y) const;
  bool get_axes(GFX_VECTOR* out_d, GFX_VECTOR* out_u, GFX_VECTOR* out_s) const;
};
