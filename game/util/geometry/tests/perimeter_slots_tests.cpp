#include "game/util/geometry/perimeter_slots.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "hfm/loader/hfm_file.h"
#include "zi_dudi/core/core_memory.h"
#include "zi_dudi/maths/maths_trig.h"

namespace {

// The shell builds the sine table at start-up; a test that needs it builds
// it when missing and frees it again.
struct SINE_TABLE_FOR_TEST {
  bool built = trig_sine_table == nullptr && trig_tables_build(TRIG_TABLE_SINE);
  ~SINE_TABLE_FOR_TEST() {
    if (built) trig_tables_free();
  }
};

// A model of one rigid record per point list: each point is (x, height, z).
struct MODEL {
  HFM_MODEL_DATA data;

  HFM_RIGID_DATA* add(const std::vector<float>& xyz) {
    HFM_RIGID_DATA& record = data.rigid_records.emplace();
    for (size_t i = 0; i + 2 < xyz.size(); i += 3) {
      HFM_RIGID_VERTEX vertex;
      for (size_t k = 0; k < 3; ++k) vertex.position[k] = xyz[i + k];
      record.vertex_list().push_back(vertex);
    }
    return &record;
  }
};

// Places a record by binding it to an animation object of that matrix: rows
// x axis, y axis, z axis, translation.
void place(HFM_RIGID_DATA& record, const float x_axis[3], const float y_axis[3], const float z_axis[3],
           const float translation[3]) {
  HFM_ANIM_DATA animation{UNISTRING()};
  HFM_ANIM_OBJECT& object = animation.objects.emplace();
  const float* rows[4] = {x_axis, y_axis, z_axis, translation};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c) object.matrix.at(r, c) = rows[r][c];
  record.set_object_index(0);
  record.bind_animation(animation);
}

std::vector<POINT_2D> ring_positions(const PERIMETER_SLOTS& slots) {
  std::vector<POINT_2D> out;
  const OUTLINE_EDGE* first = slots.outline.ring();
  const OUTLINE_EDGE* v = first;
  for (uint32_t i = 0; i < slots.vertex_count && v; ++i, v = v->next) out.push_back(v->position);
  return out;
}

void expect_ring(const PERIMETER_SLOTS& slots, const std::vector<POINT_2D>& expected) {
  const std::vector<POINT_2D> got = ring_positions(slots);
  ASSERT_EQ(got.size(), expected.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i].x, expected[i].x, 1e-5f) << "vertex " << i;
    EXPECT_NEAR(got[i].y, expected[i].y, 1e-5f) << "vertex " << i;
  }
}

TEST(PerimeterSlots, HullOfABoxKeepsItsLowCorners) {
  MODEL model;
  // A box 4 wide (x) and 2 deep (z): lower corners at height 0, the upper
  // ones at height 5 over the same places, plus points on the edges and
  // inside, and a high point far outside that must stay out.
  model.add({0, 0, 0, 4, 0, 0, 4, 0, 2, 0, 0, 2, 0, 5, 0, 4, 5, 0, 4, 5, 2, 0, 5, 2});
  model.add({2, 0, 0, 4, 0, 1, 2, 0, 2, 0, 0, 1, 1, 0, 1, 9, 4.5f, 1});
  PERIMETER_SLOTS slots;
  ASSERT_TRUE(slots.build(model.data, 2.0f));
  // Standard orientation from the last hull point: bearings grow along it.
  expect_ring(slots, {{4, 0}, {0, 0}, {0, 2}, {4, 2}});
  EXPECT_EQ(slots.vertex_count, 4u);
  EXPECT_GT(outline_signed_area(slots.outline.ring()), 0.0f);
  EXPECT_TRUE(slots.outline.ring()->has_standard_winding());
  EXPECT_EQ(slots.place_count, 6);  // perimeter 12, spacing 2
}

TEST(PerimeterSlots, PlacementMatrixAndPivotRecord) {
  MODEL model;
  // A 3 x 3 square turned a quarter about y (x axis row (0, 0, -1), z axis
  // row (1, 0, 0)) and moved by (10, 0, 20): x' = z + 10, z' = -x + 20.
  HFM_RIGID_DATA* piece = model.add({0, 0, 0, 3, 0, 0, 3, 0, 3, 0, 0, 3});
  const float x_axis[3] = {0, 0, -1};
  const float y_axis[3] = {0, 1, 0};
  const float z_axis[3] = {1, 0, 0};
  const float move[3] = {10, 0, 20};
  place(*piece, x_axis, y_axis, z_axis, move);
  PERIMETER_SLOTS slots;
  slots.build_hull(model.data);
  expect_ring(slots, {{13, 17}, {10, 17}, {10, 20}, {13, 20}});

  // The pivot (leftmost) is the last point listed; the first point listed
  // is high and lies outside the low points' hull. Only whole records move
  // when the pivot is brought to the front, so it keeps its height and
  // stays out.
  MODEL second;
  second.add({8, 6, 1, 4, 0, 0, 4, 0, 2, 6, 0, 2, 6, 0, 0, 0, 0, 1});
  slots.build_hull(second.data);
  expect_ring(slots, {{4, 0}, {0, 1}, {4, 2}, {6, 2}, {6, 0}});
}

