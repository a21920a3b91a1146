#include "tools/image_gen/image_gen.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>

#include "platform/sys/sys_path.h"
#include "zi_dudi/display/pixel_conversion.h"
#include "zi_dudi/display/tga_file.h"

namespace {

uint32_t mix(uint32_t v) {
  v ^= v >> 16;
  v *= 0x7FEB352Du;
  v ^= v >> 15;
  v *= 0x846CA68Bu;
  v ^= v >> 16;
  return v;
}

uint8_t lerp(uint32_t a, uint32_t b, uint32_t t, uint32_t scale) {
  return static_cast<uint8_t>((a * (scale - t) + b * t) / scale);
}

COLOUR blend(COLOUR a, COLOUR b, uint32_t t, uint32_t scale) {
  return COLOUR{lerp(a.blue, b.blue, t, scale), lerp(a.green, b.green, t, scale), lerp(a.red, b.red, t, scale), 255};
}

// A row of rounded hills: parabolic arcs of the given period, in integers.
uint32_t hill_height(uint32_t x, uint32_t period, uint32_t amplitude, uint32_t phase) {
  uint32_t p = (x + phase) % period;
  return static_cast<uint32_t>(uint64_t{p} * (period - p) * 4 * amplitude / (uint64_t{period} * period));
}

void put_le16(std::string& out, uint32_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

}  // namespace

PICTURE image_gen_leaves(uint32_t side) {
  PICTURE picture{side, side, std::vector<COLOUR>(size_t{side} * side, COLOUR{0, 0, 0, 0})};
  const uint32_t half = side / 2;
  const COLOUR leaf[4] = {{40, 150, 60, 255}, {30, 80, 160, 255}, {40, 180, 220, 255}, {110, 200, 150, 255}};
  if (half < 4) return picture;
  for (uint32_t quarter = 0; quarter < 4; ++quarter) {
    const uint32_t left = (quarter % 2) * half;
    const uint32_t top = (quarter / 2) * half;
    const int64_t centre = half / 2;
    const int64_t length = half / 2 - 1;  // half the leaf's length, along the diagonal
    for (uint32_t y = 0; y < half; ++y) {
      for (uint32_t x = 0; x < half; ++x) {
        // Along (a) and across (b) the diagonal from bottom-left to top-right, doubled.
        const int64_t dx = int64_t{x} - centre;
        const int64_t dy = int64_t{y} - centre;
        const int64_t a = dx - dy;
        const int64_t b = dx + dy;
        // A pointed oval: the width falls off with the square of the distance along.
        const int64_t width_squared = (length * length * 4 - a * a) * 5 / 16;
        if (width_squared <= 0 || b * b * 4 > width_squared) continue;
        COLOUR c = leaf[quarter];
        if (b >= -1 && b <= 1) c = blend(c, COLOUR{0, 0, 0, 255}, 1, 3);
        picture.pixels[size_t{top + y} * side + left + x] = c;
      }
    }
  }
  return picture;
}

PICTURE image_gen_splash(uint32_t width, uint32_t height) {
  PICTURE picture{width, height, std::vector<COLOUR>(size_t{width} * height)};
  const COLOUR zenith{96, 40, 24, 255}, horizon{90, 170, 240, 255};
  const COLOUR far_hill{80, 90, 70, 255}, near_hill{40, 90, 50, 255}, road{90, 130, 160, 255};
  const uint32_t horizon_y = height * 3 / 5;
  const uint32_t sun_x = width * 7 / 10, sun_y = height * 2 / 5, sun_r = std::max(height / 12, 1u);
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      COLOUR c = blend(zenith, horizon, std::min(y, horizon_y), std::max(horizon_y, 1u));
      int64_t dx = int64_t(x) - sun_x, dy = int64_t(y) - sun_y;
      uint64_t d2 = uint64_t(dx * dx + dy * dy), r2 = uint64_t{sun_r} * sun_r;
      if (d2 < r2) {
        c = COLOUR{150, 235, 255, 255};
      } else if (d2 < 9 * r2) {
        c = blend(COLOUR{150, 235, 255, 255}, c, static_cast<uint32_t>(d2 - r2), static_cast<uint32_t>(8 * r2));
      }
      uint32_t far_top = horizon_y - std::min(horizon_y, hill_height(x, std::max(width / 3, 1u), height / 8, 40));
      uint32_t near_top = horizon_y + height / 10 - hill_height(x, std::max(width / 2, 1u), height / 6, width / 5);
      if (y >= far_top) c = blend(far_hill, COLOUR{60, 70, 55, 255}, y - far_top, std::max(height - far_top, 1u));
      if (y >= near_top) c = blend(near_hill, COLOUR{20, 50, 25, 255}, y - near_top, std::max(height - near_top, 1u));
      // A road narrowing towards the hills.
      uint32_t below = y > near_top ? y - near_top : 0;
      int64_t half = int64_t(below) * 3 / 4 + 2;
      if (y > near_top && std::abs(int64_t(x) - int64_t(width / 3) - int64_t(below) / 3) < half) {
        c = blend(road, COLOUR{60, 90, 120, 255}, below, std::max(height, 1u));
      }
      // A standard: pole and a red banner with a gold disc.
      uint32_t pole_x = width / 6, pole_top = height / 4, banner_w = width / 12, banner_h = height / 5;
      if (x >= pole_x && x < pole_x + std::max(width / 256, 1u) && y >= pole_top && y < height * 9 / 10) {
        c = COLOUR{30, 50, 70, 255};
      }
      if (x > pole_x && x < pole_x + banner_w && y > pole_top && y < pole_top + banner_h) {
        c = COLOUR{30, 30, 170, 255};
        int64_t ex = int64_t(x) - (pole_x + banner_w / 2), ey = int64_t(y) - (pole_top + banner_h / 2);
        int64_t er = banner_w / 4;
        if (ex * ex + ey * ey < er * er) c = COLOUR{40, 190, 230, 255};
      }
      picture.at(x, y) = c;
    }
  }
  return picture;
}

