// The overlap dispatch: the documented cases, and every pair of bounding
// shapes against a sampled brute-force check on seeded random cases.
//
// The brute force samples the boundary of each shape (spacing s) and measures
// each sample's signed distance to the other shape (negative inside). With a
// margin m >= s / 2 this decides two things without trusting any overlap
// formula: if no sample of either shape comes within m of the other, the
// shapes are apart; if a sample of one lies deeper than m inside the other,
// they meet. Cases between the two (touching within the margin) are skipped,
// and the tests check that few are.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "game/util/geometry/convex_polygon.h"
#include "game/util/geometry/shape.h"
#include "game/util/geometry/shape_overlap.h"
#include "game/util/geometry/shape_sphere.h"

namespace {

constexpr float PI_F = 3.14159265f;

// ---------------------------------------------------------------------------
// Ground regions for the brute force.

struct GROUND_REGION {
  enum KIND { DISC, RECT, CONVEX } kind = DISC;
  POINT_2D centre;               // DISC
  float radius = 0.0f;           // DISC
  POINT_2D lo, hi;               // RECT
  std::vector<POINT_2D> ring;    // CONVEX, clockwise

  // Exact inside the region; outside a value no larger than the true distance.
  float signed_distance(const POINT_2D& p) const {
    if (kind == DISC) return std::hypot(p.x - centre.x, p.y - centre.y) - radius;
    if (kind == RECT) {
      const float qx = std::max(lo.x - p.x, p.x - hi.x);
      const float qy = std::max(lo.y - p.y, p.y - hi.y);
      const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
      return outside + std::min(std::max(qx, qy), 0.0f);
    }
    float d = -1e30f;
    for (size_t i = 0; i < ring.size(); ++i) {
      const POINT_2D& a = ring[i];
      const POINT_2D& b = ring[(i + 1) % ring.size()];
      const float ex = b.x - a.x, ey = b.y - a.y;
      const float length = std::hypot(ex, ey);
      // Clockwise ring: the outside lies to the left of each edge.
      d = std::max(d, ((p.x - a.x) * -ey + (p.y - a.y) * ex) / length);
    }
    return d;
  }

