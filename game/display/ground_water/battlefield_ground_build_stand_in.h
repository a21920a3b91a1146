// The battlefield ground's build step in its least form: the landscape of a
// generated battle's campaign sub-tile, laid in a fixed order so that the
// same map, sub-tile and generator state always give the same ground:
//   1. the ground tile cleared, its tags cleared, filled from the campaign
//      map (climate of the map's vertex at the sub-tile position), and its
//      road fields set from the campaign map (below); the placed-model list
//      emptied; the battlefield's terrain made afresh with the test heights
//      (battlefield_test_height) and the tile's climate, standing in for the
//      battlefield generation that precedes the ground; the ground takes
//      the attached battle-building manager and, with a world, the
//      calendar's season
//   2. the battle's building groups set into the ground
//   3. the general features
//   4. the roads and rivers
//   5. the ambient settlements
//   6. the plan slots of the settlement fought over
// Steps 3 and 5 draw from the one generator handed in, in that order;
// the fill and the roads draw only from generators seeded by the tile's own
// seeds, so neighbouring battlefields agree along their borders.
//
// Road fields: a campaign tile carries a road when its road level is not 0
// (a settlement's tile, level 4, included: roads lead into it). The sub-tile
// has a road when its campaign tile does; it leaves through a side when the
// sub-tile across that side lies on the map and on a road tile as well, so
// two neighbouring battlefields always agree on the road between them. The
// road kind is 'A' on a level-1 road and 'B' on better ones. The river
// fields stay clear: a generated tile carries no river.
// Main thread only.
#pragma once

#include <cstdint>

struct BATTLEFIELD_GROUND;
struct GROUND_TILE;
struct RANDOM_GENERATOR;
class WORLD_MAP;

// Sets has_road, road_kind and road_exits of a filled tile of sub-tile
// (column, row).
void set_ground_tile_roads(GROUND_TILE& tile, const WORLD_MAP& map, int32_t column, int32_t row);

// Builds the ground of sub-tile (column, row) into tile and ground (whose
// models evaluate their sites on tile from here on), steps 1 to 6.
void build_battlefield_ground(BATTLEFIELD_GROUND& ground, GROUND_TILE& tile, const WORLD_MAP& map,
                              int32_t column, int32_t row, RANDOM_GENERATOR& random);
