// GAME_HANDLER: the base of the in-game handlers (campaign map, battle,
// battle-map view). Its update pulls the due ticks from the current game
// session and runs each: the commands of its queues are applied, the
// handler's simulation advances by the tick's length, the determinism
// checkers fold the state before and after, and an open replay recording
// gets the tick. Its render hands the display the fraction of the coming tick
// that has elapsed, never moving the display backwards in game time.
//
// Fields added to HANDLER, in order:
//   restart_counting  set by a handler when it opens; the next update zeroes
//                     game_time and shown_time (and, with per_tick_checks,
//                     computes the checksums, so a replay's first comparison
//                     sees the state its recording saw); cleared after the
//                     first tick
//   per_tick_checks   the checksums are computed before and after every tick
//   game_time         ms: the lengths of all ticks applied since the restart
//   shown_time        ms: the latest game time the display has shown
//
// Operations added after HANDLER's, in slot order (the kinds fill them):
//   render_frame (fraction 0..99 ms of the coming tick), halt_requested,
//   leave, may_leave, advance_time (one tick's ms), an operation every kind
//   leaves empty, game_key_event, game_char_event, game_mouse_event.
// HANDLER's mouse, key and character events pass their arguments unchanged
// to game_mouse_event, game_key_event and game_char_event.
//
// Ticks run only here, on the main thread, and never while a handler change
// is pending: a pending change stops the tick loop between two ticks.
#pragma once

#include <cstdint>

#include "game/shell/main_loop.h"
#include "zi_dudi/core/core_memory.h"

struct GAME_TICK;
class UI_MANAGER;
class UI_MESSAGE_HANDLER;

// Helpers of the in-game handlers: the front-end block's UI manager and
// message handler (null while that block is not built), the loading
// screen's progress step handed to loaders, and deleting a tracked object
// through its global pointer (which becomes null).
UI_MANAGER* ui_manager();
UI_MESSAGE_HANDLER* message_handler();
void loading_progress();
template <typename T>
void delete_object(T*& object) {
  if (object != nullptr) HF_DELETE(object);
  object = nullptr;
}

class GAME_HANDLER : public HANDLER {
 public:
  void render() override;
  void update() override;
  void mouse_event(uint32_t event, uintptr_t wparam, intptr_t lparam) override {
    game_mouse_event(event, wparam, lparam);
  }
  void key_event(int32_t event, int32_t key) override { game_key_event(event, key); }
  void char_event(int32_t event, int32_t character) override { game_char_event(event, character); }

  // Draws the game with fraction ms (0..99) of the coming tick elapsed.
  virtual void render_frame(uint32_t fraction) = 0;
  // The handler wants to leave.
  virtual bool halt_requested() = 0;
  // Carries the leave out (usually by making another handler pending).
  virtual void leave() = 0;
  // Leaving is possible now.
  virtual bool may_leave() = 0;
  // Advances the handler's simulation by one tick's game time.
  virtual void advance_time(uint32_t milliseconds) = 0;
  virtual void unused_slot() {}
  virtual void game_key_event(int32_t event, int32_t key) = 0;
  virtual void game_char_event(int32_t event, int32_t character) = 0;
  virtual void game_mouse_event(uint32_t event, uintptr_t wparam, intptr_t lparam) = 0;

  uint8_t restart_counting = 0;
  uint8_t per_tick_checks = 0;
  uint32_t game_time = 0;
  uint32_t shown_time = 0;

 private:
  // Runs one tick: checks, recording, commands, simulation, checks.
  void run_tick(GAME_TICK& tick);
};