TEST(PerimeterSlots, InLinePointsLeaveOnlyTheEndPoints) {
  // Points on every side of a 4 x 4 square, listed so that the near and the
  // far point of one ray from the pivot come in either order.
  const std::vector<float> orders[] = {
      {0, 0, 0, 0, 0, 2, 0, 0, 4, 2, 0, 4, 4, 0, 4, 4, 0, 2, 2, 0, 0, 4, 0, 0, 3, 0, 0, 1, 0, 0},
      {4, 0, 0, 1, 0, 0, 3, 0, 0, 2, 0, 0, 4, 0, 2, 4, 0, 4, 2, 0, 4, 0, 0, 4, 0, 0, 2, 0, 0, 0},
  };
  for (const std::vector<float>& points : orders) {
    MODEL model;
    model.add(points);
    PERIMETER_SLOTS slots;
    ASSERT_TRUE(slots.build(model.data, 2.0f));
    expect_ring(slots, {{4, 0}, {0, 0}, {0, 4}, {4, 4}});
    // Places along the square: place 0 lies 1 along the first edge, place 2
    // lies 1 along the second.
    EXPECT_EQ(slots.place_count, 8);
    POINT_2D p;
    ASSERT_TRUE(slots.place_position(0, p));
    EXPECT_NEAR(p.x, 3.0f, 1e-5f);
    EXPECT_NEAR(p.y, 0.0f, 1e-5f);
    ASSERT_TRUE(slots.place_position(2, p));
    EXPECT_NEAR(p.x, 0.0f, 1e-5f);
    EXPECT_NEAR(p.y, 1.0f, 1e-5f);
    // Past the whole outline the walk stops at the first vertex.
    ASSERT_TRUE(slots.place_position(40, p));
    EXPECT_NEAR(p.x, 4.0f - (40.5f * 2.0f - 16.0f), 1e-3f);
  }
}

TEST(PerimeterSlots, PlaceCountFromPerimeterAndSpacing) {
  struct CASE {
    float width, depth, spacing;
    int32_t places;
  };
  const CASE cases[] = {
      {10, 5, 2, 15},    // perimeter 30
      {100, 50, 1, 63},  // perimeter 300: at most 63
      {1, 1, 5, 0},      // shorter than one spacing
      {3, 3, 0, 0},      // no spacing: no places
      {3, 3, -1, 0},    {3, 3, std::numeric_limits<float>::quiet_NaN(), 0},
  };
  for (const CASE& c : cases) {
    MODEL model;
    model.add({0, 0, 0, c.width, 0, 0, c.width, 0, c.depth, 0, 0, c.depth});
    PERIMETER_SLOTS slots;
    EXPECT_TRUE(slots.build(model.data, c.spacing));
    EXPECT_EQ(slots.place_count, c.places) << c.width << " x " << c.depth << " by " << c.spacing;
  }
}

TEST(PerimeterSlots, TakingAndReleasingPlaces) {
  PERIMETER_SLOTS slots;
  slots.place_count = 32;
  EXPECT_EQ(slots.take_place(), 0);
  EXPECT_EQ(slots.take_place(), 1);
  slots.release_place(0);
  EXPECT_EQ(slots.take_place(), 0);
  for (int32_t i = 2; i <= 30; ++i) EXPECT_EQ(slots.take_place(), i);
  EXPECT_TRUE(slots.has_free_place());  // place 31 is left
  EXPECT_EQ(slots.take_place(), 31);
  EXPECT_FALSE(slots.has_free_place());
  EXPECT_EQ(slots.take_place(), -1);
  EXPECT_EQ(slots.taken[1], 0u);  // a refusal changes nothing
  slots.release_place(64);        // out of range: ignored
  slots.release_place(-1);
  slots.release_place(17);
  EXPECT_EQ(slots.take_place(), 17);

  // 63 places: the places above 31 live in the second word.
  PERIMETER_SLOTS many;
  many.place_count = 63;
  for (int32_t i = 0; i < 63; ++i) EXPECT_EQ(many.take_place(), i);
  EXPECT_EQ(many.take_place(), -1);
  EXPECT_EQ(many.taken[1], 0x7FFFFFFFu);
  many.release_place(40);
  EXPECT_TRUE(many.has_free_place());
  EXPECT_EQ(many.take_place(), 40);
}

