#include "game/campaign/strategy_map/map_features.h"

#include "game/campaign/map/world_map.h"

namespace {

RESOURCE_MANAGER* current_resource_manager = nullptr;
LANDMARK_MANAGER* made_landmark_manager = nullptr;

}  // namespace

LANDMARK_MANAGER* get_landmark_manager() {
  static LANDMARK_MANAGER landmarks;
  made_landmark_manager = &landmarks;
  return &landmarks;
}

void clear_landmark_manager() {
  if (made_landmark_manager) made_landmark_manager->clear();
}

RESOURCE_MANAGER* get_resource_manager() { return current_resource_manager; }

void set_resource_manager(RESOURCE_MANAGER* manager) { current_resource_manager = manager; }

int32_t LANDMARK::get_faction() const {
  WORLD_MAP* map = get_world_map();
  const MAP_REGION* region = map ? map->region_at(tile_x, tile_y) : nullptr;
  return region ? region->owner_faction() : 21;
}

const LANDMARK* LANDMARK_MANAGER::find(int32_t id) const {
  for (const LANDMARK* landmark : list) {
    if (landmark->wonder_type == id) return landmark;
  }
  return nullptr;
}

void RESOURCE_MANAGER::advance_countdowns() {
  for (RESOURCE* resource : list) {
    if (resource->countdown > 0) --resource->countdown;
    if (resource->countdown == 0) {
      resource->state_word = 0;
      resource->countdown = -1;
    }
  }
}
