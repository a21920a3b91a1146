// GAME_BATTLE_HANDLER: the BATTLEFIELD_HANDLER that runs a real-time battle.
// The battle object advances ten times a second, the battle HUD (or in a
// replay the replay control panel) is shown, and every frame seven lines of
// statistics about sky, weather and the battle clock go to the display
// manager's debug text. Its one instance lives in the battle static block
// (game/shell/static_blocks.h).
//
// No fields beyond BATTLEFIELD_HANDLER's; replay_mode and
// replay_restart_target are used only by this kind. From open to close it
// owns the advisor's battle state and the two border displays (the
// battlefield border strip and the deployment-area border), and it is the
// handler the battle asks to halt when it ends.
//
// Replay keys: only in replay_mode with the replay camera on (the option
// movie_cam or the console's switch): the release of key 18 ("R") restarts
// the replay from its beginning; every other event that is not a release is
// also handed to the movie camera's key handling; then every event goes to
// the shared key handling.
//
// Main thread only.
#pragma once

#include "game/shell/battlefield_handler.h"
#include "game/util/block_trace.h"

// The key code of "R" in the input layer's key-name table.
constexpr int32_t REPLAY_RESTART_KEY = 18;

inline constexpr char GAME_BATTLE_HANDLER_TRACE_NAME[] = "GAME_BATTLE_HANDLER";
class GAME_BATTLE_HANDLER : public BATTLEFIELD_HANDLER, public TRACED_BLOCK_MEMBER<GAME_BATTLE_HANDLER_TRACE_NAME> {
 public:
  void open() override;
  void close() override;
  bool acquire_display_resources() override;
  void render_frame(uint32_t fraction) override;
  void game_key_event(int32_t event, int32_t key) override;
  void game_char_event(int32_t event, int32_t character) override;

  bool is_view_only() override { return false; }
  void start_battle_simulation() override;
  void set_up_camera() override;
  void battle_tick() override;
  bool is_simulation_idle() override;
  int32_t shortcut_set() override;
  const char* create_hud() override;
  void create_borders() override;
  void destroy_borders() override;
  void acquire_borders() override;
  void release_borders() override;
  void register_borders() override;
  void update_borders() override;

  // The seven statistics lines of the frame (appended to the debug text).
  void append_statistics();
};

// The replay camera is on: the option movie_cam or the console's switch.
bool replay_camera_on();
