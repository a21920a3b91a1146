// Quadrilaterals: derived fields, the strict inside test, overlaps and the
// distance tests, checked on tables of cases and, for rectangles in random
// positions and turns, against a brute-force distance over the edges.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "game/util/geometry/quadrilateral.h"

namespace {

// Rectangle around (cx, cy) with half-sizes u along the turned x axis and v
// along the turned y axis; corners in the documented order (clockwise).
QUAD_2D rect(float cx, float cy, float u, float v, float angle = 0.0f) {
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  auto at = [&](float a, float b) { return POINT_2D{cx + a * c - b * s, cy + a * s + b * c}; };
  return QUAD_2D(at(-u, v), at(u, v), at(u, -v), at(-u, -v));
}

// Reverse winding of the same figure.
QUAD_2D reversed(const QUAD_2D& q) { return QUAD_2D(q.corner(0), q.corner(3), q.corner(2), q.corner(1)); }

float edge_gap_sq(const QUAD_2D& a, const QUAD_2D& b) {
  float best = 1e30f;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      const float d = a.edge(i).distance_sq(b.edge(j));
      if (d < best) best = d;
    }
  }
  return best;
}

}  // namespace

TEST(Quadrilateral, SetComputesTheDerivedFields) {
  const QUAD_2D q = rect(3, -1, 2, 1);
  EXPECT_EQ(q.width(), 4.0f);
  EXPECT_EQ(q.depth(), 2.0f);
  EXPECT_EQ(q.centre().x, 3.0f);
  EXPECT_EQ(q.centre().y, -1.0f);
  EXPECT_EQ(q.inner_radius(), 1.0f);
  EXPECT_FLOAT_EQ(q.outer_radius(), std::sqrt(20.0f) * 0.5f);
  EXPECT_EQ(q.corner(0).x, 1.0f);  // (-u, +v)
  EXPECT_EQ(q.corner(0).y, 0.0f);
  EXPECT_EQ(q.corner(2).x, 5.0f);  // (+u, -v)
  EXPECT_EQ(q.corner(2).y, -2.0f);
  QUAD_2D z = q;
  z.clear();
  EXPECT_EQ(z.width() + z.depth() + z.outer_radius() + z.corner(1).x + z.centre().y, 0.0f);
}

TEST(Quadrilateral, StrictInsideTestInEitherWinding) {
  const QUAD_2D q = rect(0, 0, 2, 1);
  struct CASE {
    POINT_2D p;
    bool inside;
  };
  const CASE cases[] = {{{0, 0}, true},      {{1.9f, 0.9f}, true}, {{2, 0}, false},  // on an edge
                        {{2, 1}, false},     // a corner
                        {{0, -1}, false},    {{3, 0}, false},      {{-2.5f, 0.5f}, false}};
  for (const CASE& c : cases) {
    EXPECT_EQ(q.contains(c.p), c.inside) << c.p.x << "," << c.p.y;
    EXPECT_EQ(reversed(q).contains(c.p), c.inside);
  }
  // Margin: the figure rebuilt around its centre with both half-sizes grown.
  EXPECT_TRUE(q.contains_with_margin({2.4f, 1.4f}, 0.5f));
  EXPECT_FALSE(q.contains_with_margin({2.5f, 0}, 0.5f));  // on the grown edge
  EXPECT_FALSE(q.contains_with_margin({1.6f, 0}, -0.5f));
  EXPECT_TRUE(q.contains_with_margin({1.4f, 0}, -0.5f));
  // Turned 30 degrees: the margin follows the sides.
  const QUAD_2D t = rect(0, 0, 2, 1, 0.5235988f);
  const POINT_2D along{std::cos(0.5235988f) * 2.3f, std::sin(0.5235988f) * 2.3f};
  EXPECT_FALSE(t.contains(along));
  EXPECT_TRUE(t.contains_with_margin(along, 0.5f));
}

