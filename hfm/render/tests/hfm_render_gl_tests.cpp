// The model renderer drawing on the GL device (Mesa llvmpipe): a green
// opaque rigid record and a blue opaque bezier record behind a red record
// of half alpha, which the file marks translucent. The alpha render draws it
// after both opaque kinds, so it blends over each of them.
#include <gtest/gtest.h>

#include "hfm/loader/hfm_anim_data.h"
#include "hfm/loader/hfm_model_data.h"
#include "hfm/render/hfm_model_render.h"
#include "hfm/render/hfm_render_material.h"
#include "zi_dudi/display/tests/display_gl_fixture.h"

namespace {

class HfmRenderGl : public DisplayGl {
 protected:
  void TearDown() override {
    renderer.clear();
    hfm_texture_cache_release_all(0);
    DisplayGl::TearDown();
  }
  // A material of one emissive colour and a diffuse alpha, lit by nothing else.
  HFM_MATERIAL_GROUP& add_material(float r, float g, float b, float alpha) {
    HFM_MATERIAL_GROUP& group = groups.emplace();
    group.lighting_material.diffuse = {0.0f, 0.0f, 0.0f, alpha};
    group.lighting_material.ambient = {0.0f, 0.0f, 0.0f, 0.0f};
    group.lighting_material.emissive = {r, g, b, 0.0f};
    return group;
  }
  // A quad facing the camera at depth z over x0..x1, y -h..h.
  static void quad(HFM_RIGID_DATA& record, float x0, float x1, float h, float z, int32_t material) {
    const float corners[4][2] = {{x0, -h}, {x1, -h}, {x0, h}, {x1, h}};
    for (const auto& c : corners) {
      HFM_RIGID_VERTEX v;
      v.position[0] = c[0];
      v.position[1] = c[1];
      v.position[2] = z;
      v.normal[1] = 0.0f;
      v.normal[2] = -1.0f;
      record.vertex_list().push_back(v);
    }
    record.triangle_list().push_back({{0, 2, 1}});
    record.triangle_list().push_back({{1, 2, 3}});
    record.set_material_index(material);
  }

  HFM_ARRAY<HFM_MATERIAL_GROUP> groups;
  HFM_MODEL_DATA model;
  HFM_MODEL_RENDERER renderer;
};

TEST_F(HfmRenderGl, TranslucentRecordBlendsOverEveryOpaqueKind) {
  hfm_install_default_texture_hooks();
  add_material(0.0f, 1.0f, 0.0f, 1.0f);
  add_material(0.0f, 0.0f, 1.0f, 1.0f);
  add_material(1.0f, 0.0f, 0.0f, 0.5f);
  quad(model.rigid_records.emplace(), -8.0f, 0.0f, 8.0f, 10.0f, 0);
  quad(model.rigid_records.emplace(), -3.0f, 3.0f, 3.0f, 5.0f, 2);
  quad(model.bezier_records.emplace(), 0.0f, 8.0f, 8.0f, 10.0f, 1);
  model.rigid_translucent_count = 1;
  HFM_ANIM_DATA animation(UNISTRING{});
  for (HFM_RIGID_DATA& record : model.rigid_records) record.link(animation, groups.begin(), groups.count());
  for (HFM_BEZIER_DATA& record : model.bezier_records) record.link(animation, groups.begin(), groups.count());
  renderer.build(model, false, false);
  model.clear();
  groups.clear();

  display_set_texel_offsets_3d(0.0f, 0.0f);
  ASSERT_TRUE(display_set_projection(1.0f, 100.0f, 1.5707964f));
  ASSERT_TRUE(display_reset_view_matrix());
  display_set_clear_colour(0xFF000000u);
  ASSERT_TRUE(display_begin_scene(true, true));
  ASSERT_TRUE(display_set_ambient_colour(COLOUR::from_argb(0xFF000000u)));
  // Depth test and write, alpha blending, no culling, no lights; stage 0
  // passes the lit colour on (no texture is bound).
  const uint32_t word = (1u << 3) | (1u << 4) | (1u << 5);
  ASSERT_TRUE(display_set_render_state_word(&word));
  ASSERT_TRUE(display_set_texture_stage_select(0, 0, 0, 0));
  ASSERT_TRUE(renderer.alpha.draw(hfm_identity_matrix()));
  ASSERT_TRUE(display_end_scene());

  const std::vector<uint32_t> got = pixels();
  // Red at half alpha over green (left) and over blue (right); plain colours outside.
  expect_near_colour(got[32 * 64 + 26], 0x808000u, 3);
  expect_near_colour(got[32 * 64 + 37], 0x800080u, 3);
  expect_near_colour(got[32 * 64 + 10], 0x00FF00u, 3);
  expect_near_colour(got[32 * 64 + 54], 0x0000FFu, 3);
  EXPECT_TRUE(screens_match_golden("HfmRenderGl.translucent_after_opaque", screens_read_surface(target_),
                                   VALDREC_SOURCE_DIR "/hfm/render/tests/fixtures/hfm_render_translucent.png", 3, 24));
}

}  // namespace
