#include "game/campaign/senate/senate_stand_in.h"

bool load_senate_settings() {
  return true;
}

void unload_senate_settings() {
  // Nothing was loaded.
}

void unload_senate_missions() {
  // Nothing was loaded.
}