TEST(Quadrilateral, ZeroLengthSidesStayFinite) {
  // All four corners at one point: the margin square is taken on x and y.
  const QUAD_2D dot({1, 1}, {1, 1}, {1, 1}, {1, 1});
  EXPECT_TRUE(dot.contains_with_margin({1.5f, 1.5f}, 1.0f));
  EXPECT_FALSE(dot.contains_with_margin({2.5f, 1.0f}, 1.0f));
  // A flat quadrilateral (side 0-3 of no length) keeps its width direction.
  const QUAD_2D flat({0, 0}, {4, 0}, {4, 0}, {0, 0});
  EXPECT_TRUE(flat.contains_with_margin({3.9f, 0.5f}, 1.0f));
  QUAD_2D grown = dot;
  grown.enclose(rect(3, 1, 1, 1));
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(std::isfinite(grown.corner(i).x));
    EXPECT_TRUE(std::isfinite(grown.corner(i).y));
  }
  EXPECT_FLOAT_EQ(grown.width(), 3.0f);
  EXPECT_FLOAT_EQ(grown.depth(), 2.0f);
}

TEST(Quadrilateral, OverlapsQuadrilateralsAndSegments) {
  const QUAD_2D a = rect(0, 0, 2, 1);
  struct CASE {
    QUAD_2D b;
    bool overlap;
  };
  const CASE cases[] = {
      {rect(4, 0, 2, 1), true},          // shares the right edge
      {rect(4, 2, 2, 1), true},          // shares only a corner
      {rect(0, 0, 0.5f, 0.5f), true},    // wholly inside: the corner test
      {rect(0, 0, 5, 5), true},          // wholly around
      {rect(0, 0, 0.5f, 3), true},       // a cross: edges cross, no corner inside
      {rect(0, 3, 2, 1), false},         // a gap of 1 above
      {rect(5, 0, 1, 1, 0.785398f), false},
  };
  for (const CASE& c : cases) {
    EXPECT_EQ(a.overlaps(c.b), c.overlap) << c.b.centre().x << "," << c.b.centre().y;
    EXPECT_EQ(c.b.overlaps(a), c.overlap);
    EXPECT_EQ(reversed(a).overlaps(c.b), c.overlap);
  }
  EXPECT_TRUE(a.overlaps_segment(LINE_SEGMENT_2D({-0.5f, 0}, {0.5f, 0})));  // inside
  EXPECT_TRUE(a.overlaps_segment(LINE_SEGMENT_2D({0, -3}, {0, 3})));        // through
  EXPECT_TRUE(a.overlaps_segment(LINE_SEGMENT_2D({2, 3}, {2, 1})));         // ends on a corner
  EXPECT_FALSE(a.overlaps_segment(LINE_SEGMENT_2D({3, -3}, {3, 3})));
}

TEST(Quadrilateral, DistanceTests) {
  const QUAD_2D a = rect(0, 0, 1, 1);
  struct CASE {
    QUAD_2D b;
    float distance_sq;
  };
  const CASE cases[] = {
      {rect(0.5f, 0.5f, 1, 1), 0.0f},                   // overlapping
      {rect(0, 0, 0.25f, 0.25f), 0.0f},                 // inside
      {rect(5, 0, 1, 1), 9.0f},                         // side by side, gap 3
      {rect(4, 4, 1, 1), 8.0f},                         // corner to corner, gap (2, 2)
      {rect(1 + 2 + std::sqrt(2.0f), 0, 1, 1, 0.785398f), 4.0f},  // a diamond's tip 2 from the right edge
      {rect(0, 4, 10, 1), 4.0f},                        // a long bar above: edge to edge
  };
  for (const CASE& c : cases) {
    EXPECT_NEAR(a.distance_sq(c.b), c.distance_sq, 1e-4f) << c.b.centre().x << "," << c.b.centre().y;
    EXPECT_NEAR(c.b.distance_sq(a), c.distance_sq, 1e-4f);
    const float gap = std::sqrt(c.distance_sq);
    EXPECT_FALSE(a.within_distance(c.b, gap * 0.9f) && c.distance_sq > 0.0f);
    EXPECT_TRUE(a.within_distance(c.b, gap * 1.1f + 0.001f));
  }
  // r = 0: disjoint is false; inner circles overlapping is true outright.
  EXPECT_FALSE(a.within_distance(rect(5, 0, 1, 1), 0.0f));
  EXPECT_TRUE(a.within_distance(rect(1.5f, 0, 1, 1), 0.0f));

  // Segments and points: measured to the edges, so inside is not zero.
  EXPECT_FLOAT_EQ(a.segment_distance_sq(LINE_SEGMENT_2D({-0.5f, 0}, {0.5f, 0})), 0.25f);
  EXPECT_EQ(a.segment_distance_sq(LINE_SEGMENT_2D({0, 0}, {3, 0})), 0.0f);
  EXPECT_FLOAT_EQ(a.segment_distance_sq(LINE_SEGMENT_2D({3, -5}, {3, 5})), 4.0f);
  EXPECT_FLOAT_EQ(a.point_edge_distance_sq({0.5f, 0}), 0.25f);
  EXPECT_FLOAT_EQ(a.point_edge_distance_sq({3, 3}), 8.0f);
}

