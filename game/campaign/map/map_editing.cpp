// The campaign editor's operations on the world map: regions made and tiles
// moved between them (a region that loses its last tile is removed and the
// later ones renumbered), heights and ground types changed with the sea and
// land regions kept in step, the developer tools for the coast and the sea
// floor, the tests of whether a river source, river, ford, volcano or cliff
// may be placed or erased, and the writers that save the map back into the
// files the build reads. Main thread only.
#include <cmath>
#include <cstring>
#include <vector>

#include "game/campaign/map/map_colours.h"
#include "game/campaign/map/map_identity.h"
#include "game/campaign/map/world_map.h"
#include "game/campaign/world/climates.h"
#include "game/db/campaign/legions.h"
#include "game/display/campaign_map/campaign_map_display_stand_in.h"
#include "game/util/text/stream_utils.h"
#include "zi_dudi/core/file_info.h"
#include "zi_dudi/core/output_file.h"
#include "zi_dudi/display/display_image.h"

namespace {

// The sea colour of the regions image: red 41, green 140, any blue.
constexpr uint8_t SEA_RED = 41;
constexpr uint8_t SEA_GREEN = 140;
// The renderer's layer of the region borders, redrawn after a tile moves.
constexpr uint32_t REGION_LAYER = 1;

bool is_sea_ground(int32_t ground) { return ground >= SGT_OCEAN && ground <= SGT_SEA_SHALLOW; }

bool is_mountain_or_hill(const TILE& tile) {
  return tile.model_id >= TILE_MODEL_MOUNTAIN_FIRST && tile.model_id <= TILE_MODEL_HILL_LAST;
}

// A painted cliff: still a cliff, or a gap the coast step opened in one.
constexpr uint32_t CLIFF_CODE = 1;
constexpr uint32_t CLIFF_GAP_CODE = 3;

bool carries_river_feature(const TILE& tile) { return tile.has_river_feature(); }

// The orthogonal neighbours: (x, y + 1), (x + 1, y), (x, y - 1), (x - 1, y).
constexpr int32_t ORTHOGONAL[4][2] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};

// Writes a 32-bit picture (alpha 255) of columns x rows whose top row is the
// grid's last row: colour_at(column, grid_row).
template <typename COLOUR_AT>
bool write_picture(const UNISTRING& path, int32_t columns, int32_t rows, COLOUR_AT colour_at) {
  if (columns < 1 || rows < 1) return false;
  IMAGE* image = create_image(static_cast<uint32_t>(columns), static_cast<uint32_t>(rows), PIXEL_FORMAT_8888);
  if (image == nullptr) return false;
  for (int32_t row = 0; row < rows; ++row) {
    for (int32_t column = 0; column < columns; ++column) {
      image->set_pixel(static_cast<uint32_t>(column), static_cast<uint32_t>(row),
                       colour_at(column, rows - 1 - row));
    }
  }
  UNISTRING name = path;
  name.append_char(0);
  const bool saved = image->save_tga(name.chars(), PIXEL_FORMAT_8888);
  destroy_image(image);
  return saved;
}

COLOUR opaque(const BGR& colour) { return COLOUR{colour.blue, colour.green, colour.red, 255}; }
COLOUR grey(uint8_t level) { return COLOUR{level, level, level, 255}; }

void write_u32(OUTPUT_FILE& file, uint32_t value) {
  const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                            static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
  file.write(bytes, 4);
}

}  // namespace

int32_t WORLD_MAP::check_region_colour(const uint8_t colour[3], Point p) const {
  if (tile_inside(p.x, p.y) && tiles != nullptr) {
    const int32_t at = tile(p.x, p.y).region;
    if (has_region(at) && std::memcmp(regions[at].colour, colour, 3) == 0) return 5;
  }
  if (colour[0] == 255 && colour[1] == 255 && colour[2] == 255) return 2;
  if (colour[0] == 0 && colour[1] == 0 && colour[2] == 0) return 1;
  const bool sea_colour = colour[2] == SEA_RED && colour[1] == SEA_GREEN;
  const bool sea_tile = is_sea_tile(p.x, p.y);
  if (sea_tile && !sea_colour) return 4;
  if (!sea_tile && sea_colour) return 3;
  return 0;
}

