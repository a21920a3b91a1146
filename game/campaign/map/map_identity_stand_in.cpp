#include "game/campaign/map/map_identity_stand_in.h"

#include "game/util/mod_folder.h"

MAP_IDENTITY map_folder_path(const UNISTRING& base_name, int32_t kind, const UNISTRING& map_name) {
  MAP_IDENTITY identity;
  identity.name = base_name;
  identity.folder = UNISTRING(kind == MAP_KIND_BATTLE ? "battle/" : "campaign/");
  identity.folder.append(map_name);
  return identity;
}

UNISTRING world_maps_path(const MAP_IDENTITY& identity) {
  UNISTRING path;
  if (mod_in_force != 0) {
    path = UNISTRING::construct_from_system_text(get_mod_folder());
    path.append_text("/");
  }
  path.append_text("data/world/maps/");
  path.append(identity.folder);
  return path;
}
