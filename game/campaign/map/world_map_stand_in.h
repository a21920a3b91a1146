// The world map (tiles, regions, the map built from the map images) as a
// member of the campaign block, in its least form: the size in tiles, the
// region number of every tile and the region records, which tests fill until
// the map is built from the campaign's images. It notes its construction and
// destruction in the block trace (game/util/block_trace.h). The real world
// map replaces it here, under the same name.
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
// WORLD_MAP fields: width and height in tiles, the region number per tile
// (row by row), the regions. get_world_map answers null while no campaign
// block exists. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "game/util/block_trace.h"
#include "game/util/text/hashed_string.h"
#include "zi_dudi/core/unistring.h"

class ARMY;
class SETTLEMENT;

struct MAP_REGION {
  int32_t index = 0;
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
};

inline constexpr char WORLD_MAP_TRACE_NAME[] = "WORLD_MAP";
class WORLD_MAP : public TRACED_BLOCK_MEMBER<WORLD_MAP_TRACE_NAME> {
 public:
  // A map of width x height tiles, every tile in region 0, and region_count
  // regions numbered in order (tests name and fill them).
  void set_size(int32_t map_width, int32_t map_height, int32_t region_count);
  bool tile_inside(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  // The region number of a tile inside the map; -1 outside.
  int32_t region_at(int32_t x, int32_t y) const;
  void set_region_at(int32_t x, int32_t y, int32_t region);
  int32_t region_count() const { return static_cast<int32_t>(regions.size()); }
  MAP_REGION* region(int32_t index);
  // The region whose name equals the text; null when none.
  MAP_REGION* find_region(const char* name);
  void add_army_to_region(ARMY* army, int32_t region);

  int32_t width = 0;
  int32_t height = 0;
  std::vector<int32_t> tile_regions;
  std::vector<MAP_REGION> regions;
};

// The world map of the campaign block; null while none exists. The campaign
// block sets it when it is built and torn down; tests set it directly.
WORLD_MAP* get_world_map();
void set_world_map(WORLD_MAP* map);
