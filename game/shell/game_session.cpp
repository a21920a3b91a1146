#include "game/shell/game_session.h"

#include "game/battle/core/battle.h"
#include "game/campaign/world/world.h"
#include "game/multiplayer/network_manager_stand_in.h"
#include "game/shell/main_loop.h"
#include "zi_dudi/input/input.h"

uint32_t scale_milliseconds(uint32_t milliseconds, float factor) {
  float scaled = static_cast<float>(milliseconds) * factor;
  // Written so that a NaN lands in the first branch.
  if (!(scaled >= 1.0f)) return 0;
  if (scaled >= 4294967296.0f) return UINT32_MAX;
  return static_cast<uint32_t>(scaled);
}

float play_game_speed() {
  if (WORLD* world = get_world()) return world->game_speed();
  if (BATTLE::is_running()) return get_battle()->time_scale;
  return 1.0f;
}

bool play_is_paused() {
  if (WORLD* world = get_world()) return world->is_paused();
  if (BATTLE::is_running()) return get_battle()->paused != 0;
  return false;
}

namespace {

uint32_t scaled_by_play_speed(uint32_t milliseconds) {
  return scale_milliseconds(milliseconds, play_is_paused() ? 0.0f : play_game_speed());
}

}  // namespace

// ---------------------------------------------------------------------------
// Local play.

void LOCAL_GAME_SESSION::advance_time(uint32_t milliseconds) {
  accumulated += scaled_by_play_speed(milliseconds);
}

GAME_TICK* LOCAL_GAME_SESSION::next_tick() {
  bool has_commands = commands != nullptr && commands->get_length() != 0;
  if (!has_commands && accumulated < GAME_TICK_MILLISECONDS) return nullptr;
  if (has_commands) {
    tick.queues[0].copy_from(*commands);
    tick.queue_count = 1;
    commands->reset();
  } else {
    tick.queue_count = 0;
  }
  if (accumulated >= GAME_TICK_MILLISECONDS) {
    tick.milliseconds = GAME_TICK_MILLISECONDS;
    accumulated -= GAME_TICK_MILLISECONDS;
  } else {
    tick.milliseconds = 0;
  }
  return &tick;
}

void LOCAL_GAME_SESSION::activate() {
  accumulated = 0;
  if (commands != nullptr) commands->reset();
}

// ---------------------------------------------------------------------------
// Network play.

void NETWORK_GAME_SESSION::advance_time(uint32_t milliseconds) {
  get_network_manager()->add_frame_time(milliseconds);
}

GAME_TICK* NETWORK_GAME_SESSION::next_tick() {
  NETWORK_MANAGER* network = get_network_manager();
  if (accumulated < GAME_TICK_MILLISECONDS && !network->has_ready_commands()) {
    accumulated += scaled_by_play_speed(network->granted_time());
  }
  if (accumulated < GAME_TICK_MILLISECONDS && !network->has_ready_commands()) return nullptr;
  // A tick holds at most 21 queues; queues beyond them stay ready for the
  // next tick rather than being written past the tick's buffers.
  tick.queue_count = 0;
  while (tick.queue_count < GAME_TICK_QUEUES) {
    const COMMAND_QUEUE* ready = network->pop_ready_commands();
    if (ready == nullptr) break;
    tick.queues[tick.queue_count++].copy_from(*ready);
  }
  if (accumulated >= GAME_TICK_MILLISECONDS) {
    tick.milliseconds = GAME_TICK_MILLISECONDS;
    accumulated -= GAME_TICK_MILLISECONDS;
    last_tick_time = get_app_time_ms();
  } else {
    tick.milliseconds = 0;
  }
  return &tick;
}

uint32_t NETWORK_GAME_SESSION::elapsed_in_tick() {
  if (last_tick_time == 0) return 0;
  return scaled_by_play_speed(get_app_time_ms() - last_tick_time);
}

void NETWORK_GAME_SESSION::activate() {
  accumulated = 0;
  last_tick_time = 0;
  if (commands != nullptr) commands->reset();
}

// ---------------------------------------------------------------------------

void set_display_step(float factor) {
  main_loop_state.display_step_ms = scale_milliseconds(get_frame_step_ms(), factor);
  main_loop_state.display_step_seconds = get_frame_step_seconds() * factor;
}

uint8_t input_window_active() { return main_loop_state.window_inactive ? 0 : 1; }

uint8_t input_mouse_poll() { return input_poll_mouse() ? 1 : 0; }
