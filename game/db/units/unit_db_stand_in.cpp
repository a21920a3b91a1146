#include "game/db/units/unit_db_stand_in.h"

#include "game/shell/database_loader.h"

bool load_unit_texts() {
  database_stand_in_used("unit texts");
  return true;
}

bool load_units(const char* file_name) {
  (void)file_name;
  database_stand_in_used("units");
  return true;
}

void release_unit_texts() {
  // Nothing was loaded.
}

void unload_units() {
  // Nothing was loaded.
}

bool load_ships() {
  database_stand_in_used("ships");
  return true;
}

void unload_ships() {
  // Nothing was loaded.
}

bool load_strat_sundries() {
  database_stand_in_used("strategic sundries");
  return true;
}

bool load_strat_sundry_models() {
  database_stand_in_used("strategic sundry models");
  return true;
}

void unload_strat_sundries() {
  // Nothing was loaded.
}

bool load_settlement_plans() {
  database_stand_in_used("settlement plans");
  return true;
}

void unload_settlement_plans() {
  // Nothing was loaded.
}
