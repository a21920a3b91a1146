// NETWORK_MANAGER: the multiplayer session as the rest of the game sees it.
//
// Least form for the shell's determinism checks until the multiplayer layer
// is built: there is no network game, and the values the checks read are
// plain fields (tests set them).
//
// Fields, in order:
//   network_game      set while a network game is in progress
//   tick_number       the session's tick number ("Network tick %d" in the
//                     check log)
//   stamp_a           16-bit value of the session's sync stamp; 0 outside
//                     network play
//   stamp_b, stamp_c  the stamp's two 32-bit values; 0 outside network play
//   alliance_updates  times update_client_alliances ran
//
// One program-wide instance (get_network_manager), main thread only.
#pragma once

#include <cstdint>

class NETWORK_MANAGER {
 public:
  // The network-game-in-progress flag.
  bool is_network_game() const { return network_game; }
  // The session's sync stamp; zeros while no network game runs.
  void get_sync_stamp(uint16_t& a, uint32_t& b, uint32_t& c) const;
  // Stores, for each client with a faction, the battle alliance of that
  // faction; here it only counts the call.
  void update_client_alliances() { ++alliance_updates; }

  bool network_game = false;
  uint32_t tick_number = 0;
  uint16_t stamp_a = 0;
  uint32_t stamp_b = 0;
  uint32_t stamp_c = 0;
  uint32_t alliance_updates = 0;
};

NETWORK_MANAGER& get_network_manager();
