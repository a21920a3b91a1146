#include "game/battle/unit/formations_stand_in.h"

#include "game/shell/database_loader.h"

bool load_formations(const char* file_name) {
  (void)file_name;
  database_stand_in_used("formations");
  return true;
}

void unload_formations() {
  // Nothing was loaded.
}

bool load_soldier_layout_tables() {
  database_stand_in_used("soldier layout tables");
  return true;
}

void unload_soldier_layout_tables() {
  // Nothing was loaded.
}
