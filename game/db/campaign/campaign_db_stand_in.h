// The battle side of the siege-engine database, in its least form until
// the engines' battle models are built.
//
// Main thread only.
#pragma once

#include <cstdint>

// The battle switch set while a battlefield is open, the model links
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
