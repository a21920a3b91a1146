// Outline cutting and sectors: pieces on both sides of a line add up to the
// outline, the area on one side, sector areas and sector pieces with holes.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "game/util/geometry/outline_cut.h"
#include "game/util/geometry/outline_queries.h"
#include "game/util/geometry/polygon_clipper.h"
#include "game/util/geometry/tests/outline_fixtures.h"
#include "zi_dudi/core/core_memory.h"

namespace {

bool ring_has_vertex(const OUTLINE_EDGE* ring, float x, float y) {
  const OUTLINE_EDGE* v = ring;
  do {
    if (v->position.x == x && v->position.y == y) return true;
    v = v->next;
  } while (v != ring);
  return false;
}

// Every piece is a sound closed ring with fresh edge data on the right side.
void expect_sound_pieces(TEST_PIECES& pieces, const LINE_SEGMENT_2D& cut, bool right) {
  const float dx = cut.end.x - cut.start.x;
  const float dy = cut.end.y - cut.start.y;
  for (uint32_t i = 0; i < pieces.count(); ++i) {
    const OUTLINE_EDGE* ring = pieces.at(i);
    EXPECT_TRUE(ring->is_consistent());
    const OUTLINE_EDGE* v = ring;
    do {
      ASSERT_EQ(v->next->prev, v);
      const float s = (v->position.x - cut.start.x) * dy - (v->position.y - cut.start.y) * dx;
      EXPECT_TRUE(right ? s >= -1e-3f : s <= 1e-3f) << "vertex on the wrong side";
      v = v->next;
    } while (v != ring);
  }
}

}  // namespace

TEST(OutlineCut, SquareAndLShapeCutsAddUp) {
  struct CASE {
    const char* name;
    POINT_ARRAY outline;
    LINE_SEGMENT_2D cut;
    uint32_t right_pieces;
    uint32_t left_pieces;
    float right_area;
  };
  const CASE cases[] = {
      {"square across the middle", box_points(0, 0, 2, 2), {{-1, 1}, {3, 1}}, 1, 1, 2.0f},
      {"square diagonal corner to corner", box_points(0, 0, 2, 2), {{0, 0}, {2, 2}}, 1, 1, 2.0f},
      {"square missed", box_points(0, 0, 2, 2), {{5, -1}, {5, 3}}, 0, 1, 0.0f},
      {"square missed, other side", box_points(0, 0, 2, 2), {{-5, -1}, {-5, 3}}, 1, 0, 4.0f},
      {"square along its left edge", box_points(0, 0, 2, 2), {{0, -1}, {0, 3}}, 1, 0, 4.0f},
      {"square oblique", box_points(0, 0, 2, 2), {{-1, 0.5f}, {3, 1.7f}}, 1, 1, -1.0f},
      {"L along its inner edge (collinear vertices)", l_shape_points(), {{-1, 1}, {3, 1}}, 1, 1, 2.0f},
      {"L vertical through the inner edge", l_shape_points(), {{1, -1}, {1, 3}}, 1, 1, 1.0f},
      {"L diagonal through the concave corner", l_shape_points(), {{-1, -1}, {3, 3}}, 1, 1, 1.5f},
      {"L across both arms", l_shape_points(), {{0.5f, -1}, {0.5f, 3}}, 1, 1, -1.0f},
      {"L across the foot only", l_shape_points(), {{1.5f, -1}, {1.5f, 3}}, 1, 1, 0.5f},
      {"L oblique", l_shape_points(), {{-1, 1.6f}, {3, 0.3f}}, 1, 1, -1.0f},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.name);
    TEST_RING outline(c.outline);
    TEST_PIECES right;
    TEST_PIECES left;
    outline_cut_by_line(outline, c.cut, right.list, left.list, 0.0f);
    EXPECT_EQ(right.count(), c.right_pieces);
    EXPECT_EQ(left.count(), c.left_pieces);
    const float area = outline_signed_area(outline);
    const float right_area = outline_area_right_of_line(outline, c.cut);
    if (c.right_area >= 0.0f) {
      EXPECT_NEAR(right_area, c.right_area, 1e-5f);
    }
    EXPECT_NEAR(right.total_area(), right_area, 1e-4f);
    EXPECT_NEAR(right.total_area() + left.total_area(), area, 1e-4f);
    expect_sound_pieces(right, c.cut, true);
    expect_sound_pieces(left, c.cut, false);
  }
}

