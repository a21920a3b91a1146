#include "game/campaign/map/world_map.h"

void WORLD_MAP::compute_neighbour_route_costs(int32_t) {}

void REGION_NEIGHBOUR::collect_crossing_tiles() {}

bool MAP_REGION::plan_sea_connection(SEA_CONNECTION&) { return true; }
