#include "game/battle/map/battle_map_areas.h"

#include "game/util/geometry/outline_queries.h"

namespace {
BATTLE_MAP_AREAS* the_areas = nullptr;
}

BATTLE_MAP_AREAS::BATTLE_MAP_AREAS() : BATTLEFIELD_OBJECT("BATTLE_MAP_AREAS") { the_areas = this; }

BATTLE_MAP_AREAS::~BATTLE_MAP_AREAS() {
  if (the_areas == this) the_areas = nullptr;
}

BATTLE_MAP_AREAS* battle_map_areas() { return the_areas; }

int32_t BATTLE_MAP_AREAS::add_area() {
  if (area_count >= BATTLE_MAP_MAX_AREAS) return -1;
  areas[area_count] = BATTLE_MAP_AREA{};
  return area_count++;
}

int32_t BATTLE_MAP_AREAS::new_outline_vertex() {
  if (vertex_count >= BATTLE_MAP_MAX_OUTLINE_VERTICES) return -1;
  OUTLINE_EDGE& vertex = vertices[vertex_count];
  vertex.unlink();
  vertex.copy_values(OUTLINE_EDGE{});
  vertex.flags = 0;
  return vertex_count++;
}

void BATTLE_MAP_AREAS::link_area(int32_t index) {
  if (index < 0 || index >= area_count) return;
  if (current_area < 0) {
    first_area = index;
  } else {
    areas[index].next = areas[current_area].next;
    areas[current_area].next = index;
  }
  current_area = index;
}

int32_t BATTLE_MAP_AREAS::add_passage(int32_t kind, const POINT_2D& from, const POINT_2D& to, float width) {
  if (passage_count >= BATTLE_MAP_MAX_PASSAGES) return -1;
  BATTLE_MAP_PASSAGE& passage = passages[passage_count];
  passage = BATTLE_MAP_PASSAGE{kind, from, to, width, -1, -1};
  for (int32_t i = 0; i < area_count; ++i) {
    const OUTLINE_EDGE* ring = areas[i].outline;
    if (!ring) continue;
    if (passage.from_area < 0 && outline_contains_point(ring, from)) passage.from_area = i;
    if (passage.to_area < 0 && outline_contains_point(ring, to)) passage.to_area = i;
  }
  return passage_count++;
}

void BATTLE_MAP_AREAS::close() {
  BATTLEFIELD_OBJECT::close();
  reset();
}

void BATTLE_MAP_AREAS::reset() {
  for (int32_t i = 0; i < vertex_count; ++i) vertices[i].unlink();
  for (BATTLE_MAP_AREA& area : areas) area = BATTLE_MAP_AREA{};
  area_count = 0;
  vertex_count = 0;
  first_area = -1;
  current_area = -1;
  passage_count = 0;
}
