// Fog, point and spot lights, the transform chain and the clear rules on
// the GL backend against hand-computed values, and one composite scene
// against its golden picture.
#include "zi_dudi/display/tests/display_gl_fixture.h"

#include <functional>

#include "zi_dudi/display/display_lighting.h"

namespace {

struct LIT_VERTEX {
  float x, y, z, nx, ny, nz;
};
struct COLOURED_VERTEX {
  float x, y, z;
  uint32_t diffuse;
};

// 0x00RRGGBB of three 0..1 channels, clamped as the device does.
uint32_t rgb(float r, float g, float b) {
  auto byte = [](float value) { return static_cast<uint32_t>(std::lround(std::fmin(std::fmax(value, 0.0f), 1.0f) * 255.0f)); };
  return byte(r) << 16 | byte(g) << 8 | byte(b);
}

class DisplayGlScene : public DisplayGl {
 protected:
  // A 90-degree view from the origin down +z (aspect 1 on the 64 x 64
  // viewport), near 1, far 100, without texel offsets: camera x / z = -1..1
  // spans the 64 columns.
  void camera() {
    display_set_texel_offsets_3d(0.0f, 0.0f);
    ASSERT_TRUE(display_set_viewport_values(0, 0, 64, 64, 0.0f, 1.0f));
    ASSERT_TRUE(display_set_projection(1.0f, 100.0f, 1.5707964f));
    ASSERT_TRUE(display_reset_view_matrix());
    ASSERT_TRUE(display_reset_world_matrix());
  }
  // A quad at camera depth z spanning x and y in -half..half.
  void coloured_quad(float half, float z, uint32_t diffuse) {
    const COLOURED_VERTEX v[4] = {
        {-half, half, z, diffuse}, {half, half, z, diffuse}, {-half, -half, z, diffuse}, {half, -half, z, diffuse}};
    ASSERT_FALSE(gfx_failed(display_device->set_vertex_shader(GFX_FVF_XYZ | GFX_FVF_DIFFUSE)));
    ASSERT_FALSE(gfx_failed(display_device->draw_primitive_up(GFX_PT_TRIANGLESTRIP, 2, v, sizeof v[0])));
  }
};

TEST_F(DisplayGlScene, FogFollowsItsFormula) {
  // White at depth z fogged towards (r 0.2, g 0.4, b 1.0): f white + (1 - f) fog.
  const COLOUR fog = COLOUR::from_argb(0x003366FFu);
  struct CASE {
    const char* name;
    std::function<bool()> set_up;
    float z;
    float f;
  };
  // Distances are fractions of the far plane (100): start 10, end 50.
  const CASE cases[] = {
      {"vertex_linear", [&] { return display_set_vertex_fog(fog, 0.1f, 0.5f); }, 20.0f, 0.75f},
      {"vertex_linear_before_start", [&] { return display_set_vertex_fog(fog, 0.1f, 0.5f); }, 5.0f, 1.0f},
      {"vertex_linear_beyond_end", [&] { return display_set_vertex_fog(fog, 0.1f, 0.5f); }, 60.0f, 0.0f},
      {"table_linear", [&] { return display_set_pixel_fog(fog, 0.1f, 0.5f); }, 40.0f, 0.25f},
      {"table_exponential", [&] { return display_set_exponential_fog(fog, 0.05f); }, 20.0f, std::exp(-1.0f)},
      {"table_exponential_near", [&] { return display_set_exponential_fog(fog, 0.05f); }, 4.0f, std::exp(-0.2f)},
  };
  camera();
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(display_begin_scene(true, true));
    uint32_t word = 1u << 7;  // fog
    ASSERT_TRUE(display_set_render_state_word(&word));
    ASSERT_TRUE(display_set_material(nullptr));
    display_set_blend_mode(GFX_BLEND_ONE, GFX_BLENDOP_ADD, GFX_BLEND_ZERO, false, false);
    ASSERT_TRUE(display_set_texture_stage_select(0, 0, 0, 0));
    ASSERT_TRUE(c.set_up());
    coloured_quad(2.0f * c.z, c.z, 0xFFFFFFFFu);
    ASSERT_TRUE(display_end_scene());
    dump(std::string(".") + c.name);
    const uint32_t wanted = rgb(c.f + (1 - c.f) * 0.2f, c.f + (1 - c.f) * 0.4f, 1.0f);
    for (int at : {32 * 64 + 32, 5 * 64 + 5, 60 * 64 + 58}) expect_near_colour(pixels()[at], wanted, 3);
  }
}

