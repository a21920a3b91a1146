// SHAPE_POLYGON: the kind-3 bounding shape, a polygon on the ground plane
// whose bounding rectangle is cached and recomputed only after the vertices
// change. Buildings keep their ground outline as the convex hull of their
// model's points and test points against it; the shadow code takes the hull
// of projected points.
//
// Fields after the SHAPE base, in order:
//   vertices  POINT_ARRAY, ground points (x, z as plane x, y); empty at first
//   dirty     bool, set whenever the vertices change; bounds is stale while set
//   bounds    SHAPE_RECT (kind 7), the vertices' bounding rectangle
#pragma once

#include <cstdint>

#include "game/util/geometry/point_array.h"
#include "game/util/geometry/point_types.h"
#include "game/util/geometry/shape.h"

// Lexicographic: a.x < b.x, or a.x == b.x and a.y < b.y.
inline bool ground_point_less(const POINT_2D& a, const POINT_2D& b) {
  return a.x < b.x || (a.x == b.x && a.y < b.y);
}

// Turn of a -> b -> c from t = (b - a) x (c - a): 1 when t > 0
// (counter-clockwise), 0 when collinear, 2 when t < 0 (clockwise).
int32_t ground_turn(const POINT_2D& a, const POINT_2D& b, const POINT_2D& c);
inline bool ground_turn_is_clockwise(const POINT_2D& a, const POINT_2D& b, const POINT_2D& c) {
  return ground_turn(a, b, c) == 2;
}

class SHAPE_POLYGON : public SHAPE {
 public:
  SHAPE_POLYGON() : SHAPE(SHAPE_KIND_POLYGON) {}

  // Vertex i (below count); not range-tested.
  POINT_2D* vertex(int32_t i) { return &vertices_[static_cast<uint32_t>(i)]; }
  const POINT_2D* vertex(int32_t i) const { return &vertices_[static_cast<uint32_t>(i)]; }
  int32_t count() const { return static_cast<int32_t>(vertices_.count()); }
  // Recomputed first when the vertices changed. With no vertices it is the
  // rectangle last computed (zero at first).
  const SHAPE_RECT& bounds() const;

  // The vertices become copies of the n points (none when n < 1).
  void set_vertices(const POINT_2D* points, int32_t n);
  // The vertices become the convex hull of the points: clockwise (every
  // three consecutive vertices turn clockwise), starting at the
  // lexicographically smallest point, with no collinear or repeated points.
  // Points with a coordinate that is not a number are left out (they have no
  // place in the ordering). One point gives that point, none an empty polygon.
  void set_convex_hull(const POINT_2D* points, int32_t n);
  // The same over the x and z of space points.
  void set_convex_hull_of_space_points(const POINT_3D* points, int32_t n);
  // Each source vertex (x, y) taken as the space point (x, 0, y) times the
  // 4x4 row-vector matrix (16 floats row by row); x and z of the result.
  void transformed_from(const SHAPE_POLYGON& source, const float matrix[16]);
  // Even-odd test of the point's x and z; each edge counts its lower end and
  // not its upper end, so a square's lower edge is inside, its upper edge not.
  bool contains(const POINT_3D& point) const;

 private:
  void hull_of_sorted(POINT_ARRAY& sorted);

  POINT_ARRAY vertices_;        // ground points
  mutable bool dirty_ = false;  // vertices changed since bounds was computed
  mutable SHAPE_RECT bounds_;   // valid while dirty is clear
};
