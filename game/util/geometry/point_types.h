// POINT_2D and POINT_3D: the plain points of the game's geometry.
//
// POINT_2D is a point or vector of the map plane that the battle map, the
// campaign map and the 2D battle logic share; POINT_3D a point in space
// (ground-plane code reads x and z, y is up). Both are plain values, copied
// and compared member by member, never through their bytes.
//
// POINT_2D fields, in order:
//   x  float, map units
//   y  float, map units
// POINT_3D fields, in order:
//   x, y, z  float, world units
//
// The two plane helpers below are the one spelling of arithmetic that the
// hull, area, quadrilateral and inside tests share; results depend on the
// exact order of the float operations, so callers use these rather than
// writing the expressions again.
#pragma once

struct POINT_2D {
  float x = 0.0f;  // first plane coordinate
  float y = 0.0f;  // second plane coordinate
};

struct POINT_3D {
  float x = 0.0f;  // across
  float y = 0.0f;  // up in battlefield space
  float z = 0.0f;  // along
};

// Cross product of (b - a) and (c - a): positive when a, b, c turn
// anticlockwise (x right, y up), 0 when they are in line; twice the signed
// area of the triangle.
inline float point_cross(const POINT_2D& a, const POINT_2D& b, const POINT_2D& c) {
  return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// The even-odd inside test's share of the edge a-b: true when the edge
// spans point's y (lower end included, upper excluded, so level edges never
// count and no division by zero happens) and meets that line right of point.
inline bool edge_flips_parity(const POINT_2D& a, const POINT_2D& b, const POINT_2D& point) {
  if (!((a.y <= point.y && point.y < b.y) || (b.y <= point.y && point.y < a.y))) return false;
  return point.x < a.x + (point.y - a.y) * (b.x - a.x) / (b.y - a.y);
}
