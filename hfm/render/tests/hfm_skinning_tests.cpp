// Processor skinning against vertices worked out by hand.
#include <gtest/gtest.h>

#include <cstring>

#include "hfm/render/hfm_render_maths.h"
#include "hfm/render/hfm_skinning.h"

namespace {

// A quarter turn about z ((1,0,0) -> (0,1,0)) scaled by 2, moved by (10, 20, 30).
HFM_MATRIX turned_scaled_moved() {
  HFM_MATRIX m;
  const float rows[16] = {0, 2, 0, 0, -2, 0, 0, 0, 0, 0, 2, 0, 10, 20, 30, 1};
  std::memcpy(m.m, rows, sizeof rows);
  return m;
}

void expect_vector(const float got[3], float x, float y, float z) {
  EXPECT_FLOAT_EQ(got[0], x);
  EXPECT_FLOAT_EQ(got[1], y);
  EXPECT_FLOAT_EQ(got[2], z);
}

}  // namespace

TEST(HfmSkinning, FlexiTakesTheWholeMatrixAndLeavesTheNormalUnnormalised) {
  const HFM_MATRIX m = turned_scaled_moved();
  const float p[3] = {1, 2, 3};
  const float n[3] = {0, 0, 1};
  float out[3];
  hfm_transform_point(m, p, out);
  expect_vector(out, 6, 22, 36);  // (-4, 2, 6) + (10, 20, 30)
  hfm_skin_direction(n, m, out);
  expect_vector(out, 0, 0, 2);
}

TEST(HfmSkinning, WeightedBlendsTheRotationsAndAddsOnlyTheSecondTranslation) {
  HFM_MATRIX first;  // identity rotation; its translation must not show
  set_translation(first, 100, 100, 100);
  const HFM_MATRIX second = turned_scaled_moved();
  const float p[3] = {1, 2, 3};
  struct CASE {
    float w;
    float x, y, z;
  };
  // p·R0 = (1, 2, 3), p·R1 = (-4, 2, 6), T1 = (10, 20, 30).
  const CASE cases[] = {{0.0f, 11, 22, 33}, {0.25f, 9.75f, 22, 33.75f}, {1.0f, 6, 22, 36}};
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.w);
    float out[3];
    hfm_skin_weighted_point(p, c.w, first, second, out);
    expect_vector(out, c.x, c.y, c.z);
  }
  // Normal (1, 0, 0) at w 0.25: 0.75 (1, 0, 0) + 0.25 (0, 2, 0), normalised.
  const float n[3] = {1, 0, 0};
  float out[3];
  hfm_skin_weighted_normal(n, 0.25f, first, second, out);
  expect_vector(out, 0.75f / 0.9013878f, 0.5f / 0.9013878f, 0);
  // Opposite rotations blended half and half cancel: the normal stays zero.
  HFM_MATRIX flipped;
  for (int i : {0, 5, 10}) flipped.m[i] = -1.0f;
  hfm_skin_weighted_normal(n, 0.5f, first, flipped, out);
  expect_vector(out, 0, 0, 0);
}
