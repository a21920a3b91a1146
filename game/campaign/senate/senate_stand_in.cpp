#include "game/campaign/senate/senate_stand_in.h"

#include "game/shell/database_loader.h"

bool load_senate_settings() {
  database_stand_in_used("senate settings");
  return true;
}

void unload_senate_settings() {
  // Nothing was loaded.
}

void unload_senate_missions() {
  // Nothing was loaded.
}
