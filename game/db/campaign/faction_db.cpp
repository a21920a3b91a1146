#include "game/db/campaign/faction_db.h"

FACTION_DB& faction_db() {
  static FACTION_DB database;
  return database;
}

void FACTION_DB::set_faction_ids(const char* const* ids, uint32_t id_count) {
  unload();
  if (!ids) return;
  if (id_count > FACTION_COUNT_MAXIMUM) id_count = FACTION_COUNT_MAXIMUM;
  for (uint32_t i = 0; i < id_count; ++i) {
    descriptors[i].index = static_cast<int32_t>(i);
    descriptors[i].id.assign(ids[i]);
  }
  descriptor_count = id_count;
}

void FACTION_DB::unload() {
  for (FACTION_DESCRIPTOR& descriptor : descriptors) {
    descriptor.index = -1;
    descriptor.id.clear();
  }
  descriptor_count = 0;
}
