// Plane boxes, line segments and the point array: tables of cases for the
// containment, crossing, projection, distance and clipping tests, including
// the inclusive and exact-comparison corners that callers rely on.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <vector>

#include "game/util/geometry/axis_box.h"
#include "game/util/geometry/line_segment.h"
#include "game/util/geometry/point_array.h"
#include "game/util/sync_checksum.h"

namespace {

LINE_SEGMENT_2D seg(float x0, float y0, float x1, float y1) { return LINE_SEGMENT_2D({x0, y0}, {x1, y1}); }

// Box {min_x, max_y, max_x, min_y}.
AXIS_BOX_2D box(float min_x, float max_y, float max_x, float min_y) { return AXIS_BOX_2D{min_x, max_y, max_x, min_y}; }

std::vector<POINT_2D> points_of(const POINT_ARRAY& a) { return std::vector<POINT_2D>(a.data(), a.data() + a.count()); }

void expect_points(const POINT_ARRAY& a, const std::vector<POINT_2D>& expected) {
  ASSERT_EQ(a.count(), expected.size());
  for (uint32_t i = 0; i < a.count(); ++i) {
    EXPECT_FLOAT_EQ(a[i].x, expected[i].x) << "point " << i;
    EXPECT_FLOAT_EQ(a[i].y, expected[i].y) << "point " << i;
  }
}

}  // namespace

TEST(AxisBox, ContainsCountsEdgesAndCorners) {
  const AXIS_BOX_2D b = box(0, 2, 4, 0);
  struct CASE {
    POINT_2D p;
    bool inside;
  };
  const CASE cases[] = {{{1, 1}, true}, {{0, 1}, true},   {{4, 2}, true},     {{0, 0}, true},
                        {{2, 2}, true}, {{4.0001f, 1}, false}, {{2, -0.0001f}, false}, {{-1, 3}, false}};
  for (const CASE& c : cases) EXPECT_EQ(b.contains(c.p), c.inside) << c.p.x << "," << c.p.y;
}

TEST(AxisBox, OverlapIsInclusiveAndSymmetric) {
  const AXIS_BOX_2D a = box(0, 2, 4, 0);
  struct CASE {
    AXIS_BOX_2D other;
    bool overlap;
  };
  const CASE cases[] = {
      {box(1, 1.5f, 2, 0.5f), true},   // wholly inside
      {box(4, 2, 6, 0), true},          // shares the right edge
      {box(4, 4, 6, 2), true},          // shares only a corner
      {box(1, 5, 2, -3), true},         // a cross: no corner of either inside the other
      {box(-10, 10, 10, -10), true},    // wholly around
      {box(4.5f, 2, 6, 0), false},      // apart on x
      {box(0, 5, 4, 2.001f), false},    // apart on y
      {box(5, 5, 6, 3), false},         // apart on both
  };
  for (const CASE& c : cases) {
    EXPECT_EQ(a.overlaps(c.other), c.overlap) << c.other.min_x << "," << c.other.max_y;
    EXPECT_EQ(c.other.overlaps(a), c.overlap);
  }
}

TEST(AxisBox, SegmentAcrossAnEdge) {
  const AXIS_BOX_2D b = box(0, 2, 4, 0);
  struct CASE {
    LINE_SEGMENT_2D s;
    bool crosses;
  };
  const CASE cases[] = {
      {seg(1, 1, 1, 3), true},      // out through the top
      {seg(1, -1, 1, 1), true},     // in through the bottom
      {seg(-1, 1, 1, 1), true},     // horizontal, through the left edge only
      {seg(3, 1, 5, 1), true},      // horizontal, through the right edge only
      {seg(-1, -1, 5, 3), true},    // clean through
      {seg(1, 0.5f, 3, 1.5f), false},  // wholly inside
      {seg(5, -1, 6, 3), false},    // wholly outside
      {seg(-2, 3, 6, 3), false},    // parallel above
      {seg(-1, 1.5f, 1.5f, 4), false},  // misses past the top-left corner
      {seg(4, -1, 4, 3), true},     // along the right edge: meets top and bottom at x = 4
  };
  for (const CASE& c : cases) {
    EXPECT_EQ(b.segment_crosses_edge(c.s), c.crosses) << c.s.start.x << "," << c.s.start.y << " " << c.s.end.x
                                                        << "," << c.s.end.y;
  }
}

