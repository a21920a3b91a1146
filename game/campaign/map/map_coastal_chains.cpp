#include "game/campaign/map/world_map.h"

void WORLD_MAP::build_coastal_chains() {}

bool MAP_REGION::coastal_neighbours(DYNAMIC_ARRAY<int32_t>&) { return false; }
