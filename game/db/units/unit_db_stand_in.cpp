#include "game/db/units/unit_db_stand_in.h"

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