TEST(OutlineCut, DiagonalGivesTrianglesSharingTheCornerVertices) {
  TEST_RING square(box_points(0, 0, 2, 2));
  TEST_PIECES right;
  TEST_PIECES left;
  outline_cut_by_line(square, LINE_SEGMENT_2D(POINT_2D{0, 0}, POINT_2D{2, 2}), right.list, left.list, 0.0f);
  ASSERT_EQ(right.count(), 1u);
  ASSERT_EQ(left.count(), 1u);
  EXPECT_EQ(right.at(0)->count(), 3u);
  EXPECT_EQ(left.at(0)->count(), 3u);
  for (OUTLINE_EDGE* piece : {right.at(0), left.at(0)}) {
    EXPECT_TRUE(ring_has_vertex(piece, 0, 0));
    EXPECT_TRUE(ring_has_vertex(piece, 2, 2));
    EXPECT_TRUE(piece->has_standard_winding());
  }
  EXPECT_TRUE(ring_has_vertex(right.at(0), 2, 0));
  EXPECT_TRUE(ring_has_vertex(left.at(0), 0, 2));
}

TEST(OutlineCut, UShapeCutAcrossItsArmsGivesTwoPieces) {
  TEST_RING u_shape(points_of({{0, 10}, {1, 10}, {1, 1}, {9, 1}, {9, 10}, {10, 10}, {10, 0}, {0, 0}}));
  const LINE_SEGMENT_2D cut(POINT_2D{-1, 5}, POINT_2D{11, 5});  // right side is below
  TEST_PIECES right;
  TEST_PIECES left;
  outline_cut_by_line(u_shape, cut, right.list, left.list, 0.0f);
  EXPECT_EQ(right.count(), 1u);
  EXPECT_EQ(left.count(), 2u);  // the two arm tips
  EXPECT_NEAR(left.at(0)->count() == 4 ? outline_signed_area(left.at(0)) : 0.0f, 5.0f, 1e-4f);
  EXPECT_NEAR(left.total_area(), 10.0f, 1e-4f);
  EXPECT_NEAR(right.total_area(), outline_signed_area(u_shape) - 10.0f, 1e-3f);
}

TEST(OutlineCut, MinimumLengthDropsShortEdgesExceptThePieceStart) {
  // A notch of 0.05 in the top edge of the lower half.
  TEST_RING outline(points_of({{0, 2}, {2, 2}, {2, 0}, {1.05f, 0}, {1.05f, 0.05f}, {1, 0.05f}, {1, 0}, {0, 0}}));
  const LINE_SEGMENT_2D cut(POINT_2D{-1, 1}, POINT_2D{3, 1});
  TEST_PIECES right;
  TEST_PIECES left;
  outline_cut_by_line(outline, cut, right.list, left.list, 0.0f);
  ASSERT_EQ(right.count(), 1u);
  EXPECT_EQ(right.at(0)->count(), 8u);
  TEST_PIECES right_simple;
  TEST_PIECES left_simple;
  outline_cut_by_line(outline, cut, right_simple.list, left_simple.list, 0.1f);
  ASSERT_EQ(right_simple.count(), 1u);
  EXPECT_LT(right_simple.at(0)->count(), 8u);
  EXPECT_TRUE(ring_has_vertex(right_simple.at(0), 2, 1));  // the piece's start stays
  EXPECT_EQ(left_simple.at(0)->count(), 4u);
}

// Random stars cut by random lines; on the whole-number grid, in both senses
// and with lines along the axes, vertices lie on the line and edges run
// along it all the time.
class OutlineCutRandom : public testing::TestWithParam<bool> {};

