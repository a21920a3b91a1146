#include "zi_dudi/display/dds_file.h"

#include <algorithm>
#include <cstring>

#include "zi_dudi/core/input_file.h"

namespace {

constexpr uint32_t DDS_MAGIC = pixel_four_cc('D', 'D', 'S', ' ');
constexpr uint32_t DDS_HEADER_SIZE = 124;
constexpr uint32_t DDS_PIXEL_FORMAT_VALID = 0x1000;
constexpr uint32_t DDS_MIP_COUNT_VALID = 0x20000;
constexpr uint32_t DDS_FORMAT_FOUR_CC = 0x4;
constexpr uint32_t DDS_FORMAT_RGB = 0x40;
constexpr uint32_t DDS_FORMAT_LUMINANCE = 0x20000;
constexpr uint32_t DDS_CUBE_MAP = 0x200;
constexpr uint32_t DDS_CUBE_FACES = 0xFC00;

uint32_t word_at(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }

// The texture-file code of a checked header, or COUNT when refused.
COMPRESSED_PIXEL_FORMAT texture_code(const DDS_HEADER& h, uint32_t max_side) {
  if (h.size != DDS_HEADER_SIZE || !(h.flags & DDS_PIXEL_FORMAT_VALID) || h.format_size != 32 ||
      !(h.format_flags & DDS_FORMAT_FOUR_CC) || (h.caps2 & DDS_CUBE_FACES) != 0) {
    return COMPRESSED_PIXEL_FORMAT_COUNT;
  }
  if (h.width == 0 || h.height == 0 || h.width > max_side || h.height > max_side) return COMPRESSED_PIXEL_FORMAT_COUNT;
  return compressed_pixel_format_from_d3d_format(h.four_cc);
}

// Levels down to the 4-pixel level of the smaller side, limited as above.
uint32_t usable_levels(const DDS_HEADER& h) {
  uint32_t count = 0;
  for (uint32_t side = std::min(h.width, h.height); side >= 4; side >>= 1) ++count;
  if (!(h.flags & DDS_MIP_COUNT_VALID)) return std::min(count, 1u);
  return std::min(count, h.mip_count);
}

// Whether the stream holds n more bytes, and moves past them.
bool move_on(INPUT_STREAM& stream, uint64_t n) {
  if (n > stream.bytes_left()) return false;
  return stream.seek(stream.position() + static_cast<uint32_t>(n));
}

bool refuse(INPUT_STREAM& stream, uint32_t start) {
  stream.seek(start);
  return false;
}

// The format of an uncompressed cube by its masks; 13 when unknown.
PIXEL_FORMAT mask_format(const DDS_HEADER& h) {
  struct MASKS {
    uint32_t bits, red, green, blue, alpha;
    PIXEL_FORMAT format;
  };
  static const MASKS TABLE[] = {
      {16, 0x7C00, 0x03E0, 0x001F, 0, PIXEL_FORMAT_555},
      {16, 0xF800, 0x07E0, 0x001F, 0, PIXEL_FORMAT_565},
      {16, 0x7C00, 0x03E0, 0x001F, 0x8000, PIXEL_FORMAT_1555},
      {16, 0x0F00, 0x00F0, 0x000F, 0xF000, PIXEL_FORMAT_4444},
      {24, 0xFF0000, 0x00FF00, 0x0000FF, 0, PIXEL_FORMAT_888},
      {32, 0xFF0000, 0x00FF00, 0x0000FF, 0xFF000000, PIXEL_FORMAT_8888},
      {32, 0xFF0000, 0x00FF00, 0x0000FF, 0, PIXEL_FORMAT_X888},
  };
  if (h.format_flags & DDS_FORMAT_LUMINANCE) {
    return h.bit_count == 8 && h.masks[0] == 0xFF && !(h.format_flags & 1) ? PIXEL_FORMAT_GREY : PIXEL_FORMAT_COUNT;
  }
  if (!(h.format_flags & DDS_FORMAT_RGB)) return PIXEL_FORMAT_COUNT;
  const uint32_t alpha = (h.format_flags & 1) ? h.masks[3] : 0;
  for (const MASKS& m : TABLE) {
    if (m.bits == h.bit_count && m.red == h.masks[0] && m.green == h.masks[1] && m.blue == h.masks[2] &&
        m.alpha == alpha) {
      return m.format;
    }
  }
  return PIXEL_FORMAT_COUNT;
}

}  // namespace

