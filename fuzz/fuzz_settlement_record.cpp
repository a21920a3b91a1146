// Fuzz target: the settlement manager's saved record (SETTLEMENT_LIST::read
// with its settlements, buildings, queues and garrison armies), as a load
// reads it after the version block of this program.
//
// At start the target makes a small game folder (building_game_folder.h),
// reads a fixed building tree with a plugin and registers this program's
// version block as the saved one. The map is 16 x 16 tiles in three regions.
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
#include "game/campaign/map/world_map_stand_in.h"
#include "game/campaign/settlement/settlement_stand_in.h"
#include "game/campaign/strategy_map/strategy_map_stand_in.h"
#include "game/campaign/world/world.h"
#include "game/db/campaign/building_db.h"
#include "game/db/campaign/tests/building_game_folder.h"
#include "game/db/units/settlement_plan_db.h"
#include "game/db/units/tests/support/unit_fixture.h"
#include "game/util/save_pointer_map.h"
#include "game/util/text/script_reader.h"
#include "game/util/text/version_registry.h"
#include "zi_dudi/core/output_file.h"
#include "zi_dudi/core/unistring.h"

namespace {

const char UI_BUILDINGS[] = "lookup_variants\n{\n}\n";
const char BUILDINGS[] =
    "building core_building\n{\nlevels a b\n{\na\n{\ncapability\n{\n}\nconstruction 1\ncost 1\n"
    "settlement_min village\nupgrades\n{\nb\n}\n}\nb\n{\ncapability\n{\n}\n"
    "construction 1\ncost 1\nsettlement_min town\nupgrades\n{\n}\n}\n}\n}\n"
    "building defenses\n{\nlevels c\n{\nc\n{\ncapability\n{\n}\nconstruction 1\ncost 1\nsettlement_min "
    "village\nupgrades\n{\n}\n}\n}\nplugins p\n{\np\n{\nlevels a b\n{\na\n{\nbuilding_min c\nconstruction 1\n"
    "cost 1\nsettlement_min village\nupgrades\n{\nb\n}\n}\nb\n{\nbuilding_min c\nconstruction 1\ncost 1\n"
    "settlement_min village\nupgrades\n{\n}\n}\n}\n}\n}\n}\n";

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
  if (!make_building_game_folder("/tmp/fuzz_settlement_record_XXXXXX", {"a", "b", "c"})) return false;
  SCRIPT_READER ui(UNISTRING("descr_ui_buildings.txt"), UI_BUILDINGS, sizeof(UI_BUILDINGS) - 1);
  SCRIPT_READER buildings(UNISTRING("export_descr_buildings.txt"), BUILDINGS, sizeof(BUILDINGS) - 1);
  if (!building_db().load_from(ui, buildings)) return false;
  const char* plans[] = {"plan"};
  SETTLEMENT_PLAN_DB::set_plan_set_names(plans, 1);
  const char* units[] = {"spearmen", "archers"};
  return load_unit_fixture(units, 2) && take_version_block();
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
    if (settlement.get_region() >= map.region_count()) std::abort();
  }
}

// Forgets the settlements the map, regions and world were given.
void unlink(WORLD& world, WORLD_MAP& map, STRATEGY_MAP& strategy) {
  strategy.displayed.clear();
  for (MAP_REGION& region : map.regions) region.settlement = nullptr;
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
