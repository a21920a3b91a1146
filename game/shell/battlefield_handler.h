// BATTLEFIELD_HANDLER: the GAME_HANDLER that runs a 3D battlefield. Its two
// kinds are GAME_BATTLE_HANDLER (a real-time battle) and
// GAME_MAP_VIEW_HANDLER (a battle map shown without a battle). It owns the
// whole life of a battlefield in the main loop: open makes every battle
// object for the battle the battle object describes, acquire and release
// make and free the display resources (the battle packs are mounted only
// while acquire runs), the 10 Hz tick gate runs the battle ticks, the
// render frame updates the display, and close frees everything again in
// reverse order. What open creates is owned by the subsystems' globals and
// freed by close; only the shader matrix cache and the vertex shaders
// outlive a battle.
//
// Fields added to GAME_HANDLER, in order (open resets them):
//   halt_requested_flag     the battle asked to leave (request_halt)
//   battle_flag             1 after open; handed to the battle at acquire
//   tick_remainder          ms of a 100 ms tick accumulated, 0..99
//   refresh_overlay_matrix  the next frame rebuilds the overlay projection
//   view_only               1 for the map view (set after the shared open)
//   replay_mode             the battle kind plays a replay: replay panel and
//                           replay-restart keys
//   replay_restart_target   the replay's path (request_replay_restart and
//                           the movie camera's path load)
//   next_mode               where leave goes: 0 back where the battle came
//                           from, 1 the front end, other values end the program
//   open_packs              the pack list of open (null outside open)
//
// Failures are reported through the data-error text ("Generic Error:\n\n%s"
// around the step's text, once); a failed acquire step disposes of the pack
// list and answers false (the main loop then ends the run); a failing
// release step is reported and the release goes on. An acquire step that
// fails without a text logs a line naming the step.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "game/shell/game_handler.h"

struct PACK_LIST;

// The texts of the battlefield's failures.
inline constexpr char BATTLEFIELD_EFFECT_FILE_ERROR[] = "Generic Error:\n\nFailed to open effect file : %s";
inline constexpr char BATTLEFIELD_EFFECT_LIST_ERROR[] = "Failed to open main effects file";
inline constexpr char BATTLEFIELD_BUFFER_MANAGER_ERROR[] = "Buffer manager failed to open.";
inline constexpr char BATTLEFIELD_VSHADERS_ERROR[] = "VShaders failed to load.";
inline constexpr char BATTLEFIELD_UNIT_SHADOWS_OPEN_ERROR[] = "Failed to open display for unit shadows.";
inline constexpr char BATTLEFIELD_ENGINE_LINK_ERROR[] = "Engine DB failed to link models.";
inline constexpr char BATTLEFIELD_LIVING_OPEN_ERROR[] = "Failed to open the living breathing manager";
inline constexpr char BATTLEFIELD_EFFECTS_OPEN_ERROR[] = "Failed to open display for water interaction effects.";
inline constexpr char BATTLEFIELD_UI_ERROR[] = "Failed to open UI.\n";
inline constexpr char BATTLEFIELD_TEXTURE_ERROR[] =
    "Failed to load required texture set, probably\neither out-of-texture-memory or a missing texture.\n";
inline constexpr char BATTLEFIELD_UNIT_SHADOWS_CLOSE_ERROR[] = "Failed to close display for unit shadows.";
inline constexpr char BATTLEFIELD_EFFECTS_CLOSE_ERROR[] = "Failed to close display for water interaction effects.";
inline constexpr char BATTLEFIELD_LIVING_CLOSE_ERROR[] = "Failed to close the living breathing manager";

class BATTLEFIELD_HANDLER : public GAME_HANDLER {
 public:
  // Slots 1 to 4 (the shared parts; the kinds wrap them).
  void open() override;
  void close() override;
  bool acquire_display_resources() override;
  void release_display_resources() override;
  // Slot 6: the battle resolution and colour depth.
  void choose_display_mode() override;

  // Slots 11 to 19.
  void render_frame(uint32_t fraction) override;
  bool halt_requested() override { return halt_requested_flag != 0; }
  void leave() override;
  bool may_leave() override { return true; }
  void advance_time(uint32_t milliseconds) override;
  void game_key_event(int32_t event, int32_t key) override;
  void game_char_event(int32_t event, int32_t character) override;
  void game_mouse_event(uint32_t event, uintptr_t wparam, intptr_t lparam) override;

  // Slots 20 to 35, filled by the kinds.
  virtual bool is_view_only() = 0;
  virtual void start_battle_simulation() = 0;
  virtual void set_up_camera() = 0;
  virtual void battle_tick() = 0;
  virtual bool is_simulation_idle() = 0;
  virtual void notify() {}
  virtual int32_t shortcut_set() = 0;
  virtual int32_t ui_texture_set() { return 0; }
  virtual const char* create_hud() = 0;
  virtual void create_borders() {}
  virtual void destroy_borders() {}
  virtual void acquire_borders() {}
  virtual void release_borders() {}
  virtual void register_borders() {}
  virtual void update_borders() {}
  virtual void fill_path_finder_parameters(uint32_t words[8]);

  // The shared per-tick battlefield work (the map view's whole tick).
  void battlefield_tick();
  // Stores next_mode and asks to leave.
  void request_halt(int32_t mode);
  // Installs the kind's HUD (open step 20).
  void open_hud();
  // The shared acquire's answer is kept apart from the kinds' epilogues.
  bool shared_acquire();
  void shared_release();
  // The living-breathing close result of the last release.
  uint8_t last_release_result = 1;

  uint8_t halt_requested_flag = 0;
  uint8_t battle_flag = 0;
  uint32_t tick_remainder = 0;
  uint8_t refresh_overlay_matrix = 0;
  uint8_t view_only = 0;
  uint8_t replay_mode = 0;
  std::string replay_restart_target;
  int32_t next_mode = 0;
  PACK_LIST* open_packs = nullptr;

 protected:
  void shared_open();
  void shared_close();
  void shared_render_frame(uint32_t fraction);
  void shared_key_event(int32_t event, int32_t key);
};

// Reads the effect list (a data file, one effect file name a line) and
// hands every name, resolved as a data file, to the effect database; a file
// that fails reports BATTLEFIELD_EFFECT_FILE_ERROR with the name as written
// and the loop goes on. False when the list itself cannot be read (then
// BATTLEFIELD_EFFECT_LIST_ERROR is reported).
bool read_effect_list(const char* list_file);
// The terrain file of a battle folder: "<folder>/map.wfc", else
// "<folder>/map.rbm"; the terrain goes to mode 1 with the first that exists
// or with no file.
void find_battle_terrain_file(const char* folder);
// True for a name that may enter a path as one component: not empty, no
// "..", no separator, not absolute.
bool is_plain_path_name(const char* name);
