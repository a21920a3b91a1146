// The polygon clipper: answers of every add, the tagged pieces of the overlap,
// inside, subject-inside and cut cases, refusals, and a sampled check of the
// pieces on random star-shaped polygons.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <utility>
#include <vector>

#include "game/util/geometry/geometry_mesh.h"
#include "game/util/geometry/line_segment.h"
#include "game/util/geometry/polygon_clipper.h"
#include "game/util/geometry/tests/outline_fixtures.h"

namespace {

struct CONTOUR {
  POINT_ARRAY points;
  bool cut;
  int32_t answer;
};

// (tag, area) of every result, sorted.
std::vector<std::pair<int32_t, float>> pieces_of(const POLYGON_CLIPPER& clipper) {
  std::vector<std::pair<int32_t, float>> pieces;
  for (uint32_t i = 0; i < clipper.result_count(); ++i) {
    pieces.emplace_back(clipper.result(i).tag, clipper_contour_signed_area(clipper.result(i)));
  }
  std::sort(pieces.begin(), pieces.end());
  return pieces;
}

POINT_ARRAY reversed(const POINT_ARRAY& points) {
  POINT_ARRAY out;
  for (uint32_t i = points.count(); i > 0; --i) out.append(points[i - 1]);
  return out;
}

float edge_distance_sq(const POINT_ARRAY& points, const POINT_2D& p) {
  float best = 1e30f;
  const uint32_t n = points.count();
  for (uint32_t i = 0; i < n; ++i) {
    POINT_2D foot;
    LINE_SEGMENT_2D(points[i], points[(i + 1) % n]).closest_point(foot, p, false);
    best = std::min(best, point_distance_sq(p, foot));
  }
  return best;
}

}  // namespace

TEST(PolygonClipper, CasesGiveTheTaggedPieces) {
  const POINT_ARRAY u_shape = points_of({{0, 10}, {1, 10}, {1, 1}, {9, 1}, {9, 10}, {10, 10}, {10, 0}, {0, 0}});
  struct CASE {
    const char* name;
    POINT_ARRAY subject;
    std::vector<CONTOUR> contours;
    std::vector<std::pair<int32_t, float>> pieces;  // sorted by tag, then area
    bool subject_inside;
  };
  const CASE cases[] = {
      {"clip over a corner", box_points(0, 0, 10, 10), {{box_points(5, 5, 15, 15), false, 1}},
       {{-1, 75.0f}, {0, 25.0f}}, false},
      {"clip over a corner, opposite sense", box_points(0, 0, 10, 10),
       {{reversed(box_points(5, 5, 15, 15)), false, 1}}, {{-1, 75.0f}, {0, 25.0f}}, false},
      {"clip inside the subject", box_points(0, 0, 10, 10), {{box_points(2, 2, 4, 4), false, 2}}, {{-1, 100.0f}},
       false},
      {"subject inside the clip", box_points(0, 0, 10, 10), {{box_points(-5, -5, 15, 15), false, 4}},
       {{-1, 100.0f}}, true},
      {"clip apart", box_points(0, 0, 10, 10), {{box_points(20, 20, 30, 30), false, 3}}, {{-1, 100.0f}}, false},
      {"bar across: one inside piece, two outside", box_points(0, 0, 10, 10),
       {{box_points(-5, 4, 15, 6), false, 1}}, {{-1, 40.0f}, {-1, 40.0f}, {0, 20.0f}}, false},
      {"two corners", box_points(0, 0, 10, 10),
       {{box_points(5, 5, 15, 15), false, 1}, {box_points(-5, -5, 5, 5), false, 1}},
       {{-1, 50.0f}, {0, 25.0f}, {1, 25.0f}}, false},
      {"refused contour takes no number", box_points(0, 0, 10, 10),
       {{points_of({{0, 0}, {1, 1}}), false, 0}, {box_points(5, 5, 15, 15), false, 1}},
       {{-1, 75.0f}, {0, 25.0f}}, false},
      {"straight cut", box_points(0, 0, 10, 10), {{points_of({{5, -5}, {5, 15}}), true, 5}},
       {{-1, 50.0f}, {0, 50.0f}}, false},
      {"bent cut off a corner", box_points(0, 0, 10, 10), {{points_of({{-5, 5}, {5, 5}, {5, -5}}), true, 5}},
       {{-1, 75.0f}, {0, 25.0f}}, false},
      {"cut that misses", box_points(0, 0, 10, 10), {{points_of({{20, -5}, {20, 15}}), true, 7}}, {{-1, 100.0f}},
       false},
      {"bar across both arms of a U", u_shape, {{box_points(-1, 4, 11, 6), false, 1}},
       {{-1, 4.0f}, {-1, 4.0f}, {-1, 16.0f}, {0, 2.0f}, {0, 2.0f}}, false},
      // Degenerate contacts, where the plain rules would fail the run or lose
      // the overlap.
      {"corner of the clip touching an edge from inside", box_points(0, 0, 10, 10),
       {{points_of({{2, 2}, {5, 10}, {8, 2}}), false, 1}}, {{-1, 76.0f}, {0, 24.0f}}, false},
      {"concave corner of the clip touching an edge from inside", box_points(0, 0, 10, 10),
       {{points_of({{-2, 15}, {12, 15}, {12, 5}, {5, 10}, {-2, 5}}), false, 1}},
       {{-1, 100.0f - 2.0f * 62.5f / 7.0f}, {0, 62.5f / 7.0f}, {0, 62.5f / 7.0f}}, false},
      {"clip through a subject vertex, touching it", box_points(0, 0, 10, 10),
       {{points_of({{10, 10}, {6, 2}, {2, 6}}), false, 1}}, {{-1, 76.0f}, {0, 24.0f}}, false},
      {"clip sharing part of two edges", box_points(0, 0, 10, 10), {{box_points(5, 0, 15, 10), false, 1}},
       {{-1, 50.0f}, {0, 50.0f}}, false},
      {"clip sharing a whole edge from outside", box_points(0, 0, 10, 10), {{box_points(10, 0, 20, 10), false, 3}},
       {{-1, 100.0f}}, false},
      {"subject inside the clip, sharing its bottom edge", points_of({{0, 0}, {5, 10}, {10, 0}}),
       {{box_points(0, 0, 10, 10), false, 4}}, {{-1, 50.0f}}, true},
      {"clip poking out by less than 0.1", box_points(0, 0, 10, 10),
       {{points_of({{2, 8}, {8, 8}, {8, 2}, {5.02f, 2}, {5, -0.05f}, {4.98f, 2}, {2, 2}}), false, 1}},
       {{-1, 63.96f}, {0, 36.04f}}, false},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.name);
    POLYGON_CLIPPER clipper;
    ASSERT_EQ(clipper.set_subject(c.subject), CLIPPER_ACCEPTED);
    bool any_crossed = false;
    for (const CONTOUR& contour : c.contours) {
      const int32_t answer = contour.cut ? clipper.add_cut(contour.points) : clipper.add_clip_contour(contour.points);
      EXPECT_EQ(answer, contour.answer);
      if (answer == CLIPPER_CROSSED || answer == CLIPPER_CUT_CROSSED) any_crossed = true;
    }
    EXPECT_EQ(clipper.crossed(), any_crossed);
    EXPECT_EQ(clipper.subject_inside(), c.subject_inside);
    ASSERT_EQ(clipper.run(), CLIPPER_ACCEPTED);
    const auto pieces = pieces_of(clipper);
    ASSERT_EQ(pieces.size(), c.pieces.size());
    for (size_t i = 0; i < pieces.size(); ++i) {
      EXPECT_EQ(pieces[i].first, c.pieces[i].first) << i;
      EXPECT_NEAR(pieces[i].second, c.pieces[i].second, 2e-2f) << i;
    }
  }
}

