// Fuzz target: the regions picture on a fixed terrain through the whole
// region analysis (correction, assignment, neighbours, land masses, sea
// connections, coast ends, coast checks) and the coastal chains.
//
// The terrain is a 16 x 12 map painted once at start (a sea border, two
// land masses, a lake, hills). The input is the regions picture, 16 x 12
// pixels, top row first: with the first byte even, one byte a pixel picks
// from a palette (two sea blues, four land colours, the settlement and the
// port dot); with it odd, three bytes a pixel are blue, green and red as
// they stand. Missing pixels are sea. The picture goes through a file and
// WORLD_MAP::build_regions like the build's. A read outside a buffer,
// undefined behaviour or a leak is a finding; so is a tile whose region is
// outside the regions, a tile listed by no region or by two, a neighbour
// record without its partner's record, or a land mass, chain or sea
// connection naming a region that is not there.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/fuzz_terrain_files.h"
#include "game/campaign/map/world_map.h"
#include "game/campaign/strategy_map/strategy_map_stand_in.h"
#include "game/campaign/world/climates.h"
#include "game/util/text/data_error.h"
#include "tools/map_painter/map_painter.h"
#include "zi_dudi/core/output_file.h"
#include "zi_dudi/display/tga_file.h"

namespace {

constexpr int32_t WIDTH = 16;
constexpr int32_t HEIGHT = 12;

const char* const TERRAIN = R"(width 16
height 12
climate c 10 20 30
layer heights
~~~~~~~~~~~~~~~~
~22222222~~~~~~~
~23333332~~333~~
~23444432~~343~~
~2344~~32~~333~~
~2344~~32~~~~~~~
~23333332~~~~~~~
~22222222~~~~~~~
~~~~~~~~~~~333~~
~~~~~~~~~~~333~~
~~~~~~~~~~~~~~~~
~~~~~~~~~~~~~~~~
end
layer ground_types
ssssssssssssssss
sLLLLLLLLsssssss
sLMMMMMLLsshhhss
sLMhhhMLLsshFhss
sLMhhssMLssffhss
sLMhhssMLsssssss
sLMMMMMMLsssssss
sLLLLLLLLsssssss
ssssssssssshhhss
ssssssssssshhhss
ssssssssssssssss
ssssssssssssssss
end
layer climates
cccccccccccccccc
cccccccccccccccc
cccccccccccccccc
cccccccccccccccc
cccccccccccccccc
cccccccccccccccc
cccccccccccccccc
cccccccccccccccc
cccccccccccccccc
cccccccccccccccc
cccccccccccccccc
cccccccccccccccc
end
)";

// Blue, green, red.
constexpr uint8_t PALETTE[8][3] = {{200, 140, 41}, {100, 140, 41}, {40, 40, 200},   {200, 40, 40},
                                   {40, 160, 40},  {40, 160, 160}, {255, 255, 255}, {0, 0, 0}};

std::string folder_path() {
  static const std::string folder = [] {
    char name[] = "/tmp/fuzz_map_regions_XXXXXX";
    return std::string(mkdtemp(name) ? name : "/tmp");
  }();
  return folder;
}

// The painted terrain's files; the working folder becomes the temporary
// folder, so the step's "logs/" picture lands there.
TERRAIN_FILES make_terrain() {
  MAP_PAINTING painting;
  std::string error;
  if (!map_painting_parse(TERRAIN, painting, error) || !map_painting_write(painting, folder_path(), error))
    std::abort();
  if (chdir(folder_path().c_str()) != 0) std::abort();
  return fuzz_terrain_files(folder_path());
}

const CLIMATE_DB& climate_table() {
  static CLIMATE_DB table;
  static const bool loaded = [] {
    const std::string text = "climates\n{\n\tmild\n}\nclimate mild\n{\n\tcolour 10 20 30\n\theat 1\n}\n";
    return table.load_text(text.data(), static_cast<uint32_t>(text.size()));
  }();
  (void)loaded;
  return table;
}

