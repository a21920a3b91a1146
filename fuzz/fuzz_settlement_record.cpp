// Fuzz target: the settlement manager's saved record (SETTLEMENT_LIST::read
// with its settlements, buildings, queues and garrison armies), as a load
// reads it after the version block of this program.
//
// At start the target makes the small game folder of
// fuzz_settlement_folder.h (a building tree with a plugin) and registers this
// program's version block as the saved one. The map is 16 x 16 tiles in three regions.
// Each input is one record. A record read is resolved, written, read again
// into a second list and written again: both writes must give the same
// bytes, and every settlement must be on its region with distinct building
// types. Any read outside the input, undefined behaviour or leak is a
// finding.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "fuzz/fuzz_memory_stream.h"
#include "fuzz/fuzz_settlement_folder.h"
#include "game/campaign/map/world_map.h"
#include "game/campaign/settlement/settlement_stand_in.h"
#include "game/campaign/strategy_map/strategy_map_stand_in.h"
#include "game/campaign/world/world.h"
#include "game/util/save_pointer_map.h"
#include "game/util/text/version_registry.h"
#include "zi_dudi/core/output_file.h"
#include "zi_dudi/core/unistring.h"

namespace {

std::vector<uint8_t> file_bytes(const char* path) {
  std::ifstream file(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// This program's version block becomes the saved one.
bool take_version_block() {
  const std::string path = std::filesystem::current_path().string() + "/versions.bin";
  {
    OUTPUT_FILE out(UNISTRING(path.c_str()), false);
    if (!VERSION_REGISTRY::instance().write(out)) return false;
  }
  const std::vector<uint8_t> bytes = file_bytes(path.c_str());
  MEMORY_STREAM stream(bytes.data(), bytes.size());
  return VERSION_REGISTRY::instance().read(stream);
}

bool make_game_folder() {
  return make_settlement_fuzz_folder("/tmp/fuzz_settlement_record_XXXXXX") && take_version_block();
}

void make_map(WORLD_MAP& map) {
  map.set_size(16, 16, 3);
  const char* const names[3] = {"sea", "north", "south"};
  for (int32_t r = 0; r < 3; ++r) map.regions[r].name.assign(names[r]);
  for (int32_t y = 0; y < 16; ++y)
    for (int32_t x = 0; x < 16; ++x) map.set_region_at(x, y, x == 0 ? 0 : x < 8 ? 1 : 2);
}

std::vector<uint8_t> written(const SETTLEMENT_LIST& list) {
  {
    OUTPUT_FILE out(UNISTRING("record.bin"), false);
    if (!list.write(out)) std::abort();
  }
  return file_bytes("record.bin");
}

void check(const SETTLEMENT_LIST& list, const WORLD_MAP& map) {
  for (uint32_t s = 0; s < list.count(); ++s) {
    const SETTLEMENT& settlement = *list.at(s);
    for (uint32_t i = 0; i < settlement.building_count(); ++i) {
      for (uint32_t j = i + 1; j < settlement.building_count(); ++j) {
        if (settlement.get_at(i)->type == settlement.get_at(j)->type) std::abort();
      }
    }
    if (settlement.get_region() >= static_cast<int32_t>(map.region_count)) std::abort();
  }
}

// Forgets the settlements the map, regions and world were given.
void unlink(WORLD& world, WORLD_MAP& map, STRATEGY_MAP& strategy) {
  strategy.displayed.clear();
  for (MAP_REGION& region : map.used_regions()) region.settlement = nullptr;
  world.set_kesh_settlement(nullptr);
  world.set_constantinople_settlement(nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = make_game_folder();
  if (!ready) std::abort();
  if (size > (1u << 20)) return 0;
  WORLD world;
  WORLD_MAP map;
  STRATEGY_MAP strategy;
  make_map(map);
  set_world(&world);
  set_world_map(&map);
  set_strategy_map(&strategy);
  SAVE_POINTER_MAP::create();
  MEMORY_STREAM stream(data, size);
  SETTLEMENT_LIST first;
  if (first.read(stream)) {
    first.resolve_pointers();
    check(first, map);
    const std::vector<uint8_t> bytes = written(first);
    unlink(world, map, strategy);
    SAVE_POINTER_MAP::create();
    MEMORY_STREAM again(bytes.data(), bytes.size());
    SETTLEMENT_LIST second;
    if (!second.read(again)) std::abort();
    second.resolve_pointers();
    if (written(second) != bytes) std::abort();
    unlink(world, map, strategy);
  }
  unlink(world, map, strategy);
  first.clear();
  SAVE_POINTER_MAP::release();
  set_world(nullptr);
  set_world_map(nullptr);
  set_strategy_map(nullptr);
  return 0;
}
