// The TGA reader's pixel data: raw and run-length, true-colour, grey and
// colour-mapped, into a view of any uncompressed format. Raw true-colour and
// grey go straight into the view row by row (one block read per row, then
// one specialised conversion loop); the other types decode whole into a
// working image of the file's format, which is turned the right way up and
// converted into the view.
#include <algorithm>
#include <cstring>
#include <vector>

#include "zi_dudi/core/input_file.h"
#include "zi_dudi/display/tga_file.h"

namespace {

// Reads n bytes; whatever the stream no longer holds becomes zero. Returns
// the count that came.
uint32_t read_or_zero(INPUT_STREAM& stream, uint8_t* destination, uint32_t n) {
  uint32_t got = stream.read(destination, n);
  if (got < n) std::memset(destination + got, 0, n - got);
  return got;
}

bool decode_direct(IMAGE_VIEW view, INPUT_STREAM& stream, const TGA_HEADER& header, PIXEL_FORMAT file_format) {
  const uint32_t columns = view.width();
  const uint32_t rows = view.height();
  const uint32_t file_bpp = static_cast<uint32_t>(pixel_format_bytes_per_pixel(file_format));
  const uint32_t view_bpp = static_cast<uint32_t>(pixel_format_bytes_per_pixel(view.format));
  const bool same = file_format == view.format || (file_format == PIXEL_FORMAT_8888 && view.format == PIXEL_FORMAT_X888);
  const PIXEL_SPAN_CONVERTER convert = span_converter(file_format, view.format);
  if (columns == 0) return true;
  std::vector<uint8_t> row(size_t{columns} * file_bpp);
  for (uint32_t r = 0; r < rows; ++r) {
    uint8_t* destination = view.pixel(0, header.top_to_bottom ? r : rows - 1 - r);
    if (same && !header.right_to_left) {
      read_or_zero(stream, destination, columns * view_bpp);
      continue;
    }
    read_or_zero(stream, row.data(), columns * file_bpp);
    if (header.right_to_left) {
      convert(row.data(), file_bpp, destination + size_t{columns - 1} * view_bpp, -ptrdiff_t(view_bpp), columns);
    } else {
      convert(row.data(), file_bpp, destination, view_bpp, columns);
    }
  }
  return true;
}

// Where decoded values go: the working image's packed pixels, and for
// colour-mapped files the map that turns an index into a pixel.
struct TGA_TARGET {
  uint8_t* pixels;         // working image, total x pixel_bytes bytes
  uint32_t total;          // pixels of the picture
  uint32_t pixel_bytes;    // bytes of a pixel of the file's format
  uint32_t value_bytes;    // bytes of a stored value: an index (1, 2) or a pixel
  const uint8_t* map;      // colour map, null for true-colour and grey
  uint32_t map_first;      // index of map entry 0
  uint32_t map_length;     // map entries

