// POINT_OUTLINE: a closed ring of plane points (x, z) that a settlement
// plan's borders are made of (the limits, the wall line, the boundaries).
//
// Fields:
//   points  owned copies of the points, in ring order
// The count is 16-bit: set_points keeps at most 65535 points.
//
// model_object_points: the points of one geometry object of a model file as
// (x, z), each vertex in the object's order placed by the object's matrix.
// Main thread only.
#pragma once

#include <cstdint>
#include <vector>

class HFM_RIGID_DATA;

struct OUTLINE_POINT {
  float x = 0.0f;
  float z = 0.0f;
};

class POINT_OUTLINE {
 public:
  void clear() { points.clear(); }
  void set_points(const OUTLINE_POINT* given, uint32_t count);
  uint16_t point_count() const { return static_cast<uint16_t>(points.size()); }
  const OUTLINE_POINT& point(uint32_t index) const { return points[index]; }
  // The ring turns clockwise (x right, z up): the sum of its turning angles
  // atan2(dx1*dz2 - dz1*dx2, dx1*dx2 + dz1*dz2) is below -1.0.
  bool is_clockwise() const;

 private:
  std::vector<OUTLINE_POINT> points;
};

// Appends the object's points to out; answers how many were appended.
uint32_t model_object_points(const HFM_RIGID_DATA& object, std::vector<OUTLINE_POINT>& out);
// The turning-angle sum of a ring of count points (0 for fewer than 3).
float outline_turning_sum(const OUTLINE_POINT* ring, uint32_t count);
