// GAME_MAP_VIEW_HANDLER: the BATTLEFIELD_HANDLER that shows a battle map with
// its settlement and ambient life but runs no battle: the battlefield opens
// as for a battle, the battle object only holds the map, the ambient
// civilians populate it at once, and the spectator menu "battleview_ui" is
// the HUD. Every frame takes the frame fraction (view_only). It never leaves
// through a battle result; the campaign map's "view the battle map" command
// leads here and its halt leads back.
//
// One program-wide instance (get_map_view_handler), which registers it as
// the loading screen's map-view target whenever it is asked for. No fields of its
// own. Main thread only.
#pragma once

#include <cstdint>

#include "game/shell/battlefield_handler.h"

// The camera the map view starts with: eye and target at x 50, eye 20 m
// above the ground at z -50, target on the ground at z -100.
constexpr float MAP_VIEW_CAMERA_X = 50.0f;
constexpr float MAP_VIEW_EYE_Z = -50.0f;
constexpr float MAP_VIEW_EYE_HEIGHT = 20.0f;
constexpr float MAP_VIEW_TARGET_Z = -100.0f;
constexpr int32_t MAP_VIEW_SHORTCUT_SET = 3;
constexpr int32_t MAP_VIEW_CIVILIANS = 1000;

class GAME_MAP_VIEW_HANDLER : public BATTLEFIELD_HANDLER {
 public:
  void open() override;

  bool is_view_only() override { return true; }
  void start_battle_simulation() override;
  void set_up_camera() override;
  void battle_tick() override { battlefield_tick(); }
  bool is_simulation_idle() override;
  int32_t shortcut_set() override { return MAP_VIEW_SHORTCUT_SET; }
  const char* create_hud() override;
};

GAME_MAP_VIEW_HANDLER* get_map_view_handler();