TEST(Quadrilateral, RandomRectanglesMatchTheEdgeDistance) {
  std::mt19937 random(20240611u);
  std::uniform_real_distribution<float> position(-6.0f, 6.0f);
  std::uniform_real_distribution<float> size(0.2f, 3.0f);
  std::uniform_real_distribution<float> turn(-3.14159f, 3.14159f);
  for (int n = 0; n < 2000; ++n) {
    const QUAD_2D a = rect(position(random), position(random), size(random), size(random), turn(random));
    const QUAD_2D b = rect(position(random), position(random), size(random), size(random), turn(random));
    // Overlap: a crossing edge, or one figure inside the other.
    const bool brute_overlap = edge_gap_sq(a, b) == 0.0f || a.contains(b.corner(0)) || b.contains(a.corner(0));
    ASSERT_EQ(a.overlaps(b), brute_overlap) << n;
    const float expected = brute_overlap ? 0.0f : edge_gap_sq(a, b);
    const float got = a.distance_sq(b);
    ASSERT_NEAR(got, expected, 1e-3f * (1.0f + expected)) << n;
    if (expected > 0.01f) {
      const float gap = std::sqrt(expected);
      ASSERT_FALSE(a.within_distance(b, gap * 0.99f)) << n;
      ASSERT_TRUE(a.within_distance(b, gap * 1.01f)) << n;
    }
  }
}

TEST(Quadrilateral, MoveTurnAndEnclose) {
  QUAD_2D q = rect(3, 1, 1, 0.5f);
  q.translate({1, -1});
  EXPECT_EQ(q.centre().x, 4.0f);
  EXPECT_EQ(q.centre().y, 0.0f);
  EXPECT_EQ(q.corner(0).x, 3.0f);

  // A half turn about the origin mirrors the centre; the sizes stay.
  QUAD_2D h = rect(3, 1, 1, 0.5f);
  h.rotate(3.14159265f);
  EXPECT_NEAR(h.centre().x, -3.0f, 1e-5f);
  EXPECT_NEAR(h.centre().y, -1.0f, 1e-5f);
  EXPECT_EQ(h.width(), 2.0f);
  // A quarter turn takes bearing 0 (+y) to bearing a quarter (+x).
  QUAD_2D r = rect(0, 1, 0.5f, 0.5f);
  r.rotate(1.5707964f);
  EXPECT_NEAR(r.centre().x, 1.0f, 1e-6f);
  EXPECT_NEAR(r.centre().y, 0.0f, 1e-6f);

  // Enclosing itself changes nothing beyond rounding.
  const QUAD_2D t = rect(2, -1, 1.5f, 0.75f, 0.3f);
  QUAD_2D e = t;
  e.enclose(t);
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(e.corner(i).x, t.corner(i).x, 1e-5f);
    EXPECT_NEAR(e.corner(i).y, t.corner(i).y, 1e-5f);
  }
  // Two squares side by side: the bar over both, in this one's orientation.
  QUAD_2D bar = rect(0, 0, 1, 1);
  bar.enclose(rect(4, 0.5f, 1, 1));
  EXPECT_FLOAT_EQ(bar.corner(0).x, -1.0f);
  EXPECT_FLOAT_EQ(bar.corner(0).y, 1.5f);
  EXPECT_FLOAT_EQ(bar.corner(2).x, 5.0f);
  EXPECT_FLOAT_EQ(bar.corner(2).y, -1.0f);
  EXPECT_FLOAT_EQ(bar.width(), 6.0f);
  EXPECT_FLOAT_EQ(bar.depth(), 2.5f);
}
