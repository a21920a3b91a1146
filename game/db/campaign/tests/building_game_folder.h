// Helper of the building fuzz target and benchmark: a small game folder in a
// fresh temporary folder, made the working folder. It holds two cultures
// (keshan up to large_town, fen up to town), four factions (red and blue of
// keshan, green and slave of fen), the generic construction picture, a
// battle file with only the default transition script, and a
// building text table with the four generic texts and, for every level name
// given, its name, "_desc" and "_desc_short" keys. The cultures and factions
// are read into their databases and the string tables loaded. False when the
// folder cannot be made or a table does not read.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>

#include "game/db/campaign/culture_db.h"
#include "game/db/campaign/faction_db.h"
#include "game/front_end/shared_text.h"
#include "game/util/text/script_reader.h"

inline bool make_building_game_folder(const char* name_template,
                                      std::initializer_list<const char*> level_names) {
  static const char cultures[] =
      "symbol s\nsiege s\nblockade b\nculture keshan\nportrait_mapping keshan\n{\nvillage\n{\nnormal v\ncard "
      "v\n}\n"
      "town\n{\nnormal v\ncard v\n}\nlarge_town\n{\nnormal v\ncard v\n}\n}\nport_land a\nport_sea "
      "b\nport_land a\n"
      "port_sea b\nport_land a\nport_sea b\nspy a b c 1 1 1\nassassin a b c 1 1 1\ndiplomat a b c 1 1 1\n"
      "admiral a b c 1 1 1\nculture fen\nportrait_mapping keshan\n{\nvillage\n{\nnormal v\ncard "
      "v\n}\ntown\n{\n"
      "normal v\ncard v\n}\n}\nport_land a\nport_sea b\nport_land a\nport_sea b\nport_land a\nport_sea b\n"
      "spy a b c 1 1 1\nassassin a b c 1 1 1\ndiplomat a b c 1 1 1\nadmiral a b c 1 1 1\n";
  static const char factions[] =
      "faction red\nculture keshan\nfaction blue\nculture keshan\nfaction green\n"
      "culture fen\nfaction slave\nculture fen\n";
  std::string folder = name_template;
  if (!mkdtemp(folder.data())) return false;
  std::filesystem::create_directories(folder + "/data/text");
  std::filesystem::create_directories(folder + "/data/ui/generic");
  std::filesystem::current_path(folder);
  std::ofstream("data/ui/generic/#generic_construction.tga") << "picture";
  std::ofstream("data/descr_building_battle.txt")
      << "transition_scripts\n{\ntransition default\n{\nduration 1\nphysical_switch 1\n}\n}\n";
  std::string texts =
      "~{generic_repair}R~{generic_repair_desc}R~{generic_dismantle}D~{generic_dismantle_desc}D";
  for (const char* key : level_names) {
    texts.append("~{").append(key).append("}").append(key);
    texts.append("~{").append(key).append("_desc}d~{").append(key).append("_desc_short}s");
  }
  {
    std::ofstream out("data/text/export_buildings.txt", std::ios::binary);
    out.put(static_cast<char>(0xFF)).put(static_cast<char>(0xFE));
    for (char c : texts) out.put(c == '~' ? static_cast<char>(0xAC) : c).put(0);
  }
  load_string_tables();
  SCRIPT_READER culture_reader(UNISTRING("descr_cultures.txt"), cultures, sizeof(cultures) - 1);
  SCRIPT_READER faction_reader(UNISTRING("descr_sm_factions.txt"), factions, sizeof(factions) - 1);
  return culture_db().load(culture_reader) && faction_db().load(faction_reader);
}