  std::vector<POINT_2D> boundary(float spacing) const {
    std::vector<POINT_2D> out;
    if (kind == DISC) {
      const int n = std::max(8, static_cast<int>(std::ceil(2.0f * PI_F * radius / spacing)));
      for (int i = 0; i < n; ++i) {
        const float a = 2.0f * PI_F * static_cast<float>(i) / static_cast<float>(n);
        out.push_back({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)});
      }
      return out;
    }
    const std::vector<POINT_2D> corners =
        kind == RECT ? std::vector<POINT_2D>{{lo.x, lo.y}, {lo.x, hi.y}, {hi.x, hi.y}, {hi.x, lo.y}} : ring;
    for (size_t i = 0; i < corners.size(); ++i) {
      const POINT_2D& a = corners[i];
      const POINT_2D& b = corners[(i + 1) % corners.size()];
      const int n = std::max(1, static_cast<int>(std::ceil(std::hypot(b.x - a.x, b.y - a.y) / spacing)));
      for (int k = 0; k < n; ++k) {
        const float t = static_cast<float>(k) / static_cast<float>(n);
        out.push_back({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
      }
    }
    return out;
  }
};

// Some sample of either shape within m of the other (m < 0: deeper than -m).
bool samples_within(const GROUND_REGION& a, const GROUND_REGION& b, float spacing, float m) {
  for (const POINT_2D& p : a.boundary(spacing)) {
    if (b.signed_distance(p) <= m) return true;
  }
  for (const POINT_2D& p : b.boundary(spacing)) {
    if (a.signed_distance(p) <= m) return true;
  }
  return false;
}

// A random shape of a kind, with its exact ground region and, for polygons,
// the bounding rectangle region that the round tests use.
struct GROUND_CASE {
  std::unique_ptr<SHAPE> shape;
  GROUND_REGION region;
  GROUND_REGION bounds;  // polygons: their bounding rectangle; others: the region
};

GROUND_CASE random_ground_shape(int32_t kind, std::mt19937& random) {
  std::uniform_real_distribution<float> place(-3.0f, 3.0f);
  std::uniform_real_distribution<float> size(0.3f, 2.5f);
  GROUND_CASE c;
  switch (kind) {
    case SHAPE_KIND_SPHERE:
    case SHAPE_KIND_CIRCLE: {
      const POINT_2D centre{place(random), place(random)};
      const float r = size(random) * 0.6f;
      if (kind == SHAPE_KIND_SPHERE) {
        c.shape = std::make_unique<SHAPE_SPHERE>(POINT_3D{centre.x, place(random) * 10.0f, centre.y}, r);
      } else {
        c.shape = std::make_unique<SHAPE_CIRCLE>(centre, r);
      }
      c.region.kind = GROUND_REGION::DISC;
      c.region.centre = centre;
      c.region.radius = r;
      break;
    }
    case SHAPE_KIND_BOX:
    case SHAPE_KIND_RECT: {
      const POINT_2D lo{place(random), place(random)};
      const POINT_2D hi{lo.x + size(random), lo.y + size(random)};
      if (kind == SHAPE_KIND_BOX) {
        c.shape = std::make_unique<SHAPE_BOX>(POINT_3D{lo.x, -5.0f, lo.y}, POINT_3D{hi.x, place(random), hi.y});
      } else {
        c.shape = std::make_unique<SHAPE_RECT>(lo, hi);
      }
      c.region.kind = GROUND_REGION::RECT;
      c.region.lo = lo;
      c.region.hi = hi;
      break;
    }
    default: {
      auto polygon = std::make_unique<SHAPE_POLYGON>();
      const POINT_2D centre{place(random), place(random)};
      const float r = size(random) * 0.7f;
      std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
      do {
        std::vector<POINT_2D> points(3 + random() % 6);
        for (POINT_2D& p : points) p = POINT_2D{centre.x + r * unit(random), centre.y + r * unit(random)};
        polygon->set_convex_hull(points.data(), static_cast<int32_t>(points.size()));
      } while (polygon->count() < 3);
      c.region.kind = GROUND_REGION::CONVEX;
      for (int32_t i = 0; i < polygon->count(); ++i) c.region.ring.push_back(*polygon->vertex(i));
      c.bounds.kind = GROUND_REGION::RECT;
      c.bounds.lo = polygon->bounds().minimum;
      c.bounds.hi = polygon->bounds().maximum;
      c.shape = std::move(polygon);
      return c;
    }
  }
  c.bounds = c.region;
  return c;
}

bool is_square(int32_t kind) { return kind == SHAPE_KIND_BOX || kind == SHAPE_KIND_RECT; }

// ---------------------------------------------------------------------------
// Space regions for the brute force.

struct SPACE_REGION {
  enum KIND { BALL, BOX, WEDGE } kind = BALL;
  POINT_3D centre;                     // BALL
  float radius = 0.0f;                 // BALL
  POINT_3D lo, hi;                     // BOX
  std::vector<FRUSTUM_PLANE> planes;   // WEDGE: inside where every plane is >= 0

  float signed_distance(const POINT_3D& p) const {
    if (kind == BALL) {
      const float dx = p.x - centre.x, dy = p.y - centre.y, dz = p.z - centre.z;
      return std::sqrt(dx * dx + dy * dy + dz * dz) - radius;
    }
    if (kind == BOX) {
      const float q[3] = {std::max(lo.x - p.x, p.x - hi.x), std::max(lo.y - p.y, p.y - hi.y),
                          std::max(lo.z - p.z, p.z - hi.z)};
      float outside = 0.0f;
      for (const float v : q) outside += std::max(v, 0.0f) * std::max(v, 0.0f);
      return std::sqrt(outside) + std::min(std::max(q[0], std::max(q[1], q[2])), 0.0f);
    }
    float d = -1e30f;
    for (const FRUSTUM_PLANE& plane : planes) d = std::max(d, -plane.distance(p));
    return d;
  }