PICTURE image_gen_test_card(uint32_t width, uint32_t height, uint32_t seed) {
  PICTURE picture{width, height, std::vector<COLOUR>(size_t{width} * height)};
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) picture.at(x, y) = COLOUR::from_argb(mix(seed * 0x9E3779B9u ^ (y << 16) ^ x));
  }
  return picture;
}

PICTURE image_gen_few_colours(uint32_t width, uint32_t height, uint32_t colours) {
  PICTURE picture{width, height, std::vector<COLOUR>(size_t{width} * height)};
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      uint32_t index = ((x / 3) + (y / 2) * 5) % std::max(colours, 1u);
      picture.at(x, y) = COLOUR::from_argb(mix(index + 7));
    }
  }
  return picture;
}

IMAGE* image_gen_to_image(const PICTURE& picture, PIXEL_FORMAT format) {
  IMAGE* image = create_image(picture.width, picture.height, format);
  if (!image) return nullptr;
  for (uint32_t y = 0; y < picture.height; ++y) {
    for (uint32_t x = 0; x < picture.width; ++x) image->set_pixel(x, y, picture.at(x, y));
  }
  return image;
}

std::string image_gen_tga_bytes(const PICTURE& picture, const TGA_FIXTURE& fixture) {
  const bool mapped = fixture.image_type == 1 || fixture.image_type == 9;
  const bool grey = fixture.image_type == 3 || fixture.image_type == 11;
  const bool run_length = fixture.image_type >= 9;
  TGA_HEADER header;
  header.image_type = fixture.image_type;
  header.pixel_bits = fixture.pixel_bits;
  header.colour_map_entry_bits = mapped ? fixture.entry_bits : 0;
  header.alpha_bits = fixture.alpha_bits & 15;
  PIXEL_FORMAT format = grey ? PIXEL_FORMAT_GREY : header.get_pixel_format();
  uint32_t pixel_bytes = static_cast<uint32_t>(std::max(pixel_format_bytes_per_pixel(format), 1));

  auto encode = [&](COLOUR c) {
    uint8_t bytes[4] = {};
    pixel_store_any(format, bytes, c);
    return std::string(reinterpret_cast<char*>(bytes), pixel_bytes);
  };

  // The stored values in storage order, and the map for mapped types.
  std::vector<std::string> values;
  std::vector<std::string> map;
  std::map<uint32_t, uint32_t> index_of;
  for (uint32_t r = 0; r < picture.height; ++r) {
    uint32_t y = fixture.top_to_bottom ? r : picture.height - 1 - r;
    for (uint32_t i = 0; i < picture.width; ++i) {
      uint32_t x = fixture.right_to_left ? picture.width - 1 - i : i;
      COLOUR c = picture.at(x, y);
      if (!mapped) {
        values.push_back(encode(c));
        continue;
      }
      auto found = index_of.find(c.argb());
      if (found == index_of.end()) {
        found = index_of.emplace(c.argb(), static_cast<uint32_t>(map.size())).first;
        map.push_back(encode(c));
      }
      std::string index;
      uint32_t stored = found->second + fixture.map_first;
      if (fixture.pixel_bits == 16) {
        put_le16(index, stored);
      } else {
        index.push_back(static_cast<char>(stored & 0xFF));
      }
      values.push_back(index);
    }
  }

  std::string out;
  out.push_back(static_cast<char>(fixture.id.size()));
  out.push_back(mapped ? 1 : 0);
  out.push_back(static_cast<char>(fixture.image_type));
  put_le16(out, mapped ? fixture.map_first : 0);
  put_le16(out, mapped ? static_cast<uint32_t>(map.size()) : 0);
  out.push_back(static_cast<char>(mapped ? fixture.entry_bits : 0));
  put_le16(out, 0);
  put_le16(out, 0);
  put_le16(out, picture.width);
  put_le16(out, picture.height);
  out.push_back(static_cast<char>(fixture.pixel_bits));
  out.push_back(static_cast<char>((fixture.alpha_bits & 15) | (fixture.right_to_left << 4) |
                                  (fixture.top_to_bottom << 5)));
  out += fixture.id;
  for (const std::string& entry : map) out += entry;
  if (!run_length) {
    for (const std::string& value : values) out += value;
    return out;
  }
  for (size_t at = 0; at < values.size();) {
    size_t run = 1;
    while (at + run < values.size() && run < 128 && values[at + run] == values[at]) ++run;
    if (run >= 2) {
      out.push_back(static_cast<char>(0x80 | (run - 1)));
      out += values[at];
      at += run;
      continue;
    }
    size_t raw = 1;
    while (at + raw < values.size() && raw < 128 &&
           !(at + raw + 1 < values.size() && values[at + raw] == values[at + raw + 1])) {
      ++raw;
    }
    out.push_back(static_cast<char>(raw - 1));
    for (size_t i = 0; i < raw; ++i) out += values[at + i];
    at += raw;
  }
  return out;
}

