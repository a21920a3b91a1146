#include "game/script/triggers/advice_stand_in.h"

bool load_advice() {
  return true;
}

void unload_advice() {
  // Nothing was loaded.
}

void release_condition_registry_data() {
  // Nothing was loaded.
}

void free_event_registry() {
  // Nothing was loaded.
}
