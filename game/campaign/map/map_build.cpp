// The campaign map's build: the map cache when one is present and reads,
// else the full build from the map folder (the terrain half in
// build_terrain: the parameter file, the grids, the height file or image and
// the five other images, the sub-tile seeds and farm levels, the features and
// trade routes, the volcanoes and the terrain steps, in this order; then the
// regions, the landing tiles, the shore vertices, the midpoint tiles, the
// coastal chains and the cache), then the custom tiles.
//
// Both random generators start at 25492, so the same files always give the
// same map: the first draws the sub-tile seeds row by row over the sub-tile
// grid (after the ground types image), the second the farm levels row by row
// over the vertex grid (after the tile ground types). Nothing else draws from
// them.
#include "game/campaign/map/map_identity.h"
#include "game/campaign/map/world_map.h"
#include "game/db/campaign/regions_db.h"
#include "game/util/text/file_checks.h"
#include "game/util/text/script_reader.h"
#include "zi_dudi/core/file_info.h"
#include "zi_dudi/core/random_generator.h"

namespace {

// Seed of both generators of the build.
constexpr uint32_t MAP_BUILD_SEED = 25492;

TERRAIN_FILES terrain_files(const MAP_IDENTITY& identity) {
  TERRAIN_FILES files;
  map_file_path("descr_terrain.txt", identity.folder, files.parameters);
  map_file_path("map_heights.hgt", identity.folder, files.heights_hgt);
  map_file_path("map_heights.tga", identity.folder, files.heights_image);
  map_file_path("map_roughness.tga", identity.folder, files.roughness);
  map_file_path("map_climates.tga", identity.folder, files.climates);
  map_file_path("map_ground_types.tga", identity.folder, files.ground_types);
  map_file_path("map_features.tga", identity.folder, files.features);
  map_file_path("map_trade_routes.tga", identity.folder, files.trade_routes);
  return files;
}

// The map folder's files, in the order the cache location looks for them.
// "descr_beliefs.txt" is not read by the build, but a campaign that keeps its
// own still gets its own cache.
constexpr const char* MAP_SOURCE_FILES[] = {
    "descr_terrain.txt", "map_heights.tga",      "map_heights.hgt",  "map_roughness.tga",
    "map_climates.tga",  "map_ground_types.tga", "map_features.tga", "map_trade_routes.tga",
    "descr_beliefs.txt", "descr_regions.txt",    "map_regions.tga",
};

// On disk only (the mounted packs are not consulted for this test).
bool source_file_on_disk(const UNISTRING& folder, const char* name) {
  UNISTRING path = folder;
  path.append_text("/");
  path.append_text(name);
  const FILE_INFO info = file_get_info(path);
  return info.name.length() > 0 && (info.attributes & FILE_INFO_FOLDER) == 0;
}

// The campaign folder's own "custom_tiles_db.txt" (never the base folder's);
// no file is no error. The table is emptied first, so a map built again (a
// save loaded over the same campaign) reads the same ids without clashing.
bool read_map_custom_tiles(WORLD_MAP& world_map, const MAP_IDENTITY& identity) {
  world_map.custom_tiles.clear();
  UNISTRING path;
  identity.world_maps_path(path);
  path.append_text("/custom_tiles_db.txt");
  if (!file_exists_wide(path)) return true;
  SCRIPT_READER reader(path, 0);
  return reader.data() == nullptr || world_map.custom_tiles.read_all(reader);
}

}  // namespace

UNISTRING map_cache_path(const MAP_IDENTITY& identity) {
  UNISTRING campaign_folder;
  identity.world_maps_path(campaign_folder);
  MAP_IDENTITY base;
  base.folder = UNISTRING("base");
  UNISTRING base_folder;
  base.world_maps_path(base_folder);
  bool own_source = false;
  for (const char* name : MAP_SOURCE_FILES) {
    if (source_file_on_disk(campaign_folder, name)) {
      own_source = true;
      break;
    }
  }
  UNISTRING path = own_source ? campaign_folder : base_folder;
  path.append_text("/map.rwm");
  return path;
}

