// Pack lists: the packs of one group, mounted together and unmounted at once.
//
// Pack archives are mounted in groups that live for the whole run (the base
// packs and the battle packs of start-up) or for one mode (the pack a
// battlefield mounts while it opens, the campaign map's unit-texture pack).
// The mounting operations fix which packs form each group and in which order
// they are mounted; every path is resolved through resolve_data_file_path
// (so a mod's copy wins) and a pack that does not mount (missing, not a pack)
// is skipped silently.
//
// PACK_LIST fields:
//   packs  chunked list of the mounted packs in mount order; first chunk 8
//          entries, each further chunk twice the one before
//
// Main thread only.
#pragma once

#include <cstdint>

#include "zi_dudi/hf_include/chunked_array.h"

class PACK_FILE;

// The index key every pack of the program is mounted with: the packs this
// program reads keep their index plain.
constexpr uint16_t PACK_INDEX_KEY = 0;
constexpr uint32_t PACK_LIST_FIRST_CHUNK = 8;

struct PACK_LIST {
  CHUNKED_ARRAY<PACK_FILE*> packs{PACK_LIST_FIRST_CHUNK, true};
};

// A new empty list (tracked allocation); dispose_pack_list frees it.
PACK_LIST* create_pack_list();
// Unmounts every pack of the list in list order, empties it and frees it.
// Null does nothing.
void dispose_pack_list(PACK_LIST* list);
// Unmounts every pack in list order and empties the list, which stays.
void unmount_pack_list(PACK_LIST* list);

// Resolves data_name ("packs/x.pak") under the data folder, mounts it and
// appends it when it mounted; the mounted pack or null.
PACK_FILE* pack_list_mount(PACK_LIST* list, const char* data_name);

// "packs/sprites_0.pak", "packs/sprites_1.pak",
// "packs/models_building_textures.pak", "packs/models_unit_textures.pak".
void mount_battle_packs(PACK_LIST* list);
// "packs/battle_open.pak".
void mount_battle_open_pack(PACK_LIST* list);
// "packs/models_unit_textures.pak".
void mount_unit_texture_pack(PACK_LIST* list);