// One light on a quad (+-2, +-2) at z = 5 facing the camera, whose four
// corners see the light alike, so every pixel has the corners' colour.
struct LIGHT_CASE {
  const char* name;
  int32_t kind;  // LIGHT kind index: 1 point, 2 spot
  GFX_VECTOR position;
  float range;
  float inner, outer, falloff;  // spot cone (radians) and falloff
};

// The device's lighting of one corner, computed here: emissive 0, material
// ambient white, global ambient 0x20, light attenuation 1 / (0.5 + 0.1 d +
// 0.01 d^2), the spot factor ((rho - cos(outer/2)) / (cos(inner/2) -
// cos(outer/2)))^falloff.
uint32_t reference_lighting(const LIGHT_CASE& c, const float light_colour[3], const float diffuse[3]) {
  const float corner[3] = {2.0f, 2.0f, 5.0f};
  const float to_light[3] = {c.position.x - corner[0], c.position.y - corner[1], c.position.z - corner[2]};
  const float d = std::sqrt(to_light[0] * to_light[0] + to_light[1] * to_light[1] + to_light[2] * to_light[2]);
  float amount = 0.0f;
  if (d <= c.range) {
    const float attenuation = 1.0f / (0.5f + 0.1f * d + 0.01f * d * d);
    float spot = 1.0f;
    if (c.kind == 2) {
      const float rho = -to_light[2] / d;  // the spot points down +z
      const float cos_inner = std::cos(c.inner / 2);
      const float cos_outer = std::cos(c.outer / 2);
      spot = rho > cos_inner ? 1.0f : rho <= cos_outer ? 0.0f : std::pow((rho - cos_outer) / (cos_inner - cos_outer), c.falloff);
    }
    const float lambert = std::fmax(-to_light[2] / d, 0.0f);  // normal (0, 0, -1)
    amount = attenuation * spot * lambert;
  }
  const float ambient = 32.0f / 255.0f;
  return rgb(ambient + amount * light_colour[0] * diffuse[0], ambient + amount * light_colour[1] * diffuse[1],
                             ambient + amount * light_colour[2] * diffuse[2]);
}

TEST_F(DisplayGlScene, PointAndSpotLightsMatchTheReference) {
  const float white_ish[3] = {1.0f, 0.9f, 0.7f};
  const float diffuse[3] = {0.9f, 0.7f, 0.5f};
  const LIGHT_CASE cases[] = {
      {"point_near", 1, {0, 0, 1}, 100.0f, 0, 0, 0},
      {"point_at_camera", 1, {0, 0, 0}, 100.0f, 0, 0, 0},
      {"point_out_of_range", 1, {0, 0, 0}, 5.0f, 0, 0, 0},
      {"spot_inside_inner_cone", 2, {0, 0, 1}, 100.0f, 1.6f, 2.0f, 1.0f},
      {"spot_in_falloff", 2, {0, 0, 0}, 100.0f, 0.7f, 1.4f, 2.0f},
      {"spot_outside_outer_cone", 2, {0, 0, 3}, 100.0f, 0.7f, 1.4f, 1.0f},
  };
  camera();
  MATERIAL material;
  material.diffuse = {diffuse[0], diffuse[1], diffuse[2], 1.0f};
  material.ambient = {1.0f, 1.0f, 1.0f, 1.0f};
  ASSERT_TRUE(display_set_ambient_colour(COLOUR::from_argb(0xFF202020u)));
  for (const LIGHT_CASE& c : cases) {
    SCOPED_TRACE(c.name);
    LIGHT light(c.kind);
    if (c.kind == 1) light.set_point(white_ish, c.position, c.range, 0.5f, 0.1f, 0.01f);
    else light.set_spot(white_ish, c.position, {0, 0, 1}, c.range, 0.5f, 0.1f, 0.01f, c.inner, c.outer);
    light.falloff = c.falloff;
    light.ambient = {0, 0, 0, 1};
    ASSERT_TRUE(display_set_light(0, light));
    ASSERT_TRUE(display_begin_scene(true, false));
    uint32_t word = 1u << 20;  // light 0
    ASSERT_TRUE(display_set_render_state_word(&word));
    ASSERT_TRUE(display_set_material(&material));
    display_set_blend_mode(GFX_BLEND_ONE, GFX_BLENDOP_ADD, GFX_BLEND_ZERO, false, false);
    ASSERT_TRUE(display_set_texture_stage_select(0, 0, 0, 0));
    const LIT_VERTEX v[4] = {{-2, 2, 5, 0, 0, -1}, {2, 2, 5, 0, 0, -1}, {-2, -2, 5, 0, 0, -1}, {2, -2, 5, 0, 0, -1}};
    ASSERT_FALSE(gfx_failed(display_device->set_vertex_shader(GFX_FVF_XYZ | GFX_FVF_NORMAL)));
    ASSERT_FALSE(gfx_failed(display_device->draw_primitive_up(GFX_PT_TRIANGLESTRIP, 2, v, sizeof v[0])));
    ASSERT_TRUE(display_end_scene());
    dump(std::string(".") + c.name);
    expect_near_colour(pixels()[32 * 64 + 32], reference_lighting(c, white_ish, diffuse), 3);
  }
  display_set_material(nullptr);
}

