// Clears, stage operations, alpha test, texture formats after the texel
// probe, culling and directional light on the GL backend.
#include "zi_dudi/display/tests/display_gl_fixture.h"

namespace {

TEST_F(DisplayGl, ClearFillsTheViewportAndDepthRejectsFartherQuads) {
  display_set_clear_colour(0xFF204060u);
  ASSERT_TRUE(display_begin_scene(true, true));
  uint32_t word = (1u << 3) | (1u << 4);  // depth test and write
  ASSERT_TRUE(display_set_render_state_word(&word));
  display_set_blend_mode(GFX_BLEND_ONE, GFX_BLENDOP_ADD, GFX_BLEND_ZERO, false, false);
  ASSERT_TRUE(display_set_texture_stage_select(0, 0, 0, 0));  // diffuse
  quad(-0.5f, -0.5f, 31.5f, 63.5f, 0xFFFF0000u, 0, 0.5f);
  quad(-0.5f, -0.5f, 63.5f, 63.5f, 0xFF00FF00u, 0, 0.7f);  // behind the red half
  ASSERT_TRUE(display_end_scene());
  const std::vector<uint32_t> got = pixels();
  EXPECT_EQ(got[10 * 64 + 5], 0xFF0000u);
  EXPECT_EQ(got[10 * 64 + 40], 0x00FF00u);
  // A clear over a smaller viewport leaves the rest.
  ASSERT_TRUE(display_set_viewport_values(0, 0, 16, 16, 0.0f, 1.0f));
  ASSERT_TRUE(display_clear(true, false));
  const std::vector<uint32_t> after = pixels();
  EXPECT_EQ(after[0], 0x204060u);
  EXPECT_EQ(after[20 * 64 + 20], 0xFF0000u);
}

TEST_F(DisplayGl, StageOperationsFollowTheirFormulas) {
  // texel (r 200, g 100, b 40, a 128), diffuse (r 100, g 50, b 250, a 64),
  // factor (r 10, g 20, b 30, a 191)
  TEXTURE* tex = texture(GFX_FMT_A8R8G8B8, 1, 1, {40, 100, 200, 128});
  const float t[4] = {200, 100, 40, 128};
  const float d[4] = {100, 50, 250, 64};
  struct CASE {
    int op;
    float (*formula)(float t, float d, float t_alpha, float d_alpha, float f_alpha);
  };
  const CASE cases[] = {
      {0, [](float t, float d, float, float, float) -> float { return t * d / 255; }},
      {1, [](float t, float d, float, float, float) -> float { return std::fmin(2 * t * d / 255, 255); }},
      {2, [](float t, float d, float, float, float) -> float { return std::fmin(4 * t * d / 255, 255); }},
      {3, [](float t, float d, float, float, float) -> float { return std::fmin(t + d, 255); }},
      {4, [](float t, float d, float, float, float) -> float { return std::fmax(t - d, 0); }},
      {5, [](float t, float d, float, float, float) -> float { return std::fmin(t + d - t * d / 255, 255); }},
      {6, [](float t, float d, float, float da, float) -> float { return t * da / 255 + d * (1 - da / 255); }},
      {7, [](float t, float d, float ta, float, float) -> float { return t * ta / 255 + d * (1 - ta / 255); }},
      {8, [](float t, float d, float, float, float fa) -> float { return t * fa / 255 + d * (1 - fa / 255); }},
      {11, [](float t, float, float, float, float) -> float { return t; }},
      {12, [](float, float d, float, float, float) -> float { return d; }},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.op);
    ASSERT_TRUE(display_begin_scene(false, false));
    display_set_blend_mode(GFX_BLEND_ONE, GFX_BLENDOP_ADD, GFX_BLEND_ZERO, false, false);
    ASSERT_TRUE(display_set_texture(tex, 0));
    ASSERT_TRUE(display_set_texture_factor(COLOUR::from_argb(0xBF0A141Eu)));
    ASSERT_TRUE(display_set_texture_stage_ops(0, 2, c.op, 0, 2, 11, 0, 0));
    quad(-0.5f, -0.5f, 63.5f, 63.5f, 0x406432FAu);
    ASSERT_TRUE(display_end_scene());
    const uint32_t got = pixels()[32 * 64 + 32];
    uint32_t wanted = 0;
    for (int i = 0; i < 3; ++i) {
      const float value = c.formula(t[i], d[i], t[3], d[3], 191);
      wanted |= static_cast<uint32_t>(std::lround(value)) << (16 - 8 * i);
    }
    expect_near_colour(got, wanted, 2);
  }
  display_set_texture(nullptr, 0);
}

