#include "tools/map_painter/map_painter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/campaign/map/world_map.h"
#include "platform/sys/sys_path.h"
#include "zi_dudi/core/unistring.h"
#include "zi_dudi/display/display_image.h"

namespace {

constexpr int32_t MAX_SIDE = 2048;

const char* const LAYER_NAMES[MAP_LAYER_COUNT] = {"heights",  "roughness",    "ground_types", "climates",
                                                  "features", "trade_routes", "regions",      "dots"};

constexpr COLOUR rgb(uint8_t red, uint8_t green, uint8_t blue) { return COLOUR{blue, green, red, 255}; }

constexpr COLOUR BLACK = rgb(0, 0, 0);
constexpr COLOUR WHITE = rgb(255, 255, 255);

// Ground type characters, in STRATEGY_GROUND_TYPE order, and the colours the
// map reader looks for.
constexpr char GROUND_KEYS[] = "LMHW^nhFfSODsB";
constexpr COLOUR GROUND_COLOURS[14] = {rgb(0, 128, 128), rgb(96, 160, 64), rgb(101, 124, 0),  rgb(0, 0, 0),
                                       rgb(196, 128, 128), rgb(98, 65, 65), rgb(128, 128, 64), rgb(0, 64, 0),
                                       rgb(0, 128, 0),   rgb(0, 255, 128),  rgb(64, 0, 0),     rgb(128, 0, 0),
                                       rgb(196, 0, 0),   rgb(255, 255, 255)};

struct KEYED_COLOUR {
  char key;
  COLOUR colour;
};

constexpr KEYED_COLOUR FEATURES[] = {{'.', BLACK},
                                     {'S', WHITE},
                                     {'r', rgb(0, 0, 255)},
                                     {'F', rgb(0, 255, 255)},
                                     {'C', rgb(255, 255, 0)},
                                     {'V', rgb(255, 0, 0)}};
constexpr KEYED_COLOUR TRADE_ROUTES[] = {{'.', BLACK}, {'#', WHITE}};
constexpr KEYED_COLOUR DOTS[] = {{'.', BLACK}, {'S', WHITE}, {'P', BLACK}};
// Sea depths of the heights layer: the blue of the pixel (brighter is shallower).
constexpr struct {
  char key;
  uint8_t blue;
} SEA_DEPTHS[] = {{'~', 255}, {'-', 160}, {'=', 64}};

uint8_t level_grey(char key) { return static_cast<uint8_t>((key - '0') * 255 / 9); }
bool is_level(char key) { return key >= '0' && key <= '9'; }

int32_t sea_blue(char key) {
  for (const auto& depth : SEA_DEPTHS) {
    if (depth.key == key) return depth.blue;
  }
  return -1;
}

const COLOUR* find_keyed(const KEYED_COLOUR* table, size_t count, char key) {
  for (size_t i = 0; i < count; ++i) {
    if (table[i].key == key) return &table[i].colour;
  }
  return nullptr;
}

const COLOUR* find_paint(const std::vector<MAP_PAINT_COLOUR>& table, char key) {
  for (const MAP_PAINT_COLOUR& entry : table) {
    if (entry.key == key) return &entry.colour;
  }
  return nullptr;
}

// Whether the character belongs to the layer's alphabet.
bool key_allowed(const MAP_PAINTING& painting, int32_t layer, char key) {
  switch (layer) {
    case MAP_LAYER_HEIGHTS: return is_level(key) || sea_blue(key) >= 0;
    case MAP_LAYER_ROUGHNESS: return is_level(key);
    case MAP_LAYER_GROUND_TYPES: return key != '\0' && std::strchr(GROUND_KEYS, key) != nullptr;
    case MAP_LAYER_CLIMATES: return find_paint(painting.climate_colours, key) != nullptr;
    case MAP_LAYER_FEATURES: return find_keyed(FEATURES, std::size(FEATURES), key) != nullptr;
    case MAP_LAYER_TRADE_ROUTES: return find_keyed(TRADE_ROUTES, std::size(TRADE_ROUTES), key) != nullptr;
    case MAP_LAYER_REGIONS: return find_paint(painting.region_colours, key) != nullptr;
    default: return find_keyed(DOTS, std::size(DOTS), key) != nullptr;
  }
}

std::vector<std::string> split_words(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

bool parse_int(const std::string& word, int32_t& value) {
  auto [end, status] = std::from_chars(word.data(), word.data() + word.size(), value);
  return status == std::errc() && end == word.data() + word.size();
}

bool parse_float(const std::string& word, float& value) {
  auto [end, status] = std::from_chars(word.data(), word.data() + word.size(), value);
  return status == std::errc() && end == word.data() + word.size() && std::isfinite(value);
}

bool parse_colour(const std::vector<std::string>& words, MAP_PAINT_COLOUR& entry) {
  int32_t parts[3];
  if (words.size() != 5 || words[1].size() != 1) return false;
  for (int i = 0; i < 3; ++i) {
    if (!parse_int(words[2 + i], parts[i]) || parts[i] < 0 || parts[i] > 255) return false;
  }
  entry.key = words[1][0];
  entry.colour = rgb(static_cast<uint8_t>(parts[0]), static_cast<uint8_t>(parts[1]), static_cast<uint8_t>(parts[2]));
  return true;
}

// The tile character of (x, y) in grid terms (y = 0 is the bottom row).
char tile_key(const MAP_PAINTING& painting, int32_t layer, int32_t x, int32_t y) {
  return painting.layers[layer][static_cast<size_t>(painting.height - 1 - y)][static_cast<size_t>(x)];
}

// The tiles a vertex line touches: column c of the vertex grid touches tile
// columns (c - 1) / 2 when odd, c / 2 - 1 and c / 2 when even (inside the map).
void touching(int32_t line, int32_t tiles, int32_t& first, int32_t& last) {
  if (line % 2 == 1) {
    first = last = (line - 1) / 2;
    return;
  }
  first = std::max(line / 2 - 1, 0);
  last = std::min(line / 2, tiles - 1);
}

MAP_PICTURE make_picture(int32_t width, int32_t height) {
  MAP_PICTURE picture;
  picture.width = width;
  picture.height = height;
  picture.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), BLACK);
  return picture;
}

