#include "game/shell/game_handler.h"

#include <cstdio>

#include "game/campaign/world/world.h"
#include "game/display/sky_weather/loading_screen_stand_in.h"
#include "game/multiplayer/network_manager_stand_in.h"
#include "game/shell/game_session.h"
#include "game/shell/menu_game_setup.h"
#include "game/shell/replay.h"
#include "game/shell/static_blocks.h"

namespace {

bool change_pending() { return main_loop_state.pending_handler != nullptr; }

void update_world_actions() {
  if (WORLD* world = get_world()) world->update_action_queue();
}

void check_fpu_mode() { get_network_manager()->check_fpu_mode(); }

}  // namespace

void GAME_HANDLER::run_tick(GAME_TICK& tick) {
  MENU_GAME_SETUP* setup = get_menu_game_setup();
  if (per_tick_checks && setup != nullptr) setup->compute_checksums(0);
  if (replay_recording_is_open()) record_tick(tick);
  if (setup != nullptr) setup->before_tick(tick);
  uint32_t queues = tick.queue_count < GAME_TICK_QUEUES ? tick.queue_count : GAME_TICK_QUEUES;
  for (uint32_t i = 0; i < queues; ++i) tick.queues[i].apply_all();
  if (tick.milliseconds != 0) {
    game_time += tick.milliseconds;
    advance_time(tick.milliseconds);
    update_world_actions();
  }
  if (setup != nullptr) setup->after_tick();
  if (per_tick_checks && setup != nullptr) {
    const GAME_CHECKSUMS& record = setup->compute_checksums(1);
    if (setup->check_log.is_open() && (setup->log_flags & CHECK_CHECKSUMS_BASIC)) {
      char line[64];
      int n = std::snprintf(line, sizeof line, " Tick %d, post tick sum %d\n",
                            static_cast<int>(record.tick.tick_number), static_cast<int>(record.sum()));
      if (n > 0) setup->check_log.write(line, static_cast<size_t>(n));
    }
  }
  restart_counting = 0;
}

void GAME_HANDLER::update() {
  if (change_pending()) return;
  if (restart_counting) {
    game_time = 0;
    shown_time = 0;
    // The recording takes each tick's checksum from a fresh computation;
    // computing once before the first tick gives a replay's first
    // comparison (made when the tick is taken) the same state to compare.
    if (per_tick_checks) {
      if (MENU_GAME_SETUP* setup = get_menu_game_setup()) setup->compute_checksums(0);
    }
  }
  if (halt_requested()) {
    if (may_leave()) leave();
    return;
  }
  GAME_SESSION* session = get_game_session();
  if (session == nullptr) return;
  session->advance_time(get_frame_step_ms());
  if (change_pending()) return;
  GAME_TICK* tick = session->next_tick();
  update_world_actions();
  if (change_pending()) return;
  while (tick != nullptr) {
    check_fpu_mode();
    run_tick(*tick);
    tick = change_pending() ? nullptr : session->next_tick();
    check_fpu_mode();
    if (change_pending()) return;
  }
}

UI_MANAGER* ui_manager() {
  FRONT_END_BLOCK* block = get_front_end_block();
  return block != nullptr ? &block->ui_manager : nullptr;
}

UI_MESSAGE_HANDLER* message_handler() {
  FRONT_END_BLOCK* block = get_front_end_block();
  return block != nullptr ? &block->message_handler : nullptr;
}

void loading_progress() { loading_screen().advance(); }

void GAME_HANDLER::render() {
  GAME_SESSION* session = get_game_session();
  uint32_t fraction = session != nullptr ? session->elapsed_in_tick() : 0;
  if (fraction > 99) fraction = 99;
  main_loop_state.tick_progress = static_cast<int32_t>(fraction);
  uint32_t shown = fraction + game_time;
  if (shown > shown_time) {
    main_loop_state.display_step_ms = shown - shown_time;
    shown_time = shown;
  } else {
    main_loop_state.display_step_ms = 0;
  }
  main_loop_state.display_step_seconds = static_cast<float>(main_loop_state.display_step_ms) * 0.001f;
  render_frame(fraction);
}
