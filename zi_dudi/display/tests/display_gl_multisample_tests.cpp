// Multisampling and the format checks on the GL backend: the back buffer
// with the mode's sample count resolved at present, multisampled render
// targets resolved into plain ones, and the answers of the format checks
// matching what the device then makes.
#include "zi_dudi/display/tests/display_gl_fixture.h"

#include "zi_dudi/display/display_modes.h"

namespace {

// Pixels of a half-covered edge: neither the background nor the colour.
int blended_pixels(const SCREEN& screen, int width, int height) {
  int blended = 0;
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column) {
      const uint32_t red = (screen.pixels[size_t(row) * screen.width + column] >> 16) & 255;
      if (red != 0 && red != 255) ++blended;
    }
  }
  return blended;
}

// A red triangle with a long slanted edge over 64 x 64 pixels.
void slanted_triangle() {
  const GL_TEST_VERTEX v[3] = {{0, 0, 0.5f, 1, 0xFFFF0000u, 0, 0, 0},
                               {63, 20, 0.5f, 1, 0xFFFF0000u, 0, 0, 0},
                               {0, 63, 0.5f, 1, 0xFFFF0000u, 0, 0, 0}};
  display_set_blend_mode(GFX_BLEND_ONE, GFX_BLENDOP_ADD, GFX_BLEND_ZERO, false, false);
  ASSERT_TRUE(display_set_texture_stage_select(0, 0, 0, 0));
  ASSERT_FALSE(gfx_failed(display_device->set_vertex_shader(GL_TEST_FVF)));
  ASSERT_FALSE(gfx_failed(display_device->draw_primitive_up(GFX_PT_TRIANGLELIST, 1, v, sizeof v[0])));
}

using DisplayGlMultisample = DisplayGl;

TEST_F(DisplayGlMultisample, BackBufferOfTheModesSampleCountIsResolvedAtPresent) {
  const DISPLAY_MODE mode = display_get_mode(0);
  if ((mode.multisample_types & (1u << (4 - 2))) == 0) GTEST_SKIP() << "no 4-sample multisampling here";
  display_device->set_render_target(nullptr, nullptr);
  target_->release(), target_ = nullptr;
  depth_->release(), depth_ = nullptr;
  for (const int32_t samples : {0, 4}) {
    SCOPED_TRACE(samples);
    ASSERT_TRUE(display_open_mode(0, DEPTH_FORMAT_D24S8, false, true, samples, 1, false));
    ASSERT_TRUE(display_begin_scene(true, true));
    slanted_triangle();
    ASSERT_TRUE(display_end_scene());
    ASSERT_TRUE(display_present());
    GFX_SURFACE* back = nullptr;
    ASSERT_FALSE(gfx_failed(display_device->get_back_buffer(&back)));
    const SCREEN screen = screens_read_surface(back);
    back->release();
    screens_write_png("DisplayGlMultisample.back_buffer." + std::to_string(samples), screen);
    ASSERT_FALSE(screen.pixels.empty());
    // Inside and outside stay whole; only the edge blends, and only with samples.
    EXPECT_EQ(screen.pixels[30 * screen.width + 5] & 0xFFFFFFu, 0xFF0000u);
    EXPECT_EQ(screen.pixels[5 * screen.width + 60] & 0xFFFFFFu, 0u);
    if (samples == 0) EXPECT_EQ(blended_pixels(screen, 64, 64), 0);
    else EXPECT_GT(blended_pixels(screen, 64, 64), 30);
  }
  // A sample count the mode does not list is refused before any device call.
  EXPECT_FALSE(display_open_mode(0, DEPTH_FORMAT_D24S8, false, true, 1, 1, false));
  EXPECT_FALSE(display_open_mode(0, DEPTH_FORMAT_D24S8, false, true, 17, 1, false));
}

