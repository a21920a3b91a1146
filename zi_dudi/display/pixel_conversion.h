// Pixel arithmetic shared by images, the TGA reader and writer and the
// device's surfaces: the tables that widen 1-, 4-, 5- and 6-bit channels to
// 8 bits and narrow them back, the grey value of a colour, the per-pixel
// conversion between the eight uncompressed formats, and the channel
// descriptors through which game code reads and writes any format.
//
// Expansion (n bits -> 8): expand_1 = {0, 255}; expand_4[v] = 17v;
// expand_5[v] = round(255v / 31) except [11] = 91; expand_6[v] =
// round(255v / 63). Every entry shifted right by 8 - n gives v back.
// Reduction (8 -> n bits, used only by PIXEL_WRITER): reduce_1 is 1 from 127
// up; reduce_4/6 round(v(2^n - 1)/255); reduce_5 likewise except [37] = 5.
//
// Grey of a colour: (28 blue + 150 green + 76 red + 127) / 254, truncating;
// the colour's alpha never enters it.
//
// Per-pixel rule (conversion, images' set_pixel/get_pixel, TGA both ways):
// equal formats copy the pixel unchanged (bit 15 of 555 and the fourth byte
// of X888 included). Otherwise the source is read as a COLOUR (fields widened
// through the expansion tables, GREY gives Y in all four channels, formats
// without alpha give alpha 255) and stored by taking the top bits of each
// 8-bit channel: 1555 alpha = alpha >> 7, 4444 alpha >> 4, 8888 the byte, 555
// bit 15 = 0, X888 fourth byte 255, GREY the grey value.
//
// The loops are resolved once per call: span_converter picks one of 64
// specialised functions for a (source, destination) pair, so nothing is
// decided per pixel.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "zi_dudi/display/pixel_format.h"

extern const std::array<uint8_t, 2> expand_1;
extern const std::array<uint8_t, 16> expand_4;
extern const std::array<uint8_t, 32> expand_5;
extern const std::array<uint8_t, 64> expand_6;
extern const std::array<uint8_t, 256> reduce_1;
extern const std::array<uint8_t, 256> reduce_4;
extern const std::array<uint8_t, 256> reduce_5;
extern const std::array<uint8_t, 256> reduce_6;

// Bytes per pixel of an uncompressed format, as a constant.
template <int F>
inline constexpr uint32_t BYTES_PER_PIXEL_OF = F == PIXEL_FORMAT_GREY ? 1 : F == PIXEL_FORMAT_888 ? 3 : F >= PIXEL_FORMAT_8888 ? 4 : 2;

// The grey value of 8-bit channels.
inline uint8_t pixel_grey(uint32_t blue, uint32_t green, uint32_t red) {
  return static_cast<uint8_t>((28 * blue + 150 * green + 76 * red + 127) / 254);
}

inline uint16_t pixel_load_16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline void pixel_store_16(uint8_t* p, uint32_t word) {
  p[0] = static_cast<uint8_t>(word);
  p[1] = static_cast<uint8_t>(word >> 8);
}

// One pixel of format F read as a colour (the get_pixel rule).
template <int F>
inline COLOUR pixel_load(const uint8_t* p) {
  if constexpr (F == PIXEL_FORMAT_555) {
    uint32_t w = pixel_load_16(p);
    return COLOUR{expand_5[w & 31], expand_5[(w >> 5) & 31], expand_5[(w >> 10) & 31], 255};
  } else if constexpr (F == PIXEL_FORMAT_565) {
    uint32_t w = pixel_load_16(p);
    return COLOUR{expand_5[w & 31], expand_6[(w >> 5) & 63], expand_5[(w >> 11) & 31], 255};
  } else if constexpr (F == PIXEL_FORMAT_1555) {
    uint32_t w = pixel_load_16(p);
    return COLOUR{expand_5[w & 31], expand_5[(w >> 5) & 31], expand_5[(w >> 10) & 31], expand_1[w >> 15]};
  } else if constexpr (F == PIXEL_FORMAT_4444) {
    uint32_t w = pixel_load_16(p);
    return COLOUR{expand_4[w & 15], expand_4[(w >> 4) & 15], expand_4[(w >> 8) & 15], expand_4[w >> 12]};
  } else if constexpr (F == PIXEL_FORMAT_888 || F == PIXEL_FORMAT_X888) {
    return COLOUR{p[0], p[1], p[2], 255};
  } else if constexpr (F == PIXEL_FORMAT_8888) {
    return COLOUR{p[0], p[1], p[2], p[3]};
  } else {
    static_assert(F == PIXEL_FORMAT_GREY);
    return COLOUR{p[0], p[0], p[0], p[0]};
  }
}

