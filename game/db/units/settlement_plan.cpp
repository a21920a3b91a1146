#include "game/db/units/settlement_plan.h"

#include <cstddef>

#include "game/util/text/data_error.h"

void PLAN_BORDERS::clear() {
  outline.clear();
  limits.clear();
  walls.clear();
  feature_count = 0;
  limits_from_file = 0;
  boundaries.clear();
  gateways.clear();
}

const WALL_FEATURE* PLAN_BORDERS::piece_at(int32_t index) const {
  if (index < 0 || index >= feature_count) return nullptr;
  return &features[index];
}

void SETTLEMENT_PLAN::clear() {
  kind.clear();
  name.clear();
  file_name.clear();
  floor_underlay.clear();
  floor_overlay.clear();
  street_plan.clear();
  slots.clear();
  slot_transforms.clear();
  ambients.clear();
  ambient_transforms.clear();
  group.set_children(0, nullptr, nullptr);
  group.floor_underlay.clear();
  group.floor_overlay.clear();
  borders.clear();
  target = PLAN_TARGET();
  ground_types.clear();
  for (float& value : ground_area) value = 0.0f;
}

int32_t PLAN_NAME_REGISTRY::find(int32_t list, const HASHED_STRING& name) const {
  const std::vector<PLAN_NAME_ENTRY>& names = lists[list];
  for (size_t i = 0; i < names.size(); ++i) {
    if (names[i].name.equals(name)) return static_cast<int32_t>(i);
  }
  return -1;
}

const void* PLAN_NAME_REGISTRY::item(int32_t list, const HASHED_STRING& name) const {
  const int32_t index = find(list, name);
  return index < 0 ? nullptr : lists[list][static_cast<size_t>(index)].item;
}

bool PLAN_NAME_REGISTRY::is_used(const HASHED_STRING& name) const {
  for (int32_t list = 0; list <= PLAN_NAMES_CLIMATE_GROUPS; ++list) {
    if (find(list, name) >= 0) return true;
  }
  return false;
}

bool PLAN_NAME_REGISTRY::add(SCRIPT_READER& reader, int32_t list, const HASHED_STRING& name) {
  if (lists[list].size() >= static_cast<size_t>(PLAN_NAME_MAXIMUM)) {
    report_data_file_error(reader, "Too many names, the maximum is 1000");
    return false;
  }
  lists[list].push_back(PLAN_NAME_ENTRY{name, nullptr});
  return true;
}
