// Bounding shapes one by one: boxes and rectangles, spheres and circles,
// frustum planes, the polygon with its cached bounds, containment and
// convex hull. The overlap dispatch has its own tests.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "game/util/geometry/convex_polygon.h"
#include "game/util/geometry/shape.h"
#include "game/util/geometry/shape_sphere.h"

namespace {

std::vector<POINT_2D> vertices_of(const SHAPE_POLYGON& p) {
  std::vector<POINT_2D> v;
  for (int32_t i = 0; i < p.count(); ++i) v.push_back(*p.vertex(i));
  return v;
}

void expect_vertices(const SHAPE_POLYGON& p, const std::vector<POINT_2D>& expected) {
  const std::vector<POINT_2D> got = vertices_of(p);
  ASSERT_EQ(got.size(), expected.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].x, expected[i].x) << "vertex " << i;
    EXPECT_EQ(got[i].y, expected[i].y) << "vertex " << i;
  }
}

// Slab test in double precision: does the ray o + t v (t >= 0) meet the
// closed box [lo, hi]?
bool slab_ray_meets(const POINT_3D& lo, const POINT_3D& hi, const POINT_3D& o, const POINT_3D& v) {
  double enter = 0.0;
  double leave = 1e300;
  const float los[3] = {lo.x, lo.y, lo.z}, his[3] = {hi.x, hi.y, hi.z};
  const float os[3] = {o.x, o.y, o.z}, vs[3] = {v.x, v.y, v.z};
  for (int k = 0; k < 3; ++k) {
    double a = (los[k] - static_cast<double>(os[k])) / vs[k];
    double b = (his[k] - static_cast<double>(os[k])) / vs[k];
    if (a > b) std::swap(a, b);
    if (a > enter) enter = a;
    if (b < leave) leave = b;
  }
  return enter <= leave;
}

}  // namespace

TEST(ShapeBox, GrowsFromEmptyAndMeasures) {
  SHAPE_BOX box;
  EXPECT_EQ(box.kind, SHAPE_KIND_BOX);
  EXPECT_EQ(box.minimum.x, 3.4028235e38f);
  EXPECT_EQ(box.maximum.z, -3.4028235e38f);
  box.extend_point({1, -2, 3});
  EXPECT_EQ(box.minimum.y, -2.0f);
  EXPECT_EQ(box.maximum.y, -2.0f);
  box.extend_box(SHAPE_BOX({-1, 0, 0}, {0, 4, 5}));
  EXPECT_EQ(box.minimum.x, -1.0f);
  EXPECT_EQ(box.minimum.z, 0.0f);
  EXPECT_EQ(box.maximum.x, 1.0f);
  EXPECT_EQ(box.maximum.y, 4.0f);
  EXPECT_EQ(box.maximum.z, 5.0f);
  EXPECT_EQ(box.half_extent(0), 1.0f);
  EXPECT_EQ(box.half_extent(1), 3.0f);
  EXPECT_EQ(box.half_extent(2), 2.5f);
  EXPECT_EQ(box.half_extent(3), 0.0f);
  EXPECT_EQ(box.half_extent(-1), 0.0f);
  EXPECT_TRUE(box.contains_ground_point({-1, 5}));  // x and z, edges included
  EXPECT_FALSE(box.contains_ground_point({0, 5.5f}));
  EXPECT_FALSE(box.contains_ground_point({0, -2}));  // -2 is a y value, not a z one

  POINT_3D axis;
  const POINT_3D units[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}, {0, 0, 0}};
  const int32_t axes[] = {0, 1, 2, 3, -1};
  for (int i = 0; i < 5; ++i) {
    axis_unit_vector(axis, axes[i]);
    EXPECT_EQ(axis.x, units[i].x);
    EXPECT_EQ(axis.y, units[i].y);
    EXPECT_EQ(axis.z, units[i].z);
  }
}

