// Test helper: campaign descriptions for tests that build a world. A
// description is written below the working folder as
// "descriptions/<name>/descr_strat.txt" (so its "unlocked.txt" lies there
// too); the map folder and the win conditions stay the sample campaign's.
// give_slot_description makes the least description of a set-up's used
// slots: each slot's faction playable, the set-up's dates, one faction
// section per used slot in slot order (the slave faction is added by the
// read after them). TEST_REBEL_TYPES gives the rebel database, for the
// time a test holds it, the sample regions' rebel type "brigands" (with a
// unit type of that name and the sample mercenaries' unit types when the
// unit table lacks it) and reads the
// sample buildings (their hidden resources), so that the world map's build
// reads the sample's regions cleanly.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "game/campaign/world/world.h"
#include "game/db/campaign/building_db.h"
#include "game/db/campaign/rebel_faction_db.h"
#include "game/db/campaign/tests/unit_type_fixture.h"
#include "game/util/text/script_reader.h"
#include "game/util/enums/enum_names.h"
#include "zi_dudi/core/unistring.h"

inline const char TEST_WIN_CONDITIONS_PATH[] = "data/world/maps/campaign/imperial_campaign/descr_win_conditions.txt";

// The description's path; the file holds text as given.
inline UNISTRING write_test_description(const std::string& name, const std::string& text) {
  const std::filesystem::path folder = std::filesystem::path("descriptions") / name;
  std::filesystem::create_directories(folder);
  const std::filesystem::path file = folder / "descr_strat.txt";
  std::ofstream(file, std::ios::binary) << text;
  return UNISTRING(file.generic_string().c_str());
}

// The set-up reads the description at path on the sample campaign's map.
inline void use_test_description(WORLD_SETUP& setup, const UNISTRING& path) {
  setup.map_name = UNISTRING("imperial_campaign");
  setup.description_path = path;
  setup.win_conditions_path = UNISTRING(TEST_WIN_CONDITIONS_PATH);
}

inline std::string test_date_line(const char* keyword, int32_t year, int32_t season) {
  return std::string(keyword) + " " + std::to_string(year) + (season == 2 ? " summer\n" : " winter\n");
}

// The slot description's dates: 2 BC summer to 48 AD winter.
inline void give_slot_description(WORLD_SETUP& setup, const std::string& name = "slots") {
  std::string lists = "campaign\nplayable\n";
  std::string sections;
  for (const WORLD_SETUP_SLOT& slot : setup.slots) {
    if (slot.used == 0) continue;
    const char* id = faction_name_from_index(static_cast<uint32_t>(slot.faction));
    lists += std::string("\t") + id + "\n";
    sections += std::string("faction\t") + id + ", balanced tarvel\n";
  }
  lists += "end\nnonplayable\nend\n";
  const std::string text = lists + test_date_line("start_date", -2, 2) +
                           test_date_line("end_date", 48, 0) + sections;
  use_test_description(setup, write_test_description(name, text));
}

struct TEST_REBEL_TYPES {
  TEST_REBEL_TYPES() {
    static const char text[] =
        "rebel_type\tbrigands\ncategory\tbrigands\nchance\t10\ndescription\tbrigands_descr\nunit\trebel brigands\n";
    if (unit_db().find_index(HASHED_STRING("rebel brigands")) < 0) {
      load_unit_type_fixture({{"rebel brigands", "infantry", "slave"},
                              {"merc_spearmen", "infantry", "all"},
                              {"merc_archers", "infantry", "all"},
                              {"merc_slingers", "infantry", "all"}});
      units_loaded = true;
    }
    SCRIPT_READER reader(UNISTRING("descr_rebel_factions.txt"), text, sizeof(text) - 1);
    rebel_faction_db().unload();
    rebel_faction_db().read(reader);
    if (building_db().count() == 0) building_db().load();
  }
  ~TEST_REBEL_TYPES() {
    rebel_faction_db().unload();
    if (units_loaded) unload_unit_type_fixture();
  }
  TEST_REBEL_TYPES(const TEST_REBEL_TYPES&) = delete;
  TEST_REBEL_TYPES& operator=(const TEST_REBEL_TYPES&) = delete;

  bool units_loaded = false;
};
