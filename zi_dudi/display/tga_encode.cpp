// The TGA writer: whole uncompressed files, no id, colour map or footer.
// Rows that need no conversion and no reversal go out in one write each;
// others are converted through a fixed buffer, one specialised loop per
// (view format, file format) pair chosen once per call.
#include <algorithm>

#include "zi_dudi/core/output_file.h"
#include "zi_dudi/display/tga_file.h"

bool write_tga(OUTPUT_FILE& file, PIXEL_FORMAT file_format, IMAGE_VIEW view, bool right_to_left,
               bool top_to_bottom) {
  if (file_format == PIXEL_FORMAT_COUNT || !view.valid() || view.width() == 0 || view.height() == 0) return false;
  if (view.width() > 0xFFFF || view.height() > 0xFFFF) return false;
  TGA_HEADER header;
  header.image_type = file_format == PIXEL_FORMAT_GREY ? 3 : 2;
  header.width = static_cast<uint16_t>(view.width());
  header.height = static_cast<uint16_t>(view.height());
  switch (file_format) {
    case PIXEL_FORMAT_888:
      header.pixel_bits = 24;
      break;
    case PIXEL_FORMAT_8888:
    case PIXEL_FORMAT_X888:
      header.pixel_bits = 32;
      break;
    case PIXEL_FORMAT_GREY:
      header.pixel_bits = 8;
      break;
    default:
      header.pixel_bits = 16;
      break;
  }
  header.alpha_bits = file_format == PIXEL_FORMAT_1555 ? 1 : file_format == PIXEL_FORMAT_8888 ? 8 : 0;
  header.right_to_left = right_to_left;
  header.top_to_bottom = top_to_bottom;
  header.write(file);
  write_tga_pixels(file, header, view);
  return true;
}

bool write_tga_pixels(OUTPUT_FILE& file, const TGA_HEADER& header, IMAGE_VIEW view) {
  const PIXEL_FORMAT file_format = header.get_pixel_format();
  if (file_format == PIXEL_FORMAT_COUNT || !view.valid()) return false;
  const uint32_t columns = view.width();
  const uint32_t rows = view.height();
  const uint32_t file_bpp = static_cast<uint32_t>(pixel_format_bytes_per_pixel(file_format));
  const uint32_t view_bpp = static_cast<uint32_t>(pixel_format_bytes_per_pixel(view.format));
  const bool same = file_format == view.format || (view.format == PIXEL_FORMAT_8888 && file_format == PIXEL_FORMAT_X888);
  const PIXEL_SPAN_CONVERTER convert = span_converter(view.format, file_format);
  const ptrdiff_t step = header.right_to_left ? -ptrdiff_t(view_bpp) : ptrdiff_t(view_bpp);
  constexpr uint32_t CHUNK_PIXELS = 1024;
  uint8_t buffer[CHUNK_PIXELS * 4];
  for (uint32_t r = 0; r < rows && columns > 0; ++r) {
    const uint32_t y = header.top_to_bottom ? r : rows - 1 - r;
    if (same && !header.right_to_left) {
      file.write(view.pixel(0, y), size_t{columns} * view_bpp);
      continue;
    }
    const uint8_t* source = header.right_to_left ? view.pixel(columns - 1, y) : view.pixel(0, y);
    for (uint32_t done = 0; done < columns;) {
      uint32_t count = std::min(CHUNK_PIXELS, columns - done);
      convert(source + ptrdiff_t(done) * step, step, buffer, file_bpp, count);
      file.write(buffer, size_t{count} * file_bpp);
      done += count;
    }
  }
  return true;
}
