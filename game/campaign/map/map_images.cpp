// The map images and the height file read into the world map's grids, and
// the tile ground types taken from the vertices.
//
// Every image is read the same way: the file is opened whole, its TGA header
// is read and checked first (a picture the decoder cannot read, then one of
// the wrong size, is reported before a single pixel is decoded, so a hostile
// header never makes a large picture), then the picture is decoded into 888
// (blue, green, red in memory) top row first. Picture row r is grid row
// rows - 1 - r; columns are not mirrored. Each failure is one data error in
// the one-time manner and false; the grid keeps what it held.
#include <cstring>
#include <vector>

#include "game/campaign/map/map_colours.h"
#include "game/campaign/map/world_map.h"
#include "game/campaign/world/climates.h"
#include "game/util/enums/enum_settlement.h"
#include "game/util/text/data_error.h"
#include "game/util/text/stream_utils.h"
#include "zi_dudi/core/input_file.h"
#include "zi_dudi/display/tga_file.h"

namespace {

// A colour of no ground type.
constexpr int32_t GROUND_NONE = STRATEGY_GROUND_TYPE_COUNT;

// Sea vertices lie at this height or deeper.
constexpr float SEA_SHALLOWEST = -30.0f;

bool is_sea_ground(int32_t ground) { return ground >= SGT_OCEAN && ground <= SGT_SEA_SHALLOW; }

int32_t grey_of(const uint8_t* pixel) { return (pixel[0] + pixel[1] + pixel[2]) / 3; }

// Whether the decoder can read a picture with this header.
bool tga_header_readable(const TGA_HEADER& header) {
  if (header.get_pixel_format() == PIXEL_FORMAT_COUNT) return false;
  const bool mapped = header.image_type == 1 || header.image_type == 9;
  return !mapped || header.pixel_bits == 8 || header.pixel_bits == 16;
}

// One map image decoded into 888 and locked; empty after a reported failure.
class MAP_IMAGE {
 public:
  MAP_IMAGE(const UNISTRING& path, int32_t columns, int32_t rows) {
    const char* name = unistring_to_narrow(path);
    INPUT_FILE file;
    if (!file.open(path, true)) {
      report_generic_data_error("Generic Error:\n\nFailed to open file '%s'\n", name);
      return;
    }
    const TGA_HEADER header = read_tga_header(file);
    file.seek(0);
    if (!tga_header_readable(header)) {
      report_generic_data_error("Generic Error:\n\nFailed to create image from file '%s'\n", name);
      return;
    }
    if (header.width != columns || header.height != rows) {
      report_generic_data_error("Generic Error:\n\nFile '%s' must have dimensions %d, %d\n", name, columns,
                                rows);
      return;
    }
    image = load_tga_image(file, PIXEL_FORMAT_888);
    file.close();
    if (!image) {
      report_generic_data_error("Generic Error:\n\nFailed to create image from file '%s'\n", name);
      return;
    }
    view = image->lock_read();
    if (!view.valid()) {
      report_generic_data_error("Generic Error:\n\nFailed to lock image created from file '%s'\n", name);
      destroy_image(image);
      image = nullptr;
    }
  }
  ~MAP_IMAGE() {
    if (!image) return;
    image->unlock();
    destroy_image(image);
  }
  MAP_IMAGE(const MAP_IMAGE&) = delete;
  MAP_IMAGE& operator=(const MAP_IMAGE&) = delete;

  bool ready() const { return image != nullptr; }
  int32_t rows() const { return static_cast<int32_t>(view.height()); }
  int32_t columns() const { return static_cast<int32_t>(view.width()); }
  // Calls apply(column, grid row, pixel) for every pixel, picture row 0
  // first, each row from column 0.
  template <typename APPLY>
  void each_pixel(APPLY apply) const {
    for (int32_t r = 0; r < rows(); ++r) {
      const int32_t grid_row = rows() - 1 - r;
      for (int32_t column = 0; column < columns(); ++column) apply(column, grid_row, view.pixel(column, r));
    }
  }

 private:
  IMAGE* image = nullptr;
  IMAGE_VIEW view;
};

// Reads the picture and calls apply(column, grid row, pixel) for each pixel;
// false, nothing applied, after a reported failure or with no grids.
template <typename APPLY>
bool apply_map_image(bool grids, const UNISTRING& path, int32_t columns, int32_t rows, APPLY apply) {
  if (!grids) return false;
  const MAP_IMAGE image(path, columns, rows);
  if (!image.ready()) return false;
  image.each_pixel(apply);
  return true;
}

}  // namespace

bool WORLD_MAP::read_heights_hgt(const UNISTRING& path) {
  if (!has_grids()) return false;
  INPUT_FILE file;
  if (!file.open(path, true)) return false;
  uint32_t columns = 0;
  uint32_t rows = 0;
  if (!file.read_card32(&columns) || !file.read_card32(&rows)) return false;
  if (static_cast<int32_t>(columns) != vertex_columns() || static_cast<int32_t>(rows) != vertex_rows())
    return false;
  // A file shorter than its sizes is refused whole, so the build reads the
  // image instead of keeping a partly read grid.
  const size_t count = size_t{columns} * rows;
  if (file.bytes_left() < count * 4) return false;
  std::vector<uint8_t> bytes(count * 4);
  if (file.read(bytes.data(), static_cast<uint32_t>(bytes.size())) != bytes.size()) return false;
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* at = bytes.data() + i * 4;
    const uint32_t bits =
        uint32_t{at[0]} | uint32_t{at[1]} << 8 | uint32_t{at[2]} << 16 | uint32_t{at[3]} << 24;
    std::memcpy(&vertices[i].height, &bits, 4);
  }
  return true;
}

