// Test helper of the map tests: the invariants every built campaign map
// keeps, checked on the whole map at once. map_invariant_faults lists each
// broken rule once per place (empty when the map is sound):
//   - every tile lies in exactly one region's tiles list, that of its own
//     region, whose number is below region_count;
//   - a tile is sea exactly when its region is;
//   - neighbour records are symmetric, with equal route_cost and indirect,
//     and each region's records are exactly the regions it touches (the
//     tile pairs of the neighbour step: right, up-right, down, down-right);
//   - a stored settlement position (not (0, 0)) lies in its region with
//     settlement_tile set, and every settlement_tile is such a position; a
//     stored port position lies in its region;
//   - every land region belongs to exactly one land mass, the one its
//     land_mass points to; sea regions to none;
//   - the border bits, edge_tiles, fertile_tiles and the coast (landing)
//     lists agree with the tiles.
#pragma once

#include <string>
#include <vector>

class WORLD_MAP;

std::vector<std::string> map_invariant_faults(const WORLD_MAP& map);
