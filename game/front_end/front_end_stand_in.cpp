#include "game/front_end/front_end_stand_in.h"

#include "platform/sys/sys_clock.h"

FRONT_END_STATE front_end_state;

namespace {

constexpr uint32_t IDLE_WAIT_MS = 10;

}  // namespace

void set_display_language(int32_t language) { front_end_state.current_language = language; }
void load_shortcuts() { front_end_state.shortcuts_loaded = true; }
void menu_base_init(const char*) { front_end_state.menu_base_started = true; }
void menu_base_shutdown() { front_end_state.menu_base_started = false; }
void front_end_flow_shutdown() { front_end_state.front_end_flow_running = false; }

void front_end_open() {}
void front_end_close() {}
bool front_end_acquire_display() { return true; }
void front_end_release_display() {}

void front_end_update() {
  ++front_end_state.front_end_updates;
  sys_sleep_milliseconds(IDLE_WAIT_MS);
}

void front_end_mouse_event(uint32_t, intptr_t) {}
void front_end_key_event(int32_t, int32_t) {}
void front_end_char_event(int32_t, int32_t) {}

void front_end_state_reset() { front_end_state = FRONT_END_STATE{}; }