namespace {

void put_le32(std::string& out, uint32_t v) {
  put_le16(out, v & 0xFFFF);
  put_le16(out, v >> 16);
}

}  // namespace

std::string image_gen_dds_bytes(const DDS_FIXTURE& fixture) {
  const PIXEL_FORMAT format = fixture.four_cc ? pixel_format_from_d3d_format(fixture.four_cc) : fixture.format;
  std::string out = "DDS ";
  uint32_t header[31] = {};
  header[0] = fixture.header_size;
  header[1] = 0x1007 | (fixture.mip_count ? 0x20000 : 0);
  header[2] = fixture.height;
  header[3] = fixture.width;
  header[6] = fixture.mip_count;
  header[18] = 32;
  if (fixture.four_cc) {
    header[19] = 0x4;
    header[20] = fixture.four_cc;
  } else {
    struct MASKS {
      uint32_t flags, bits, red, green, blue, alpha;
    };
    const MASKS masks[8] = {
        {0x40, 16, 0x7C00, 0x03E0, 0x001F, 0},        {0x40, 16, 0xF800, 0x07E0, 0x001F, 0},
        {0x41, 16, 0x7C00, 0x03E0, 0x001F, 0x8000},   {0x41, 16, 0x0F00, 0x00F0, 0x000F, 0xF000},
        {0x40, 24, 0xFF0000, 0xFF00, 0xFF, 0},        {0x41, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000},
        {0x40, 32, 0xFF0000, 0xFF00, 0xFF, 0},        {0x20000, 8, 0xFF, 0, 0, 0},
    };
    const MASKS& m = masks[pixel_format_is_uncompressed(format) ? format : 0];
    header[19] = m.flags;
    header[21] = m.bits;
    header[22] = m.red;
    header[23] = m.green;
    header[24] = m.blue;
    header[25] = m.alpha;
  }
  header[26] = 0x1000 | (fixture.cube ? 0x8 : 0);
  header[27] = (fixture.cube ? 0xFE00 : 0) | fixture.extra_caps2;
  for (uint32_t word : header) put_le32(out, word);
  for (uint32_t face = 0; face < (fixture.cube ? 6u : 1u); ++face) {
    uint32_t width = fixture.width, height = fixture.height;
    for (uint32_t level = 0; level < fixture.levels; ++level) {
      size_t bytes = pixel_format_is_compressed(format)
                         ? size_t{std::max((width + 3) / 4, 1u)} * std::max((height + 3) / 4, 1u) *
                               pixel_format_block_bytes(format)
                         : size_t{width} * height * pixel_format_bytes_per_pixel(format);
      out.append(bytes, static_cast<char>(16 * face + level));
      width = std::max(width / 2, 1u);
      height = std::max(height / 2, 1u);
    }
  }
  return out;
}