// Sets the pixel of grid position (column, row): rows are flipped so that
// row 0 is the picture's bottom row.
void put(MAP_PICTURE& picture, int32_t column, int32_t row, COLOUR colour) {
  picture.pixels[static_cast<size_t>(picture.height - 1 - row) * static_cast<size_t>(picture.width) +
                 static_cast<size_t>(column)] = colour;
}

// A vertex-sized picture of a layer whose vertices take the character of
// the tile above and to the right of them (the nearest one on the map's top
// and right edges); the tile's centre vertex is its own.
template <typename PAINT>
MAP_PICTURE vertex_picture(const MAP_PAINTING& painting, int32_t layer, PAINT paint) {
  MAP_PICTURE picture = make_picture(2 * painting.width + 1, 2 * painting.height + 1);
  for (int32_t row = 0; row < picture.height; ++row) {
    for (int32_t column = 0; column < picture.width; ++column) {
      const int32_t x = std::min(column / 2, painting.width - 1);
      const int32_t y = std::min(row / 2, painting.height - 1);
      put(picture, column, row, paint(tile_key(painting, layer, x, y)));
    }
  }
  return picture;
}

template <typename PAINT>
MAP_PICTURE tile_picture(const MAP_PAINTING& painting, int32_t layer, PAINT paint) {
  MAP_PICTURE picture = make_picture(painting.width, painting.height);
  if (painting.layers[layer].empty()) return picture;
  for (int32_t y = 0; y < painting.height; ++y) {
    for (int32_t x = 0; x < painting.width; ++x) put(picture, x, y, paint(tile_key(painting, layer, x, y)));
  }
  return picture;
}

bool write_bytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  return static_cast<bool>(out);
}

}  // namespace

bool map_picture_write(const MAP_PICTURE& picture, const std::string& path) {
  IMAGE* image = create_image(static_cast<uint32_t>(picture.width), static_cast<uint32_t>(picture.height),
                              PIXEL_FORMAT_888);
  if (image == nullptr) return false;
  for (int32_t row = 0; row < picture.height; ++row) {
    for (int32_t column = 0; column < picture.width; ++column) {
      image->set_pixel(static_cast<uint32_t>(column), static_cast<uint32_t>(row),
                       picture.pixels[static_cast<size_t>(row) * static_cast<size_t>(picture.width) +
                                      static_cast<size_t>(column)]);
    }
  }
  const std::u16string name = sys_utf8_to_utf16(path.c_str());
  const bool saved = image->save_tga(name.c_str(), PIXEL_FORMAT_888);
  destroy_image(image);
  return saved;
}

