#include "game/multiplayer/network_manager_stand_in.h"

#include "platform/sys/sys_fp_control.h"

bool NETWORK_MANAGER::leave_step() {
  ++leave_steps;
  network_game = false;
  return true;
}

void NETWORK_MANAGER::set_default_settings(const uint32_t words[NETWORK_DEFAULT_SETTINGS_WORDS]) {
  for (int32_t i = 0; i < NETWORK_DEFAULT_SETTINGS_WORDS; ++i) default_settings[i] = words[i];
}

NETWORK_MANAGER* get_network_manager() {
  static NETWORK_MANAGER manager;
  return &manager;
}

bool set_fp_control(bool trap) {
  sys_fp_set_control(trap);
  return true;
}
