// The regions step of the full map build: the regions picture
// ("map_regions.tga") corrected against the sea level and saved as
// "logs/corrected_regions.tga" in the game folder, every tile given its
// region, the regions filled from the regions database by colour, then the
// region analysis (neighbours, land masses, sea connections, coast ends and
// each land region's coast check), in that order.
//
// Checks on the picture: it must open and decode as a TGA of at least the
// map's size and at most MAP_MAX_SIDE a side (the header is checked before a
// pixel is decoded); otherwise one data error in the one-time manner and no
// regions. A picture of more than 200 regions or a map of more than 20 land
// masses stops the step with a data error.
#include <cstdint>
#include <vector>

#include "game/campaign/map/world_map.h"
#include "game/campaign/strategy_map/strategy_map_stand_in.h"
#include "game/db/campaign/belief_db.h"
#include "game/db/campaign/regions_db.h"
#include "game/db/campaign/religion.h"
#include "game/front_end/shared_text.h"
#include "game/util/text/data_error.h"
#include "game/util/text/stream_utils.h"
#include "zi_dudi/core/file_info.h"
#include "zi_dudi/core/input_file.h"
#include "zi_dudi/display/tga_file.h"

namespace {

// Shared text number of the sea regions' shown name.
constexpr int32_t SEA_REGION_TEXT = 240;

bool same_colour(const uint8_t* a, const uint8_t* b) { return a[0] == b[0] && a[1] == b[1] && a[2] == b[2]; }

bool is_dot(const uint8_t* pixel) { return is_settlement_dot(pixel) || is_port_dot(pixel); }

// Whether the pixel may answer a ring search for the kind.
bool is_candidate(const uint8_t* pixel, bool want_sea) {
  return !is_dot(pixel) && is_sea_colour(pixel) == want_sea;
}

// The ring search of nearest_region_colour from radius first_radius on.
const uint8_t* ring_search(IMAGE_VIEW image, int32_t x, int32_t y, bool want_sea, int32_t first_radius) {
  const int32_t columns = static_cast<int32_t>(image.width());
  const int32_t rows = static_cast<int32_t>(image.height());
  const int32_t limit = columns > rows ? columns : rows;
  auto candidate_at = [&](int32_t px, int32_t py) -> const uint8_t* {
    if (px < 0 || py < 0 || px >= columns || py >= rows) return nullptr;
    const uint8_t* pixel = image.pixel(static_cast<uint32_t>(px), static_cast<uint32_t>(py));
    return is_candidate(pixel, want_sea) ? pixel : nullptr;
  };
  for (int32_t r = first_radius; r < limit; ++r) {
    for (int32_t dy = -r; dy <= r; ++dy) {
      const bool full_row = dy == -r || dy == r;
      for (int32_t dx = -r; dx <= r; dx += full_row ? 1 : 2 * r) {
        if (const uint8_t* found = candidate_at(x + dx, y + dy)) return found;
      }
    }
  }
  return image.pixel(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
}

constexpr uint16_t FAR_AWAY = 0xFFFF;

// For every pixel the chessboard distance to the nearest candidate of the
// kind (0 on one, FAR_AWAY with none in the picture): two passes with unit
// steps to all eight neighbours, which is exact for that distance. The ring
// search of a pixel that needs a colour then starts at its distance.
std::vector<uint16_t> candidate_distances(IMAGE_VIEW image, bool want_sea) {
  const int32_t columns = static_cast<int32_t>(image.width());
  const int32_t rows = static_cast<int32_t>(image.height());
  std::vector<uint16_t> distance(static_cast<size_t>(columns) * static_cast<size_t>(rows), FAR_AWAY);
  auto at = [&](int32_t x, int32_t y) -> uint16_t& { return distance[static_cast<size_t>(y) * columns + x]; };
  auto relax = [&](uint16_t& value, int32_t x, int32_t y) {
    if (x < 0 || y < 0 || x >= columns || y >= rows || at(x, y) == FAR_AWAY) return;
    if (at(x, y) + 1 < value) value = static_cast<uint16_t>(at(x, y) + 1);
  };
  for (int32_t y = 0; y < rows; ++y) {
    for (int32_t x = 0; x < columns; ++x) {
      uint16_t& value = at(x, y);
      if (is_candidate(image.pixel(static_cast<uint32_t>(x), static_cast<uint32_t>(y)), want_sea)) {
        value = 0;
        continue;
      }
      relax(value, x - 1, y);
      relax(value, x - 1, y - 1);
      relax(value, x, y - 1);
      relax(value, x + 1, y - 1);
    }
  }
  for (int32_t y = rows - 1; y >= 0; --y) {
    for (int32_t x = columns - 1; x >= 0; --x) {
      uint16_t& value = at(x, y);
      relax(value, x + 1, y);
      relax(value, x + 1, y + 1);
      relax(value, x, y + 1);
      relax(value, x - 1, y + 1);
    }
  }
  return distance;
}

// The regions picture decoded into 888; null after a reported failure.
IMAGE* load_region_image(const UNISTRING& path, int32_t width, int32_t height) {
  const char* name = unistring_to_narrow(path);
  INPUT_FILE file;
  if (!file.open(path, true)) {
    report_generic_data_error("Generic Error:\n\nFailed to open file '%s'\n", name);
    return nullptr;
  }
  const TGA_HEADER header = read_tga_header(file);
  file.seek(0);
  if (header.width < width || header.height < height || header.width > MAP_MAX_SIDE ||
      header.height > MAP_MAX_SIDE) {
    report_generic_data_error("Generic Error:\n\nFile '%s' must have dimensions %d, %d\n", name, width,
                              height);
    return nullptr;
  }
  IMAGE* image = load_tga_image(file, PIXEL_FORMAT_888);
  file.close();
  if (!image) report_generic_data_error("Generic Error:\n\nFailed to create image from file '%s'\n", name);
  return image;
}

void spread_land_mass(WORLD_MAP& map, MAP_REGION& region, LAND_MASS& mass) {
  for (REGION_NEIGHBOUR& neighbour : region.neighbours) {
    if (!map.has_region(neighbour.index)) continue;
    MAP_REGION& other = map.regions[neighbour.index];
    if (other.is_sea || other.land_mass != nullptr) continue;
    mass.regions.append(other.index);
    other.land_mass = &mass;
    spread_land_mass(map, other, mass);
  }
}

}  // namespace

const uint8_t* nearest_region_colour(IMAGE_VIEW image, int32_t x, int32_t y, bool want_sea) {
  return ring_search(image, x, y, want_sea, 1);
}

void WORLD_MAP::correct_region_image(IMAGE_VIEW source, IMAGE_VIEW corrected) const {
  const int32_t columns = static_cast<int32_t>(source.width());
  const int32_t rows = static_cast<int32_t>(source.height());
  std::vector<uint16_t> distance[2];
  for (int32_t i = 0; i < rows; ++i) {
    for (int32_t j = 0; j < columns; ++j) {
      const uint8_t* pixel = source.pixel(static_cast<uint32_t>(j), static_cast<uint32_t>(i));
      const uint8_t* colour = pixel;
      const int32_t y = height - 1 - i;
      if (tile_inside(j, y)) {
        const bool low = is_below_sea_level(j, y);
        if (is_sea_colour(pixel) != low) {
          std::vector<uint16_t>& to_kind = distance[low ? 1 : 0];
          if (to_kind.empty()) to_kind = candidate_distances(source, low);
          const uint16_t radius = to_kind[static_cast<size_t>(i) * columns + j];
          if (radius != FAR_AWAY) colour = ring_search(source, j, i, low, radius);
        }
      }
      uint8_t* out = corrected.pixel(static_cast<uint32_t>(j), static_cast<uint32_t>(i));
      out[0] = colour[0];
      out[1] = colour[1];
      out[2] = colour[2];
    }
  }
}

bool WORLD_MAP::assign_regions(IMAGE_VIEW corrected) {
  const bool beliefs = belief_count() > 0;
  if (beliefs) religion_tally_reset();
  REGIONS_DB& database = regions_db();
  // Image row i, column j: up to four neighbours inside the map, in the order
  // row i + 1, column j + 1, row i - 1, column j - 1.
  auto neighbour_pixels = [&](int32_t i, int32_t j, const uint8_t* out[4]) {
    const int32_t steps[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    int32_t count = 0;
    for (const auto& step : steps) {
      const int32_t row = i + step[0];
      const int32_t column = j + step[1];
      if (row >= 0 && row < height && column >= 0 && column < width) {
        out[count++] = corrected.pixel(static_cast<uint32_t>(column), static_cast<uint32_t>(row));
      }
    }
    return count;
  };
  static const uint8_t BLACK[3] = {0, 0, 0};
  for (int32_t i = 0; i < height; ++i) {
    for (int32_t j = 0; j < width; ++j) {
      const uint8_t* pixel = corrected.pixel(static_cast<uint32_t>(j), static_cast<uint32_t>(i));
      const uint8_t* colour = pixel;
      bool sea = is_sea_colour(pixel);
      const bool settlement = is_settlement_dot(pixel);
      const bool port = is_port_dot(pixel);
      if (settlement || port) {
        const uint8_t* around[4];
        const int32_t count = neighbour_pixels(i, j, around);
        const uint8_t* remembered_sea = nullptr;
        const uint8_t* land = nullptr;
        for (int32_t k = 0; k < count && land == nullptr; ++k) {
          if (is_sea_colour(around[k])) {
            remembered_sea = around[k];
          } else if (settlement ? !is_port_dot(around[k]) : !is_settlement_dot(around[k])) {
            land = around[k];
          }
        }
        if (land != nullptr) {
          colour = land;
        } else if (port) {
          colour = remembered_sea != nullptr ? remembered_sea : BLACK;
          sea = true;
        }
      }
      const int32_t y = height - 1 - i;
      TILE& tile = this->tile(j, y);
      int32_t found = -1;
      for (uint32_t r = 0; r < region_count && found < 0; ++r) {
        if (same_colour(regions[r].colour, colour)) found = static_cast<int32_t>(r);
      }
      if (found >= 0) {
        MAP_REGION& region = regions[found];
        if (sea) {
          region.is_sea = 1;
        } else if (settlement) {
          region.settlement_x = j;
          region.settlement_y = y;
          tile.settlement_tile = 1;
        } else if (port) {
          region.port_x = j;
          region.port_y = y;
        }
      } else {
        if (region_count >= MAP_MAX_REGIONS) {
          report_generic_data_error("Generic Error:\n\n%s\n", REGIONS_DB_TOO_MANY);
          return false;
        }
        found = static_cast<int32_t>(region_count);
        MAP_REGION& region = regions[found];
        region.clear();
        region.index = found;
        region.is_sea = sea ? 1 : 0;
        if (sea) {
          region.name.assign("the sea");
          region.display_name = shared_text(SEA_REGION_TEXT);
        } else if (!database.fill_map_region(region, colour)) {
          // The database's own fatal error for a colour it does not know.
          database.Colour(colour);
        }
        for (int32_t c = 0; c < 3; ++c) region.colour[c] = colour[c];
        ++region_count;
      }
      tile.region = found;
      MAP_REGION& region = regions[found];
      const int32_t index = tile_index(j, y);
      region.tiles.append(index);
      if (j == 0 || j == width - 1 || y == 0 || y == height - 1) region.edge_tiles.append(index);
      if (tile.ground_type >= 0 && tile.ground_type <= 2) region.fertile_tiles.append(index);
    }
  }
  if (beliefs) religion_tally_recompute();
  return true;
}

bool WORLD_MAP::build_land_masses() {
  for (LAND_MASS& mass : land_masses) {
    mass.id = -1;
    mass.regions.clear();
  }
  land_mass_count = 0;
  for (MAP_REGION& region : used_regions()) region.land_mass = nullptr;
  for (MAP_REGION& region : used_regions()) {
    if (region.is_sea || region.land_mass != nullptr) continue;
    if (land_mass_count >= MAP_MAX_LAND_MASSES) {
      report_generic_data_error("Generic Error:\n\nToo many land masses, the maximum is %u\n",
                                MAP_MAX_LAND_MASSES);
      return false;
    }
    LAND_MASS& mass = land_masses[land_mass_count];
    mass.id = static_cast<int32_t>(land_mass_count);
    mass.regions.append(region.index);
    region.land_mass = &mass;
    ++land_mass_count;
    spread_land_mass(*this, region, mass);
  }
  return true;
}

void WORLD_MAP::build_regions(const UNISTRING& image_path) {
  if (!has_grids()) return;
  IMAGE* source = load_region_image(image_path, width, height);
  if (source == nullptr) return;
  IMAGE* corrected = create_image(source->get_width(), source->get_height(), PIXEL_FORMAT_888);
  if (corrected == nullptr) {
    destroy_image(source);
    report_generic_data_error("Generic Error:\n\nNo memory for the corrected regions picture\n");
    return;
  }
  correct_region_image(source->lock_read(), corrected->lock_write());
  destroy_image(source);
  // The corrected picture is for the map's makers: a folder or file that
  // cannot be written is no error of the map.
  folder_create(UNISTRING("logs"));
  corrected->save_tga(u"logs/corrected_regions.tga", PIXEL_FORMAT_888);
  const bool assigned = assign_regions(corrected->lock_read());
  destroy_image(corrected);
  if (!assigned) return;

  STRATEGY_MAP* strategy_map = get_strategy_map();
  if (strategy_map != nullptr) strategy_map->create_searches();
  build_region_neighbours();
  if (!build_land_masses()) return;
  DYNAMIC_ARRAY<SEA_COST_CACHE_ENTRY> cost_cache;
  for (MAP_REGION& region : used_regions()) region.find_sea_connections(cost_cache);
  cost_cache.clear();
  if (strategy_map != nullptr) strategy_map->clear_extents();
  for (MAP_REGION& region : used_regions()) region.find_coast_end_tiles();
  DYNAMIC_ARRAY<int32_t> coastal;
  for (MAP_REGION& region : used_regions()) {
    if (region.is_sea) continue;
    coastal.clear();
    region.coast_check = coastal_neighbours_of(region.index, coastal) ? 1 : 0;
  }
}
