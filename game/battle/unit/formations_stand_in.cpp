#include "game/battle/unit/formations_stand_in.h"

bool load_soldier_layout_tables() { return true; }

void unload_soldier_layout_tables() {
  // Nothing was loaded.
}