bool map_painting_parse(const std::string& text, MAP_PAINTING& painting, std::string& error) {
  painting = MAP_PAINTING();
  std::istringstream in(text);
  std::string line;
  int32_t number = 0;
  int32_t layer = -1;  // the layer whose rows are being read
  auto fail = [&](const std::string& what) {
    error = "line " + std::to_string(number) + ": " + what;
    return false;
  };
  while (std::getline(in, line)) {
    ++number;
    const std::vector<std::string> words = split_words(line.substr(0, line.find(';')));
    if (words.empty()) continue;
    if (layer >= 0) {
      if (words.size() == 1 && words[0] == "end") {
        if (static_cast<int32_t>(painting.layers[layer].size()) != painting.height) {
          return fail(std::string(LAYER_NAMES[layer]) + " has " + std::to_string(painting.layers[layer].size()) +
                      " rows, not " + std::to_string(painting.height));
        }
        layer = -1;
        continue;
      }
      if (words.size() != 1 || static_cast<int32_t>(words[0].size()) != painting.width) {
        return fail("a row of " + std::to_string(painting.width) + " characters without blanks expected");
      }
      if (static_cast<int32_t>(painting.layers[layer].size()) == painting.height) {
        return fail(std::string(LAYER_NAMES[layer]) + " has more than " + std::to_string(painting.height) + " rows");
      }
      for (size_t column = 0; column < words[0].size(); ++column) {
        if (!key_allowed(painting, layer, words[0][column])) {
          return fail(std::string("'") + words[0][column] + "' in column " + std::to_string(column + 1) +
                      " is not a " + LAYER_NAMES[layer] + " character");
        }
      }
      painting.layers[layer].push_back(words[0]);
      continue;
    }
    const std::string& key = words[0];
    if (key == "width" || key == "height") {
      int32_t value = 0;
      if (words.size() != 2 || !parse_int(words[1], value) || value < 1 || value > MAX_SIDE) {
        return fail(key + " must be a whole number from 1 to 2048");
      }
      for (const auto& given : painting.layers) {
        if (!given.empty()) return fail("width and height come before the layers");
      }
      (key == "width" ? painting.width : painting.height) = value;
      continue;
    }
    struct NAMED_FLOAT {
      const char* name;
      float* field;
    } const floats[] = {{"min_sea_height", &painting.min_sea_height},
                        {"max_land_height", &painting.max_land_height},
                        {"min_roughness", &painting.min_roughness},
                        {"max_roughness", &painting.max_roughness},
                        {"fractal_multiplier", &painting.fractal_multiplier},
                        {"min_latitude", &painting.min_latitude},
                        {"max_latitude", &painting.max_latitude}};
    bool named = false;
    for (const NAMED_FLOAT& entry : floats) {
      if (key != entry.name) continue;
      if (words.size() != 2 || !parse_float(words[1], *entry.field)) return fail(key + " must be a number");
      named = true;
    }
    if (named) continue;
    if (key == "hgt" && words.size() == 1) {
      painting.write_hgt = true;
    } else if (key == "climate" || key == "region") {
      MAP_PAINT_COLOUR entry{};
      if (!parse_colour(words, entry)) return fail(key + " takes one character and red, green, blue from 0 to 255");
      auto& table = key == "climate" ? painting.climate_colours : painting.region_colours;
      if (find_paint(table, entry.key) != nullptr) return fail(key + " '" + words[1] + "' is given twice");
      table.push_back(entry);
    } else if (key == "layer" && words.size() == 2) {
      const auto* found = std::find_if(std::begin(LAYER_NAMES), std::end(LAYER_NAMES),
                                       [&](const char* name) { return words[1] == name; });
      if (found == std::end(LAYER_NAMES)) return fail("unknown layer " + words[1]);
      if (painting.width == 0 || painting.height == 0) return fail("width and height come before the layers");
      layer = static_cast<int32_t>(found - std::begin(LAYER_NAMES));
      if (!painting.layers[layer].empty()) return fail("layer " + words[1] + " is given twice");
    } else {
      return fail("unknown line '" + key + "'");
    }
  }
  if (layer >= 0) return fail(std::string("layer ") + LAYER_NAMES[layer] + " has no end");
  if (painting.layers[MAP_LAYER_HEIGHTS].empty()) return fail("no heights layer");
  if (painting.layers[MAP_LAYER_GROUND_TYPES].empty()) return fail("no ground_types layer");
  if (!painting.layers[MAP_LAYER_DOTS].empty() && painting.layers[MAP_LAYER_REGIONS].empty()) {
    return fail("dots need a regions layer");
  }
  return true;
}

