#include "game/battle/map/battle_map.h"

#include <algorithm>
#include <utility>

#include "game/util/sync_checksum.h"

namespace {

// Ground sampling step along a segment, as a fraction of it.
constexpr float GROUND_STEP = 0.1f;
constexpr int32_t GROUND_SAMPLES = 10;

// Where the segment enters the box widened by margin: true with the entry
// fraction (0 when it starts inside).
bool segment_enters_box(const BATTLE_GRID_SEGMENT& segment, const BATTLE_GRID_OBJECT& object, float& fraction) {
  float enter = 0.0f;
  float leave = 1.0f;
  for (int axis = 0; axis < 3; ++axis) {
    const float low = object.box_min[axis] - segment.margin;
    const float high = object.box_max[axis] + segment.margin;
    const float from = segment.start[axis];
    const float delta = segment.end[axis] - from;
    if (delta == 0.0f) {
      if (from < low || from > high) return false;
      continue;
    }
    float a = (low - from) / delta;
    float b = (high - from) / delta;
    if (a > b) std::swap(a, b);
    enter = std::max(enter, a);
    leave = std::min(leave, b);
    if (enter > leave) return false;
  }
  fraction = enter;
  return true;
}

void point_at(const BATTLE_GRID_SEGMENT& segment, float fraction, float point[3]) {
  for (int axis = 0; axis < 3; ++axis) point[axis] = segment.start[axis] + (segment.end[axis] - segment.start[axis]) * fraction;
}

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

bool BATTLE_OBJECT_GRID::visit_segment(const BATTLE_GRID_SEGMENT& segment, BATTLE_GRID_VISITOR& visitor) const {
  bool answer = false;
  float point[3];
  for (const BATTLE_GRID_OBJECT* object : objects) {
    float fraction = 0.0f;
    if (!segment_enters_box(segment, *object, fraction)) continue;
    point_at(segment, fraction, point);
    if (visitor.object(*object, fraction, point)) answer = true;
  }
  for (int32_t step = 1; step <= GROUND_SAMPLES; ++step) {
    const float fraction = static_cast<float>(step) * GROUND_STEP;
    point_at(segment, fraction, point);
    if (point[1] < 0.0f) {
      visitor.ground(fraction, point);
      return true;
    }
  }
  return answer;
}

void BATTLE_OBJECT_GRID::place_object(const BATTLE_GRID_OBJECT* object) {
  if (!object) {
    objects.clear();
    return;
  }
  objects.push_back(object);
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
