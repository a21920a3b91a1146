// Shape radius tables: sharing by normalised proportion, the radii of each
// footprint shape at the documented angles, the checksum and the cache's
// growth. The cache is shared by the whole process, so the tests work with
// indices relative to what is already there.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>

#include "game/util/geometry/shape_radius.h"
#include "game/util/sync_checksum.h"
#include "zi_dudi/maths/maths_trig.h"

// The tables read the engine's sine table, which the shell builds at start-up.
class ShapeRadius : public testing::Test {
 protected:
  void SetUp() override {
    built_ = trig_sine_table == nullptr;
    if (built_) {
      ASSERT_TRUE(trig_tables_build(TRIG_TABLE_SINE));
    }
  }
  void TearDown() override {
    if (built_) trig_tables_free();
  }
  bool built_ = false;
};

TEST_F(ShapeRadius, TablesAreSharedByNormalisedProportion) {
  const int32_t half = shape_radius_table_index(FOOTPRINT_ELLIPSE, 2.0f, 4.0f);
  EXPECT_EQ(shape_radius_table_index(FOOTPRINT_ELLIPSE, 1.0f, 2.0f), half);
  EXPECT_EQ(shape_radius_table_index(FOOTPRINT_ELLIPSE, 1.0f, 2.001f), half);  // within 0.001
  EXPECT_NE(shape_radius_table_index(FOOTPRINT_RECTANGLE, 1.0f, 2.0f), half);
  EXPECT_NE(shape_radius_table_index(FOOTPRINT_ELLIPSE, 1.0f, 2.1f), half);
  const SHAPE_RADIUS_TABLE& t = shape_radius_table(half);
  EXPECT_EQ(t.shape, FOOTPRINT_ELLIPSE);
  EXPECT_EQ(t.a, 0.5f);
  EXPECT_EQ(t.b, 1.0f);
  // The longer extent becomes 1 whichever it is.
  const SHAPE_RADIUS_TABLE& wide = shape_radius_table(shape_radius_table_index(FOOTPRINT_ELLIPSE, 6.0f, 3.0f));
  EXPECT_EQ(wide.a, 1.0f);
  EXPECT_EQ(wide.b, 0.5f);
  // Extents that are not positive numbers count as 1.
  const int32_t round = shape_radius_table_index(FOOTPRINT_ELLIPSE, 1.0f, 1.0f);
  EXPECT_EQ(shape_radius_table_index(FOOTPRINT_ELLIPSE, 0.0f, 1.0f), round);
  EXPECT_EQ(shape_radius_table_index(FOOTPRINT_ELLIPSE, std::nanf(""), -3.0f), round);
  // An index that names no record reads as an empty table.
  EXPECT_EQ(shape_radius_table(-1).radius_at(0), 0.0f);
  EXPECT_EQ(shape_radius_table(shape_radius_table_count()).checksum, 0u);
}

