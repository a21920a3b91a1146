#include "game/campaign/map/famous_battle_sites.h"

#include "game/util/text/byte_form.h"
#include "game/util/text/version_registry.h"

void famous_battle_sites_register_versions(VERSION_REGISTRY& registry) {
  registry.register_version("FAMOUS_BATTLE_SITE_MANAGER", 1);
  registry.register_version("FAMOUS_BATTLE_DETAIL", 3);
}

FAMOUS_BATTLE_SITE_MANAGER& famous_battle_sites() {
  static FAMOUS_BATTLE_SITE_MANAGER sites;
  return sites;
}

bool FAMOUS_BATTLE_SITE_MANAGER::write(OUTPUT_FILE& file) const { return write_u32(file, site_count()); }

bool FAMOUS_BATTLE_SITE_MANAGER::read(INPUT_STREAM& stream) {
  if (VERSION_REGISTRY::instance().saved_version("FAMOUS_BATTLE_SITE_MANAGER") != 1) return false;
  uint32_t count = 0;
  return read_u32(stream, count) && count == 0;
}
