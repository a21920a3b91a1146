#include "game/db/units/unit_db.h"

#include "game/util/text/hashed_string.h"
#include "game/util/text/version_registry.h"

namespace {

void unit_db_register_versions(VERSION_REGISTRY& registry) { registry.register_version("UNIT_DB", 1); }

// The unit records' key joins the program's version registry before main
// runs, so every save knows it whether or not the table was read.
struct UNIT_DB_VERSION_KEYS {
  UNIT_DB_VERSION_KEYS() { add_version_registration(unit_db_register_versions); }
} unit_db_version_keys;

}  // namespace

UNIT_DB& unit_db() {
  static UNIT_DB database;
  return database;
}

int32_t UNIT_DB::find_index(const HASHED_STRING& name) const {
  for (int32_t i = 0; i < count; ++i) {
    if (records[i].id.equals(name)) return i;
  }
  return -1;
}

bool UNIT_DB::read_records(SCRIPT_READER& reader) { return read_all(reader); }

bool UNIT_DB::load(const char* file_name) {
  clear();
  return DATABASE_TABLE::load(file_name);
}

void UNIT_DB::clear() {
  DATABASE_TABLE::clear();
  checksum = 0;
  for (int32_t i = 0; i < UNIT_CATEGORY_COUNT; ++i) {
    cost_maximum[i] = 0;
    cost_minimum[i] = 65535;
  }
}

bool UNIT_TYPE::read(SCRIPT_READER& reader) {
  (void)reader;
  return false;
}
