// ROAD: least form of the strategy map's road record, until the road
// network replaces it. The campaign map's tiles, regions and region
// neighbours point at the road that crosses or joins them; their saved
// records (game/campaign/map/world_map_save.cpp) store the road's save_id,
// and a load turns the id back into the loaded road through
// SAVE_POINTER_MAP (kind SAVE_POINTER_ROAD).
//
// Fields: save_id, the road's id in saves (game/util/save_id.h). Nothing
// makes roads yet but tests. Main thread only.
#pragma once

#include <cstdint>

#include "game/util/save_id.h"

class ROAD {
 public:
  // Whether the road is closed to travel; no road is.
  bool is_blocked() const { return false; }

  uint32_t save_id = new_save_id();
};
