// BATTLE_MAP_AREAS: the battle map's areas (regions of the map such as a
// river) with their outline rings, drawn from a pool of outline vertices, and
// the passages between them. A member of the battle block: it notes its
// construction and destruction in the block trace and its open, close and
// passes in the step trace, as the battlefield handler asks.
//
// BATTLE_MAP_AREA fields, in order:
//   kind         the area's kind word (1 a river); 0 in a fresh area
//   outline      first vertex of its outline ring (a pool vertex); null none
//   signed_area  outline_signed_area of the ring
//   next         index of the area linked after it; -1 none
//
// BATTLE_MAP_PASSAGE fields, in order:
//   kind         passage kind (2 a river crossing)
//   from, to     its two ends, battlefield units
//   width        battlefield units
//   from_area, to_area  the area containing each end; -1 none
//
// BATTLE_MAP_AREAS fields, in order:
//   areas, area_count         at most 16 areas
//   vertices, vertex_count    the pool of 4000 outline vertices, handed out in order
//   first_area, current_area  the linked list of areas; -1 empty
//   passages, passage_count   at most 64 passages
// A full table or pool answers -1; nothing is made then. Main thread only.
#pragma once

#include <cstdint>

#include "game/util/battlefield_object.h"
#include "game/util/geometry/outline_ring.h"

constexpr int32_t BATTLE_MAP_MAX_AREAS = 16;
constexpr int32_t BATTLE_MAP_MAX_OUTLINE_VERTICES = 4000;
constexpr int32_t BATTLE_MAP_MAX_PASSAGES = 64;

struct BATTLE_MAP_AREA {
  int32_t kind = 0;                 // 1 river
  OUTLINE_EDGE* outline = nullptr;  // ring of pool vertices
  float signed_area = 0.0f;         // of the ring
  int32_t next = -1;                // linked area after it
};

struct BATTLE_MAP_PASSAGE {
  int32_t kind = 0;        // 2 river crossing
  POINT_2D from;           // first end
  POINT_2D to;             // second end
  float width = 0.0f;      // battlefield units
  int32_t from_area = -1;  // area containing from
  int32_t to_area = -1;    // area containing to
};

inline constexpr char BATTLE_MAP_AREAS_TRACE_NAME[] = "BATTLE_MAP_AREAS";

class BATTLE_MAP_AREAS : public TRACED_BLOCK_MEMBER<BATTLE_MAP_AREAS_TRACE_NAME>, public BATTLEFIELD_OBJECT {
 public:
  // The object made last is the one battle_map_areas answers.
  BATTLE_MAP_AREAS();
  ~BATTLE_MAP_AREAS();

  // A fresh area's index; -1 when 16 are in use.
  int32_t add_area();
  // The index of the next pool vertex, reset to a detached vertex at (0, 0);
  // -1 when the pool is used up.
  int32_t new_outline_vertex();
  // Links the area after the current one and makes it current; an index
  // that is not an area in use is ignored.
  void link_area(int32_t index);
  // A passage between the points, each end attached to the first area whose
  // outline contains it; -1 when none is free.
  int32_t add_passage(int32_t kind, const POINT_2D& from, const POINT_2D& to, float width);
  // Empties the areas, the pool and the passages.
  void reset();
  // The battlefield's close: noted, then reset, so that the next battle
  // starts with the whole table and pool.
  void close();

  BATTLE_MAP_AREA areas[BATTLE_MAP_MAX_AREAS];
  int32_t area_count = 0;
  OUTLINE_EDGE vertices[BATTLE_MAP_MAX_OUTLINE_VERTICES];
  int32_t vertex_count = 0;
  int32_t first_area = -1;
  int32_t current_area = -1;
  BATTLE_MAP_PASSAGE passages[BATTLE_MAP_MAX_PASSAGES];
  int32_t passage_count = 0;
};

// The battle block's areas; null when none exists.
BATTLE_MAP_AREAS* battle_map_areas();
