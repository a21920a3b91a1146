// Outline queries: parity inside tests, crossings, nearest edges and points,
// perimeter split, label points and the two-ring tests.
#include <gtest/gtest.h>

#include <cmath>

#include "game/util/geometry/outline_queries.h"
#include "game/util/geometry/tests/outline_fixtures.h"
#include "zi_dudi/core/core_memory.h"

TEST(OutlineQueries, CrossingParityOnEdgesAndInside) {
  TEST_RING square(box_points(0, 0, 2, 2));
  struct CASE {
    POINT_2D point;
    bool inside;
  };
  const CASE cases[] = {
      {{1, 1}, true},    {{1, 0}, true},     // bottom edge counts as inside
      {{1, 2}, false},                       // top edge does not
      {{0, 1}, true},    {{2, 1}, false},    // left in, right out
      {{3, 1}, false},   {{-1, 1}, false},  {{1, -0.001f}, false},
  };
  for (const CASE& c : cases) {
    EXPECT_EQ(outline_contains_point(square, c.point), c.inside) << c.point.x << "," << c.point.y;
  }
  // The ring grown by offset 1 without being built.
  EXPECT_FALSE(outline_contains_point(square, POINT_2D{2.5f, 1}));
  EXPECT_TRUE(outline_offset_contains_point(square, POINT_2D{2.5f, 1}, 1.0f));
  EXPECT_FALSE(outline_offset_contains_point(square, POINT_2D{1.5f, 1}, -0.75f));
  EXPECT_FALSE(outline_contains_point(nullptr, POINT_2D{}));

  TEST_RING l_shape(l_shape_points());
  EXPECT_FALSE(outline_contains_point(l_shape, POINT_2D{1.5f, 1.5f}));  // the notch
  EXPECT_TRUE(outline_contains_point(l_shape, POINT_2D{1.5f, 0.5f}));

  AXIS_BOX_2D box;
  ASSERT_TRUE(outline_bounds(l_shape, box));
  EXPECT_EQ(box.min_x, 0.0f);
  EXPECT_EQ(box.max_x, 2.0f);
  EXPECT_EQ(box.min_y, 0.0f);
  EXPECT_EQ(box.max_y, 2.0f);
}

TEST(OutlineQueries, SegmentAndRayCrossings) {
  TEST_RING square(box_points(0, 0, 2, 2));
  const LINE_SEGMENT_2D across(POINT_2D{-1, 1}, POINT_2D{3, 1});
  EXPECT_TRUE(outline_crosses_segment(square, across));
  EXPECT_FALSE(outline_crosses_segment(square, LINE_SEGMENT_2D(POINT_2D{0.5f, 0.5f}, POINT_2D{1.5f, 1.5f})));

  POINT_2D hit;
  float d = -1.0f;
  ASSERT_TRUE(outline_nearest_crossing(square, across, hit, d));
  EXPECT_FLOAT_EQ(hit.x, 0.0f);
  EXPECT_FLOAT_EQ(d, 1.0f);

  // The first crossed edge is the left one (its start (0, 0)); with the flag its next.
  const OUTLINE_EDGE* left = outline_first_crossed_edge(square.ring, across, false);
  EXPECT_EQ(left->position.x, 0.0f);
  EXPECT_EQ(left->position.y, 0.0f);
  EXPECT_EQ(outline_first_crossed_edge(square.ring, across, true), left->next);
  // No crossing: the given vertex (or its next).
  const LINE_SEGMENT_2D away(POINT_2D{5, 5}, POINT_2D{6, 6});
  EXPECT_EQ(outline_first_crossed_edge(square.ring, away, false), square.ring);
  EXPECT_EQ(outline_first_crossed_edge(square.ring, away, true), square->next);
  EXPECT_FALSE(outline_nearest_crossing(square, away, hit, d));

  // The ray from inside through a point short of the edge still meets it.
  const LINE_SEGMENT_2D ray(POINT_2D{1, 1}, POINT_2D{1.2f, 1});
  EXPECT_FALSE(outline_nearest_crossing(square, ray, hit, d));
  ASSERT_TRUE(outline_nearest_line_crossing(square, ray, hit, d));
  EXPECT_FLOAT_EQ(hit.x, 2.0f);
  EXPECT_FLOAT_EQ(d, 1.0f);
  // From outside the far side is the farthest crossing; behind the start does not count.
  const LINE_SEGMENT_2D outside_ray(POINT_2D{-1, 1}, POINT_2D{-0.5f, 1});
  ASSERT_TRUE(outline_farthest_line_crossing(square, outside_ray, hit, d));
  EXPECT_FLOAT_EQ(hit.x, 2.0f);
  EXPECT_FALSE(outline_nearest_line_crossing(square, LINE_SEGMENT_2D(POINT_2D{3, 1}, POINT_2D{4, 1}), hit, d));

  // Exit point: the nearest crossing moved back by the distance; (0, 0) for none.
  const POINT_2D exit = outline_exit_point(square, across, 0.5f);
  EXPECT_FLOAT_EQ(exit.x, -0.5f);
  EXPECT_FLOAT_EQ(exit.y, 1.0f);
  const POINT_2D none = outline_exit_point(square, away, 0.5f);
  EXPECT_EQ(none.x, 0.0f);
  EXPECT_EQ(none.y, 0.0f);
}

