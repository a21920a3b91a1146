#include "game/campaign/map/world_map.h"

void WORLD_MAP::build_regions(const UNISTRING&) {}