  // Stores the pixel of one value at pixel i; false for an index outside the map.
  bool store(uint32_t i, const uint8_t* value) const {
    uint8_t* out = pixels + size_t{i} * pixel_bytes;
    if (!map) {
      std::memcpy(out, value, pixel_bytes);
      return true;
    }
    uint32_t index = value_bytes == 1 ? value[0] : uint32_t(value[0] | (value[1] << 8));
    if (index < map_first || index - map_first >= map_length) return false;
    std::memcpy(out, map + size_t{index - map_first} * pixel_bytes, pixel_bytes);
    return true;
  }
};

// Raw values, one after another; pixels the stream no longer holds are zero.
bool decode_raw_values(INPUT_STREAM& stream, const TGA_TARGET& target) {
  uint8_t chunk[4096];
  const uint32_t per_chunk = sizeof(chunk) / target.value_bytes;
  for (uint32_t at = 0; at < target.total;) {
    uint32_t count = std::min(per_chunk, target.total - at);
    uint32_t complete = stream.read(chunk, count * target.value_bytes) / target.value_bytes;
    for (uint32_t i = 0; i < complete; ++i) {
      if (!target.store(at + i, chunk + size_t{i} * target.value_bytes)) return false;
    }
    if (complete < count) {
      std::memset(target.pixels + size_t{at + complete} * target.pixel_bytes, 0,
                  size_t{target.total - at - complete} * target.pixel_bytes);
      return true;
    }
    at += count;
  }
  return true;
}

// Run-length packets across row ends. A packet that runs past the last pixel
// is cut there (its extra raw values are still consumed); pixels the stream
// no longer holds are zero.
bool decode_rle_values(INPUT_STREAM& stream, const TGA_TARGET& target) {
  uint32_t stored = 0;
  uint8_t values[128 * 4];
  while (stored < target.total) {
    int packet = stream.get_byte();
    if (packet < 0) break;
    uint32_t count = (uint32_t(packet) & 127) + 1;
    uint32_t kept = std::min(count, target.total - stored);
    if (packet >= 128) {
      if (stream.read(values, target.value_bytes) != target.value_bytes) break;
      for (uint32_t i = 0; i < kept; ++i) {
        if (!target.store(stored + i, values)) return false;
      }
      stored += kept;
    } else {
      uint32_t complete = stream.read(values, count * target.value_bytes) / target.value_bytes;
      uint32_t usable = std::min(complete, kept);
      for (uint32_t i = 0; i < usable; ++i) {
        if (!target.store(stored + i, values + size_t{i} * target.value_bytes)) return false;
      }
      stored += usable;
      if (complete < count) break;
    }
  }
  std::memset(target.pixels + size_t{stored} * target.pixel_bytes, 0,
              size_t{target.total - stored} * target.pixel_bytes);
  return true;
}

bool decode_through_image(IMAGE_VIEW view, INPUT_STREAM& stream, const TGA_HEADER& header, PIXEL_FORMAT file_format,
                          bool mapped, bool run_length) {
  if (!tga_size_allowed(header)) return false;
  const uint32_t pixel_bytes = static_cast<uint32_t>(pixel_format_bytes_per_pixel(file_format));
  IMAGE* working = create_image(header.width, header.height, file_format);
  if (!working) return false;
  std::vector<uint8_t> map;
  if (mapped) {
    map.resize(size_t{header.colour_map_length} * pixel_bytes);
    read_or_zero(stream, map.data(), static_cast<uint32_t>(map.size()));
  }
  TGA_TARGET target{working->get_pixels(),
                    uint32_t{header.width} * header.height,
                    pixel_bytes,
                    mapped ? uint32_t{header.pixel_bits} / 8 : pixel_bytes,
                    mapped ? map.data() : nullptr,
                    header.colour_map_first,
                    header.colour_map_length};
  bool decoded = run_length ? decode_rle_values(stream, target) : decode_raw_values(stream, target);
  if (decoded) {
    IMAGE_VIEW picture = working->lock_read_write();
    if (!header.top_to_bottom) flip_rows(picture);
    if (header.right_to_left) mirror_rows(picture);
    view.convert_from(picture);
  }
  destroy_image(working);
  return decoded;
}

}  // namespace

bool read_tga_pixels(IMAGE_VIEW view, INPUT_STREAM& stream, const TGA_HEADER& header) {
  if (!view.valid()) return false;
  switch (header.image_type) {
    case 2:
    case 3: {
      PIXEL_FORMAT file_format = header.get_pixel_format();
      if (file_format == PIXEL_FORMAT_COUNT) return false;
      return decode_direct(view, stream, header, file_format);
    }
    case 1:
    case 9: {
      PIXEL_FORMAT file_format = header.get_pixel_format();
      if ((header.pixel_bits != 8 && header.pixel_bits != 16) || file_format == PIXEL_FORMAT_COUNT) return false;
      return decode_through_image(view, stream, header, file_format, true, header.image_type == 9);
    }
    case 10:
    case 11: {
      PIXEL_FORMAT file_format = header.get_pixel_format();
      if (file_format == PIXEL_FORMAT_COUNT) return false;
      return decode_through_image(view, stream, header, file_format, false, true);
    }
    default:
      return false;
  }
}

void flip_rows(IMAGE_VIEW view) {
  if (!view.valid()) return;
  const size_t row_bytes = size_t{view.width()} * pixel_format_bytes_per_pixel(view.format);
  for (uint32_t top = 0, bottom = view.height(); top + 1 < bottom; ++top, --bottom) {
    uint8_t* a = view.pixel(0, top);
    std::swap_ranges(a, a + row_bytes, view.pixel(0, bottom - 1));
  }
}

void mirror_rows(IMAGE_VIEW view) {
  if (!view.valid() || view.width() == 0) return;
  const uint32_t bpp = static_cast<uint32_t>(pixel_format_bytes_per_pixel(view.format));
  for (uint32_t y = 0; y < view.height(); ++y) {
    uint8_t* left = view.pixel(0, y);
    uint8_t* right = view.pixel(view.width() - 1, y);
    for (; left < right; left += bpp, right -= bpp) std::swap_ranges(left, left + bpp, right);
  }
}
