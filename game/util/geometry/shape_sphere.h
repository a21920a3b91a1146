// The round and view shapes of the bounding-shape family (shape.h): the
// space sphere, the ground circle, the view frustum and the shape that meets
// everything. The display's shadow and culling code, the model renderers,
// vegetation and the triangle box tree test them through shape_overlap.h.
//
// SHAPE_SPHERE (kind 1) fields after the base:
//   centre     POINT_3D, world units
//   radius     float, >= 0
//   radius_sq  float, radius * radius, kept with it
// SHAPE_CIRCLE (kind 2) fields after the base:
//   centre     POINT_2D, ground plane (space x and z)
//   radius     float, >= 0
//   radius_sq  float, radius * radius
// SHAPE_FRUSTUM (kind 5) fields after the base:
//   planes     FRUSTUM_PLANE[6]: left, right, top, bottom, near, far; each
//              normal (a, b, c) and distance d, normalised so |(a, b, c)| = 1;
//              a point p is inside a plane when a p.x + b p.y + c p.z + d >= 0
// SHAPE_UNBOUNDED (kind 6): no fields; meets every shape.
#pragma once

#include <cstdint>

#include "game/util/geometry/point_types.h"
#include "game/util/geometry/shape.h"

struct SHAPE_SPHERE : SHAPE {
  POINT_3D centre;         // world units
  float radius = 0.0f;     // world units
  float radius_sq = 0.0f;  // radius squared

  SHAPE_SPHERE() : SHAPE(SHAPE_KIND_SPHERE) {}
  SHAPE_SPHERE(const POINT_3D& sphere_centre, float sphere_radius)
      : SHAPE(SHAPE_KIND_SPHERE), centre(sphere_centre), radius(sphere_radius), radius_sq(sphere_radius * sphere_radius) {}

  void set_radius(float r) {
    radius = r;
    radius_sq = r * r;
  }
  // out = sphere moved by the vector, same radius.
  static void translated(SHAPE_SPHERE& out, const SHAPE_SPHERE& sphere, const POINT_3D& vector);
  // The sphere that encloses a and b (out may be either).
  static void enclosing(SHAPE_SPHERE& out, const SHAPE_SPHERE& a, const SHAPE_SPHERE& b);
};

struct SHAPE_CIRCLE : SHAPE {
  POINT_2D centre;         // ground x and z
  float radius = 0.0f;     // world units
  float radius_sq = 0.0f;  // radius squared

  SHAPE_CIRCLE() : SHAPE(SHAPE_KIND_CIRCLE) {}
  SHAPE_CIRCLE(const POINT_2D& circle_centre, float circle_radius)
      : SHAPE(SHAPE_KIND_CIRCLE), centre(circle_centre), radius(circle_radius), radius_sq(circle_radius * circle_radius) {}

  void set_radius(float r) {
    radius = r;
    radius_sq = r * r;
  }
  // out = circle moved by a plane vector, or by the x and z of a space vector.
  static void translated(SHAPE_CIRCLE& out, const SHAPE_CIRCLE& circle, const POINT_2D& vector);
  static void translated(SHAPE_CIRCLE& out, const SHAPE_CIRCLE& circle, const POINT_3D& vector);
};

// Smallest enclosing sphere, approximately (grown from the widest axis pair
// point by point). n below 1 gives a sphere of radius 0 at the origin.
void bounding_sphere_of_points(SHAPE_SPHERE& out, const POINT_3D* points, int32_t n);

struct FRUSTUM_PLANE {
  float a = 0.0f;  // normal x
  float b = 0.0f;  // normal y
  float c = 0.0f;  // normal z
  float d = 0.0f;  // distance term

  // a p.x + b p.y + c p.z + d: >= 0 on the inner side.
  float distance(const POINT_3D& p) const { return a * p.x + b * p.y + c * p.z + d; }
};

enum : int32_t {
  FRUSTUM_LEFT = 0,
  FRUSTUM_RIGHT = 1,
  FRUSTUM_TOP = 2,
  FRUSTUM_BOTTOM = 3,
  FRUSTUM_NEAR = 4,
  FRUSTUM_FAR = 5,
  FRUSTUM_ALL_PLANES = 0x3F,  // test_box mask of every plane
};

struct SHAPE_FRUSTUM : SHAPE {
  FRUSTUM_PLANE planes[6];  // left, right, top, bottom, near, far

  SHAPE_FRUSTUM() : SHAPE(SHAPE_KIND_FRUSTUM) {}
  // Planes from a 4x4 view-projection matrix of row vectors (v' = v M),
  // given as 16 floats row by row (M[i][j] = matrix[i * 4 + j]): left = col 3
  // + col 0, right = col 3 - col 0, top = col 3 - col 1, bottom = col 3 +
  // col 1, near = col 2, far = col 3 - col 2. A plane whose normal has no
  // length is kept unnormalised.
  explicit SHAPE_FRUSTUM(const float matrix[16]);

  // 0 when the box lies wholly outside one of the planes whose bit is set in
  // mask (bit 0 left .. bit 5 far); otherwise 1, with the planes the box
  // straddles in crossing_mask, so that children need test only those.
  int32_t test_box(const SHAPE_BOX& box, uint32_t mask, uint32_t& crossing_mask) const;
};

struct SHAPE_UNBOUNDED : SHAPE {
  SHAPE_UNBOUNDED() : SHAPE(SHAPE_KIND_UNBOUNDED) {}
};
