#include "game/campaign/map/world_map_stand_in.h"

#include "game/battle/core/battle.h"
#include "game/campaign/map/famous_battle_sites.h"
#include "game/campaign/map/map_identity.h"
#include "game/campaign/settlement/settlement_stand_in.h"
#include "game/campaign/world/disaster_report.h"
#include "game/campaign/world/world.h"
#include "game/db/campaign/legions.h"
#include "game/db/campaign/regions_db.h"
#include "game/util/enums/enum_settlement.h"
#include "game/util/text/data_error.h"
#include "game/util/text/file_checks.h"
#include "game/util/text/version_registry.h"
#include "zi_dudi/core/unistring.h"

#include <new>

namespace {

// The battle sites' record keys join the program's version registry before
// main runs, as the world's do.
struct BATTLE_SITE_VERSION_KEYS {
  BATTLE_SITE_VERSION_KEYS() { add_version_registration(famous_battle_sites_register_versions); }
} battle_site_version_keys;

WORLD_MAP* current_world_map = nullptr;

}  // namespace

void WORLD_MAP::set_size(int32_t map_width, int32_t map_height, int32_t region_count) {
  width = map_width > 0 ? map_width : 0;
  height = map_height > 0 ? map_height : 0;
  tile_regions.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  tile_ground.assign(tile_regions.size(), 0);
  tile_climate.assign(tile_regions.size(), 0);
  tile_ground_codes.clear();
  tile_features.clear();
  regions.assign(region_count > 0 ? static_cast<size_t>(region_count) : 0, MAP_REGION());
  for (size_t i = 0; i < regions.size(); ++i) regions[i].index = static_cast<int32_t>(i);
}

void WORLD_MAP::set_regions(const char* const* names, uint32_t count) {
  regions.assign(count, MAP_REGION());
  for (uint32_t i = 0; i < count; ++i) {
    regions[i].index = static_cast<int32_t>(i);
    regions[i].name.assign(names[i]);
  }
}

int32_t WORLD_MAP::region_index_at(int32_t x, int32_t y) const {
  if (!tile_inside(x, y)) return -1;
  return tile_regions[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
}

MAP_REGION* WORLD_MAP::region_at(int32_t x, int32_t y) { return region(region_index_at(x, y)); }

int32_t WORLD_MAP::region_index(const char* name) {
  const MAP_REGION* record = find_region(name);
  return record != nullptr ? record->index : -1;
}

bool WORLD_MAP::is_sea_region(int32_t index) const {
  return index >= 0 && index < region_count() && regions[static_cast<size_t>(index)].is_sea;
}

uint8_t WORLD_MAP::ground_at(int32_t x, int32_t y) const {
  if (!tile_inside(x, y)) return 0;
  const size_t index = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
  return index < tile_ground.size() ? tile_ground[index] : 0;
}

bool WORLD_MAP::is_sea_tile(int32_t x, int32_t y) const {
  const uint8_t ground = ground_at(x, y);
  return ground == SGT_OCEAN || ground == SGT_SEA_DEEP || ground == SGT_SEA_SHALLOW;
}

int32_t WORLD_MAP::climate_at(int32_t x, int32_t y) const {
  if (!tile_inside(x, y)) return -1;
  const size_t index = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
  return index < tile_climate.size() ? tile_climate[index] : 0;
}

std::vector<int32_t> WORLD_MAP::region_tiles(int32_t region_number) const {
  std::vector<int32_t> tiles;
  if (region_number < 0 || region_number >= region_count()) return tiles;
  for (size_t i = 0; i < tile_regions.size(); ++i) {
    if (tile_regions[i] == region_number) tiles.push_back(static_cast<int32_t>(i));
  }
  return tiles;
}

void WORLD_MAP::set_region_settlement(MAP_REGION* region, SETTLEMENT* settlement) {
  if (region) region->settlement = settlement;
}

void WORLD_MAP::apply_harvests(const std::vector<const HARVEST_ENTRY*>& entries) {
  for (MAP_REGION& record : regions) {
    if (record.is_sea) continue;
    for (const HARVEST_ENTRY* entry : entries) {
      if (entry && entry->applies_to(record.index, record.owner_faction())) ++record.harvests;
    }
  }
}

void WORLD_MAP::clear() {
  free_grids();
  width = 0;
  height = 0;
  tile_regions.clear();
  tile_ground.clear();
  tile_climate.clear();
  tile_ground_codes.clear();
  tile_features.clear();
  regions.clear();
  volcano_points.clear();
  damage_notes.clear();
}

int32_t MAP_REGION::owner_faction() const { return settlement ? settlement->get_owner() : 21; }

void WORLD_MAP::set_region_at(int32_t x, int32_t y, int32_t region) {
  if (tile_inside(x, y))
    tile_regions[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] = region;
}

MAP_REGION* WORLD_MAP::region(int32_t index) {
  if (index < 0 || index >= region_count()) return nullptr;
  return &regions[static_cast<size_t>(index)];
}

MAP_REGION* WORLD_MAP::find_region(const char* name) {
  if (!name) return nullptr;
  for (MAP_REGION& record : regions) {
    if (record.name.equals_text(name)) return &record;
  }
  return nullptr;
}

void WORLD_MAP::add_army_to_region(ARMY* army, MAP_REGION* region) {
  if (!army || !region) return;
  army->region_index = region->index;
  region->armies.push_back(army);
}

void WORLD_MAP::link_region_legions() {
  for (MAP_REGION& region : regions) {
    if (!region.legion_name.is_empty()) {
      region.legion = LEGION_DESCRIPTION::find_or_create(region.legion_name.text(), nullptr);
    }
  }
}

bool build_world_map_from_images(const MAP_IDENTITY& map) {
  WORLD_MAP* world_map = get_world_map();
  if (!world_map) return false;
  REGIONS_DB& database = regions_db();
  database.clear();
  UNISTRING file;
  const bool loaded = map_file_path("descr_regions.txt", map.folder, file) && database.load(file, map);
  if (!loaded) {
    database.release_name_table();
    return false;
  }
  const int32_t land = static_cast<int32_t>(database.count());
  const int32_t width = land > 0 ? land * BLOCK_MAP_BLOCK : BLOCK_MAP_BLOCK;
  world_map->clear();
  world_map->set_size(width, BLOCK_MAP_BLOCK + BLOCK_MAP_SEA_ROWS, land + 1);
  for (int32_t y = 0; y < world_map->height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      const bool sea = y >= BLOCK_MAP_BLOCK || x / BLOCK_MAP_BLOCK >= land;
      const int32_t index = sea ? land : x / BLOCK_MAP_BLOCK;
      const size_t tile = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
      world_map->tile_regions[tile] = index;
      world_map->tile_ground[tile] = static_cast<uint8_t>(sea ? SGT_SEA_SHALLOW : SGT_FERTILE_LOW);
    }
  }
  for (int32_t i = 0; i < land; ++i) {
    MAP_REGION& region = world_map->regions[static_cast<size_t>(i)];
    database.fill_map_region(region, database.region(i)->colour);
    region.settlement_x = i * BLOCK_MAP_BLOCK + BLOCK_MAP_BLOCK / 2;
    region.settlement_y = BLOCK_MAP_BLOCK / 2;
  }
  MAP_REGION& sea = world_map->regions[static_cast<size_t>(land)];
  sea.is_sea = true;
  sea.name.assign("the sea");
  database.release_name_table();
  return true;
}

