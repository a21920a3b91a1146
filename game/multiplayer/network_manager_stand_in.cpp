#include "game/multiplayer/network_manager_stand_in.h"

#include <atomic>

#include "platform/sys/sys_fp_control.h"

namespace {

// The masks and rounding bits of the control word set_fp_control set last.
std::atomic<uint32_t> expected_control{0};
constexpr uint32_t CONTROL_BITS = SYS_MXCSR_MASK_ALL | SYS_MXCSR_ROUNDING | SYS_MXCSR_FLUSH_TO_ZERO;

}  // namespace

bool NETWORK_MANAGER::leave_step() {
  ++leave_steps;
  network_game = false;
  return true;
}

void NETWORK_MANAGER::set_default_settings(const uint32_t words[NETWORK_DEFAULT_SETTINGS_WORDS]) {
  for (int32_t i = 0; i < NETWORK_DEFAULT_SETTINGS_WORDS; ++i) default_settings[i] = words[i];
}

void NETWORK_MANAGER::add_frame_time(uint32_t milliseconds) {
  if (network_game) frame_time += milliseconds;
}

uint32_t NETWORK_MANAGER::granted_time() {
  const uint32_t granted = frame_time;
  frame_time = 0;
  return granted;
}

COMMAND_QUEUE* NETWORK_MANAGER::pop_ready_commands() {
  if (ready_commands.empty()) return nullptr;
  COMMAND_QUEUE* queue = ready_commands.front();
  ready_commands.pop_front();
  return queue;
}

bool NETWORK_MANAGER::check_fpu_mode() {
  if ((sys_fp_read_control() & CONTROL_BITS) == expected_control.load(std::memory_order_acquire)) return true;
  fpu_mode_differs = true;
  return false;
}

void NETWORK_MANAGER::report_desync(const char* text) { desync_reports.emplace_back(text != nullptr ? text : ""); }

void NETWORK_MANAGER::get_sync_stamp(uint16_t* value, uint32_t* first, uint32_t* second) const {
  if (value != nullptr) *value = 0;
  if (first != nullptr) *first = 0;
  if (second != nullptr) *second = 0;
}

NETWORK_MANAGER* get_network_manager() {
  static NETWORK_MANAGER manager;
  return &manager;
}

bool set_fp_control(bool trap) {
  sys_fp_set_control(trap);
  expected_control.store(sys_fp_read_control() & CONTROL_BITS, std::memory_order_release);
  return true;
}

namespace {

uint32_t online_thinks = 0;

}  // namespace

void online_service_think(int32_t) { ++online_thinks; }

uint32_t online_service_thinks() { return online_thinks; }

void online_service_reset() { online_thinks = 0; }