TEST_P(OutlineCutRandom, StarsCutByLinesAddUp) {
  const bool grid = GetParam();
  std::mt19937 random(7);
  std::uniform_real_distribution<float> coordinate(-12.0f, 12.0f);
  std::uniform_int_distribution<uint32_t> size(3, 24);
  for (int trial = 0; trial < 400; ++trial) {
    POINT_ARRAY points = random_star(random, size(random), POINT_2D{0, 0}, 2.0f, 10.0f, grid);
    if (grid && (trial & 1)) points = reversed_points(points);
    LINE_SEGMENT_2D cut(POINT_2D{coordinate(random), coordinate(random)},
                        POINT_2D{coordinate(random), coordinate(random)});
    if (grid) {
      cut = LINE_SEGMENT_2D(POINT_2D{std::round(cut.start.x), std::round(cut.start.y)},
                            POINT_2D{std::round(cut.end.x), std::round(cut.end.y)});
      if (trial % 3 == 0) cut.end.y = cut.start.y;
      if (trial % 3 == 1) cut.end.x = cut.start.x;
    }
    if (points.count() < 3 || cut.is_degenerate()) continue;
    TEST_RING outline(points);
    TEST_PIECES right;
    TEST_PIECES left;
    outline_cut_by_line(outline, cut, right.list, left.list, 0.0f);
    const float area = outline_signed_area(outline);
    const float right_area = outline_area_right_of_line(outline, cut);
    const float tolerance = 1e-3f * std::fabs(area) + 1e-4f;
    ASSERT_NEAR(std::fabs(right.total_area()), right_area, tolerance) << "trial " << trial;
    ASSERT_NEAR(right.total_area() + left.total_area(), area, tolerance) << "trial " << trial;
    for (uint32_t i = 0; i < right.count(); ++i) ASSERT_TRUE(right.at(i)->is_consistent()) << "trial " << trial;
    for (uint32_t i = 0; i < left.count(); ++i) ASSERT_TRUE(left.at(i)->is_consistent()) << "trial " << trial;
  }
}

INSTANTIATE_TEST_SUITE_P(FloatAndGrid, OutlineCutRandom, testing::Bool());

TEST(OutlineCut, CounterClockwiseOutlinesCutAsWell) {
  // The pieces keep the outline's sense, so they run along the line the
  // other way; with the standard orientation's direction they would not close.
  struct CASE {
    POINT_ARRAY outline;
    LINE_SEGMENT_2D cut;
    uint32_t right_pieces, left_pieces;
  };
  const CASE cases[] = {
      {reversed_points(box_points(0, 0, 2, 2)), {{-1, 1}, {3, 1}}, 1, 1},
      {reversed_points(l_shape_points()), {{1, -1}, {1, 3}}, 1, 1},
      {reversed_points(l_shape_points()), {{0.5f, -1}, {0.5f, 3}}, 1, 1},
  };
  for (const CASE& c : cases) {
    TEST_RING outline(c.outline);
    TEST_PIECES right;
    TEST_PIECES left;
    outline_cut_by_line(outline, c.cut, right.list, left.list, 0.0f);
    EXPECT_EQ(right.count(), c.right_pieces);
    EXPECT_EQ(left.count(), c.left_pieces);
    EXPECT_NEAR(-right.total_area(), outline_area_right_of_line(outline, c.cut), 1e-5f);
    EXPECT_NEAR(right.total_area() + left.total_area(), outline_signed_area(outline), 1e-5f);
  }
}

TEST(OutlineCut, DegenerateInputsCutNothing) {
  TEST_RING square(box_points(0, 0, 2, 2));
  TEST_PIECES right;
  TEST_PIECES left;
  outline_cut_by_line(square, LINE_SEGMENT_2D(POINT_2D{1, 1}, POINT_2D{1, 1}), right.list, left.list, 0.0f);
  outline_cut_by_line(nullptr, LINE_SEGMENT_2D(POINT_2D{0, 1}, POINT_2D{1, 1}), right.list, left.list, 0.0f);
  EXPECT_EQ(right.count() + left.count(), 0u);
  EXPECT_EQ(outline_area_right_of_line(square, LINE_SEGMENT_2D(POINT_2D{1, 1}, POINT_2D{1, 1})), 0.0f);

  // A triangle touching the line at one vertex: one crossing without a
  // partner; the whole triangle is one piece on its side.
  TEST_RING touching(points_of({{0, -1}, {1, 0}, {2, -1}, {1, -2}}));
  outline_cut_by_line(touching, LINE_SEGMENT_2D(POINT_2D{-5, 0}, POINT_2D{5, 0}), right.list, left.list, 0.0f);
  ASSERT_EQ(right.count(), 1u);
  EXPECT_EQ(left.count(), 0u);
  EXPECT_NEAR(right.total_area(), outline_signed_area(touching), 1e-5f);
}

