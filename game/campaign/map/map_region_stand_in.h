// The campaign map's regions, in the least form the mercenary pools and the
// legions use: a region's index and name, its mercenary pool and legion
// references. WORLD_MAP (world_map_stand_in.h) answers them; the world map
// built from the map images replaces them here, under the same names.
//
// MAP_REGION fields, in order:
//   index           position in the map's region table
//   name            the region's name in the regions data
//   mercenary_pool  the pool that serves it (the last pool listing it), null none
//   legion          its legion description, null none
//   legion_name     the legion name the regions data gives it, empty none
//   armies_added    armies placed in it (add_army_to_region)
// Main thread only.
#pragma once

#include <cstdint>

#include "game/util/text/hashed_string.h"

class MERCENARY_POOL;
class LEGION_DESCRIPTION;

struct MAP_REGION {
  int32_t index = -1;
  HASHED_STRING name;
  MERCENARY_POOL* mercenary_pool = nullptr;
  LEGION_DESCRIPTION* legion = nullptr;
  HASHED_STRING legion_name;
  int32_t armies_added = 0;
};