TEST_F(DisplayGlMultisample, MultisampledTargetResolvesIntoAPlainOne) {
  GFX_SYSTEM* system = display_direct3d;
  const bool four = !gfx_failed(system->check_device_multisample_type(0, GFX_DEVTYPE_HAL, GFX_FMT_X8R8G8B8, true, 4));
  EXPECT_FALSE(gfx_failed(system->check_device_multisample_type(0, GFX_DEVTYPE_HAL, GFX_FMT_X8R8G8B8, true, 0)));
  EXPECT_TRUE(gfx_failed(system->check_device_multisample_type(0, GFX_DEVTYPE_HAL, GFX_FMT_X8R8G8B8, true, 1)));
  EXPECT_TRUE(gfx_failed(system->check_device_multisample_type(0, GFX_DEVTYPE_HAL, GFX_FMT_X8R8G8B8, true, 17)));
  EXPECT_TRUE(gfx_failed(system->check_device_multisample_type(0, GFX_DEVTYPE_REF, GFX_FMT_X8R8G8B8, true, 0)));
  if (!four) GTEST_SKIP() << "no 4-sample multisampling here";
  GFX_SURFACE* twin = nullptr;
  GFX_SURFACE* twin_depth = nullptr;
  ASSERT_FALSE(gfx_failed(display_device->create_render_target(64, 64, GFX_FMT_X8R8G8B8, 4, false, &twin)));
  ASSERT_FALSE(gfx_failed(display_device->create_depth_stencil_surface(64, 64, GFX_FMT_D24S8, 4, &twin_depth)));
  EXPECT_EQ(twin->get_desc().multisample_type, 4u);
  // Colour and depth of different sample counts do not go together.
  EXPECT_EQ(display_device->set_render_target(twin, depth_), GFX_ERR_INVALIDCALL);
  ASSERT_FALSE(gfx_failed(display_device->set_render_target(twin, twin_depth)));
  ASSERT_TRUE(display_set_viewport_values(0, 0, 64, 64, 0.0f, 1.0f));
  ASSERT_TRUE(display_begin_scene(true, true));
  slanted_triangle();
  ASSERT_TRUE(display_end_scene());
  // Into the fixture's plain target; never into a multisampled one or one
  // of another size.
  EXPECT_EQ(display_device->resolve_render_target(target_, twin), GFX_ERR_INVALIDCALL);
  EXPECT_EQ(display_device->resolve_render_target(twin, twin), GFX_ERR_INVALIDCALL);
  GFX_SURFACE* small = nullptr;
  ASSERT_FALSE(gfx_failed(display_device->create_render_target(32, 32, GFX_FMT_X8R8G8B8, 0, false, &small)));
  EXPECT_EQ(display_device->resolve_render_target(twin, small), GFX_ERR_INVALIDCALL);
  ASSERT_FALSE(gfx_failed(display_device->resolve_render_target(twin, target_)));
  const SCREEN resolved = screens_read_surface(target_);
  EXPECT_GT(blended_pixels(resolved, 64, 64), 30);
  EXPECT_EQ(resolved.pixels[30 * 64 + 5] & 0xFFFFFFu, 0xFF0000u);
  // Locking the twin itself reads its resolved pixels.
  EXPECT_EQ(screens_read_surface(twin).pixels, resolved.pixels);
  ASSERT_FALSE(gfx_failed(display_device->set_render_target(target_, depth_)));
  small->release();
  twin->release();
  twin_depth->release();
}

TEST_F(DisplayGlMultisample, FormatChecksAnswerWhatTheDeviceMakes) {
  GFX_SYSTEM* system = display_direct3d;
  auto check = [&](uint32_t usage, uint32_t format) {
    return !gfx_failed(system->check_device_format(0, GFX_DEVTYPE_HAL, GFX_FMT_X8R8G8B8, usage, GFX_RTYPE_SURFACE, format));
  };
  for (const uint32_t format : {GFX_FMT_D16, GFX_FMT_D32, GFX_FMT_D24S8, GFX_FMT_D24X8, GFX_FMT_D15S1}) {
    SCOPED_TRACE(format);
    GFX_SURFACE* depth = nullptr;
    const bool made = !gfx_failed(display_device->create_depth_stencil_surface(16, 16, format, 0, &depth));
    EXPECT_EQ(check(GFX_USAGE_DEPTHSTENCIL, format), made);
    EXPECT_EQ(made, format != GFX_FMT_D15S1);
    if (depth != nullptr) depth->release();
  }
  for (const uint32_t format : {GFX_FMT_X8R8G8B8, GFX_FMT_R5G6B5, GFX_FMT_A4R4G4B4, GFX_FMT_L8, GFX_FMT_DXT1, GFX_FMT_DXT5}) {
    SCOPED_TRACE(format);
    GFX_TEXTURE* texture = nullptr;
    const bool made = !gfx_failed(display_device->create_texture(8, 8, 1, 0, format, GFX_POOL_MANAGED, &texture));
    EXPECT_EQ(check(0, format), made);
    if (texture != nullptr) texture->release();
    GFX_SURFACE* target = nullptr;
    const bool target_made = !gfx_failed(display_device->create_render_target(8, 8, format, 0, false, &target));
    EXPECT_EQ(check(GFX_USAGE_RENDERTARGET, format), target_made);
    if (target != nullptr) target->release();
  }
  // Compressed formats are never render targets.
  EXPECT_FALSE(check(GFX_USAGE_RENDERTARGET, GFX_FMT_DXT1));
}

}  // namespace
