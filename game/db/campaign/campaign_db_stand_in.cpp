#include "game/db/campaign/campaign_db_stand_in.h"

#include <string>

#include "game/util/step_trace.h"

bool load_horde_settings() {
  return true;
}

bool load_rebel_factions() {
  return true;
}

void unload_rebel_factions() {
  // Nothing was loaded.
}

namespace {

void note(const char* db_name, const char* operation) {
  if (!step_trace_enabled()) return;
  std::string text(db_name);
  text += "::";
  text += operation;
  step_trace_note(text.c_str());
}

}  // namespace

void BATTLE_SIDE_DB::set_battle_switch(bool on) {
  note(name, "set_battle_switch");
  battle_switch = on;
}

bool BATTLE_SIDE_DB::link_models() {
  note(name, "link_models");
  if (refuse_link) return false;
  models_linked = true;
  return true;
}

void BATTLE_SIDE_DB::unlink_models() {
  note(name, "unlink_models");
  models_linked = false;
}

void BATTLE_SIDE_DB::reset_battle_entries() {
  note(name, "reset_battle_entries");
  ++battle_resets;
}

BATTLE_SIDE_DB& siege_engine_db() {
  static BATTLE_SIDE_DB db("SIEGE_ENGINE_DB");
  return db;
}