TEST(AxisBox, BuildUniteCornerGrowAndChecksum) {
  AXIS_BOX_2D b;
  b.construct_around({1, 2}, 0.5f);
  EXPECT_EQ(b.min_x, 0.5f);
  EXPECT_EQ(b.max_y, 2.5f);
  EXPECT_EQ(b.max_x, 1.5f);
  EXPECT_EQ(b.min_y, 1.5f);

  b.from_segment(seg(3, -1, -2, 4));
  EXPECT_EQ(b.min_x, -2.0f);
  EXPECT_EQ(b.max_y, 4.0f);
  EXPECT_EQ(b.max_x, 3.0f);
  EXPECT_EQ(b.min_y, -1.0f);

  AXIS_BOX_2D u = box(0, 1, 1, 0);
  u.unite(box(-1, 0.5f, 0.5f, -3), u);  // out is the object itself
  EXPECT_EQ(u.min_x, -1.0f);
  EXPECT_EQ(u.max_y, 1.0f);
  EXPECT_EQ(u.max_x, 1.0f);
  EXPECT_EQ(u.min_y, -3.0f);

  const AXIS_BOX_2D c = box(0, 2, 4, 0);
  const POINT_2D expected[] = {{0, 2}, {4, 2}, {0, 0}, {4, 0}};
  for (int i = 0; i < 4; ++i) {
    POINT_2D p;
    c.corner(i, p);
    EXPECT_EQ(p.x, expected[i].x);
    EXPECT_EQ(p.y, expected[i].y);
  }
  for (const int index : {4, -1, 100}) {
    POINT_2D p;
    c.corner(index, p);
    EXPECT_EQ(p.x, 2.0f);
    EXPECT_EQ(p.y, 1.0f);
  }

  AXIS_BOX_2D g = box(0, 2, 4, 0);
  g.grow(1);
  EXPECT_EQ(g.min_x, -1.0f);
  EXPECT_EQ(g.max_y, 3.0f);
  g.grow(-1.5f);
  EXPECT_EQ(g.max_x, 3.5f);
  EXPECT_EQ(g.min_y, 0.5f);

  // The fields fold in their stored order, by bit pattern.
  const AXIS_BOX_2D k = box(1, 2, 3, 4);
  const uint32_t expected_sum =
      sync_checksum_mix2(sync_checksum_mix2(0, 0x3F800000u, 0x40000000u), 0x40400000u, 0x40800000u);
  EXPECT_EQ(k.checksum(), expected_sum);
  EXPECT_NE(box(2, 1, 3, 4).checksum(), expected_sum);

  AXIS_BOX_2D z = box(1, 2, 3, 4);
  z.clear();
  EXPECT_EQ(z.min_x + z.max_y + z.max_x + z.min_y, 0.0f);
}

TEST(LineSegment, CrossingTestsAreInclusiveAndParallelNeverCrosses) {
  struct CASE {
    LINE_SEGMENT_2D a, b;
    bool crosses;
  };
  const CASE cases[] = {
      {seg(0, 0, 2, 2), seg(0, 2, 2, 0), true},    // an X
      {seg(0, 0, 2, 0), seg(1, 0, 1, 5), true},    // b starts on a
      {seg(0, 0, 2, 0), seg(2, 0, 3, 4), true},    // end on end
      {seg(0, 0, 2, 0), seg(0, 1, 2, 1), false},   // parallel
      {seg(0, 0, 2, 0), seg(1, 0, 3, 0), false},   // collinear and overlapping
      {seg(0, 0, 2, 0), seg(3, -1, 3, 1), false},  // a's line crosses b, beyond a's end
      {seg(0, 0, 2, 0), seg(1, 1, 1, 3), false},   // b's line crosses a, beyond b's start
  };
  for (const CASE& c : cases) {
    EXPECT_EQ(c.a.crosses(c.b), c.crosses);
    EXPECT_EQ(c.b.crosses(c.a), c.crosses);
  }
}

