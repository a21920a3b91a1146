#include "game/battle/map/battle_map.h"

#include "game/util/sync_checksum.h"

namespace {

BATTLE_GRID_CHECKSUMS grid_values(const uint32_t* counts) {
  BATTLE_GRID_CHECKSUMS values;
  uint32_t objects = 0;
  for (uint32_t type = 0; type < BATTLE_OBJECT_TYPES; ++type) {
    objects += counts[type];
    if (counts[type]) values.misc = sync_checksum_mix2(values.misc, type, counts[type]);
  }
  values.height = 1000;  // flat ground at 10 m
  values.objects = objects;
  values.total_objects = static_cast<uint16_t>(objects);
  values.total_sum = sync_checksum_mix3(0, values.height, values.misc, values.objects);
  return values;
}

}  // namespace

BATTLE_GRID_CHECKSUMS BATTLE_OBJECT_GRID::walk() const { return grid_values(type_counts); }

void BATTLE_OBJECT_GRID::add_object(uint32_t type, int32_t delta) {
  if (type >= BATTLE_OBJECT_TYPES) return;
  type_counts[type] = static_cast<uint32_t>(static_cast<int32_t>(type_counts[type]) + delta);
  running = grid_values(type_counts);
}

void BATTLE_OBJECT_GRID::fold_checksums(BATTLE_CHECKER& checker, uint32_t mask) const {
  checker.physical_grid = (mask & CHECK_PHYSICAL_GRID_EXTENSIVE) ? walk() : running;
}

bool BATTLE_OBJECT_GRID::append_check_detail(CHECK_PART part, std::string& text) const {
  if (part != CHECK_PART_GRID) return false;
  for (uint32_t type = 0; type < BATTLE_OBJECT_TYPES; ++type) {
    if (type_count(type)) append_format(text, "%d: %d  ", static_cast<int>(type), static_cast<int>(type_count(type)));
  }
  return true;
}

uint32_t BATTLE_MAP::checksum() const {
  uint32_t sum = 0;
  for (uint32_t counter : counters) sum = sync_checksum_mix(sum, counter);
  return sum;
}

void BATTLE_MAP::fold_checksums(BATTLE_CHECKER& checker, uint32_t) const { checker.battle_map = checksum(); }

bool BATTLE_MAP::append_check_detail(CHECK_PART part, std::string& text) const {
  if (part != CHECK_PART_BATTLE_MAP) return false;
  for (uint32_t i = 0; i < BATTLE_MAP_COUNTERS; ++i) append_format(text, "%s%d", i ? " " : "", static_cast<int>(counters[i]));
  return true;
}
