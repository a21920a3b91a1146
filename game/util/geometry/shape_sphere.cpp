#include "game/util/geometry/shape_sphere.h"

#include <cmath>

namespace {

// Centres closer than this are taken as one when enclosing two spheres.
constexpr float ENCLOSING_SAME_CENTRE = 0.0001f;

float distance_sq_3d(const POINT_3D& a, const POINT_3D& b) {
  const float dx = b.x - a.x;
  const float dy = b.y - a.y;
  const float dz = b.z - a.z;
  return dx * dx + dy * dy + dz * dz;
}

// Column j of the row-major matrix as a plane.
FRUSTUM_PLANE column(const float m[16], int j) { return FRUSTUM_PLANE{m[j], m[4 + j], m[8 + j], m[12 + j]}; }

FRUSTUM_PLANE combine(const FRUSTUM_PLANE& p, const FRUSTUM_PLANE& q, float sign) {
  return FRUSTUM_PLANE{p.a + sign * q.a, p.b + sign * q.b, p.c + sign * q.c, p.d + sign * q.d};
}

FRUSTUM_PLANE normalised(const FRUSTUM_PLANE& p) {
  const float length = std::sqrt(p.a * p.a + p.b * p.b + p.c * p.c);
  if (length == 0.0f) return p;
  return FRUSTUM_PLANE{p.a / length, p.b / length, p.c / length, p.d / length};
}

}  // namespace

void SHAPE_SPHERE::translated(SHAPE_SPHERE& out, const SHAPE_SPHERE& sphere, const POINT_3D& vector) {
  const SHAPE_SPHERE from = sphere;
  out.kind = SHAPE_KIND_SPHERE;
  out.centre = POINT_3D{from.centre.x + vector.x, from.centre.y + vector.y, from.centre.z + vector.z};
  out.set_radius(from.radius);
}

void SHAPE_SPHERE::enclosing(SHAPE_SPHERE& out, const SHAPE_SPHERE& a, const SHAPE_SPHERE& b) {
  const SHAPE_SPHERE first = a;  // out may be a or b
  const SHAPE_SPHERE second = b;
  const float d = std::sqrt(distance_sq_3d(first.centre, second.centre));
  const float k = second.radius - first.radius;
  out.kind = SHAPE_KIND_SPHERE;
  if (k * k >= d * d) {
    const SHAPE_SPHERE& holder = k >= 0.0f ? second : first;
    out.centre = holder.centre;
    out.set_radius(holder.radius);
    return;
  }
  if (d > ENCLOSING_SAME_CENTRE) {
    const float f = (k + d) / (2.0f * d);
    out.centre = POINT_3D{first.centre.x + (second.centre.x - first.centre.x) * f,
                          first.centre.y + (second.centre.y - first.centre.y) * f,
                          first.centre.z + (second.centre.z - first.centre.z) * f};
    out.set_radius((first.radius + second.radius + d) * 0.5f);
    return;
  }
  // Centres all but equal: keep a's centre and reach past the larger sphere
  // by the gap, so both stay inside.
  out.centre = first.centre;
  out.set_radius((first.radius > second.radius ? first.radius : second.radius) + d);
}

void SHAPE_CIRCLE::translated(SHAPE_CIRCLE& out, const SHAPE_CIRCLE& circle, const POINT_2D& vector) {
  const SHAPE_CIRCLE from = circle;
  out.kind = SHAPE_KIND_CIRCLE;
  out.centre = POINT_2D{from.centre.x + vector.x, from.centre.y + vector.y};
  out.set_radius(from.radius);
}

void SHAPE_CIRCLE::translated(SHAPE_CIRCLE& out, const SHAPE_CIRCLE& circle, const POINT_3D& vector) {
  translated(out, circle, POINT_2D{vector.x, vector.z});
}