// A vertex touching any sea tile is sea, as shallow as the shallowest of
// them; otherwise it is land as low as the lowest tile it touches. So every
// tile keeps its own value at its centre and coasts lie between the tiles.
MAP_PICTURE map_painting_heights(const MAP_PAINTING& painting) {
  MAP_PICTURE picture = make_picture(2 * painting.width + 1, 2 * painting.height + 1);
  for (int32_t row = 0; row < picture.height; ++row) {
    int32_t first_y, last_y;
    touching(row, painting.height, first_y, last_y);
    for (int32_t column = 0; column < picture.width; ++column) {
      int32_t first_x, last_x;
      touching(column, painting.width, first_x, last_x);
      int32_t blue = -1;
      uint8_t grey = 255;
      for (int32_t y = first_y; y <= last_y; ++y) {
        for (int32_t x = first_x; x <= last_x; ++x) {
          const char key = tile_key(painting, MAP_LAYER_HEIGHTS, x, y);
          if (is_level(key)) {
            grey = std::min(grey, level_grey(key));
          } else {
            blue = std::max(blue, sea_blue(key));
          }
        }
      }
      put(picture, column, row, blue >= 0 ? rgb(0, 0, static_cast<uint8_t>(blue)) : rgb(grey, grey, grey));
    }
  }
  return picture;
}

MAP_PICTURE map_painting_roughness(const MAP_PAINTING& painting) {
  MAP_PICTURE picture = make_picture(2 * painting.width, 2 * painting.height);
  const bool given = !painting.layers[MAP_LAYER_ROUGHNESS].empty();
  for (int32_t row = 0; row < picture.height; ++row) {
    for (int32_t column = 0; column < picture.width; ++column) {
      const uint8_t grey = given ? level_grey(tile_key(painting, MAP_LAYER_ROUGHNESS, column / 2, row / 2)) : 128;
      put(picture, column, row, rgb(grey, grey, grey));
    }
  }
  return picture;
}

MAP_PICTURE map_painting_climates(const MAP_PAINTING& painting) {
  if (painting.layers[MAP_LAYER_CLIMATES].empty()) {
    return make_picture(2 * painting.width + 1, 2 * painting.height + 1);
  }
  return vertex_picture(painting, MAP_LAYER_CLIMATES,
                        [&](char key) { return *find_paint(painting.climate_colours, key); });
}

MAP_PICTURE map_painting_ground_types(const MAP_PAINTING& painting) {
  return vertex_picture(painting, MAP_LAYER_GROUND_TYPES,
                        [](char key) { return GROUND_COLOURS[std::strchr(GROUND_KEYS, key) - GROUND_KEYS]; });
}

MAP_PICTURE map_painting_features(const MAP_PAINTING& painting) {
  return tile_picture(painting, MAP_LAYER_FEATURES,
                      [](char key) { return *find_keyed(FEATURES, std::size(FEATURES), key); });
}

MAP_PICTURE map_painting_trade_routes(const MAP_PAINTING& painting) {
  return tile_picture(painting, MAP_LAYER_TRADE_ROUTES,
                      [](char key) { return *find_keyed(TRADE_ROUTES, std::size(TRADE_ROUTES), key); });
}

MAP_PICTURE map_painting_regions(const MAP_PAINTING& painting) {
  MAP_PICTURE picture =
      tile_picture(painting, MAP_LAYER_REGIONS, [&](char key) { return *find_paint(painting.region_colours, key); });
  if (painting.layers[MAP_LAYER_DOTS].empty()) return picture;
  for (int32_t y = 0; y < painting.height; ++y) {
    for (int32_t x = 0; x < painting.width; ++x) {
      const char key = tile_key(painting, MAP_LAYER_DOTS, x, y);
      if (key != '.') put(picture, x, y, *find_keyed(DOTS, std::size(DOTS), key));
    }
  }
  return picture;
}

bool map_painting_write_terrain(const MAP_PAINTING& painting, const std::string& path) {
  WORLD_MAP map;
  map.width = painting.width;
  map.height = painting.height;
  map.min_sea_height = painting.min_sea_height;
  map.max_land_height = painting.max_land_height;
  map.min_roughness = painting.min_roughness;
  map.max_roughness = painting.max_roughness;
  map.fractal_multiplier = painting.fractal_multiplier;
  // The map keeps latitudes in radians (the reader's factor, the float
  // nearest to pi / 180).
  map.min_latitude = painting.min_latitude * 0.017453292f;
  map.max_latitude = painting.max_latitude * 0.017453292f;
  return map.write_terrain_parameters(UNISTRING(sys_utf8_to_utf16(path.c_str()).c_str()));
}

