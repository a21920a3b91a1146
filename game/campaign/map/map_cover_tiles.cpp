#include "game/campaign/map/world_map.h"

void REGION_NEIGHBOUR::choose_cover_tiles(int32_t) {}

void REGION_NEIGHBOUR::collect_cover_forest() {}

void MAP_REGION::filter_landing_tiles() {}