TEST_F(DisplayGlScene, WorldViewAndProjectionPlaceTheQuadWhereWorkedOutByHand) {
  // A 2 x 2 quad about the world origin, moved by the world matrix and seen
  // 10 units away: x / 10 and y / 10 in -1..1 over the 64 pixels, pixel
  // centres on whole coordinates.
  struct CASE {
    const char* name;
    GFX_VECTOR eye;
    GFX_VECTOR move;
    int first_column, last_column, first_row, last_row;
  };
  const CASE cases[] = {
      // x -0.7..1.3 -> 29.76..36.16; y -0.7..1.3 -> rows 27.84..34.24
      {"from_behind", {0, 0, -10}, {0.3f, 0.3f, 0}, 30, 36, 28, 34},
      // From +x looking back, the camera's right is world +z. The world
      // matrix turns the quad into the x = 0 plane ((x, y, 0) -> (0, y, -x))
      // and moves it: camera x = 1.3 - x in 0.3..2.3 -> columns 32.96..39.36,
      // camera y = y - 0.5 in -1.5..0.5 -> rows 30.4..36.8.
      {"from_the_side", {10, 0, 0}, {0, -0.5f, 1.3f}, 33, 39, 31, 36},
  };
  camera();
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(display_set_view_look_at(c.eye, {0, 0, 0}, {0, 1, 0}));
    GFX_MATRIX world = display_identity_matrix();
    if (c.eye.x != 0) {
      world.m[0][0] = 0.0f, world.m[0][2] = -1.0f, world.m[2][0] = 1.0f, world.m[2][2] = 0.0f;
    }
    world.m[3][0] = c.move.x, world.m[3][1] = c.move.y, world.m[3][2] = c.move.z;
    ASSERT_TRUE(display_set_world_matrix(world));
    ASSERT_TRUE(display_begin_scene(true, false));
    uint32_t word = 0;  // no culling
    ASSERT_TRUE(display_set_render_state_word(&word));
    ASSERT_TRUE(display_set_material(nullptr));
    display_set_blend_mode(GFX_BLEND_ONE, GFX_BLENDOP_ADD, GFX_BLEND_ZERO, false, false);
    ASSERT_TRUE(display_set_texture_stage_select(0, 0, 0, 0));
    const COLOURED_VERTEX v[4] = {{-1, 1, 0, 0xFFFFFFFFu}, {1, 1, 0, 0xFFFFFFFFu}, {-1, -1, 0, 0xFFFFFFFFu}, {1, -1, 0, 0xFFFFFFFFu}};
    ASSERT_FALSE(gfx_failed(display_device->set_vertex_shader(GFX_FVF_XYZ | GFX_FVF_DIFFUSE)));
    ASSERT_FALSE(gfx_failed(display_device->draw_primitive_up(GFX_PT_TRIANGLESTRIP, 2, v, sizeof v[0])));
    ASSERT_TRUE(display_end_scene());
    dump(std::string(".") + c.name);
    const std::vector<uint32_t> got = pixels();
    int first_column = 64, last_column = -1, first_row = 64, last_row = -1;
    for (int i = 0; i < 64 * 64; ++i) {
      if (got[i] == 0) continue;
      first_column = std::min(first_column, i % 64), last_column = std::max(last_column, i % 64);
      first_row = std::min(first_row, i / 64), last_row = std::max(last_row, i / 64);
    }
    EXPECT_EQ(first_column, c.first_column);
    EXPECT_EQ(last_column, c.last_column);
    EXPECT_EQ(first_row, c.first_row);
    EXPECT_EQ(last_row, c.last_row);
  }
  ASSERT_TRUE(display_reset_view_matrix());
  ASSERT_TRUE(display_reset_world_matrix());
}