TEST(PerimeterSlots, CopyAndTransform) {
  const SINE_TABLE_FOR_TEST sine;
  ASSERT_NE(trig_sine_table, nullptr);
  const uint32_t blocks = memory_live_block_count();
  {
    MODEL model;
    model.add({0, 0, 0, 4, 0, 0, 4, 0, 4, 0, 0, 4});
    PERIMETER_SLOTS type;
    ASSERT_TRUE(type.build(model.data, 2.0f));

    PERIMETER_SLOTS engine;
    engine.taken[0] = 5;
    engine.copy(type);
    EXPECT_EQ(engine.vertex_count, 4u);
    EXPECT_EQ(engine.place_count, 8);
    EXPECT_EQ(engine.spacing, 2.0f);
    EXPECT_EQ(engine.taken[0], 5u);  // the engine's own bits stay
    EXPECT_NE(engine.outline.ring(), type.outline.ring());

    // A quarter turn: (x, y) becomes (y, -x), then moved by (100, 50).
    engine.transform(POINT_2D{100, 50}, 0x4000);
    expect_ring(engine, {{100, 46}, {100, 50}, {104, 50}, {104, 46}});
    const OUTLINE_EDGE* e = engine.outline.ring();
    for (uint32_t i = 0; i < 4; ++i, e = e->next) {
      // Each edge still leads to the next vertex, its normal and bearing
      // follow, and the offset still points out of the placed square.
      EXPECT_NEAR(e->position.x + e->length * e->direction.x, e->next->position.x, 1e-4f);
      EXPECT_NEAR(e->position.y + e->length * e->direction.y, e->next->position.y, 1e-4f);
      EXPECT_EQ(e->normal.x, -e->direction.y);
      const POINT_2D pushed = e->offset_position(1.0f);
      EXPECT_GT(std::fabs(pushed.x - 102.0f), 2.0f);
      EXPECT_GT(std::fabs(pushed.y - 48.0f), 2.0f);
    }
    EXPECT_TRUE(engine.outline.ring()->is_consistent());
    // The first edge now runs from (100, 46) to (100, 50): due north, bearing 0.
    EXPECT_EQ(engine.outline.ring()->angle, 0);
    POINT_2D p;
    ASSERT_TRUE(engine.place_position(0, p));
    EXPECT_NEAR(p.x, 100.0f, 1e-4f);
    EXPECT_NEAR(p.y, 47.0f, 1e-4f);

    // Copying an empty outline empties; copying onto itself changes nothing.
    PERIMETER_SLOTS empty;
    engine.copy(engine);
    EXPECT_EQ(engine.vertex_count, 4u);
    engine.copy(empty);
    EXPECT_EQ(engine.vertex_count, 0u);
    EXPECT_EQ(engine.outline.ring(), nullptr);
    EXPECT_FALSE(engine.place_position(0, p));
  }
  EXPECT_EQ(memory_live_block_count(), blocks);
}

TEST(PerimeterSlots, DegenerateModels) {
  PERIMETER_SLOTS slots;
  // No vertices at all.
  MODEL none;
  EXPECT_TRUE(slots.build(none.data, 1.0f));
  EXPECT_EQ(slots.vertex_count, 0u);
  EXPECT_EQ(slots.place_count, 0);
  // One place only, repeated: a ring of one without length.
  MODEL one;
  one.add({1, 0, 1, 1, 0, 1, 1.00001f, 0, 1});
  EXPECT_TRUE(slots.build(one.data, 1.0f));
  EXPECT_EQ(slots.vertex_count, 1u);
  EXPECT_EQ(slots.place_count, 0);
  POINT_2D p;
  EXPECT_TRUE(slots.place_position(0, p));
  // Points that are not finite are left out.
  MODEL odd;
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  odd.add({nan, 0, 0, 0, 0, 0, 2, 0, 0, -inf, 0, 3, 2, 0, 2, 0, 0, 2, 1, nan, 1});
  EXPECT_TRUE(slots.build(odd.data, 1.0f));
  expect_ring(slots, {{2, 0}, {0, 0}, {0, 2}, {2, 2}});
}

}  // namespace
