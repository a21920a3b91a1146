#include "game/shell/game_map_view_handler.h"

#include "game/battle/core/battle.h"
#include "game/battle/map/battle_map_parts_stand_in.h"
#include "game/campaign/settlement/settlement_stand_in.h"
#include "game/campaign/strategy_map/strategy_map_stand_in.h"
#include "game/devtools/devtools_stand_in.h"
#include "game/display/database/model_db_stand_in.h"
#include "game/display/models/camera_stand_in.h"
#include "game/display/render_core/display_manager_stand_in.h"
#include "game/display/sky_weather/battle_sky_stand_in.h"
#include "game/shell/loading_screen_handler.h"
#include "game/sound/sound_stand_in.h"
#include "game/ui/battle/subtitles_panel_stand_in.h"
#include "zi_dudi/core/core_memory.h"

namespace {

constexpr int32_t LIVING_BREATHING_POPULATE_AT_ONCE = 2;
constexpr int32_t BATTLE_CAMERA_MODE = 3;
constexpr int32_t CULTURE_NONE = 7;

}  // namespace

void GAME_MAP_VIEW_HANDLER::open() {
  const BATTLE* battle = get_battle();
  const STRATEGY_MAP* map = get_strategy_map();
  if (battle != nullptr && map != nullptr) {
    if (const SETTLEMENT* settlement = map->get_settlement_at(battle->tile_x, battle->tile_y)) {
      const int32_t culture = settlement->get_culture();
      if (culture != CULTURE_NONE) music_controller().select_culture(culture);
    }
  }
  shared_open();
  view_only = 1;
}

void GAME_MAP_VIEW_HANDLER::start_battle_simulation() {
  model_db_battle_switch = true;
  if (living_breathing_manager == nullptr) living_breathing_manager = HF_NEW(LIVING_BREATHING_MANAGER);
  if (living_breathing_manager != nullptr) {
    living_breathing_manager->open_mode(LIVING_BREATHING_POPULATE_AT_ONCE, MAP_VIEW_CIVILIANS);
  }
  if (BATTLE* battle = get_battle()) {
    battle->started = 1;
    battle->set_pause(0);
  }
}

void GAME_MAP_VIEW_HANDLER::set_up_camera() {
  DISPLAY_MANAGER_CAMERA& camera = display_manager().camera;
  camera.set_mode(BATTLE_CAMERA_MODE);
  camera.restore_default_controller();
  const GFX_VECTOR eye{MAP_VIEW_CAMERA_X,
                       battle_map_ground_height(MAP_VIEW_CAMERA_X, MAP_VIEW_EYE_Z) + MAP_VIEW_EYE_HEIGHT, MAP_VIEW_EYE_Z};
  const GFX_VECTOR target{MAP_VIEW_CAMERA_X, battle_map_ground_height(MAP_VIEW_CAMERA_X, MAP_VIEW_TARGET_Z),
                          MAP_VIEW_TARGET_Z};
  camera.set_eye_and_target(eye, target);
  CAMERA_CONTROLLER_STACK& cameras = camera_controller_stack();
  cameras.start_mode = 1;
  if (!dev_console().camera_switch) cameras.start_free = false;
}

bool GAME_MAP_VIEW_HANDLER::is_simulation_idle() {
  const BATTLE* battle = get_battle();
  return battle != nullptr && battle->paused != 0;
}

const char* GAME_MAP_VIEW_HANDLER::create_hud() { return get_battle_ui().create_panel(BATTLE_VIEW_PANEL); }

GAME_MAP_VIEW_HANDLER* get_map_view_handler() {
  static GAME_MAP_VIEW_HANDLER handler;
  register_loading_target(LOADING_TARGET_MAP_VIEW, &handler);
  return &handler;
}
