// Space primitives: the box ray test, the two capsule tests (parallel axes
// included), plane and triangle crossings, the space segment's projection
// and the grid line tracer.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "game/util/geometry/space_primitives.h"

namespace {

std::vector<std::pair<int, int>> cells_of(const GRID_LINE& line) {
  std::vector<std::pair<int, int>> cells;
  for (int32_t i = 0; i < line.count; ++i) cells.emplace_back(line.cells[i].x, line.cells[i].y);
  return cells;
}

}  // namespace

TEST(AxisBox3d, RayHitFindsTheNearestFaceStrictlyInside) {
  const AXIS_BOX_3D box({0, 0, 0}, {2, 2, 2});
  struct CASE {
    POINT_3D origin, direction;
    bool hit;
    POINT_3D point;
  };
  const CASE cases[] = {
      {{-1, 1, 1}, {1, 0, 0}, true, {0, 1, 1}},               // min-x face
      {{1, 5, 1}, {0, -2, 0}, true, {1, 2, 1}},               // max-y face from above
      {{1, 1, 1}, {1, 0, 0}, true, {2, 1, 1}},                // from inside: the exit face
      {{-1, -1, 1}, {1, 1.5f, 0}, true, {0, 0.5f, 1}},        // the nearer of two faces
      {{-1, 1, 1}, {-1, 0, 0}, false, {}},                    // pointing away
      {{-1, 2, 1}, {1, 0, 0}, false, {}},                     // grazing an edge
      {{-1, 1, 1}, {0.00004f, 1, 0}, false, {}},              // x faces skipped: only y faces, outside in x
      {{-1, 1, 1}, {0.00005f, 0, 0}, false, {}},              // parallel to every axis
      {{-60000, 1, 1}, {1, 0, 0}, false, {}},                 // beyond the far limit
  };
  for (const CASE& c : cases) {
    POINT_3D out{-9, -9, -9};
    EXPECT_EQ(box.ray_hit(out, c.origin, c.direction), c.hit) << c.origin.x << "," << c.origin.y;
    if (c.hit) {
      EXPECT_FLOAT_EQ(out.x, c.point.x);
      EXPECT_FLOAT_EQ(out.y, c.point.y);
      EXPECT_FLOAT_EQ(out.z, c.point.z);
    }
  }
}

TEST(Capsule3d, LinesAndSegmentsWithin) {
  float s = -1.0f;
  // Crossing axes 0.5 apart at their middles.
  const CAPSULE_3D a({0, 0, 0}, {2, 0, 0}, 0.3f);
  EXPECT_TRUE(a.lines_within(CAPSULE_3D({1, -1, 0.5f}, {1, 1, 0.5f}, 0.3f), s));
  EXPECT_FLOAT_EQ(s, 0.5f);
  EXPECT_FALSE(a.lines_within(CAPSULE_3D({1, -1, 0.5f}, {1, 1, 0.5f}, 0.2f), s));
  EXPECT_TRUE(a.segments_within(CAPSULE_3D({1, -1, 0.5f}, {1, 1, 0.5f}, 0.3f), s));

  // The lines' closest point at a's start exactly: not strictly inside.
  s = -1.0f;
  EXPECT_FALSE(a.lines_within(CAPSULE_3D({0, -1, 0.1f}, {0, 1, 0.1f}, 0.3f), s));
  EXPECT_EQ(s, 0.0f);
  EXPECT_TRUE(a.segments_within(CAPSULE_3D({0, -1, 0.1f}, {0, 1, 0.1f}, 0.3f), s));

  // The lines meet beyond both segments, but the near ends are close.
  const CAPSULE_3D b({0, 0, 0}, {1, 0, 0}, 0.6f);
  const CAPSULE_3D c({2, 0.5f, 0}, {3, 1.5f, 0}, 0.6f);
  EXPECT_FALSE(b.lines_within(c, s));
  EXPECT_FLOAT_EQ(s, 1.5f);
  EXPECT_TRUE(b.segments_within(c, s));
  EXPECT_FLOAT_EQ(s, 1.0f);
}

