// The terrain half of the campaign map's full build: the parameter file, the
// grids, the height file or image and the five other images, the sub-tile
// seeds and farm levels, the features and trade routes, the volcanoes and the
// terrain steps, in this order. The regions, the shore vertices and the cache
// follow in build_world_map_from_images.
//
// Both random generators start at 25492, so the same files always give the
// same map: the first draws the sub-tile seeds row by row over the sub-tile
// grid (after the ground types image), the second the farm levels row by row
// over the vertex grid (after the tile ground types). Nothing else draws from
// them.
#include "game/campaign/map/map_identity.h"
#include "game/campaign/map/world_map.h"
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

}  // namespace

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
