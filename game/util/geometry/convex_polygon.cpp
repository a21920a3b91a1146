#include "game/util/geometry/convex_polygon.h"

#include <algorithm>

int32_t ground_turn(const POINT_2D& a, const POINT_2D& b, const POINT_2D& c) {
  const float t = point_cross(a, b, c);
  if (t > 0.0f) return 1;
  if (t == 0.0f) return 0;
  return 2;
}

const SHAPE_RECT& SHAPE_POLYGON::bounds() const {
  if (dirty_) {
    set_bounds_from_points(bounds_, vertices_.data(), count());
    dirty_ = false;
  }
  return bounds_;
}

void SHAPE_POLYGON::set_vertices(const POINT_2D* points, int32_t n) {
  vertices_.clear();
  for (int32_t i = 0; points && i < n; ++i) vertices_.append(points[i]);
  dirty_ = true;
}

void SHAPE_POLYGON::set_convex_hull(const POINT_2D* points, int32_t n) {
  POINT_ARRAY sorted;
  for (int32_t i = 0; points && i < n; ++i) {
    if (points[i].x == points[i].x && points[i].y == points[i].y) sorted.append(points[i]);
  }
  hull_of_sorted(sorted);
}

void SHAPE_POLYGON::set_convex_hull_of_space_points(const POINT_3D* points, int32_t n) {
  POINT_ARRAY sorted;
  for (int32_t i = 0; points && i < n; ++i) {
    if (points[i].x == points[i].x && points[i].z == points[i].z) sorted.append(POINT_2D{points[i].x, points[i].z});
  }
  hull_of_sorted(sorted);
}

void SHAPE_POLYGON::hull_of_sorted(POINT_ARRAY& sorted) {
  dirty_ = true;
  vertices_.clear();
  const uint32_t n = sorted.count();
  if (n == 0) return;
  std::sort(sorted.data(), sorted.data() + n, ground_point_less);
  if (n <= 2) {
    for (uint32_t i = 0; i < n; ++i) vertices_.append(sorted[i]);
    return;
  }
  // Appends p and drops middle points that do not turn clockwise.
  auto push = [](POINT_ARRAY& chain, const POINT_2D& p) {
    chain.append(p);
    while (chain.count() >= 3) {
      const uint32_t k = chain.count();
      if (ground_turn_is_clockwise(chain[k - 3], chain[k - 2], chain[k - 1])) break;
      chain[k - 2] = chain[k - 1];
      chain.remove_last();
    }
  };
  POINT_ARRAY first;
  first.append(sorted[0]);
  first.append(sorted[1]);
  for (uint32_t i = 2; i < n; ++i) push(first, sorted[i]);
  POINT_ARRAY second;
  second.append(sorted[n - 1]);
  second.append(sorted[n - 2]);
  for (uint32_t i = n - 2; i-- > 0;) push(second, sorted[i]);
  for (uint32_t i = 0; i < first.count(); ++i) vertices_.append(first[i]);
  for (uint32_t i = 1; i + 1 < second.count(); ++i) vertices_.append(second[i]);
}

void SHAPE_POLYGON::transformed_from(const SHAPE_POLYGON& source, const float matrix[16]) {
  if (&source != this) {
    vertices_.clear();
    for (uint32_t i = 0; i < source.vertices_.count(); ++i) vertices_.append(source.vertices_[i]);
  }
  const float* m = matrix;
  for (uint32_t i = 0; i < vertices_.count(); ++i) {
    const POINT_2D v = vertices_[i];
    vertices_[i] = POINT_2D{v.x * m[0] + v.y * m[8] + m[12], v.x * m[2] + v.y * m[10] + m[14]};
  }
  dirty_ = true;
}

bool SHAPE_POLYGON::contains(const POINT_3D& point) const {
  const uint32_t n = vertices_.count();
  if (n == 0) return false;
  bool inside = false;
  for (uint32_t i = 0; i < n; ++i) {
    const POINT_2D& a = vertices_[i == 0 ? n - 1 : i - 1];
    const POINT_2D& b = vertices_[i];
    const POINT_2D& lower = a.y < b.y ? a : b;
    const POINT_2D& upper = a.y < b.y ? b : a;
    if (!(lower.y <= point.z && point.z < upper.y)) continue;
    const float x = lower.x + (point.z - lower.y) * (upper.x - lower.x) / (upper.y - lower.y);
    if (point.x < x) inside = !inside;
  }
  return inside;
}