bool WORLD_MAP::create_region(Point p, const uint8_t colour[3], const UNISTRING& name,
                              const UNISTRING& settlement_name, const UNISTRING& legion_name) {
  if (!tile_inside(p.x, p.y) || tiles == nullptr) return false;
  if (check_region_colour(colour, p) != 0 || region_count >= MAP_MAX_REGIONS) return false;
  const uint32_t n = region_count;
  MAP_REGION& region = regions[n];
  region.clear();
  region.index = static_cast<int32_t>(n);
  std::memcpy(region.colour, colour, 3);
  region.settlement_display_name = settlement_name;
  region.display_name = name;
  region.is_sea = is_sea_tile(p.x, p.y) ? 1 : 0;
  region.name.assign(unistring_to_narrow(name));
  region.legion_name.assign(unistring_to_narrow(legion_name));
  region.settlement_name.assign(unistring_to_narrow(settlement_name));
  region.legion = region.legion_name.is_empty()
                      ? nullptr
                      : LEGION_DESCRIPTION::find_or_create(region.legion_name.text(), nullptr);
  return assign_tile(p, static_cast<int32_t>(n), true);
}

bool WORLD_MAP::assign_tile(Point p, int32_t region, bool refresh) {
  if (!tile_inside(p.x, p.y) || tiles == nullptr) return false;
  if (region < 0 || static_cast<uint32_t>(region) > region_count ||
      region >= static_cast<int32_t>(MAP_MAX_REGIONS))
    return false;
  if (is_sea_tile(p.x, p.y) != (regions[region].is_sea != 0)) return false;
  TILE& moved = tile(p.x, p.y);
  const int32_t index = tile_index(p.x, p.y);
  const int32_t old = moved.region;
  // A tile already in the region stays where it is: taking it out first
  // would remove a one-tile region and hand the tile to the next one.
  if (old == region && has_region(old)) {
    for (int32_t listed : regions[old].tiles) {
      if (listed == index) return true;
    }
  }
  if (static_cast<uint32_t>(region) == region_count) ++region_count;

  bool listed = false;
  if (has_region(old)) {
    MAP_REGION& from = regions[old];
    for (uint32_t i = 0; i < from.tiles.count(); ++i) {
      if (from.tiles[i] != index) continue;
      from.tiles.remove_at(i);
      listed = true;
      break;
    }
    if (from.settlement_x == p.x && from.settlement_y == p.y) {
      from.settlement_x = from.tiles.count() > 0 ? from.tiles[0] % width : 0;
      from.settlement_y = from.tiles.count() > 0 ? from.tiles[0] / width : 0;
    }
    if (from.port_x == p.x && from.port_y == p.y) from.port_x = from.port_y = 0;
    if (from.tiles.count() == 0 && old != region) {
      for (uint32_t later = static_cast<uint32_t>(old) + 1; later < region_count; ++later) {
        MAP_REGION& down = regions[later - 1];
        down.assign(regions[later]);
        down.index = static_cast<int32_t>(later - 1);
        for (int32_t tile_at : down.tiles) tiles[tile_at].region = static_cast<int32_t>(later - 1);
      }
      regions[region_count - 1].clear();
      regions[region_count - 1].is_sea = 0;
      --region_count;
      if (old < region) --region;
      refresh = true;
    }
  }
  moved.region = region;
  regions[region].tiles.append(index);
  if (refresh) aerial_map().invalidate_tile(p.x, p.y, REGION_LAYER);
  return listed;
}

void WORLD_MAP::correct_tile_ground(int32_t x, int32_t y) {
  TILE& at = tile(x, y);
  int32_t ground = vertex(2 * x + 1, 2 * y + 1).ground_type;
  if (is_below_sea_level(x, y)) {
    if (!is_sea_ground(ground)) ground = SGT_SEA_DEEP;
  } else if (is_sea_ground(ground)) {
    ground = SGT_FERTILE_LOW;
  }
  at.ground_type = ground;
  if (ground == SGT_MOUNTAINS_HIGH || ground == SGT_MOUNTAINS_LOW || ground == SGT_FOREST_DENSE ||
      ground == SGT_OCEAN) {
    at.blocked_directions = TILE_IMPASSABLE;
  }
}