namespace {

bool write_bytes(const std::string& path, const std::string& bytes) {
  FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return false;
  bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  return std::fclose(out) == 0 && written;
}

// One small file of each kind the reader takes: every image type, both
// orientation bits, 8- and 16-bit indices, 15/16/24/32-bit entries.
bool write_fixtures(const std::string& folder) {
  struct KIND {
    const char* name;
    uint8_t type, pixel_bits, entry_bits, alpha_bits;
    bool right_to_left, top_to_bottom;
  };
  const KIND kinds[] = {
      {"raw_24_bottom_up", 2, 24, 0, 0, false, false},   {"raw_32_alpha_top_down", 2, 32, 0, 8, false, true},
      {"raw_16_alpha_mirrored", 2, 16, 0, 1, true, false}, {"raw_15", 2, 15, 0, 0, true, true},
      {"raw_32_no_alpha", 2, 32, 0, 0, false, false},    {"grey", 3, 8, 0, 0, false, true},
      {"mapped_8_24", 1, 8, 24, 0, false, false},        {"mapped_16_32", 1, 16, 32, 8, true, true},
      {"mapped_rle_8_15", 9, 8, 15, 0, false, true},      {"mapped_rle_16_16", 9, 16, 16, 1, true, false},
      {"rle_24", 10, 24, 0, 0, false, false},             {"rle_32_alpha_mirrored", 10, 32, 0, 8, true, true},
      {"rle_grey", 11, 8, 0, 0, true, false},
  };
  const PICTURE runs = image_gen_few_colours(13, 7, 5);
  const PICTURE card = image_gen_test_card(13, 7, 1);
  for (const KIND& kind : kinds) {
    TGA_FIXTURE fixture;
    fixture.image_type = kind.type;
    fixture.pixel_bits = kind.pixel_bits;
    fixture.entry_bits = kind.entry_bits;
    fixture.alpha_bits = kind.alpha_bits;
    fixture.right_to_left = kind.right_to_left;
    fixture.top_to_bottom = kind.top_to_bottom;
    const bool raw_colour = kind.type == 2 || kind.type == 3;
    if (!write_bytes(folder + "/" + kind.name + ".tga", image_gen_tga_bytes(raw_colour ? card : runs, fixture))) {
      return false;
    }
  }
  return true;
}

bool write_dds_fixtures(const std::string& folder, bool cube) {
  struct KIND {
    const char* name;
    uint32_t four_cc;
    PIXEL_FORMAT format;
    uint32_t side, mip_count, levels;
  };
  const KIND textures[] = {
      {"dxt1_mips", pixel_four_cc('D', 'X', 'T', '1'), PIXEL_FORMAT_COUNT, 64, 7, 7},
      {"dxt3_one_level", pixel_four_cc('D', 'X', 'T', '3'), PIXEL_FORMAT_COUNT, 32, 0, 1},
      {"dxt5_mips", pixel_four_cc('D', 'X', 'T', '5'), PIXEL_FORMAT_COUNT, 16, 5, 5},
  };
  const KIND cubes[] = {
      {"cube_dxt1", pixel_four_cc('D', 'X', 'T', '1'), PIXEL_FORMAT_COUNT, 8, 4, 4},
      {"cube_8888", 0, PIXEL_FORMAT_8888, 4, 3, 3},
      {"cube_565", 0, PIXEL_FORMAT_565, 4, 0, 1},
      {"cube_grey", 0, PIXEL_FORMAT_GREY, 2, 2, 2},
  };
  for (const KIND& kind : cube ? std::vector<KIND>(std::begin(cubes), std::end(cubes))
                               : std::vector<KIND>(std::begin(textures), std::end(textures))) {
    DDS_FIXTURE fixture;
    fixture.four_cc = kind.four_cc;
    fixture.format = kind.format;
    fixture.width = fixture.height = kind.side;
    fixture.mip_count = kind.mip_count;
    fixture.levels = kind.levels;
    fixture.cube = cube;
    if (!write_bytes(folder + "/" + kind.name + ".dds", image_gen_dds_bytes(fixture))) return false;
  }
  return true;
}

}  // namespace

