// Map folders and game files: the folder and file names of a game set-up,
// set-ups filled by campaign or battle name, from network-battle settings
// and from tournament files, and the checksums with which machines compare
// their copies of a map (the GAME_SETUP operations are declared with the
// set-up in game_setup.h).
//
// Names (D the data folder, "data" or "<mod>/data"; N the set-up's name):
//   campaign description  D/world/maps/campaign/N/descr_strat.txt
//   win conditions        D/world/maps/campaign/N/descr_win_conditions.txt
//   battle description    D/world/maps/battle/N/descr_battle.txt
//   map folder            D/world/maps/battle or .../campaign, with "/custom"
//                         when N begins "custom/"
//   map name              N less a leading "custom/"
//   tournament folder     D/world/maps/battle/tournaments (tournaments only)
//   base campaign map     D/world/maps/base/map.rwm
// D is always this machine's data folder: the data folder a set-up carries
// (from a file or a peer) is compared, never used to build a path. A name
// is taken only when it is a plain folder name, with at most one leading
// "custom/": no "..", no absolute path, no other separator, no ':'.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "zi_dudi/core/unistring.h"

// Most battle names a tournament file offers.
constexpr int32_t TOURNAMENT_MAX_BATTLES = 5;

// A name that may name a folder under the map folders (see above).
bool is_plain_map_name(const UNISTRING& name);
// Descriptions of a name under this machine's data folder.
UNISTRING campaign_description_path(const UNISTRING& name);
UNISTRING win_conditions_path_of(const UNISTRING& name);
UNISTRING battle_description_path(const UNISTRING& name);
// file_checksum of the named file, false when it does not open.
bool file_checksum_of(const UNISTRING& path, uint32_t& checksum);