TEST_F(DisplayGlScene, CompositeSceneMatchesItsGolden) {
  // A lit floor, a fogged wall behind it, a textured checker modulated by
  // its vertex colour, and a half-transparent triangle over all, with the
  // depth test on.
  camera();
  display_set_clear_colour(0xFF101828u);
  ASSERT_TRUE(display_begin_scene(true, true));
  uint32_t word = (1u << 3) | (1u << 4) | (1u << 7);  // depth test and write, fog
  ASSERT_TRUE(display_set_render_state_word(&word));
  ASSERT_TRUE(display_set_material(nullptr));
  display_set_blend_mode(GFX_BLEND_ONE, GFX_BLENDOP_ADD, GFX_BLEND_ZERO, false, false);
  ASSERT_TRUE(display_set_texture_stage_select(0, 0, 0, 0));
  ASSERT_TRUE(display_set_pixel_fog(COLOUR::from_argb(0x00808080u), 0.05f, 0.4f));
  coloured_quad(30.0f, 30.0f, 0xFF3060C0u);  // the far wall, half fogged
  word = (1u << 3) | (1u << 4) | (1u << 20);  // depth, light 0
  ASSERT_TRUE(display_set_render_state_word(&word));
  MATERIAL material;
  material.diffuse = {0.6f, 0.8f, 0.4f, 1.0f};
  material.ambient = {1.0f, 1.0f, 1.0f, 1.0f};
  ASSERT_TRUE(display_set_ambient_colour(COLOUR::from_argb(0xFF181818u)));
  LIGHT light(1);
  const float warm[3] = {1.0f, 0.9f, 0.6f};
  light.set_point(warm, {0, 1, 6}, 50.0f, 0.2f, 0.1f, 0.0f);
  light.ambient = {0, 0, 0, 1};
  ASSERT_TRUE(display_set_light(0, light));
  ASSERT_TRUE(display_set_material(&material));
  // The floor, y = -2, from z 2 to 20.
  const LIT_VERTEX floor[4] = {{-6, -2, 20, 0, 1, 0}, {6, -2, 20, 0, 1, 0}, {-6, -2, 2, 0, 1, 0}, {6, -2, 2, 0, 1, 0}};
  ASSERT_FALSE(gfx_failed(display_device->set_vertex_shader(GFX_FVF_XYZ | GFX_FVF_NORMAL)));
  ASSERT_FALSE(gfx_failed(display_device->draw_primitive_up(GFX_PT_TRIANGLESTRIP, 2, floor, sizeof floor[0])));
  ASSERT_TRUE(display_set_material(nullptr));
  // The checker, pre-transformed, 8 x 8 texels over 24 x 24 pixels.
  std::vector<uint8_t> checker(8 * 8 * 4);
  for (int i = 0; i < 64; ++i) {
    const uint8_t value = ((i % 8) + (i / 8)) % 2 == 0 ? 255 : 60;
    checker[i * 4] = checker[i * 4 + 1] = checker[i * 4 + 2] = value, checker[i * 4 + 3] = 255;
  }
  TEXTURE* tex = texture(GFX_FMT_A8R8G8B8, 8, 8, checker);
  ASSERT_TRUE(display_set_texture(tex, 0));
  ASSERT_TRUE(display_set_texture_stage_ops(0, 2, 0, 0, 2, 11, 0, 0));  // texture x diffuse
  quad(4.0f, 4.0f, 28.0f, 28.0f, 0xFFFFC080u, 0, 0.1f);
  ASSERT_TRUE(display_set_texture(nullptr, 0));
  ASSERT_TRUE(display_set_texture_stage_select(0, 0, 0, 0));
  // The half-transparent triangle, in front of everything.
  display_set_blend_mode(GFX_BLEND_SRCALPHA, GFX_BLENDOP_ADD, GFX_BLEND_INVSRCALPHA, false, true);
  const GL_TEST_VERTEX triangle[3] = {{20, 50, 0.05f, 1, 0x80FF2020u, 0, 0, 0},
                                      {60, 10, 0.05f, 1, 0x80FF2020u, 0, 0, 0},
                                      {62, 62, 0.05f, 1, 0x80FF2020u, 0, 0, 0}};
  ASSERT_FALSE(gfx_failed(display_device->set_vertex_shader(GL_TEST_FVF)));
  ASSERT_FALSE(gfx_failed(display_device->draw_primitive_up(GFX_PT_TRIANGLELIST, 1, triangle, sizeof triangle[0])));
  ASSERT_TRUE(display_end_scene());
  // Tolerance: 3 per channel; up to 24 pixels along the edges may round
  // the other way on another rasteriser version.
  EXPECT_TRUE(screens_match_golden("DisplayGlScene.composite", screens_read_surface(target_),
                                   VALDREC_SOURCE_DIR "/zi_dudi/display/tests/fixtures/display_gl_composite.png", 3, 24));
}

