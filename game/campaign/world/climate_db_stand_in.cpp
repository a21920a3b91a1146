#include "game/campaign/world/climate_db_stand_in.h"

#include <cstddef>

int32_t CLIMATE_DB::find_climate(const char* name) const {
  if (!name) return -1;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == name) return static_cast<int32_t>(i);
  }
  return -1;
}

void CLIMATE_DB::set_climate_names(const char* const* climate_names, uint32_t count) {
  names.assign(climate_names, climate_names + count);
}

CLIMATE_DB& climate_db() {
  static CLIMATE_DB database;
  return database;
}
