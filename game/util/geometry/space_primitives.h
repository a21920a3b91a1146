// Small space primitives shared by the 3D and grid code of the battle and
// the campaign map: an axis box with a ray test, a capsule with two
// proximity tests, the space segment with its plane and triangle crossings
// and its closest point, and a grid line tracer. The three axes are treated
// alike (no axis is up here). All arithmetic is 32-bit float.
//
// AXIS_BOX_3D fields, in order:
//   minimum  POINT_3D, taken as given (not sorted against maximum)
//   maximum  POINT_3D
// LINE_SEGMENT_3D fields, in order:
//   start  POINT_3D, t = 0
//   end    POINT_3D, t = 1
// CAPSULE_3D fields, in order:
//   start, end  POINT_3D, the axis segment
//   radius      float, world units
// GRID_LINE fields, in order:
//   cells  GRID_CELL[10000], the cells traced, in walk order
//   count  int32_t, cells filled, 0..10000
#pragma once

#include <cstdint>

#include "game/util/geometry/point_types.h"

struct AXIS_BOX_3D {
  POINT_3D minimum;  // smallest corner
  POINT_3D maximum;  // largest corner

  AXIS_BOX_3D() = default;
  AXIS_BOX_3D(const POINT_3D& min_corner, const POINT_3D& max_corner) : minimum(min_corner), maximum(max_corner) {}

  // Nearest face entry of the ray (t below 50000, t > 0) strictly inside the
  // face; out = the entry point. An axis whose direction component is within
  // 0.00005 of zero has its faces skipped. A ray from inside finds the exit
  // point on a far face; edges and corners are never hit.
  bool ray_hit(POINT_3D& out, const POINT_3D& origin, const POINT_3D& direction) const;
};

struct CAPSULE_3D {
  POINT_3D start;       // axis start
  POINT_3D end;         // axis end
  float radius = 0.0f;  // world units

  CAPSULE_3D() = default;
  CAPSULE_3D(const POINT_3D& start_point, const POINT_3D& end_point, float capsule_radius)
      : start(start_point), end(end_point), radius(capsule_radius) {}

  // The closest points of the two axis lines lie strictly inside both
  // segments (0 < s, t < 1) and closer than the summed radii. s (along this
  // axis) is always written. Exactly parallel axes: true when the axes'
  // parameter ranges share an open stretch and the axes lie closer than the
  // summed radii, s the middle of that stretch on this axis; a zero-length
  // axis: false, s = 0.
  bool lines_within(const CAPSULE_3D& other, float& s) const;
  // The closest points of the axis lines, each clamped to its own segment
  // independently, closer than the summed radii; s is the clamped parameter.
  // Exactly parallel (or zero-length) axes use the true distance between the
  // two segments, s on this axis at the closest end pair.
  bool segments_within(const CAPSULE_3D& other, float& s) const;
};

struct LINE_SEGMENT_3D {
  POINT_3D start;  // t = 0
  POINT_3D end;    // t = 1

  LINE_SEGMENT_3D() = default;
  LINE_SEGMENT_3D(const POINT_3D& start_point, const POINT_3D& end_point) : start(start_point), end(end_point) {}

  // Crossing with the plane through plane_point with the given normal: when
  // |d . n| >= 0.0001, t = ((p - start) . n) / (d . n) is written and the
  // answer is true with out = start + t d when unbounded or 0 <= t <= 1.
  // A segment lying in the plane (both within 0.0001) gives t = 0, out = start.
  bool plane_crossing_param(POINT_3D& out, float& t, const POINT_3D& plane_point, const POINT_3D& normal,
                            bool unbounded) const;
  bool plane_crossing(POINT_3D& out, const POINT_3D& plane_point, const POINT_3D& normal, bool unbounded) const;
  // The segment (its line when unbounded) crosses the plane of P, Q, R at a
  // point within the triangle widened by tolerance (times each edge's length).
  // A degenerate triangle (zero normal) gives false.
  bool triangle_crossing(POINT_3D& out, const POINT_3D& p, const POINT_3D& q, const POINT_3D& r, bool unbounded,
                         float tolerance) const;
  // Unclamped t of the perpendicular foot; 1.0 for a segment of length 0.01
  // or less.
  float project_param(const POINT_3D& point) const;
  // out = start + clamp(t, 0, 1) * (end - start); returns the unclamped t.
  float closest_point(POINT_3D& out, const POINT_3D& point) const;
};

struct GRID_CELL {
  int32_t x = 0;  // cell column
  int32_t y = 0;  // cell row
};

struct GRID_LINE {
  static constexpr int32_t CAPACITY = 10000;

  GRID_CELL cells[CAPACITY];  // traced cells in walk order
  int32_t count = 0;          // cells filled

  // Bresenham walk from (x0, y0) to (x1, y1), both ends included; with
  // four_connected an extra cell is added before every diagonal step so that
  // consecutive cells share an edge. Stops when 10000 cells are filled.
  void trace(int32_t x0, int32_t y0, int32_t x1, int32_t y1, bool four_connected);
};
