// MAP_IDENTITY: which campaign or battle map a world plays on, in the least
// form the world uses until the world map is built from the map images.
//
// MAP_IDENTITY fields, in order:
//   name    the base map name ("imperial_campaign" for a new world)
//   folder  the map's folder below the maps folder: "campaign/<map name>"
//           or "battle/<map name>"
// Main thread only.
#pragma once

#include <cstdint>

#include "zi_dudi/core/unistring.h"

class INPUT_STREAM;
class OUTPUT_FILE;

enum MAP_KIND : int32_t {
  MAP_KIND_CAMPAIGN = 0,
  MAP_KIND_BATTLE = 1,
};

struct MAP_IDENTITY {
  UNISTRING name;
  UNISTRING folder;

  // Saved record ("WORLD_MAP_PARAMETERS"): name and folder in their stream
  // forms. The reader fails (false, identity unchanged) on a damaged record.
  bool write_parameters(OUTPUT_FILE& file) const;
  bool read_parameters(INPUT_STREAM& stream);
};

// (base map name, kind, map name): the identity with folder "campaign/%S" or
// "battle/%S" filled with the map name.
MAP_IDENTITY map_folder_path(const UNISTRING& base_name, int32_t kind, const UNISTRING& map_name);
// The data folder's "world/maps", "/", the identity's folder: under the mod
// folder's data while a mod folder is in force, else under "data".
UNISTRING world_maps_path(const MAP_IDENTITY& identity);