  // The wedge is unbounded: it has no samples of its own (a bounded convex
  // shape that meets it always has a boundary point inside it).
  std::vector<POINT_3D> boundary(float spacing) const {
    std::vector<POINT_3D> out;
    if (kind == BALL) {
      const int n = std::max(64, static_cast<int>(std::ceil(4.0f * PI_F * radius * radius / (spacing * spacing))));
      const float golden = PI_F * (3.0f - std::sqrt(5.0f));
      for (int i = 0; i < n; ++i) {
        const float y = 1.0f - 2.0f * (static_cast<float>(i) + 0.5f) / static_cast<float>(n);
        const float ring = std::sqrt(1.0f - y * y);
        const float a = golden * static_cast<float>(i);
        out.push_back({centre.x + radius * ring * std::cos(a), centre.y + radius * y, centre.z + radius * ring * std::sin(a)});
      }
    } else if (kind == BOX) {
      const float size[3] = {hi.x - lo.x, hi.y - lo.y, hi.z - lo.z};
      int steps[3];
      for (int k = 0; k < 3; ++k) steps[k] = std::max(1, static_cast<int>(std::ceil(size[k] / spacing)));
      for (int i = 0; i <= steps[0]; ++i) {
        for (int j = 0; j <= steps[1]; ++j) {
          for (int k = 0; k <= steps[2]; ++k) {
            const bool face = i == 0 || i == steps[0] || j == 0 || j == steps[1] || k == 0 || k == steps[2];
            if (!face) continue;
            out.push_back({lo.x + size[0] * static_cast<float>(i) / static_cast<float>(steps[0]),
                           lo.y + size[1] * static_cast<float>(j) / static_cast<float>(steps[1]),
                           lo.z + size[2] * static_cast<float>(k) / static_cast<float>(steps[2])});
          }
        }
      }
    }
    return out;
  }
};

bool samples_within(const SPACE_REGION& a, const SPACE_REGION& b, float spacing, float m) {
  for (const POINT_3D& p : a.boundary(spacing)) {
    if (b.signed_distance(p) <= m) return true;
  }
  for (const POINT_3D& p : b.boundary(spacing)) {
    if (a.signed_distance(p) <= m) return true;
  }
  return false;
}

// Row-vector 4x4 product.
void multiply(const float a[16], const float b[16], float out[16]) {
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) sum += a[i * 4 + k] * b[k * 4 + j];
      out[i * 4 + j] = sum;
    }
  }
}

// A camera at a place, turned about y, with a perspective projection.
void camera_matrix(float out[16], const POINT_3D& at, float yaw, float half_fov, float near, float far) {
  const float c = std::cos(yaw), s = std::sin(yaw);
  const float view[16] = {c, 0, s, 0, 0, 1, 0, 0, -s, 0, c, 0,
                          -at.x * c + at.z * s, -at.y, -at.x * s - at.z * c, 1};
  const float scale = 1.0f / std::tan(half_fov);
  const float q = far / (far - near);
  const float projection[16] = {scale, 0, 0, 0, 0, scale, 0, 0, 0, 0, q, 1, 0, 0, -q * near, 0};
  multiply(view, projection, out);
}

struct SPACE_CASE {
  std::unique_ptr<SHAPE> shape;
  SPACE_REGION region;
};

SPACE_CASE random_space_shape(int32_t kind, std::mt19937& random) {
  std::uniform_real_distribution<float> place(-2.0f, 2.0f);
  std::uniform_real_distribution<float> size(0.3f, 2.0f);
  SPACE_CASE c;
  if (kind == SHAPE_KIND_SPHERE) {
    const POINT_3D centre{place(random), place(random), place(random)};
    const float r = size(random) * 0.7f;
    c.shape = std::make_unique<SHAPE_SPHERE>(centre, r);
    c.region.kind = SPACE_REGION::BALL;
    c.region.centre = centre;
    c.region.radius = r;
  } else if (kind == SHAPE_KIND_BOX) {
    const POINT_3D lo{place(random), place(random), place(random)};
    const POINT_3D hi{lo.x + size(random), lo.y + size(random), lo.z + size(random)};
    c.shape = std::make_unique<SHAPE_BOX>(lo, hi);
    c.region.kind = SPACE_REGION::BOX;
    c.region.lo = lo;
    c.region.hi = hi;
  } else {
    std::uniform_real_distribution<float> turn(-PI_F, PI_F);
    std::uniform_real_distribution<float> fov(0.3f, 0.8f);
    float m[16];
    camera_matrix(m, {place(random) * 1.5f, place(random), place(random) * 1.5f}, turn(random), fov(random), 0.5f,
                  4.0f + size(random));
    auto frustum = std::make_unique<SHAPE_FRUSTUM>(m);
    c.region.kind = SPACE_REGION::WEDGE;
    for (const int32_t i : {FRUSTUM_LEFT, FRUSTUM_RIGHT, FRUSTUM_NEAR, FRUSTUM_FAR}) {
      c.region.planes.push_back(frustum->planes[i]);
    }
    c.shape = std::move(frustum);
  }
  return c;
}

}  // namespace

