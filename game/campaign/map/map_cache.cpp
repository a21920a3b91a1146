#include "game/campaign/map/world_map.h"

bool WORLD_MAP::write_map_cache(const UNISTRING&) const { return false; }

bool WORLD_MAP::read_map_cache(const UNISTRING&) { return false; }
