#include "game/shell/game_battle_handler.h"

#include <cstdio>

#include "game/battle/core/battle.h"
#include "game/battle/map/battle_map_parts_stand_in.h"
#include "game/campaign/world/world.h"
#include "game/devtools/devtools_stand_in.h"
#include "game/display/database/model_db_stand_in.h"
#include "game/display/models/camera_stand_in.h"
#include "game/display/render_core/display_manager_stand_in.h"
#include "game/display/render_core/render_system_stand_in.h"
#include "game/display/sky_weather/battle_sky_stand_in.h"
#include "game/script/commands/player_table.h"
#include "game/shell/game_setup.h"
#include "game/shell/main_loop.h"
#include "game/shell/replay.h"
#include "game/shell/shell_options.h"
#include "game/shell/static_blocks.h"
#include "game/sound/sound_stand_in.h"
#include "game/ui/battle/subtitles_panel_stand_in.h"
#include "game/ui/framework/ui_manager_stand_in.h"
#include "game/util/step_trace.h"
#include "zi_dudi/core/core_memory.h"

namespace {

BATTLEFIELD_BORDER_DISPLAY* border_display = nullptr;
DEPLOYMENT_BORDER_DISPLAY* deployment_border_display = nullptr;

void halt_battle_handler(int32_t next_mode) {
  if (BATTLE_BLOCK* block = get_battle_block()) block->battle_handler.request_halt(next_mode);
}

bool in_replay_session() {
  GAME_SESSION* session = get_game_session();
  return session != nullptr && session == campaign_block_replay_session();
}

// The battle army of the local player: the first whose faction is the
// local faction, else the first army.
uint32_t local_player_army(const BATTLE& battle) {
  const PLAYER_TABLE* players = get_player_table();
  const int32_t local = players != nullptr ? players->get_local_faction() : 21;
  for (uint32_t i = 0; i < battle.army_count; ++i) {
    if (battle.armies[i].get_faction_id() == local) return i;
  }
  return 0;
}

}  // namespace

bool replay_camera_on() { return movie_camera != 0 || dev_console().replay_camera; }

void GAME_BATTLE_HANDLER::open() {
  advisor_battle_state = HF_NEW(ADVISOR_BATTLE_STATE);
  const BATTLE* battle = get_battle();
  if (battle != nullptr && battle->type != 0 && battle->type != 3) get_battle_ui().set_up_advisor(1);
  set_battle_halt_hook(halt_battle_handler);
  shared_open();
}

void GAME_BATTLE_HANDLER::close() {
  if (advisor_battle_state != nullptr) HF_DELETE(advisor_battle_state);
  advisor_battle_state = nullptr;
  set_battle_halt_hook(nullptr);
  shared_close();
}

bool GAME_BATTLE_HANDLER::acquire_display_resources() {
  const bool acquired = shared_acquire();
  if (acquired) {
    DISPLAY_MANAGER& display = display_manager();
    display.select_list(1);
    display.add_item(nullptr, "battlefield surface first");
    display.add_item(nullptr, "battlefield surface second");
    display.add_item(nullptr, "battle buildings");
    display.add_item(nullptr, "bridges");
    if (replay_mode == 0) get_battle_ui().register_drawables();
    display.select_list(0);
  }
  music_controller().set_state(0, true);
  return acquired;
}

void GAME_BATTLE_HANDLER::start_battle_simulation() {
  living_breathing_manager = HF_NEW(LIVING_BREATHING_MANAGER);
  living_breathing_manager->open_mode(1, 200);
  BATTLE* battle = get_battle();
  if (battle == nullptr) return;
  battle->alliance_pass();
  battle->map_pass();
  battle->start();
  battle->army_pass();
  battle->started = 1;
  model_db_battle_switch = true;
}