void WORLD_MAP::paint_ground_types(int32_t x0, int32_t y0, int32_t w, int32_t h) {
  if (!has_grids()) return;
  for (int32_t y = y0; y < y0 + h; ++y) {
    for (int32_t x = x0; x < x0 + w; ++x) {
      if (tile_inside(x, y)) correct_tile_ground(x, y);
    }
  }
}

void WORLD_MAP::set_vertex_height(int32_t vx, int32_t vy, float height_value) {
  if (!has_grids() || vx < 0 || vy < 0 || vx >= vertex_columns() || vy >= vertex_rows()) return;
  // The tiles whose centre vertex (odd column and row) is next to the vertex.
  struct TOUCHED {
    int32_t x, y;
    bool was_sea;
  };
  TOUCHED touched[4];
  int32_t count = 0;
  for (int32_t cy = vy - 1; cy <= vy + 1; ++cy) {
    for (int32_t cx = vx - 1; cx <= vx + 1; ++cx) {
      if ((cx & 1) == 0 || (cy & 1) == 0) continue;
      const int32_t x = (cx - 1) / 2;
      const int32_t y = (cy - 1) / 2;
      if (tile_inside(x, y)) touched[count++] = TOUCHED{x, y, is_below_sea_level(x, y)};
    }
  }
  VERTEX& at = vertex(vx, vy);
  if (at.height <= 0.0f && height_value > 0.0f) at.ground_type = SGT_FERTILE_LOW;
  at.height = height_value;
  for (int32_t i = 0; i < count; ++i) {
    const TOUCHED& t = touched[i];
    correct_tile_ground(t.x, t.y);
    const bool now_sea = is_below_sea_level(t.x, t.y);
    if (now_sea != t.was_sea) assign_tile(Point{t.x, t.y}, nearest_region_of_kind(t.x, t.y, now_sea), true);
  }
}

void WORLD_MAP::smooth_coast() {
  if (!has_grids()) return;
  struct CHANGE {
    int32_t column, row;
    float height;
  };
  std::vector<CHANGE> changes;
  for (int32_t row = 1; row < vertex_rows() - 1; ++row) {
    for (int32_t column = 1; column < vertex_columns() - 1; ++column) {
      bool above = false;
      bool below = false;
      float outer = 0.0f;
      for (int32_t y = row - 1; y <= row + 1; ++y) {
        for (int32_t x = column - 1; x <= column + 1; ++x) {
          const float h = vertex(x, y).height;
          (h > 0.0f ? above : below) = true;
          if (x != column || y != row) outer += h;
        }
      }
      if (above && below)
        changes.push_back(CHANGE{column, row, (2.0f * outer + 9.0f * vertex(column, row).height) / 25.0f});
    }
  }
  for (const CHANGE& change : changes) set_vertex_height(change.column, change.row, change.height);
}

void WORLD_MAP::flatten_sea_floor(float depth) {
  if (depth > 0.0f || vertices == nullptr) return;
  const int32_t count = vertex_columns() * vertex_rows();
  for (int32_t i = 0; i < count; ++i) {
    if (vertices[i].height <= 0.0f) vertices[i].height = depth;
  }
}

// The image and file writers.

bool WORLD_MAP::write_climates_image(const UNISTRING& path) const {
  if (vertices == nullptr) return false;
  return write_picture(path, vertex_columns(), vertex_rows(), [this](int32_t column, int32_t row) {
    const int32_t climate = vertex(column, row).climate;
    if (climates == nullptr || climate >= climates->climate_count()) return COLOUR{0, 0, 0, 255};
    const uint8_t* colour = climates->climate_at(climate).colour;
    return COLOUR{colour[0], colour[1], colour[2], 255};
  });
}

bool WORLD_MAP::write_ground_types_image(const UNISTRING& path) const {
  if (vertices == nullptr) return false;
  return write_picture(path, vertex_columns(), vertex_rows(), [this](int32_t column, int32_t row) {
    const int32_t ground = vertex(column, row).ground_type;
    // A vertex of no ground type is painted in a colour of none.
    if (ground >= STRATEGY_GROUND_TYPE_COUNT) return COLOUR{255, 0, 255, 255};
    return opaque(GROUND_TYPE_COLOURS[ground]);
  });
}

