#include "game/util/geometry/shape_overlap.h"

#include <cmath>
#include <initializer_list>

#include "game/util/geometry/convex_polygon.h"
#include "game/util/geometry/shape_sphere.h"

namespace {

using SHAPE_TEST = int32_t (*)(const SHAPE& a, const SHAPE& b);

SHAPE_TEST ground_table[SHAPE_KIND_COUNT][SHAPE_KIND_COUNT];
SHAPE_TEST space_table[SHAPE_KIND_COUNT][SHAPE_KIND_COUNT];

// A polygon vertex or rectangle corner is inside when its angle sum is
// within this of a full turn.
constexpr float FULL_TURN = 6.2831855f;
constexpr float FULL_TURN_TOLERANCE = 0.001f;

struct GROUND_CIRCLE {
  POINT_2D centre;
  float radius;
  float radius_sq;
};

GROUND_CIRCLE ground_circle(const SHAPE& s) {
  if (s.kind == SHAPE_KIND_SPHERE) {
    const auto& sphere = static_cast<const SHAPE_SPHERE&>(s);
    return GROUND_CIRCLE{POINT_2D{sphere.centre.x, sphere.centre.z}, sphere.radius, sphere.radius_sq};
  }
  const auto& circle = static_cast<const SHAPE_CIRCLE&>(s);
  return GROUND_CIRCLE{circle.centre, circle.radius, circle.radius_sq};
}

// Rectangle, box (x and z) or polygon (its bounds) as a ground rectangle.
void ground_rect(const SHAPE& s, POINT_2D& lo, POINT_2D& hi) {
  if (s.kind == SHAPE_KIND_BOX) {
    const auto& box = static_cast<const SHAPE_BOX&>(s);
    lo = POINT_2D{box.minimum.x, box.minimum.z};
    hi = POINT_2D{box.maximum.x, box.maximum.z};
  } else if (s.kind == SHAPE_KIND_POLYGON) {
    const SHAPE_RECT& r = static_cast<const SHAPE_POLYGON&>(s).bounds();
    lo = r.minimum;
    hi = r.maximum;
  } else {
    const auto& r = static_cast<const SHAPE_RECT&>(s);
    lo = r.minimum;
    hi = r.maximum;
  }
}

bool is_round(const SHAPE& s) { return s.kind == SHAPE_KIND_SPHERE || s.kind == SHAPE_KIND_CIRCLE; }

bool is_empty_polygon(const SHAPE& s) {
  return s.kind == SHAPE_KIND_POLYGON && static_cast<const SHAPE_POLYGON&>(s).count() == 0;
}

int32_t meets(bool m) { return m ? SHAPE_OVERLAP_MEETS : SHAPE_OVERLAP_APART; }

// Squared distance from a point to a range on one axis (0 inside).
float gap_sq(float centre, float lo, float hi) {
  if (lo > centre) return (centre - lo) * (centre - lo);
  if (centre > hi) return (centre - hi) * (centre - hi);
  return 0.0f;
}

int32_t test_meets(const SHAPE&, const SHAPE&) { return SHAPE_OVERLAP_MEETS; }

int32_t test_circle_circle(const SHAPE& a, const SHAPE& b) {
  const GROUND_CIRCLE p = ground_circle(a);
  const GROUND_CIRCLE q = ground_circle(b);
  const float dx = q.centre.x - p.centre.x;
  const float dy = q.centre.y - p.centre.y;
  const float reach = p.radius + q.radius;
  return meets(reach * reach > dx * dx + dy * dy);
}

int32_t test_circle_rect(const SHAPE& a, const SHAPE& b) {
  const SHAPE& round = is_round(a) ? a : b;
  const SHAPE& other = is_round(a) ? b : a;
  if (is_empty_polygon(other)) return SHAPE_OVERLAP_APART;
  const GROUND_CIRCLE c = ground_circle(round);
  POINT_2D lo;
  POINT_2D hi;
  ground_rect(other, lo, hi);
  const float d = gap_sq(c.centre.x, lo.x, hi.x) + gap_sq(c.centre.y, lo.y, hi.y);
  return meets(!(d > c.radius_sq));
}

bool ranges_overlap(const POINT_2D& alo, const POINT_2D& ahi, const POINT_2D& blo, const POINT_2D& bhi) {
  return !(alo.x > bhi.x || blo.x > ahi.x || alo.y > bhi.y || blo.y > ahi.y);
}

int32_t test_range(const SHAPE& a, const SHAPE& b) {
  if (is_empty_polygon(a) || is_empty_polygon(b)) return SHAPE_OVERLAP_APART;
  POINT_2D alo, ahi, blo, bhi;
  ground_rect(a, alo, ahi);
  ground_rect(b, blo, bhi);
  return meets(ranges_overlap(alo, ahi, blo, bhi));
}

// True when p lies inside the closed convex ring or on its boundary: the sum
// of the unsigned angles at p between consecutive ring points makes a full
// turn. A point on an edge sees that edge at half a turn and still sums to a
// full one; a point on a ring point has no direction to it and is on the
// boundary at once. The cosine is clamped to [-1, 1] so that rounding cannot
// push the arc cosine out of its domain.
bool ring_holds(const POINT_2D& p, const POINT_2D* ring, int32_t n) {
  float sum = 0.0f;
  for (int32_t i = 0; i < n; ++i) {
    const POINT_2D& u = ring[i];
    const POINT_2D& v = ring[i + 1 == n ? 0 : i + 1];
    float ux = u.x - p.x, uy = u.y - p.y;
    float vx = v.x - p.x, vy = v.y - p.y;
    const float ul = std::sqrt(ux * ux + uy * uy);
    const float vl = std::sqrt(vx * vx + vy * vy);
    if (ul == 0.0f || vl == 0.0f) return true;
    ux /= ul;
    uy /= ul;
    vx /= vl;
    vy /= vl;
    float c = ux * vx + uy * vy;
    if (c > 1.0f) c = 1.0f;
    if (c < -1.0f) c = -1.0f;
    sum += std::acos(c);
  }
  return std::fabs(sum - FULL_TURN) < FULL_TURN_TOLERANCE;
}

int32_t test_rect_polygon(const SHAPE& a, const SHAPE& b) {
  const SHAPE& poly_shape = a.kind == SHAPE_KIND_POLYGON ? a : b;
  const SHAPE& rect_shape = a.kind == SHAPE_KIND_POLYGON ? b : a;
  const auto& polygon = static_cast<const SHAPE_POLYGON&>(poly_shape);
  const int32_t n = polygon.count();
  if (n == 0) return SHAPE_OVERLAP_APART;
  POINT_2D lo, hi;
  ground_rect(rect_shape, lo, hi);
  const SHAPE_RECT& bounds = polygon.bounds();
  if (!ranges_overlap(lo, hi, bounds.minimum, bounds.maximum)) return SHAPE_OVERLAP_APART;
  const POINT_2D corners[4] = {{lo.x, lo.y}, {lo.x, hi.y}, {hi.x, hi.y}, {hi.x, lo.y}};
  for (int32_t i = 0; i < n; ++i) {
    if (ring_holds(*polygon.vertex(i), corners, 4)) return SHAPE_OVERLAP_MEETS;
  }
  for (const POINT_2D& corner : corners) {
    if (ring_holds(corner, polygon.vertex(0), n)) return SHAPE_OVERLAP_MEETS;
  }
  return SHAPE_OVERLAP_APART;
}

int32_t test_sphere_sphere(const SHAPE& a, const SHAPE& b) {
  const auto& p = static_cast<const SHAPE_SPHERE&>(a);
  const auto& q = static_cast<const SHAPE_SPHERE&>(b);
  const float dx = q.centre.x - p.centre.x;
  const float dy = q.centre.y - p.centre.y;
  const float dz = q.centre.z - p.centre.z;
  const float reach = p.radius + q.radius;
  return meets(reach * reach > dx * dx + dy * dy + dz * dz);
}

int32_t test_sphere_box(const SHAPE& a, const SHAPE& b) {
  const auto& sphere = static_cast<const SHAPE_SPHERE&>(a.kind == SHAPE_KIND_SPHERE ? a : b);
  const auto& box = static_cast<const SHAPE_BOX&>(a.kind == SHAPE_KIND_SPHERE ? b : a);
  const float d = gap_sq(sphere.centre.x, box.minimum.x, box.maximum.x) +
                  gap_sq(sphere.centre.y, box.minimum.y, box.maximum.y) +
                  gap_sq(sphere.centre.z, box.minimum.z, box.maximum.z);
  return meets(!(d > sphere.radius_sq));
}

int32_t test_box_box(const SHAPE& a, const SHAPE& b) {
  const auto& p = static_cast<const SHAPE_BOX&>(a);
  const auto& q = static_cast<const SHAPE_BOX&>(b);
  const bool apart = p.minimum.x > q.maximum.x || q.minimum.x > p.maximum.x || p.minimum.y > q.maximum.y ||
                     q.minimum.y > p.maximum.y || p.minimum.z > q.maximum.z || q.minimum.z > p.maximum.z;
  return meets(!apart);
}

constexpr int32_t FRUSTUM_SIDE_PLANES[4] = {FRUSTUM_LEFT, FRUSTUM_RIGHT, FRUSTUM_NEAR, FRUSTUM_FAR};

int32_t test_box_frustum(const SHAPE& a, const SHAPE& b) {
  const auto& box = static_cast<const SHAPE_BOX&>(a.kind == SHAPE_KIND_BOX ? a : b);
  const auto& frustum = static_cast<const SHAPE_FRUSTUM&>(a.kind == SHAPE_KIND_BOX ? b : a);
  const POINT_3D c{(box.minimum.x + box.maximum.x) * 0.5f, (box.minimum.y + box.maximum.y) * 0.5f,
                   (box.minimum.z + box.maximum.z) * 0.5f};
  const POINT_3D e{box.maximum.x - c.x, box.maximum.y - c.y, box.maximum.z - c.z};
  for (const int32_t i : FRUSTUM_SIDE_PLANES) {
    const FRUSTUM_PLANE& p = frustum.planes[i];
    const float r = e.x * std::fabs(p.a) + e.y * std::fabs(p.b) + e.z * std::fabs(p.c);
    if (r + p.distance(c) < 0.0f) return SHAPE_OVERLAP_APART;
  }
  return SHAPE_OVERLAP_MEETS;
}

int32_t test_sphere_frustum(const SHAPE& a, const SHAPE& b) {
  const auto& sphere = static_cast<const SHAPE_SPHERE&>(a.kind == SHAPE_KIND_SPHERE ? a : b);
  const auto& frustum = static_cast<const SHAPE_FRUSTUM&>(a.kind == SHAPE_KIND_SPHERE ? b : a);
  for (const int32_t i : FRUSTUM_SIDE_PLANES) {
    if (sphere.radius + frustum.planes[i].distance(sphere.centre) < 0.0f) return SHAPE_OVERLAP_APART;
  }
  return SHAPE_OVERLAP_MEETS;
}

void set_pair(SHAPE_TEST table[SHAPE_KIND_COUNT][SHAPE_KIND_COUNT], int32_t a, int32_t b, SHAPE_TEST test) {
  table[a][b] = test;
  table[b][a] = test;
}

void fill_tables() {
  for (int32_t a = 0; a < SHAPE_KIND_COUNT; ++a) {
    for (int32_t b = 0; b < SHAPE_KIND_COUNT; ++b) {
      ground_table[a][b] = test_meets;
      space_table[a][b] = test_meets;
    }
  }
  enum { S = SHAPE_KIND_SPHERE, C = SHAPE_KIND_CIRCLE, P = SHAPE_KIND_POLYGON, B = SHAPE_KIND_BOX,
         F = SHAPE_KIND_FRUSTUM, R = SHAPE_KIND_RECT };
  // Ground.
  set_pair(ground_table, S, S, test_circle_circle);
  set_pair(ground_table, S, C, test_circle_circle);
  set_pair(ground_table, C, C, test_circle_circle);
  for (const int32_t round : {S, C}) {
    for (const int32_t square : {P, B, R}) set_pair(ground_table, round, square, test_circle_rect);
  }
  set_pair(ground_table, P, B, test_rect_polygon);
  set_pair(ground_table, P, R, test_rect_polygon);
  set_pair(ground_table, P, P, test_range);
  set_pair(ground_table, B, B, test_range);
  set_pair(ground_table, B, R, test_range);
  set_pair(ground_table, R, R, test_range);
  // Space.
  set_pair(space_table, S, S, test_sphere_sphere);
  set_pair(space_table, S, B, test_sphere_box);
  set_pair(space_table, B, B, test_box_box);
  set_pair(space_table, B, F, test_box_frustum);
  set_pair(space_table, S, F, test_sphere_frustum);
}

bool valid_kind(int32_t kind) { return kind >= 0 && kind < SHAPE_KIND_COUNT; }

}  // namespace

void shape_overlap_tables_init() {
  static const bool filled = (fill_tables(), true);
  (void)filled;
}

int32_t shape_overlap_2d(const SHAPE& a, const SHAPE& b) {
  shape_overlap_tables_init();
  if (a.kind == SHAPE_KIND_UNBOUNDED || b.kind == SHAPE_KIND_UNBOUNDED) return SHAPE_OVERLAP_MEETS;
  if (!valid_kind(a.kind) || !valid_kind(b.kind)) return SHAPE_OVERLAP_MEETS;
  return ground_table[a.kind][b.kind](a, b);
}

int32_t shape_overlap_3d(const SHAPE& a, const SHAPE& b) {
  shape_overlap_tables_init();
  if (!valid_kind(a.kind) || !valid_kind(b.kind)) return SHAPE_OVERLAP_MEETS;
  return space_table[a.kind][b.kind](a, b);
}