TEST(ShapeOverlap, DocumentedCases) {
  const SHAPE_CIRCLE unit({0, 0}, 1);
  EXPECT_EQ(shape_overlap_2d(unit, SHAPE_CIRCLE({2, 0}, 1)), SHAPE_OVERLAP_APART);  // touching circles
  EXPECT_EQ(shape_overlap_2d(unit, SHAPE_CIRCLE({1.99f, 0}, 1)), SHAPE_OVERLAP_MEETS);
  EXPECT_EQ(shape_overlap_2d(unit, SHAPE_RECT({1, -5}, {3, 5})), SHAPE_OVERLAP_MEETS);  // touching a rectangle
  EXPECT_EQ(shape_overlap_2d(SHAPE_RECT({1, -5}, {3, 5}), unit), SHAPE_OVERLAP_MEETS);
  EXPECT_EQ(shape_overlap_2d(unit, SHAPE_RECT({1.01f, -5}, {3, 5})), SHAPE_OVERLAP_APART);
  // Sphere as a ground circle: its height does not matter.
  EXPECT_EQ(shape_overlap_2d(SHAPE_SPHERE({0, 100, 0}, 1), SHAPE_CIRCLE({0, 1.5f}, 1)), SHAPE_OVERLAP_MEETS);
  EXPECT_EQ(shape_overlap_2d(SHAPE_SPHERE({0, 100, 0}, 1), SHAPE_BOX({0.5f, -1, 0.5f}, {2, 0, 2})), SHAPE_OVERLAP_MEETS);
  EXPECT_EQ(shape_overlap_2d(SHAPE_BOX({0, 50, 0}, {1, 60, 1}), SHAPE_RECT({1, 1}, {2, 2})), SHAPE_OVERLAP_MEETS);
  EXPECT_EQ(shape_overlap_2d(SHAPE_RECT({0, 0}, {1, 1}), SHAPE_RECT({1.5f, 0}, {2, 1})), SHAPE_OVERLAP_APART);

  // A rectangle and a polygon forming a cross: apart by definition.
  SHAPE_POLYGON tall;
  const POINT_2D bar[] = {{-0.5f, -3}, {-0.5f, 3}, {0.5f, 3}, {0.5f, -3}};
  tall.set_vertices(bar, 4);
  const SHAPE_RECT wide({-3, -0.5f}, {3, 0.5f});
  EXPECT_EQ(shape_overlap_2d(wide, tall), SHAPE_OVERLAP_APART);
  EXPECT_EQ(shape_overlap_2d(tall, wide), SHAPE_OVERLAP_APART);
  // A polygon vertex inside the rectangle, or a rectangle corner inside the polygon.
  EXPECT_EQ(shape_overlap_2d(SHAPE_RECT({-1, 2}, {1, 4}), tall), SHAPE_OVERLAP_MEETS);
  EXPECT_EQ(shape_overlap_2d(SHAPE_RECT({0, 0}, {5, 5}), tall), SHAPE_OVERLAP_MEETS);
  EXPECT_EQ(shape_overlap_2d(SHAPE_BOX({-0.2f, 0, -0.2f}, {0.2f, 1, 0.2f}), tall), SHAPE_OVERLAP_MEETS);
  EXPECT_EQ(shape_overlap_2d(SHAPE_RECT({2, 2}, {5, 5}), tall), SHAPE_OVERLAP_APART);
  // Round shapes test the polygon's bounds: near a diamond's bounding corner
  // they meet although the diamond itself is more than 1 away.
  SHAPE_POLYGON diamond;
  const POINT_2D tips[] = {{0, -2}, {-2, 0}, {0, 2}, {2, 0}};
  diamond.set_vertices(tips, 4);
  EXPECT_EQ(shape_overlap_2d(SHAPE_CIRCLE({1.8f, 1.8f}, 0.3f), diamond), SHAPE_OVERLAP_MEETS);
  EXPECT_EQ(shape_overlap_2d(diamond, SHAPE_SPHERE({1.8f, -40, 1.8f}, 0.3f)), SHAPE_OVERLAP_MEETS);
  EXPECT_EQ(shape_overlap_2d(SHAPE_CIRCLE({2.5f, 2.5f}, 0.6f), diamond), SHAPE_OVERLAP_APART);
  // Two polygons: their bounds.
  SHAPE_POLYGON moved;
  const POINT_2D near_tips[] = {{3.9f, 2}, {3.9f, 3}, {5, 3}};
  moved.set_vertices(near_tips, 3);
  EXPECT_EQ(shape_overlap_2d(diamond, moved), SHAPE_OVERLAP_APART);
  const POINT_2D touching_tips[] = {{2, 2}, {2, 3}, {5, 3}};
  moved.set_vertices(touching_tips, 3);
  EXPECT_EQ(shape_overlap_2d(diamond, moved), SHAPE_OVERLAP_MEETS);
  // A polygon without vertices meets nothing on the ground.
  const SHAPE_POLYGON empty;
  EXPECT_EQ(shape_overlap_2d(unit, empty), SHAPE_OVERLAP_APART);
  EXPECT_EQ(shape_overlap_2d(empty, SHAPE_RECT({-1, -1}, {1, 1})), SHAPE_OVERLAP_APART);
  EXPECT_EQ(shape_overlap_2d(empty, tall), SHAPE_OVERLAP_APART);

  // Space.
  const SHAPE_SPHERE ball({0, 0, 0}, 1);
  EXPECT_EQ(shape_overlap_3d(ball, SHAPE_SPHERE({0, 2, 0}, 1)), SHAPE_OVERLAP_APART);
  EXPECT_EQ(shape_overlap_3d(ball, SHAPE_SPHERE({0, 1.9f, 0}, 1)), SHAPE_OVERLAP_MEETS);
  // The box's nearest corner is sqrt(0.75) from the centre.
  EXPECT_EQ(shape_overlap_3d(ball, SHAPE_BOX({0.5f, 0.5f, 0.5f}, {2, 2, 2})), SHAPE_OVERLAP_MEETS);
  EXPECT_EQ(shape_overlap_3d(SHAPE_BOX({0.5f, 0.5f, 0.5f}, {2, 2, 2}), ball), SHAPE_OVERLAP_MEETS);
  EXPECT_EQ(shape_overlap_3d(SHAPE_SPHERE({0, 0, 0}, 0.85f), SHAPE_BOX({0.5f, 0.5f, 0.5f}, {2, 2, 2})),
            SHAPE_OVERLAP_APART);
  EXPECT_EQ(shape_overlap_3d(SHAPE_BOX({0, 0, 0}, {1, 1, 1}), SHAPE_BOX({1, 1, 1}, {2, 2, 2})), SHAPE_OVERLAP_MEETS);
  EXPECT_EQ(shape_overlap_3d(SHAPE_BOX({0, 0, 0}, {1, 1, 1}), SHAPE_BOX({0, 1.1f, 0}, {2, 2, 2})), SHAPE_OVERLAP_APART);
  // Above the frustum's top plane but between the other four: the dispatched
  // test does not look at top and bottom.
  const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  const SHAPE_FRUSTUM view(identity);
  const SHAPE_BOX above({-0.5f, 2, 0.2f}, {0.5f, 3, 0.8f});
  EXPECT_EQ(shape_overlap_3d(above, view), SHAPE_OVERLAP_MEETS);
  EXPECT_EQ(shape_overlap_3d(view, above), SHAPE_OVERLAP_MEETS);
  EXPECT_EQ(shape_overlap_3d(SHAPE_BOX({1.5f, 0, 0.2f}, {2, 1, 0.8f}), view), SHAPE_OVERLAP_APART);
  EXPECT_EQ(shape_overlap_3d(SHAPE_BOX({-0.5f, 0, 1.5f}, {0.5f, 1, 2}), view), SHAPE_OVERLAP_APART);  // past far
  EXPECT_EQ(shape_overlap_3d(SHAPE_SPHERE({0, 5, 0.5f}, 0.1f), view), SHAPE_OVERLAP_MEETS);
  EXPECT_EQ(shape_overlap_3d(SHAPE_SPHERE({0, 0, -0.5f}, 0.4f), view), SHAPE_OVERLAP_APART);  // before near
}

