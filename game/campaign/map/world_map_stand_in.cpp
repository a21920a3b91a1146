#include "game/campaign/map/world_map_stand_in.h"

#include "game/battle/core/battle.h"
#include "game/campaign/world/disaster_report.h"
#include "game/db/campaign/legions.h"

namespace {

WORLD_MAP* current_world_map = nullptr;

}  // namespace

void WORLD_MAP::set_size(int32_t map_width, int32_t map_height, int32_t region_count) {
  width = map_width > 0 ? map_width : 0;
  height = map_height > 0 ? map_height : 0;
  tile_regions.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  tile_ground.assign(tile_regions.size(), 0);
  tile_climate.assign(tile_regions.size(), 0);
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

int32_t WORLD_MAP::region_at(int32_t x, int32_t y) const {
  if (!tile_inside(x, y)) return -1;
  return tile_regions[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
}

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

WORLD_MAP* get_world_map() { return current_world_map; }

void set_world_map(WORLD_MAP* map) { current_world_map = map; }

uint8_t WORLD_MAP::ground_at(int32_t x, int32_t y) const {
  if (!tile_inside(x, y)) return 0;
  const size_t index = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
  return index < tile_ground.size() ? tile_ground[index] : 0;
}

bool WORLD_MAP::is_sea_tile(int32_t x, int32_t y) const {
  const uint8_t ground = ground_at(x, y);
  return ground == 10 || ground == 11 || ground == 12;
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

int32_t WORLD_MAP::region_index(const char* name) {
  const MAP_REGION* record = find_region(name);
  return record != nullptr ? record->index : -1;
}

void WORLD_MAP::region_damage(int32_t region_number, DISASTER_REPORT& report) {
  damage_notes.push_back({region_number, report.kind, report.strength});
}