bool WORLD_MAP::write_heights_image(const UNISTRING& path) const {
  if (vertices == nullptr) return false;
  return write_picture(path, vertex_columns(), vertex_rows(), [this](int32_t column, int32_t row) {
    // A scale of 0.0 (a parameter file without heights) paints level 0.
    const float h = vertex(column, row).height;
    if (h > 0.0f) {
      const float level = max_land_height != 0.0f ? h * 255.0f / max_land_height : 0.0f;
      return grey(static_cast<uint8_t>(std::lround(level)));
    }
    const float level = min_sea_height != 0.0f ? h * 254.0f / min_sea_height : 0.0f;
    return COLOUR{static_cast<uint8_t>(255 - std::lround(level)), 0, 0, 255};
  });
}

bool WORLD_MAP::write_roughness_image(const UNISTRING& path) const {
  if (sub_tiles == nullptr) return false;
  return write_picture(path, sub_tile_columns(), sub_tile_rows(),
                       [this](int32_t column, int32_t row) { return grey(sub_tile(column, row).roughness); });
}

bool WORLD_MAP::write_trade_routes_image(const UNISTRING& path) const {
  if (tiles == nullptr) return false;
  return write_picture(path, width, height, [this](int32_t x, int32_t y) {
    return tile(x, y).trade_route != 0 ? opaque(TRADE_ROUTE_COLOUR) : COLOUR{0, 0, 0, 255};
  });
}

bool WORLD_MAP::write_features_image(const UNISTRING& path) const {
  if (tiles == nullptr) return false;
  return write_picture(path, width, height, [this](int32_t x, int32_t y) {
    const TILE& at = tile(x, y);
    if (at.volcano != 0) return opaque(FEATURE_VOLCANO);
    if (at.river_source != 0) return opaque(FEATURE_RIVER_SOURCE);
    if (at.ford != 0) return opaque(FEATURE_FORD);
    if (at.river != 0) return opaque(FEATURE_RIVER);
    if (at.coast_code == CLIFF_CODE || at.coast_code == CLIFF_GAP_CODE) return opaque(FEATURE_CLIFF);
    return COLOUR{0, 0, 0, 255};
  });
}

bool WORLD_MAP::write_heights_file(const UNISTRING& path) const {
  if (vertices == nullptr) return false;
  UNISTRING name = path;
  name.append_char(0);
  OUTPUT_FILE file;
  if (!file.open(name.chars(), false)) return false;
  write_u32(file, static_cast<uint32_t>(vertex_columns()));
  write_u32(file, static_cast<uint32_t>(vertex_rows()));
  const int32_t count = vertex_columns() * vertex_rows();
  for (int32_t i = 0; i < count; ++i) {
    uint32_t bits;
    std::memcpy(&bits, &vertices[i].height, 4);
    write_u32(file, bits);
  }
  const bool written = !file.has_error();
  return file.close() && written;
}

bool WORLD_MAP::save_map_folder(const MAP_IDENTITY& identity) {
  UNISTRING folder;
  identity.world_maps_path(folder);
  const auto in_folder = [&folder](const char* name) {
    UNISTRING path = folder;
    path.append_text("/");
    path.append_text(name);
    return path;
  };
  // The parameter file stops the save before the heights when it cannot be
  // written; every other writer's failure is reported in the answer.
  bool saved = write_features_image(in_folder("map_features.tga"));
  saved = write_climates_image(in_folder("map_climates.tga")) && saved;
  saved = write_ground_types_image(in_folder("map_ground_types.tga")) && saved;
  if (!write_terrain_parameters(in_folder("descr_terrain.txt"))) return false;
  saved = write_heights_image(in_folder("map_heights.tga")) && saved;
  saved = write_heights_file(in_folder("map_heights.hgt")) && saved;
  saved = write_trade_routes_image(in_folder("map_trade_routes.tga")) && saved;
  saved = write_roughness_image(in_folder("map_roughness.tga")) && saved;

  const UNISTRING cache = in_folder("map.rwm");
  if (file_get_info(cache).name.length() > 0) file_delete(cache);
  const CLIMATE_DB* climate_table = climates;
  reset();
  climates = climate_table;
  return build_world_map_from_images(identity) && saved;
}

