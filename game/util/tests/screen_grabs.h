// Test helpers for grabbed frames (read with screens_read_surface): a fixture
// with the display library on EGL (llvmpipe) in the display manager's
// 800 x 600 mode, the pixels two screens disagree on, and the sample's splash
// picture scaled to a screen size as the reference a grab of it is compared
// with.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>

#include "game/display/render_core/display_manager_stand_in.h"
#include "platform/gfx/gfx_device.h"
#include "platform/win/win_events.h"
#include "zi_dudi/core/core_options.h"
#include "zi_dudi/core/input_file.h"
#include "zi_dudi/display/display_device.h"
#include "zi_dudi/display/display_window.h"
#include "zi_dudi/core/unistring.h"
#include "zi_dudi/display/display_image.h"
#include "zi_dudi/display/tests/support/display_screens.h"

// Pixels of `got` whose channels lie outside the range (widened by the
// tolerance) of the same channel over the 3 x 3 pixels of `wanted` around
// the same place: an edge landing a pixel over, or blended between its two
// sides by filtering, is not a difference. -1 when the sizes differ.
inline int32_t pixels_off(const SCREEN& wanted, const SCREEN& got, int32_t tolerance) {
  if (wanted.width != got.width || wanted.height != got.height || wanted.pixels.size() != got.pixels.size()) return -1;
  int32_t off = 0;
  for (int32_t y = 0; y < got.height; ++y) {
    for (int32_t x = 0; x < got.width; ++x) {
      const uint32_t pixel = got.pixels[static_cast<size_t>(y * got.width + x)];
      bool inside = true;
      for (int shift : {0, 8, 16}) {
        int32_t low = 255;
        int32_t high = 0;
        for (int32_t v = std::max(y - 1, 0); v <= std::min(y + 1, got.height - 1); ++v) {
          for (int32_t u = std::max(x - 1, 0); u <= std::min(x + 1, got.width - 1); ++u) {
            const auto channel = static_cast<int32_t>((wanted.pixels[static_cast<size_t>(v * got.width + u)] >> shift) & 255);
            low = std::min(low, channel);
            high = std::max(high, channel);
          }
        }
        const auto channel = static_cast<int32_t>((pixel >> shift) & 255);
        if (channel < low - tolerance || channel > high + tolerance) inside = false;
      }
      if (!inside) ++off;
    }
  }
  return off;
}

// The sample's splash picture scaled to the size, as a screen.
inline SCREEN splash_scaled_to(uint32_t width, uint32_t height) {
  INPUT_FILE file;
  EXPECT_TRUE(file.open(UNISTRING(VALDREC_SOURCE_DIR "/data/menu/splash.tga"), false));
  IMAGE* picture = load_tga_image(file, PIXEL_FORMAT_8888);
  IMAGE* scaled = create_image(width, height, PIXEL_FORMAT_8888);
  EXPECT_NE(picture, nullptr);
  SCREEN screen;
  if (picture != nullptr && scaled->lock_write().scale_from(picture->lock_read(), SCALE_FILTER_AREA)) {
    screen.width = static_cast<int32_t>(width);
    screen.height = static_cast<int32_t>(height);
    for (uint32_t y = 0; y < height; ++y) {
      for (uint32_t x = 0; x < width; ++x) {
        const COLOUR c = scaled->get_pixel(x, y);
        screen.pixels.push_back(0xFF000000u | uint32_t{c.red} << 16 | uint32_t{c.green} << 8 | c.blue);
      }
    }
  }
  destroy_image(picture);
  destroy_image(scaled);
  return screen;
}


class GameDisplayGl : public ::testing::Test {
 protected:
  void SetUp() override {
    win_use_recording_backend(true);
    gfx_select_backend(GFX_BACKEND_EGL);
    command_line_clear();
    display_manager_reset();
    ASSERT_TRUE(display_create_window("game display test"));
    if (!display_create([] { return true; }, nullptr, false)) GTEST_SKIP() << "no EGL OpenGL 3.3 here";
    ASSERT_TRUE(display_manager().init(800, 600, 1));
  }
  void TearDown() override {
    display_manager_reset();
    display_destroy();
    display_destroy_window();
    gfx_select_backend(GFX_BACKEND_AUTOMATIC);
    win_use_recording_backend(false);
  }
};
