// Fuzz target: the map cache reader on an arbitrary "map.rwm".
//
// The input is written to a file and read by WORLD_MAP::read_map_cache into
// a cleared map. A file the reader takes is written again and read back,
// which must give the same map. A file it refuses leaves a partly filled
// map: cleared, the map then reads the cache of a fixed 5 x 3 map (three
// regions, neighbours, a sea connection, a land mass, a chain and a
// volcano, made once at start), and must come out as that map. A read
// outside a buffer, undefined behaviour or a leak is a finding; so is any
// difference from the fixed map after a refused file.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/campaign/map/tests/map_dump.h"
#include "game/campaign/map/world_map.h"

namespace {

std::string folder_path() {
  static const std::string folder = [] {
    char name[] = "/tmp/fuzz_map_cache_XXXXXX";
    return std::string(mkdtemp(name) ? name : "/tmp");
  }();
  return folder;
}

UNISTRING path_of(const char* name) { return UNISTRING((folder_path() + "/" + name).c_str()); }

void fill_fixed_map(WORLD_MAP& map) {
  map.set_size(5, 3, 3);
  for (int32_t y = 0; y < 3; ++y) {
    for (int32_t x = 0; x < 5; ++x) {
      TILE& tile = map.tile(x, y);
      tile.region = x < 2 ? 0 : x < 4 ? 1 : 2;
      tile.ground_type = x == 4 ? 12 : x;
      tile.chokepoint_value = x * y;
      tile.coast_code = x == 3 ? 2 : 0;
      tile.region_border = x == 1 || x == 2;
    }
  }
  for (int32_t i = 0; i < map.sub_tile_columns() * map.sub_tile_rows(); ++i)
    map.sub_tiles[i].seed = uint16_t(17 * i);
  for (int32_t i = 0; i < map.vertex_columns() * map.vertex_rows(); ++i)
    map.vertices[i].height = float(i) - 20.0f;
  map.list_region_tiles();
  const char* names[3] = {"north", "south", "the sea"};
  for (int32_t r = 0; r < 3; ++r) {
    map.regions[r].name.assign(names[r]);
    map.regions[r].is_sea = r == 2;
    map.regions[r].settlement_x = 2 * r;
    map.regions[r].settlement_y = 1;
  }
  for (auto [from, to] : {std::pair{0, 1}, std::pair{1, 0}, std::pair{1, 2}, std::pair{2, 1}}) {
    REGION_NEIGHBOUR& neighbour = map.regions[from].neighbours.append();
    neighbour.index = to;
    neighbour.region = &map.regions[to];
    neighbour.route_cost = to == 2 || from == 2 ? 2000.0f : 6.0f;
    neighbour.border_tiles.append(map.tile_index(from < to ? 1 : 2, 1));
  }
  SEA_CONNECTION& connection = map.regions[1].sea_connections.append();
  connection.region = 0;
  connection.coastal_tiles.append(COASTAL_TILE_COST{5, 1.5f});
  map.regions[1].coast_tiles.append(COAST_TILE{8, 0.5f, 9});
  map.land_mass_count = 1;
  map.land_masses[0].id = 0;
  map.land_masses[0].regions.append(0);
  map.land_masses[0].regions.append(1);
  map.regions[0].land_mass = map.regions[1].land_mass = &map.land_masses[0];
  COASTAL_CHAIN& chain = map.coastal_chains.append();
  chain.sea_region = 2;
  chain.regions.append(1);
  map.volcanoes.append(Point{1, 1});
}

void write_file(const char* name, const uint8_t* data, size_t size) {
  FILE* file = std::fopen((folder_path() + "/" + name).c_str(), "wb");
  if (file == nullptr) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
  std::fclose(file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string fixed_dump = [] {
    WORLD_MAP fixed;
    fill_fixed_map(fixed);
    if (!fixed.write_map_cache(path_of("fixed.rwm"))) std::abort();
    return map_dump(fixed);
  }();
  static WORLD_MAP map;
  write_file("map.rwm", data, size);
  map.clear();
  if (map.read_map_cache(path_of("map.rwm"))) {
    const std::string read = map_dump(map);
    if (!map.write_map_cache(path_of("again.rwm"))) std::abort();
    map.clear();
    if (!map.read_map_cache(path_of("again.rwm")) || map_dump(map) != read) std::abort();
    return 0;
  }
  map.clear();
  if (!map.read_map_cache(path_of("fixed.rwm")) || map_dump(map) != fixed_dump) std::abort();
  return 0;
}
