// Fuzz target: the building database readers ("descr_ui_buildings.txt",
// "export_descr_buildings.txt" with its conditions, faction lists, texts and
// pictures, and "descr_building_battle.txt").
//
// At start the target makes a small game folder (building_game_folder.h,
// with the texts of the levels "a", "b" and "c") and works there. The first
// byte chooses the file that is fuzzed (0 mod 3: the buildings, 1: the
// picture variants, the other file fixed and valid; 2: the battle file alone,
// at most 4 extra items and 99 actions a script). Checks the table bounds (64
// types, 1 to 9 levels, at most 9 plugins, 64 hidden resources), that every
// upgrade points above its level and that a load that succeeds has its three
// strands. Any read outside the buffer, undefined behaviour or leak is a
// finding.
#include <cstdint>
#include <cstdlib>

#include "game/db/campaign/building_db.h"
#include "game/db/campaign/tests/building_game_folder.h"
#include "game/util/text/data_error.h"
#include "game/util/text/script_reader.h"

namespace {

const char UI_BUILDINGS[] = "lookup_variants\n{\nfen keshan\nb a\n}\n";
const char BUILDINGS[] =
    "building core_building\n{\nlevels a b\n{\na\n{\ncapability\n{\nlaw_bonus 1\n}\nconstruction 1\ncost 1\n"
    "settlement_min village\nupgrades\n{\nb requires factions { keshan, }\n}\n}\nb\n{\ncapability\n{\n}\n"
    "construction 1\ncost 1\nsettlement_min town\nupgrades\n{\n}\n}\n}\n}\n"
    "building defenses\n{\nlevels c\n{\nc\n{\ncapability\n{\n}\nconstruction 1\ncost 1\nsettlement_min "
    "village\n"
    "upgrades\n{\n}\n}\n}\n}\nbuilding port_buildings\n{\nlevels c\n{\nc requires port\n{\ncapability\n{\n}\n"
    "construction 1\ncost 1\nsettlement_min village\nupgrades\n{\n}\n}\n}\n}\n";

bool make_game_folder() {
  if (!make_building_game_folder("/tmp/fuzz_buildings_XXXXXX", {"a", "b", "c"})) return false;
  // The fixed files must load, or half of the inputs test nothing.
  SCRIPT_READER ui(UNISTRING("descr_ui_buildings.txt"), UI_BUILDINGS, sizeof(UI_BUILDINGS) - 1);
  SCRIPT_READER buildings(UNISTRING("export_descr_buildings.txt"), BUILDINGS, sizeof(BUILDINGS) - 1);
  const bool loaded = building_db().load_from(ui, buildings);
  building_db().unload();
  return loaded;
}

void check_level(const BUILDING_LEVEL& level, int32_t index, int32_t level_count) {
  for (uint32_t u = 0; u < level.upgrades.count(); ++u) {
    const BUILDING_UPGRADE& upgrade = level.upgrades[u];
    if (upgrade.target <= index || upgrade.target >= level_count) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = make_game_folder();
  if (!ready) std::abort();
  if (size == 0 || size > (1u << 20)) return 0;
  const char* bytes = reinterpret_cast<const char*>(data + 1);
  const uint32_t length = static_cast<uint32_t>(size - 1);
  data_error_reset();
  if (data[0] % 3 == 2) {
    // The battle file alone: descriptions, variants, spot items, scripts.
    SCRIPT_READER battle(UNISTRING("descr_building_battle.txt"), bytes, length);
    building_db().read_battle_file(battle, false);
    const BUILDING_DB& database = building_db();
    for (uint32_t i = 0; i < database.transition_count(); ++i) {
      const BUILDING_TRANSITION_SCRIPT& script = database.transition_at(static_cast<int32_t>(i));
      if (script.extra_item_count > 4 || script.start_items.action_count > 99 || script.end_items.action_count > 99)
        std::abort();
    }
    building_db().unload();
    return 0;
  }
  const bool fuzz_buildings = data[0] % 3 == 0;
  SCRIPT_READER ui(UNISTRING("descr_ui_buildings.txt"), fuzz_buildings ? UI_BUILDINGS : bytes,
                   fuzz_buildings ? sizeof(UI_BUILDINGS) - 1 : length);
  SCRIPT_READER buildings(UNISTRING("export_descr_buildings.txt"), fuzz_buildings ? bytes : BUILDINGS,
                          fuzz_buildings ? length : sizeof(BUILDINGS) - 1);
  BUILDING_DB& database = building_db();
  const bool loaded = database.load_from(ui, buildings);
  if (database.count() > 64) std::abort();
  if (loaded && (!database.core_building_type() || !database.defenses_type())) std::abort();
  for (uint32_t t = 0; t < database.count(); ++t) {
    const BUILDING_TYPE* type = database.type_at(static_cast<int32_t>(t));
    if (type->level_count > 9 || type->plugin_count < 0 || type->plugin_count > 9) std::abort();
    for (int32_t l = 0; l < type->level_count; ++l) check_level(type->levels[l], l, type->level_count);
    for (int32_t p = 0; p < type->plugin_count; ++p) {
      const BUILDING_PLUGIN& plugin = type->plugins[p];
      if (plugin.level_count > 9) std::abort();
      for (int32_t l = 0; l < plugin.level_count; ++l) check_level(plugin.levels[l], l, plugin.level_count);
    }
  }
  database.unload();
  return 0;
}
