#include "game/campaign/map/world_map.h"

#include "game/battle/core/battle.h"
#include "game/campaign/map/map_identity.h"
#include "game/campaign/settlement/settlement_stand_in.h"
#include "game/campaign/strategy_map/strategy_map_stand_in.h"
#include "game/campaign/world/disaster_report.h"
#include "game/campaign/world/world.h"
#include "game/db/campaign/legions.h"
#include "game/db/campaign/regions_db.h"
#include "game/util/enums/enum_settlement.h"
#include "game/util/text/data_error.h"
#include "game/util/text/file_checks.h"
#include "game/util/text/script_reader.h"
#include "game/util/text/version_registry.h"
#include "zi_dudi/core/unistring.h"

#include <algorithm>
#include <new>

namespace {

WORLD_MAP* current_world_map = nullptr;

}  // namespace

WORLD_MAP::WORLD_MAP() {
  campaign_name = UNISTRING("imperial_campaign");
  map_folder = UNISTRING::format(UNISTRING("campaign/%S"), &campaign_name);
  min_roughness = max_roughness = max_land_height = min_sea_height = 0.0f;
  fractal_multiplier = min_latitude = max_latitude = 0.0f;
  for (uint32_t i = 0; i < MAP_MAX_REGIONS; ++i) regions[i].index = static_cast<int32_t>(i);
  clear();
}

WORLD_MAP::~WORLD_MAP() {
  // The objects still on the game's map leave its tiles before they go,
  // and no one reaches the map through the game's pointer afterwards.
  if (current_world_map == this) {
    if (STRATEGY_MAP* strategy_map = get_strategy_map()) strategy_map->clear_map_state();
    current_world_map = nullptr;
  }
  clear();
}

void WORLD_MAP::reset() {
  // The strategy map's objects hang on the game's map only.
  if (current_world_map == this) {
    if (STRATEGY_MAP* strategy_map = get_strategy_map()) strategy_map->clear_map_state();
  }
  custom_tiles.clear();
  clear();
  regions_db().clear();
}

int32_t WORLD_MAP::clear() {
  built = 0;
  min_roughness = 50.0f;
  max_roughness = 150.0f;
  max_land_height = 3500.0f;
  min_sea_height = -200.0f;
  fractal_multiplier = 0.55f;
  min_latitude = 0.5235988f;
  max_latitude = 1.0471976f;
  climates = nullptr;
  width = 0;
  height = 0;
  height_scale = 1024.0f;
  lowest_vertex_height = 1e9f;
  highest_vertex_height = -1e9f;
  free_grids();
  river_sources.clear();
  fords.clear();
  volcanoes.clear();
  saved_tile_roads.clear();
  for (MAP_REGION& region : regions) region.clear();
  for (LAND_MASS& mass : land_masses) {
    mass.id = -1;
    mass.regions.clear();
  }
  region_count = 0;
  land_mass_count = 0;
  coastal_chains.clear();
  return 0;
}

bool WORLD_MAP::set_size(int32_t map_width, int32_t map_height, int32_t count) {
  width = map_width;
  height = map_height;
  const bool made = allocate_grids();
  if (!made) width = height = 0;
  for (MAP_REGION& record : regions) record.clear();
  region_count = count > 0 ? std::min(static_cast<uint32_t>(count), MAP_MAX_REGIONS) : 0;
  for (uint32_t i = 0; i < MAP_MAX_REGIONS; ++i) regions[i].index = static_cast<int32_t>(i);
  return made;
}

void WORLD_MAP::set_regions(const char* const* names, uint32_t count) {
  for (MAP_REGION& record : regions) record.clear();
  region_count = std::min(count, MAP_MAX_REGIONS);
  for (uint32_t i = 0; i < region_count; ++i) {
    regions[i].index = static_cast<int32_t>(i);
    regions[i].name.assign(names[i]);
  }
}

int32_t WORLD_MAP::region_index_at(int32_t x, int32_t y) const {
  if (!tile_inside(x, y) || tiles == nullptr) return -1;
  return tile(x, y).region;
}

MAP_REGION* WORLD_MAP::region_at(int32_t x, int32_t y) { return region(region_index_at(x, y)); }

void WORLD_MAP::set_region_at(int32_t x, int32_t y, int32_t region_number) {
  if (tile_inside(x, y) && tiles != nullptr) tile(x, y).region = region_number;
}

MAP_REGION* WORLD_MAP::region(int32_t index) { return has_region(index) ? &regions[index] : nullptr; }

