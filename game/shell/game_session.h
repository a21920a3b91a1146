// Game sessions: the sources of game ticks.
//
// Game time advances only in ticks of 100 ms, and every tick carries the
// player commands applied in it; a tick of 0 ms carries commands only. A
// GAME_SESSION turns the frame step into ticks: local play from the game's
// command queue, network play from the multiplayer session, replay playback
// from a replay file (replay.h). Because every peer and every replay feeds
// the same commands into the same ticks, the game stays identical
// everywhere; the frame rate only decides how many ticks run in a frame and
// how far the display interpolates into the next one.
//
// GAME_SESSION is an interface of seven operations, in slot order:
// advance_time, next_tick, elapsed_in_tick, activate, game_speed, is_paused,
// is_replay (and the destructor, which the static block runs). The three
// kinds are single instances of the campaign block; set_game_session makes
// one current (activate resets its clock).
//
// LOCAL_GAME_SESSION fields, in order:
//   commands     the game's command queue (the campaign block's), given at
//                construction; null reads as an empty queue
//   accumulated  game milliseconds not yet handed out as ticks
//   tick         the tick next_tick hands out, valid until the next call
//
// NETWORK_GAME_SESSION fields, in order:
//   commands        as above (emptied by activate)
//   accumulated     game milliseconds granted and not yet handed out
//   last_tick_time  app_time_ms when the last 100 ms tick was handed out, 0
//                   before the first
//   tick            as above: one queue per peer that delivered commands
//
// Milliseconds are scaled by a factor (game speed, 0.0 while paused) as the
// unsigned count converted to float, multiplied, and truncated toward zero.
// Main thread only; the multiplayer session's own thread is only polled.
#pragma once

#include <cstdint>

#include "game/shell/game_tick.h"

class GAME_SESSION {
 public:
  GAME_SESSION() = default;
  GAME_SESSION(const GAME_SESSION&) = delete;
  GAME_SESSION& operator=(const GAME_SESSION&) = delete;
  virtual ~GAME_SESSION() = default;

  // The frame step (ms) enters the session.
  virtual void advance_time(uint32_t milliseconds) = 0;
  // The next tick that is due, or null when none is due yet.
  virtual GAME_TICK* next_tick() = 0;
  // Milliseconds of the coming tick already elapsed (display interpolation).
  virtual uint32_t elapsed_in_tick() = 0;
  // The session becomes current: its clock restarts.
  virtual void activate() = 0;
  // Factor from frame time to game time.
  virtual float game_speed() = 0;
  virtual bool is_paused() = 0;
  // True only for replay playback.
  virtual bool is_replay() = 0;
};

// n milliseconds scaled by factor: float(n) * factor truncated toward zero.
// A result below 0 (or not a number) is 0 and one past 2^32 - 1 is
// 2^32 - 1, so no factor gives an undefined conversion.
uint32_t scale_milliseconds(uint32_t milliseconds, float factor);

// Speed and pause of local and network play: WORLD::game_speed and
// WORLD::is_paused (the battle's time scale and pause byte while a
// battle runs); with no world, the running battle's or 1.0 and not paused.
float play_game_speed();
bool play_is_paused();

class LOCAL_GAME_SESSION : public GAME_SESSION {
 public:
  explicit LOCAL_GAME_SESSION(COMMAND_QUEUE* game_commands = nullptr) : commands(game_commands) {}

  void advance_time(uint32_t milliseconds) override;
  GAME_TICK* next_tick() override;
  uint32_t elapsed_in_tick() override { return accumulated; }
  void activate() override;
  float game_speed() override { return play_game_speed(); }
  bool is_paused() override { return play_is_paused(); }
  bool is_replay() override { return false; }

  COMMAND_QUEUE* commands = nullptr;
  uint32_t accumulated = 0;
  GAME_TICK tick;
};

class NETWORK_GAME_SESSION : public GAME_SESSION {
 public:
  explicit NETWORK_GAME_SESSION(COMMAND_QUEUE* game_commands = nullptr) : commands(game_commands) {}

  void advance_time(uint32_t milliseconds) override;
  GAME_TICK* next_tick() override;
  uint32_t elapsed_in_tick() override;
  void activate() override;
  float game_speed() override { return play_game_speed(); }
  bool is_paused() override { return play_is_paused(); }
  bool is_replay() override { return false; }

  COMMAND_QUEUE* commands = nullptr;
  uint32_t accumulated = 0;
  uint32_t last_tick_time = 0;
  GAME_TICK tick;
};

// For handlers that move the display without game ticks (the real-time movie
// player): display_step_ms becomes the frame step scaled by factor and
// display_step_seconds the frame step in seconds times factor.
void set_display_step(float factor);

// The interface's input access, plain forwarders: whether the program's
// window is active (the main loop's window state), and the mouse poll of
// the input library.
uint8_t input_window_active();
uint8_t input_mouse_poll();
