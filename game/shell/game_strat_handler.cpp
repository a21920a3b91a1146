#include "game/shell/game_strat_handler.h"

#include <algorithm>

#include "game/battle/core/battle.h"
#include "game/campaign/strategy_map/strategy_map_stand_in.h"
#include "game/campaign/map/battle_site_marker.h"
#include "game/campaign/world/world.h"
#include "game/db/campaign/character_db.h"
#include "game/db/campaign/culture_db.h"
#include "game/db/campaign/landmark_db.h"
#include "game/db/campaign/resource_db.h"
#include "game/devtools/devtools_stand_in.h"
#include "game/display/battle/battle_display_stand_in.h"
#include "game/display/campaign_map/campaign_map_display_stand_in.h"
#include "game/display/campaign_map/terrain_stand_in.h"
#include "game/display/database/model_db_stand_in.h"
#include "game/display/models/camera_stand_in.h"
#include "game/display/render_core/display_manager_stand_in.h"
#include "game/display/render_core/render_system_stand_in.h"
#include "game/display/sky_weather/loading_screen_stand_in.h"
#include "game/display/vegetation/campaign_sprite_store_stand_in.h"
#include "game/front_end/preferences_stand_in.h"
#include "game/multiplayer/network_manager_stand_in.h"
#include "game/script/triggers/events_stand_in.h"
#include "game/shell/campaign_save.h"
#include "game/shell/data_paths.h"
#include "game/shell/database_loader.h"
#include "game/shell/game_map_view_handler.h"
#include "game/shell/loading_screen_handler.h"
#include "game/shell/pack_list.h"
#include "game/shell/static_blocks.h"
#include "game/sound/sound_stand_in.h"
#include "game/ui/battle/subtitles_panel_stand_in.h"
#include "game/ui/campaign_hud/strat_ui_stand_in.h"
#include "game/ui/framework/ui_font_stand_in.h"
#include "game/ui/framework/ui_manager_stand_in.h"
#include "game/util/debug_lines.h"
#include "game/util/step_trace.h"
#include "game/util/text/data_error.h"
#include "game/util/text_drawable_stand_in.h"
#include "game/util/time_server.h"
#include "zi_dudi/core/core_log.h"
#include "zi_dudi/core/core_memory.h"
#include "zi_dudi/core/input_file.h"

namespace {

constexpr int32_t BUFFER_MANAGER_CAPACITY = 30000;
constexpr float NEAR_PLANE = 1.0f;
constexpr float FAR_PLANE = 25000.0f;
constexpr int32_t CAMPAIGN_SUBTITLE_SET = 4;
constexpr int32_t CAMPAIGN_UI_TEXTURE_MODE = 5;
constexpr uint32_t LAST_FRACTION = 99;

enum : uint8_t { STRAT_CLOSED = 0, STRAT_OPEN = 1, STRAT_SAVE_FAILED = 2 };

// A step of a service that has no named operation yet.
void step(const char* name) { step_trace_note(name); }

// An acquire step that failed without a text of its own: a log line names
// it, the pack list goes and acquire answers false.
bool fail_silently(PACK_LIST* packs, const char* what) {
  log_write("Campaign map acquire: %s failed\n", what);
  dispose_pack_list(packs);
  return false;
}

}  // namespace

uint8_t adapt_campaign_speed(uint8_t value, float frame_seconds, uint8_t upper_bound) {
  if (frame_seconds > CAMPAIGN_SLOW_FRAME_SECONDS) {
    return value > CAMPAIGN_SPEED_LOWEST ? static_cast<uint8_t>(value - 1) : CAMPAIGN_SPEED_LOWEST;
  }
  if (frame_seconds < CAMPAIGN_FAST_FRAME_SECONDS) {
    return static_cast<uint8_t>(std::min<int32_t>(value + 1, upper_bound));
  }
  return value;
}

void GAME_STRAT_HANDLER::open() {
  LOADING_SCREEN& loading = loading_screen();
  // 1
  step("COMMAND_RECORDER::reset");
  loading.open(true);
  player_preferences.first_time_play = 0;
  loading.advance();
  halt_requested_flag = 0;
  debug_lines().init(CAMPAIGN_DEBUG_LINE_CAPACITY);
  // 2
  if (campaign_sprite_store == nullptr) campaign_sprite_store = HF_NEW(CAMPAIGN_SPRITE_STORE);
  open_state = STRAT_OPEN;
  // 3
  if (pending_save != nullptr) {
    INPUT_STREAM* save = pending_save;
    pending_save = nullptr;
    ++loads;
    load_ok = load_campaign_save(*save) ? 1 : 0;
    save->close();
    if (load_ok == 0) {
      goto_loading_screen(get_front_end_handler(), nullptr, 21);
      open_state = STRAT_SAVE_FAILED;
      return;
    }
    raise_event(TRIGGER_EVENT{"GameReloaded", nullptr});
  }
  open_campaign_map();
}