TEST(ShapeOverlap, UnboundedMeetsEverythingAndUnknownPairsAreCautious) {
  const SHAPE_UNBOUNDED all;
  EXPECT_EQ(all.kind, SHAPE_KIND_UNBOUNDED);
  const SHAPE_SPHERE far_ball({1e6f, 1e6f, 1e6f}, 1);
  const SHAPE_BOX far_box({1e6f, 1e6f, 1e6f}, {1e6f + 1, 1e6f + 1, 1e6f + 1});
  const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  const SHAPE_FRUSTUM view(identity);
  SHAPE_POLYGON polygon;
  const SHAPE_CIRCLE circle({1e6f, 1e6f}, 1);
  const SHAPE_RECT rect({1e6f, 1e6f}, {1e6f + 1, 1e6f + 1});
  const SHAPE* shapes[] = {&far_ball, &far_box, &view, &polygon, &circle, &rect, &all};
  for (const SHAPE* s : shapes) {
    EXPECT_EQ(shape_overlap_2d(*s, all), SHAPE_OVERLAP_MEETS) << s->kind;
    EXPECT_EQ(shape_overlap_2d(all, *s), SHAPE_OVERLAP_MEETS) << s->kind;
    EXPECT_EQ(shape_overlap_3d(*s, all), SHAPE_OVERLAP_MEETS) << s->kind;
    EXPECT_EQ(shape_overlap_3d(all, *s), SHAPE_OVERLAP_MEETS) << s->kind;
  }
  // No ground form for a frustum, no space form for ground shapes: meets.
  EXPECT_EQ(shape_overlap_2d(view, rect), SHAPE_OVERLAP_MEETS);
  EXPECT_EQ(shape_overlap_3d(circle, SHAPE_SPHERE({0, 0, 0}, 1)), SHAPE_OVERLAP_MEETS);
  EXPECT_EQ(shape_overlap_3d(view, view), SHAPE_OVERLAP_MEETS);
  // A kind outside the tables is never used as an index.
  SHAPE odd(99);
  SHAPE negative(-3);
  EXPECT_EQ(shape_overlap_2d(odd, rect), SHAPE_OVERLAP_MEETS);
  EXPECT_EQ(shape_overlap_3d(far_ball, negative), SHAPE_OVERLAP_MEETS);
  shape_overlap_tables_init();  // a second call changes nothing
  EXPECT_EQ(shape_overlap_2d(rect, SHAPE_RECT({0, 0}, {1, 1})), SHAPE_OVERLAP_APART);
}

