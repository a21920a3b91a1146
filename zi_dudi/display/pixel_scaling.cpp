// Resampling of one view into another (IMAGE_VIEW::scale_from). Everything
// is scaled in 8888: a source of another format is first converted into a
// temporary 8888 image, and a destination of another format receives the
// result through one. Filter 0 takes the nearest pixel; filters 1 and 2 run
// a vertical pass (source width x destination height) then a horizontal one,
// each output pixel covering the footprint [start, end) of source
// coordinates, advancing by s = source size / destination size in single
// precision. Rounding is to nearest with halves to even (the default
// rounding mode), on single-precision values.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "zi_dudi/display/display_image.h"

namespace {

// Sizes of the passes are counted in 16 bits.
constexpr uint32_t SCALE_MAX_SIDE = 65535;

uint8_t round_channel(float value) {
  float rounded = std::nearbyint(value);
  return static_cast<uint8_t>(std::clamp(rounded, 0.0f, 255.0f));
}

// One line of 8888 pixels: count pixels, step bytes apart.
struct LINE {
  uint8_t* first;
  ptrdiff_t step;
  uint32_t count;
  uint8_t* at(uint32_t i) const { return first + ptrdiff_t(i) * step; }
};

// Resamples a line with the footprint rules of filter 1 or 2.
void resample_line(const LINE& source, const LINE& destination, int32_t filter) {
  if (source.count == destination.count) {
    for (uint32_t i = 0; i < source.count; ++i) std::memcpy(destination.at(i), source.at(i), 4);
    return;
  }
  const float s = static_cast<float>(source.count) / static_cast<float>(destination.count);
  const uint32_t last = source.count - 1;
  float start = 0.0f;
  float end = s;
  for (uint32_t out = 0; out < destination.count; ++out, start = end, end += s) {
    uint8_t* d = destination.at(out);
    if (s <= 1.0f) {
      uint32_t i0, i1;
      float t;
      if (filter == SCALE_FILTER_AREA) {
        i0 = std::min(static_cast<uint32_t>(start), last);
        i1 = std::min(static_cast<uint32_t>(end), last);
        if (i0 == i1) {
          std::memcpy(d, source.at(i0), 4);
          continue;
        }
        t = (end - static_cast<float>(i1)) / s;
      } else {
        float centre = (start + end) / 2.0f;
        i0 = std::min(static_cast<uint32_t>(centre), last);
        i1 = std::min(i0 + 1, last);
        t = centre - static_cast<float>(i0);
      }
      const uint8_t* c0 = source.at(i0);
      const uint8_t* c1 = source.at(i1);
      for (int k = 0; k < 4; ++k) {
        d[k] = round_channel(static_cast<float>(c0[k]) +
                             (static_cast<float>(c1[k]) - static_cast<float>(c0[k])) * t);
      }
    } else {
      uint32_t i0 = std::min(static_cast<uint32_t>(start), last);
      uint32_t i1 = std::min(static_cast<uint32_t>(end), last);
      float w0 = 1.0f - (start - static_cast<float>(i0));
      float w1 = end - static_cast<float>(i1);
      const uint8_t* c0 = source.at(i0);
      const uint8_t* c1 = source.at(i1);
      for (int k = 0; k < 4; ++k) {
        float sum = static_cast<float>(c0[k]) * w0 + static_cast<float>(c1[k]) * w1;
        for (uint32_t i = i0 + 1; i < i1; ++i) sum += static_cast<float>(source.at(i)[k]);
        d[k] = round_channel(sum * (1.0f / s));
      }
    }
  }
}

void scale_nearest(const PIXEL_RECT& source, const PIXEL_RECT& destination) {
  const float sx = static_cast<float>(source.width) / static_cast<float>(destination.width);
  const float sy = static_cast<float>(source.height) / static_cast<float>(destination.height);
  for (uint32_t y = 0; y < destination.height; ++y) {
    uint32_t row = std::min(static_cast<uint32_t>(static_cast<float>(y) * sy + 0.5f * sy), source.height - 1);
    for (uint32_t x = 0; x < destination.width; ++x) {
      uint32_t column = std::min(static_cast<uint32_t>(static_cast<float>(x) * sx + 0.5f * sx), source.width - 1);
      std::memcpy(destination.bits + size_t{y} * destination.pitch + size_t{x} * 4,
                  source.bits + size_t{row} * source.pitch + size_t{column} * 4, 4);
    }
  }
}

// Exact means of whole fx x fy blocks.
void scale_blocks(const PIXEL_RECT& source, const PIXEL_RECT& destination) {
  const uint32_t fx = source.width / destination.width;
  const uint32_t fy = source.height / destination.height;
  const uint32_t n = fx * fy;
  for (uint32_t y = 0; y < destination.height; ++y) {
    for (uint32_t x = 0; x < destination.width; ++x) {
      uint32_t sums[4] = {};
      for (uint32_t by = 0; by < fy; ++by) {
        const uint8_t* p = source.bits + size_t{y * fy + by} * source.pitch + size_t{x} * fx * 4;
        for (uint32_t bx = 0; bx < fx; ++bx, p += 4) {
          for (int k = 0; k < 4; ++k) sums[k] += p[k];
        }
      }
      uint8_t* d = destination.bits + size_t{y} * destination.pitch + size_t{x} * 4;
      for (int k = 0; k < 4; ++k) d[k] = static_cast<uint8_t>((sums[k] + n / 2) / n);
    }
  }
}

bool scale_area(const PIXEL_RECT& source, const PIXEL_RECT& destination, int32_t filter) {
  if (filter == SCALE_FILTER_AREA_EXACT && source.width % destination.width == 0 &&
      source.height % destination.height == 0) {
    scale_blocks(source, destination);
    return true;
  }
  IMAGE* middle = create_image(source.width, destination.height, PIXEL_FORMAT_8888);
  if (!middle) return false;
  const PIXEL_RECT& temporary = *middle->lock_read_write().rect;
  for (uint32_t x = 0; x < source.width; ++x) {
    resample_line(LINE{source.bits + size_t{x} * 4, ptrdiff_t(source.pitch), source.height},
                  LINE{temporary.bits + size_t{x} * 4, ptrdiff_t(temporary.pitch), destination.height}, filter);
  }
  for (uint32_t y = 0; y < destination.height; ++y) {
    resample_line(LINE{temporary.bits + size_t{y} * temporary.pitch, 4, source.width},
                  LINE{destination.bits + size_t{y} * destination.pitch, 4, destination.width}, filter);
  }
  destroy_image(middle);
  return true;
}

bool scale_8888(const PIXEL_RECT& source, const PIXEL_RECT& destination, int32_t filter) {
  if (destination.width == 0 || destination.height == 0) return true;
  if (filter == SCALE_FILTER_NEAREST) {
    scale_nearest(source, destination);
    return true;
  }
  return scale_area(source, destination, filter);
}

}  // namespace