void GAME_STRAT_HANDLER::open_campaign_map() {
  LOADING_SCREEN& loading = loading_screen();
  WORLD* world = get_world();
  // 4
  terrain().set_mode(TERRAIN_MODE{2, false, ""});
  // 5
  if (aerial_map_renderer == nullptr) aerial_map_renderer = HF_NEW(AERIAL_MAP_RENDERER);
  loading.advance();
  if (STRATEGY_MAP* map = get_strategy_map()) map->display_mode = 2;
  loading.advance();
  // 6
  shortcut_handler().set_shortcut_set(0);
  ui_texture_handler().set_mode(CAMPAIGN_UI_TEXTURE_MODE);
  if (get_strat_ui() == nullptr) set_strat_ui(HF_NEW(STRAT_UI));
  if (UI_MANAGER* ui = ui_manager()) ui->enter_mode(STRAT_UI_ROOT, 1);
  if (UI_MESSAGE_HANDLER* messages = message_handler()) messages->set_mode(1);
  ui_key_binding_target().enter_mode();
  camera_controller_stack().key_bindings_enter_mode();
  // 7
  if (world != nullptr) world->start_display();
  loading.advance();
  if (world != nullptr) world->first_switch = 0;
  dev_console().command_mode = 2;
  // 8
  if (SUBTITLES_PANEL* subtitles = get_subtitles_panel()) {
    subtitles->load_set(CAMPAIGN_SUBTITLE_SET, "campaign_subtitles.txt",
                        resolve_data_file_path("campaign_subtitles_lookup.txt"));
  }
}

void GAME_STRAT_HANDLER::close() {
  if (open_state == STRAT_OPEN) {
    WORLD* world = get_world();
    camera_controller_stack().key_bindings_exit_mode();
    ui_key_binding_target().exit_mode();
    if (UI_MESSAGE_HANDLER* messages = message_handler()) messages->reset();
    if (UI_MANAGER* ui = ui_manager()) ui->leave_mode();
    STRAT_UI* ui = get_strat_ui();
    delete_object(ui);
    set_strat_ui(nullptr);
    shortcut_handler().clear_pressed_states();
    ui_texture_handler().unload_pages();
    step("CAMERA::end_mode");
    if (world != nullptr) world->end_display();
    delete_object(aerial_map_renderer);
    terrain().set_mode(TERRAIN_MODE{0, false, ""});
  }
  if (open_state != STRAT_CLOSED) {
    debug_lines().release();
    if (open_state == STRAT_OPEN) {
      step("ROAD_DISPLAY::release");
      step("STREAMED_MAP_TILES::release");
    }
    delete_object(campaign_sprite_store);
  }
  if (open_state == STRAT_OPEN) dev_console().command_mode = 0;
  open_state = STRAT_CLOSED;
}

