#include "zi_dudi/display/tests/support/display_screens.h"

#include <png.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/gfx/gfx_device.h"
#include "zi_dudi/display/display_image.h"
#include "zi_dudi/display/display_modes.h"
#include "zi_dudi/display/display_surface.h"

namespace {

int channel(uint32_t colour, int shift) { return static_cast<int>((colour >> shift) & 255); }

bool pixel_matches(uint32_t a, uint32_t b, int32_t tolerance) {
  for (int shift : {0, 8, 16}) {
    if (std::abs(channel(a, shift) - channel(b, shift)) > tolerance) return false;
  }
  return true;
}

bool updating_goldens() {
  const char* value = std::getenv("VALDREC_UPDATE_GOLDENS");
  return value != nullptr && std::strcmp(value, "1") == 0;
}

}  // namespace

std::string screens_folder() {
  const std::string folder = VALDREC_SCREENS_DIR;
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  return folder;
}

bool screens_write_png_file(const std::string& path, const SCREEN& screen) {
  if (screen.width <= 0 || screen.height <= 0 ||
      screen.pixels.size() != static_cast<size_t>(screen.width) * static_cast<size_t>(screen.height)) {
    return false;
  }
  std::vector<uint8_t> rgb(screen.pixels.size() * 3);
  for (size_t i = 0; i < screen.pixels.size(); ++i) {
    rgb[i * 3 + 0] = static_cast<uint8_t>(screen.pixels[i] >> 16);
    rgb[i * 3 + 1] = static_cast<uint8_t>(screen.pixels[i] >> 8);
    rgb[i * 3 + 2] = static_cast<uint8_t>(screen.pixels[i]);
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(screen.width);
  image.height = static_cast<png_uint_32>(screen.height);
  image.format = PNG_FORMAT_RGB;
  const bool written = png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
  png_image_free(&image);
  return written;
}

SCREEN screens_grab_front_buffer() {
  SCREEN screen;
  const DISPLAY_MODE mode = display_get_current_mode();
  if (mode.width == 0 || mode.height == 0) return screen;
  IMAGE* image = create_image(mode.width, mode.height, PIXEL_FORMAT_8888);
  if (image == nullptr) return screen;
  const IMAGE_VIEW view = image->lock_write();
  if (view.valid() && display_grab_front_buffer(view, 0)) {
    screen.width = static_cast<int32_t>(view.width());
    screen.height = static_cast<int32_t>(view.height());
    for (uint32_t y = 0; y < view.height(); ++y) {
      for (uint32_t x = 0; x < view.width(); ++x) {
        const uint8_t* p = view.pixel(x, y);
        screen.pixels.push_back(0xFF000000u | uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0]);
      }
    }
  }
  image->unlock();
  destroy_image(image);
  return screen;
}

STATISTICS_PIXELS screens_count_statistics_pixels(const SCREEN& screen) {
  STATISTICS_PIXELS counts;
  const int32_t band = screen.height * 50 / 480;
  for (int32_t y = 0; y < screen.height; ++y) {
    for (int32_t x = 0; x < screen.width; ++x) {
      if (channel(screen.pixels[static_cast<size_t>(y * screen.width + x)], 8) > 128) {
        (y < band ? counts.in_overlay : counts.below) += 1;
      }
    }
  }
  return counts;
}

bool screens_write_png(const std::string& name, const SCREEN& screen) {
  return screens_write_png_file(screens_folder() + "/" + name + ".png", screen);
}

bool screens_read_png_file(const std::string& path, SCREEN* out) {
  *out = SCREEN{};
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return false;
  // Sides of golden pictures are small; anything huge is not one of ours.
  if (image.width == 0 || image.height == 0 || image.width > 4096 || image.height > 4096) {
    png_image_free(&image);
    return false;
  }
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) == 0) {
    png_image_free(&image);
    return false;
  }
  out->width = static_cast<int32_t>(image.width);
  out->height = static_cast<int32_t>(image.height);
  out->pixels.resize(static_cast<size_t>(image.width) * image.height);
  for (size_t i = 0; i < out->pixels.size(); ++i) {
    out->pixels[i] = 0xFF000000u | uint32_t{rgb[i * 3]} << 16 | uint32_t{rgb[i * 3 + 1]} << 8 | rgb[i * 3 + 2];
  }
  return true;
}

