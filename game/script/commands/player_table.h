// PLAYER_TABLE: who plays which faction in the game in progress, as the
// game start fills it from the set-up's slots. Least form until the player
// commands are built: the slots, the local slot and faction and two flags.
//
// Fields, in order:
//   slots         copies of the game's 21 GAME_SETUP_SLOTs
//   local_slot    the slot this machine plays, 0..20 (21: none)
//   local_faction the faction of that slot (21: none)
//   first_flag    set by setup
//   second_flag   cleared by setup; the start sets it from its argument
//
// Member 10 of the campaign block. Main thread only.
#pragma once

#include <cstdint>

#include "game/shell/game_setup.h"

class PLAYER_TABLE {
 public:
  // Copies the slots; the local faction is that of the local slot (21 when
  // the index is not a slot).
  void setup(const GAME_SETUP_SLOT source[GAME_SETUP_SLOT_COUNT], int32_t local);
  void set_second_flag() { second_flag_value = 1; }
  void clear_second_flag() { second_flag_value = 0; }
  bool second_flag() const { return second_flag_value != 0; }
  int32_t get_local_faction() const { return local_faction; }
  int32_t get_local_slot() const { return local_slot; }
  const GAME_SETUP_SLOT* get_slots() const { return slots; }

 private:
  GAME_SETUP_SLOT slots[GAME_SETUP_SLOT_COUNT];
  int32_t local_slot = GAME_SETUP_NO_SLOT;
  int32_t local_faction = GAME_SETUP_NO_SLOT;
  uint8_t first_flag = 0;
  uint8_t second_flag_value = 0;
};

// The game's player table (in the campaign block); null while no game is
// prepared.
PLAYER_TABLE* get_player_table();
void set_player_table(PLAYER_TABLE* table);