std::string map_painting_hgt(const MAP_PAINTING& painting) {
  const MAP_PICTURE heights = map_painting_heights(painting);
  std::string bytes;
  auto put32 = [&](uint32_t word) {
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<char>((word >> shift) & 0xFF));
  };
  put32(static_cast<uint32_t>(heights.width));
  put32(static_cast<uint32_t>(heights.height));
  // The file's first row is grid row 0, the picture's bottom row.
  for (int32_t row = heights.height - 1; row >= 0; --row) {
    for (int32_t column = 0; column < heights.width; ++column) {
      const COLOUR pixel =
          heights.pixels[static_cast<size_t>(row) * static_cast<size_t>(heights.width) + static_cast<size_t>(column)];
      float value;
      if (pixel.blue > 0 && pixel.green == 0 && pixel.red == 0) {
        value = std::min(painting.min_sea_height * static_cast<float>(255 - pixel.blue) / 255.0f, -30.0f);
      } else {
        value = std::max(static_cast<float>(pixel.red) * painting.max_land_height / 255.0f, 0.0f);
      }
      uint32_t word;
      std::memcpy(&word, &value, sizeof word);
      put32(word);
    }
  }
  return bytes;
}

bool map_painting_write(const MAP_PAINTING& painting, const std::string& folder, std::string& error) {
  const struct {
    const char* name;
    MAP_PICTURE (*make)(const MAP_PAINTING&);
  } pictures[] = {{"map_heights.tga", map_painting_heights},
                  {"map_roughness.tga", map_painting_roughness},
                  {"map_climates.tga", map_painting_climates},
                  {"map_ground_types.tga", map_painting_ground_types},
                  {"map_features.tga", map_painting_features},
                  {"map_trade_routes.tga", map_painting_trade_routes},
                  {"map_regions.tga", map_painting_regions}};
  auto fail = [&](const std::string& name) {
    error = "cannot write " + folder + "/" + name;
    return false;
  };
  if (!map_painting_write_terrain(painting, folder + "/descr_terrain.txt")) {
    return fail("descr_terrain.txt");
  }
  for (const auto& picture : pictures) {
    if (picture.make == map_painting_regions && painting.layers[MAP_LAYER_REGIONS].empty()) continue;
    if (!map_picture_write(picture.make(painting), folder + "/" + picture.name)) return fail(picture.name);
  }
  if (painting.write_hgt && !write_bytes(folder + "/map_heights.hgt", map_painting_hgt(painting))) {
    return fail("map_heights.hgt");
  }
  return true;
}

namespace {

int make_generated_map(int argc, const char* const* argv) {
  const auto number = [](const char* text, auto& value) {
    const char* end = text + std::strlen(text);
    const auto result = std::from_chars(text, end, value);
    return result.ec == std::errc() && result.ptr == end;
  };
  uint32_t seed = 0;
  int32_t width = 0;
  int32_t height = 0;
  if (!number(argv[2], seed) || !number(argv[3], width) || !number(argv[4], height)) {
    std::fprintf(stderr, "make_map: SEED, WIDTH and HEIGHT must be whole numbers\n");
    return 2;
  }
  MAP_GENERATED map;
  std::string error;
  if (!map_generate(seed, width, height, map, error)) {
    std::fprintf(stderr, "make_map: %s\n", error.c_str());
    return 1;
  }
  const std::filesystem::path folder(argv[5]);
  const std::string name = argc == 7 ? argv[6] : folder.filename().string();
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  if (!map_generated_write(map, folder.string(), name, error)) {
    std::fprintf(stderr, "make_map: cannot write %s\n", error.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int make_map_run(int argc, const char* const* argv) {
  if (argc >= 2 && std::string(argv[1]) == "--generate") {
    if (argc != 6 && argc != 7) {
      std::fprintf(stderr, "usage: make_map --generate SEED WIDTH HEIGHT FOLDER [NAME]\n");
      return 2;
    }
    return make_generated_map(argc, argv);
  }
  if (argc != 3) {
    std::fprintf(stderr,
                 "usage: make_map <source.txt> <folder>\nusage: make_map --generate SEED WIDTH HEIGHT FOLDER "
                 "[NAME]\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "make_map: cannot read %s\n", argv[1]);
    return 1;
  }
  std::ostringstream text;
  text << in.rdbuf();
  MAP_PAINTING painting;
  std::string error;
  if (!map_painting_parse(text.str(), painting, error)) {
    std::fprintf(stderr, "make_map: %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  std::error_code ignored;
  std::filesystem::create_directories(argv[2], ignored);
  if (!map_painting_write(painting, argv[2], error)) {
    std::fprintf(stderr, "make_map: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
