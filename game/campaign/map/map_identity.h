// MAP_IDENTITY: the name of a campaign or battle map and its folder below
// the data folder's "world/maps", and the lookup of a campaign map's files.
//
// MAP_IDENTITY fields, in order:
//   name    the map's name ("imperial_campaign")
//   folder  the map's folder below "world/maps": "campaign/<folder name>" or
//           "battle/<folder name>"
//
// Saved record "WORLD_MAP_PARAMETERS" (version 3 written): folder, then name,
// each as a stream UNISTRING (u16 length, that many 16-bit units). Versions 1
// (folder only; the name is the folder's last part) and 2 (folder, name) are
// read too, and a save of those versions made on the default campaign
// ("imperial_campaign") is played on the folder ".../old_imperial_campaign"
// beside it. Any other version, or a record cut short, fails the read with
// the identity unchanged.
//
// Main thread only (the data-path helpers share one buffer).
#pragma once

#include "zi_dudi/core/unistring.h"

class INPUT_STREAM;
class OUTPUT_FILE;

struct MAP_IDENTITY {
  UNISTRING name;
  UNISTRING folder;

  // Both texts empty: a map not chosen yet.
  MAP_IDENTITY() = default;
  // name is map_name; folder is "battle/<folder_name>" when battle, else
  // "campaign/<folder_name>".
  MAP_IDENTITY(const UNISTRING& map_name, bool battle, const UNISTRING& folder_name);

  // out = the data folder's "world/maps" (the mod's when a mod in force has
  // that folder) + "/" + folder.
  void world_maps_path(UNISTRING& out) const;

  // False when the file is not open or a write fell short.
  bool write_parameters(OUTPUT_FILE& file) const;
  // The saved record of the version the save holds (above). A version other
  // than 1 to 3 closes the stream.
  bool read_parameters(INPUT_STREAM& stream);
};

// out_path = "<world/maps>/<campaign_folder>/<name>" when that file exists
// (in a mounted pack or on disk), else "<world/maps>/base/<name>"; true when
// the file of the path left in out_path exists. campaign_folder is the
// identity's folder ("campaign/<name>").
bool map_file_path(const char* name, const UNISTRING& campaign_folder, UNISTRING& out_path);
