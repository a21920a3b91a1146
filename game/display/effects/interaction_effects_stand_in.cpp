#include "game/display/effects/interaction_effects_stand_in.h"

#include "game/util/step_trace.h"
#include "zi_dudi/core/input_file.h"
#include "zi_dudi/core/unistring.h"

INTERACTION_EFFECT_DB* interaction_effect_db = nullptr;
bool INTERACTION_EFFECT_DB::refuse_display_open = false;
bool INTERACTION_EFFECT_DB::refuse_display_close = false;

bool INTERACTION_EFFECT_DB::load_file(const char* path) {
  INPUT_FILE file;
  const bool opened = path != nullptr && path[0] != 0 && file.open(UNISTRING(path), false);
  if (opened) file.close();
  files.emplace_back(path != nullptr ? path : "", opened);
  return opened;
}

void INTERACTION_EFFECT_DB::reload_changed_files() {
  step_trace_note("INTERACTION_EFFECT_DB::reload_changed_files");
  ++reloads;
}

bool INTERACTION_EFFECT_DB::open_display() {
  step_trace_note("INTERACTION_EFFECT_DB::open_display");
  if (refuse_display_open) return false;
  display_open = true;
  return true;
}

bool INTERACTION_EFFECT_DB::update() {
  step_trace_note("INTERACTION_EFFECT_DB::update");
  ++updates;
  display_open = false;
  return !refuse_display_close;
}

void register_interaction_effect_types(INTERACTION_EFFECT_DB* db) {
  step_trace_note("register_interaction_effect_types");
  if (db != nullptr) db->types_registered = true;
}