PIXEL_FORMAT dds_pixel_format(uint32_t four_cc) { return pixel_format_from_d3d_format(four_cc); }

bool dds_read_header(INPUT_STREAM& stream, DDS_HEADER* out) {
  const uint32_t start = stream.position();
  uint8_t bytes[4 + DDS_HEADER_SIZE];
  if (stream.read(bytes, sizeof(bytes)) != sizeof(bytes) || word_at(bytes) != DDS_MAGIC) return refuse(stream, start);
  const uint8_t* h = bytes + 4;
  out->size = word_at(h);
  out->flags = word_at(h + 4);
  out->height = word_at(h + 8);
  out->width = word_at(h + 12);
  out->mip_count = word_at(h + 24);
  out->format_size = word_at(h + 72);
  out->format_flags = word_at(h + 76);
  out->four_cc = word_at(h + 80);
  out->bit_count = word_at(h + 84);
  for (int k = 0; k < 4; ++k) out->masks[k] = word_at(h + 88 + 4 * k);
  out->caps2 = word_at(h + 108);
  return true;
}

uint64_t dds_level_bytes(COMPRESSED_PIXEL_FORMAT code, uint32_t width, uint32_t height) {
  uint64_t bytes = uint64_t{width} * height;
  return code == COMPRESSED_PIXEL_FORMAT_DXT1 ? bytes / 2 : bytes;
}

bool dds_plan_texture(INPUT_STREAM& stream, uint32_t skip, bool mip_mapped, uint32_t max_side, DDS_PLAN* out) {
  const uint32_t start = stream.position();
  DDS_HEADER header;
  if (!dds_read_header(stream, &header)) return false;
  const COMPRESSED_PIXEL_FORMAT code = texture_code(header, max_side);
  if (code == COMPRESSED_PIXEL_FORMAT_COUNT) return refuse(stream, start);
  uint32_t usable = usable_levels(header);
  if (usable == 0) return refuse(stream, start);
  skip = std::min(skip, usable - 1);
  uint32_t levels = mip_mapped ? usable - skip : 1;
  uint32_t width = header.width, height = header.height;
  for (uint32_t i = 0; i < skip && width > 4 && height > 4; ++i) {
    const uint32_t level_start = stream.position();
    if (!move_on(stream, dds_level_bytes(code, width, height))) {
      // The rest of the file is missing: load this level alone.
      stream.seek(level_start);
      levels = 1;
      usable = 1;
      break;
    }
    width >>= 1;
    height >>= 1;
    usable -= 1;
  }
  levels = std::min(levels, usable);
  *out = DDS_PLAN{code, width, height, levels, usable - levels, start};
  return true;
}

bool dds_plan_surface(INPUT_STREAM& stream, uint32_t skip, uint32_t max_side, DDS_PLAN* out) {
  const uint32_t start = stream.position();
  DDS_HEADER header;
  if (!dds_read_header(stream, &header)) return false;
  const COMPRESSED_PIXEL_FORMAT code = texture_code(header, max_side);
  if (code == COMPRESSED_PIXEL_FORMAT_COUNT) return refuse(stream, start);
  const uint32_t usable = usable_levels(header);
  if (skip >= usable) return refuse(stream, start);
  uint32_t width = header.width, height = header.height;
  for (uint32_t i = 0; i < skip; ++i) {
    if (width <= 4 || height <= 4 || !move_on(stream, dds_level_bytes(code, width, height))) {
      return refuse(stream, start);
    }
    width >>= 1;
    height >>= 1;
  }
  *out = DDS_PLAN{code, width, height, 1, usable - skip - 1, start};
  return true;
}