TEST(ShapeBox, RayMeetsTheGrownBox) {
  const SHAPE_BOX box({0, 0, 0}, {2, 2, 2});
  struct CASE {
    POINT_3D origin, vector;
    float margin;
    bool meets;
  };
  const CASE cases[] = {
      {{-5, 1, 1}, {1, 0, 0}, 0, true},            // straight in; length does not limit it
      {{-5, 2.5f, 1}, {1, 0, 0}, 0, false},        // passes above
      {{-5, 2.5f, 1}, {1, 0, 0}, 0.5f, true},      // ... within the margin
      {{-5, 1, 1}, {-1, 0, 0}, 0, false},          // points away
      {{5, 1, 1}, {1, 0, 0}, 0, false},            // beyond the far face, moving on
      {{5, 1, 1}, {-1, 0, 0}, 0, true},            // from above max x, moving down
      {{-1, -1, 1}, {1, 1.5f, 0}, 0, true},        // enters through the min-x face
      {{-3, -1, 1}, {1, 1.5f, 0}, 0, false},       // passes over the top-left edge
      {{1, 1, 1}, {0, 0, 0}, 0, true},             // starts inside: always meets
      {{1, 1, 1}, {0.3f, -7, 2}, 0, true},
      {{1, 1, 3}, {0.0005f, 0, 0}, 0, false},      // parallel to every axis, outside in z
      {{1, 1, 2.4f}, {0.0005f, 0, 0}, 0.5f, true}, // ... inside the grown box
      {{0, 5, 0}, {0, -1, 0}, 0, true},            // down onto the top face's corner (edges count)
  };
  for (const CASE& c : cases) {
    EXPECT_EQ(box.ray_meets(c.origin, c.vector, c.margin), c.meets)
        << c.origin.x << "," << c.origin.y << "," << c.origin.z << " along " << c.vector.x << "," << c.vector.y << ","
        << c.vector.z;
  }
}

TEST(ShapeBox, RayMeetsAgreesWithASlabTestOnRandomRays) {
  std::mt19937 random(77u);
  std::uniform_real_distribution<float> place(-6.0f, 6.0f);
  std::uniform_real_distribution<float> size(0.2f, 4.0f);
  std::uniform_real_distribution<float> direction(-1.0f, 1.0f);
  int hits = 0;
  for (int n = 0; n < 20000; ++n) {
    const POINT_3D lo{place(random), place(random), place(random)};
    const SHAPE_BOX box(lo, {lo.x + size(random), lo.y + size(random), lo.z + size(random)});
    const POINT_3D o{place(random), place(random), place(random)};
    POINT_3D v{direction(random), direction(random), direction(random)};
    // Keep clear of the parallel threshold, where the two tests differ by design.
    if (std::fabs(v.x) < 0.01f || std::fabs(v.y) < 0.01f || std::fabs(v.z) < 0.01f) continue;
    const bool expected = slab_ray_meets(box.minimum, box.maximum, o, v);
    ASSERT_EQ(box.ray_meets(o, v, 0.0f), expected) << n;
    hits += expected;
  }
  EXPECT_GT(hits, 200);  // both answers well represented
}

