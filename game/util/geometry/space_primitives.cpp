#include "game/util/geometry/space_primitives.h"

#include <cmath>
#include <initializer_list>

namespace {

// Below this a direction component does not reach the face pair of its axis.
constexpr float RAY_HIT_PARALLEL_LIMIT = 0.00005f;
// Ray parameters from this on are too far to count.
constexpr float RAY_HIT_FAR = 50000.0f;
// Plane crossing: |d . n| below this is parallel, |w| below it lies in the plane.
constexpr float PLANE_PARALLEL_LIMIT = 0.0001f;
// Segments no longer than this project everything onto their end.
constexpr float SHORT_SEGMENT_LENGTH = 0.01f;

POINT_3D sub(const POINT_3D& a, const POINT_3D& b) { return POINT_3D{a.x - b.x, a.y - b.y, a.z - b.z}; }
POINT_3D add_scaled(const POINT_3D& a, float t, const POINT_3D& d) {
  return POINT_3D{a.x + t * d.x, a.y + t * d.y, a.z + t * d.z};
}
float dot(const POINT_3D& a, const POINT_3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
POINT_3D cross(const POINT_3D& a, const POINT_3D& b) {
  return POINT_3D{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float distance_sq(const POINT_3D& a, const POINT_3D& b) {
  const POINT_3D d = sub(a, b);
  return dot(d, d);
}
float axis_of(const POINT_3D& p, int k) { return k == 0 ? p.x : (k == 1 ? p.y : p.z); }
float clamp_unit(float t) { return t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t); }

// Parameter on segment (a, d) of the clamped closest point to p; 0 when d is zero.
float clamped_param(const POINT_3D& a, const POINT_3D& d, const POINT_3D& p) {
  const float dd = dot(d, d);
  if (dd == 0.0f) return 0.0f;
  return clamp_unit(dot(sub(p, a), d) / dd);
}

// The closest points of the two axis lines: false when the axes are exactly
// parallel or one has no length (zero denominator).
bool line_params(const CAPSULE_3D& a, const CAPSULE_3D& b, float& s, float& t) {
  const POINT_3D da = sub(a.end, a.start);
  const POINT_3D db = sub(b.end, b.start);
  const POINT_3D r = sub(a.start, b.start);
  const float aa = dot(da, da);
  const float ab = dot(da, db);
  const float bb = dot(db, db);
  const float ar = dot(da, r);
  const float br = dot(db, r);
  const float denominator = aa * bb - ab * ab;
  if (denominator == 0.0f) return false;
  s = (ab * br - ar * bb) / denominator;
  t = (aa * br - ab * ar) / denominator;
  return true;
}

// True squared distance of two segments that are parallel or points: the
// closest of the four end-to-segment distances; s on a at that pair.
float parallel_distance_sq(const CAPSULE_3D& a, const CAPSULE_3D& b, float& s) {
  const POINT_3D da = sub(a.end, a.start);
  const POINT_3D db = sub(b.end, b.start);
  // a's ends onto b.
  float best = distance_sq(a.start, add_scaled(b.start, clamped_param(b.start, db, a.start), db));
  s = 0.0f;
  float d = distance_sq(a.end, add_scaled(b.start, clamped_param(b.start, db, a.end), db));
  if (d < best) {
    best = d;
    s = 1.0f;
  }
  // b's ends onto a.
  for (const POINT_3D* p : {&b.start, &b.end}) {
    const float u = clamped_param(a.start, da, *p);
    d = distance_sq(*p, add_scaled(a.start, u, da));
    if (d < best) {
      best = d;
      s = u;
    }
  }
  return best;
}

}  // namespace

bool AXIS_BOX_3D::ray_hit(POINT_3D& out, const POINT_3D& origin, const POINT_3D& direction) const {
  float best = RAY_HIT_FAR;
  bool hit = false;
  for (int k = 0; k < 3; ++k) {
    const float d = axis_of(direction, k);
    if (std::fabs(d) <= RAY_HIT_PARALLEL_LIMIT) continue;
    const int j = (k + 1) % 3;
    const int l = (k + 2) % 3;
    for (const float face : {axis_of(minimum, k), axis_of(maximum, k)}) {
      const float t = (face - axis_of(origin, k)) / d;
      if (!(0.0f < t && t < best)) continue;
      const POINT_3D p = add_scaled(origin, t, direction);
      const float pj = axis_of(p, j);
      const float pl = axis_of(p, l);
      if (axis_of(minimum, j) < pj && pj < axis_of(maximum, j) && axis_of(minimum, l) < pl &&
          pl < axis_of(maximum, l)) {
        out = p;
        best = t;
        hit = true;
      }
    }
  }
  return hit;
}

bool CAPSULE_3D::lines_within(const CAPSULE_3D& other, float& s) const {
  const float reach = radius + other.radius;
  float t = 0.0f;
  if (line_params(*this, other, s, t)) {
    if (!(0.0f < s && s < 1.0f && 0.0f < t && t < 1.0f)) return false;
    const POINT_3D pa = add_scaled(start, s, sub(end, start));
    const POINT_3D pb = add_scaled(other.start, t, sub(other.end, other.start));
    return distance_sq(pa, pb) < reach * reach;
  }
  // Parallel axes (or one without length): the closest points form a
  // stretch; take its middle when it lies strictly inside both segments.
  s = 0.0f;
  const POINT_3D da = sub(end, start);
  const float aa = dot(da, da);
  if (aa == 0.0f || distance_sq(other.start, other.end) == 0.0f) return false;
  const float t0 = dot(sub(other.start, start), da) / aa;
  const float t1 = dot(sub(other.end, start), da) / aa;
  float lo = t0 < t1 ? t0 : t1;
  float hi = t0 < t1 ? t1 : t0;
  if (lo < 0.0f) lo = 0.0f;
  if (hi > 1.0f) hi = 1.0f;
  if (!(lo < hi)) return false;
  s = (lo + hi) * 0.5f;
  const POINT_3D pa = add_scaled(start, s, da);
  const POINT_3D db = sub(other.end, other.start);
  const float u = dot(sub(pa, other.start), db) / dot(db, db);
  return distance_sq(pa, add_scaled(other.start, u, db)) < reach * reach;
}

bool CAPSULE_3D::segments_within(const CAPSULE_3D& other, float& s) const {
  const float reach = radius + other.radius;
  float t = 0.0f;
  if (!line_params(*this, other, s, t)) return parallel_distance_sq(*this, other, s) < reach * reach;
  s = clamp_unit(s);
  t = clamp_unit(t);
  const POINT_3D pa = add_scaled(start, s, sub(end, start));
  const POINT_3D pb = add_scaled(other.start, t, sub(other.end, other.start));
  return distance_sq(pa, pb) < reach * reach;
}

bool LINE_SEGMENT_3D::plane_crossing_param(POINT_3D& out, float& t, const POINT_3D& plane_point,
                                           const POINT_3D& normal, bool unbounded) const {
  const POINT_3D d = sub(end, start);
  const float v = dot(d, normal);
  const float w = dot(sub(plane_point, start), normal);
  if (std::fabs(v) >= PLANE_PARALLEL_LIMIT) {
    t = w / v;
    if (!unbounded && !(0.0f <= t && t <= 1.0f)) return false;
    out = add_scaled(start, t, d);
    return true;
  }
  if (std::fabs(w) < PLANE_PARALLEL_LIMIT) {
    t = 0.0f;
    out = start;
    return true;
  }
  return false;
}

bool LINE_SEGMENT_3D::plane_crossing(POINT_3D& out, const POINT_3D& plane_point, const POINT_3D& normal,
                                     bool unbounded) const {
  float t = 0.0f;
  return plane_crossing_param(out, t, plane_point, normal, unbounded);
}

bool LINE_SEGMENT_3D::triangle_crossing(POINT_3D& out, const POINT_3D& p, const POINT_3D& q, const POINT_3D& r,
                                        bool unbounded, float tolerance) const {
  POINT_3D n = cross(sub(q, p), sub(r, q));
  const float length = std::sqrt(dot(n, n));
  if (length == 0.0f) return false;
  n = POINT_3D{n.x / length, n.y / length, n.z / length};
  POINT_3D x;
  if (!plane_crossing(x, p, n, unbounded)) return false;
  if (dot(sub(x, p), cross(sub(q, p), n)) > tolerance) return false;
  if (dot(sub(x, q), cross(sub(r, q), n)) > tolerance) return false;
  if (dot(sub(x, r), cross(sub(p, r), n)) > tolerance) return false;
  out = x;
  return true;
}

float LINE_SEGMENT_3D::project_param(const POINT_3D& point) const {
  const POINT_3D d = sub(end, start);
  const float length = std::sqrt(dot(d, d));
  if (!(length > SHORT_SEGMENT_LENGTH)) return 1.0f;
  const POINT_3D unit{d.x / length, d.y / length, d.z / length};
  const POINT_3D w = sub(point, start);
  return dot(unit, POINT_3D{w.x / length, w.y / length, w.z / length});
}

float LINE_SEGMENT_3D::closest_point(POINT_3D& out, const POINT_3D& point) const {
  const float t = project_param(point);
  out = add_scaled(start, clamp_unit(t), sub(end, start));
  return t;
}

void GRID_LINE::trace(int32_t x0, int32_t y0, int32_t x1, int32_t y1, bool four_connected) {
  // 64-bit differences: any two 32-bit cells are a valid line.
  const int64_t dx = static_cast<int64_t>(x1) - x0;
  const int64_t dy = static_cast<int64_t>(y1) - y0;
  const int64_t ax = dx < 0 ? -dx : dx;
  const int64_t ay = dy < 0 ? -dy : dy;
  const bool steep = ax < ay;
  const int64_t major = steep ? ay : ax;
  const int64_t minor = steep ? ax : ay;
  const int64_t sx = dx < 0 ? -1 : 1;
  const int64_t sy = dy < 0 ? -1 : 1;
  int64_t err = 2 * minor - major;
  count = 0;
  auto put = [&](int64_t i, int64_t j) {
    if (count >= CAPACITY) return false;
    const int64_t x = x0 + sx * (steep ? j : i);
    const int64_t y = y0 + sy * (steep ? i : j);
    cells[count].x = static_cast<int32_t>(x);
    cells[count].y = static_cast<int32_t>(y);
    ++count;
    return true;
  };
  int64_t j = 0;
  for (int64_t i = 0; i <= major; ++i) {
    if (!put(i, j)) return;
    if (err > 0) {
      err += 2 * (minor - major);
      if (four_connected && i + 1 <= major && !put(i + 1, j)) return;
      ++j;
    } else {
      err += 2 * minor;
    }
  }
}
