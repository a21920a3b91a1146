// Vertices with blend weights after the position (XYZB1 to XYZB5) on the GL
// backend: the fixed-function path does no vertex blending, so the weights
// are stepped over and the vertex draws as a plain position would.
#include "zi_dudi/display/tests/display_gl_fixture.h"

namespace {

struct WEIGHTED_VERTEX {
  float x, y, z;
  float weights[2];
  uint32_t diffuse;
};

}  // namespace

TEST_F(DisplayGl, BlendWeightsAfterThePositionAreSteppedOver) {
  display_set_texel_offsets_3d(0.0f, 0.0f);
  ASSERT_TRUE(display_set_projection(1.0f, 100.0f, 1.5707964f));
  ASSERT_TRUE(display_reset_view_matrix());
  ASSERT_TRUE(display_reset_world_matrix());
  ASSERT_TRUE(display_begin_scene(true, false));
  uint32_t word = 0;
  ASSERT_TRUE(display_set_render_state_word(&word));
  ASSERT_TRUE(display_set_material(nullptr));
  display_set_blend_mode(GFX_BLEND_ONE, GFX_BLENDOP_ADD, GFX_BLEND_ZERO, false, false);
  ASSERT_TRUE(display_set_texture_stage_select(0, 0, 0, 0));
  // A quad over the left half of the view at depth 5, weights that would
  // read as a far-off position if they were taken for one.
  const WEIGHTED_VERTEX v[4] = {{-5, 5, 5, {77, 88}, 0xFF20C040u},
                                {0, 5, 5, {77, 88}, 0xFF20C040u},
                                {-5, -5, 5, {77, 88}, 0xFF20C040u},
                                {0, -5, 5, {77, 88}, 0xFF20C040u}};
  constexpr uint32_t XYZB2 = 0x008;
  ASSERT_FALSE(gfx_failed(display_device->set_vertex_shader(XYZB2 | GFX_FVF_DIFFUSE)));
  ASSERT_FALSE(gfx_failed(display_device->draw_primitive_up(GFX_PT_TRIANGLESTRIP, 2, v, sizeof v[0])));
  ASSERT_TRUE(display_end_scene());
  const std::vector<uint32_t> got = pixels();
  expect_near_colour(got[32 * 64 + 16], 0x20C040u, 2);
  EXPECT_EQ(got[32 * 64 + 48], 0u);
}