void bounding_sphere_of_points(SHAPE_SPHERE& out, const POINT_3D* points, int32_t n) {
  out.kind = SHAPE_KIND_SPHERE;
  if (n < 1 || !points) {
    out.centre = POINT_3D{};
    out.set_radius(0.0f);
    return;
  }
  // Extreme points per axis; the first wins a tie.
  int32_t low[3] = {0, 0, 0};
  int32_t high[3] = {0, 0, 0};
  for (int32_t i = 1; i < n; ++i) {
    const POINT_3D& p = points[i];
    if (p.x < points[low[0]].x) low[0] = i;
    if (p.y < points[low[1]].y) low[1] = i;
    if (p.z < points[low[2]].z) low[2] = i;
    if (p.x > points[high[0]].x) high[0] = i;
    if (p.y > points[high[1]].y) high[1] = i;
    if (p.z > points[high[2]].z) high[2] = i;
  }
  // The widest pair; ties prefer x over y and either over z.
  int axis = 0;
  float widest = distance_sq_3d(points[low[0]], points[high[0]]);
  for (int k = 1; k < 3; ++k) {
    const float d = distance_sq_3d(points[low[k]], points[high[k]]);
    if (d > widest) {
      widest = d;
      axis = k;
    }
  }
  const POINT_3D& a = points[low[axis]];
  const POINT_3D& b = points[high[axis]];
  POINT_3D centre{(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, (a.z + b.z) * 0.5f};
  float r = std::sqrt(widest) * 0.5f;
  float r_sq = r * r;
  for (int32_t i = 0; i < n; ++i) {
    const POINT_3D& p = points[i];
    const float d_sq = distance_sq_3d(centre, p);
    if (!(d_sq > r_sq)) continue;
    const float q = std::sqrt(d_sq);
    const float grown = (r + q) * 0.5f;
    const float back = q - grown;
    centre = POINT_3D{(centre.x * grown + p.x * back) / q, (centre.y * grown + p.y * back) / q,
                      (centre.z * grown + p.z * back) / q};
    r = grown;
    r_sq = r * r;
  }
  out.centre = centre;
  out.radius = r;
  out.radius_sq = r_sq;
}

SHAPE_FRUSTUM::SHAPE_FRUSTUM(const float matrix[16]) : SHAPE(SHAPE_KIND_FRUSTUM) {
  const FRUSTUM_PLANE c0 = column(matrix, 0);
  const FRUSTUM_PLANE c1 = column(matrix, 1);
  const FRUSTUM_PLANE c2 = column(matrix, 2);
  const FRUSTUM_PLANE c3 = column(matrix, 3);
  planes[FRUSTUM_LEFT] = normalised(combine(c3, c0, 1.0f));
  planes[FRUSTUM_RIGHT] = normalised(combine(c3, c0, -1.0f));
  planes[FRUSTUM_TOP] = normalised(combine(c3, c1, -1.0f));
  planes[FRUSTUM_BOTTOM] = normalised(combine(c3, c1, 1.0f));
  planes[FRUSTUM_NEAR] = normalised(c2);
  planes[FRUSTUM_FAR] = normalised(combine(c3, c2, -1.0f));
}

int32_t SHAPE_FRUSTUM::test_box(const SHAPE_BOX& box, uint32_t mask, uint32_t& crossing_mask) const {
  const POINT_3D c{(box.minimum.x + box.maximum.x) * 0.5f, (box.minimum.y + box.maximum.y) * 0.5f,
                   (box.minimum.z + box.maximum.z) * 0.5f};
  const POINT_3D e{box.maximum.x - c.x, box.maximum.y - c.y, box.maximum.z - c.z};
  crossing_mask = 0;
  for (int32_t i = 0; i < 6 && (mask >> i) != 0; ++i) {
    if (!(mask & (1u << i))) continue;
    const FRUSTUM_PLANE& p = planes[i];
    const float r = e.x * std::fabs(p.a) + e.y * std::fabs(p.b) + e.z * std::fabs(p.c);
    const float s = p.distance(c);
    if (r + s < 0.0f) return 0;
    if (s - r < 0.0f) crossing_mask |= 1u << i;
  }
  return 1;
}