TEST(ShapeOverlap, GroundPairsMatchASampledBruteForce) {
  constexpr float SPACING = 0.05f;
  constexpr float MARGIN = 0.05f;  // at least half the spacing
  const int32_t kinds[] = {SHAPE_KIND_SPHERE, SHAPE_KIND_CIRCLE, SHAPE_KIND_POLYGON, SHAPE_KIND_BOX, SHAPE_KIND_RECT};
  std::mt19937 random(2024u);
  for (const int32_t ka : kinds) {
    for (const int32_t kb : kinds) {
      int decided = 0, meets = 0, crosses = 0;
      const int cases = 300;
      for (int n = 0; n < cases; ++n) {
        const GROUND_CASE a = random_ground_shape(ka, random);
        const GROUND_CASE b = random_ground_shape(kb, random);
        const int32_t answer = shape_overlap_2d(*a.shape, *b.shape);
        const bool polygon_pair = ka == SHAPE_KIND_POLYGON || kb == SHAPE_KIND_POLYGON;
        const bool rect_polygon = polygon_pair && (is_square(ka) || is_square(kb));
        const bool by_bounds = polygon_pair && !rect_polygon;
        // The shapes themselves: meeting shapes always answer 2; apart ones
        // answer 1 except where the polygon's bounds stand in for it.
        const bool near = samples_within(a.region, b.region, SPACING, MARGIN);
        const bool deep = samples_within(a.region, b.region, SPACING, -MARGIN);
        if (!near && !by_bounds) {
          ASSERT_EQ(answer, SHAPE_OVERLAP_APART) << ka << "/" << kb << " case " << n;
        }
        if (deep && !rect_polygon) {
          ASSERT_EQ(answer, SHAPE_OVERLAP_MEETS) << ka << "/" << kb << " case " << n;
        }
        if (rect_polygon && deep && answer == SHAPE_OVERLAP_APART) {
          // Only a cross may be apart: no polygon vertex in the rectangle and
          // no rectangle corner in the polygon.
          const GROUND_REGION& poly = ka == SHAPE_KIND_POLYGON ? a.region : b.region;
          const GROUND_REGION& box = ka == SHAPE_KIND_POLYGON ? b.region : a.region;
          for (const POINT_2D& v : poly.ring) ASSERT_GT(box.signed_distance(v), 0.0f) << n;
          for (const POINT_2D& corner : box.boundary(1e9f)) ASSERT_GT(poly.signed_distance(corner), 0.0f) << n;
          ++crosses;
        }
        // Round shapes and polygon pairs use the polygons' bounds: exact there.
        if (by_bounds) {
          const bool bounds_near = samples_within(a.bounds, b.bounds, SPACING, MARGIN);
          const bool bounds_deep = samples_within(a.bounds, b.bounds, SPACING, -MARGIN);
          if (!bounds_near) {
            ASSERT_EQ(answer, SHAPE_OVERLAP_APART) << ka << "/" << kb << " case " << n;
          }
          if (bounds_deep) {
            ASSERT_EQ(answer, SHAPE_OVERLAP_MEETS) << ka << "/" << kb << " case " << n;
          }
          decided += bounds_deep || !bounds_near;
        } else {
          decided += deep || !near;
        }
        meets += answer == SHAPE_OVERLAP_MEETS;
      }
      // The random cases cover both answers and nearly all are decided.
      EXPECT_GT(meets, cases / 20) << ka << "/" << kb;
      EXPECT_LT(meets, cases - cases / 10) << ka << "/" << kb;
      EXPECT_GT(decided, cases * 9 / 10) << ka << "/" << kb;
      (void)crosses;
    }
  }
}