void GAME_BATTLE_HANDLER::set_up_camera() {
  DISPLAY_MANAGER_CAMERA& camera = display_manager().camera;
  CAMERA_CONTROLLER_STACK& cameras = camera_controller_stack();
  // 1
  camera.set_mode(3);
  camera.restore_default_controller();
  cameras.push_battle_camera();
  step_trace_note("battle_camera_switch");
  // 2
  BATTLE* battle = get_battle();
  const uint32_t army = battle != nullptr ? local_player_army(*battle) : 0;
  // 3
  if (!dev_console().camera_switch) {
    const GAME_OPTIONS* options = get_game_options();
    camera.display_switch = options != nullptr && options->restrict_camera != 0;
    const PLAYER_TABLE* players = get_player_table();
    camera.start_mode = players != nullptr && players->second_flag() ? 2 : 1;
  } else {
    camera.start_mode = 0;
  }
  camera.ready = true;
  // 4
  if (replay_mode != 0 && replay_camera_on() && cameras.top_is_movie_camera()) {
    cameras.movie_load_path(replay_restart_target.c_str());
    float zone[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    if (battle != nullptr && battle->get_army_deployment_zone(army, zone)) {
      cameras.movie_eye = GFX_VECTOR{zone[0], 20.0f, zone[1]};
      cameras.movie_target = GFX_VECTOR{zone[2], 0.0f, zone[3]};
    }
    uint32_t total = 0;
    uint32_t last_number = 0;
    uint32_t count = 0;
    if (REPLAY_GAME_SESSION* replay = get_replay_game_session()) replay->get_totals(total, last_number, count);
    cameras.movie_speed = static_cast<float>(last_number) / 10.0f;
    cameras.movie_identity = true;
    camera.set_eye_and_target(cameras.movie_eye, cameras.movie_target);
  }
}

void GAME_BATTLE_HANDLER::battle_tick() {
  battlefield_tick();
  if (WORLD* world = get_world()) world->battle_update();
  battle_map_wall_ai_db().pass("second_pass");
  if (BATTLE* battle = get_battle()) battle->check_end();
}

bool GAME_BATTLE_HANDLER::is_simulation_idle() {
  const BATTLE* battle = get_battle();
  if (battle == nullptr) return true;
  return battle->paused != 0 || battle->phase < 3 || battle->phase == 9;
}

int32_t GAME_BATTLE_HANDLER::shortcut_set() { return in_replay_session() ? 4 : 2; }

const char* GAME_BATTLE_HANDLER::create_hud() {
  return get_battle_ui().create_panel(in_replay_session() ? BATTLE_REPLAY_PANEL : BATTLE_HUD_PANEL);
}

void GAME_BATTLE_HANDLER::create_borders() {
  border_display = HF_NEW(BATTLEFIELD_BORDER_DISPLAY);
  deployment_border_display = HF_NEW(DEPLOYMENT_BORDER_DISPLAY);
}

void GAME_BATTLE_HANDLER::destroy_borders() {
  if (border_display != nullptr) HF_DELETE(border_display);
  if (deployment_border_display != nullptr) HF_DELETE(deployment_border_display);
  border_display = nullptr;
  deployment_border_display = nullptr;
}

void GAME_BATTLE_HANDLER::acquire_borders() {
  if (border_display != nullptr) border_display->acquire();
  if (deployment_border_display != nullptr) deployment_border_display->acquire();
}

void GAME_BATTLE_HANDLER::release_borders() {
  if (border_display != nullptr) border_display->release();
  if (deployment_border_display != nullptr) deployment_border_display->release();
}

void GAME_BATTLE_HANDLER::register_borders() {
  display_manager().add_list_item_a(nullptr, "battlefield border");
  display_manager().add_list_item_a(nullptr, "deployment border");
}

void GAME_BATTLE_HANDLER::update_borders() {
  if (border_display != nullptr) border_display->frame();
  if (deployment_border_display != nullptr) deployment_border_display->frame();
}

void GAME_BATTLE_HANDLER::render_frame(uint32_t fraction) {
  shared_render_frame(fraction);
  append_statistics();
}

void GAME_BATTLE_HANDLER::append_statistics() {
  DISPLAY_MANAGER& display = display_manager();
  const BATTLE_SKY& sky = battle_sky();
  const WORLD* world = get_world();
  const BATTLE* battle = get_battle();
  char line[256];
  std::snprintf(line, sizeof line, "current clouds: textures %s, number %d, colour %.2f, %.2f, %.2f\n",
                sky.current_clouds.c_str(), sky.current_cloud_count, static_cast<double>(sky.cloud_colour[0]),
                static_cast<double>(sky.cloud_colour[1]), static_cast<double>(sky.cloud_colour[2]));
  display.append_debug_text(line);
  std::snprintf(line, sizeof line, "next clouds: textures %s, number %d\n", sky.next_clouds.c_str(),
                sky.next_cloud_count);
  display.append_debug_text(line);
  std::snprintf(line, sizeof line, "weather event: %s, transition end: %f, next: %f\n", sky.weather_event.c_str(),
                static_cast<double>(sky.transition_end), static_cast<double>(sky.next_event));
  display.append_debug_text(line);
  std::snprintf(line, sizeof line, "sun proportion: %f\n", static_cast<double>(sky.sun_proportion));
  display.append_debug_text(line);
  std::snprintf(line, sizeof line, "fog density: %f\n", static_cast<double>(sky.fog_density));
  display.append_debug_text(line);
  const float wind = world != nullptr ? world->weather.wind_speed : 0.0f;
  std::snprintf(line, sizeof line, "wind speed: %f, level: %s\n", static_cast<double>(wind), sky.wind_level.c_str());
  display.append_debug_text(line);
  const int ticks = battle != nullptr ? static_cast<int>(battle->tick_count) : 0;
  const double multiplier = battle != nullptr ? static_cast<double>(battle->time_scale) : 1.0;
  std::snprintf(line, sizeof line, "battle.tick_count: %i multiplier %.2f\n", ticks, multiplier);
  display.append_debug_text(line);
}

void GAME_BATTLE_HANDLER::game_key_event(int32_t event, int32_t key) {
  if (replay_mode != 0 && replay_camera_on()) {
    const int32_t kind = key_event_kind(event);
    if (kind == KEY_EVENT_UP && key == REPLAY_RESTART_KEY) {
      request_replay_restart(replay_restart_target.c_str());
    } else if (kind != KEY_EVENT_UP) {
      camera_controller_stack().movie_key_event(event, key);
    }
  }
  shared_key_event(event, key);
}

void GAME_BATTLE_HANDLER::game_char_event(int32_t event, int32_t character) {
  if (!ui_text_input_active) BATTLEFIELD_HANDLER::game_char_event(event, character);
}
