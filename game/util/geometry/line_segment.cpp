#include "game/util/geometry/line_segment.h"

#include <cmath>

namespace {

// Below this on both axes project_param treats a segment as a point.
constexpr float PROJECT_DEGENERATE_SPAN = 0.00005f;

POINT_2D midpoint(const POINT_2D& a, const POINT_2D& b) { return POINT_2D{(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f}; }

bool in_unit_range(float t) { return 0.0f <= t && t <= 1.0f; }

}  // namespace

bool LINE_SEGMENT_2D::crossing_params(const LINE_SEGMENT_2D& other, float& t, float& u) const {
  const float da_x = end.x - start.x;
  const float da_y = end.y - start.y;
  const float db_x = other.end.x - other.start.x;
  const float db_y = other.end.y - other.start.y;
  const float c = da_x * db_y - da_y * db_x;
  if (c == 0.0f) return false;
  const float w_x = other.start.x - start.x;
  const float w_y = other.start.y - start.y;
  t = (w_x * db_y - w_y * db_x) / c;
  u = (w_x * da_y - w_y * da_x) / c;
  return true;
}

POINT_2D LINE_SEGMENT_2D::point_at(float t) const {
  return POINT_2D{start.x + t * (end.x - start.x), start.y + t * (end.y - start.y)};
}

POINT_2D& LINE_SEGMENT_2D::unit_direction(POINT_2D& out) const {
  const float dx = end.x - start.x;
  const float dy = end.y - start.y;
  const float length = std::sqrt(dx * dx + dy * dy);
  out = POINT_2D{dx / length, dy / length};
  return out;
}

float LINE_SEGMENT_2D::param_of(const POINT_2D& point) const {
  const float dx = end.x - start.x;
  const float dy = end.y - start.y;
  return ((point.x - start.x) * dx + (point.y - start.y) * dy) / (dx * dx + dy * dy);
}

float LINE_SEGMENT_2D::project_param(const POINT_2D& point, bool unclamped) const {
  const float dx = end.x - start.x;
  const float dy = end.y - start.y;
  if (!unclamped && std::fabs(dx) <= PROJECT_DEGENERATE_SPAN && std::fabs(dy) <= PROJECT_DEGENERATE_SPAN) return 0.0f;
  const LINE_SEGMENT_2D perpendicular(point, POINT_2D{point.x + dy, point.y - dx});
  float t = 0.0f;
  if (!intersection_param(perpendicular, t)) return 0.0f;
  if (unclamped) return t;
  return t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
}

POINT_2D& LINE_SEGMENT_2D::closest_point(POINT_2D& out, const POINT_2D& point, bool unclamped) const {
  const float dx = end.x - start.x;
  const float dy = end.y - start.y;
  const LINE_SEGMENT_2D perpendicular(point, POINT_2D{point.x + dy, point.y - dx});
  float t = 0.0f;
  if (!intersection_param(perpendicular, t)) {
    out = start;
  } else if (unclamped) {
    out = point_at(t);
  } else if (t <= 0.0f) {
    out = start;
  } else if (t >= 1.0f) {
    out = end;
  } else {
    out = point_at(t);
  }
  return out;
}

bool LINE_SEGMENT_2D::intersection_param(const LINE_SEGMENT_2D& other, float& t) const {
  float tt = 0.0f;
  float u = 0.0f;
  if (!crossing_params(other, tt, u)) return false;
  t = tt;
  return true;
}

bool LINE_SEGMENT_2D::crossing_param_on_self(const LINE_SEGMENT_2D& other, float& t) const {
  float u = 0.0f;
  if (!crossing_params(other, t, u)) return false;
  return in_unit_range(t);
}

bool LINE_SEGMENT_2D::line_crosses(const LINE_SEGMENT_2D& other, float& t) const {
  float u = 0.0f;
  if (!crossing_params(other, t, u)) return false;
  return in_unit_range(u);
}

bool LINE_SEGMENT_2D::crosses(const LINE_SEGMENT_2D& other) const {
  float t = 0.0f;
  float u = 0.0f;
  if (!crossing_params(other, t, u)) return false;
  return in_unit_range(t) && in_unit_range(u);
}

bool LINE_SEGMENT_2D::intersects(const LINE_SEGMENT_2D& other, float& t) const {
  float u = 0.0f;
  if (!crossing_params(other, t, u)) return false;
  return in_unit_range(t) && in_unit_range(u);
}

float LINE_SEGMENT_2D::distance_sq(const LINE_SEGMENT_2D& other) const {
  if (crosses(other)) return 0.0f;
  POINT_2D foot;
  if (is_degenerate()) return point_distance_sq(start, other.closest_point(foot, start, false));
  if (other.is_degenerate()) return point_distance_sq(other.start, closest_point(foot, other.start, false));
  float best = point_distance_sq(start, other.closest_point(foot, start, false));
  float d = point_distance_sq(end, other.closest_point(foot, end, false));
  if (d < best) best = d;
  d = point_distance_sq(other.start, closest_point(foot, other.start, false));
  if (d < best) best = d;
  d = point_distance_sq(other.end, closest_point(foot, other.end, false));
  if (d < best) best = d;
  return best;
}

float LINE_SEGMENT_2D::closest_approach(const LINE_SEGMENT_2D& other, POINT_2D& out) const {
  float t = 0.0f;
  if (intersects(other, t)) {
    out = point_at(t);
    return 0.0f;
  }
  const bool self_point = is_degenerate();
  const bool other_point = other.is_degenerate();
  if (self_point && other_point) {
    out = midpoint(start, end);
    return point_distance_sq(start, other.start);
  }
  POINT_2D foot;
  if (self_point || other_point) {
    const POINT_2D& p = self_point ? start : other.start;
    (self_point ? other : *this).closest_point(foot, p, false);
    out = midpoint(p, foot);
    return point_distance_sq(p, foot);
  }
  // The four end-to-segment pairs in order; a later pair wins only when strictly closer.
  const POINT_2D* const ends[4] = {&start, &end, &other.start, &other.end};
  float best = 0.0f;
  for (int i = 0; i < 4; ++i) {
    (i < 2 ? other : *this).closest_point(foot, *ends[i], false);
    const float d = point_distance_sq(*ends[i], foot);
    if (i == 0 || d < best) {
      best = d;
      out = midpoint(*ends[i], foot);
    }
  }
  return best;
}

float LINE_SEGMENT_2D::max_end_distance_sq(const LINE_SEGMENT_2D& other) const {
  POINT_2D foot;
  const float a = point_distance_sq(start, other.closest_point(foot, start, false));
  const float b = point_distance_sq(end, other.closest_point(foot, end, false));
  return a > b ? a : b;
}

bool LINE_SEGMENT_2D::circle_params(float& t1, float& t2, const POINT_2D& centre, float radius) const {
  const float dx = end.x - start.x;
  const float dy = end.y - start.y;
  const float a = dx * dx + dy * dy;
  const float b = 2.0f * (dx * (start.x - centre.x) + dy * (start.y - centre.y));
  const float k = (start.x * start.x + start.y * start.y) + (centre.x * centre.x + centre.y * centre.y) -
                  2.0f * (start.x * centre.x + start.y * centre.y) - radius * radius;
  const float discriminant = b * b - 4.0f * a * k;
  if (discriminant < 0.0f) return false;
  const float root = std::sqrt(discriminant);
  t1 = (root - b) / (2.0f * a);
  t2 = -(b + root) / (2.0f * a);
  return true;
}

bool LINE_SEGMENT_2D::side_test(const POINT_2D& normal, const POINT_2D& point) const {
  return (point.x - start.x) * normal.x + (point.y - start.y) * normal.y > 0.0f;
}

POINT_2D LINE_SEGMENT_2D::side_normal(bool side) const {
  const float dx = end.x - start.x;
  const float dy = end.y - start.y;
  return side ? POINT_2D{dy, -dx} : POINT_2D{-dy, dx};
}

bool LINE_SEGMENT_2D::clip_to_side(LINE_SEGMENT_2D& segment, bool side) const {
  const POINT_2D normal = side_normal(side);
  const bool start_inside = side_test(normal, segment.start);
  const bool end_inside = side_test(normal, segment.end);
  if (start_inside && end_inside) return true;
  if (!start_inside && !end_inside) return false;
  float t = 0.0f;
  // The ends lie on opposite sides, so the lines are not parallel; should
  // rounding still find them parallel the segment is kept as it is (the
  // inside end makes the answer true).
  if (!intersection_param(segment, t)) return true;
  (start_inside ? segment.end : segment.start) = point_at(t);
  return true;
}

void LINE_SEGMENT_2D::clip_polygon(const POINT_ARRAY& in, POINT_ARRAY& out, bool side) const {
  if (&in == &out) return;  // clipping in place would read points already overwritten
  out.clear();
  const uint32_t n = in.count();
  if (n == 0) return;
  const POINT_2D normal = side_normal(side);
  bool i_inside = side_test(normal, in[0]);
  for (uint32_t i = 0; i < n; ++i) {
    const POINT_2D& p = in[i];
    const POINT_2D& q = in[i + 1 == n ? 0 : i + 1];
    const bool j_inside = side_test(normal, q);
    if (i_inside != j_inside) {
      // An edge whose ends lie on opposite sides always meets the line; when
      // rounding finds it parallel no crossing point is added.
      float t = 0.0f;
      if (intersection_param(LINE_SEGMENT_2D(p, q), t)) out.append(point_at(t));
    }
    if (j_inside) out.append(q);
    i_inside = j_inside;
  }
}
