#include "platform/gfx/gfx_pixels.h"

#include <squish.h>

#include <cstring>
#include <vector>

namespace {

uint8_t expand(uint32_t value, int bits) {
  return static_cast<uint8_t>((value * 255 + ((1u << bits) - 1) / 2) / ((1u << bits) - 1));
}
uint32_t shrink(uint8_t value, int bits) { return (uint32_t{value} * ((1u << bits) - 1) + 127) / 255; }

}  // namespace

bool gfx_is_colour_format(uint32_t format) {
  switch (format) {
    case GFX_FMT_R8G8B8:
    case GFX_FMT_A8R8G8B8:
    case GFX_FMT_X8R8G8B8:
    case GFX_FMT_R5G6B5:
    case GFX_FMT_X1R5G5B5:
    case GFX_FMT_A1R5G5B5:
    case GFX_FMT_A4R4G4B4:
    case GFX_FMT_L8: return true;
    default: return false;
  }
}

bool gfx_is_dxt_format(uint32_t format) {
  return format == GFX_FMT_DXT1 || format == GFX_FMT_DXT2 || format == GFX_FMT_DXT3 || format == GFX_FMT_DXT4 ||
         format == GFX_FMT_DXT5;
}

bool gfx_is_depth_format(uint32_t format) {
  return format == GFX_FMT_D32 || format == GFX_FMT_D15S1 || format == GFX_FMT_D24S8 || format == GFX_FMT_D24X8 ||
         format == GFX_FMT_D16;
}

uint32_t gfx_bytes_per_pixel(uint32_t format) {
  switch (format) {
    case GFX_FMT_R8G8B8: return 3;
    case GFX_FMT_A8R8G8B8:
    case GFX_FMT_X8R8G8B8:
    case GFX_FMT_D32:
    case GFX_FMT_D24S8:
    case GFX_FMT_D24X8: return 4;
    case GFX_FMT_L8: return 1;
    default: return 2;
  }
}

uint32_t gfx_row_bytes(uint32_t format, uint32_t width) {
  if (gfx_is_dxt_format(format)) return ((width + 3) / 4) * (format == GFX_FMT_DXT1 ? 8 : 16);
  return width * gfx_bytes_per_pixel(format);
}

uint32_t gfx_row_count(uint32_t format, uint32_t height) {
  return gfx_is_dxt_format(format) ? (height + 3) / 4 : height;
}

void gfx_pixel_to_rgba(uint32_t format, const uint8_t* in, uint8_t* out) {
  uint16_t w = 0;
  if (gfx_bytes_per_pixel(format) == 2) std::memcpy(&w, in, 2);
  switch (format) {
    case GFX_FMT_R8G8B8: out[0] = in[2], out[1] = in[1], out[2] = in[0], out[3] = 255; break;
    case GFX_FMT_A8R8G8B8: out[0] = in[2], out[1] = in[1], out[2] = in[0], out[3] = in[3]; break;
    case GFX_FMT_X8R8G8B8: out[0] = in[2], out[1] = in[1], out[2] = in[0], out[3] = 255; break;
    case GFX_FMT_R5G6B5:
      out[0] = expand(w >> 11, 5), out[1] = expand((w >> 5) & 63, 6), out[2] = expand(w & 31, 5), out[3] = 255;
      break;
    case GFX_FMT_X1R5G5B5:
    case GFX_FMT_A1R5G5B5:
      out[0] = expand((w >> 10) & 31, 5), out[1] = expand((w >> 5) & 31, 5), out[2] = expand(w & 31, 5);
      out[3] = format == GFX_FMT_A1R5G5B5 ? ((w & 0x8000) != 0 ? 255 : 0) : 255;
      break;
    case GFX_FMT_A4R4G4B4:
      out[0] = expand((w >> 8) & 15, 4), out[1] = expand((w >> 4) & 15, 4), out[2] = expand(w & 15, 4);
      out[3] = expand(w >> 12, 4);
      break;
    default: out[0] = out[1] = out[2] = in[0], out[3] = 255; break;
  }
}

void gfx_pixel_from_rgba(uint32_t format, const uint8_t* in, uint8_t* out) {
  uint16_t w = 0;
  switch (format) {
    case GFX_FMT_R8G8B8: out[0] = in[2], out[1] = in[1], out[2] = in[0]; return;
    case GFX_FMT_A8R8G8B8: out[0] = in[2], out[1] = in[1], out[2] = in[0], out[3] = in[3]; return;
    case GFX_FMT_X8R8G8B8: out[0] = in[2], out[1] = in[1], out[2] = in[0], out[3] = 255; return;
    case GFX_FMT_L8: out[0] = in[1]; return;
    case GFX_FMT_R5G6B5:
      w = static_cast<uint16_t>(shrink(in[0], 5) << 11 | shrink(in[1], 6) << 5 | shrink(in[2], 5));
      break;
    case GFX_FMT_X1R5G5B5:
      w = static_cast<uint16_t>(shrink(in[0], 5) << 10 | shrink(in[1], 5) << 5 | shrink(in[2], 5));
      break;
    case GFX_FMT_A1R5G5B5:
      w = static_cast<uint16_t>((in[3] >= 128 ? 0x8000 : 0) | shrink(in[0], 5) << 10 | shrink(in[1], 5) << 5 |
                                shrink(in[2], 5));
      break;
    case GFX_FMT_A4R4G4B4:
      w = static_cast<uint16_t>(shrink(in[3], 4) << 12 | shrink(in[0], 4) << 8 | shrink(in[1], 4) << 4 |
                                shrink(in[2], 4));
      break;
    default: return;
  }
  std::memcpy(out, &w, 2);
}

void gfx_decode_dxt(uint32_t format, const uint8_t* blocks, uint32_t width, uint32_t height, uint8_t* rgba) {
  const int flags = format == GFX_FMT_DXT1 ? squish::kDxt1
                    : format == GFX_FMT_DXT5 || format == GFX_FMT_DXT4 ? squish::kDxt5
                                                                       : squish::kDxt3;
  squish::DecompressImage(rgba, static_cast<int>(width), static_cast<int>(height), blocks, flags);
}

bool gfx_rect_offset(uint32_t format, uint32_t width, uint32_t height, uint32_t pitch, const GFX_RECT* rect,
                     size_t* out_offset) {
  *out_offset = 0;
  if (rect == nullptr) return true;
  if (rect->left < 0 || rect->top < 0 || rect->right <= rect->left || rect->bottom <= rect->top ||
      static_cast<uint32_t>(rect->right) > width || static_cast<uint32_t>(rect->bottom) > height) {
    return false;
  }
  const uint32_t x = static_cast<uint32_t>(rect->left);
  const uint32_t y = static_cast<uint32_t>(rect->top);
  if (gfx_is_dxt_format(format)) {
    if (x % 4 != 0 || y % 4 != 0) return false;
    *out_offset = size_t{y / 4} * pitch + size_t{gfx_row_bytes(format, x)};
    return true;
  }
  *out_offset = size_t{y} * pitch + size_t{x} * gfx_bytes_per_pixel(format);
  return true;
}
