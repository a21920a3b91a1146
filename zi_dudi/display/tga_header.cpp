#include <cstring>

#include "zi_dudi/core/input_file.h"
#include "zi_dudi/core/output_file.h"
#include "zi_dudi/display/tga_file.h"

namespace {

uint8_t read_u8(INPUT_STREAM& stream) {
  int byte = stream.get_byte();
  return byte < 0 ? 255 : static_cast<uint8_t>(byte);
}

uint16_t read_u16(INPUT_STREAM& stream) {
  uint8_t bytes[2];
  if (stream.read(bytes, 2) != 2) return 0xFFFF;
  return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

void write_u16(OUTPUT_FILE& file, uint16_t value) {
  uint8_t bytes[2] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
  file.write(bytes, 2);
}

}  // namespace

INPUT_STREAM& TGA_HEADER::read(INPUT_STREAM& stream) {
  id_length = read_u8(stream);
  colour_map_type = read_u8(stream);
  image_type = read_u8(stream);
  colour_map_first = read_u16(stream);
  colour_map_length = read_u16(stream);
  colour_map_entry_bits = read_u8(stream);
  x_origin = read_u16(stream);
  y_origin = read_u16(stream);
  width = read_u16(stream);
  height = read_u16(stream);
  pixel_bits = read_u8(stream);
  uint8_t descriptor = read_u8(stream);
  alpha_bits = descriptor & 15;
  right_to_left = (descriptor >> 4) & 1;
  top_to_bottom = (descriptor >> 5) & 1;
  interleave = (descriptor >> 6) & 3;
  uint32_t got = stream.read(image_id, id_length);
  std::memset(image_id + got, 0, sizeof(image_id) - got);
  return stream;
}

OUTPUT_FILE& TGA_HEADER::write(OUTPUT_FILE& file) const {
  file.put_byte(id_length);
  file.put_byte(colour_map_type);
  file.put_byte(image_type);
  write_u16(file, colour_map_first);
  write_u16(file, colour_map_length);
  file.put_byte(colour_map_entry_bits);
  write_u16(file, x_origin);
  write_u16(file, y_origin);
  write_u16(file, width);
  write_u16(file, height);
  file.put_byte(pixel_bits);
  file.put_byte(static_cast<uint8_t>(alpha_bits | (right_to_left << 4) | (top_to_bottom << 5)));
  if (id_length) file.write(image_id, id_length);
  return file;
}

PIXEL_FORMAT TGA_HEADER::get_pixel_format() const {
  uint32_t bits;
  switch (image_type) {
    case 3:
    case 11:
      return PIXEL_FORMAT_GREY;
    case 1:
    case 9:
      bits = colour_map_entry_bits;
      break;
    case 2:
    case 10:
      bits = pixel_bits;
      break;
    default:
      return PIXEL_FORMAT_COUNT;
  }
  switch ((bits * 2) | alpha_bits) {
    case 30:
    case 32:
      return PIXEL_FORMAT_555;
    case 33:
      return PIXEL_FORMAT_1555;
    case 48:
      return PIXEL_FORMAT_888;
    case 64:
      return PIXEL_FORMAT_X888;
    case 72:
      return PIXEL_FORMAT_8888;
    default:
      return PIXEL_FORMAT_COUNT;
  }
}

TGA_HEADER read_tga_header(INPUT_STREAM& stream) {
  TGA_HEADER header;
  header.read(stream);
  return header;
}

bool tga_size_allowed(const TGA_HEADER& header) {
  return header.width <= TGA_MAX_SIDE && header.height <= TGA_MAX_SIDE &&
         uint64_t{header.width} * header.height <= TGA_MAX_PIXELS;
}