MAP_REGION* WORLD_MAP::find_region(const char* name) {
  const int32_t index = find_region_index(name);
  return index >= 0 ? &regions[index] : nullptr;
}

int32_t WORLD_MAP::find_region_index(const char* name) {
  if (name == nullptr || name[0] == 0) return -1;
  HASHED_STRING wanted;
  wanted.assign(name);
  for (uint32_t i = 0; i < region_count; ++i) {
    if (!regions[i].name.is_empty() && regions[i].name.equals(wanted)) return static_cast<int32_t>(i);
  }
  return -1;
}

int32_t WORLD_MAP::ground_at(int32_t x, int32_t y) const {
  if (!tile_inside(x, y) || tiles == nullptr) return STRATEGY_GROUND_TYPE_COUNT;
  return tile(x, y).ground_type;
}

bool WORLD_MAP::is_sea_tile(int32_t x, int32_t y) const {
  const int32_t ground = ground_at(x, y);
  return ground == SGT_OCEAN || ground == SGT_SEA_DEEP || ground == SGT_SEA_SHALLOW;
}

int32_t WORLD_MAP::climate_at(int32_t x, int32_t y) const {
  if (!tile_inside(x, y) || vertices == nullptr) return -1;
  return vertex(2 * x + 1, 2 * y + 1).climate;
}

void WORLD_MAP::list_region_tiles() {
  for (MAP_REGION& region : used_regions()) region.tiles.clear();
  if (tiles == nullptr) return;
  const int32_t count = width * height;
  for (int32_t i = 0; i < count; ++i) {
    if (has_region(tiles[i].region)) regions[tiles[i].region].tiles.append(i);
  }
}

void WORLD_MAP::link_region_legions() {
  for (uint32_t i = 0; i < region_count; ++i) {
    MAP_REGION& region = regions[i];
    if (!region.legion_name.is_empty()) {
      region.legion = LEGION_DESCRIPTION::find_or_create(region.legion_name.text(), nullptr);
    }
  }
}

COASTAL_CHAIN* WORLD_MAP::find_coastal_chain(int32_t sea_region) {
  for (COASTAL_CHAIN& chain : coastal_chains) {
    if (chain.sea_region == sea_region) return &chain;
  }
  return nullptr;
}

void WORLD_MAP::append_regions(const DYNAMIC_ARRAY<int32_t>& indices, DYNAMIC_ARRAY<MAP_REGION*>& out) {
  for (int32_t index : indices) out.append(&regions[index]);
}

void WORLD_MAP::clamp_window(Point centre, int32_t& max_x, int32_t& min_x, int32_t& max_y, int32_t& min_y,
                             int32_t radius) const {
  auto clamp_axis = [radius](int32_t at, int32_t size, int32_t& high, int32_t& low) {
    if (at >= size - radius) {
      high = size - 1;
      low = size - radius - 1;
    } else if (at == 0) {
      high = radius;
      low = 0;
    } else {
      high = at + radius;
      low = at - radius;
    }
  };
  clamp_axis(centre.x, width, max_x, min_x);
  clamp_axis(centre.y, height, max_y, min_y);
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

namespace {

// The tiles at the offsets from the tile index that lie inside the map, in
// the offsets' order.
template <size_t N>
int32_t tiles_at_offsets(const WORLD_MAP& map, int32_t index, const int32_t (&offsets)[N][2], int32_t* out) {
  const int32_t x = index % map.width;
  const int32_t y = index / map.width;
  int32_t count = 0;
  for (const auto& offset : offsets) {
    if (map.tile_inside(x + offset[0], y + offset[1])) out[count++] = map.tile_index(x + offset[0], y + offset[1]);
  }
  return count;
}

}  // namespace

int32_t WORLD_MAP::tile_neighbours(int32_t index, int32_t out[8]) const {
  static constexpr int32_t OFFSETS[8][2] = {{-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}};
  return tiles_at_offsets(*this, index, OFFSETS, out);
}

int32_t WORLD_MAP::tile_ring2(int32_t index, int32_t out[12]) const {
  static constexpr int32_t OFFSETS[12][2] = {{-2, 0}, {-2, 1}, {-1, 2}, {0, 2},  {1, 2},   {2, 1},
                                             {2, 0},  {2, -1}, {1, -2}, {0, -2}, {-1, -2}, {-2, -1}};
  return tiles_at_offsets(*this, index, OFFSETS, out);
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

