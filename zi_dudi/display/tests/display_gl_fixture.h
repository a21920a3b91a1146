// The display library on the GL backend over EGL surfaceless (Mesa
// llvmpipe in tests), drawing into a 64 x 64 target that is read back and
// compared with the device's formulas. Every test leaves a picture of its
// target in the build's screens/ folder (named after the test).
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gfx/gfx_device.h"
#include "platform/win/win_events.h"
#include "zi_dudi/core/core_options.h"
#include "zi_dudi/display/display_device.h"
#include "zi_dudi/display/display_state.h"
#include "zi_dudi/display/display_texture.h"
#include "zi_dudi/display/display_transforms.h"
#include "zi_dudi/display/display_window.h"
#include "zi_dudi/display/tests/support/display_screens.h"

struct GL_TEST_VERTEX {
  float x, y, z, rhw;
  uint32_t diffuse;
  uint32_t specular;
  float u, v;
};
constexpr uint32_t GL_TEST_FVF = GFX_FVF_XYZRHW | GFX_FVF_DIFFUSE | GFX_FVF_SPECULAR | (1u << GFX_FVF_TEXCOUNT_SHIFT);

// Opens mode 0 windowed with D24S8 and draws into its own 64 x 64 target
// and depth buffer.
class DisplayGl : public ::testing::Test {
 protected:
  void SetUp() override {
    win_use_recording_backend(true);
    gfx_select_backend(GFX_BACKEND_EGL);
    command_line_clear();
    ASSERT_TRUE(display_create_window("GL test"));
    if (!display_create([] { return true; }, nullptr, false)) GTEST_SKIP() << "no EGL OpenGL 3.3 here";
    ASSERT_TRUE(display_open_mode(0, DEPTH_FORMAT_D24S8, false, true, 0, 1, false));
    ASSERT_FALSE(gfx_failed(display_device->create_render_target(64, 64, GFX_FMT_X8R8G8B8, 0, true, &target_)));
    ASSERT_FALSE(gfx_failed(display_device->create_depth_stencil_surface(64, 64, GFX_FMT_D24S8, 0, &depth_)));
    ASSERT_FALSE(gfx_failed(display_device->set_render_target(target_, depth_)));
    ASSERT_TRUE(display_set_viewport_values(0, 0, 64, 64, 0.0f, 1.0f));
  }
  void TearDown() override {
    if (target_ != nullptr && display_device != nullptr) dump("");
    if (display_device != nullptr) display_device->set_render_target(nullptr, nullptr);
    for (TEXTURE* texture : textures_) destroy_texture(texture);
    if (target_ != nullptr) target_->release();
    if (depth_ != nullptr) depth_->release();
    display_destroy();
    display_destroy_window();
    gfx_select_backend(GFX_BACKEND_AUTOMATIC);
    win_use_recording_backend(false);
  }

  // A texture of one format holding the bytes.
  TEXTURE* texture(uint32_t format, uint32_t width, uint32_t height, const std::vector<uint8_t>& bytes) {
    TEXTURE* made = create_texture(width, height, pixel_format_from_d3d_format(format), false, 1);
    EXPECT_NE(made, nullptr);
    GFX_LOCKED_RECT locked{};
    EXPECT_FALSE(gfx_failed(made->device_texture()->lock_rect(0, &locked, 0)));
    std::memcpy(locked.bits, bytes.data(), bytes.size());
    made->device_texture()->unlock_rect(0);
    textures_.push_back(made);
    return made;
  }

  void quad(float x0, float y0, float x1, float y1, uint32_t diffuse, uint32_t specular = 0, float z = 0.5f) {
    const GL_TEST_VERTEX v[4] = {{x0, y0, z, 1, diffuse, specular, 0, 0},
                         {x1, y0, z, 1, diffuse, specular, 1, 0},
                         {x0, y1, z, 1, diffuse, specular, 0, 1},
                         {x1, y1, z, 1, diffuse, specular, 1, 1}};
    ASSERT_FALSE(gfx_failed(display_device->set_vertex_shader(GL_TEST_FVF)));
    ASSERT_FALSE(gfx_failed(display_device->draw_primitive_up(GFX_PT_TRIANGLESTRIP, 2, v, sizeof(GL_TEST_VERTEX))));
  }

  // The target's pixels as 0x00RRGGBB.
  std::vector<uint32_t> pixels() {
    SCREEN screen = screens_read_surface(target_);
    EXPECT_EQ(screen.pixels.size(), size_t{64 * 64});
    screen.pixels.resize(64 * 64);
    for (uint32_t& pixel : screen.pixels) pixel &= 0xFFFFFFu;
    return screen.pixels;
  }
  // Writes the target as screens/DisplayGl.<test><suffix>.png.
  void dump(const std::string& suffix) {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    screens_write_png(std::string(test->test_suite_name()) + "." + test->name() + suffix, screens_read_surface(target_));
  }

  static int channel(uint32_t colour, int shift) { return static_cast<int>((colour >> shift) & 255); }
  static void expect_near_colour(uint32_t got, uint32_t wanted, int tolerance) {
    for (int shift : {0, 8, 16}) {
      EXPECT_NEAR(channel(got, shift), channel(wanted, shift), tolerance) << std::hex << got << " vs " << wanted;
    }
  }

  GFX_SURFACE* target_ = nullptr;
  GFX_SURFACE* depth_ = nullptr;
  std::vector<TEXTURE*> textures_;
};