TEST(ShapeRect, ContainsIntersectsAndBounds) {
  const SHAPE_RECT r({0, 0}, {4, 2});
  EXPECT_EQ(r.kind, SHAPE_KIND_RECT);
  EXPECT_TRUE(r.contains({4, 2}));
  EXPECT_FALSE(r.contains({4.01f, 1}));
  EXPECT_TRUE(r.contains_within({4.5f, -0.5f}, 0.5f));
  EXPECT_FALSE(r.contains_within({4.5f, -0.6f}, 0.5f));

  SHAPE_RECT out;
  out.kind = 0;
  r.intersection(out, SHAPE_RECT({1, -1}, {6, 1}));
  EXPECT_EQ(out.kind, SHAPE_KIND_RECT);
  EXPECT_EQ(out.minimum.x, 1.0f);
  EXPECT_EQ(out.minimum.y, 0.0f);
  EXPECT_EQ(out.maximum.x, 4.0f);
  EXPECT_EQ(out.maximum.y, 1.0f);
  r.intersection(out, SHAPE_RECT({5, 0}, {6, 2}));  // disjoint: inverted on x
  EXPECT_GT(out.minimum.x, out.maximum.x);

  SHAPE_RECT::offset(out, r, {1, -1});
  EXPECT_EQ(out.minimum.x, 1.0f);
  EXPECT_EQ(out.maximum.y, 1.0f);

  const POINT_2D points[] = {{3, 1}, {-1, 4}, {2, -2}};
  set_bounds_from_points(out, points, 3);
  EXPECT_EQ(out.minimum.x, -1.0f);
  EXPECT_EQ(out.minimum.y, -2.0f);
  EXPECT_EQ(out.maximum.x, 3.0f);
  EXPECT_EQ(out.maximum.y, 4.0f);
  set_bounds_from_points(out, points, 1);
  EXPECT_EQ(out.minimum.x, 3.0f);
  EXPECT_EQ(out.maximum.x, 3.0f);
  set_bounds_from_points(out, points, 0);  // nothing to bound: unchanged
  EXPECT_EQ(out.minimum.x, 3.0f);
  const POINT_3D space[] = {{3, 100, 1}, {-1, -100, 4}};
  set_ground_bounds_from_points(out, space, 2);
  EXPECT_EQ(out.minimum.y, 1.0f);
  EXPECT_EQ(out.maximum.y, 4.0f);
}

TEST(ShapeSphere, MoveAndEnclose) {
  SHAPE_SPHERE moved;
  SHAPE_SPHERE::translated(moved, SHAPE_SPHERE({1, 2, 3}, 2), {1, 1, -3});
  EXPECT_EQ(moved.kind, SHAPE_KIND_SPHERE);
  EXPECT_EQ(moved.centre.x, 2.0f);
  EXPECT_EQ(moved.centre.z, 0.0f);
  EXPECT_EQ(moved.radius_sq, 4.0f);
  SHAPE_CIRCLE circle;
  SHAPE_CIRCLE::translated(circle, SHAPE_CIRCLE({1, 2}, 3), POINT_3D{1, 50, -1});
  EXPECT_EQ(circle.centre.x, 2.0f);
  EXPECT_EQ(circle.centre.y, 1.0f);
  EXPECT_EQ(circle.radius_sq, 9.0f);

  const SHAPE_SPHERE big({0, 0, 0}, 5);
  const SHAPE_SPHERE small({1, 1, 0}, 1);
  SHAPE_SPHERE out;
  SHAPE_SPHERE::enclosing(out, big, small);  // the larger holds the smaller
  EXPECT_EQ(out.radius, 5.0f);
  EXPECT_EQ(out.centre.x, 0.0f);
  SHAPE_SPHERE::enclosing(out, small, big);
  EXPECT_EQ(out.radius, 5.0f);
  EXPECT_EQ(out.centre.x, 0.0f);
  // Apart: the centre on the line between, reaching both far sides.
  SHAPE_SPHERE::enclosing(out, SHAPE_SPHERE({0, 0, 0}, 1), SHAPE_SPHERE({10, 0, 0}, 2));
  EXPECT_FLOAT_EQ(out.radius, 6.5f);
  EXPECT_FLOAT_EQ(out.centre.x, 5.5f);
  EXPECT_FLOAT_EQ(out.radius_sq, 42.25f);
  // Out may be an input.
  SHAPE_SPHERE a({0, 0, 0}, 1);
  SHAPE_SPHERE::enclosing(a, a, SHAPE_SPHERE({0, 4, 0}, 1));
  EXPECT_FLOAT_EQ(a.radius, 3.0f);
  EXPECT_FLOAT_EQ(a.centre.y, 2.0f);
  // Centres all but equal: both still inside.
  SHAPE_SPHERE::enclosing(out, SHAPE_SPHERE({0, 0, 0}, 1), SHAPE_SPHERE({0.00005f, 0, 0}, 1.00001f));
  EXPECT_GE(out.radius, 1.00001f + 0.00005f - 1e-7f);
}

