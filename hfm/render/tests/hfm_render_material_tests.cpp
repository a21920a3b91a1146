#include <gtest/gtest.h>

#include "hfm/render/hfm_render_material.h"
#include "hfm/render/tests/hfm_render_fixture.h"
#include "zi_dudi/display/display_texture.h"

namespace {

using HfmRenderMaterial = HfmRenderRecording;

TEST_F(HfmRenderMaterial, NamesShareStoredImagesNeverDoAndFailuresAreRemembered) {
  HFM_MATERIAL_GROUP group;
  hfm_test_add_frame(group, "wall.tga", true);
  hfm_test_add_frame(group, "TGA stored in HFM file.", true);
  hfm_test_add_frame(group, "gap.tga", false);
  hfm_test_add_frame(group, "broken.tga", true);
  // The device refuses the first texture of the name once.
  gfx_recording_fail("create_texture 4x4", GFX_ERR_INVALIDCALL, 1);
  HFM_MATERIAL_GROUP first;
  hfm_test_add_frame(first, "broken.tga", true);
  HFM_RENDER_MATERIAL* failed = hfm_render_material_create(first);
  ASSERT_EQ(failed->textures.count(), 1u);
  EXPECT_EQ(failed->textures[0], 0u);
  EXPECT_EQ(box_texts(),
            std::vector<std::string>{"Texture create failed on broken.tga\n\nTexture may be an illegal size."});
  HFM_RENDER_MATERIAL* a = hfm_render_material_create(group);
  HFM_RENDER_MATERIAL* b = hfm_render_material_create(group);
  // The frame without an image gets no entry.
  ASSERT_EQ(a->textures.count(), 3u);
  ASSERT_EQ(b->textures.count(), 3u);
  EXPECT_EQ(hfm_texture_cache_texture(a->textures[0]), hfm_texture_cache_texture(b->textures[0]));
  EXPECT_NE(hfm_texture_cache_texture(a->textures[1]), nullptr);
  EXPECT_NE(hfm_texture_cache_texture(a->textures[1]), hfm_texture_cache_texture(b->textures[1]));
  // The failed name answers none without a new attempt.
  EXPECT_EQ(a->textures[2], 0u);
  EXPECT_EQ(b->textures[2], 0u);
  EXPECT_EQ(hfm_texture_cache_count(), 4u);  // broken, wall, stored twice

  // After the default release every earlier handle binds nothing, even
  // once new entries take the same entry numbers.
  const uint32_t stale = a->textures[0];
  hfm_render_material_destroy(a);
  EXPECT_EQ(hfm_texture_cache_count(), 0u);
  HFM_RENDER_MATERIAL* c = hfm_render_material_create(group);
  EXPECT_NE(hfm_texture_cache_texture(c->textures[0]), nullptr);
  EXPECT_EQ(hfm_texture_cache_texture(stale), nullptr);
  gfx_recording_clear_log();
  hfm_bind_texture_stage0(stale);
  hfm_bind_texture_stage0(c->textures[0]);
  const std::vector<std::string> binds = calls("set_texture 0 ");
  ASSERT_EQ(binds.size(), 2u);
  EXPECT_EQ(binds[0], "set_texture 0 null");
  EXPECT_NE(binds[1], "set_texture 0 null");
  hfm_render_material_destroy(b);
  hfm_render_material_destroy(c);
  hfm_render_material_destroy(failed);
}

TEST_F(HfmRenderMaterial, FormatFallsBackAlongItsRow) {
  struct CASE {
    uint32_t supported;
    PIXEL_FORMAT image;
    PIXEL_FORMAT made;
  } cases[] = {
      {1u << PIXEL_FORMAT_4444 | 1u << PIXEL_FORMAT_8888, PIXEL_FORMAT_4444, PIXEL_FORMAT_4444},
      {1u << PIXEL_FORMAT_8888 | 1u << PIXEL_FORMAT_1555, PIXEL_FORMAT_4444, PIXEL_FORMAT_8888},
      {1u << PIXEL_FORMAT_565, PIXEL_FORMAT_4444, PIXEL_FORMAT_565},
  };
  for (const CASE& c : cases) {
    display_set_texture_format_support(c.supported);
    HFM_MATERIAL_GROUP group;
    hfm_test_add_frame(group, "TGA stored in HFM file.", true, c.image);
    HFM_RENDER_MATERIAL* material = hfm_render_material_create(group);
    TEXTURE* texture = hfm_texture_cache_texture(material->textures[0]);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->get_pixel_format(), c.made);
    hfm_render_material_destroy(material);
  }
}

TEST_F(HfmRenderMaterial, InstalledHooksMakeReleaseAndBindTheirOwnHandles) {
  static std::vector<std::string> seen;
  seen.clear();
  hfm_create_texture_hook = [](IMAGE*, const char* name, PIXEL_FORMAT) -> uint32_t {
    seen.push_back(std::string("create ") + name);
    return 41;
  };
  hfm_release_texture_hook = [](uint32_t handle) { seen.push_back("release " + std::to_string(handle)); };
  hfm_bind_texture_hook = [](uint32_t handle) { seen.push_back("bind " + std::to_string(handle)); };
  HFM_MATERIAL_GROUP group;
  hfm_test_add_frame(group, "a.tga", true);
  hfm_test_add_frame(group, "b.tga", true);
  HFM_RENDER_MATERIAL* material = hfm_render_material_create(group);
  material->current_frame = 1;
  hfm_bind_material_texture(material);
  material->current_frame = 5;
  hfm_bind_material_texture(material);
  hfm_render_material_destroy(material);
  hfm_install_default_texture_hooks();
  EXPECT_EQ(seen, (std::vector<std::string>{"create a.tga", "create b.tga", "bind 41", "bind 0", "release 41",
                                            "release 41"}));
  EXPECT_EQ(hfm_texture_cache_count(), 0u);
}

}  // namespace
