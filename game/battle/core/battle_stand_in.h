// The battle core as the application shell sees it, in its least form until
// battles are built: the custom-battle set-up record that a quick battle
// fills (it never validates as ready, since no battle map exists yet), the
// battle clock, and the soldier limit that the automatic quality settings
// write.
//
// CUSTOM_BATTLE_SLOT fields, in order:
//   used      - the slot takes part in the battle
//   faction   - faction index 0..20, 21 none
//   alliance  - alliance index
//   army      - the slot's army record
//
// CUSTOM_BATTLE_SETUP fields, in order:
//   map_name            - the battle map's name, empty for none
//   season, time_of_day, weather, battle_kind - battle values (0, 0, 0, 1)
//   slots               - the eight battle slots
//   quick_battle_faction- the faction the last quick battle was made for (21 any)
//
// State: the one set-up record, the battle clock, battle_soldier_limit.
// Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "game/battle/core/battle_setup_stand_in.h"

constexpr int32_t CUSTOM_BATTLE_SLOTS = 8;
// custom_battle_validate's answer for a set-up that can start.
constexpr int32_t CUSTOM_BATTLE_READY = 5;
// custom_battle_validate's answer while no battle map can be chosen.
constexpr int32_t CUSTOM_BATTLE_NO_MAP = 1;
constexpr int32_t BATTLE_SOLDIER_LIMIT_DEFAULT = 4000;

struct CUSTOM_BATTLE_SLOT {
  bool used = false;
  int32_t faction = 21;
  int32_t alliance = 0;
  BATTLE_SETUP army;
};

struct CUSTOM_BATTLE_SETUP {
  std::string map_name;
  int32_t season = 0;
  int32_t time_of_day = 0;
  int32_t weather = 0;
  int32_t battle_kind = 1;
  CUSTOM_BATTLE_SLOT slots[CUSTOM_BATTLE_SLOTS];
  int32_t quick_battle_faction = 21;
};

CUSTOM_BATTLE_SETUP& custom_battle_setup();

// Fills the set-up record as a quick battle for the faction (21: any).
void custom_battle_make_quick_battle(int32_t faction);
// The set-up's state; CUSTOM_BATTLE_READY when it can start. With no battle
// map it answers CUSTOM_BATTLE_NO_MAP.
int32_t custom_battle_validate();

// The battle object's clock in seconds (0 while no battle runs).
float battle_clock_seconds();

// The battle set-up compares soldier totals with it (4000 at start).
extern int32_t battle_soldier_limit;