void write_regions_picture(const uint8_t* data, size_t size) {
  IMAGE* image = create_image(WIDTH, HEIGHT, PIXEL_FORMAT_888);
  const bool raw = size > 0 && (data[0] & 1) != 0;
  size_t at = size > 0 ? 1 : 0;
  for (int32_t row = 0; row < HEIGHT; ++row) {
    for (int32_t column = 0; column < WIDTH; ++column) {
      uint8_t pixel[3] = {PALETTE[0][0], PALETTE[0][1], PALETTE[0][2]};
      if (raw && at + 3 <= size) {
        for (int32_t k = 0; k < 3; ++k) pixel[k] = data[at + k];
        at += 3;
      } else if (!raw && at < size) {
        for (int32_t k = 0; k < 3; ++k) pixel[k] = PALETTE[data[at] % 8][k];
        at += 1;
      }
      image->set_pixel(column, row, COLOUR{pixel[0], pixel[1], pixel[2], 255});
    }
  }
  image->save_tga(u"fuzz_regions.tga", PIXEL_FORMAT_888);
  destroy_image(image);
}

void check(const WORLD_MAP& map) {
  const uint32_t count = map.region_count;
  if (count > MAP_MAX_REGIONS || map.land_mass_count > MAP_MAX_LAND_MASSES) std::abort();
  auto known = [count](int32_t region) { return region >= 0 && static_cast<uint32_t>(region) < count; };
  std::vector<int32_t> listed(static_cast<size_t>(map.width * map.height), 0);
  for (uint32_t i = 0; i < count; ++i) {
    const MAP_REGION& region = map.regions[i];
    for (int32_t tile : region.tiles) {
      if (tile < 0 || tile >= map.width * map.height || map.tiles[tile].region != static_cast<int32_t>(i))
        std::abort();
      ++listed[static_cast<size_t>(tile)];
    }
    for (const REGION_NEIGHBOUR& neighbour : region.neighbours) {
      if (!known(neighbour.index) || neighbour.index == static_cast<int32_t>(i)) std::abort();
      bool back = false;
      for (const REGION_NEIGHBOUR& other : map.regions[neighbour.index].neighbours)
        back = back || other.index == static_cast<int32_t>(i);
      if (!back) std::abort();
    }
    for (const SEA_CONNECTION& connection : region.sea_connections) {
      if (!known(connection.region) || !known(connection.sea_region)) std::abort();
    }
  }
  for (int32_t times : listed) {
    if (times != 1) std::abort();
  }
  for (uint32_t i = 0; i < map.land_mass_count; ++i) {
    for (int32_t region : map.land_masses[i].regions) {
      if (!known(region) || map.regions[region].is_sea) std::abort();
    }
  }
  for (const COASTAL_CHAIN& chain : map.coastal_chains) {
    if (!known(chain.sea_region)) std::abort();
    for (int32_t region : chain.regions) {
      if (!known(region)) std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const TERRAIN_FILES terrain = make_terrain();
  static WORLD_MAP map;  // one map and strategy map for every run: the block trace stays short
  static STRATEGY_MAP strategy;
  set_world_map(&map);
  set_strategy_map(&strategy);
  write_regions_picture(data, size);

  map.clear();
  map.climates = &climate_table();
  data_error_reset();
  if (!map.build_terrain_from_files(terrain)) std::abort();
  map.build_regions(UNISTRING("fuzz_regions.tga"));
  // The rest of the build's region work, then the checks; unknown land
  // colours are data errors that change nothing here.
  for (uint32_t i = 0; i < map.region_count; ++i) map.regions[i].filter_landing_tiles();
  map.find_midpoint_tiles();
  map.build_coastal_chains();
  check(map);
  set_world_map(nullptr);
  set_strategy_map(nullptr);
  data_error_reset();
  return 0;
}
