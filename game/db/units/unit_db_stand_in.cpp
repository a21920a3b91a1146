#include "game/db/units/unit_db_stand_in.h"

#include <string>
#include <vector>

bool load_unit_texts() {
  return true;
}

bool load_units(const char* file_name) {
  (void)file_name;
  return true;
}

void release_unit_texts() {
  // Nothing was loaded.
}

void unload_units() {
  // Nothing was loaded.
}

bool load_ships() {
  return true;
}

void unload_ships() {
  // Nothing was loaded.
}

bool load_strat_sundries() {
  return true;
}

bool load_strat_sundry_models() {
  return true;
}

void unload_strat_sundries() {
  // Nothing was loaded.
}

bool load_settlement_plans() {
  return true;
}

void unload_settlement_plans() {
  // Nothing was loaded.
}

namespace {

std::vector<std::string>& unit_type_ids() {
  static std::vector<std::string> ids;
  return ids;
}

}  // namespace

int32_t unit_type_index(const char* id) {
  const std::vector<std::string>& ids = unit_type_ids();
  for (size_t i = 0; i < ids.size(); ++i) {
    if (ids[i] == id) return static_cast<int32_t>(i);
  }
  return -1;
}

void set_unit_type_ids(const char* const* ids, uint32_t id_count) {
  unit_type_ids().assign(ids, ids + id_count);
}
