// Fuzz target: the campaign map's images and height file, and the terrain
// steps on what they give.
//
// The first byte chooses the file (height file, heights, roughness,
// climates, ground types, features or trade routes image); the rest is that
// file. It is first decoded as a TGA picture from memory, then written to a
// file and read, with the other files of a small valid 4 x 3 map made once
// at start, by the terrain build: parameters, grids, every reader, seeds,
// farm levels, volcanoes, rivers, mountains, hills, coastlines and
// chokepoints. A read outside a buffer, undefined behaviour or a leak is a
// finding; so is a grid value outside its range after the build.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_memory_stream.h"
#include "fuzz/fuzz_terrain_files.h"
#include "game/campaign/map/world_map.h"
#include "game/campaign/world/climates.h"
#include "game/util/text/data_error.h"
#include "zi_dudi/display/tga_file.h"

namespace {

constexpr int32_t WIDTH = 4;
constexpr int32_t HEIGHT = 3;

struct RGB {
  uint8_t red, green, blue;
};

std::string folder_path() {
  static const std::string folder = [] {
    char name[] = "/tmp/fuzz_map_images_XXXXXX";
    return std::string(mkdtemp(name) ? name : "/tmp");
  }();
  return folder;
}

UNISTRING path_of(const char* name) { return UNISTRING((folder_path() + "/" + name).c_str()); }

template <typename PAINT>
void write_picture(const char* name, int32_t columns, int32_t rows, PAINT paint) {
  IMAGE* image = create_image(columns, rows, PIXEL_FORMAT_888);
  for (int32_t row = 0; row < rows; ++row) {
    for (int32_t column = 0; column < columns; ++column) {
      const RGB c = paint(column, row);
      image->set_pixel(column, row, COLOUR{c.blue, c.green, c.red, 255});
    }
  }
  const std::string path = folder_path() + "/" + name;
  const std::u16string wide(path.begin(), path.end());
  image->save_tga(wide.c_str(), PIXEL_FORMAT_888);
  destroy_image(image);
}

void write_file(const char* name, const uint8_t* data, size_t size) {
  FILE* file = std::fopen((folder_path() + "/" + name).c_str(), "wb");
  if (!file) std::abort();
  if (size) std::fwrite(data, 1, size, file);
  std::fclose(file);
}

// The small map: a sea border, land rising to the middle, two climates,
// hills and both mountain kinds, a river from a source to the sea with a
// ford, a cliff, a volcano and a trade route.
TERRAIN_FILES make_map() {
  const std::string terrain =
      "dimensions\n{\n\twidth 4\n\theight 3\n}\nheights\n{\n\tmin_sea_height -200\n\tmax_land_height 3500\n}\n";
  write_file("descr_terrain.txt", reinterpret_cast<const uint8_t*>(terrain.data()), terrain.size());
  const int32_t vc = 2 * WIDTH + 1, vr = 2 * HEIGHT + 1;
  write_picture("map_heights.tga", vc, vr, [&](int32_t c, int32_t r) {
    const bool border = c == 0 || r == 0 || c == vc - 1 || r == vr - 1;
    return border ? RGB{0, 0, 120} : RGB{uint8_t(40 * c), uint8_t(30 * r), 90};
  });
  write_picture("map_roughness.tga", 2 * WIDTH, 2 * HEIGHT,
                [](int32_t c, int32_t r) { return RGB{uint8_t(c * 30), uint8_t(r * 40), 7}; });
  write_picture("map_climates.tga", vc, vr,
                [](int32_t c, int32_t) { return c < 4 ? RGB{10, 20, 30} : RGB{40, 50, 60}; });
  const RGB grounds[4] = {{196, 128, 128}, {98, 65, 65}, {128, 128, 64}, {0, 128, 128}};
  write_picture("map_ground_types.tga", vc, vr, [&](int32_t c, int32_t r) { return grounds[(c + r) % 4]; });
  const RGB features[HEIGHT][WIDTH] = {{{255, 255, 255}, {0, 0, 255}, {0, 255, 255}, {0, 0, 255}},
                                       {{255, 255, 0}, {0, 0, 0}, {255, 0, 0}, {0, 0, 0}},
                                       {{0, 0, 0}, {255, 255, 0}, {0, 0, 0}, {0, 0, 0}}};
  write_picture("map_features.tga", WIDTH, HEIGHT, [&](int32_t c, int32_t r) { return features[r][c]; });
  write_picture("map_trade_routes.tga", WIDTH, HEIGHT,
                [](int32_t c, int32_t r) { return r == 1 || c == 2 ? RGB{255, 255, 255} : RGB{0, 0, 0}; });
  return fuzz_terrain_files(folder_path());
}

const CLIMATE_DB& climate_table() {
  static CLIMATE_DB table;
  static const bool loaded = [] {
    const std::string text =
        "climates\n{\n\tmild\n\thot\n}\nclimate mild\n{\n\tcolour 10 20 30\n\theat 1\n}\n"
        "climate hot\n{\n\tcolour 40 50 60\n\theat 2\n}\n";
    return table.load_text(text.data(), static_cast<uint32_t>(text.size()));
  }();
  (void)loaded;
  return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const TERRAIN_FILES good = make_map();
  static WORLD_MAP map;  // one map for every run: the block trace stays short
  if (size == 0) return 0;
  const uint8_t* file = data + 1;
  const size_t file_size = size - 1;

  MEMORY_STREAM stream(file, file_size);
  if (IMAGE* picture = load_tga_image(stream, PIXEL_FORMAT_888)) destroy_image(picture);

  TERRAIN_FILES files = good;
  const char* names[] = {"fuzz.hgt", "fuzz_heights.tga", "fuzz_roughness.tga", "fuzz_climates.tga",
                         "fuzz_ground.tga", "fuzz_features.tga", "fuzz_trade.tga"};
  UNISTRING* slots[] = {&files.heights_hgt, &files.heights_image, &files.roughness, &files.climates,
                        &files.ground_types, &files.features, &files.trade_routes};
  const int choice = data[0] % 7;
  write_file(names[choice], file, file_size);
  *slots[choice] = path_of(names[choice]);

  map.climates = &climate_table();
  data_error_reset();
  if (!map.build_terrain_from_files(files)) std::abort();
  for (int32_t row = 0; row < map.vertex_rows(); ++row) {
    for (int32_t column = 0; column < map.vertex_columns(); ++column) {
      const VERTEX& point = map.vertex(column, row);
      if (point.ground_type > 14 || point.climate > 1) std::abort();
    }
  }
  for (int32_t y = 0; y < map.height; ++y) {
    for (int32_t x = 0; x < map.width; ++x) {
      if (map.tile(x, y).ground_type < 0 || map.tile(x, y).ground_type > 14) std::abort();
    }
  }
  data_error_reset();
  return 0;
}
