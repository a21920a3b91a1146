#include "game/shell/pack_list.h"

#include "game/shell/data_paths.h"
#include "zi_dudi/core/core_memory.h"
#include "zi_dudi/core/pack_file.h"
#include "zi_dudi/core/unistring.h"

PACK_LIST* create_pack_list() { return HF_NEW(PACK_LIST); }

void unmount_pack_list(PACK_LIST* list) {
  if (list == nullptr) return;
  for (uint32_t i = 0; i < list->packs.count(); ++i) pack_unmount(list->packs.at(i));
  list->packs.clear();
}

void dispose_pack_list(PACK_LIST* list) {
  if (list == nullptr) return;
  unmount_pack_list(list);
  HF_DELETE(list);
}

PACK_FILE* pack_list_mount(PACK_LIST* list, const char* data_name) {
  if (list == nullptr || data_name == nullptr) return nullptr;
  const char* path = resolve_data_file_path(data_name);
  if (path == nullptr || path[0] == '\0') return nullptr;
  PACK_FILE* pack = pack_mount(UNISTRING(path).chars(), PACK_INDEX_KEY);
  if (pack != nullptr) list->packs.append(pack);
  return pack;
}

void mount_battle_packs(PACK_LIST* list) {
  pack_list_mount(list, "packs/sprites_0.pak");
  pack_list_mount(list, "packs/sprites_1.pak");
  pack_list_mount(list, "packs/models_building_textures.pak");
  pack_list_mount(list, "packs/models_unit_textures.pak");
}

void mount_battle_open_pack(PACK_LIST* list) { pack_list_mount(list, "packs/battle_open.pak"); }

void mount_unit_texture_pack(PACK_LIST* list) { pack_list_mount(list, "packs/models_unit_textures.pak"); }
