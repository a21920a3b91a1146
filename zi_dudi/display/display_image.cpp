#include "zi_dudi/display/display_image.h"

#include <cstddef>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

#include "zi_dudi/core/input_file.h"
#include "zi_dudi/core/output_file.h"
#include "zi_dudi/display/tga_file.h"

namespace {

// Bytes of a pixel array, or 0 when the count does not fit in memory.
size_t pixel_bytes(uint64_t pixel_count, PIXEL_FORMAT format) {
  uint64_t bytes = pixel_count * static_cast<uint64_t>(pixel_format_bytes_per_pixel(format));
  if (pixel_count > std::numeric_limits<uint32_t>::max() || bytes > std::numeric_limits<ptrdiff_t>::max()) return 0;
  return static_cast<size_t>(bytes);
}

// Whether a rectangle lies wholly inside width x height.
bool rect_inside(int64_t x, int64_t y, int64_t w, int64_t h, uint32_t width, uint32_t height) {
  return x >= 0 && y >= 0 && w >= 0 && h >= 0 && x + w <= width && y + h <= height;
}

// The fields of a 16-bit format that a halving averages: shift and width.
struct WORD_FIELD {
  uint32_t shift;
  uint32_t mask;
};

template <int F>
void halve_square(const PIXEL_RECT& rect, uint32_t size) {
  constexpr uint32_t BPP = BYTES_PER_PIXEL_OF<F>;
  for (uint32_t y = 0; y < size; y += 2) {
    const uint8_t* row0 = rect.bits + size_t{y} * rect.pitch;
    const uint8_t* row1 = row0 + rect.pitch;
    uint8_t* out = rect.bits + size_t{y / 2} * rect.pitch;
    for (uint32_t x = 0; x < size; x += 2, out += BPP) {
      const uint8_t* a = row0 + size_t{x} * BPP;
      const uint8_t* b = a + BPP;
      const uint8_t* c = row1 + size_t{x} * BPP;
      const uint8_t* d = c + BPP;
      if constexpr (BPP == 2) {
        constexpr WORD_FIELD FIELDS_555[] = {{0, 31}, {5, 31}, {10, 31}};
        constexpr WORD_FIELD FIELDS_565[] = {{0, 31}, {5, 63}, {11, 31}};
        constexpr WORD_FIELD FIELDS_1555[] = {{0, 31}, {5, 31}, {10, 31}, {15, 1}};
        constexpr WORD_FIELD FIELDS_4444[] = {{0, 15}, {4, 15}, {8, 15}, {12, 15}};
        const WORD_FIELD* fields = F == PIXEL_FORMAT_555    ? FIELDS_555
                                   : F == PIXEL_FORMAT_565  ? FIELDS_565
                                   : F == PIXEL_FORMAT_1555 ? FIELDS_1555
                                                            : FIELDS_4444;
        uint32_t field_count = (F == PIXEL_FORMAT_555 || F == PIXEL_FORMAT_565) ? 3 : 4;
        uint32_t wa = pixel_load_16(a), wb = pixel_load_16(b), wc = pixel_load_16(c), wd = pixel_load_16(d);
        uint32_t result = F == PIXEL_FORMAT_555 ? (wa & 0x8000) : 0;
        for (uint32_t i = 0; i < field_count; ++i) {
          uint32_t s = fields[i].shift, m = fields[i].mask;
          uint32_t sum = ((wa >> s) & m) + ((wb >> s) & m) + ((wc >> s) & m) + ((wd >> s) & m);
          result |= ((sum + 2) >> 2) << s;
        }
        pixel_store_16(out, result);
      } else {
        constexpr uint32_t AVERAGED = F == PIXEL_FORMAT_X888 ? 3 : BPP;
        uint8_t result[BPP];
        for (uint32_t i = 0; i < AVERAGED; ++i) {
          result[i] = static_cast<uint8_t>((uint32_t{a[i]} + b[i] + c[i] + d[i] + 2) >> 2);
        }
        if constexpr (F == PIXEL_FORMAT_X888) result[3] = 255;
        std::memcpy(out, result, BPP);
      }
    }
  }
}

template <int F>
void fill_rect(const PIXEL_RECT& rect, uint32_t x, uint32_t y, uint32_t w, uint32_t h, COLOUR colour) {
  constexpr uint32_t BPP = BYTES_PER_PIXEL_OF<F>;
  uint8_t value[4];
  pixel_store<F>(value, colour);
  for (uint32_t row = y; row < y + h; ++row) {
    uint8_t* p = rect.bits + size_t{row} * rect.pitch + size_t{x} * BPP;
    for (uint32_t i = 0; i < w; ++i, p += BPP) std::memcpy(p, value, BPP);
  }
}

template <size_t... F>
constexpr auto halvers(std::index_sequence<F...>) {
  return std::array<void (*)(const PIXEL_RECT&, uint32_t), 8>{&halve_square<static_cast<int>(F)>...};
}
template <size_t... F>
constexpr auto fillers(std::index_sequence<F...>) {
  return std::array<void (*)(const PIXEL_RECT&, uint32_t, uint32_t, uint32_t, uint32_t, COLOUR), 8>{
      &fill_rect<static_cast<int>(F)>...};
}

}  // namespace

