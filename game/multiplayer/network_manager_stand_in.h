// The multiplayer manager as the application shell sees it, in its least
// form until the multiplayer subsystem is built: no network game is ever in
// progress, so leaving one succeeds at once; the default settings record is
// kept as given. And the program's floating-point control setting, which the
// multiplayer layer owns because every peer must compute alike.
//
// NETWORK_MANAGER fields, in order:
//   network_game     - a network game is in progress (never set here)
//   default_settings - the 16-word record of set_default_settings
//   leave_steps      - leave_step calls so far (tests)
//
// One instance, get_network_manager(). Main thread only.
#pragma once

#include <cstdint>

constexpr int32_t NETWORK_DEFAULT_SETTINGS_WORDS = 16;

class NETWORK_MANAGER {
 public:
  bool is_network_game() const { return network_game; }
  // One step of leaving the network game; true once it has been left.
  bool leave_step();
  void set_default_settings(const uint32_t words[NETWORK_DEFAULT_SETTINGS_WORDS]);

  bool network_game = false;
  uint32_t default_settings[NETWORK_DEFAULT_SETTINGS_WORDS] = {};
  int32_t leave_steps = 0;
};

NETWORK_MANAGER* get_network_manager();

// Sets the floating-point control: single precision, round to nearest,
// denormal operands masked; invalid operation, divide by zero and overflow
// unmasked when trap is true, masked otherwise. Always true. Called at
// start-up, after the display starts, after the math tables, in every
// main-loop pass and at every handler change, because device and library
// code may change the control word behind the program's back.
bool set_fp_control(bool trap);