SCREEN screens_read_surface(GFX_SURFACE* surface) {
  SCREEN screen;
  if (surface == nullptr) return screen;
  const GFX_SURFACE_DESC desc = surface->get_desc();
  if (desc.format != GFX_FMT_X8R8G8B8 && desc.format != GFX_FMT_A8R8G8B8) return screen;
  GFX_LOCKED_RECT locked{};
  if (gfx_failed(surface->lock_rect(&locked, nullptr, GFX_LOCK_READONLY))) return screen;
  screen.width = static_cast<int32_t>(desc.width);
  screen.height = static_cast<int32_t>(desc.height);
  screen.pixels.resize(size_t{desc.width} * desc.height);
  for (uint32_t row = 0; row < desc.height; ++row) {
    const uint8_t* from = static_cast<const uint8_t*>(locked.bits) + static_cast<size_t>(row) * locked.pitch;
    std::memcpy(&screen.pixels[size_t{row} * desc.width], from, size_t{desc.width} * 4);
  }
  surface->unlock_rect();
  if (desc.format == GFX_FMT_X8R8G8B8) {
    for (uint32_t& pixel : screen.pixels) pixel |= 0xFF000000u;
  }
  return screen;
}

SCREEN screens_read_surface(SURFACE* surface) {
  return screens_read_surface(surface != nullptr ? surface->device_surface() : nullptr);
}

::testing::AssertionResult screens_match_golden(const std::string& name, const SCREEN& screen,
                                                const std::string& golden_path, int32_t channel_tolerance,
                                                int32_t pixels_allowed_off) {
  if (!screens_write_png(name, screen)) return ::testing::AssertionFailure() << "cannot write screen " << name;
  if (updating_goldens()) {
    if (!screens_write_png_file(golden_path, screen)) {
      return ::testing::AssertionFailure() << "cannot rewrite golden " << golden_path;
    }
    return ::testing::AssertionSuccess() << "golden rewritten: " << golden_path;
  }
  SCREEN golden;
  if (!screens_read_png_file(golden_path, &golden)) {
    return ::testing::AssertionFailure() << "no readable golden " << golden_path
                                         << " (VALDREC_UPDATE_GOLDENS=1 writes it)";
  }
  if (golden.width != screen.width || golden.height != screen.height) {
    return ::testing::AssertionFailure() << "golden " << golden_path << " is " << golden.width << " x "
                                         << golden.height << ", the scene " << screen.width << " x " << screen.height;
  }
  int32_t off = 0;
  size_t first_off = 0;
  SCREEN diff = golden;
  for (size_t i = 0; i < screen.pixels.size(); ++i) {
    // Dim the golden so the differing pixels stand out in red.
    diff.pixels[i] = (golden.pixels[i] >> 2) & 0x3F3F3Fu;
    if (pixel_matches(screen.pixels[i], golden.pixels[i], channel_tolerance)) continue;
    if (off++ == 0) first_off = i;
    diff.pixels[i] = 0xFFFF0000u;
  }
  if (off <= pixels_allowed_off) return ::testing::AssertionSuccess();
  const std::string base = screens_folder() + "/" + name;
  screens_write_png_file(base + ".diff.png", diff);
  return ::testing::AssertionFailure()
         << off << " pixels differ from " << golden_path << " by more than " << channel_tolerance << " (allowed "
         << pixels_allowed_off << "); first at (" << first_off % static_cast<size_t>(screen.width) << ", "
         << first_off / static_cast<size_t>(screen.width) << "): " << std::hex << (screen.pixels[first_off] & 0xFFFFFFu)
         << " against " << (golden.pixels[first_off] & 0xFFFFFFu) << "; see " << base << ".diff.png";
}
