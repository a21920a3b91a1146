// MAP_REGION: a region of the campaign map, in the least form the settlement
// reader, the building database, the mercenary pools, the legions and the
// campaign description use. WORLD_MAP (world_map_stand_in.h) holds them; the
// world map built from the map images replaces them here, under the same name.
//
// MAP_REGION fields, in order:
//   index             position in the region list (the block map's sea is
//                     the last region)
//   name              region id, as "region" lines of the campaign name it
//   settlement_name   id of the region's settlement ("Kesh" ...)
//   settlement_display_name  the name shown for that settlement
//   settlement        the settlement standing in the region, or null
//   settlement_x, settlement_y  the settlement tile the region records
//   rebel_faction     faction index of the region's rebels (21 none)
//   port_allowed      the region may hold a port building
//   port_site         the region has a site for a port on the map
//   port_x, port_y    the tile of that site
//   rebel_garrison    the value a rebel garrison of its settlement gets
//   objects           map objects placed in the region, resources
//                     included (not owned; emptied with the map)
//   armies            armies added to the region (add_army_to_region)
//   mercenary_pool    the pool that serves it (the last pool listing it), null none
//   legion            its legion description, null none
//   legion_name       the legion name the regions data gives it, empty none
// Filled from the regions database (REGIONS_DB::fill_map_region):
//   colour            blue, green, red
//   display_name      the region's localised name, empty when none
//   resources         bit per trade resource class 0..25
//   hidden_resources  bit per hidden resource of the buildings (3 words)
//   default_faction   faction index of the default owner, 21 none
//   map_value         the regions data's first number
//   beliefs           belief distribution, only while beliefs are in use
//   dominant_belief, previous_belief  the dominant belief (10 none) and its
//                     value, stored in both
//   rebel_description the rebel type's localised description, empty none
//   rebel_type        name of the region's rebel type, empty none
// The map's own:
//   is_sea            the sea region
//   farming_level, famine_threat  set by the campaign description
//   hostile_strength  updates so far (update_hostile_strength)
//   harvests          harvest records applied to the region so far
//   saved_settlement, saved_armies  links read from a save, until resolved
// Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "game/db/campaign/religion.h"
#include "game/util/text/hashed_string.h"
#include "zi_dudi/core/unistring.h"

class ARMY;
class SETTLEMENT;
class MERCENARY_POOL;
class STRATEGY_MAP_OBJECT;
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
  int32_t port_x = -1;
  int32_t port_y = -1;
  int32_t rebel_garrison = 0;
  std::vector<STRATEGY_MAP_OBJECT*> objects;
  std::vector<ARMY*> armies;
  MERCENARY_POOL* mercenary_pool = nullptr;
  LEGION_DESCRIPTION* legion = nullptr;
  HASHED_STRING legion_name;
  uint8_t colour[3] = {0, 0, 0};
  UNISTRING display_name;
  uint32_t resources = 0;
  uint32_t hidden_resources[3] = {0, 0, 0};
  int32_t default_faction = 21;
  uint32_t map_value = 0;
  BELIEF_VECTOR beliefs;
  BELIEF_PAIR dominant_belief;
  BELIEF_PAIR previous_belief;
  UNISTRING rebel_description;
  HASHED_STRING rebel_type;
  bool is_sea = false;
  int32_t farming_level = 0;
  int32_t famine_threat = 0;
  int32_t hostile_strength = 0;
  int32_t harvests = 0;
  // Saved links between WORLD_MAP::read and resolve_pointers: the save ids
  // of the settlement and of the armies in the region.
  uint32_t saved_settlement = 0;
  std::vector<uint32_t> saved_armies;

  void set_farming_level(int32_t level) { farming_level = level; }
  void set_famine_threat(int32_t threat) { famine_threat = threat; }
  void update_hostile_strength() { ++hostile_strength; }
  // The owner of the region's settlement; 21 without one.
  int32_t owner_faction() const;
};