TEST(ShapeSphere, BoundingSphereHoldsEveryPoint) {
  SHAPE_SPHERE s;
  const POINT_3D pair[] = {{-2, 0, 0}, {2, 0, 0}, {0, 1, 0}};
  bounding_sphere_of_points(s, pair, 3);
  EXPECT_EQ(s.centre.x, 0.0f);
  EXPECT_EQ(s.radius, 2.0f);  // the x pair is widest and already holds (0, 1, 0)
  EXPECT_EQ(s.radius_sq, 4.0f);
  const POINT_3D one[] = {{3, 4, 5}};
  bounding_sphere_of_points(s, one, 1);
  EXPECT_EQ(s.centre.y, 4.0f);
  EXPECT_EQ(s.radius, 0.0f);
  bounding_sphere_of_points(s, one, 0);
  EXPECT_EQ(s.radius, 0.0f);

  std::mt19937 random(5u);
  std::uniform_real_distribution<float> place(-10.0f, 10.0f);
  for (int n = 0; n < 200; ++n) {
    std::vector<POINT_3D> points(1 + n % 40);
    for (POINT_3D& p : points) p = POINT_3D{place(random), place(random) * 0.3f, place(random)};
    bounding_sphere_of_points(s, points.data(), static_cast<int32_t>(points.size()));
    for (const POINT_3D& p : points) {
      const float dx = p.x - s.centre.x, dy = p.y - s.centre.y, dz = p.z - s.centre.z;
      ASSERT_LE(std::sqrt(dx * dx + dy * dy + dz * dz), s.radius * 1.0001f + 1e-4f) << n;
    }
  }
}