TEST(LineSegment, ParametersAreWrittenAsDocumented) {
  const LINE_SEGMENT_2D a = seg(0, 0, 2, 0);
  float t = -7.0f;
  // Parallel: nothing written anywhere.
  EXPECT_FALSE(a.intersection_param(seg(0, 1, 2, 1), t));
  EXPECT_FALSE(a.intersects(seg(0, 1, 2, 1), t));
  EXPECT_EQ(t, -7.0f);

  // b's line meets a's line at x = 3 (t = 1.5 on a), inside b.
  const LINE_SEGMENT_2D b = seg(3, -1, 3, 1);
  EXPECT_TRUE(a.intersection_param(b, t));
  EXPECT_EQ(t, 1.5f);
  t = 0.0f;
  EXPECT_FALSE(a.intersects(b, t));  // written although false
  EXPECT_EQ(t, 1.5f);
  t = 0.0f;
  EXPECT_FALSE(a.crossing_param_on_self(b, t));
  EXPECT_EQ(t, 1.5f);
  EXPECT_TRUE(a.line_crosses(b, t));  // only b's range is tested

  // The other way round: inside a, beyond b's end.
  const LINE_SEGMENT_2D c = seg(1, 1, 1, 3);
  EXPECT_TRUE(a.crossing_param_on_self(c, t));
  EXPECT_EQ(t, 0.5f);
  EXPECT_FALSE(a.line_crosses(c, t));
  EXPECT_EQ(t, 0.5f);
}

TEST(LineSegment, PointDirectionAndProjection) {
  const LINE_SEGMENT_2D s = seg(1, 1, 5, 4);
  const POINT_2D p = s.point_at(-0.5f);
  EXPECT_EQ(p.x, -1.0f);
  EXPECT_EQ(p.y, -0.5f);
  POINT_2D d;
  s.unit_direction(d);
  EXPECT_FLOAT_EQ(d.x, 0.8f);
  EXPECT_FLOAT_EQ(d.y, 0.6f);
  EXPECT_FALSE(s.is_degenerate());
  EXPECT_TRUE(seg(2, 3, 2, 3).is_degenerate());
  EXPECT_FALSE(seg(2, 3, 2, 3.0000005f).is_degenerate());

  const LINE_SEGMENT_2D h = seg(0, 0, 4, 0);
  struct CASE {
    POINT_2D point;
    float clamped, unclamped;
  };
  const CASE cases[] = {{{1, 5}, 0.25f, 0.25f}, {{-2, 1}, 0.0f, -0.5f}, {{6, -3}, 1.0f, 1.5f}};
  for (const CASE& c : cases) {
    EXPECT_FLOAT_EQ(h.param_of(c.point), c.unclamped);
    EXPECT_FLOAT_EQ(h.project_param(c.point, false), c.clamped);
    EXPECT_FLOAT_EQ(h.project_param(c.point, true), c.unclamped);
    POINT_2D foot;
    h.closest_point(foot, c.point, false);
    EXPECT_FLOAT_EQ(foot.x, c.clamped * 4.0f);
    EXPECT_EQ(foot.y, 0.0f);
    h.closest_point(foot, c.point, true);
    EXPECT_FLOAT_EQ(foot.x, c.unclamped * 4.0f);
  }

  // Shorter than 0.00005 on both axes: 0 unless unclamped, then the raw t.
  const LINE_SEGMENT_2D tiny = seg(0, 0, 0.00004f, 0);
  EXPECT_EQ(tiny.project_param({1, 0}, false), 0.0f);
  EXPECT_NEAR(tiny.project_param({1, 0}, true), 25000.0f, 1.0f);
  // An exact point: no crossing of the perpendicular, 0 either way; the
  // closest point is the start.
  const LINE_SEGMENT_2D dot = seg(2, 2, 2, 2);
  EXPECT_EQ(dot.project_param({5, 5}, true), 0.0f);
  POINT_2D foot;
  dot.closest_point(foot, {5, 5}, false);
  EXPECT_EQ(foot.x, 2.0f);
  EXPECT_EQ(foot.y, 2.0f);
}