bool WORLD_MAP::build_world_map_from_images(const MAP_IDENTITY& identity) {
  // A map built over an earlier one starts empty: the region steps and the
  // cache reader append to the regions' lists. The caller's climate table
  // stays linked.
  const CLIMATE_DB* climate_table = climates;
  const auto start_empty = [this, &identity, climate_table] {
    clear();
    climates = climate_table;
    built = 1;
    campaign_name = identity.name;
    map_folder = identity.folder;
  };
  start_empty();

  const UNISTRING cache_path = map_cache_path(identity);
  const bool cache_present = file_exists_wide(cache_path);

  REGIONS_DB& database = regions_db();
  database.clear();
  UNISTRING regions_file;
  map_file_path("descr_regions.txt", identity.folder, regions_file);
  database.load(regions_file, identity);

  bool built_whole = true;
  if (!cache_present || !read_map_cache(cache_path)) {
    // A rejected cache may have filled part of the map.
    if (cache_present) start_empty();
    built_whole = build_from_folder(identity, cache_path);
  }
  database.release_name_table();
  // A map whose grids could not be made has reported why; it has no tiles to
  // put custom battlefields on.
  if (!built_whole) return false;
  return read_map_custom_tiles(*this, identity);
}

bool WORLD_MAP::build_from_folder(const MAP_IDENTITY& identity, const UNISTRING& cache_path) {
  if (!build_terrain(identity)) return false;
  UNISTRING regions_image;
  map_file_path("map_regions.tga", identity.folder, regions_image);
  build_regions(regions_image);
  for (MAP_REGION& region : used_regions()) region.filter_landing_tiles();
  mark_shore_vertices();
  find_midpoint_tiles();
  build_coastal_chains();
  write_map_cache(cache_path);
  return true;
}

void WORLD_MAP::mark_shore_vertices() {
  const int32_t columns = vertex_columns();
  const int32_t rows = vertex_rows();
  for (int32_t row = 0; row < rows; ++row) {
    for (int32_t column = 0; column < columns; ++column) {
      VERTEX& centre = vertex(column, row);
      const bool under = centre.height <= 0.0f;
      uint8_t shore = 0;
      for (int32_t y = row - 1; y <= row + 1 && shore == 0; ++y) {
        for (int32_t x = column - 1; x <= column + 1; ++x) {
          if ((x == column && y == row) || x < 0 || y < 0 || x >= columns || y >= rows) continue;
          if ((vertex(x, y).height <= 0.0f) != under) {
            shore = 1;
            break;
          }
        }
      }
      centre.shore = shore;
    }
  }
}

bool WORLD_MAP::build_terrain(const MAP_IDENTITY& identity) {
  return build_terrain_from_files(terrain_files(identity));
}

bool WORLD_MAP::build_terrain_from_files(const TERRAIN_FILES& files) {
  read_terrain_parameters(files.parameters);
  // The position lists belong to the grids: a second build starts them
  // afresh rather than adding to the last one's.
  river_sources.clear();
  fords.clear();
  volcanoes.clear();
  if (!allocate_grids()) return false;
  if (!read_heights_hgt(files.heights_hgt)) read_heights_image(files.heights_image);
  read_roughness_image(files.roughness);
  read_climates_image(files.climates);
  read_ground_types_image(files.ground_types);

  RANDOM_GENERATOR seeds;
  seeds.seed(MAP_BUILD_SEED);
  for (int32_t row = 0; row < sub_tile_rows(); ++row) {
    for (int32_t column = 0; column < sub_tile_columns(); ++column) {
      sub_tile(column, row).seed = static_cast<uint16_t>(seeds.next());
    }
  }
  // No regions until the regions image is read.
  region_count = 0;
  assign_tile_ground_types();

  RANDOM_GENERATOR farms;
  farms.seed(MAP_BUILD_SEED);
  for (int32_t row = 0; row < vertex_rows(); ++row) {
    for (int32_t column = 0; column < vertex_columns(); ++column) {
      vertex(column, row).farm_level = static_cast<uint8_t>(farms.next_in_range(0, 3));
    }
  }
  read_features_image(files.features);
  read_trade_routes_image(files.trade_routes);
  for (uint32_t i = 0; i < volcanoes.count(); ++i) stamp_volcano(volcanoes[i].x, volcanoes[i].y, true);

  build_rivers();
  place_mountains();
  place_hills();
  build_coastlines(0);
  compute_chokepoint_values();
  return true;
}