bool GAME_STRAT_HANDLER::acquire_display_resources() {
  // After a failed save load the front end is pending: nothing to show.
  if (open_state != STRAT_OPEN) return true;
  WORLD* world = get_world();
  LOADING_SCREEN& loading = loading_screen();
  DISPLAY_MANAGER& display = display_manager();
  RENDER_SYSTEM& render = render_system();
  // 1
  PACK_LIST* packs = create_pack_list();
  mount_unit_texture_pack(packs);
  // 2
  loading.open(false);
  step("CAMPAIGN_CAMERA_CONTROLLER::create");
  step("CAMERA::set_campaign_far_plane");
  display.reset_lights();
  display.clear_render_lists();
  display.set_flag(1);
  // 3
  render.open_buffer_manager(BUFFER_MANAGER_CAPACITY);
  // 4
  render.create_shader_matrix_cache();
  if (!render.load_vertex_shaders()) {
    report_generic_data_error("Generic Error:\n\n%s", STRAT_VSHADERS_ERROR);
    dispose_pack_list(packs);
    return false;
  }
  // 5
  step("MODEL_DRAW_QUEUE::clear_lights");
  step("CAMPAIGN_LIGHTING::open");
  if (aerial_map_shadows == nullptr) aerial_map_shadows = HF_NEW(AERIAL_MAP_SHADOWS);
  loading.advance();
  // 6
  step("MODEL_DB::set_load_switch");
  if (!model_db_load_file(resolve_data_file_path("descr_model_strat.txt"))) {
    return fail_silently(packs, "the campaign model file");
  }
  // 7
  character_type_db().bind_character_strat_models();
  step("RESOURCES_AND_LANDMARKS::bind_models");
  resource_db().load_models();
  landmark_db().load_models();
  bind_culture_models();
  step("FACTIONS::bind_models");
  step("STRATEGIC_SUNDRIES::bind_models");
  loading.advance();
  // 8
  step("STRATEGY_MAP::model_pass");
  terrain().open_campaign_display();
  if (aerial_map_renderer != nullptr) aerial_map_renderer->pass("open_sea_plane");
  step("CAMPAIGN_AMBIENT_EFFECTS::open");
  famous_battle_sites().load_model();
  // 9
  display.add_list_item_a(nullptr, "TERRAIN");
  display.add_list_item_a(nullptr, "AERIAL_MAP_RENDERER");
  display.add_list_item_a(nullptr, "TERRAIN_COMPONENT_1");
  step("MODEL_DRAW_QUEUE::open_campaign");
  display.add_list_item_a(nullptr, "MODEL_DRAW_QUEUE");
  display.add_list_item_a(nullptr, "CAMPAIGN_CHARACTERS");
  display.add_list_item_a(nullptr, "TERRAIN_COMPONENT_2");
  display.add_list_item_a(nullptr, "AERIAL_MAP_SHADOWS");
  step("TERRAIN_COMPONENT_3::open");
  display.add_list_item_a(nullptr, "TERRAIN_COMPONENT_3");
  step("STANDARDS::open");
  display.add_list_item_a(nullptr, "STANDARDS");
  if (world != nullptr && world->fog_of_war_enabled()) step("FOG_OF_WAR::set_up_display");
  step("RESOURCES::open_display");
  display.add_list_item_a(nullptr, "CAMPAIGN_AMBIENT_EFFECTS");
  display.add_list_item_a(nullptr, "TERRAIN_COMPONENT_4");
  debug_lines().create_vertex_buffer();
  display.add_list_item_a(&debug_lines(), "DEBUG_LINES");
  // 10
  ui_font_manager().create_fonts();
  // 11
  if (!ui_texture_handler().load_pages()) return fail_silently(packs, "the interface pages");
  UI_MANAGER* ui = ui_manager();
  if (ui != nullptr) ui->create_display_objects();
  display.add_list_item_a(nullptr, "UI_MANAGER");
  display.add_list_item_a(nullptr, "SUBTITLES_PANEL");
  display.select_list(1);
  display.add_list_item_b(nullptr, "UI_MANAGER");
  display.add_list_item_b(nullptr, "SUBTITLES_PANEL");
  display.select_list(0);
  // 12
  if (campaign_text_drawable == nullptr) campaign_text_drawable = HF_NEW(TEXT_DRAWABLE);
  display.add_list_item_a(nullptr, "TEXT_DRAWABLE");
  if (world != nullptr) world->display_pass();
  step("SCREEN_OVERLAY::reset");
  loading.advance();
  // 13
  if (!display_texture_table().load_all(loading_progress)) return fail_silently(packs, "the texture table");
  // 14
  loading.advance();
  sound_engine().campaign_setup();
  loading.finish();
  if (loading.shown_picture != 0) step("SCREEN_TRANSITION::start");
  dispose_pack_list(packs);
  display_acquired = 1;
  return true;
}

void GAME_STRAT_HANDLER::release_display_resources() {
  if (open_state != STRAT_OPEN) return;
  display_acquired = 0;
  DISPLAY_MANAGER& display = display_manager();
  sound_engine().campaign_end();
  ui_font_manager().release_fonts();
  step("MODEL_DRAW_QUEUE::reset");
  step("STRATEGY_MAP::release_display");
  step("STRATEGY_MAP::release_second_display");
  step("STANDARDS::destroy_display");
  terrain().close();
  if (aerial_map_renderer != nullptr) aerial_map_renderer->release();
  step("CAMPAIGN_AMBIENT_EFFECTS::release");
  step("CAMPAIGN_LIGHTING::release");
  delete_object(aerial_map_shadows);
  character_type_db().unbind_character_strat_models();
  famous_battle_sites().release_model();
  model_db_release_all();
  if (UI_MANAGER* ui = ui_manager()) ui->release_display_objects();
  delete_object(campaign_text_drawable);
  display.release_buffers();
  display.release_device_object();
  display_texture_table().release_all();
  step("SCREEN_OVERLAY::release");
  LOADING_SCREEN& loading = loading_screen();
  loading.mark_closed();
  loading.release_surface();
  debug_lines().release_vertex_buffer();
  render_system().release_shader_buffers();
}

void GAME_STRAT_HANDLER::choose_display_mode() { use_preferred_display_mode(0); }

