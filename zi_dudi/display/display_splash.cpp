#include "zi_dudi/display/display_splash.h"

#include <algorithm>
#include <cstdio>

#include "platform/gfx/gfx_device.h"
#include "platform/sys/sys_file.h"
#include "platform/win/win_window.h"
#include "zi_dudi/display/display_transforms.h"
#include "zi_dudi/display/display_window.h"

namespace {

struct SPLASH {
  bool shown = false;
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> pixels;
};

SPLASH splash;

}  // namespace

bool display_read_splash(const uint8_t* bytes, size_t size, int32_t* width, int32_t* height,
                         std::vector<uint8_t>* pixels) {
  if (size < 18) return false;
  const size_t id_length = bytes[0];
  const int32_t w = bytes[12] | (bytes[13] << 8);
  const int32_t h = bytes[14] | (bytes[15] << 8);
  if (bytes[2] != 2 || bytes[16] != 24) return false;
  if (w <= 0 || h <= 0 || w > DISPLAY_SPLASH_MAX_SIDE || h > DISPLAY_SPLASH_MAX_SIDE) return false;
  const size_t row = static_cast<size_t>(w) * 3;
  const size_t needed = 18 + id_length + row * static_cast<size_t>(h);
  if (size < needed) return false;
  const uint8_t* first = bytes + 18 + id_length;
  pixels->assign(first, first + row * static_cast<size_t>(h));
  if ((bytes[17] & 0x20) != 0) {
    // Stored top row first: keep bottom-up like every other splash.
    for (int32_t r = 0; r < h / 2; ++r) {
      std::swap_ranges(pixels->begin() + static_cast<ptrdiff_t>(r * row),
                       pixels->begin() + static_cast<ptrdiff_t>((r + 1) * row),
                       pixels->begin() + static_cast<ptrdiff_t>((h - 1 - r) * row));
    }
  }
  *width = w;
  *height = h;
  return true;
}

void display_show_splash(const char* file_name) {
  FILE* file = sys_file_open_utf8(file_name, "rb");
  if (file == nullptr) return;
  std::vector<uint8_t> bytes;
  uint8_t chunk[65536];
  size_t got = 0;
  // Never more than the largest splash the reader accepts.
  const size_t limit = 18 + 255 + size_t{DISPLAY_SPLASH_MAX_SIDE} * DISPLAY_SPLASH_MAX_SIDE * 3;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0 && bytes.size() < limit) {
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
  std::fclose(file);
  int32_t width = 0;
  int32_t height = 0;
  if (!display_read_splash(bytes.data(), bytes.size(), &width, &height, &splash.pixels)) return;
  display_open_splash_window(width, height);
}

void display_open_splash_window(int32_t width, int32_t height) {
  splash.shown = true;
  splash.width = width;
  splash.height = height;
  int32_t screen_width = 0;
  int32_t screen_height = 0;
  win_desktop_size(&screen_width, &screen_height);
  const int32_t x = (screen_width - width) / 2;
  const int32_t y = (screen_height - height) / 2;
  display_set_full_screen_viewport({static_cast<uint32_t>(x < 0 ? 0 : x), static_cast<uint32_t>(y < 0 ? 0 : y),
                                    static_cast<uint32_t>(width), static_cast<uint32_t>(height), 0.0f, 1.0f});
  display_place_window(x, y, width, height);
}

bool display_paint_splash() {
  if (!splash.shown) return false;
  // A window with an OpenGL context is drawn through it, others by the window system.
  if (win_window_gl_context() != nullptr) {
    return gfx_paint_window_bgr(display_main_window, splash.pixels.data(), splash.width, splash.height);
  }
  return win_window_paint_bgr(display_main_window, splash.pixels.data(), splash.width, splash.height);
}

bool display_close_splash() {
  if (!splash.shown) return false;
  splash = SPLASH{};
  return true;
}

bool display_splash_shown() { return splash.shown; }
const std::vector<uint8_t>& display_splash_pixels() { return splash.pixels; }