TEST(OutlineSector, AreasOfSectorsAroundACentredSquare) {
  ensure_sine_table();
  TEST_RING square(box_points(-1, -1, 1, 1));
  const POINT_2D centre{0, 0};
  struct CASE {
    int32_t a, b;
    float area;
  };
  const CASE cases[] = {
      {0, 16384, 1.0f},           // north to east: a quarter
      {16384, 32768, 1.0f},       // east to south
      {-8192, 8192, 1.0f},        // a quarter straddling north
      {0, 32768, 2.0f},           // half a turn: the swapped branch
      {0, 49152, 3.0f},           // three quarters
      {4096, 4096, 4.0f},         // a equal to b: the full turn
      {49152, 16384, 2.0f},       // west over north to east
  };
  for (const CASE& c : cases) {
    EXPECT_NEAR(outline_sector_area(square, centre, c.a, c.b), c.area, 1e-4f) << c.a << " " << c.b;
  }
  // Seen from outside: the square lies wholly in the north-east quarter of (-2, -2).
  EXPECT_NEAR(outline_sector_area(square, POINT_2D{-2, -2}, 0, 16384), 4.0f, 1e-4f);
  EXPECT_NEAR(outline_sector_area(square, POINT_2D{-2, -2}, 16384, 32768), 0.0f, 1e-4f);

  OUTLINE_HOLE_LIST holes;
  TEST_RING hole(box_points(0.25f, 0.25f, 0.75f, 0.75f));
  holes.append(hole.ring);
  EXPECT_NEAR(outline_sector_area_with_holes(square, holes, centre, 0, 16384), 0.75f, 1e-4f);
  EXPECT_NEAR(outline_sector_area_with_holes(square, holes, centre, 16384, 32768), 1.0f, 1e-4f);
}

TEST(OutlineSector, SectorPolygonIsTheWedgeOfTheSquare) {
  ensure_sine_table();
  POINT_ARRAY wedge;
  sector_polygon(POINT_2D{0, 0}, POINT_2D{0, 1}, POINT_2D{1, 0}, 2.0f, wedge);
  EXPECT_EQ(wedge.count(), 4u);
  EXPECT_NEAR(points_signed_area(wedge), 4.0f, 1e-5f);
  for (uint32_t i = 0; i < wedge.count(); ++i) {
    EXPECT_GE(wedge[i].x, 0.0f);
    EXPECT_GE(wedge[i].y, 0.0f);
  }
}

TEST(OutlineSector, PiecesWithinSectors) {
  ensure_sine_table();
  TEST_RING square(box_points(-1, -1, 1, 1));
  struct CASE {
    POINT_2D apex;
    int32_t a, b;
    uint32_t pieces;
    float area;
  };
  const CASE cases[] = {
      {{0, 0}, 0, 16384, 1, 1.0f},
      {{0, 0}, 0, 49152, 1, 3.0f},        // more than half a turn: the outside of the complement
      {{0, 0}, -8192, 8192, 1, 1.0f},
      {{-2, -2}, 0, 16384, 1, 4.0f},      // wholly inside the sector
      {{-2, -2}, 16384, 32768, 0, 0.0f},  // wholly outside
      {{-2, -2}, 32768, 16384, 1, 4.0f},  // wholly inside a three-quarter sector
      {{-2, -2}, 16384, 0, 0, 0.0f},      // wholly in the complement of a three-quarter sector
      {{0, 0}, 100, 100, 1, 4.0f},        // the full turn
  };
  for (const CASE& c : cases) {
    TEST_PIECES pieces;
    outline_sector_pieces(square, c.apex, c.a, c.b, pieces.list);
    EXPECT_EQ(pieces.count(), c.pieces) << c.a << " " << c.b;
    EXPECT_NEAR(pieces.total_area(), c.area, 1e-3f) << c.a << " " << c.b;
    EXPECT_NEAR(pieces.total_area(), outline_sector_area(square, c.apex, c.a, c.b), 1e-3f);
  }
}