TEST(ShapeOverlap, SpacePairsMatchASampledBruteForce) {
  constexpr float SPACING = 0.1f;
  constexpr float MARGIN = 0.08f;
  const int32_t kinds[] = {SHAPE_KIND_SPHERE, SHAPE_KIND_BOX, SHAPE_KIND_FRUSTUM};
  std::mt19937 random(99u);
  for (const int32_t ka : kinds) {
    for (const int32_t kb : kinds) {
      if (ka == SHAPE_KIND_FRUSTUM && kb == SHAPE_KIND_FRUSTUM) continue;  // always 2, tested above
      int decided = 0, meets = 0;
      const int cases = 150;
      for (int n = 0; n < cases; ++n) {
        const SPACE_CASE a = random_space_shape(ka, random);
        const SPACE_CASE b = random_space_shape(kb, random);
        const int32_t answer = shape_overlap_3d(*a.shape, *b.shape);
        const bool near = samples_within(a.region, b.region, SPACING, MARGIN);
        const bool deep = samples_within(a.region, b.region, SPACING, -MARGIN);
        if (deep) {
          ASSERT_EQ(answer, SHAPE_OVERLAP_MEETS) << ka << "/" << kb << " case " << n;
        }
        const bool frustum_pair = ka == SHAPE_KIND_FRUSTUM || kb == SHAPE_KIND_FRUSTUM;
        // The frustum tests are plane by plane: apart can still answer 2
        // (a box beyond an edge of the frustum), never the other way.
        if (!near && !frustum_pair) {
          ASSERT_EQ(answer, SHAPE_OVERLAP_APART) << ka << "/" << kb << " case " << n;
        }
        decided += deep || !near;
        meets += answer == SHAPE_OVERLAP_MEETS;
      }
      EXPECT_GT(meets, cases / 10) << ka << "/" << kb;
      EXPECT_LT(meets, cases - cases / 20) << ka << "/" << kb;
      EXPECT_GT(decided, cases * 8 / 10) << ka << "/" << kb;
    }
  }
}

