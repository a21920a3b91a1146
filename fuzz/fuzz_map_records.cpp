// Fuzz target: the saved records of the campaign map side read from a save's
// bytes, on the 40 x 10 block map with its strategy map and two cultures.
// The first byte chooses the reader (modulo 9):
//   0 forts, 1 ports, 2 watchtowers (the world's lists), 3 resources,
//   4 landmarks, 5 a fog-of-war table, 6 the strategy map then its roads,
//   7 the world map's regions, 8 the map identity then the battle sites.
// Whatever a read made is resolved against an empty pointer map (every link
// misses), written back and freed. Checks every object made stands on the
// map or nowhere. Any read outside the input, undefined behaviour or leak is
// a finding.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz/fuzz_block_map.h"
#include "fuzz/fuzz_memory_stream.h"
#include "game/campaign/map/battle_site_marker.h"
#include "game/campaign/map/map_identity.h"
#include "game/campaign/map/world_map.h"
#include "game/campaign/strategy_map/map_features.h"
#include "game/campaign/strategy_map/strategy_map_stand_in.h"
#include "game/db/campaign/culture_db.h"
#include "game/util/save_pointer_map.h"
#include "game/util/text/version_registry.h"
#include "zi_dudi/core/output_file.h"

namespace {

// The saved versions a save of this program holds for the map records.
void use_saved_versions() {
  static bool done = false;
  if (done) return;
  done = true;
  const char* keys[] = {"FORT_MANAGER", "FORT", "PORT_MANAGER", "PORT", "WATCHTOWER_MANAGER", "WATCHTOWER",
                        "RESOURCE_MANAGER", "RESOURCE", "LANDMARK_MANAGER", "FOG_OF_WAR_TABLE", "STRATEGY_MAP",
                        "ROAD_MANAGER", "WORLD_MAP", "MAP_REGIONS", "WORLD_MAP_PARAMETERS",
                        "FAMOUS_BATTLE_SITE_MANAGER"};
  VERSION_REGISTRY& registry = VERSION_REGISTRY::instance();
  std::vector<uint8_t> block;
  auto put_u32 = [&](uint32_t value) {
    for (int i = 0; i < 4; ++i) block.push_back(static_cast<uint8_t>(value >> (8 * i)));
  };
  uint32_t longest = 0;
  for (const char* key : keys) longest = std::max(longest, static_cast<uint32_t>(std::strlen(key)));
  put_u32(longest);
  put_u32(sizeof(keys) / sizeof(keys[0]));
  for (const char* key : keys) {
    block.insert(block.end(), key, key + std::strlen(key) + 1);
    put_u32(static_cast<uint32_t>(registry.current_version(key)));
  }
  MEMORY_STREAM stream(block.data(), block.size());
  if (!registry.read(stream)) std::abort();
}

void check_placed(const STRATEGY_MAP_OBJECT& object, const WORLD_MAP& map) {
  const bool nowhere = object.tile_x == -1 && object.tile_y == -1;
  if (!nowhere && !map.tile_inside(object.tile_x, object.tile_y)) std::abort();
}

template <class OBJECT>
void check_and_free(std::vector<OBJECT*>& list, const WORLD_MAP& map) {
  for (OBJECT* object : list) {
    check_placed(*object, map);
    delete object;
  }
  list.clear();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  WORLD_MAP& map = fuzz_block_map();
  static STRATEGY_MAP strategy;
  static RESOURCE_MANAGER resources;
  static LANDMARK_MANAGER landmarks;
  set_world_map(&map);
  set_strategy_map(&strategy);
  set_resource_manager(&resources);
  if (culture_db().count() == 0) {
    const char* const cultures[] = {"roman", "barbarian"};
    culture_db().set_culture_names(cultures, 2);
  }
  use_saved_versions();
  if (!SAVE_POINTER_MAP::create()) return 0;
  MEMORY_STREAM stream(data + 1, size - 1);
  OUTPUT_FILE out;
  std::vector<FORT*> forts;
  std::vector<PORT*> ports;
  std::vector<WATCHTOWER*> towers;
  switch (data[0] % 9) {
    case 0:
      if (read_fort_list(stream, forts) && resolve_fort_pointers(forts, true)) write_fort_list(out, forts);
      break;
    case 1:
      // Every port's settlement link misses, so the ports with one go.
      if (read_port_list(stream, ports)) {
        resolve_port_pointers(ports, true);
        write_port_list(out, ports);
      }
      break;
    case 2:
      if (read_watchtower_list(stream, towers)) {
        resolve_watchtower_pointers(towers);
        write_watchtower_list(out, towers);
      }
      break;
    case 3:
      if (resources.read(stream)) resources.write(out);
      for (const RESOURCE* resource : resources.resources()) check_placed(*resource, map);
      break;
    case 4:
      if (landmarks.read(stream)) landmarks.write(out);
      for (const LANDMARK* landmark : landmarks.landmarks()) check_placed(*landmark, map);
      break;
    case 5: {
      FOG_OF_WAR_TABLE fog;
      if (fog.read(stream)) fog.write(out);
      break;
    }
    case 6:
      if (strategy.read(stream) && strategy.read_roads(stream)) {
        strategy.resolve_pointers();
        strategy.write(out);
        strategy.write_roads(out);
      }
      break;
    case 7:
      if (map.read(stream)) {
        map.resolve_saved_roads();
        map.write(out);
      }
      break;
    default: {
      MAP_IDENTITY identity;
      if (identity.read_parameters(stream) && famous_battle_sites().read(stream)) {
        identity.write_parameters(out);
        famous_battle_sites().write(out);
      }
      famous_battle_sites().clear();
      break;
    }
  }
  check_and_free(forts, map);
  check_and_free(ports, map);
  check_and_free(towers, map);
  resources.clear();
  landmarks.clear();
  strategy.reset_state();
  SAVE_POINTER_MAP::release();
  return 0;
}