TEST(OutlineQueries, NearestEdgeAndPoint) {
  TEST_RING square(box_points(0, 0, 2, 2));
  const OUTLINE_EDGE* top = outline_nearest_edge(square.ring, POINT_2D{1, 2.5f});
  EXPECT_EQ(top, square.ring);  // (0, 2) starts the top edge
  POINT_2D p;
  EXPECT_FLOAT_EQ(outline_nearest_point_sq(square, POINT_2D{3, 1}, p), 1.0f);
  EXPECT_FLOAT_EQ(p.x, 2.0f);
  EXPECT_FLOAT_EQ(p.y, 1.0f);
  outline_nearest_point(square, POINT_2D{3, 3}, p);  // a corner: both edges tie, the first wins
  EXPECT_FLOAT_EQ(p.x, 2.0f);
  EXPECT_FLOAT_EQ(p.y, 2.0f);
  // Moved out along the edge's normal (outward for the standard orientation).
  const OUTLINE_EDGE* v = outline_nearest_edge_offset_point(square, POINT_2D{1, 1.9f}, 0.5f, p);
  EXPECT_EQ(v, square.ring);
  EXPECT_FLOAT_EQ(p.x, 1.0f);
  EXPECT_FLOAT_EQ(p.y, 2.5f);
  EXPECT_EQ(outline_nearest_edge(static_cast<const OUTLINE_EDGE*>(nullptr), POINT_2D{}), nullptr);
}

TEST(OutlineQueries, PerimeterSplitAndLabelPoint) {
  TEST_RING square(box_points(0, 0, 2, 2));
  struct CASE {
    LINE_SEGMENT_2D line;
    bool mostly_right;
  };
  const CASE cases[] = {
      {LINE_SEGMENT_2D(POINT_2D{1, -1}, POINT_2D{1, 3}), false},      // through the centre: equal halves
      {LINE_SEGMENT_2D(POINT_2D{0.5f, -1}, POINT_2D{0.5f, 3}), true},  // most of it on the right (east)
      {LINE_SEGMENT_2D(POINT_2D{1.5f, -1}, POINT_2D{1.5f, 3}), false},
      {LINE_SEGMENT_2D(POINT_2D{5, -1}, POINT_2D{5, 3}), false},       // all on the left
      {LINE_SEGMENT_2D(POINT_2D{-5, 3}, POINT_2D{-5, -1}), false},     // southward: all on the left again
      {LINE_SEGMENT_2D(POINT_2D{-5, -1}, POINT_2D{-5, 3}), true},      // all on the right
  };
  for (const CASE& c : cases) EXPECT_EQ(outline_perimeter_mostly_right(square, c.line), c.mostly_right);

  POINT_2D label;
  outline_label_point(square, label);
  EXPECT_FLOAT_EQ(label.x, 1.0f);
  EXPECT_FLOAT_EQ(label.y, 1.0f);
  // A U whose weighted mean falls in the notch answers one of its vertices.
  TEST_RING u_shape(points_of({{0, 10}, {1, 10}, {1, 1}, {9, 1}, {9, 10}, {10, 10}, {10, 0}, {0, 0}}));
  outline_label_point(u_shape, label);
  bool is_vertex = false;
  const OUTLINE_EDGE* v = u_shape;
  do {
    if (v->position.x == label.x && v->position.y == label.y) is_vertex = true;
    v = v->next;
  } while (v != u_shape.ring);
  EXPECT_TRUE(is_vertex);
}

TEST(OutlineQueries, TwoRings) {
  TEST_RING big(box_points(0, 0, 10, 10));
  TEST_RING small(box_points(2, 2, 4, 4));
  TEST_RING apart(box_points(20, 0, 22, 2));
  TEST_RING crossing(box_points(8, 8, 12, 12));
  TEST_RING bar(box_points(-1, 4, 11, 6));  // crosses without a vertex inside either way

  EXPECT_TRUE(outline_inside_outline(small, big));
  EXPECT_FALSE(outline_inside_outline(big, small));
  EXPECT_FALSE(outline_inside_outline(big, big));  // its own edges touch
  EXPECT_FALSE(outline_inside_outline(crossing, big));

  EXPECT_TRUE(outline_overlaps(small, big));
  EXPECT_TRUE(outline_overlaps(big, small));
  EXPECT_TRUE(outline_overlaps(crossing, big));
  EXPECT_TRUE(outline_overlaps(bar, big));
  EXPECT_FALSE(outline_overlaps(apart, big));

  EXPECT_FLOAT_EQ(outline_distance_sq(apart, big), 100.0f);
  EXPECT_FLOAT_EQ(outline_distance_sq(crossing, big), 0.0f);
  EXPECT_FLOAT_EQ(outline_distance_sq(small, big), 4.0f);
}

TEST(OutlineQueries, BufferFormsAnswerFalseWhenEmpty) {
  OUTLINE_BUFFER* buffer = HF_NEW(OUTLINE_BUFFER);
  const LINE_SEGMENT_2D across(POINT_2D{-1, 1}, POINT_2D{3, 1});
  POINT_2D hit;
  float d = 0.0f;
  EXPECT_FALSE(buffer->contains_point(POINT_2D{1, 1}));
  EXPECT_FALSE(buffer->crosses_segment(across));
  EXPECT_FALSE(buffer->nearest_crossing(across, hit, d));
  TEST_RING square(box_points(0, 0, 2, 2));
  buffer->offset_copy(square, 0.0f);
  EXPECT_TRUE(buffer->contains_point(POINT_2D{1, 1}));
  EXPECT_TRUE(buffer->crosses_segment(across));
  EXPECT_TRUE(buffer->nearest_crossing(across, hit, d));
  EXPECT_FLOAT_EQ(hit.x, 0.0f);
  HF_DELETE(buffer);
}
