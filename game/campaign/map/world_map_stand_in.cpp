#include "game/campaign/map/world_map_stand_in.h"

#include <memory>
#include <vector>

#include "game/battle/core/battle.h"
#include "game/db/campaign/legions.h"

namespace {

std::vector<std::unique_ptr<MAP_REGION>> regions;

}  // namespace

MAP_REGION* WORLD_MAP::find_region(const char* name) {
  if (!name) return nullptr;
  for (const auto& candidate : regions) {
    if (candidate->name.equals_text(name)) return candidate.get();
  }
  return nullptr;
}

uint32_t WORLD_MAP::region_count() { return static_cast<uint32_t>(regions.size()); }

MAP_REGION* WORLD_MAP::region(int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= regions.size()) return nullptr;
  return regions[static_cast<size_t>(index)].get();
}

void WORLD_MAP::add_army_to_region(ARMY* army, MAP_REGION* region) {
  if (!army || !region) return;
  army->region_index = region->index;
  ++region->armies_added;
}

void WORLD_MAP::link_region_legions() {
  for (const auto& region : regions) {
    if (!region->legion_name.is_empty()) {
      region->legion = LEGION_DESCRIPTION::find_or_create(region->legion_name.text(), nullptr);
    }
  }
}

void WORLD_MAP::set_regions(const char* const* names, uint32_t count) {
  regions.clear();
  for (uint32_t i = 0; i < count; ++i) {
    auto region = std::make_unique<MAP_REGION>();
    region->index = static_cast<int32_t>(i);
    region->name.assign(names[i]);
    regions.push_back(std::move(region));
  }
}