// The clear rules of the depth formats on the back buffer of a real open:
// a depth clear resets depth, and the stencil too for D24S8 (D15S1, the
// other format with stencil, does not exist on GL and is refused); a clear
// of the colour alone leaves both.
TEST_F(DisplayGlScene, ClearsResetDepthAndTheStencilOfStencilFormats) {
  // The fixture's own target and depth buffer live in the default pool and
  // would keep the mode change from resetting.
  display_device->set_render_target(nullptr, nullptr);
  target_->release(), target_ = nullptr;
  depth_->release(), depth_ = nullptr;
  EXPECT_FALSE(display_open_mode(0, DEPTH_FORMAT_D15S1, false, true, 0, 1, false));
  for (const DEPTH_FORMAT depth : {DEPTH_FORMAT_D24S8, DEPTH_FORMAT_D16}) {
    SCOPED_TRACE(depth);
    ASSERT_TRUE(display_open_mode(0, depth, false, true, 0, 1, false));
    auto green_at_far_depth = [&](bool colour, bool depth_too) -> uint32_t {
      // Depth 0.5 and stencil 1 everywhere.
      EXPECT_TRUE(display_begin_scene(true, true));
      uint32_t word = (1u << 3) | (1u << 4);  // depth test and write
      EXPECT_TRUE(display_set_render_state_word(&word));
      EXPECT_TRUE(display_set_render_state(GFX_RS_ZFUNC, GFX_CMP_LESS));
      EXPECT_TRUE(display_set_render_state(GFX_RS_STENCILENABLE, 1));
      EXPECT_TRUE(display_set_render_state(GFX_RS_STENCILFUNC, GFX_CMP_ALWAYS));
      EXPECT_TRUE(display_set_render_state(GFX_RS_STENCILPASS, GFX_STENCILOP_REPLACE));
      EXPECT_TRUE(display_set_render_state(GFX_RS_STENCILREF, 1));
      EXPECT_TRUE(display_set_render_state(GFX_RS_STENCILMASK, 0xFF));
      EXPECT_TRUE(display_set_render_state(GFX_RS_STENCILWRITEMASK, 0xFF));
      display_set_blend_mode(GFX_BLEND_ONE, GFX_BLENDOP_ADD, GFX_BLEND_ZERO, false, false);
      EXPECT_TRUE(display_set_texture_stage_select(0, 0, 0, 0));
      quad(-0.5f, -0.5f, 63.5f, 63.5f, 0xFF0000FFu, 0, 0.5f);
      EXPECT_TRUE(display_end_scene());
      // The clear under test, then green at depth 0.9 where the stencil is 0.
      EXPECT_TRUE(display_begin_scene(colour, depth_too));
      EXPECT_TRUE(display_set_render_state(GFX_RS_STENCILFUNC, GFX_CMP_EQUAL));
      EXPECT_TRUE(display_set_render_state(GFX_RS_STENCILPASS, GFX_STENCILOP_KEEP));
      EXPECT_TRUE(display_set_render_state(GFX_RS_STENCILREF, 0));
      quad(-0.5f, -0.5f, 63.5f, 63.5f, 0xFF00FF00u, 0, 0.9f);
      EXPECT_TRUE(display_end_scene());
      EXPECT_TRUE(display_set_render_state(GFX_RS_STENCILENABLE, 0));
      GFX_SURFACE* back = nullptr;
      EXPECT_FALSE(gfx_failed(display_device->get_back_buffer(&back)));
      const SCREEN screen = screens_read_surface(back);
      back->release();
      screens_write_png("DisplayGlScene.Clears." + std::to_string(depth) + (depth_too ? ".depth" : ".colour"), screen);
      return screen.pixels.empty() ? 1u : screen.pixels[10 * screen.width + 10] & 0xFFFFFFu;
    };
    EXPECT_EQ(green_at_far_depth(true, true), 0x00FF00u);
    EXPECT_EQ(green_at_far_depth(true, false), 0u);  // depth (and stencil) kept: nothing drawn
  }
}

}  // namespace
