// Fuzz target: the world map's saved record ("WORLD_MAP" with its
// "MAP_REGIONS" records) laid on a fixed rebuilt map.
//
// The first byte chooses the saved versions (modulo 15: "WORLD_MAP" 1 to 3,
// "MAP_REGIONS" 1 to 5); the rest is the record, read by WORLD_MAP::read on
// an 8 x 4 map of three regions with neighbours (built afresh for every
// input). A record it takes gets its roads resolved against an empty
// pointer map and is written back; the map must keep its region count, and
// every devastated tile must lie on the grid. A read outside the input,
// undefined behaviour or a leak is a finding.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "fuzz/fuzz_memory_stream.h"
#include "game/campaign/map/tests/three_region_map.h"
#include "game/campaign/map/world_map.h"
#include "game/util/save_pointer_map.h"
#include "game/util/text/version_registry.h"
#include "zi_dudi/core/output_file.h"

namespace {

void use_saved_versions(uint32_t world_map, uint32_t map_regions) {
  const std::vector<uint8_t> block = map_versions_block(world_map, map_regions);
  MEMORY_STREAM stream(block.data(), block.size());
  if (!VERSION_REGISTRY::instance().read(stream)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static WORLD_MAP map;
  build_three_region_map(map);
  use_saved_versions(1 + data[0] % 3, 1 + data[0] / 3 % 5);
  if (!SAVE_POINTER_MAP::create()) return 0;
  MEMORY_STREAM stream(data + 1, size - 1);
  if (map.read(stream)) {
    map.resolve_saved_roads();
    if (map.region_count != 3) std::abort();
    for (const MAP_REGION& region : map.used_regions()) {
      for (int32_t tile : region.devastated_tiles) {
        if (tile < 0 || tile >= map.width * map.height) std::abort();
      }
    }
    OUTPUT_FILE out;
    map.write(out);
  }
  SAVE_POINTER_MAP::release();
  return 0;
}
