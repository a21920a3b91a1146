// The world map (tiles, regions, the map built from the map images) as a
// member of the campaign block, in its least form: a WORLD_MAP that notes its
// construction and destruction in the block trace (game/util/block_trace.h)
// and answers the region table (map_region_stand_in.h), which tests fill (no
// map is built in a real run yet). The real world map replaces it here, under
// the same name. Main thread only.
#pragma once

#include <cstdint>

#include "game/campaign/map/map_region_stand_in.h"
#include "game/util/block_trace.h"

class ARMY;

inline constexpr char WORLD_MAP_TRACE_NAME[] = "WORLD_MAP";
class WORLD_MAP : public TRACED_BLOCK_MEMBER<WORLD_MAP_TRACE_NAME> {
 public:
  // The region whose name equals name (exact); null when none.
  static MAP_REGION* find_region(const char* name);
  static uint32_t region_count();
  // Null outside the table.
  static MAP_REGION* region(int32_t index);
  // Places the army in the region (counted here).
  static void add_army_to_region(ARMY* army, MAP_REGION* region);
  // Links every region that carries a legion name to its legion
  // description (made when new), as setting up or reading the regions does.
  static void link_region_legions();
  // Replaces the regions by the named ones, indices in order (tests).
  static void set_regions(const char* const* names, uint32_t count);
};
