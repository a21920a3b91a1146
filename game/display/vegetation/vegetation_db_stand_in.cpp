#include "game/display/vegetation/vegetation_db_stand_in.h"

#include "game/shell/database_loader.h"

bool VEGETATION_DB::load() {
  database_stand_in_used("vegetation");
  return true;
}

void VEGETATION_DB::clear() {
  // Nothing was loaded.
}