bool IMAGE_VIEW::scale_from(IMAGE_VIEW source, int32_t filter) const {
  if (!valid() || !source.valid()) return false;
  if (filter != SCALE_FILTER_NEAREST && filter != SCALE_FILTER_AREA && filter != SCALE_FILTER_AREA_EXACT) return false;
  if (width() > SCALE_MAX_SIDE || height() > SCALE_MAX_SIDE || source.width() > SCALE_MAX_SIDE ||
      source.height() > SCALE_MAX_SIDE) {
    return false;
  }
  bool destination_empty = width() == 0 || height() == 0;
  if (!destination_empty && (source.width() == 0 || source.height() == 0)) return false;

  IMAGE* destination_image = nullptr;
  IMAGE_VIEW target = *this;
  if (format != PIXEL_FORMAT_8888) {
    destination_image = create_image(width(), height(), PIXEL_FORMAT_8888);
    if (!destination_image) return false;
    target = destination_image->lock_read_write();
  }
  IMAGE* source_image = nullptr;
  IMAGE_VIEW from = source;
  if (source.format != PIXEL_FORMAT_8888) {
    source_image = create_image(source.width(), source.height(), PIXEL_FORMAT_8888);
    if (!source_image) {
      destroy_image(destination_image);
      return false;
    }
    from = source_image->lock_read_write();
    from.convert_from(source);
  }
  bool scaled = scale_8888(*from.rect, *target.rect, filter);
  destroy_image(source_image);
  if (destination_image) {
    scaled = convert_from(target) && scaled;
    destroy_image(destination_image);
  }
  return scaled;
}