// The feature placement tests.

bool WORLD_MAP::any_in_block(int32_t x, int32_t y, int32_t radius, bool (*test)(const TILE&)) const {
  for (int32_t by = y - radius; by <= y + radius; ++by) {
    for (int32_t bx = x - radius; bx <= x + radius; ++bx) {
      if (tile_inside(bx, by) && test(tile(bx, by))) return true;
    }
  }
  return false;
}

namespace {

bool has_volcano(const TILE& tile) { return tile.volcano != 0; }
bool has_river_or_ford_or_volcano(const TILE& tile) {
  return tile.river != 0 || tile.ford != 0 || tile.volcano != 0;
}
bool has_river_or_ford(const TILE& tile) { return tile.river != 0 || tile.ford != 0; }

}  // namespace

bool WORLD_MAP::can_place_river_source(bool place, int32_t x, int32_t y) const {
  if (!tile_inside(x, y) || tiles == nullptr) return false;
  const TILE& centre = tile(x, y);
  if (place && centre.is_sea()) return false;
  if (any_in_block(x, y, 1, has_river_or_ford_or_volcano)) return false;
  if (is_mountain_or_hill(centre) || centre.coast_code == CLIFF_CODE) return false;
  if (place == (centre.river_source != 0)) return false;
  for (int32_t by = y - 1; by <= y + 1; ++by) {
    for (int32_t bx = x - 1; bx <= x + 1; ++bx) {
      if ((bx != x || by != y) && tile_inside(bx, by) && tile(bx, by).river_source != 0) return false;
    }
  }
  return true;
}

bool WORLD_MAP::can_place_ford(bool place, int32_t x, int32_t y) const {
  if (!tile_inside(x, y) || tiles == nullptr) return false;
  const TILE& centre = tile(x, y);
  if (place && centre.is_sea()) return false;
  if (any_in_block(x, y, 1, has_volcano)) return false;
  if (!place) return centre.ford != 0;
  if (centre.river == 0) return false;
  bool flowing[4];
  int32_t count = 0;
  for (int32_t k = 0; k < 4; ++k) {
    const int32_t nx = x + ORTHOGONAL[k][0];
    const int32_t ny = y + ORTHOGONAL[k][1];
    flowing[k] = tile_inside(nx, ny) && (tile(nx, ny).river_source != 0 || tile(nx, ny).river != 0);
    count += flowing[k];
  }
  // Straight through: both along the column or both along the row.
  return count == 2 && ((flowing[0] && flowing[2]) || (flowing[1] && flowing[3]));
}

bool WORLD_MAP::can_place_volcano(int32_t x, int32_t y) const {
  if (tiles == nullptr || !tile_inside(x - 2, y - 2) || !tile_inside(x + 2, y + 2)) return false;
  for (int32_t by = y - 1; by <= y + 1; ++by) {
    for (int32_t bx = x - 1; bx <= x + 1; ++bx) {
      const TILE& at = tile(bx, by);
      if (at.is_sea() || is_mountain_or_hill(at) || at.river != 0 || at.river_source != 0 ||
          at.coast_code == CLIFF_CODE)
        return false;
    }
  }
  return !any_in_block(x, y, 2, has_volcano);
}

bool WORLD_MAP::can_place_cliff(bool place, int32_t x, int32_t y) const {
  if (!tile_inside(x, y) || tiles == nullptr) return false;
  const TILE& centre = tile(x, y);
  if (place && centre.is_sea()) return false;
  if (any_in_block(x, y, 1, has_volcano)) return false;
  if (is_mountain_or_hill(centre) || centre.river != 0 || centre.river_source != 0) return false;
  if (place == (centre.coast_code == CLIFF_CODE)) return false;
  if (!place) return true;
  for (const auto& step : ORTHOGONAL) {
    if (tile_inside(x + step[0], y + step[1]) && tile(x + step[0], y + step[1]).is_sea()) return true;
  }
  return false;
}