TEST(LineSegment, DistancesBetweenSegments) {
  struct CASE {
    LINE_SEGMENT_2D a, b;
    float distance_sq;
  };
  const CASE cases[] = {
      {seg(0, 0, 2, 2), seg(0, 2, 2, 0), 0.0f},   // crossing
      {seg(0, 0, 2, 0), seg(2, 0, 4, 3), 0.0f},   // touching at an end point
      {seg(0, 0, 4, 0), seg(1, 2, 3, 2), 4.0f},   // parallel, overlapping in x
      {seg(0, 0, 1, 0), seg(4, 4, 4, 8), 25.0f},  // end to end
      {seg(0, 0, 4, 0), seg(2, 3, 2, 3), 9.0f},   // other is a point
      {seg(2, 3, 2, 3), seg(0, 0, 4, 0), 9.0f},   // this is a point
      {seg(1, 1, 1, 1), seg(4, 5, 4, 5), 25.0f},  // both points
      {seg(0, 0, 4, 0), seg(5, 1, 6, 5), 2.0f},   // nearest: a's end to b's start
  };
  for (const CASE& c : cases) {
    EXPECT_FLOAT_EQ(c.a.distance_sq(c.b), c.distance_sq);
    POINT_2D out;
    EXPECT_FLOAT_EQ(c.a.closest_approach(c.b, out), c.distance_sq);
  }
}

TEST(LineSegment, ClosestApproachPoints) {
  POINT_2D out;
  // Crossing: the crossing point.
  EXPECT_EQ(seg(0, 0, 2, 2).closest_approach(seg(0, 2, 2, 0), out), 0.0f);
  EXPECT_FLOAT_EQ(out.x, 1.0f);
  EXPECT_FLOAT_EQ(out.y, 1.0f);
  // Equal pairs: this start (and its foot (0, 2)) comes first and stays.
  EXPECT_EQ(seg(0, 0, 4, 0).closest_approach(seg(0, 2, 4, 2), out), 4.0f);
  EXPECT_EQ(out.x, 0.0f);
  EXPECT_EQ(out.y, 1.0f);
  // One point: the midpoint between it and its foot on the other.
  EXPECT_EQ(seg(0, 0, 4, 0).closest_approach(seg(3, 2, 3, 2), out), 4.0f);
  EXPECT_EQ(out.x, 3.0f);
  EXPECT_EQ(out.y, 1.0f);
  // Two points: this one's position (the midpoint of its equal ends).
  EXPECT_EQ(seg(1, 1, 1, 1).closest_approach(seg(4, 5, 4, 5), out), 25.0f);
  EXPECT_EQ(out.x, 1.0f);
  EXPECT_EQ(out.y, 1.0f);
  // The larger end distance of this segment onto the other.
  EXPECT_EQ(seg(0, 1, 4, 3).max_end_distance_sq(seg(0, 0, 4, 0)), 9.0f);
  EXPECT_EQ(seg(0, 1, 4, 3).max_end_distance_sq(seg(2, 0, 2, 0)), 13.0f);
}

TEST(LineSegment, CircleParameters) {
  float t1 = 0.0f;
  float t2 = 0.0f;
  // Through the centre: the larger parameter first; not clamped.
  ASSERT_TRUE(seg(0, 0, 4, 0).circle_params(t1, t2, {2, 0}, 1));
  EXPECT_FLOAT_EQ(t1, 0.75f);
  EXPECT_FLOAT_EQ(t2, 0.25f);
  ASSERT_TRUE(seg(0, 0, 1, 0).circle_params(t1, t2, {5, 0}, 1));
  EXPECT_FLOAT_EQ(t1, 6.0f);
  EXPECT_FLOAT_EQ(t2, 4.0f);
  // Tangent: one parameter twice.
  ASSERT_TRUE(seg(0, 1, 4, 1).circle_params(t1, t2, {2, 0}, 1));
  EXPECT_FLOAT_EQ(t1, 0.5f);
  EXPECT_FLOAT_EQ(t2, 0.5f);
  EXPECT_FALSE(seg(0, 2, 4, 2).circle_params(t1, t2, {2, 0}, 1));
}