TEST(OutlineSector, PiecesWithHoles) {
  ensure_sine_table();
  TEST_RING square(box_points(-4, -4, 4, 4));
  const POINT_2D centre{0, 0};
  TEST_RING crossing_hole(box_points(1, 1, 3, 5));   // crosses the quarter's outer edge
  TEST_RING inner_hole(box_points(1, 1, 2, 2));      // wholly inside the quarter
  TEST_RING covering_hole(box_points(-5, -5, 5, 5)); // swallows every piece
  struct CASE {
    const char* name;
    const OUTLINE_EDGE* hole;
    uint32_t pieces;
    float area;
  };
  const CASE cases[] = {
      {"crossing hole cuts the piece", crossing_hole.ring, 1, 16.0f - 6.0f},
      {"inner hole leaves the piece", inner_hole.ring, 1, 16.0f},
      {"covering hole drops the piece", covering_hole.ring, 0, 0.0f},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.name);
    OUTLINE_HOLE_LIST holes;
    holes.append(const_cast<OUTLINE_EDGE*>(c.hole));
    TEST_PIECES pieces;
    outline_sector_pieces_with_holes(square, holes, centre, 0, 16384, pieces.list);
    EXPECT_EQ(pieces.count(), c.pieces);
    EXPECT_NEAR(pieces.total_area(), c.area, 1e-3f);
  }
  // A hole splitting the quarter in two: two pieces.
  TEST_RING splitting(box_points(1.5f, -1, 2.5f, 5));
  OUTLINE_HOLE_LIST holes;
  holes.append(splitting.ring);
  TEST_PIECES pieces;
  outline_sector_pieces_with_holes(square, holes, centre, 0, 16384, pieces.list);
  EXPECT_EQ(pieces.count(), 2u);
  EXPECT_NEAR(pieces.total_area(), 16.0f - 4.0f, 1e-3f);
  // The area form subtracts each hole's own sector area, not clipped to the
  // outline: the hole's part above the square counts too.
  EXPECT_NEAR(outline_sector_area_with_holes(square, holes, centre, 0, 16384), 16.0f - 5.0f, 1e-3f);
}

TEST(OutlineSector, RandomSectorPiecesMatchTheSectorArea) {
  ensure_sine_table();
  std::mt19937 random(5);
  std::uniform_real_distribution<float> coordinate(-6.0f, 6.0f);
  std::uniform_int_distribution<int32_t> bearing(0, 65535);
  std::uniform_int_distribution<uint32_t> size(3, 16);
  for (int trial = 0; trial < 300; ++trial) {
    TEST_RING outline(random_star(random, size(random), POINT_2D{0, 0}, 3.0f, 10.0f));
    TEST_RING hole(random_star(random, size(random), POINT_2D{coordinate(random), coordinate(random)}, 0.5f, 2.0f));
    const POINT_2D apex{coordinate(random), coordinate(random)};
    const int32_t a = bearing(random);
    const int32_t b = bearing(random);
    const float area = outline_sector_area(outline, apex, a, b);
    TEST_PIECES pieces;
    outline_sector_pieces(outline, apex, a, b, pieces.list);
    ASSERT_NEAR(pieces.total_area(), area, 0.02f * outline_signed_area(outline)) << "trial " << trial;
    // With a hole that lies inside the outline, the pieces lose its part.
    if (!outline_inside_outline(hole, outline)) continue;
    OUTLINE_HOLE_LIST holes;
    holes.append(hole.ring);
    TEST_PIECES holed;
    outline_sector_pieces_with_holes(outline, holes, apex, a, b, holed.list);
    const float hole_part = outline_sector_area(hole, apex, a, b);
    // A hole wholly inside a piece without crossing it cannot be cut out of
    // it: the piece stays whole.
    bool hole_within = false;
    for (uint32_t i = 0; i < pieces.count(); ++i) hole_within |= outline_inside_outline(hole, pieces.at(i));
    const float expected = hole_within ? pieces.total_area() : area - hole_part;
    ASSERT_NEAR(holed.total_area(), expected, 0.02f * outline_signed_area(outline)) << "trial " << trial;
  }
}
