// QUAD_2D: the oriented footprint of the map plane: four corners with the
// derived sizes, centre and the two radii that the quick rejection tests use.
//
// Units and formations build, move and turn them; the AI and unit actions
// measure distances between them and test overlaps. The derived fields are
// computed only by set (so by the constructor and enclose); translate and
// rotate move the centre with the corners and keep the sizes.
//
// Corners go in order around the figure. Built from a centre and half-sizes
// u (along side 0-1) and v (from corner 3 toward corner 0) the corners are
// 0 (-u, +v), 1 (+u, +v), 2 (+u, -v), 3 (-u, -v): clockwise when u runs
// along +x and v along +y. The tests work for either winding.
//
// Fields, in order (fourteen floats):
//   corners       POINT_2D[4], map units, in order around the figure
//   width         float, length of side 0-1
//   depth         float, length of side 0-3
//   centre        POINT_2D, mean of the four corners
//   inner_radius  float, half the shorter of width and depth
//   outer_radius  float, half the diagonal 0-2
//
// A side 0-1 or 0-3 of zero length has no direction; contains_with_margin
// and enclose then take that axis perpendicular to the other one (x and y
// when both are zero) instead of dividing by zero.
#pragma once

#include <cstdint>

#include "game/util/geometry/line_segment.h"
#include "game/util/geometry/point_types.h"

class QUAD_2D {
 public:
  QUAD_2D() = default;
  QUAD_2D(const POINT_2D& c0, const POINT_2D& c1, const POINT_2D& c2, const POINT_2D& c3) { set(c0, c1, c2, c3); }

  // Stores the corners and computes every derived field.
  void set(const POINT_2D& c0, const POINT_2D& c1, const POINT_2D& c2, const POINT_2D& c3);
  void clear() { *this = QUAD_2D(); }

  // Index 0..3 (taken modulo 4).
  const POINT_2D& corner(int32_t index) const { return corners_[index & 3]; }
  const POINT_2D& centre() const { return centre_; }
  float width() const { return width_; }
  float depth() const { return depth_; }
  float inner_radius() const { return inner_radius_; }
  float outer_radius() const { return outer_radius_; }
  // Edge k runs from corner k to the corner before it (corner 3 for k = 0).
  LINE_SEGMENT_2D edge(int32_t index) const { return LINE_SEGMENT_2D(corner(index), corner(index + 3)); }

  // Adds the vector to the corners and the centre.
  void translate(const POINT_2D& vector);
  // Turns corners and centre about the origin (not the centre) so that a
  // direction's bearing grows by the angle (radians): (x, y) becomes
  // (x cos a + y sin a, -x sin a + y cos a).
  void rotate(float angle);

  // Strictly inside: points on an edge line or a corner are outside.
  bool contains(const POINT_2D& point) const;
  // Strict test against the parallelogram rebuilt around the centre on the
  // directions of sides 0-1 and 3-0 with both half-sizes grown by margin.
  bool contains_with_margin(const POINT_2D& point, float margin) const;
  // An edge of one crosses an edge of the other (inclusive), or a corner of
  // one lies strictly inside the other.
  bool overlaps(const QUAD_2D& other) const;
  // Either segment end strictly inside, or an edge crossing the segment.
  bool overlaps_segment(const LINE_SEGMENT_2D& segment) const;
  // The two come within distance r of each other.
  bool within_distance(const QUAD_2D& other, float r) const;
  // Squared gap between the two; 0 when they overlap.
  float distance_sq(const QUAD_2D& other) const;
  // Smallest squared distance between the segment and the four edges; 0 as
  // soon as an edge touches it (a segment wholly inside gives its gap).
  float segment_distance_sq(const LINE_SEGMENT_2D& segment) const;
  // Smallest squared distance from the point to the four edges.
  float point_edge_distance_sq(const POINT_2D& point) const;
  // Becomes the smallest rectangle in this quadrilateral's orientation that
  // holds both (extents measured from the midpoint of the two centres).
  void enclose(const QUAD_2D& other);

 private:
  // Unit vectors along side 0-1 and from corner 3 to corner 0.
  void axes(POINT_2D& u, POINT_2D& v) const;
  // Closest corner pair (first pair wins ties); true at once when a pair is
  // closer than early_exit_sq (pass a negative value for none).
  bool closest_corners(const QUAD_2D& other, float early_exit_sq, int32_t& i, int32_t& j) const;
  // The wedge tests at corners p = corner i of this and q = corner j of other.
  bool wedge_test(const QUAD_2D& other, int32_t i, int32_t j) const;
  // Smallest squared distance between the two edges at corner i of this and
  // the two edges at corner j of the other.
  float corner_edges_distance_sq(const QUAD_2D& other, int32_t i, int32_t j) const;

  POINT_2D corners_[4];        // in order around the figure
  float width_ = 0.0f;         // |corner 1 - corner 0|
  float depth_ = 0.0f;         // |corner 3 - corner 0|
  POINT_2D centre_;            // mean of the corners
  float inner_radius_ = 0.0f;  // min(width, depth) * 0.5
  float outer_radius_ = 0.0f;  // |corner 2 - corner 0| * 0.5
};