void WORLD_MAP::free_grids() {
  delete[] sub_tiles;
  delete[] vertices;
  delete[] tiles;
  sub_tiles = nullptr;
  vertices = nullptr;
  tiles = nullptr;
}

bool WORLD_MAP::allocate_grids() {
  free_grids();
  if (width < 1 || height < 1 || width > MAP_MAX_SIDE || height > MAP_MAX_SIDE) {
    report_generic_data_error("Generic Error:\n\nThe campaign map's size %d x %d is outside 1 to %d tiles a side\n", width,
                              height, MAP_MAX_SIDE);
    return false;
  }
  sub_tiles = new (std::nothrow) SUB_TILE[static_cast<size_t>(sub_tile_columns()) * sub_tile_rows()];
  vertices = new (std::nothrow) VERTEX[static_cast<size_t>(vertex_columns()) * vertex_rows()];
  tiles = new (std::nothrow) TILE[static_cast<size_t>(width) * height];
  if (!has_grids()) {
    free_grids();
    report_generic_data_error("Generic Error:\n\nNo memory for a campaign map of %d x %d tiles\n", width, height);
    return false;
  }
  return true;
}

int32_t WORLD_MAP::tile_neighbours(int32_t index, int32_t out[8]) const {
  static constexpr int32_t OFFSETS[8][2] = {{-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}};
  const int32_t x = index % width;
  const int32_t y = index / width;
  int32_t count = 0;
  for (const auto& offset : OFFSETS) {
    const int32_t nx = x + offset[0];
    const int32_t ny = y + offset[1];
    if (tile_inside(nx, ny)) out[count++] = tile_index(nx, ny);
  }
  return count;
}

int32_t WORLD_MAP::tile_ring2(int32_t index, int32_t out[12]) const {
  static constexpr int32_t OFFSETS[12][2] = {{-2, 0}, {-2, 1}, {-1, 2}, {0, 2},  {1, 2},   {2, 1},
                                             {2, 0},  {2, -1}, {1, -2}, {0, -2}, {-1, -2}, {-2, -1}};
  const int32_t x = index % width;
  const int32_t y = index / width;
  int32_t count = 0;
  for (const auto& offset : OFFSETS) {
    const int32_t nx = x + offset[0];
    const int32_t ny = y + offset[1];
    if (tile_inside(nx, ny)) out[count++] = tile_index(nx, ny);
  }
  return count;
}

uint16_t WORLD_MAP::tile_seed(int32_t x, int32_t y) const {
  if (!tile_inside(x, y) || !sub_tiles) return 0;
  const uint32_t sum = static_cast<uint32_t>(sub_tile(2 * x, 2 * y).seed) + sub_tile(2 * x + 1, 2 * y).seed +
                       sub_tile(2 * x, 2 * y + 1).seed + sub_tile(2 * x + 1, 2 * y + 1).seed;
  return static_cast<uint16_t>(sum);
}

void WORLD_MAP::stamp_volcano(int32_t x, int32_t y, bool dormant) {
  int16_t id = dormant ? TILE_MODEL_DORMANT_VOLCANO_FIRST : TILE_MODEL_ACTIVE_VOLCANO_FIRST;
  for (int32_t dy = 1; dy >= -1; --dy) {
    // A volcano painted on the map's edge keeps the part of its block that
    // lies on the map; each cell keeps its own model id.
    for (int32_t dx = -1; dx <= 1; ++dx, ++id) {
      if (tile_inside(x + dx, y + dy)) tile(x + dx, y + dy).model_id = id;
    }
  }
}

WORLD_MAP* get_world_map() { return current_world_map; }

void set_world_map(WORLD_MAP* map) { current_world_map = map; }

void WORLD_MAP::region_damage(MAP_REGION* region, DISASTER_REPORT& report) {
  damage_notes.push_back({region != nullptr ? region->index : -1, report.kind, report.strength});
}