TEST_F(ShapeRadius, RadiiOfEachShape) {
  struct CASE {
    int32_t shape;
    float a, b;
    int32_t angle;
    float radius;
  };
  const CASE cases[] = {
      {FOOTPRINT_ELLIPSE, 1, 2, 0, 1.0f},          {FOOTPRINT_ELLIPSE, 1, 2, 16384, 0.5f},
      {FOOTPRINT_ELLIPSE, 1, 2, 32768, 1.0f},      {FOOTPRINT_ELLIPSE, 1, 2, 49152, 0.5f},
      {FOOTPRINT_DROP, 1, 2, 0, 0.5f},             {FOOTPRINT_DROP, 1, 2, 32768, 1.0f},
      {FOOTPRINT_DROP, 1, 2, 16383, 0.5f},         {FOOTPRINT_DROP, 1, 2, 49152, 0.5f},
      {FOOTPRINT_REVERSE_DROP, 1, 2, 0, 1.0f},     {FOOTPRINT_REVERSE_DROP, 1, 2, 32768, 0.5f},
      {FOOTPRINT_RECTANGLE, 1, 1, 0, 1.0f},        {FOOTPRINT_RECTANGLE, 1, 1, 8192, std::sqrt(2.0f)},
      {FOOTPRINT_RECTANGLE, 1, 1, 16384, 1.0f},    {FOOTPRINT_RECTANGLE, 1, 1, -8192, std::sqrt(2.0f)},
      {FOOTPRINT_RECTANGLE, 1, 1, 32768 - 8192, std::sqrt(2.0f)},
      {FOOTPRINT_RECTANGLE, 1, 2, 16384, 0.5f},    {FOOTPRINT_RECTANGLE, 1, 2, 32768, 1.0f},
      {FOOTPRINT_RECTANGLE, 1, 2, 49152, 0.5f},
  };
  for (const CASE& c : cases) {
    const SHAPE_RADIUS_TABLE& t = shape_radius_table(shape_radius_table_index(c.shape, c.a, c.b));
    EXPECT_NEAR(t.radius_at(c.angle), c.radius, 1e-5f) << c.shape << " " << c.a << "x" << c.b << " at " << c.angle;
  }
  // The outline never falls inside the smaller extent or beyond the corners.
  const SHAPE_RADIUS_TABLE& r = shape_radius_table(shape_radius_table_index(FOOTPRINT_RECTANGLE, 1, 2));
  for (int32_t i = 0; i < SHAPE_RADIUS_TABLE::DIRECTIONS; i += 7) {
    ASSERT_GE(r.radius[i], 0.5f - 1e-5f) << i;
    ASSERT_LE(r.radius[i], std::sqrt(1.25f) + 1e-4f) << i;
  }
}

TEST_F(ShapeRadius, ChecksumFoldsShapeExtentsAndRadiiInOrder) {
  const SHAPE_RADIUS_TABLE& t = shape_radius_table(shape_radius_table_index(FOOTPRINT_DROP, 3.0f, 4.0f));
  uint32_t sum = sync_checksum_mix(static_cast<uint32_t>(t.shape), std::bit_cast<uint32_t>(t.a));
  sum = sync_checksum_mix(sum, std::bit_cast<uint32_t>(t.b));
  for (const float r : t.radius) sum = sync_checksum_mix(sum, std::bit_cast<uint32_t>(r));
  EXPECT_EQ(t.checksum, sum);
  EXPECT_NE(t.checksum, 0u);
  // Built again, bit for bit the same.
  const SHAPE_RADIUS_TABLE again(FOOTPRINT_DROP, t.a, t.b);
  EXPECT_EQ(again.checksum, t.checksum);

  // No shape: every radius 0 and the checksum 0.
  const SHAPE_RADIUS_TABLE& none = shape_radius_table(shape_radius_table_index(4, 1.0f, 2.0f));
  EXPECT_EQ(none.shape, 4);
  EXPECT_EQ(none.checksum, 0u);
  for (int32_t i = 0; i < SHAPE_RADIUS_TABLE::DIRECTIONS; i += 1021) ASSERT_EQ(none.radius[i], 0.0f);
}

TEST_F(ShapeRadius, TheCacheDoublesAndKeepsItsIndices) {
  EXPECT_GE(shape_radius_table_capacity(), 8);
  // Fill past the first eight records with proportions not used elsewhere.
  float b = 3.0f;
  while (shape_radius_table_count() < 9) {
    shape_radius_table_index(FOOTPRINT_ELLIPSE, 1.0f, b);
    b += 0.37f;
  }
  EXPECT_GE(shape_radius_table_capacity(), 16);
  const int32_t count = shape_radius_table_count();
  for (int32_t i = 0; i < count; ++i) {
    const SHAPE_RADIUS_TABLE& t = shape_radius_table(i);
    // Asking for the record's own proportion finds the record again.
    EXPECT_EQ(shape_radius_table_index(t.shape, t.a, t.b), i);
  }
  EXPECT_EQ(shape_radius_table_count(), count);
}
