#include "game/display/vegetation/vegetation_db_stand_in.h"

bool VEGETATION_DB::load() {
  return true;
}

void VEGETATION_DB::clear() {
  // Nothing was loaded.
}