// One colour stored as a pixel of format F (the set_pixel rule).
template <int F>
inline void pixel_store(uint8_t* p, COLOUR c) {
  if constexpr (F == PIXEL_FORMAT_555) {
    pixel_store_16(p, (c.blue >> 3) | ((c.green >> 3) << 5) | ((c.red >> 3) << 10));
  } else if constexpr (F == PIXEL_FORMAT_565) {
    pixel_store_16(p, (c.blue >> 3) | ((c.green >> 2) << 5) | ((c.red >> 3) << 11));
  } else if constexpr (F == PIXEL_FORMAT_1555) {
    pixel_store_16(p, (c.blue >> 3) | ((c.green >> 3) << 5) | ((c.red >> 3) << 10) | ((c.alpha >> 7) << 15));
  } else if constexpr (F == PIXEL_FORMAT_4444) {
    pixel_store_16(p, (c.blue >> 4) | ((c.green >> 4) << 4) | ((c.red >> 4) << 8) | ((c.alpha >> 4) << 12));
  } else if constexpr (F == PIXEL_FORMAT_888) {
    p[0] = c.blue;
    p[1] = c.green;
    p[2] = c.red;
  } else if constexpr (F == PIXEL_FORMAT_8888) {
    p[0] = c.blue;
    p[1] = c.green;
    p[2] = c.red;
    p[3] = c.alpha;
  } else if constexpr (F == PIXEL_FORMAT_X888) {
    p[0] = c.blue;
    p[1] = c.green;
    p[2] = c.red;
    p[3] = 255;
  } else {
    static_assert(F == PIXEL_FORMAT_GREY);
    p[0] = pixel_grey(c.blue, c.green, c.red);
  }
}

// Converts count pixels, stepping source and destination by the given byte
// steps (negative to walk a row backwards).
using PIXEL_SPAN_CONVERTER = void (*)(const uint8_t* source, ptrdiff_t source_step, uint8_t* destination,
                                      ptrdiff_t destination_step, uint32_t count);

// The specialised loop of a pair of uncompressed formats; null when either
// is not 0-7.
PIXEL_SPAN_CONVERTER span_converter(PIXEL_FORMAT source, PIXEL_FORMAT destination);

// One pixel of any uncompressed format as a colour, and a colour stored into
// one (the images' get_pixel and set_pixel); nothing for other formats.
COLOUR pixel_load_any(PIXEL_FORMAT format, const uint8_t* p);
void pixel_store_any(PIXEL_FORMAT format, uint8_t* p, COLOUR c);

// Channel numbers of the descriptors.
enum PIXEL_CHANNEL : int32_t { PIXEL_ALPHA = 0, PIXEL_RED = 1, PIXEL_GREEN = 2, PIXEL_BLUE = 3 };

// Where each channel of a view's format lies. Fields in order:
//   tables[4]   expansion table per channel (alpha, red, green, blue), null
//               when the extracted value is already 8-bit
//   offsets[4]  byte offset in the pixel of the 16-bit little-endian word
//               holding the channel
//   masks[4]    mask applied to that word; 0 = the format has no such channel
//   shifts[4]   right shift after masking
//   bits        the view's first pixel
//   pitch       bytes per row of the view
//   bytes_per_pixel  1-4; 0 for a format outside 0-7 (every field 0/null)
// Only the bytes a mask covers are touched: for GREY the pixel's own byte,
// never the next pixel's.
struct PIXEL_READER {
  const uint8_t* tables[4];
  uint32_t offsets[4];
  uint32_t masks[4];
  uint32_t shifts[4];
  uint8_t* bits;
  uint32_t pitch;
  uint32_t bytes_per_pixel;

  // Channel k of pixel (x, y) as 0-255 (0 for an absent channel).
  uint8_t read(PIXEL_CHANNEL k, uint32_t x, uint32_t y) const;

 protected:
  uint8_t* channel_address(PIXEL_CHANNEL k, uint32_t x, uint32_t y) const {
    return bits + size_t{y} * pitch + size_t{x} * bytes_per_pixel + offsets[k];
  }
};

// The reader's fields, then:
//   target         the view's first pixel (the same as bits)
//   reductions[4]  reduction table per channel, null when stored unchanged
struct PIXEL_WRITER : PIXEL_READER {
  uint8_t* target;
  const uint8_t* reductions[4];

  // Stores an 8-bit value into channel k of pixel (x, y), through the
  // channel's reduction table; an absent channel is not written. Note that
  // 1555 alpha 127 stores 1 here (reduce_1) while set_pixel stores 0.
  void write(PIXEL_CHANNEL k, uint32_t x, uint32_t y, uint8_t value) const;
};