TEST(LineSegment, SideTestAndClippingASegment) {
  // Along +y: the flag set keeps the right (+x), clear keeps the left.
  const LINE_SEGMENT_2D line = seg(0, 0, 0, 1);
  EXPECT_TRUE(line.side_test(line.side_normal(true), {1, 5}));
  EXPECT_FALSE(line.side_test(line.side_normal(true), {0, 5}));  // on the line is outside
  EXPECT_TRUE(line.side_test(line.side_normal(false), {-1, -5}));

  LINE_SEGMENT_2D s = seg(1, 1, 2, 3);
  EXPECT_TRUE(line.clip_to_side(s, true));  // both in: unchanged
  EXPECT_EQ(s.end.x, 2.0f);
  s = seg(-1, 1, -2, 3);
  EXPECT_FALSE(line.clip_to_side(s, true));  // both out: unchanged
  EXPECT_EQ(s.start.x, -1.0f);
  s = seg(-2, 0, 2, 4);
  EXPECT_TRUE(line.clip_to_side(s, true));  // start outside moves to the line
  EXPECT_FLOAT_EQ(s.start.x, 0.0f);
  EXPECT_FLOAT_EQ(s.start.y, 2.0f);
  EXPECT_EQ(s.end.x, 2.0f);
  s = seg(-2, 0, 2, 4);
  EXPECT_TRUE(line.clip_to_side(s, false));  // the left side keeps the start
  EXPECT_EQ(s.start.x, -2.0f);
  EXPECT_FLOAT_EQ(s.end.x, 0.0f);
  EXPECT_FLOAT_EQ(s.end.y, 2.0f);
  // A line of no length has no inside at all.
  s = seg(-2, 0, 2, 4);
  EXPECT_FALSE(seg(1, 1, 1, 1).clip_to_side(s, true));
}

TEST(LineSegment, ClippingAPolygon) {
  const LINE_SEGMENT_2D line = seg(0, 0, 0, 1);
  POINT_ARRAY square;
  for (const POINT_2D p : {POINT_2D{-1, -1}, POINT_2D{1, -1}, POINT_2D{1, 1}, POINT_2D{-1, 1}}) square.append(p);
  POINT_ARRAY out;
  line.clip_polygon(square, out, true);
  expect_points(out, {{0, -1}, {1, -1}, {1, 1}, {0, 1}});
  line.clip_polygon(square, out, false);  // the output is emptied first
  expect_points(out, {{0, -1}, {0, 1}, {-1, 1}, {-1, -1}});
  EXPECT_EQ(square.count(), 4u);  // input untouched

  // A vertex on the line is outside: the crossings land on it.
  POINT_ARRAY triangle;
  for (const POINT_2D p : {POINT_2D{0, 0}, POINT_2D{1, 1}, POINT_2D{1, -1}}) triangle.append(p);
  line.clip_polygon(triangle, out, true);
  expect_points(out, {{0, 0}, {1, 1}, {1, -1}, {0, 0}});

  // Wholly outside and empty input give nothing.
  POINT_ARRAY left;
  for (const POINT_2D p : {POINT_2D{-3, 0}, POINT_2D{-2, 1}, POINT_2D{-2, -1}}) left.append(p);
  line.clip_polygon(left, out, true);
  EXPECT_EQ(out.count(), 0u);
  POINT_ARRAY empty;
  line.clip_polygon(empty, out, true);
  EXPECT_EQ(out.count(), 0u);
  // In place would read what it overwrites: refused, nothing changes.
  line.clip_polygon(square, square, true);
  EXPECT_EQ(points_of(square).size(), 4u);
  EXPECT_EQ(square[0].x, -1.0f);
}

TEST(PointArray, GrowsByDoublingAndKeepsItsBlockOnClear) {
  POINT_ARRAY a;
  EXPECT_EQ(a.capacity(), 8u);
  EXPECT_EQ(a.count(), 0u);
  for (int i = 0; i < 8; ++i) ASSERT_TRUE(a.append(POINT_2D{static_cast<float>(i), -static_cast<float>(i)}));
  EXPECT_EQ(a.capacity(), 8u);
  // Appending a point of the full array itself: the point survives the move.
  ASSERT_TRUE(a.append(a[3]));
  EXPECT_EQ(a.capacity(), 16u);
  EXPECT_EQ(a.count(), 9u);
  EXPECT_EQ(a[8].x, 3.0f);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(a[i].y, -static_cast<float>(i));
  const POINT_2D* block = a.data();
  a.clear();
  EXPECT_EQ(a.count(), 0u);
  EXPECT_EQ(a.capacity(), 16u);
  EXPECT_EQ(a.data(), block);

  POINT_ARRAY copy;
  copy.append({1, 2});
  copy = a;
  EXPECT_EQ(copy.count(), 0u);
  a.append({5, 6});
  const POINT_ARRAY second(a);
  ASSERT_EQ(second.count(), 1u);
  EXPECT_EQ(second[0].y, 6.0f);
}
