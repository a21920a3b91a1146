#include "game/multiplayer/network_manager.h"

void NETWORK_MANAGER::get_sync_stamp(uint16_t& a, uint32_t& b, uint32_t& c) const {
  if (!network_game) {
    a = 0;
    b = c = 0;
    return;
  }
  a = stamp_a;
  b = stamp_b;
  c = stamp_c;
}

NETWORK_MANAGER& get_network_manager() {
  static NETWORK_MANAGER manager;
  return manager;
}
