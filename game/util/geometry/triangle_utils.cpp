#include "game/util/geometry/triangle_utils.h"

#include <cmath>

RANDOM_GENERATOR display_random_generator;

namespace {

float squared_distance(const POINT_3D& p, const POINT_3D& q) {
  float dx = p.x - q.x, dy = p.y - q.y, dz = p.z - q.z;
  return dx * dx + dy * dy + dz * dz;
}

}  // namespace

int32_t triangle_longest_edge(float threshold, const POINT_3D triangle[3]) {
  const POINT_3D& p0 = triangle[0];
  const POINT_3D& p1 = triangle[1];
  const POINT_3D& p2 = triangle[2];
  float ex = p0.x - p1.x, ey = p0.y - p1.y, ez = p0.z - p1.z;
  float fx = p2.x - p1.x, fy = p2.y - p1.y, fz = p2.z - p1.z;
  float cx = ey * fz - ez * fy;
  float cy = ez * fx - ex * fz;
  float cz = ex * fy - ey * fx;
  float area = 0.5f * std::sqrt(cx * cx + cy * cy + cz * cz);
  if (!(area > threshold)) return 0;
  float a = squared_distance(p0, p1);
  float b = squared_distance(p2, p1);
  float c = squared_distance(p2, p0);
  if (b >= a && b > c) return 2;
  if (b < a && a > c) return 1;
  return 3;
}

void random_point_in_triangle(POINT_3D& out, const POINT_3D& a, const POINT_3D& b, const POINT_3D& c) {
  float r = display_random_generator.next_unit();
  float s = display_random_generator.next_unit();
  if (r + s > 1.0f) {
    r = 1.0f - r;
    s = 1.0f - s;
  }
  float t = 1.0f - r - s;
  out = POINT_3D{r * a.x + s * b.x + t * c.x, r * a.y + s * b.y + t * c.y, r * a.z + s * b.z + t * c.z};
}

void random_point_in_triangle(POINT_3D& out, const POINT_3D triangle[3]) {
  random_point_in_triangle(out, triangle[0], triangle[1], triangle[2]);
}
