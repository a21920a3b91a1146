// MAP_REGION: a region of the campaign map, in the least form the settlement
// reader, the building database, the mercenary pools and the legions use.
// WORLD_MAP (world_map_stand_in.h) holds them; the world map built from the
// map images replaces them here, under the same name.
//
// MAP_REGION fields, in order:
//   index             position in the region list (0 is the sea)
//   name              region id, as "region" lines of the campaign name it
//   settlement_name   id of the region's settlement ("Kesh" ...)
//   settlement_display_name  the name shown for that settlement
//   settlement        the settlement standing in the region, or null
//   settlement_x, settlement_y  the settlement tile the region records
//   rebel_faction     faction index of the region's rebels (21 none)
//   port_allowed      the region may hold a port building
//   port_site         the region has a site for a port on the map
//   armies            armies added to the region (add_army_to_region)
//   mercenary_pool    the pool that serves it (the last pool listing it), null none
//   legion            its legion description, null none
//   legion_name       the legion name the regions data gives it, empty none
// Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "game/util/text/hashed_string.h"
#include "zi_dudi/core/unistring.h"

class ARMY;
class SETTLEMENT;
class MERCENARY_POOL;
class LEGION_DESCRIPTION;

struct MAP_REGION {
  int32_t index = -1;
  HASHED_STRING name;
  HASHED_STRING settlement_name;
  UNISTRING settlement_display_name;
  SETTLEMENT* settlement = nullptr;
  int32_t settlement_x = 0;
  int32_t settlement_y = 0;
  int32_t rebel_faction = 21;
  bool port_allowed = false;
  bool port_site = false;
  std::vector<ARMY*> armies;
  MERCENARY_POOL* mercenary_pool = nullptr;
  LEGION_DESCRIPTION* legion = nullptr;
  HASHED_STRING legion_name;
};