TEST(Capsule3d, ParallelAxesUseTheDistanceBetweenTheSegments) {
  float s = -1.0f;
  const CAPSULE_3D a({0, 0, 0}, {2, 0, 0}, 0.3f);
  // Side by side 0.5 apart, overlapping over a's parameters 0.5 to 1.
  const CAPSULE_3D beside({1, 0.5f, 0}, {3, 0.5f, 0}, 0.3f);
  EXPECT_TRUE(a.lines_within(beside, s));
  EXPECT_FLOAT_EQ(s, 0.75f);
  EXPECT_TRUE(a.segments_within(beside, s));
  // Reversed direction: the same.
  EXPECT_TRUE(a.lines_within(CAPSULE_3D({3, 0.5f, 0}, {1, 0.5f, 0}, 0.3f), s));
  // End to end along one line, 1 apart: no shared stretch for the lines test;
  // the segments are 1 apart.
  const CAPSULE_3D ahead({3, 0, 0}, {5, 0, 0}, 0.8f);
  EXPECT_FALSE(a.lines_within(ahead, s));
  EXPECT_TRUE(a.segments_within(ahead, s));
  EXPECT_FLOAT_EQ(s, 1.0f);
  EXPECT_FALSE(a.segments_within(CAPSULE_3D({3, 0, 0}, {5, 0, 0}, 0.6f), s));
  // A capsule of no length is a sphere for the segments test.
  const CAPSULE_3D ball({1, 0.4f, 0}, {1, 0.4f, 0}, 0.2f);
  EXPECT_FALSE(a.lines_within(ball, s));
  EXPECT_EQ(s, 0.0f);
  EXPECT_TRUE(a.segments_within(ball, s));
  EXPECT_FLOAT_EQ(s, 0.5f);
}

TEST(LineSegment3d, PlaneCrossings) {
  const POINT_3D origin{0, 0, 0};
  const POINT_3D up{0, 0, 1};
  POINT_3D out;
  float t = -9.0f;
  EXPECT_TRUE(LINE_SEGMENT_3D({1, 2, -1}, {1, 2, 3}).plane_crossing_param(out, t, origin, up, false));
  EXPECT_FLOAT_EQ(t, 0.25f);
  EXPECT_FLOAT_EQ(out.z, 0.0f);
  // Beyond the segment: the parameter is written, the bounded test fails.
  const LINE_SEGMENT_3D above({0, 0, 1}, {0, 0, 2});
  EXPECT_FALSE(above.plane_crossing_param(out, t, origin, up, false));
  EXPECT_FLOAT_EQ(t, -1.0f);
  EXPECT_TRUE(above.plane_crossing(out, origin, up, true));
  EXPECT_FLOAT_EQ(out.z, 0.0f);
  // In the plane: its start with t = 0; parallel above it: none.
  t = -9.0f;
  EXPECT_TRUE(LINE_SEGMENT_3D({3, 1, 0}, {4, 5, 0.00001f}).plane_crossing_param(out, t, origin, up, false));
  EXPECT_EQ(t, 0.0f);
  EXPECT_EQ(out.x, 3.0f);
  EXPECT_FALSE(LINE_SEGMENT_3D({0, 0, 1}, {5, 0, 1}).plane_crossing(out, origin, up, true));
}

TEST(LineSegment3d, TriangleCrossing) {
  const POINT_3D p{0, 0, 0};
  const POINT_3D q{1, 0, 0};
  const POINT_3D r{0, 1, 0};
  POINT_3D out;
  ASSERT_TRUE(LINE_SEGMENT_3D({0.2f, 0.2f, -1}, {0.2f, 0.2f, 1}).triangle_crossing(out, p, q, r, false, 0.0f));
  EXPECT_FLOAT_EQ(out.x, 0.2f);
  EXPECT_FLOAT_EQ(out.z, 0.0f);
  // Either winding of the corners.
  EXPECT_TRUE(LINE_SEGMENT_3D({0.2f, 0.2f, -1}, {0.2f, 0.2f, 1}).triangle_crossing(out, p, r, q, false, 0.0f));
  // (0.8, 0.8) lies 0.6 / |QR| beyond the long edge: the tolerance is in
  // units of the edge's length (0.6 here).
  const LINE_SEGMENT_3D outside({0.8f, 0.8f, -1}, {0.8f, 0.8f, 1});
  EXPECT_FALSE(outside.triangle_crossing(out, p, q, r, false, 0.59f));
  EXPECT_TRUE(outside.triangle_crossing(out, p, q, r, false, 0.61f));
  // The segment stops short of the plane: only its line crosses.
  const LINE_SEGMENT_3D short_of({0.2f, 0.2f, 1}, {0.2f, 0.2f, 2});
  EXPECT_FALSE(short_of.triangle_crossing(out, p, q, r, false, 0.0f));
  EXPECT_TRUE(short_of.triangle_crossing(out, p, q, r, true, 0.0f));
  // A triangle with no area crosses nothing.
  EXPECT_FALSE(LINE_SEGMENT_3D({0.5f, 0, -1}, {0.5f, 0, 1}).triangle_crossing(out, p, q, {2, 0, 0}, true, 1.0f));
}

