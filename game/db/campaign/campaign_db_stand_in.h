// The campaign databases' loading and unloading, as the database loader
// calls them, in their least form.
//
// Each load below is a stand-in until its reader is built: it reads
// nothing and answers true (the database loader's step table names it a
// stand-in); each unload has nothing to free. A reader that is built replaces its
// stand-in here, under the same name.
//
// Main thread only.
#pragma once

#include <cstdint>

// The factions' horde settings.
bool load_horde_settings();
bool load_rebel_factions();
void unload_rebel_factions();

// The battle side of the siege-engine database (its models are not made
// yet): the battle switch set while a battlefield is open, the model links
// made while its display is acquired, and the resets of the battle entries
// at close. The siege engines' link answers true unless refuse_link is set
// (then "Engine DB failed to link models."). Each operation notes itself in
// the step trace (game/util/step_trace.h).
struct BATTLE_SIDE_DB {
  explicit BATTLE_SIDE_DB(const char* db_name) : name(db_name) {}
  void set_battle_switch(bool on);
  bool link_models();
  void unlink_models();
  // Every entry whose name and texture differ from the default gets the
  // default ones.
  void reset_battle_entries();

  const char* name;
  bool battle_switch = false;
  bool models_linked = false;
  int32_t battle_resets = 0;
  bool refuse_link = false;
};

BATTLE_SIDE_DB& siege_engine_db();
