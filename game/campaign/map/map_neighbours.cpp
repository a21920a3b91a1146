#include "game/campaign/map/world_map.h"

void WORLD_MAP::build_region_neighbours() {}

void WORLD_MAP::find_midpoint_tiles() {}

void MAP_REGION::find_sea_connections(DYNAMIC_ARRAY<SEA_COST_CACHE_ENTRY>&) {}

void MAP_REGION::find_coast_end_tiles() {}
