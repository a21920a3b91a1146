// ORIENTED_BOX_FIT: the smallest box along a given axis around a set of
// plane points; rotate_by_rows turns a vector by a 2x2 matrix given by rows.
//
// The box's axes are u (the given unit axis) and v = (-u.y, u.x); box
// coordinates of a plane point p are ((p - origin).u, (p - origin).v). Add
// the points, then finish: the box's size, centre and corners come out in
// plane coordinates. Used by the battle AI, battlefield placement and group
// formations.
//
// Fields, in order (floats, plane units, except the last):
//   u                 box axis u (unit vector)
//   v                 box axis v = (-u.y, u.x)
//   origin            plane point that box coordinates are measured from
//   minimum           smallest (u, v) box coordinates of the points added
//   maximum           largest (u, v) box coordinates of the points added
//   first_corner      plane point of minimum (after finish)
//   opposite_corner   plane point of maximum (after finish)
//   centre            plane point of the box's centre (after finish)
//   centre_box        box coordinates of the centre (after finish)
//   size              extent along u and v (after finish)
//   point_count       points added (32-bit)
#pragma once

#include <cstdint>

#include "game/util/geometry/point_types.h"

class ORIENTED_BOX_FIT {
 public:
  // Axis u (a unit vector), origin (0, 0) or the given point; nothing added.
  explicit ORIENTED_BOX_FIT(const POINT_2D& axis);
  ORIENTED_BOX_FIT(const POINT_2D& axis, const POINT_2D& origin);

  // Replaces a plane point by its box coordinates.
  void to_box(POINT_2D& point) const;
  // Replaces box coordinates (a, b) by the plane point a*u + b*v + origin.
  void to_plane(POINT_2D& point) const;
  // out becomes the point's box coordinates; the first point sets minimum
  // and maximum, later ones widen them per coordinate.
  void add_point(POINT_2D& out, const POINT_2D& point);
  // Size, centre and corners from minimum and maximum.
  void finish();

  POINT_2D u;                 // box axis u
  POINT_2D v;                 // box axis v
  POINT_2D origin;            // box coordinates are measured from here
  POINT_2D minimum;           // smallest box coordinates
  POINT_2D maximum;           // largest box coordinates
  POINT_2D first_corner;      // plane point of minimum
  POINT_2D opposite_corner;   // plane point of maximum
  POINT_2D centre;            // plane point of the centre
  POINT_2D centre_box;        // box coordinates of the centre
  POINT_2D size;              // extent along u and v
  int32_t point_count = 0;    // points added
};

// (x, y) becomes (x*row1.x + y*row1.y, x*row2.x + y*row2.y).
void rotate_by_rows(const POINT_2D& row1, const POINT_2D& row2, POINT_2D& vector);
