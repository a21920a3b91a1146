// The multiplayer manager as the shell sees it, in its least form until the
// multiplayer subsystem is built: no network game is ever in progress, so
// leaving one succeeds at once, no time is granted and no commands arrive;
// the default settings record is kept as given. And the program's
// floating-point control setting, which the multiplayer layer owns because
// every peer must compute alike.
//
// NETWORK_MANAGER fields, in order:
//   network_game     - a network game is in progress (never set outside tests)
//   default_settings - the 16-word record of set_default_settings
//   leave_steps      - leave_step calls so far (tests)
//   frame_time       - milliseconds passed in by add_frame_time while a
//                      network game runs, not yet granted
//   ready_commands   - command queues ready to play, oldest first (tests fill it)
//   fpu_mode_differs - set when check_fpu_mode found a control word other than
//                      the one set_fp_control set last
//   desync_reports   - the texts given to report_desync
//   tick_number      - the session's tick (0 outside network play)
//   script_switch    - set: campaign headers are not searched for a "script"
//                      line (never set outside tests)
//
// One instance, get_network_manager(). Main thread only.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

class COMMAND_QUEUE;

constexpr int32_t NETWORK_DEFAULT_SETTINGS_WORDS = 16;

class NETWORK_MANAGER {
 public:
  bool is_network_game() const { return network_game; }
  // One step of leaving the network game; true once it has been left.
  bool leave_step();
  void set_default_settings(const uint32_t words[NETWORK_DEFAULT_SETTINGS_WORDS]);
  // The frame step, kept while the session plays.
  void add_frame_time(uint32_t milliseconds);
  // The milliseconds the game may advance now (all kept frame time while a
  // network game runs, 0 otherwise).
  uint32_t granted_time();
  bool has_ready_commands() const { return !ready_commands.empty(); }
  // The oldest ready queue, taken off the list; null when none.
  COMMAND_QUEUE* pop_ready_commands();
  // True when the floating-point control word is the one the program set;
  // otherwise marks the session (fpu_mode_differs) and answers false.
  bool check_fpu_mode();
  void report_desync(const char* text);
  // A 16-bit value and two 32-bit values of the session; zeros outside one.
  void get_sync_stamp(uint16_t* value, uint32_t* first, uint32_t* second) const;
  // For each client with a faction, stores that faction's battle alliance
  // (no clients outside a network game).
  void update_client_alliances() {}

  bool network_game = false;
  uint32_t default_settings[NETWORK_DEFAULT_SETTINGS_WORDS] = {};
  int32_t leave_steps = 0;
  uint32_t frame_time = 0;
  std::deque<COMMAND_QUEUE*> ready_commands;
  bool fpu_mode_differs = false;
  std::vector<std::string> desync_reports;
  uint32_t tick_number = 0;
  bool script_switch = false;
};

NETWORK_MANAGER* get_network_manager();

// Sets the floating-point control: single precision, round to nearest,
// denormal operands masked; invalid operation, divide by zero and overflow
// unmasked when trap is true, masked otherwise. Always true. Called at
// start-up, after the display starts, after the math tables, in every
// main-loop pass and at every handler change, because device and library
// code may change the control word behind the program's back.
bool set_fp_control(bool trap);

// The online-service kit's think pass (the campaign map runs one per world
// step with 0); in this least form it counts the passes.
void online_service_think(int32_t value);
uint32_t online_service_thinks();
void online_service_reset();