bool dds_read_level(INPUT_STREAM& stream, COMPRESSED_PIXEL_FORMAT code, uint32_t width, uint32_t height,
                    uint8_t* destination) {
  const uint64_t bytes = dds_level_bytes(code, width, height);
  if (bytes > UINT32_MAX) return false;
  const uint32_t got = stream.read(destination, static_cast<uint32_t>(bytes));
  if (got < bytes) std::memset(destination + got, 0, static_cast<size_t>(bytes - got));
  return got > 0 || bytes == 0;
}

void dds_skip_remaining(INPUT_STREAM& stream, const DDS_PLAN& plan, uint32_t width, uint32_t height) {
  uint64_t bytes = 0;
  for (uint32_t i = 0; i < plan.remaining; ++i) {
    width >>= 1;
    height >>= 1;
    bytes += dds_level_bytes(plan.code, width, height);
  }
  const uint64_t target = std::min<uint64_t>(uint64_t{stream.position()} + bytes, stream.size());
  stream.seek(static_cast<uint32_t>(target));
}

uint64_t DDS_CUBE::level_bytes(uint32_t level) const {
  const uint64_t side = std::max<uint64_t>(size >> level, 1);
  if (pixel_format_is_compressed(format)) {
    const uint64_t blocks = (side + 3) / 4;
    return blocks * blocks * static_cast<uint64_t>(pixel_format_block_bytes(format));
  }
  return side * side * static_cast<uint64_t>(pixel_format_bytes_per_pixel(format));
}

uint64_t DDS_CUBE::offset(uint32_t face, uint32_t level) const {
  uint64_t face_bytes = 0, before = 0;
  for (uint32_t l = 0; l < levels; ++l) {
    if (l < level) before += level_bytes(l);
    face_bytes += level_bytes(l);
  }
  return face * face_bytes + before;
}

bool dds_read_cube(INPUT_STREAM& stream, uint32_t max_side, DDS_CUBE* out) {
  const uint32_t start = stream.position();
  DDS_HEADER h;
  if (!dds_read_header(stream, &h)) return false;
  if (h.size != DDS_HEADER_SIZE || !(h.flags & DDS_PIXEL_FORMAT_VALID) || h.format_size != 32 ||
      (h.caps2 & (DDS_CUBE_MAP | DDS_CUBE_FACES)) != (DDS_CUBE_MAP | DDS_CUBE_FACES) || h.width != h.height ||
      h.width == 0 || h.width > max_side) {
    return refuse(stream, start);
  }
  DDS_CUBE cube;
  if (h.format_flags & DDS_FORMAT_FOUR_CC) {
    cube.format = compressed_pixel_format_from_d3d_format(h.four_cc) == COMPRESSED_PIXEL_FORMAT_COUNT
                      ? PIXEL_FORMAT_COUNT
                      : pixel_format_from_d3d_format(h.four_cc);
  } else {
    cube.format = mask_format(h);
  }
  if (cube.format == PIXEL_FORMAT_COUNT) return refuse(stream, start);
  cube.size = h.width;
  uint32_t full_chain = 0;
  for (uint32_t side = h.width; side >= 1; side >>= 1) ++full_chain;
  cube.levels = (h.flags & DDS_MIP_COUNT_VALID) ? std::clamp(h.mip_count, 1u, full_chain) : 1;
  const uint64_t total = cube.offset(6, 0);
  if (total > stream.bytes_left()) return refuse(stream, start);
  cube.data.resize(static_cast<size_t>(total));
  if (stream.read(cube.data.data(), static_cast<uint32_t>(total)) != total) return refuse(stream, start);
  *out = std::move(cube);
  return true;
}
