// The map painter's generator: a whole campaign map folder made from a seed
// (see map_painter.h for what it holds). Everything is drawn from one
// xorshift generator in a fixed order, so a seed always gives the same
// files.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <queue>

#include "tools/map_painter/map_painter.h"

namespace {

struct GENERATOR {
  uint64_t state;
  explicit GENERATOR(uint32_t seed)
      : state(0x9E3779B97F4A7C15ull ^ (uint64_t(seed) * 0xD1B54A32D192ED03ull)) {
    if (state == 0) state = 1;
  }
  uint32_t next() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return static_cast<uint32_t>(state >> 32);
  }
  // 0 .. n - 1.
  int32_t below(int32_t n) { return static_cast<int32_t>(next() % static_cast<uint32_t>(n)); }
  float unit() { return static_cast<float>(next() >> 8) / 16777216.0f; }
};

constexpr int32_t STEPS[4][2] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
// Land components kept; smaller islands sink (a map holds 20 land masses).
constexpr int32_t KEPT_ISLANDS = 6;

struct GRID {
  int32_t width, height;
  std::vector<int32_t> cells;
  GRID(int32_t w, int32_t h, int32_t value) : width(w), height(h), cells(size_t(w) * size_t(h), value) {}
  bool inside(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  int32_t& at(int32_t x, int32_t y) { return cells[size_t(y) * size_t(width) + size_t(x)]; }
  int32_t at(int32_t x, int32_t y) const { return cells[size_t(y) * size_t(width) + size_t(x)]; }
};

// Value noise: a coarse lattice of random values, bilinear in between.
GRID noise(GENERATOR& random, int32_t width, int32_t height, int32_t cell) {
  const int32_t columns = width / cell + 2;
  const int32_t rows = height / cell + 2;
  std::vector<float> lattice(size_t(columns) * size_t(rows));
  for (float& value : lattice) value = random.unit();
  GRID out(width, height, 0);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      const float fx = float(x) / float(cell);
      const float fy = float(y) / float(cell);
      const int32_t cx = int32_t(fx);
      const int32_t cy = int32_t(fy);
      const float tx = fx - float(cx);
      const float ty = fy - float(cy);
      auto v = [&](int32_t i, int32_t j) { return lattice[size_t(j) * size_t(columns) + size_t(i)]; };
      const float top = v(cx, cy) * (1 - tx) + v(cx + 1, cy) * tx;
      const float bottom = v(cx, cy + 1) * (1 - tx) + v(cx + 1, cy + 1) * tx;
      out.at(x, y) = int32_t((top * (1 - ty) + bottom * ty) * 1000.0f);
    }
  }
  return out;
}

// Breadth-first distance (4-neighbour steps) from every tile where is_start
// holds; -1 where none reaches.
template <typename START>
GRID distances(int32_t width, int32_t height, START is_start) {
  GRID out(width, height, -1);
  std::queue<std::pair<int32_t, int32_t>> open;
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      if (!is_start(x, y)) continue;
      out.at(x, y) = 0;
      open.push({x, y});
    }
  }
  while (!open.empty()) {
    const auto [x, y] = open.front();
    open.pop();
    for (const auto& step : STEPS) {
      const int32_t nx = x + step[0];
      const int32_t ny = y + step[1];
      if (!out.inside(nx, ny) || out.at(nx, ny) >= 0) continue;
      out.at(nx, ny) = out.at(x, y) + 1;
      open.push({nx, ny});
    }
  }
  return out;
}

std::string number_name(const char* prefix, int32_t n) {
  char text[32];
  std::snprintf(text, sizeof text, "%s_%03d", prefix, n);
  return text;
}

// Little-endian UTF-16 with its byte-order mark.
std::string utf16(const std::string& text) {
  std::string out = "\xFF\xFE";
  for (char c : text) {
    out.push_back(c);
    out.push_back('\0');
  }
  return out;
}

bool write_file(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  return static_cast<bool>(out);
}

}  // namespace