TEST(ShapeFrustum, PlanesFromTheMatrix) {
  // The identity gives the clip box: -1 <= x, y <= 1 and 0 <= z <= 1.
  const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  const SHAPE_FRUSTUM f(identity);
  EXPECT_EQ(f.kind, SHAPE_KIND_FRUSTUM);
  const float expected[6][4] = {{1, 0, 0, 1}, {-1, 0, 0, 1}, {0, -1, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 0}, {0, 0, -1, 1}};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(f.planes[i].a, expected[i][0]) << i;
    EXPECT_EQ(f.planes[i].b, expected[i][1]) << i;
    EXPECT_EQ(f.planes[i].c, expected[i][2]) << i;
    EXPECT_EQ(f.planes[i].d, expected[i][3]) << i;
  }
  // Normalising divides d as well: x scaled by 2 puts the side planes at 0.5.
  const float scaled[16] = {2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  const SHAPE_FRUSTUM g(scaled);
  EXPECT_FLOAT_EQ(g.planes[FRUSTUM_LEFT].a, 1.0f);
  EXPECT_FLOAT_EQ(g.planes[FRUSTUM_LEFT].d, 0.5f);

  uint32_t crossing = 99;
  EXPECT_EQ(f.test_box(SHAPE_BOX({-0.5f, -0.5f, 0.2f}, {0.5f, 0.5f, 0.8f}), FRUSTUM_ALL_PLANES, crossing), 1);
  EXPECT_EQ(crossing, 0u);
  EXPECT_EQ(f.test_box(SHAPE_BOX({0.5f, -0.5f, 0.2f}, {1.5f, 0.5f, 0.8f}), FRUSTUM_ALL_PLANES, crossing), 1);
  EXPECT_EQ(crossing, 1u << FRUSTUM_RIGHT);
  // Above the top plane: outside with all six planes, and with the top bit.
  const SHAPE_BOX above({-0.5f, 2, 0.2f}, {0.5f, 3, 0.8f});
  EXPECT_EQ(f.test_box(above, FRUSTUM_ALL_PLANES, crossing), 0);
  EXPECT_EQ(f.test_box(above, 1u << FRUSTUM_TOP, crossing), 0);
  // Only the planes in the mask are tested.
  EXPECT_EQ(f.test_box(above, (1u << FRUSTUM_LEFT) | (1u << FRUSTUM_RIGHT), crossing), 1);
  EXPECT_EQ(crossing, 0u);
  // Bits above the six planes are ignored.
  EXPECT_EQ(f.test_box(above, 0xFFFFFFC0u, crossing), 1);

  // A plane with no normal stays as it is instead of dividing by zero.
  const float flat[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
  const SHAPE_FRUSTUM h(flat);
  EXPECT_EQ(h.planes[FRUSTUM_NEAR].d, 0.0f);
  EXPECT_EQ(h.planes[FRUSTUM_FAR].d, 1.0f);
}

TEST(ShapePolygon, ConvexHull) {
  SHAPE_POLYGON p;
  EXPECT_EQ(p.kind, SHAPE_KIND_POLYGON);
  EXPECT_EQ(p.count(), 0);
  // A square and its centre: the corners, from the smallest, clockwise.
  const POINT_2D square[] = {{1, 1}, {0, 0}, {0.5f, 0.5f}, {1, 0}, {0, 1}};
  p.set_convex_hull(square, 5);
  expect_vertices(p, {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
  // Collinear points: the two ends.
  const POINT_2D line[] = {{2, 2}, {0, 0}, {1, 1}, {3, 3}};
  p.set_convex_hull(line, 4);
  expect_vertices(p, {{0, 0}, {3, 3}});
  // Repeated points and points on an edge leave no trace.
  const POINT_2D repeats[] = {{0, 0}, {2, 0}, {2, 0}, {1, 0}, {0, 2}, {0, 0}, {0, 1}};
  p.set_convex_hull(repeats, 7);
  expect_vertices(p, {{0, 0}, {0, 2}, {2, 0}});
  // Two points, one point, none, and a point that is not a number.
  const POINT_2D two[] = {{5, 1}, {4, 2}};
  p.set_convex_hull(two, 2);
  expect_vertices(p, {{4, 2}, {5, 1}});
  p.set_convex_hull(two, 1);
  expect_vertices(p, {{5, 1}});
  p.set_convex_hull(two, 0);
  EXPECT_EQ(p.count(), 0);
  const POINT_2D with_nan[] = {{0, 0}, {std::nanf(""), 1}, {1, 0}, {0, 1}};
  p.set_convex_hull(with_nan, 4);
  expect_vertices(p, {{0, 0}, {0, 1}, {1, 0}});
  // Space points: x and z.
  const POINT_3D space[] = {{0, 9, 0}, {2, -9, 0}, {0, 0, 2}};
  p.set_convex_hull_of_space_points(space, 3);
  expect_vertices(p, {{0, 0}, {0, 2}, {2, 0}});
}

TEST(ShapePolygon, RandomHullsAreClockwiseAndHoldEveryPoint) {
  std::mt19937 random(31u);
  std::uniform_real_distribution<float> place(-5.0f, 5.0f);
  SHAPE_POLYGON p;
  for (int n = 0; n < 300; ++n) {
    std::vector<POINT_2D> points(3 + n % 30);
    // Some on a coarse grid, so that ties and collinear runs occur.
    for (POINT_2D& q : points) {
      q = n % 2 ? POINT_2D{place(random), place(random)} : POINT_2D{std::round(place(random)), std::round(place(random))};
    }
    p.set_convex_hull(points.data(), static_cast<int32_t>(points.size()));
    const int32_t k = p.count();
    ASSERT_GE(k, 1);
    for (int32_t i = 1; i < k; ++i) ASSERT_FALSE(ground_point_less(*p.vertex(i), *p.vertex(0))) << n;
    if (k < 3) continue;
    for (int32_t i = 0; i < k; ++i) {
      const POINT_2D& a = *p.vertex(i);
      const POINT_2D& b = *p.vertex((i + 1) % k);
      ASSERT_EQ(ground_turn(a, b, *p.vertex((i + 2) % k)), 2) << n << " at " << i;
      for (const POINT_2D& q : points) ASSERT_NE(ground_turn(a, b, q), 1) << n;
    }
  }
}

TEST(ShapePolygon, BoundsAreCachedUntilTheVerticesChange) {
  SHAPE_POLYGON p;
  const POINT_2D tri[] = {{0, 0}, {4, 1}, {1, 3}};
  p.set_vertices(tri, 3);
  EXPECT_EQ(p.bounds().maximum.x, 4.0f);
  EXPECT_EQ(p.bounds().maximum.y, 3.0f);
  EXPECT_EQ(p.bounds().kind, SHAPE_KIND_RECT);
  // Writing through vertex() is not a change the polygon sees: the cached
  // rectangle stays until the next set.
  p.vertex(1)->x = 10.0f;
  EXPECT_EQ(p.bounds().maximum.x, 4.0f);
  p.set_vertices(tri, 2);
  EXPECT_EQ(p.bounds().maximum.y, 1.0f);
  EXPECT_EQ(p.count(), 2);
}

TEST(ShapePolygon, ContainsAndTransform) {
  SHAPE_POLYGON p;
  EXPECT_FALSE(p.contains({0, 0, 0}));  // no vertices
  const POINT_2D square[] = {{0, 0}, {0, 2}, {2, 2}, {2, 0}};
  p.set_vertices(square, 4);
  struct CASE {
    POINT_3D point;
    bool inside;
  };
  const CASE cases[] = {
      {{1, 99, 1}, true},    // y is ignored
      {{1, 0, 0}, true},     // lower edge
      {{1, 0, 2}, false},    // upper edge
      {{0, 0, 1}, true},     // left edge: the crossing is not to the right of x
      {{2, 0, 1}, false},    // right edge
      {{3, 0, 1}, false},
      {{1, 0, -0.001f}, false},
  };
  for (const CASE& c : cases) EXPECT_EQ(p.contains(c.point), c.inside) << c.point.x << "," << c.point.z;

  // A quarter turn about y and a move by (10, _, 20): (x, 0, y) becomes
  // (y + 10, 0, -x + 20).
  const float m[16] = {0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 10, 5, 20, 1};
  SHAPE_POLYGON moved;
  moved.transformed_from(p, m);
  ASSERT_EQ(moved.count(), 4);
  EXPECT_EQ(moved.vertex(1)->x, 12.0f);
  EXPECT_EQ(moved.vertex(1)->y, 20.0f);
  EXPECT_EQ(moved.vertex(3)->x, 10.0f);
  EXPECT_EQ(moved.vertex(3)->y, 18.0f);
  EXPECT_EQ(moved.bounds().minimum.y, 18.0f);
  EXPECT_TRUE(moved.contains({11, 0, 19}));
  moved.transformed_from(moved, m);  // in place
  EXPECT_EQ(moved.vertex(1)->x, 30.0f);
  EXPECT_EQ(moved.vertex(1)->y, 8.0f);
}

TEST(ShapePolygon, GroundTurn) {
  EXPECT_EQ(ground_turn({0, 0}, {1, 0}, {1, 1}), 1);
  EXPECT_EQ(ground_turn({0, 0}, {1, 0}, {2, 0}), 0);
  EXPECT_EQ(ground_turn({0, 0}, {1, 0}, {1, -1}), 2);
  EXPECT_TRUE(ground_turn_is_clockwise({0, 0}, {0, 1}, {1, 1}));
  EXPECT_TRUE(ground_point_less({0, 5}, {1, 0}));
  EXPECT_TRUE(ground_point_less({1, 0}, {1, 0.5f}));
  EXPECT_FALSE(ground_point_less({1, 0}, {1, 0}));
}