int image_gen_run(int argc, const char* const* argv) {
  if (argc == 3 && (std::strcmp(argv[1], "fixtures") == 0 || std::strcmp(argv[1], "dds_fixtures") == 0 ||
                    std::strcmp(argv[1], "cube_fixtures") == 0)) {
    bool written = argv[1][0] == 'f'   ? write_fixtures(argv[2])
                   : argv[1][0] == 'd' ? write_dds_fixtures(argv[2], false)
                                       : write_dds_fixtures(argv[2], true);
    if (written) return 0;
    std::fprintf(stderr, "image_gen: cannot write into %s\n", argv[2]);
    return 1;
  }
  const bool leaves = argc == 3 && std::strcmp(argv[1], "leaves") == 0;
  if (argc != 3 || (std::strcmp(argv[1], "splash") != 0 && !leaves)) {
    std::fprintf(stderr,
                 "usage: image_gen splash|leaves <out.tga> | image_gen fixtures|dds_fixtures|cube_fixtures <folder>\n");
    return 2;
  }
  // The splash is opaque (24-bit); the leaves keep their clear ground (32-bit).
  const PIXEL_FORMAT format = leaves ? PIXEL_FORMAT_8888 : PIXEL_FORMAT_888;
  PICTURE picture = leaves ? image_gen_leaves(64) : image_gen_splash(1024, 768);
  IMAGE* image = image_gen_to_image(picture, format);
  if (!image) return 1;
  std::u16string name = sys_utf8_to_utf16(argv[2]);
  bool saved = image->save_tga(name.c_str(), format);
  destroy_image(image);
  if (!saved) {
    std::fprintf(stderr, "image_gen: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
