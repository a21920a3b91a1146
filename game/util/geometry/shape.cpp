#include "game/util/geometry/shape.h"

#include <initializer_list>

namespace {

// Vector components no larger than this count as parallel to the face pair.
constexpr float RAY_PARALLEL_LIMIT = 0.001f;

// What one axis of the ray test found.
enum RAY_AXIS_RESULT { RAY_AXIS_MISS, RAY_AXIS_HIT, RAY_AXIS_INSIDE, RAY_AXIS_OUTSIDE };

}  // namespace

POINT_3D& axis_unit_vector(POINT_3D& out, int32_t axis) {
  out = POINT_3D{axis == 0 ? 1.0f : 0.0f, axis == 1 ? 1.0f : 0.0f, axis == 2 ? 1.0f : 0.0f};
  return out;
}

void SHAPE_BOX::extend_point(const POINT_3D& point) {
  if (point.x < minimum.x) minimum.x = point.x;
  if (point.y < minimum.y) minimum.y = point.y;
  if (point.z < minimum.z) minimum.z = point.z;
  if (point.x > maximum.x) maximum.x = point.x;
  if (point.y > maximum.y) maximum.y = point.y;
  if (point.z > maximum.z) maximum.z = point.z;
}

void SHAPE_BOX::extend_box(const SHAPE_BOX& box) {
  const SHAPE_BOX other = box;  // box may be this one
  extend_point(other.minimum);
  extend_point(other.maximum);
}

float SHAPE_BOX::half_extent(int32_t axis) const {
  if (axis < 0 || axis > 2) return 0.0f;
  return (point_axis(maximum, axis) - point_axis(minimum, axis)) * 0.5f;
}

bool SHAPE_BOX::contains_ground_point(const POINT_2D& point) const {
  return minimum.x <= point.x && point.x <= maximum.x && minimum.z <= point.y && point.y <= maximum.z;
}

bool SHAPE_BOX::ray_meets(const POINT_3D& origin, const POINT_3D& vector, float margin) const {
  const POINT_3D lo{minimum.x - margin, minimum.y - margin, minimum.z - margin};
  const POINT_3D hi{maximum.x + margin, maximum.y + margin, maximum.z + margin};
  bool all_inside = true;
  for (int32_t k = 0; k < 3; ++k) {
    const int32_t j = (k + 1) % 3;
    const int32_t l = (k + 2) % 3;
    const float o = point_axis(origin, k);
    const float v = point_axis(vector, k);
    const float low = point_axis(lo, k);
    const float high = point_axis(hi, k);
    RAY_AXIS_RESULT result = RAY_AXIS_INSIDE;
    if (v > RAY_PARALLEL_LIMIT || v < -RAY_PARALLEL_LIMIT) {
      // Moving up the axis the near face is low, moving down it is high.
      const bool up = v > 0.0f;
      const float near_face = up ? low : high;
      const bool beyond = up ? o > high : o < low;
      const bool before = up ? o < low : o > high;
      if (beyond) {
        result = RAY_AXIS_MISS;
      } else if (before) {
        // The crossing with the near face at t = (near - o) / v, tested on
        // the other two axes without dividing: lo <= o + t * w <= hi is
        // multiplied through by v, whose sign turns the comparisons.
        const float step = near_face - o;
        bool within = true;
        for (const int32_t m : {j, l}) {
          const float w = point_axis(vector, m);
          const float om = point_axis(origin, m);
          const float along = step * w;
          const float low_side = (point_axis(lo, m) - om) * v;
          const float high_side = (point_axis(hi, m) - om) * v;
          within = within && (up ? (low_side <= along && along <= high_side)
                                 : (low_side >= along && along >= high_side));
        }
        result = within ? RAY_AXIS_HIT : RAY_AXIS_OUTSIDE;
      }
    } else if (o < low || o > high) {
      result = RAY_AXIS_MISS;
    }
    if (result == RAY_AXIS_MISS) return false;
    if (result == RAY_AXIS_HIT) return true;
    if (result == RAY_AXIS_OUTSIDE) all_inside = false;
  }
  return all_inside;
}

bool SHAPE_RECT::contains(const POINT_2D& point) const {
  return minimum.x <= point.x && point.x <= maximum.x && minimum.y <= point.y && point.y <= maximum.y;
}

bool SHAPE_RECT::contains_within(const POINT_2D& point, float d) const {
  return minimum.x - d <= point.x && point.x <= maximum.x + d && minimum.y - d <= point.y && point.y <= maximum.y + d;
}

void SHAPE_RECT::intersection(SHAPE_RECT& out, const SHAPE_RECT& other) const {
  const POINT_2D lo{minimum.x > other.minimum.x ? minimum.x : other.minimum.x,
                    minimum.y > other.minimum.y ? minimum.y : other.minimum.y};
  const POINT_2D hi{maximum.x < other.maximum.x ? maximum.x : other.maximum.x,
                    maximum.y < other.maximum.y ? maximum.y : other.maximum.y};
  out.kind = SHAPE_KIND_RECT;
  out.minimum = lo;
  out.maximum = hi;
}

void SHAPE_RECT::offset(SHAPE_RECT& out, const SHAPE_RECT& source, const POINT_2D& vector) {
  const SHAPE_RECT from = source;
  out.minimum = POINT_2D{from.minimum.x + vector.x, from.minimum.y + vector.y};
  out.maximum = POINT_2D{from.maximum.x + vector.x, from.maximum.y + vector.y};
}

void set_bounds_from_points(SHAPE_RECT& rect, const POINT_2D* points, int32_t n) {
  if (n < 1 || !points) return;
  rect.minimum = rect.maximum = points[0];
  for (int32_t i = 1; i < n; ++i) {
    const POINT_2D& p = points[i];
    if (p.x < rect.minimum.x) rect.minimum.x = p.x;
    if (p.x > rect.maximum.x) rect.maximum.x = p.x;
    if (p.y < rect.minimum.y) rect.minimum.y = p.y;
    if (p.y > rect.maximum.y) rect.maximum.y = p.y;
  }
}

void set_ground_bounds_from_points(SHAPE_RECT& rect, const POINT_3D* points, int32_t n) {
  if (n < 1 || !points) return;
  rect.minimum = rect.maximum = POINT_2D{points[0].x, points[0].z};
  for (int32_t i = 1; i < n; ++i) {
    const POINT_3D& p = points[i];
    if (p.x < rect.minimum.x) rect.minimum.x = p.x;
    if (p.x > rect.maximum.x) rect.maximum.x = p.x;
    if (p.z < rect.minimum.y) rect.minimum.y = p.z;
    if (p.z > rect.maximum.y) rect.maximum.y = p.z;
  }
}
