// Helper of the settlement fuzz targets: the small game folder of
// building_game_folder.h (made the working folder) with a fixed building
// tree read into the building database: a core of two levels (the second
// for keshan factions), defenses with a plugin of two levels and a port
// strand of three; one settlement plan set "plan" and the unit types
// "spearmen" and "archers". False when any part does not read.
#pragma once

#include "game/db/campaign/building_db.h"
#include "game/db/campaign/tests/building_game_folder.h"
#include "game/db/units/settlement_plan_db.h"
#include "game/db/units/tests/support/unit_fixture.h"
#include "game/util/text/script_reader.h"
#include "zi_dudi/core/unistring.h"

inline bool make_settlement_fuzz_folder(const char* name_template) {
  static const char UI_BUILDINGS[] = "lookup_variants\n{\n}\n";
  static const char BUILDINGS[] =
      "building core_building\n{\nlevels a b\n{\na\n{\ncapability\n{\n}\nconstruction 1\ncost 1\n"
      "settlement_min village\nupgrades\n{\nb\n}\n}\nb requires factions { keshan, }\n{\ncapability\n{\n}\n"
      "construction 1\ncost 1\nsettlement_min town\nupgrades\n{\n}\n}\n}\n}\n"
      "building defenses\n{\nlevels c\n{\nc\n{\ncapability\n{\n}\nconstruction 1\ncost 1\nsettlement_min "
      "village\n"
      "upgrades\n{\n}\n}\n}\nplugins p\n{\np\n{\nlevels a b\n{\na\n{\nbuilding_min c\nconstruction 1\ncost 1\n"
      "settlement_min village\nupgrades\n{\nb\n}\n}\nb\n{\nbuilding_min c\nconstruction 1\ncost 1\n"
      "settlement_min village\nupgrades\n{\n}\n}\n}\n}\n}\n}\n"
      "building port_buildings\n{\nlevels a b c\n{\na\n{\ncapability\n{\n}\nconstruction 1\ncost "
      "1\nsettlement_min "
      "village\nupgrades\n{\nb\n}\n}\nb\n{\ncapability\n{\n}\nconstruction 1\ncost 1\nsettlement_min village\n"
      "upgrades\n{\nc\n}\n}\nc\n{\ncapability\n{\n}\nconstruction 1\ncost 1\nsettlement_min "
      "village\nupgrades\n{\n}\n"
      "}\n}\n}\n";
  if (!make_building_game_folder(name_template, {"a", "b", "c"})) return false;
  SCRIPT_READER ui(UNISTRING("descr_ui_buildings.txt"), UI_BUILDINGS, sizeof(UI_BUILDINGS) - 1);
  SCRIPT_READER buildings(UNISTRING("export_descr_buildings.txt"), BUILDINGS, sizeof(BUILDINGS) - 1);
  if (!building_db().load_from(ui, buildings)) return false;
  const char* plans[] = {"plan"};
  SETTLEMENT_PLAN_DB::set_plan_set_names(plans, 1);
  const char* units[] = {"spearmen", "archers"};
  return load_unit_fixture(units, 2);
}
