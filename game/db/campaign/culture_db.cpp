#include "game/db/campaign/culture_db.h"

CULTURE_DB& culture_db() {
  static CULTURE_DB database;
  return database;
}

void CULTURE_DB::set_culture_names(const char* const* names, uint32_t name_count) {
  unload();
  if (!names) return;
  if (name_count > CULTURE_COUNT_MAXIMUM) name_count = CULTURE_COUNT_MAXIMUM;
  for (uint32_t i = 0; i < name_count; ++i) {
    cultures[i].index = static_cast<int32_t>(i);
    cultures[i].name.assign(names[i]);
  }
  culture_count = name_count;
}

void CULTURE_DB::unload() {
  for (CULTURE& record : cultures) {
    record.index = -1;
    record.name.clear();
  }
  culture_count = 0;
}
