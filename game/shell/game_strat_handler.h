// GAME_STRAT_HANDLER: the GAME_HANDLER of the campaign map. Its one instance
// lives in the campaign static block. Open makes the campaign map's objects
// (optionally loading a pending saved game first), acquire and release make
// and free its display resources (the unit texture pack is mounted only
// while acquire runs), advance_time adapts the campaign game speed to the
// frame time and runs the world's 100 ms steps, the render frame updates the
// display, and a battle command's request_halt leads, once the terrain has
// finished its leaving step, to the battle or the battle-map view through
// the loading screen.
//
// Fields added to GAME_HANDLER, in order:
//   first_flag        1 once built in its block
//   tick_remainder    ms of a 100 ms world step accumulated, 0..99
//   halt_requested_flag  a battle command asked to leave
//   next_mode         0 fight the battle, 1 view the battle map; any other
//                     value leaves nothing pending
//   pending_save      the saved game to read at the next open (null none);
//                     set by the save-loading path
//   open_state        0 closed, 1 open, 2 open stopped after a failed save
//                     load (then acquire, release and close do only what
//                     belongs to the part that ran)
//   display_acquired  between a whole acquire and the release
//   loads, load_ok    saves read at open, and whether the last was whole (tests)
//
// Only the vertex-shader failure of acquire has a text ("Generic
// Error:\n\n%s" around STRAT_VSHADERS_ERROR, once); the other failing steps
// log a line naming the step; each answers false, which ends the run.
// Main thread only.
#pragma once

#include <cstdint>

#include "game/shell/game_handler.h"
#include "game/util/block_trace.h"

class INPUT_STREAM;

inline constexpr char STRAT_VSHADERS_ERROR[] = "VShaders failed to load.";
constexpr uint32_t CAMPAIGN_STEP_MS = 100;
constexpr int32_t CAMPAIGN_DEBUG_LINE_CAPACITY = 3000;
constexpr uint8_t CAMPAIGN_SPEED_LOWEST = 10;
constexpr uint8_t CAMPAIGN_SPEED_HIGHEST = 99;
constexpr uint8_t CAMPAIGN_SPEED_LIMITED = 5;
constexpr float CAMPAIGN_SLOW_FRAME_SECONDS = 0.125f;
constexpr float CAMPAIGN_FAST_FRAME_SECONDS = 0.0825f;

inline constexpr char GAME_STRAT_HANDLER_TRACE_NAME[] = "GAME_STRAT_HANDLER";
class GAME_STRAT_HANDLER : public GAME_HANDLER, public TRACED_BLOCK_MEMBER<GAME_STRAT_HANDLER_TRACE_NAME> {
 public:
  GAME_STRAT_HANDLER() = default;
  // A handler torn down with its block while open frees what its open made.
  ~GAME_STRAT_HANDLER() override { close(); }
  void open() override;
  void close() override;
  bool acquire_display_resources() override;
  void release_display_resources() override;
  // The campaign resolution and colour depth.
  void choose_display_mode() override;

  void render_frame(uint32_t fraction) override;
  bool halt_requested() override { return halt_requested_flag != 0; }
  void leave() override;
  bool may_leave() override;
  void advance_time(uint32_t milliseconds) override;
  void game_key_event(int32_t event, int32_t key) override;
  void game_char_event(int32_t event, int32_t character) override;
  void game_mouse_event(uint32_t event, uintptr_t wparam, intptr_t lparam) override;

  // A battle command: leave for the battle (0) or its map view (1).
  void request_halt(int32_t mode);
  void rebuild_aerial_map();
  // True from a whole acquire to the release: the display manager holds the
  // campaign map's device object.
  bool display_is_open() const;

  uint8_t first_flag = 1;
  uint32_t tick_remainder = 0;
  uint8_t halt_requested_flag = 0;
  int32_t next_mode = 0;
  INPUT_STREAM* pending_save = nullptr;
  uint8_t open_state = 0;
  uint8_t display_acquired = 0;
  int32_t loads = 0;
  uint8_t load_ok = 0;

 private:
  // The part of open after the save: terrain, renderer, HUD, world, subtitles.
  void open_campaign_map();
};

// The speed adaptation of one world step (exposed for tests): the new
// CAMPAIGN_MAP_GAME_SPEED for the value, the last frame's seconds and the
// upper bound.
uint8_t adapt_campaign_speed(uint8_t value, float frame_seconds, uint8_t upper_bound);
