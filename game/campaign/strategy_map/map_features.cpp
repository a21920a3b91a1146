#include "game/campaign/strategy_map/map_features.h"

#include "zi_dudi/core/core_memory.h"

void LANDMARK_MANAGER::add(LANDMARK* landmark) {
  if (landmark) list.push_back(landmark);
}

void LANDMARK_MANAGER::clear() {
  for (LANDMARK* landmark : list) HF_DELETE(landmark);
  list.clear();
}

void RESOURCE_MANAGER::add(RESOURCE* resource) {
  if (resource) list.push_back(resource);
}

void RESOURCE_MANAGER::clear() {
  for (RESOURCE* resource : list) HF_DELETE(resource);
  list.clear();
}