bool map_generate(uint32_t seed, int32_t width, int32_t height, MAP_GENERATED& out, std::string& error) {
  out = MAP_GENERATED();
  if (width < 16 || height < 16 || width > 2048 || height > 2048) {
    error = "a generated map is 16 to 2048 tiles a side";
    return false;
  }
  GENERATOR random(seed);
  MAP_PAINTING& painting = out.painting;
  painting.width = width;
  painting.height = height;
  painting.write_hgt = true;

  // Land: noise above the middle, two tiles of sea round the edge; only the
  // largest islands stay.
  const int32_t cell = std::max(4, std::min(width, height) / 6);
  const GRID shape = noise(random, width, height, cell);
  GRID land(width, height, 0);
  for (int32_t y = 2; y < height - 2; ++y) {
    for (int32_t x = 2; x < width - 2; ++x) land.at(x, y) = shape.at(x, y) > 480 ? 1 : 0;
  }
  GRID island(width, height, -1);
  std::vector<int32_t> island_sizes;
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      if (land.at(x, y) == 0 || island.at(x, y) >= 0) continue;
      const int32_t id = int32_t(island_sizes.size());
      island_sizes.push_back(0);
      std::vector<std::pair<int32_t, int32_t>> stack{{x, y}};
      island.at(x, y) = id;
      while (!stack.empty()) {
        const auto [ax, ay] = stack.back();
        stack.pop_back();
        ++island_sizes[size_t(id)];
        for (const auto& step : STEPS) {
          const int32_t nx = ax + step[0];
          const int32_t ny = ay + step[1];
          if (!land.inside(nx, ny) || land.at(nx, ny) == 0 || island.at(nx, ny) >= 0) continue;
          island.at(nx, ny) = id;
          stack.push_back({nx, ny});
        }
      }
    }
  }
  std::vector<int32_t> order(island_sizes.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = int32_t(i);
  std::stable_sort(order.begin(), order.end(),
                   [&](int32_t a, int32_t b) { return island_sizes[size_t(a)] > island_sizes[size_t(b)]; });
  std::vector<uint8_t> kept(island_sizes.size(), 0);
  for (size_t i = 0; i < order.size() && i < size_t(KEPT_ISLANDS); ++i) {
    if (island_sizes[size_t(order[i])] >= 9) kept[size_t(order[i])] = 1;
  }
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      if (land.at(x, y) != 0 && kept[size_t(island.at(x, y))] == 0) land.at(x, y) = 0;
    }
  }
  const GRID to_sea = distances(width, height, [&](int32_t x, int32_t y) { return land.at(x, y) == 0; });
  const GRID to_land = distances(width, height, [&](int32_t x, int32_t y) { return land.at(x, y) != 0; });

  // Land regions: nearest of the seeds (Euclidean, the lower number on a
  // tie); about 0.3 x sqrt(width x height) of them, far enough apart.
  std::vector<std::pair<int32_t, int32_t>> land_tiles;
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      if (land.at(x, y) != 0) land_tiles.push_back({x, y});
    }
  }
  if (land_tiles.size() < 9) {
    error = "the seed gives no land";
    return false;
  }
  const int32_t wanted = std::clamp(int32_t(0.3 * std::sqrt(double(width) * double(height))), 3, 190);
  const double spacing = std::sqrt(double(land_tiles.size()) / double(wanted)) * 0.6;
  std::vector<std::pair<int32_t, int32_t>> seeds;
  for (int32_t attempt = 0; attempt < wanted * 40 && int32_t(seeds.size()) < wanted; ++attempt) {
    const auto candidate = land_tiles[size_t(random.below(int32_t(land_tiles.size())))];
    bool clear = to_sea.at(candidate.first, candidate.second) >= 2;
    for (const auto& seed_at : seeds) {
      const double dx = seed_at.first - candidate.first;
      const double dy = seed_at.second - candidate.second;
      if (dx * dx + dy * dy < spacing * spacing) clear = false;
    }
    if (clear) seeds.push_back(candidate);
  }
  GRID region(width, height, -1);
  for (const auto& [x, y] : land_tiles) {
    int64_t best = INT64_MAX;
    for (size_t i = 0; i < seeds.size(); ++i) {
      const int64_t dx = seeds[i].first - x;
      const int64_t dy = seeds[i].second - y;
      if (dx * dx + dy * dy < best) {
        best = dx * dx + dy * dy;
        region.at(x, y) = int32_t(i);
      }
    }
  }
  const int32_t land_regions = int32_t(seeds.size());
  // Seas: four quarters of different blue on a map of 32 tiles or more a
  // side, two halves below that.
  const bool quarters = width >= 32 && height >= 32;
  auto sea_of = [&](int32_t x, int32_t y) {
    return quarters ? (x >= width / 2 ? 1 : 0) + (y >= height / 2 ? 2 : 0) : (x >= width / 2 ? 1 : 0);
  };

  // Relief: land rises with the distance from the coast; mountains on the
  // high ground where the noise is high, hills beside them, forest and
  // swamp patches; sea deepens away from the land.
  const GRID rough = noise(random, width, height, std::max(3, cell / 2));
  for (auto* layer : {&painting.layers[MAP_LAYER_HEIGHTS], &painting.layers[MAP_LAYER_GROUND_TYPES],
                      &painting.layers[MAP_LAYER_FEATURES]}) {
    layer->assign(size_t(height), std::string(size_t(width), '.'));
  }
  auto row_of = [height](int32_t y) { return size_t(height - 1 - y); };
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      char& h = painting.layers[MAP_LAYER_HEIGHTS][row_of(y)][size_t(x)];
      char& g = painting.layers[MAP_LAYER_GROUND_TYPES][row_of(y)][size_t(x)];
      if (land.at(x, y) == 0) {
        const int32_t d = to_land.at(x, y);
        h = d <= 2 ? '~' : d <= 6 ? '-' : '=';
        g = d <= 2 ? 's' : d <= 6 ? 'D' : 'O';
        continue;
      }
      const int32_t level = std::min(9, 1 + to_sea.at(x, y) / 2);
      h = char('0' + level);
      const int32_t r = rough.at(x, y);
      if (level >= 7 && r > 700) {
        g = '^';
      } else if (level >= 6 && r > 650) {
        g = 'n';
      } else if (level >= 4 && r > 600) {
        g = 'h';
      } else if (r < 150) {
        g = 'F';
      } else if (r < 250) {
        g = 'f';
      } else if (level <= 2) {
        g = r > 900 ? 'S' : 'L';
      } else {
        g = r > 450 ? 'M' : 'H';
      }
    }
  }

  // Dots: the settlement on the tile nearest the seed whose four neighbours
  // are its own region's plain land (so the dot takes the region's colour),
  // the port on such a tile beside the sea, nearest the settlement.
  out.regions = MAP_PICTURE();
  out.regions.width = width;
  out.regions.height = height;
  out.regions.pixels.assign(size_t(width) * size_t(height), COLOUR{0, 0, 0, 255});
  auto region_colour = [](int32_t k) {
    return COLOUR{uint8_t(200 - k % 100), uint8_t(20 + (k * 7) % 200), uint8_t(10 + k), 255};
  };
  auto put = [&](int32_t x, int32_t y, COLOUR colour) {
    out.regions.pixels[row_of(y) * size_t(width) + size_t(x)] = colour;
  };
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      if (land.at(x, y) != 0) {
        put(x, y, region_colour(region.at(x, y)));
      } else {
        put(x, y, COLOUR{uint8_t(200 + 10 * sea_of(x, y)), 140, 41, 255});
      }
    }
  }
  GRID dotted(width, height, 0);
  auto plain = [&](int32_t x, int32_t y, int32_t k) {
    if (!land.inside(x, y) || land.at(x, y) == 0 || region.at(x, y) != k || dotted.at(x, y) != 0)
      return false;
    const char g = painting.layers[MAP_LAYER_GROUND_TYPES][row_of(y)][size_t(x)];
    return g != '^' && g != 'n' && g != 'F';
  };
  auto dot_site = [&](int32_t x, int32_t y, int32_t k, bool port) {
    if (!plain(x, y, k)) return false;
    int32_t sea = 0;
    for (const auto& step : STEPS) {
      const int32_t nx = x + step[0];
      const int32_t ny = y + step[1];
      if (!land.inside(nx, ny)) return false;
      if (land.at(nx, ny) == 0) {
        ++sea;
      } else if (region.at(nx, ny) != k || dotted.at(nx, ny) != 0) {
        return false;
      }
    }
    return port ? sea > 0 && sea < 4 : sea == 0;
  };
  auto nearest_site = [&](int32_t cx, int32_t cy, int32_t k, bool port, int32_t& sx, int32_t& sy) {
    int64_t best = INT64_MAX;
    for (const auto& [x, y] : land_tiles) {
      if (region.at(x, y) != k || !dot_site(x, y, k, port)) continue;
      const int64_t d = int64_t(x - cx) * (x - cx) + int64_t(y - cy) * (y - cy);
      if (d < best) {
        best = d;
        sx = x;
        sy = y;
      }
    }
    return best != INT64_MAX;
  };
  for (int32_t k = 0; k < land_regions; ++k) {
    int32_t sx = 0, sy = 0;
    if (!nearest_site(seeds[size_t(k)].first, seeds[size_t(k)].second, k, false, sx, sy)) continue;
    put(sx, sy, COLOUR{255, 255, 255, 255});
    painting.layers[MAP_LAYER_GROUND_TYPES][row_of(sy)][size_t(sx)] = 'L';
    for (int32_t dy = -1; dy <= 1; ++dy) {
      for (int32_t dx = -1; dx <= 1; ++dx) dotted.at(sx + dx, sy + dy) = 1;
    }
    int32_t px = 0, py = 0;
    if (nearest_site(sx, sy, k, true, px, py)) {
      put(px, py, COLOUR{0, 0, 0, 255});
      painting.layers[MAP_LAYER_GROUND_TYPES][row_of(py)][size_t(px)] = 'L';
      dotted.at(px, py) = 1;
    }
  }

  // Rivers: from a source on high ground straight to the nearest sea along
  // one axis, clear of dots, mountains and other rivers.
  GRID rivered(width, height, 0);
  const int32_t rivers = std::max(1, land_regions / 5);
  for (int32_t attempt = 0, made = 0; attempt < rivers * 30 && made < rivers; ++attempt) {
    const auto [x, y] = land_tiles[size_t(random.below(int32_t(land_tiles.size())))];
    if (to_sea.at(x, y) < 4) continue;
    const int32_t k = random.below(4);
    std::vector<std::pair<int32_t, int32_t>> path;
    int32_t px = x, py = y;
    bool sound = true;
    while (land.inside(px, py) && land.at(px, py) != 0) {
      const char g = painting.layers[MAP_LAYER_GROUND_TYPES][row_of(py)][size_t(px)];
      if (g == '^' || g == 'n' || g == 'h') sound = false;
      for (int32_t dy = -2; dy <= 2; ++dy) {
        for (int32_t dx = -2; dx <= 2; ++dx) {
          if (rivered.inside(px + dx, py + dy) && rivered.at(px + dx, py + dy) != 0) sound = false;
        }
      }
      if (dotted.at(px, py) != 0 || !sound) break;
      path.push_back({px, py});
      px += STEPS[k][0];
      py += STEPS[k][1];
    }
    if (!sound || path.size() < 3 || !land.inside(px, py) || land.at(px, py) != 0) continue;
    for (size_t i = 0; i < path.size(); ++i) {
      const auto [rx, ry] = path[i];
      painting.layers[MAP_LAYER_FEATURES][row_of(ry)][size_t(rx)] = i == 0 ? 'S' : 'r';
      painting.layers[MAP_LAYER_GROUND_TYPES][row_of(ry)][size_t(rx)] = 'L';
      rivered.at(rx, ry) = 1;
    }
    ++made;
  }

  // The regions database and its names.
  out.names.clear();
  std::string& text = out.regions_text;
  text =
      "; Generated regions: name, settlement, owner, rebels, colour (red green blue), resources, two "
      "numbers.\n";
  for (int32_t k = 0; k < land_regions; ++k) {
    const COLOUR colour = region_colour(k);
    const std::string name = number_name("Region", k + 1);
    const std::string town = number_name("Town", k + 1);
    out.names.push_back(name);
    out.names.push_back(town);
    text += "\n" + name + "\n\t" + town + "\n\t" + out.owner + "\n\t" + out.rebels + "\n\t" +
            std::to_string(colour.red) + " " + std::to_string(colour.green) + " " +
            std::to_string(colour.blue) + "\n\tnone\n\t1\n\t1\n";
  }
  out.land_regions = land_regions;
  return true;
}

bool map_generated_write(const MAP_GENERATED& map, const std::string& folder,
                         const std::string& campaign_name, std::string& error) {
  if (!map_painting_write(map.painting, folder, error)) return false;
  if (!map_picture_write(map.regions, folder + "/map_regions.tga")) {
    error = "map_regions.tga";
    return false;
  }
  std::string table, keys;
  for (const std::string& name : map.names) {
    table += name + "\t" + name + "\r\n";
    keys += name + "\n";
  }
  const std::string names_file = campaign_name + "_regions_and_settlement_names.txt";
  const struct {
    std::string name, bytes;
  } files[] = {{"descr_regions.txt", map.regions_text},
               {names_file, utf16(table)},
               {"descr_regions_and_settlement_name_lookup.txt", keys}};
  for (const auto& file : files) {
    if (!write_file(folder + "/" + file.name, file.bytes)) {
      error = file.name;
      return false;
    }
  }
  return true;
}