TEST(PolygonClipper, CutTagsThePieceAfterItsExitInRingOrder) {
  // A standard (clockwise) square: the tagged piece lies on the right of the
  // cut's direction; for a counter-clockwise square on its left.
  const POINT_ARRAY cut = points_of({{5, -5}, {5, 15}});  // heading +y: right is +x
  for (bool clockwise : {true, false}) {
    POLYGON_CLIPPER clipper;
    const POINT_ARRAY square = box_points(0, 0, 10, 10);
    ASSERT_EQ(clipper.set_subject(clockwise ? square : reversed(square)), CLIPPER_ACCEPTED);
    ASSERT_EQ(clipper.add_cut(cut), CLIPPER_CUT_CROSSED);
    ASSERT_EQ(clipper.run(), CLIPPER_ACCEPTED);
    ASSERT_EQ(clipper.result_count(), 2u);
    for (uint32_t i = 0; i < 2; ++i) {
      const CLIPPER_CONTOUR& piece = clipper.result(i);
      float mean_x = 0.0f;
      for (uint32_t k = 0; k < piece.points.count(); ++k) mean_x += piece.points[k].x / piece.points.count();
      const bool east = mean_x > 5.0f;
      EXPECT_EQ(piece.tag == 0, clockwise ? east : !east) << (clockwise ? "clockwise" : "counter-clockwise");
    }
  }
}