int32_t WORLD_MAP::river_neighbours(int32_t x, int32_t y, Point out[4]) const {
  int32_t count = 0;
  for (const auto& step : ORTHOGONAL) {
    const int32_t nx = x + step[0];
    const int32_t ny = y + step[1];
    if (tile_inside(nx, ny) && carries_river_feature(tile(nx, ny))) out[count++] = Point{nx, ny};
  }
  return count;
}

bool WORLD_MAP::river_would_loop(int32_t x, int32_t y) const {
  // Depth-first over the river tiles reached through orthogonal steps from
  // (x, y), which counts as river; never straight back to the tile it came
  // from. Meeting a tile met before closes a loop.
  struct STEP {
    Point previous, at;
  };
  std::vector<uint8_t> met(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  std::vector<STEP> stack{STEP{Point{-1, -1}, Point{x, y}}};
  met[static_cast<size_t>(tile_index(x, y))] = 1;
  while (!stack.empty()) {
    const STEP step = stack.back();
    stack.pop_back();
    Point around[4];
    const int32_t count = river_neighbours(step.at.x, step.at.y, around);
    for (int32_t i = 0; i < count; ++i) {
      if (around[i] == step.previous) continue;
      uint8_t& seen = met[static_cast<size_t>(tile_index(around[i].x, around[i].y))];
      if (seen != 0) return true;
      seen = 1;
      stack.push_back(STEP{step.at, around[i]});
    }
  }
  return false;
}

bool WORLD_MAP::reaches_river_source(Point from, Point avoid) const {
  std::vector<uint8_t> met(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  std::vector<Point> stack{from};
  met[static_cast<size_t>(tile_index(avoid.x, avoid.y))] = 1;
  met[static_cast<size_t>(tile_index(from.x, from.y))] = 1;
  while (!stack.empty()) {
    const Point at = stack.back();
    stack.pop_back();
    if (tile(at.x, at.y).river_source != 0) return true;
    for (const auto& step : ORTHOGONAL) {
      const Point next{at.x + step[0], at.y + step[1]};
      if (!tile_inside(next.x, next.y)) continue;
      const TILE& there = tile(next.x, next.y);
      uint8_t& seen = met[static_cast<size_t>(tile_index(next.x, next.y))];
      if (seen != 0 || !(there.river_source != 0 || has_river_or_ford(there))) continue;
      seen = 1;
      stack.push_back(next);
    }
  }
  return false;
}

bool WORLD_MAP::can_place_river(bool place, int32_t x, int32_t y) const {
  if (!tile_inside(x, y) || tiles == nullptr) return false;
  const TILE& centre = tile(x, y);
  if (place && (centre.is_sea() || river_would_loop(x, y))) return false;
  if (any_in_block(x, y, 1, has_volcano)) return false;
  if (is_mountain_or_hill(centre) || centre.coast_code == CLIFF_CODE || centre.river_source != 0 ||
      centre.ford != 0)
    return false;
  if (place == (centre.river != 0)) return false;
  Point joined[4];
  const int32_t count = river_neighbours(x, y, joined);
  if (count < 1 || count > 2) return false;
  Point beyond[4];
  if (place) {
    for (int32_t i = 0; i < count; ++i) {
      if (river_neighbours(joined[i].x, joined[i].y, beyond) > 2) return false;
    }
    if (count == 2) {
      return river_neighbours(joined[0].x, joined[0].y, beyond) == 2 ||
             river_neighbours(joined[1].x, joined[1].y, beyond) == 2;
    }
    return true;
  }
  if (count == 2) {
    return reaches_river_source(joined[0], Point{x, y}) && reaches_river_source(joined[1], Point{x, y});
  }
  return true;
}

bool WORLD_MAP::can_erase_feature(int32_t x, int32_t y) const {
  if (!tile_inside(x, y) || tiles == nullptr) return false;
  const TILE& centre = tile(x, y);
  if (centre.river_source != 0) return can_place_river_source(false, x, y);
  if (centre.river != 0 && centre.ford == 0) return can_place_river(false, x, y);
  if (centre.ford != 0) return !any_in_block(x, y, 1, has_volcano);
  // A volcano stands alone (no other volcano is allowed within two tiles of
  // it), so erasing one never leaves a half of anything behind.
  if (centre.volcano != 0) return true;
  if (centre.coast_code == CLIFF_CODE) return can_place_cliff(false, x, y);
  return false;
}
