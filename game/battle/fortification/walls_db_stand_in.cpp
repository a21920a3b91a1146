#include "game/battle/fortification/walls_db_stand_in.h"

bool load_walls_database() { return true; }

void unload_walls_database() {
  // Nothing was loaded.
}
