#include <gtest/gtest.h>

#include <memory>

#include "hfm/loader/hfm_curve_data.h"
#include "hfm/loader/tests/hfm_test_support.h"

namespace {

void expect_point(const GFX_VECTOR& p, float x, float y, float z) {
  EXPECT_NEAR(p.x, x, 1e-6f);
  EXPECT_NEAR(p.y, y, 1e-6f);
  EXPECT_NEAR(p.z, z, 1e-6f);
}

std::unique_ptr<HFM_CURVE_DATA> read_curve(const HFM_GEN_CURVE& description) {
  HFM_GEN_BYTES bytes;
  hfm_gen_write_curve(bytes, description);
  MEMORY_STREAM stream(bytes.data.data(), bytes.data.size());
  auto curve = std::make_unique<HFM_CURVE_DATA>();
  curve->read(stream, 3.23f);
  EXPECT_EQ(stream.bytes_left(), 0u);
  return curve;
}

TEST(HfmCurve, SegmentsEvaluateTheirBezierPointsAndDirections) {
  HFM_CURVE_DATA owner;  // holds the coefficient table
  const GFX_VECTOR line[] = {{0, 0, 0}, {2, 0, 0}};
  const HFM_CURVE_SEGMENT straight{line, 1};
  expect_point(straight.evaluate(0.5f), 1, 0, 0);
  expect_point(straight.tangent(0.9f), 2, 0, 0);
  const GFX_VECTOR arch[] = {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}};
  const HFM_CURVE_SEGMENT quadratic{arch, 2};
  expect_point(quadratic.tangent(0.0f), 1, 1, 0);
  expect_point(quadratic.tangent(0.5f), 1, 0, 0);
  const HFM_CURVE_SEGMENT point{arch, 0};
  expect_point(point.tangent(0.5f), 0, 0, 0);
  expect_point(point.evaluate(0.5f), 0, 0, 0);
}

TEST(HfmCurve, CurvesMapTheirParameterOntoSegments) {
  HFM_GEN_CURVE cubic;
  cubic.name = "path";
  cubic.text = "a curve";
  cubic.points = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  cubic.degrees = {3};
  auto curve = read_curve(cubic);
  EXPECT_STREQ(curve->name, "path");
  EXPECT_EQ(curve->index, -1);
  expect_point(curve->point_at(0.5f), 0.75f, 0.5f, 0);
  expect_point(curve->tangent_at(0.5f), 0, 0.5f, 0);
  expect_point(curve->point_at(0.0f), 0, 0, 0);
  expect_point(curve->point_at(1.0f), 0, 1, 0);

  HFM_GEN_CURVE chain;
  chain.points = {{0, 0, 0}, {1, 0, 0}, {1, 2, 0}};
  chain.degrees = {1, 1};
  auto two = read_curve(chain);
  expect_point(two->point_at(0.5f), 1, 0, 0);
  expect_point(two->point_at(1.0f), 1, 2, 0);

  // The copy's segments point into its own control points.
  auto copy = std::make_unique<HFM_CURVE_DATA>(*two);
  two.reset();
  expect_point(copy->point_at(0.75f), 1, 1, 0);
}

TEST(HfmCurve, SegmentsOutsideThePointsOrOfHighDegreeAreDropped) {
  HFM_GEN_CURVE bad;
  bad.points = {{5, 5, 5}, {1, 0, 0}, {2, 0, 0}};
  bad.degrees = {7, 1, 1, 3};  // 7: no table row; then 1 from point 7 and beyond
  auto curve = read_curve(bad);
  EXPECT_EQ(curve->segments.count(), 0u);
  expect_point(curve->point_at(0.3f), 5, 5, 5);
  expect_point(curve->tangent_at(0.3f), 0, 0, 0);

  HFM_GEN_CURVE none;
  auto empty = read_curve(none);
  expect_point(empty->point_at(0.5f), 0, 0, 0);

  HFM_GEN_CURVE mixed;
  mixed.points = {{0, 0, 0}, {2, 0, 0}, {4, 0, 0}};
  mixed.degrees = {1, 2};  // the second needs points 1 to 3
  auto kept = read_curve(mixed);
  ASSERT_EQ(kept->segments.count(), 1u);
  expect_point(kept->point_at(1.0f), 2, 0, 0);
}

TEST(HfmCurve, TheCoefficientTableLivesWithTheCurves) {
  ASSERT_EQ(hfm_binomial_table(), nullptr);
  {
    HFM_CURVE_DATA first;
    ASSERT_NE(hfm_binomial_table(), nullptr);
    EXPECT_EQ(hfm_binomial_table()[3 * 4 + 1], 3.0f);
    HFM_CURVE_DATA second(first);
  }
  EXPECT_EQ(hfm_binomial_table(), nullptr);
  HFM_CURVE_DATA again;
  EXPECT_EQ(hfm_binomial_table()[2 * 4 + 1], 2.0f);
}

}  // namespace
