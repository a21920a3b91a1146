#include "game/campaign/map/tests/map_invariants.h"

#include <set>
#include <utility>

#include "game/campaign/map/world_map.h"

namespace {

constexpr int32_t NEIGHBOUR_PARTNERS[4][2] = {{1, 0}, {1, 1}, {0, -1}, {1, -1}};

std::string at(int32_t index, const WORLD_MAP& map) {
  return "(" + std::to_string(index % map.width) + ", " + std::to_string(index / map.width) + ")";
}

bool in_region(const WORLD_MAP& map, int32_t x, int32_t y, int32_t region) {
  return map.tile_inside(x, y) && map.tile(x, y).region == region;
}

}  // namespace

std::vector<std::string> map_invariant_faults(const WORLD_MAP& map) {
  std::vector<std::string> faults;
  const auto fault = [&faults](const std::string& text) { faults.push_back(text); };
  if (!map.has_grids()) {
    fault("no grids");
    return faults;
  }
  const int32_t tile_count = map.width * map.height;
  const int32_t regions = static_cast<int32_t>(map.region_count);

  // Tiles and region lists.
  std::vector<int32_t> listings(static_cast<size_t>(tile_count), 0);
  for (int32_t r = 0; r < regions; ++r) {
    for (int32_t index : map.regions[r].tiles) {
      if (index < 0 || index >= tile_count) {
        fault("region " + std::to_string(r) + " lists tile " + std::to_string(index) + " off the map");
        continue;
      }
      ++listings[static_cast<size_t>(index)];
      if (map.tiles[index].region != r)
        fault("region " + std::to_string(r) + " lists tile " + at(index, map) + " of another region");
    }
    if (map.regions[r].index != r)
      fault("region " + std::to_string(r) + " has index " + std::to_string(map.regions[r].index));
  }
  for (int32_t i = 0; i < tile_count; ++i) {
    const TILE& tile = map.tiles[i];
    if (tile.region < 0 || tile.region >= regions) {
      fault("tile " + at(i, map) + " has region " + std::to_string(tile.region));
      continue;
    }
    if (listings[static_cast<size_t>(i)] != 1)
      fault("tile " + at(i, map) + " listed " + std::to_string(listings[static_cast<size_t>(i)]) + " times");
    if (tile.is_sea() != (map.regions[tile.region].is_sea != 0))
      fault("tile " + at(i, map) + " and its region differ on sea");
  }
  if (!faults.empty()) return faults;

  // Neighbour pairs and the border bits they give.
  std::set<std::pair<int32_t, int32_t>> touching;
  std::vector<uint8_t> bits(static_cast<size_t>(tile_count), 0);
  for (int32_t y = map.height - 1; y >= 0; --y) {
    for (int32_t x = 0; x + 1 < map.width; ++x) {
      const int32_t a = map.tile_index(x, y);
      for (const auto& step : NEIGHBOUR_PARTNERS) {
        if (!map.tile_inside(x + step[0], y + step[1])) continue;
        const int32_t b = map.tile_index(x + step[0], y + step[1]);
        const int32_t ra = map.tiles[a].region;
        const int32_t rb = map.tiles[b].region;
        if (ra == rb) continue;
        touching.insert({ra, rb});
        touching.insert({rb, ra});
        const bool sea_a = map.regions[ra].is_sea != 0;
        const bool sea_b = map.regions[rb].is_sea != 0;
        if (sea_a == sea_b) {
          bits[static_cast<size_t>(a)] |= 1;
          bits[static_cast<size_t>(b)] |= 1;
        } else {
          bits[static_cast<size_t>(sea_a ? b : a)] |= 2;
          bits[static_cast<size_t>(sea_a ? a : b)] |= 4;
        }
      }
    }
  }
  for (int32_t i = 0; i < tile_count; ++i) {
    const TILE& tile = map.tiles[i];
    const uint8_t has =
        static_cast<uint8_t>(tile.region_border | tile.coastal_land << 1 | tile.coastal_sea << 2);
    if (has != bits[static_cast<size_t>(i)])
      fault("tile " + at(i, map) + " border bits " + std::to_string(has) + ", expected " +
            std::to_string(bits[static_cast<size_t>(i)]));
  }
  for (int32_t r = 0; r < regions; ++r) {
    const MAP_REGION& region = map.regions[r];
    std::set<int32_t> recorded;
    for (const REGION_NEIGHBOUR& record : region.neighbours) {
      const std::string which =
          "region " + std::to_string(r) + "'s record of " + std::to_string(record.index);
      if (record.index < 0 || record.index >= regions || record.index == r) {
        fault(which + " is out of range");
        continue;
      }
      if (!recorded.insert(record.index).second) fault(which + " is doubled");
      if (!touching.count({r, record.index})) fault(which + ": the regions do not touch");
      if (record.region != &map.regions[record.index]) fault(which + " links another region");
      for (int32_t index : record.border_tiles) {
        if (index < 0 || index >= tile_count || map.tiles[index].region != r)
          fault(which + " has border tile " + std::to_string(index) + " outside the region");
      }
      const REGION_NEIGHBOUR* back = nullptr;
      for (const REGION_NEIGHBOUR& other : map.regions[record.index].neighbours) {
        if (other.index == r) back = &other;
      }
      if (back == nullptr) {
        fault(which + " has no record back");
      } else if (back->route_cost != record.route_cost || back->indirect != record.indirect) {
        fault(which + ": route cost or indirect differ from the record back");
      }
    }
    for (const auto& pair : touching) {
      if (pair.first == r && !recorded.count(pair.second))
        fault("region " + std::to_string(r) + " touches " + std::to_string(pair.second) +
              " without a record");
    }
  }

  // Settlements, ports, land masses.
  std::set<int32_t> settlement_tiles;
  for (int32_t r = 0; r < regions; ++r) {
    const MAP_REGION& region = map.regions[r];
    const std::string which = "region " + std::to_string(r);
    if (region.settlement_x != 0 || region.settlement_y != 0) {
      if (!in_region(map, region.settlement_x, region.settlement_y, r)) {
        fault(which + "'s settlement lies outside it");
      } else {
        if (map.tile(region.settlement_x, region.settlement_y).settlement_tile == 0)
          fault(which + "'s settlement tile is not marked");
        settlement_tiles.insert(map.tile_index(region.settlement_x, region.settlement_y));
      }
    }
    if ((region.port_x != 0 || region.port_y != 0) && !in_region(map, region.port_x, region.port_y, r))
      fault(which + "'s port lies outside it");
    int32_t masses = 0;
    for (uint32_t m = 0; m < map.land_mass_count; ++m) {
      for (int32_t listed : map.land_masses[m].regions) {
        if (listed != r) continue;
        ++masses;
        if (region.land_mass != &map.land_masses[m])
          fault(which + " is listed in a land mass it does not point to");
      }
    }
    if (masses != (region.is_sea ? 0 : 1)) fault(which + " is in " + std::to_string(masses) + " land masses");
  }
  for (int32_t i = 0; i < tile_count; ++i) {
    if (map.tiles[i].settlement_tile != 0 && !settlement_tiles.count(i))
      fault("tile " + at(i, map) + " is marked a settlement tile of no region");
  }

  // Edge, fertile and coast lists.
  for (int32_t r = 0; r < regions; ++r) {
    const MAP_REGION& region = map.regions[r];
    const std::string which = "region " + std::to_string(r);
    std::vector<int32_t> edge, fertile;
    for (int32_t index : region.tiles) {
      const int32_t x = index % map.width;
      const int32_t y = index / map.width;
      if (x == 0 || y == 0 || x == map.width - 1 || y == map.height - 1) edge.push_back(index);
      if (map.tiles[index].ground_type >= 0 && map.tiles[index].ground_type <= 2) fertile.push_back(index);
    }
    if (std::vector<int32_t>(region.edge_tiles.begin(), region.edge_tiles.end()) != edge)
      fault(which + "'s edge tiles differ");
    if (std::vector<int32_t>(region.fertile_tiles.begin(), region.fertile_tiles.end()) != fertile)
      fault(which + "'s fertile tiles differ");
    for (const COAST_TILE& entry : region.coast_tiles) {
      if (entry.tile < 0 || entry.tile >= tile_count || map.tiles[entry.tile].region != r ||
          map.tiles[entry.tile].coastal_land == 0) {
        fault(which + " lists coast tile " + std::to_string(entry.tile) + " that is not its coastal land");
      } else if (entry.sea_tile < 0 || entry.sea_tile >= tile_count || !map.tiles[entry.sea_tile].is_sea()) {
        fault(which + "'s landing tile " + at(entry.tile, map) + " has no sea tile beside it");
      }
    }
    for (int32_t index : region.coast_end_tiles) {
      if (index < 0 || index >= tile_count || !map.tiles[index].is_sea())
        fault(which + " has a coast end off the sea");
    }
  }
  return faults;
}