TEST_F(DisplayGl, AlphaTestGreaterDropsEqualAlpha) {
  ASSERT_TRUE(display_begin_scene(true, false));
  display_set_blend_mode(GFX_BLEND_ONE, GFX_BLENDOP_ADD, GFX_BLEND_ZERO, true, false);
  ASSERT_TRUE(display_set_texture_stage_select(0, 0, 0, 0));
  ASSERT_TRUE(display_set_alpha_reference(0x40));
  quad(-0.5f, -0.5f, 31.5f, 63.5f, 0x40FFFFFFu);
  ASSERT_TRUE(display_set_alpha_reference(0x3F));
  quad(31.5f, -0.5f, 63.5f, 63.5f, 0x40FFFFFFu);
  ASSERT_TRUE(display_end_scene());
  const std::vector<uint32_t> got = pixels();
  EXPECT_EQ(got[10 * 64 + 5], 0u);
  EXPECT_EQ(got[10 * 64 + 40], 0xFFFFFFu);
}

TEST_F(DisplayGl, TexturesOfEveryFormatComeBackTexelForTexelAfterTheProbe) {
  float x = 0.0f;
  float y = 0.0f;
  display_get_texel_offsets_2d(&x, &y);
  EXPECT_NEAR(x, -0.5f, 0.0626f);
  EXPECT_NEAR(y, -0.5f, 0.0626f);
  struct CASE {
    uint32_t format;
    uint32_t bytes;
    std::vector<uint8_t> texel;  // one texel
    uint32_t wanted;             // 0x00RRGGBB read back
  };
  const CASE cases[] = {
      {GFX_FMT_X1R5G5B5, 2, {0x1F, 0x7C}, 0xFF00FFu},        // red 31, blue 31
      {GFX_FMT_R5G6B5, 2, {0xE0, 0x07}, 0x00FF00u},          // green 63
      {GFX_FMT_A1R5G5B5, 2, {0x1F, 0x80}, 0x0000FFu},        // blue 31
      {GFX_FMT_A4R4G4B4, 2, {0x0F, 0xF1}, 0x1100FFu},        // red 1, blue 15
      {GFX_FMT_R8G8B8, 3, {0x10, 0x20, 0x30}, 0x302010u},
      {GFX_FMT_A8R8G8B8, 4, {0x10, 0x20, 0x30, 0xFF}, 0x302010u},
      {GFX_FMT_X8R8G8B8, 4, {0x40, 0x50, 0x60, 0x00}, 0x605040u},
      {GFX_FMT_L8, 1, {0x77}, 0x777777u},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.format);
    // A checker of the texel and black, so a shifted sample shows.
    std::vector<uint8_t> bytes(size_t{64} * 64 * c.bytes, 0);
    for (int i = 0; i < 64 * 64; ++i) {
      if (((i % 64) + (i / 64)) % 2 == 0) std::memcpy(&bytes[size_t(i) * c.bytes], c.texel.data(), c.bytes);
    }
    TEXTURE* tex = texture(c.format, 64, 64, bytes);
    ASSERT_TRUE(display_begin_scene(true, false));
    display_set_blend_mode(GFX_BLEND_ONE, GFX_BLENDOP_ADD, GFX_BLEND_ZERO, false, false);
    ASSERT_TRUE(display_set_texture(tex, 0));
    ASSERT_TRUE(display_set_texture_filtering(0, false, false, true));
    ASSERT_TRUE(display_set_texture_stage_select(0, 2, 2, 0));
    quad(x, y, 64.0f + x, 64.0f + y, 0xFFFFFFFFu);
    ASSERT_TRUE(display_end_scene());
    const std::vector<uint32_t> got = pixels();
    int wrong = 0;
    for (int i = 0; i < 64 * 64; ++i) {
      const uint32_t wanted = ((i % 64) + (i / 64)) % 2 == 0 ? c.wanted : 0u;
      for (int shift : {0, 8, 16}) {
        if (std::abs(channel(got[i], shift) - channel(wanted, shift)) > 1) ++wrong;
      }
    }
    EXPECT_EQ(wrong, 0);
    display_set_texture(nullptr, 0);
  }
}

