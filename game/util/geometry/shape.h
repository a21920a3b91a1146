// SHAPE: the base of the bounding shapes of the battlefield's spatial code,
// and the two box shapes SHAPE_BOX (space) and SHAPE_RECT (ground).
//
// Every shape carries a virtual destructor and a kind number so that
// shape_overlap_2d and shape_overlap_3d (shape_overlap.h) can dispatch on the
// pair of kinds. The ground plane is x-z (y is up): ground operations read x
// and z of a space point, or the two coordinates of a plane point.
//
// SHAPE fields, in order:
//   kind  int32_t, SHAPE_KIND_* (1..7; 0 unused)
//
// SHAPE_BOX (kind 4) fields after the base:
//   minimum  POINT_3D, smallest x, y, z (3.4028235e38 each when empty)
//   maximum  POINT_3D, largest x, y, z (-3.4028235e38 each when empty)
//
// SHAPE_RECT (kind 7) fields after the base:
//   minimum  POINT_2D, smallest x and y (y is space z for ground rectangles)
//   maximum  POINT_2D, largest x and y
#pragma once

#include <cfloat>
#include <cstdint>

#include "game/util/geometry/point_types.h"

enum : int32_t {
  SHAPE_KIND_NONE = 0,
  SHAPE_KIND_SPHERE = 1,
  SHAPE_KIND_CIRCLE = 2,
  SHAPE_KIND_POLYGON = 3,
  SHAPE_KIND_BOX = 4,
  SHAPE_KIND_FRUSTUM = 5,
  SHAPE_KIND_UNBOUNDED = 6,
  SHAPE_KIND_RECT = 7,
  SHAPE_KIND_COUNT = 8,  // size of the dispatch tables
};

struct SHAPE {
  int32_t kind = SHAPE_KIND_NONE;  // SHAPE_KIND_*

  SHAPE() = default;
  explicit SHAPE(int32_t shape_kind) : kind(shape_kind) {}
  SHAPE(const SHAPE&) = default;
  SHAPE& operator=(const SHAPE&) = default;
  virtual ~SHAPE() = default;
};

// Coordinate 0 (x), 1 (y) or 2 (z) of a space point; z for any other axis.
inline float point_axis(const POINT_3D& p, int32_t axis) { return axis == 0 ? p.x : (axis == 1 ? p.y : p.z); }
inline float& point_axis(POINT_3D& p, int32_t axis) { return axis == 0 ? p.x : (axis == 1 ? p.y : p.z); }

// (1,0,0), (0,1,0) or (0,0,1) for axis 0, 1, 2; (0,0,0) for any other value.
POINT_3D& axis_unit_vector(POINT_3D& out, int32_t axis);

struct SHAPE_BOX : SHAPE {
  POINT_3D minimum{FLT_MAX, FLT_MAX, FLT_MAX};     // empty until extended
  POINT_3D maximum{-FLT_MAX, -FLT_MAX, -FLT_MAX};  // empty until extended

  // The empty box, ready to grow from points.
  SHAPE_BOX() : SHAPE(SHAPE_KIND_BOX) {}
  SHAPE_BOX(const POINT_3D& min_corner, const POINT_3D& max_corner)
      : SHAPE(SHAPE_KIND_BOX), minimum(min_corner), maximum(max_corner) {}

  void set_empty() {
    minimum = POINT_3D{FLT_MAX, FLT_MAX, FLT_MAX};
    maximum = POINT_3D{-FLT_MAX, -FLT_MAX, -FLT_MAX};
  }
  void extend_point(const POINT_3D& point);
  // extend_point with the other's minimum, then its maximum.
  void extend_box(const SHAPE_BOX& box);
  // (max - min) * 0.5 on axis 0, 1 or 2; 0.0 for any other axis.
  float half_extent(int32_t axis) const;
  // Ground point (a, b) within the x and z ranges, edges included.
  bool contains_ground_point(const POINT_2D& point) const;
  // The ray from origin along vector (not limited by the vector's length)
  // meets the box grown by margin on every side. A ray starting inside meets
  // it. Vector components within 0.001 of zero count as parallel.
  bool ray_meets(const POINT_3D& origin, const POINT_3D& vector, float margin) const;
};

struct SHAPE_RECT : SHAPE {
  POINT_2D minimum;  // smallest x, y
  POINT_2D maximum;  // largest x, y

  SHAPE_RECT() : SHAPE(SHAPE_KIND_RECT) {}
  SHAPE_RECT(const POINT_2D& min_corner, const POINT_2D& max_corner)
      : SHAPE(SHAPE_KIND_RECT), minimum(min_corner), maximum(max_corner) {}

  // Edges included.
  bool contains(const POINT_2D& point) const;
  // Within the rectangle grown by margin d on every side, edges included.
  bool contains_within(const POINT_2D& point, float d) const;
  // out (kind 7) = larger mins and smaller maxes of the two; inverted on an
  // axis where they do not overlap. out may be this or other.
  void intersection(SHAPE_RECT& out, const SHAPE_RECT& other) const;
  // out = source moved by the vector.
  static void offset(SHAPE_RECT& out, const SHAPE_RECT& source, const POINT_2D& vector);
};

// Min and max of the n plane points (the first sets both). n below 1 leaves
// the rectangle as it was.
void set_bounds_from_points(SHAPE_RECT& rect, const POINT_2D* points, int32_t n);
// The same over the x and z of n space points.
void set_ground_bounds_from_points(SHAPE_RECT& rect, const POINT_3D* points, int32_t n);
