#include "game/battle/unit/formations_stand_in.h"

bool load_formations(const char* file_name) {
  (void)file_name;
  return true;
}

void unload_formations() {
  // Nothing was loaded.
}

bool load_soldier_layout_tables() {
  return true;
}

void unload_soldier_layout_tables() {
  // Nothing was loaded.
}
