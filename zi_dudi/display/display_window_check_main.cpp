// Opens the program window through the display library on the real window
// system (GL on the SDL window) with a splash, checks that the splash shows
// through the window's GL context before any device exists, then presents
// 50 frames and checks the last one read back. Run under Xvfb by CTest, so
// the windowed path is proven in CI.
// Exit code 0 when every step worked, 1 otherwise (the step is printed).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/gfx/gfx_device.h"
#include "platform/win/win_window.h"
#include "zi_dudi/display/display_device.h"
#include "zi_dudi/display/display_splash.h"
#include "zi_dudi/display/display_window.h"

namespace {

int fail(const char* step) {
  std::fprintf(stderr, "display window check: %s failed\n", step);
  display_destroy();
  display_destroy_window();
  return 1;
}

// A 48 x 32 splash of one colour (red 200, green 100, blue 50): a 24-bit
// uncompressed TGA.
std::string write_splash() {
  const std::string path = (std::filesystem::temp_directory_path() / "valdrec_window_check_splash.tga").string();
  std::vector<uint8_t> bytes(18, 0);
  bytes[2] = 2;
  bytes[12] = 48;
  bytes[14] = 32;
  bytes[16] = 24;
  for (int i = 0; i < 48 * 32; ++i) bytes.insert(bytes.end(), {50, 100, 200});
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return "";
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && written ? path : "";
}

bool near(uint32_t got, uint32_t wanted) {
  for (int shift : {0, 8, 16}) {
    if (std::abs(static_cast<int>((got >> shift) & 255) - static_cast<int>((wanted >> shift) & 255)) > 2) return false;
  }
  return true;
}

}  // namespace

int main() {
  gfx_select_backend(GFX_BACKEND_GL);
  const std::string splash = write_splash();
  if (splash.empty()) return fail("splash file");
  const bool made = display_create_window_with_splash("Valdrec window check", splash.c_str());
  std::filesystem::remove(splash);
  if (!made) return fail("window");
  if (std::strcmp(win_window_driver_name(), "dummy") == 0) return fail("a real window driver");
  if (!display_splash_shown() || !display_paint_splash()) return fail("splash painted with GL");
  const uint32_t splash_pixel = gfx_window_drawn_pixel(display_main_window, 24, 16);
  if (!near(splash_pixel, 0xC86432u)) {
    std::fprintf(stderr, "display window check: splash pixel %06x\n", splash_pixel);
    return fail("splash read back");
  }
  if (!display_create([] { return true; }, nullptr, false)) return fail("display_create");
  int32_t mode = -1;
  for (uint32_t i = 0; i < display_get_mode_count() && mode < 0; ++i) {
    const DISPLAY_MODE candidate = display_get_mode(static_cast<int32_t>(i));
    if (candidate.width == 640 && candidate.height == 480 && candidate.pixel_format == PIXEL_FORMAT_X888) {
      mode = static_cast<int32_t>(i);
    }
  }
  if (mode < 0 || !display_open_mode(mode, DEPTH_FORMAT_D24S8, false, true, 0, 2, false)) return fail("open mode");
  if (display_splash_shown()) return fail("splash closed by the device");
  for (int frame = 0; frame < 50; ++frame) {
    display_set_clear_colour(0xFF000000u | static_cast<uint32_t>(frame * 5));
    if (!display_begin_scene(true, true) || !display_end_scene() || !display_present()) return fail("frame");
  }
  GFX_SURFACE* back_buffer = nullptr;
  if (gfx_failed(display_device->get_back_buffer(&back_buffer))) return fail("back buffer");
  GFX_LOCKED_RECT locked{};
  uint32_t pixel = 0;
  if (!gfx_failed(back_buffer->lock_rect(&locked, nullptr, GFX_LOCK_READONLY))) {
    std::memcpy(&pixel, static_cast<uint8_t*>(locked.bits) + 240 * locked.pitch + 320 * 4, 4);
    back_buffer->unlock_rect();
  }
  back_buffer->release();
  if ((pixel & 0xFFFFFFu) != 49u * 5u) return fail("last frame read back");
  std::printf("display window check: 50 frames on %s\n", win_window_driver_name());
  display_destroy();
  display_destroy_window();
  return 0;
}