TEST_F(DisplayGl, CullingFollowsTheDeviceWinding) {
  ASSERT_TRUE(display_begin_scene(true, false));
  uint32_t word = 1u << 1;  // cull counter-clockwise
  ASSERT_TRUE(display_set_render_state_word(&word));
  display_set_blend_mode(GFX_BLEND_ONE, GFX_BLENDOP_ADD, GFX_BLEND_ZERO, false, false);
  ASSERT_TRUE(display_set_texture_stage_select(0, 0, 0, 0));
  // Clockwise on the screen (y down): kept. Counter-clockwise: culled.
  const GL_TEST_VERTEX clockwise[3] = {{0, 0, 0.5f, 1, 0xFFFF0000u, 0, 0, 0}, {31, 0, 0.5f, 1, 0xFFFF0000u, 0, 0, 0},
                               {0, 31, 0.5f, 1, 0xFFFF0000u, 0, 0, 0}};
  const GL_TEST_VERTEX counter[3] = {{40, 40, 0.5f, 1, 0xFF00FF00u, 0, 0, 0}, {40, 63, 0.5f, 1, 0xFF00FF00u, 0, 0, 0},
                             {63, 40, 0.5f, 1, 0xFF00FF00u, 0, 0, 0}};
  ASSERT_FALSE(gfx_failed(display_device->set_vertex_shader(GL_TEST_FVF)));
  ASSERT_FALSE(gfx_failed(display_device->draw_primitive_up(GFX_PT_TRIANGLELIST, 1, clockwise, sizeof(GL_TEST_VERTEX))));
  ASSERT_FALSE(gfx_failed(display_device->draw_primitive_up(GFX_PT_TRIANGLELIST, 1, counter, sizeof(GL_TEST_VERTEX))));
  ASSERT_TRUE(display_end_scene());
  const std::vector<uint32_t> got = pixels();
  EXPECT_EQ(got[5 * 64 + 5], 0xFF0000u);
  EXPECT_EQ(got[45 * 64 + 45], 0u);
}

TEST_F(DisplayGl, DirectionalLightMatchesTheLambertReference) {
  // A quad at z = 5 facing the camera, lit from straight ahead at 60 degrees.
  ASSERT_TRUE(display_set_projection(1.0f, 100.0f, 1.5707964f));
  ASSERT_TRUE(display_reset_view_matrix());
  ASSERT_TRUE(display_reset_world_matrix());
  MATERIAL material;
  material.diffuse = {0.8f, 0.6f, 0.4f, 1.0f};
  material.ambient = {1.0f, 1.0f, 1.0f, 1.0f};
  ASSERT_TRUE(display_set_ambient_colour(COLOUR::from_argb(0xFF202020u)));
  LIGHT light(0);
  const float white[3] = {1.0f, 1.0f, 1.0f};
  const float angle = 1.0471976f;
  light.set_directional(white, {std::sin(angle), 0.0f, std::cos(angle)});
  light.ambient = {0, 0, 0, 1};
  ASSERT_TRUE(display_set_light(0, light));
  ASSERT_TRUE(display_begin_scene(true, false));
  uint32_t word = 1u << 20;
  ASSERT_TRUE(display_set_render_state_word(&word));
  ASSERT_TRUE(display_set_material(&material));
  display_set_blend_mode(GFX_BLEND_ONE, GFX_BLENDOP_ADD, GFX_BLEND_ZERO, false, false);
  ASSERT_TRUE(display_set_texture_stage_select(0, 0, 0, 0));
  struct LIT {
    float x, y, z, nx, ny, nz;
  };
  const LIT v[4] = {{-5, 5, 5, 0, 0, -1}, {5, 5, 5, 0, 0, -1}, {-5, -5, 5, 0, 0, -1}, {5, -5, 5, 0, 0, -1}};
  ASSERT_FALSE(gfx_failed(display_device->set_vertex_shader(GFX_FVF_XYZ | GFX_FVF_NORMAL)));
  ASSERT_FALSE(gfx_failed(display_device->draw_primitive_up(GFX_PT_TRIANGLESTRIP, 2, v, sizeof(LIT))));
  ASSERT_TRUE(display_end_scene());
  display_set_material(nullptr);
  const float lambert = std::cos(angle);
  uint32_t wanted = 0;
  const float diffuse[3] = {0.8f, 0.6f, 0.4f};
  for (int i = 0; i < 3; ++i) {
    const float value = std::fmin(32.0f / 255.0f + lambert * diffuse[i], 1.0f);
    wanted |= static_cast<uint32_t>(std::lround(value * 255.0f)) << (16 - 8 * i);
  }
  expect_near_colour(pixels()[32 * 64 + 32], wanted, 3);
}

}  // namespace