TEST(LineSegment3d, ProjectionAndClosestPoint) {
  const LINE_SEGMENT_3D s({0, 0, 0}, {0, 4, 0});
  EXPECT_FLOAT_EQ(s.project_param({3, 1, -2}), 0.25f);
  POINT_3D out;
  EXPECT_FLOAT_EQ(s.closest_point(out, {1, 6, 0}), 1.5f);  // unclamped t returned
  EXPECT_FLOAT_EQ(out.y, 4.0f);                            // clamped point
  EXPECT_FLOAT_EQ(s.closest_point(out, {1, -2, 0}), -0.5f);
  EXPECT_FLOAT_EQ(out.y, 0.0f);
  // No longer than 0.01: everything projects to the end.
  const LINE_SEGMENT_3D tiny({1, 1, 1}, {1.01f, 1, 1});
  EXPECT_EQ(tiny.project_param({-5, 0, 0}), 1.0f);
  EXPECT_EQ(tiny.closest_point(out, {-5, 0, 0}), 1.0f);
  EXPECT_FLOAT_EQ(out.x, 1.01f);
}

TEST(GridLine, BresenhamWalks) {
  auto line = std::make_unique<GRID_LINE>();
  using CELLS = std::vector<std::pair<int, int>>;
  struct CASE {
    int x0, y0, x1, y1;
    bool four;
    CELLS cells;
  };
  const CASE cases[] = {
      {3, -2, 3, -2, false, {{3, -2}}},
      {3, -2, 3, -2, true, {{3, -2}}},
      {0, 0, 3, 0, false, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
      {0, 0, 4, 2, false, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},
      {0, 0, 4, 2, true, {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {3, 1}, {4, 1}, {4, 2}}},
      {0, 0, -2, -4, false, {{0, 0}, {0, -1}, {-1, -2}, {-1, -3}, {-2, -4}}},
      {5, 5, 2, 8, false, {{5, 5}, {4, 6}, {3, 7}, {2, 8}}},
      {5, 5, 2, 8, true, {{5, 5}, {4, 5}, {4, 6}, {3, 6}, {3, 7}, {2, 7}, {2, 8}}},
  };
  for (const CASE& c : cases) {
    line->trace(c.x0, c.y0, c.x1, c.y1, c.four);
    EXPECT_EQ(cells_of(*line), c.cells) << c.x0 << "," << c.y0 << " -> " << c.x1 << "," << c.y1 << " " << c.four;
  }
  // A 45-degree line of n steps: n + 1 cells, 2n + 1 four-connected.
  line->trace(0, 0, 37, -37, false);
  EXPECT_EQ(line->count, 38);
  line->trace(0, 0, 37, -37, true);
  EXPECT_EQ(line->count, 75);
  // The walk stops when the array is full, in either mode.
  line->trace(0, 0, 20000, 3, false);
  EXPECT_EQ(line->count, GRID_LINE::CAPACITY);
  EXPECT_EQ(line->cells[GRID_LINE::CAPACITY - 1].x, 9999);
  line->trace(-7000, 0, 7000, 7000, true);
  EXPECT_EQ(line->count, GRID_LINE::CAPACITY);
  // The far corners of the 32-bit range do not overflow.
  line->trace(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, false);
  EXPECT_EQ(line->count, GRID_LINE::CAPACITY);
  EXPECT_EQ(line->cells[1].x, INT32_MIN + 1);
}
