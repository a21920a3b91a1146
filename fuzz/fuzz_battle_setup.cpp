// Fuzz target: the battle set-up section of a battle description.
//
// The world is built once from the sample battle ("test_field") in a private
// copy of the sample's data folder, with the databases and the campaign and
// battle blocks made for the run, and a settlement is added on the tile
// (30, 6) for the settlement locations. The first byte of the input chooses
// the script kind (even: battle description 1, odd: prologue battle 3); the
// rest is the section, read by WORLD::read_battle_setup from its first line.
// Checks after every read: each deployed unit's index lies within its army,
// each deployment area has points, and each alliance entry's army is one the
// battle was given. The world's volcano and ford lists are emptied for the
// next input. Any read outside the buffer, undefined behaviour or leak is a
// finding.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "game/battle/core/battle.h"
#include "game/campaign/settlement/settlement_stand_in.h"
#include "game/campaign/world/world.h"
#include "game/util/text/data_error.h"
#include "game/util/text/script_reader.h"
#include "fuzz/fuzz_sample_game.h"

namespace {

void build_sample_battle() {
  static bool built = false;
  if (built) return;
  built = true;
  static char folder[] = "/tmp/fuzz_battle_setup_XXXXXX";
  const WORLD_SETUP setup = fuzz_sample_game(folder, "test_field", true, 0);
  if (!get_world()->read_description(setup)) std::abort();
  SETTLEMENT* settlement = new SETTLEMENT();
  settlement->name.assign("Fenwick");
  settlement->tile_x = 30;
  settlement->tile_y = 6;
  get_world()->settlements.add(settlement);
}

bool given_army(const BATTLE_SETUP_RECORD& record, const ARMY* army) {
  if (std::find(record.armies.begin(), record.armies.end(), army) != record.armies.end()) return true;
  return std::any_of(record.reinforcements.begin(), record.reinforcements.end(),
                     [army](const BATTLE_REINFORCEMENT& entry) { return entry.army == army; });
}

void check_record(const BATTLE_SETUP_RECORD& record) {
  for (const BATTLE_DEPLOYED_UNIT& unit : record.deployed_units) {
    if (unit.army == nullptr || unit.unit_index < 0 || static_cast<uint32_t>(unit.unit_index) >= unit.army->unit_count)
      std::abort();
  }
  for (const BATTLE_DEPLOYMENT_AREA& area : record.deployment_areas) {
    if (area.points.empty()) std::abort();
  }
  for (const BATTLE_SETUP_ALLIANCE& alliance : record.alliances) {
    for (const BATTLE_ARMY_ENTRY& entry : alliance.entries) {
      if (!given_army(record, entry.army)) std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > (1u << 16)) return 0;
  build_sample_battle();
  WORLD& world = *get_world();
  const int32_t kind = (data[0] & 1) != 0 ? 3 : 1;
  SCRIPT_READER reader(UNISTRING("descr_battle.txt"), reinterpret_cast<const char*>(data + 1),
                       static_cast<uint32_t>(size - 1));
  data_error_reset();
  world.read_battle_setup(reader, kind, nullptr);
  check_record(get_battle()->setup_record);
  world.volcanoes.clear();
  world.fords.clear();
  return 0;
}
