#include <cmath>

#include "zi_dudi/display/display_lighting.h"
#include "zi_dudi/display/display_transforms.h"
#include "zi_dudi/display/tests/display_test_fixture.h"

namespace {

using DisplayTransforms = DisplayRecording;

TEST_F(DisplayTransforms, AspectFollowsScreenShapeAndViewport) {
  ASSERT_TRUE(display_create(acquire, release, false));
  ASSERT_TRUE(display_open_mode(2, DEPTH_FORMAT_NONE, false, true, 0, 1, false));  // 1024 x 768
  ASSERT_TRUE(display_set_screen_aspect(1));
  ASSERT_TRUE(display_set_viewport_values(0, 0, 512, 768, 0.0f, 1.0f));
  EXPECT_NEAR(display_aspect_ratio(), 512.0 * 768.0 * (16.0 / 9.0) / (1024.0 * 768.0), 1e-6);
  EXPECT_FALSE(display_set_screen_aspect(4));
}

TEST_F(DisplayTransforms, ProjectionSentWithTexelFractionsButStoredWithout) {
  command_line_parse("-enable_texel_realignment");
  open_first_mode();  // 640 x 480, offsets (-0.5, -0.5)
  ASSERT_TRUE(display_set_screen_aspect(0));
  gfx_recording_clear_log();
  ASSERT_TRUE(display_set_projection(1.0f, 101.0f, 1.5707964f));
  const GFX_MATRIX stored = display_get_projection_matrix();
  EXPECT_EQ(stored.m[3][0], 0.0f);
  EXPECT_EQ(stored.m[3][1], 0.0f);
  EXPECT_FLOAT_EQ(stored.m[2][2], 101.0f / 100.0f);
  EXPECT_FLOAT_EQ(stored.m[3][2], -101.0f / 100.0f);
  EXPECT_FLOAT_EQ(stored.m[1][1], 1.0f);                // 1 / tan(45 degrees)
  EXPECT_FLOAT_EQ(stored.m[0][0], 1.0f / (4.0f / 3.0f));  // full viewport: the screen's 4/3
  const std::vector<std::string> sent = calls("set_transform 3 ");
  ASSERT_EQ(sent.size(), 1u);
  // -0.5 / 640 and -0.5 / 480 in the fourth row.
  EXPECT_NE(sent[0].find(" -0.00078125 -0.00104167 -1.01 0"), std::string::npos) << sent[0];
}

TEST_F(DisplayTransforms, LookAtAlongUpOrAtTheEyeResendsTheView) {
  open_first_mode();
  ASSERT_TRUE(display_set_view_look_at({0, 0, -5}, {0, 0, 0}, {0, 1, 0}));
  const GFX_MATRIX view = display_get_view_matrix();
  EXPECT_FLOAT_EQ(view.m[3][2], 5.0f);
  EXPECT_FLOAT_EQ(view.m[0][0], 1.0f);
  gfx_recording_clear_log();
  ASSERT_TRUE(display_set_view_look_at({1, 1, 1}, {1, 1, 1}, {0, 1, 0}));
  ASSERT_TRUE(display_set_view_look_at({0, 0, 0}, {0, 3, 0}, {0, 1, 0}));
  EXPECT_EQ(calls("set_transform 2 ").size(), 2u);
  EXPECT_EQ(display_get_view_matrix().m[3][2], 5.0f);
}

TEST_F(DisplayTransforms, ProbeMeasuresButLeaves2dOffsetsWithoutGuardBand) {
  gfx_recording_adapters()[0].caps.guard_band_left = 0.0f;
  open_first_mode();
  float x = 1.0f;
  float y = 1.0f;
  display_get_texel_offsets_2d(&x, &y);
  EXPECT_EQ(x, 0.0f);
  EXPECT_EQ(y, 0.0f);
  // Every pass read back zeros: both sums 0, so the step grows back each
  // time and the offsets stay at the start.
  display_get_texel_offsets_3d(&x, &y);
  EXPECT_EQ(x, -0.25f);
  EXPECT_EQ(y, -0.25f);
}

TEST(DisplayFrustum, CullsAndProjectsOnlyWhenValid) {
  FRUSTUM frustum;
  EXPECT_FALSE(frustum.sphere_outside({0, 0, -100}, 1.0f));
  EXPECT_FALSE(frustum.point_outside({0, 0, -100}));
  // Failing set-ups: up along the view, zero or too wide a view, no aspect.
  EXPECT_FALSE(frustum.set({0, 0, 0}, {0, 0, 1}, {0, 0, 1}, 1.0f, 1.0f, 1.0f, 10.0f, -1, -1, 1, 1));
  EXPECT_FALSE(frustum.set({0, 0, 0}, {0, 0, 1}, {0, 1, 0}, 0.0f, 1.0f, 1.0f, 10.0f, -1, -1, 1, 1));
  EXPECT_FALSE(frustum.set({0, 0, 0}, {0, 0, 1}, {0, 1, 0}, 3.1415927f, 1.0f, 1.0f, 10.0f, -1, -1, 1, 1));
  EXPECT_FALSE(frustum.set({0, 0, 0}, {0, 0, 1}, {0, 1, 0}, 1.0f, 0.0f, 1.0f, 10.0f, -1, -1, 1, 1));
  EXPECT_FALSE(frustum.sphere_outside({0, 0, -100}, 1.0f));
  ASSERT_TRUE(frustum.set({0, 0, 0}, {0, 0, 1}, {0, 1, 0}, 1.5707964f, 1.0f, 0.0f, 0.5f, -1, -1, 1, 1));
  EXPECT_FLOAT_EQ(frustum.near_distance, 1e-5f);
  EXPECT_FLOAT_EQ(frustum.far_distance, 1e-5f > 0.5f ? 1e-5f : 0.5f);
  ASSERT_TRUE(frustum.set({0, 0, 0}, {0, 0, 1}, {0, 1, 0}, 1.5707964f, 1.0f, 1.0f, 10.0f, -1, -1, 1, 1));
  // The far plane at z = 10: a sphere touching it is not outside.
  EXPECT_FALSE(frustum.sphere_outside({0, 0, 12}, 2.0f));
  EXPECT_TRUE(frustum.sphere_outside({0, 0, 12.5f}, 2.0f));
  EXPECT_TRUE(frustum.box_outside({0, 0, -5}, {1, 1, 1}));
  EXPECT_FALSE(frustum.box_outside({0, 0, 5}, {1, 1, 1}));
  float x = 9.0f;
  float y = 9.0f;
  ASSERT_TRUE(frustum.project_point({0, 0, 5}, &x, &y));
  EXPECT_FLOAT_EQ(x, 0.0f);
  EXPECT_FLOAT_EQ(y, 0.0f);
  EXPECT_TRUE(frustum.point_outside({6, 0, 5}));
  // The lower-left quarter of the view.
  FRUSTUM quarter;
  ASSERT_TRUE(quarter.set_sub_view(frustum, -1, -1, 0, 0));
  EXPECT_FLOAT_EQ(quarter.window_min_x, -1.0f);
  EXPECT_FLOAT_EQ(quarter.window_max_x, 0.0f);
  EXPECT_FALSE(quarter.sphere_outside({-2, -2, 5}, 0.1f));
  EXPECT_TRUE(quarter.sphere_outside({2, 2, 5}, 0.1f));
  const LIGHT none(3);
  EXPECT_EQ(none.type, 0x7FFFFFFFu);
  EXPECT_EQ(none.diffuse.a, 1.0f);
  EXPECT_EQ(none.falloff, 1.0f);
  EXPECT_EQ(LIGHT(0).type, GFX_LIGHT_DIRECTIONAL);
}

// B x A with the output aliasing A, B or neither: every element of both is
// read before the output is written. A translates by (1, 2, 3); B scales
// x by 2 and swaps y and z, so the products tell the order apart.
TEST(DisplayMatrices, Matrix4MultiplyIsRightWithTheOutputAliasingEitherInput) {
  const GFX_MATRIX a = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {1, 2, 3, 1}}};
  const GFX_MATRIX b = {{{2, 0, 0, 0}, {0, 0, 1, 0}, {0, 1, 0, 0}, {0, 0, 0, 1}}};
  // A point p becomes p x B x A: scaled and swapped first, then moved.
  const GFX_MATRIX product = {{{2, 0, 0, 0}, {0, 0, 1, 0}, {0, 1, 0, 0}, {1, 2, 3, 1}}};
  const auto expect_product = [&](const GFX_MATRIX& out) {
    for (int i = 0; i < 4; ++i) {
      for (int j = 0; j < 4; ++j) EXPECT_EQ(out.m[i][j], product.m[i][j]) << i << "," << j;
    }
  };
  GFX_MATRIX separate{};
  matrix4_multiply(a, separate, b);
  expect_product(separate);
  GFX_MATRIX out_is_a = a;
  matrix4_multiply(out_is_a, out_is_a, b);
  expect_product(out_is_a);
  GFX_MATRIX out_is_b = b;
  matrix4_multiply(a, out_is_b, out_is_b);
  expect_product(out_is_b);
}

}  // namespace