TEST(ShapeOverlap, RectanglePolygonExactContacts) {
  // Points of one shape exactly on the other's corners or edges: random
  // sampling never lands there. A point on the boundary counts as inside, so
  // shared corners and shared edges meet, as touching rectangles do.
  struct ROW {
    const char* name;
    std::vector<POINT_2D> polygon;
    int32_t expected;
  };
  const ROW rows[] = {
      {"equal to the rectangle", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, SHAPE_OVERLAP_MEETS},
      {"lower half triangle", {{0, 0}, {1, 1}, {1, 0}}, SHAPE_OVERLAP_MEETS},
      {"upper half triangle", {{0, 0}, {0, 1}, {1, 1}}, SHAPE_OVERLAP_MEETS},
      {"neighbour sharing an edge", {{1, 0}, {1, 1}, {2, 1}, {2, 0}}, SHAPE_OVERLAP_MEETS},
      {"neighbour sharing a corner", {{1, 1}, {1, 2}, {2, 2}, {2, 1}}, SHAPE_OVERLAP_MEETS},
      {"vertex on the middle of an edge", {{0.5f, 1}, {0, 2}, {1, 2}}, SHAPE_OVERLAP_MEETS},
      {"corner on a polygon edge", {{-1, 1}, {1, -1}, {-1, -1}}, SHAPE_OVERLAP_MEETS},
      {"covering with shared corners", {{0, 0}, {0, 2}, {2, 2}, {2, 0}}, SHAPE_OVERLAP_MEETS},
      {"corner near a polygon edge", {{-1, 0.99f}, {0.99f, -1}, {-1, -1}}, SHAPE_OVERLAP_APART},
  };
  const SHAPE_RECT rect({0, 0}, {1, 1});
  const SHAPE_BOX box({0, -7, 0}, {1, 3, 1});
  for (const ROW& row : rows) {
    SHAPE_POLYGON polygon;
    polygon.set_vertices(row.polygon.data(), static_cast<int32_t>(row.polygon.size()));
    EXPECT_EQ(shape_overlap_2d(rect, polygon), row.expected) << row.name;
    EXPECT_EQ(shape_overlap_2d(polygon, rect), row.expected) << row.name;
    EXPECT_EQ(shape_overlap_2d(box, polygon), row.expected) << row.name;
    EXPECT_EQ(shape_overlap_2d(polygon, box), row.expected) << row.name;
  }
}

TEST(ShapeOverlap, GridAlignedPolygonsAnswerAsTheirRectangles) {
  // A polygon that is an axis-aligned rectangle answers as the range test of
  // that rectangle, for every placement on a grid around a 2 x 2 rectangle
  // (shared corners, shared edges, equal and nested rectangles).
  const SHAPE_RECT rect({0, 0}, {2, 2});
  for (int32_t x0 = -2; x0 <= 3; ++x0) {
    for (int32_t y0 = -2; y0 <= 3; ++y0) {
      for (int32_t w = 1; w <= 3; ++w) {
        for (int32_t h = 1; h <= 3; ++h) {
          const float lx = static_cast<float>(x0), ly = static_cast<float>(y0);
          const float hx = lx + static_cast<float>(w), hy = ly + static_cast<float>(h);
          const POINT_2D ring[] = {{lx, ly}, {lx, hy}, {hx, hy}, {hx, ly}};
          SHAPE_POLYGON polygon;
          polygon.set_vertices(ring, 4);
          const SHAPE_RECT same({lx, ly}, {hx, hy});
          ASSERT_EQ(shape_overlap_2d(rect, polygon), shape_overlap_2d(rect, same))
              << x0 << "," << y0 << " " << w << "x" << h;
        }
      }
    }
  }
}