void GAME_STRAT_HANDLER::advance_time(uint32_t milliseconds) {
  WORLD* world = get_world();
  // 1
  if (world != nullptr && world->game_speed() > 1.0001f) {
    const bool limited = world->limited_speed != 0 && player_preferences.campaign_map_camera == 0;
    const uint8_t bound = limited ? CAMPAIGN_SPEED_LIMITED : CAMPAIGN_SPEED_HIGHEST;
    player_preferences.campaign_map_game_speed =
        adapt_campaign_speed(player_preferences.campaign_map_game_speed, frame_time_server().frame_time(), bound);
  }
  // 2
  tick_remainder += milliseconds;
  while (tick_remainder >= CAMPAIGN_STEP_MS) {
    tick_remainder -= CAMPAIGN_STEP_MS;
    if (world != nullptr) world->update();
    online_service_think(0);
  }
}

void GAME_STRAT_HANDLER::render_frame(uint32_t fraction) {
  WORLD* world = get_world();
  // 1
  if (world != nullptr) {
    const bool rebuild = world->aerial_map_rebuild == 1;
    world->aerial_map_rebuild = 0;
    if (rebuild) rebuild_aerial_map();
  }
  // 2
  const uint32_t fraction_used = std::min(tick_remainder + fraction, LAST_FRACTION);
  set_display_time_offset(static_cast<float>(fraction_used) * 0.001f);
  // 3
  if (campaign_sprite_store != nullptr) campaign_sprite_store->frame();
  step("ANIMATION_INSTANCES::frame");
  step("STRATEGY_MAP::frame");
  step("TERRAIN_COMPONENTS::frame");
  camera_controller_stack().update();
  display_manager().camera.apply(NEAR_PLANE, FAR_PLANE);
  step("CAMPAIGN_LIGHTING::frame");
  sound_engine().update();
  music_controller().update();
  step("STANDARDS::frame");
  step("CAMPAIGN_CHARACTERS::frame");
  step("MODEL_DRAW_QUEUE::reset");
  model_draw_queue_reset();
  if (aerial_map_shadows != nullptr) aerial_map_shadows->frame();
  terrain().frame();
  if (aerial_map_renderer != nullptr) aerial_map_renderer->pass("sea_plane_frame");
  if (world != nullptr) {
    world->frame_passes();
    if (world->fog_of_war_enabled()) step("FOG_OF_WAR::frame");
    world->draw_faction_objects_5();
    world->last_display_pass();
  }
  step("SELECTION_MARKERS::frame");
  if (UI_MANAGER* ui = ui_manager()) ui->update();
  if (UI_MESSAGE_HANDLER* messages = message_handler()) messages->update();
  shortcut_handler().update();
  if (STRAT_UI* ui = get_strat_ui()) ui->frame();
}

void GAME_STRAT_HANDLER::leave() {
  halt_requested_flag = 0;
  if (next_mode == 0) {
    goto_loading_screen(get_battle_handler(), nullptr, 21);
  } else if (next_mode == 1) {
    goto_loading_screen(get_map_view_handler(), nullptr, 21);
  }
}

bool GAME_STRAT_HANDLER::may_leave() { return terrain().ready_to_leave(); }

void GAME_STRAT_HANDLER::game_key_event(int32_t event, int32_t key) { shortcut_handler().handle_input(event, key); }

void GAME_STRAT_HANDLER::game_char_event(int32_t event, int32_t character) {
  if (!ui_text_input_active) shortcut_handler().handle_character(event, character);
}

void GAME_STRAT_HANDLER::game_mouse_event(uint32_t event, uintptr_t, intptr_t) {
  if (UI_MANAGER* ui = ui_manager()) ui->mouse_input(event);
}

void GAME_STRAT_HANDLER::request_halt(int32_t mode) {
  next_mode = mode;
  halt_requested_flag = 1;
  const BATTLE* battle = get_battle();
  const int32_t x = battle != nullptr ? battle->tile_x : -1;
  const int32_t y = battle != nullptr ? battle->tile_y : -1;
  aerial_map().set_focus_tile(x, y);
  aerial_map().set_second_focus_tile(x, y);
  if (STRATEGY_MAP* map = get_strategy_map()) {
    map->battle_x = x;
    map->battle_y = y;
  }
  shortcut_handler().switch_on(false);
  step("UI_MANAGER::set_camera_capture");
  terrain().start_leaving();
}

void GAME_STRAT_HANDLER::rebuild_aerial_map() {
  aerial_map().request_rebuild();
  step("SCREEN_TRANSITION::start");
}

bool GAME_STRAT_HANDLER::display_is_open() const { return display_acquired != 0; }