IMAGE* create_image(uint32_t width, uint32_t height, PIXEL_FORMAT format) {
  if (!pixel_format_is_uncompressed(format)) return nullptr;
  uint64_t count = uint64_t{width} * height;
  size_t bytes = pixel_bytes(count, format);
  if (bytes == 0 && count != 0) return nullptr;
  IMAGE* image = new (std::nothrow) IMAGE(format);
  if (!image) return nullptr;
  image->pixels = new (std::nothrow) uint8_t[bytes];
  if (!image->pixels) {
    delete image;
    return nullptr;
  }
  image->width = width;
  image->height = height;
  image->capacity = static_cast<uint32_t>(count);
  return image;
}

void destroy_image(IMAGE* image) { delete image; }

IMAGE::~IMAGE() { delete[] pixels; }

void IMAGE::set_pixel(uint32_t x, uint32_t y, COLOUR colour) {
  pixel_store_any(format, pixels + (size_t{y} * width + x) * pixel_format_bytes_per_pixel(format), colour);
}

COLOUR IMAGE::get_pixel(uint32_t x, uint32_t y) const {
  return pixel_load_any(format, pixels + (size_t{y} * width + x) * pixel_format_bytes_per_pixel(format));
}

IMAGE_VIEW IMAGE::lock(const LOCK_RECT* area) {
  uint32_t bpp = static_cast<uint32_t>(pixel_format_bytes_per_pixel(format));
  if (area == nullptr) {
    lock_record = PIXEL_RECT{pixels, width, height, width * bpp};
  } else {
    if (!rect_inside(area->x, area->y, area->width, area->height, width, height)) return IMAGE_VIEW{};
    lock_record = PIXEL_RECT{pixels + (size_t(area->y) * width + size_t(area->x)) * bpp, uint32_t(area->width),
                             uint32_t(area->height), width * bpp};
  }
  return IMAGE_VIEW{&lock_record, format};
}

bool IMAGE::resize(uint32_t new_width, uint32_t new_height) {
  uint64_t count = uint64_t{new_width} * new_height;
  if (count > capacity) {
    size_t bytes = pixel_bytes(count, format);
    if (bytes == 0) return false;
    uint8_t* grown = new (std::nothrow) uint8_t[bytes];
    if (!grown) return false;
    delete[] pixels;
    pixels = grown;
    capacity = static_cast<uint32_t>(count);
  }
  width = new_width;
  height = new_height;
  return true;
}

IMAGE* copy_image_as(IMAGE* source, PIXEL_FORMAT format) {
  if (!source) return nullptr;
  IMAGE* copy = create_image(source->get_width(), source->get_height(), format);
  if (!copy) return nullptr;
  if (!copy->lock_write().convert_from(source->lock_read())) {
    destroy_image(copy);
    return nullptr;
  }
  return copy;
}

IMAGE* copy_image(IMAGE* source) { return source ? copy_image_as(source, source->get_pixel_format()) : nullptr; }

bool IMAGE::save_tga(const char16_t* file_name, PIXEL_FORMAT file_format) {
  OUTPUT_FILE file;
  if (!file.open(file_name, false)) return false;
  IMAGE_VIEW view = lock_read();
  bool written = write_tga(file, file_format, view, false, false);
  unlock();
  bool closed = file.close();
  return written && closed && !file.has_error();
}

bool IMAGE_VIEW::fill(int32_t x, int32_t y, int32_t w, int32_t h, COLOUR colour) const {
  if (!valid() || !rect_inside(x, y, w, h, rect->width, rect->height)) return false;
  static constexpr auto FILLERS = fillers(std::make_index_sequence<8>());
  FILLERS[format](*rect, uint32_t(x), uint32_t(y), uint32_t(w), uint32_t(h), colour);
  return true;
}

bool IMAGE_VIEW::halve(uint32_t size) const {
  if (!valid() || (size & 1) != 0 || size > rect->width || size > rect->height) return false;
  static constexpr auto HALVERS = halvers(std::make_index_sequence<8>());
  HALVERS[format](*rect, size);
  return true;
}

IMAGE* load_tga_image(INPUT_STREAM& stream, PIXEL_FORMAT format) {
  uint32_t start = stream.position();
  TGA_HEADER header = read_tga_header(stream);
  if (header.get_pixel_format() == PIXEL_FORMAT_COUNT || !tga_size_allowed(header)) {
    stream.seek(start);
    return nullptr;
  }
  IMAGE* image = create_image(header.width, header.height, format);
  if (!image) {
    stream.seek(start);
    return nullptr;
  }
  if (!read_tga_pixels(image->lock_write(), stream, header)) {
    destroy_image(image);
    stream.seek(start);
    return nullptr;
  }
  return image;
}

IMAGE* load_tga_image_native(INPUT_STREAM& stream) {
  uint32_t start = stream.position();
  PIXEL_FORMAT format = read_tga_header(stream).get_pixel_format();
  stream.seek(start);
  if (format == PIXEL_FORMAT_COUNT) return nullptr;
  return load_tga_image(stream, format);
}

bool IMAGE_VIEW::read_tga(INPUT_STREAM& stream, int32_t filter) const {
  uint32_t start = stream.position();
  TGA_HEADER header = read_tga_header(stream);
  if (header.get_pixel_format() == PIXEL_FORMAT_COUNT) {
    stream.seek(start);
    return false;
  }
  if (header.width == width() && header.height == height()) {
    if (read_tga_pixels(*this, stream, header)) return true;
    stream.seek(start);
    return false;
  }
  stream.seek(start);
  IMAGE* picture = load_tga_image(stream, PIXEL_FORMAT_8888);
  if (!picture) return false;
  bool scaled = scale_from(picture->lock_read(), filter);
  destroy_image(picture);
  if (!scaled) stream.seek(start);
  return scaled;
}
