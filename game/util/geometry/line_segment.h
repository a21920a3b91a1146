// LINE_SEGMENT_2D: the line segment of the map plane, the most widely used
// plane primitive of the game (outline rings, quadrilaterals, cutting, the
// clipper, path-finding, formations and the AI are built on it).
//
// A point on it is start + t * (end - start): t = 0 at the start, 1 at the end;
// operations on the segment's line use the same t beyond that range. All
// arithmetic is 32-bit float and comparisons are exact unless a tolerance is
// named. Crossing tests are inclusive at both ends; parallel (and so
// collinear) segments never cross.
//
// Zero-length segments: unit_direction, param_of and circle_params divide by
// zero there (results not finite); callers avoid them. The distance tests
// handle them explicitly.
//
// Fields, in order (four floats, the same shape as AXIS_BOX_2D):
//   start  POINT_2D, the point at t = 0
//   end    POINT_2D, the point at t = 1
#pragma once

#include "game/util/geometry/point_array.h"
#include "game/util/geometry/point_types.h"

struct LINE_SEGMENT_2D {
  POINT_2D start;  // t = 0
  POINT_2D end;    // t = 1

  LINE_SEGMENT_2D() = default;
  LINE_SEGMENT_2D(const POINT_2D& start_point, const POINT_2D& end_point) : start(start_point), end(end_point) {}

  void clear() { start = end = POINT_2D{}; }

  // start + t * (end - start); t is not clamped.
  POINT_2D point_at(float t) const;
  // (end - start) / length; returns out.
  POINT_2D& unit_direction(POINT_2D& out) const;
  // Start and end exactly equal.
  bool is_degenerate() const { return start.x == end.x && start.y == end.y; }
  // t of the perpendicular foot: ((p - start) . d) / (d . d), unclamped.
  float param_of(const POINT_2D& point) const;
  // t of the perpendicular foot, clamped to [0, 1] unless unclamped. A segment
  // within 0.00005 of a point on both axes gives 0 (clamped form); no crossing
  // of the perpendicular gives 0.
  float project_param(const POINT_2D& point, bool unclamped) const;
  // The perpendicular foot, clamped to the end points unless unclamped; the
  // start when the perpendicular finds no crossing. Returns out.
  POINT_2D& closest_point(POINT_2D& out, const POINT_2D& point, bool unclamped) const;

  // Both line parameters where the two infinite lines cross: t along this
  // line, u along the other; false (both untouched) when parallel.
  bool crossing_params(const LINE_SEGMENT_2D& other, float& t, float& u) const;
  // t along this line where the two infinite lines cross; false (t untouched)
  // when parallel.
  bool intersection_param(const LINE_SEGMENT_2D& other, float& t) const;
  // As intersection_param; true only when t is in [0, 1] (the other's range
  // is not tested). t is written whenever the lines are not parallel.
  bool crossing_param_on_self(const LINE_SEGMENT_2D& other, float& t) const;
  // t along this line, written whenever not parallel; true only when the
  // crossing lies within the other segment. This segment's range is not tested.
  bool line_crosses(const LINE_SEGMENT_2D& other, float& t) const;
  // Both parameters in [0, 1] inclusive.
  bool crosses(const LINE_SEGMENT_2D& other) const;
  // As crosses, and writes t along this segment whenever not parallel (also
  // when the answer is false).
  bool intersects(const LINE_SEGMENT_2D& other, float& t) const;

  // Smallest squared distance between the two segments; 0 when they cross.
  float distance_sq(const LINE_SEGMENT_2D& other) const;
  // Smallest squared distance and a representative point: the crossing, or
  // the midpoint of the closest pair (earlier pairs win ties).
  float closest_approach(const LINE_SEGMENT_2D& other, POINT_2D& out) const;
  // The larger of the squared distances from this start and this end to
  // their clamped closest points on the other.
  float max_end_distance_sq(const LINE_SEGMENT_2D& other) const;
  // The two (unclamped) parameters where the line meets the circle, t1 the
  // larger; false when it misses.
  bool circle_params(float& t1, float& t2, const POINT_2D& centre, float radius) const;

  // (point - start) . normal > 0.
  bool side_test(const POINT_2D& normal, const POINT_2D& point) const;
  // Inside normal of the clipping operations: (d.y, -d.x) with the side flag
  // set (the right of the direction), (-d.y, d.x) with it clear.
  POINT_2D side_normal(bool side) const;
  // Clips the segment to the inside (strictly positive side) of this line:
  // both ends inside, unchanged and true; both outside, unchanged and false;
  // otherwise the outside end moves to the crossing and true.
  bool clip_to_side(LINE_SEGMENT_2D& segment, bool side) const;
  // One Sutherland-Hodgman step of the closed polygon in against this line,
  // into out (emptied first; must not be in). A point on the line is outside.
  void clip_polygon(const POINT_ARRAY& in, POINT_ARRAY& out, bool side) const;
};

// Squared distance between two plane points.
inline float point_distance_sq(const POINT_2D& a, const POINT_2D& b) {
  const float dx = b.x - a.x;
  const float dy = b.y - a.y;
  return dx * dx + dy * dy;
}