TEST(PolygonClipper, RefusalsAndSingleUse) {
  const POINT_ARRAY square = box_points(0, 0, 10, 10);
  POLYGON_CLIPPER empty;
  EXPECT_EQ(empty.add_clip_contour(square), CLIPPER_REFUSED);  // no subject yet
  EXPECT_EQ(empty.add_cut(points_of({{-1, 5}, {11, 5}})), CLIPPER_REFUSED);
  EXPECT_EQ(empty.run(), CLIPPER_REFUSED);
  EXPECT_EQ(empty.set_subject(points_of({{0, 0}, {1, 1}})), CLIPPER_REFUSED);            // two points
  EXPECT_EQ(empty.set_subject(points_of({{0, 0}, {1, 1}, {1, 0}, {0, 1}})), CLIPPER_REFUSED);  // bow tie

  POLYGON_CLIPPER clipper;
  ASSERT_EQ(clipper.set_subject(square), CLIPPER_ACCEPTED);
  EXPECT_EQ(clipper.set_subject(square), CLIPPER_REFUSED);  // a second subject
  EXPECT_EQ(clipper.add_cut(points_of({{5, 5}, {5, 15}})), CLIPPER_REFUSED);   // starts inside
  EXPECT_EQ(clipper.add_cut(points_of({{5, -5}, {5, 5}})), CLIPPER_REFUSED);   // ends inside
  EXPECT_EQ(clipper.add_cut(points_of({{5, -5}})), CLIPPER_REFUSED);
  EXPECT_EQ(clipper.add_cut(points_of({{-5, 0}, {15, 10}, {15, 0}, {-5, 10}})), CLIPPER_REFUSED);  // crosses itself
  EXPECT_EQ(clipper.add_clip_contour(points_of({{2, 2}, {8, 8}, {8, 2}, {2, 8}})), CLIPPER_REFUSED);
  EXPECT_EQ(clipper.add_clip_contour(points_of({{2, 2}, {8, 8}})), CLIPPER_REFUSED);
  // A contour that doubles back over one of its own edges is not simple.
  EXPECT_EQ(clipper.add_clip_contour(points_of({{2, 2}, {4, 2}, {4, 4}, {2, 2}, {4, 2}, {3, 1}})),
            CLIPPER_REFUSED);
  EXPECT_EQ(clipper.contour_count(), 0);
  EXPECT_FALSE(clipper.crossed());
  EXPECT_EQ(clipper.run(), CLIPPER_ACCEPTED);
  ASSERT_EQ(clipper.result_count(), 1u);
  EXPECT_EQ(clipper.result(0).tag, -1);
  EXPECT_EQ(clipper.run(), CLIPPER_REFUSED);  // runs once
  EXPECT_EQ(clipper.result_count(), 1u);
  EXPECT_EQ(clipper.add_clip_contour(box_points(5, 5, 15, 15)), CLIPPER_REFUSED);  // nothing after the run
}

// Random stars, and stars on the whole-number grid: those share vertices,
// touch edges and run along each other's edges all the time.
class PolygonClipperRandom : public testing::TestWithParam<bool> {};

TEST_P(PolygonClipperRandom, StarsSampledAgainstThePieces) {
  const bool grid = GetParam();
  std::mt19937 random(11);
  std::uniform_int_distribution<uint32_t> size(3, 16);
  std::uniform_real_distribution<float> shift(-8.0f, 8.0f);
  int runs = 0;
  for (int trial = 0; trial < 400; ++trial) {
    const POINT_ARRAY subject = random_star(random, size(random), POINT_2D{0, 0}, 3.0f, 10.0f, grid);
    POINT_ARRAY clip = random_star(random, size(random), POINT_2D{shift(random), shift(random)}, 2.0f, 8.0f, grid);
    if (trial & 1) clip = reversed(clip);  // either sense
    if (subject.count() < 3 || clip.count() < 3) continue;
    POLYGON_CLIPPER clipper;
    if (clipper.set_subject(subject) != CLIPPER_ACCEPTED) continue;  // a grid star can pinch
    const int32_t answer = clipper.add_clip_contour(clip);
    if (answer == CLIPPER_REFUSED) continue;
    ASSERT_EQ(clipper.run(), CLIPPER_ACCEPTED) << "trial " << trial;
    ++runs;
    float total = 0.0f;
    for (uint32_t i = 0; i < clipper.result_count(); ++i) total += clipper_contour_signed_area(clipper.result(i));
    // Points within 0.1 are one point, so a sliver that thin can go: 3 %.
    ASSERT_NEAR(total, points_signed_area(subject), 3e-2f * points_signed_area(subject)) << "trial " << trial;
    // Without a crossing the subject comes back whole, tagged -1.
    if (answer != CLIPPER_CROSSED && answer != CLIPPER_APART) continue;

    // Every sample point of the subject lies in exactly one piece, and the
    // piece's tag tells whether the point lies inside the clip contour.
    for (float y = -10.0f; y <= 10.0f; y += 0.53f) {
      for (float x = -10.0f; x <= 10.0f; x += 0.53f) {
        const POINT_2D p{x, y};
        if (!point_in_polygon_2d(p, subject)) continue;
        if (edge_distance_sq(subject, p) < 0.09f || edge_distance_sq(clip, p) < 0.09f) continue;
        int32_t found = 0;
        int32_t tag = -2;
        for (uint32_t i = 0; i < clipper.result_count(); ++i) {
          if (point_in_polygon_2d(p, clipper.result(i).points)) {
            ++found;
            tag = clipper.result(i).tag;
          }
        }
        ASSERT_EQ(found, 1) << "trial " << trial << " at " << x << "," << y;
        ASSERT_EQ(tag == 0, point_in_polygon_2d(p, clip)) << "trial " << trial << " at " << x << "," << y;
      }
    }
  }
  EXPECT_GT(runs, 380);
}

INSTANTIATE_TEST_SUITE_P(FloatAndGrid, PolygonClipperRandom, testing::Bool());