bool WORLD_MAP::read_heights_image(const UNISTRING& path) {
  return apply_map_image(has_grids(), path, vertex_columns(), vertex_rows(),
                         [this](int32_t column, int32_t row, const uint8_t* pixel) {
                           float height;
                           if (pixel[0] > 0 && pixel[1] == 0 && pixel[2] == 0) {
                             height =
                                 min_sea_height + min_sea_height * static_cast<float>(pixel[0]) / -255.0f;
                             if (height > SEA_SHALLOWEST) height = SEA_SHALLOWEST;
                           } else {
                             height = static_cast<float>(grey_of(pixel)) * max_land_height / 255.0f;
                             if (height < 0.0f) height = 0.0f;
                           }
                           vertex(column, row).height = height;
                         });
}

bool WORLD_MAP::read_roughness_image(const UNISTRING& path) {
  return apply_map_image(has_grids(), path, sub_tile_columns(), sub_tile_rows(),
                         [this](int32_t column, int32_t row, const uint8_t* pixel) {
                           sub_tile(column, row).roughness = static_cast<uint8_t>(grey_of(pixel));
                         });
}

bool WORLD_MAP::read_climates_image(const UNISTRING& path) {
  if (!has_grids()) return false;
  const int32_t climate_count = climates ? climates->climate_count() : 0;
  const bool read = apply_map_image(
      true, path, vertex_columns(), vertex_rows(), [&](int32_t column, int32_t row, const uint8_t* pixel) {
        int32_t climate = 0;
        for (int32_t i = 0; i < climate_count; ++i) {
          const uint8_t* colour = climates->climate_at(i).colour;
          if (colour[0] == pixel[0] && colour[1] == pixel[1] && colour[2] == pixel[2]) {
            climate = i;
          }
        }
        vertex(column, row).climate = static_cast<uint8_t>(climate);
      });
  // Movement costs follow the climate's heat, also after a failed read. With
  // no climate table (an editor, a test) the tiles keep 1.0: climate 0 does
  // not exist then.
  if (climate_count == 0) return read;
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      const int32_t heat = climates->climate_at(vertex(2 * x + 1, 2 * y + 1).climate).heat;
      float& factor = tile(x, y).movement_cost_factor;
      if (heat == 0 || heat == 4)
        factor = 1.0f;
      else if (heat == 1 || heat == 3)
        factor = 0.9f;
      else if (heat == 2)
        factor = 0.8f;
    }
  }
  return read;
}

bool WORLD_MAP::read_ground_types_image(const UNISTRING& path) {
  return apply_map_image(has_grids(), path, vertex_columns(), vertex_rows(),
                         [this](int32_t column, int32_t row, const uint8_t* pixel) {
                           int32_t ground = GROUND_NONE;
                           for (int32_t i = 0; i < GROUND_NONE; ++i) {
                             if (GROUND_TYPE_COLOURS[i].matches(pixel)) {
                               ground = i;
                               break;
                             }
                           }
                           VERTEX& point = vertex(column, row);
                           if (point.height > 0.0f) {
                             if (is_sea_ground(ground)) ground = SGT_FERTILE_LOW;
                           } else if (!is_sea_ground(ground)) {
                             ground = SGT_SEA_DEEP;
                           }
                           point.ground_type = static_cast<uint8_t>(ground);
                         });
}

void WORLD_MAP::assign_tile_ground_types() {
  if (!has_grids()) return;
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      int32_t ground = vertex(2 * x + 1, 2 * y + 1).ground_type;
      if (is_below_sea_level(x, y)) {
        if (!is_sea_ground(ground)) ground = SGT_SEA_DEEP;
      } else if (is_sea_ground(ground)) {
        ground = SGT_FERTILE_LOW;
      }
      TILE& target = tile(x, y);
      target.ground_type = ground;
      // High and low mountains, dense forest and the ocean are impassable.
      if (ground == SGT_MOUNTAINS_HIGH || ground == SGT_MOUNTAINS_LOW || ground == SGT_FOREST_DENSE ||
          ground == SGT_OCEAN) {
        target.blocked_directions = TILE_IMPASSABLE;
      }
    }
  }
}

bool WORLD_MAP::read_features_image(const UNISTRING& path) {
  return apply_map_image(has_grids(), path, width, height,
                         [this](int32_t x, int32_t y, const uint8_t* pixel) {
                           TILE& target = tile(x, y);
                           if (FEATURE_RIVER_SOURCE.matches(pixel)) {
                             target.river_source = 1;
                             river_sources.append(Point{x, y});
                           } else if (FEATURE_RIVER.matches(pixel)) {
                             target.river = 1;
                           } else if (FEATURE_FORD.matches(pixel)) {
                             target.river = 1;
                             target.ford = 1;
                             fords.append(Point{x, y});
                           } else if (FEATURE_CLIFF.matches(pixel)) {
                             target.coast_code = 1;
                           } else if (FEATURE_VOLCANO.matches(pixel)) {
                             target.volcano = 1;
                             target.blocked_directions = TILE_IMPASSABLE;
                             volcanoes.append(Point{x, y});
                           }
                         });
}

bool WORLD_MAP::read_trade_routes_image(const UNISTRING& path) {
  return apply_map_image(has_grids(), path, width, height,
                         [this](int32_t x, int32_t y, const uint8_t* pixel) {
                           if (TRADE_ROUTE_COLOUR.matches(pixel)) tile(x, y).trade_route = 1;
                         });
}
