#include "game/shell/battlefield_handler.h"

#include <cstdio>
#include <cstring>

#include "game/ai/battle_command/battle_command_stand_in.h"
#include "game/battle/core/battle.h"
#include "game/battle/core/battle_stand_in.h"
#include "game/battle/map/battle_map_parts_stand_in.h"
#include "game/battle/pathfinder/pathfinder_stand_in.h"
#include "game/campaign/world/world.h"
#include "game/db/campaign/animal_db.h"
#include "game/db/campaign/character_db.h"
#include "game/db/campaign/engine_db.h"
#include "game/db/campaign/mount_db.h"
#include "game/devtools/devtools_stand_in.h"
#include "game/display/battle/battle_display_stand_in.h"
#include "game/display/campaign_map/terrain_stand_in.h"
#include "game/display/database/model_db_stand_in.h"
#include "game/display/effects/interaction_effects_stand_in.h"
#include "game/display/models/camera_stand_in.h"
#include "game/display/render_core/display_manager_stand_in.h"
#include "game/display/render_core/render_system_stand_in.h"
#include "game/display/sky_weather/battle_sky_stand_in.h"
#include "game/display/sky_weather/loading_screen_stand_in.h"
#include "game/shell/data_paths.h"
#include "game/shell/database_loader.h"
#include "game/shell/game_start.h"
#include "game/shell/loading_screen_handler.h"
#include "game/shell/menu_game_setup.h"
#include "game/shell/pack_list.h"
#include "game/shell/static_blocks.h"
#include "game/sound/sound_stand_in.h"
#include "game/ui/battle/subtitles_panel_stand_in.h"
#include "game/ui/framework/ui_font_stand_in.h"
#include "game/ui/framework/ui_manager_stand_in.h"
#include "game/util/debug_lines.h"
#include "game/util/step_trace.h"
#include "game/util/text/data_error.h"
#include "game/util/text/script_reader.h"
#include "game/util/text/stream_utils.h"
#include "zi_dudi/core/core_log.h"
#include "zi_dudi/core/core_memory.h"
#include "zi_dudi/core/input_file.h"
#include "zi_dudi/core/unistring.h"

namespace {

constexpr uint32_t BATTLE_TICK_MS = 100;
constexpr int32_t DEBUG_LINE_CAPACITY = 10000;
constexpr int32_t BUFFER_MANAGER_CAPACITY = 30000;

// A step of a service that has no named operation yet.
void step(const char* name) { step_trace_note(name); }

void report(const char* text) { report_generic_data_error("Generic Error:\n\n%s", text); }

// Reports a failed acquire step, unmounts the battle packs and answers false.
bool fail_acquire(PACK_LIST* packs, const char* text) {
  report(text);
  dispose_pack_list(packs);
  return false;
}

template <typename T>
T* make_object() {
  return HF_NEW(T);
}

BATTLE_BLOCK* battle_block() { return get_battle_block(); }

bool file_exists(const std::string& path) {
  INPUT_FILE file;
  if (!file.open(UNISTRING(path.c_str()), false)) return false;
  file.close();
  return true;
}

// The campaign map folder the world names: the map of the game set up.
std::string campaign_folder_name() {
  MENU_GAME_SETUP* menu = get_menu_game_setup();
  if (menu == nullptr) return std::string();
  return std::string(unistring_to_narrow(menu->setup.map_name()));
}

std::string maps_folder_plus(const std::string& name) {
  std::string folder(resolve_data_dir_path("world/maps"));
  folder += "/";
  folder += name;
  return folder;
}

void set_terrain_without_file() { terrain().set_mode(TERRAIN_MODE{1, false, std::string()}); }

// Open step 11: the terrain around the battle.
void choose_battle_terrain(BATTLE& battle) {
  WORLD* world = get_world();
  std::string folder;
  bool with_weather = false;
  bool custom_named = false;
  if (battle.type == 1) {
    folder = campaign_folder_name();
    with_weather = true;
  } else if (battle.type == 3) {
    folder = battle.map_folder;
    with_weather = true;
  } else if (battle.type == 2 && !custom_battle_setup().map_name.empty()) {
    const std::string& tile = custom_battle_setup().map_name;
    custom_named = true;
    if (is_plain_path_name(tile.c_str())) {
      const std::string path = maps_folder_plus(campaign_folder_name()) + "/custom_tiles/" + tile;
      if (file_exists(path)) {
        terrain().set_mode(TERRAIN_MODE{1, true, path});
      } else {
        set_terrain_without_file();
      }
    } else {
      log_write("Battle terrain: the custom tile name is not a plain name\n");
      set_terrain_without_file();
    }
  }
  if (battle.type == 1 || battle.type == 3) {
    if (is_plain_path_name(folder.c_str())) {
      find_battle_terrain_file(maps_folder_plus(folder).c_str());
    } else {
      log_write("Battle terrain: the map folder is not a plain name\n");
      set_terrain_without_file();
    }
    if (with_weather && world != nullptr) {
      step("WEATHER::generate");
      world->weather.generate(0, world->calendar.summer_or_winter(), world->calendar.current_time.hour);
    }
  } else if (!custom_named) {
    // The custom tile of the campaign map at the battle tile: none is
    // placed on the map yet, so the surroundings come without a file.
    set_terrain_without_file();
  }
}

}  // namespace

bool is_plain_path_name(const char* name) {
  if (name == nullptr || name[0] == 0) return false;
  if (std::strstr(name, "..") != nullptr) return false;
  if (std::strchr(name, '/') != nullptr || std::strchr(name, '\\') != nullptr) return false;
  if (std::strchr(name, ':') != nullptr) return false;
  return true;
}

void find_battle_terrain_file(const char* folder) {
  const std::string base(folder != nullptr ? folder : "");
  for (const char* name : {"/map.wfc", "/map.rbm"}) {
    const std::string path = base + name;
    if (file_exists(path)) {
      terrain().set_mode(TERRAIN_MODE{1, true, path});
      return;
    }
  }
  set_terrain_without_file();
}

bool read_effect_list(const char* list_file) {
  SCRIPT_READER reader{UNISTRING(resolve_data_file_path(list_file))};
  if (reader.data() == nullptr) {
    report(BATTLEFIELD_EFFECT_LIST_ERROR);
    return false;
  }
  if (interaction_effect_db != nullptr) read_effect_names(reader, *interaction_effect_db);
  return true;
}

uint32_t read_effect_names(SCRIPT_READER& reader, INTERACTION_EFFECT_DB& effects) {
  uint32_t names = 0;
  // The reader stands on the first word; each line is one name as written.
  bool more = reader.data() != nullptr && reader.cursor() < reader.end();
  while (more) {
    const char* name = reader.read_field();
    if (name != nullptr && name[0] != 0) {
      const std::string written(name);
      ++names;
      if (!effects.load_file(resolve_data_file_path(written.c_str()))) {
        report_generic_data_error(BATTLEFIELD_EFFECT_FILE_ERROR, written.c_str());
      }
    }
    more = reader.next_line();
  }
  return names;
}

void BATTLEFIELD_HANDLER::fill_path_finder_parameters(uint32_t words[8]) {
  for (uint32_t i = 0; i < PATH_FINDER_PARAMETER_WORD_COUNT; ++i) words[i] = PATH_FINDER_PARAMETER_WORDS[i];
}

void BATTLEFIELD_HANDLER::request_halt(int32_t mode) {
  next_mode = mode;
  halt_requested_flag = 1;
}

void BATTLEFIELD_HANDLER::open() { shared_open(); }
void BATTLEFIELD_HANDLER::close() { shared_close(); }
bool BATTLEFIELD_HANDLER::acquire_display_resources() { return shared_acquire(); }
void BATTLEFIELD_HANDLER::release_display_resources() { shared_release(); }

void BATTLEFIELD_HANDLER::choose_display_mode() { use_preferred_display_mode(1); }

void BATTLEFIELD_HANDLER::shared_open() {
  BATTLE_BLOCK* block = battle_block();
  BATTLE* battle = get_battle();
  WORLD* world = get_world();
  LOADING_SCREEN& loading = loading_screen();
  // 1, 2
  open_packs = create_pack_list();
  mount_battle_open_pack(open_packs);
  step("mount_battle_open_pack");
  unit_render_scratch = make_object<UNIT_RENDER_SCRATCH>();
  step("COMMAND_RECORDER::reset");
  // 3
  loading.open(true);
  view_only = 0;
  loading.advance();
  // 4
  interaction_effect_db = make_object<INTERACTION_EFFECT_DB>();
  register_interaction_effect_types(interaction_effect_db);
  read_effect_list("descr_effects.txt");
  loading.advance();
  // 5
  step("DEBUG_LINES::init");
  debug_lines().init(DEBUG_LINE_CAPACITY);
  restart_counting = 1;
  per_tick_checks = 1;
  render_system().reset_battle_state();
  // 6
  offmap_model_set = make_object<OFFMAP_MODEL_SET>();
  offmap_model_set->pass("read");
  step("BATTLEFIELD_MANAGER::create");
  siege_sap_display = make_object<SIEGE_SAP_DISPLAY>();
  loading.advance();
  // 7
  engine_db().set_battle_switch(true);
  mount_db().set_battle_switch(true);
  if (battle != nullptr) battle->grid = BATTLE_OBJECT_GRID{};
  step("BATTLE_OBJECT_GRID::clear");
  // 8
  halt_requested_flag = 0;
  tick_remainder = 0;
  battle_flag = 1;
  step("battle_display_switch");
  if (battle != nullptr) battle->set_playable_extent();
  // 9
  if (block != nullptr) {
    step("BATTLE_MAP::open");
    battle_grid_lookup = static_cast<uint8_t*>(HF_ALLOC(BATTLE_GRID_LOOKUP_BYTES));
    block->areas.open();
    block->bridges.open();
    block->item_holder.pass("apply_to_areas");
    block->walls.open();
    block->engines.pass("clear");
    step("BATTLE_MAP::set_flags");
    block->platform_links.open();
    block->link_graph.pass("set_switch");
    block->bridges.pass("place");
    block->bridge_table.pass("set_switch");
    battle_map_wall_ai_db().open();
    hedgerow_set = make_object<HEDGEROW_SET>();
  }
  loading.advance();
  // 10
  if (block != nullptr) block->dead_person_renderer.pass("reset");
  movie_model_store().reset();
  step("BUILDING_BATTLE_MANAGER::set_tile");
  step("UNIT_TABLE::clear");
  // 11
  if (battle != nullptr) choose_battle_terrain(*battle);
  loading.advance();
  // 12
  step("CALENDER::update_time_of_day");
  if (world != nullptr) world->calendar.update_time_of_day();
  step("SKY::bind_calendar");
  step("SKY::open_clouds_and_stars");
  step("WEATHER::apply_clouds_to_sky");
  if (world != nullptr) world->weather.apply_clouds_to_sky();
  cloud_set = make_object<CLOUD_SET>();
  step("CHARACTER_DISPLAY::open_chariots");
  step("BATTLE_OVERLAYS::open");
  loading.advance();
  // 13
  step("BUILDING_BATTLE_MANAGER::open");
  if (block != nullptr) {
    block->bridges.pass("place_models");
    step("BATTLE_MAP::object_pass");
    step("BUILDING_BATTLE_MANAGER::fire_textures");
    step("BUILDING_BATTLE_MANAGER::second_pass");
    step("BATTLEFIELD::geometry_pass");
    block->areas.pass("second_pass");
    block->areas.pass("third_pass");
  }
  loading.advance();
  // 14
  create_borders();
  arrows_display = make_object<ARROWS_DISPLAY>();
  // 15
  step("BIRDS::start");
  // 16
  step("BATTLE_MAP::update");
  if (block != nullptr) block->bridges.pass("engine_pass");
  loading.advance();
  // 17
  uint32_t words[PATH_FINDER_PARAMETER_WORD_COUNT] = {};
  fill_path_finder_parameters(words);
  if (block != nullptr) {
    block->pathfinder.open_with(words);
    block->areas.pass("path_pass");
  }
  step("BIRDS::second_pass");
  step("BATTLEFIELD::final_pass");
  step("BATTLE_MAP::third_object_pass");
  loading.advance();
  // 18
  start_battle_simulation();
  loading.advance();
  // 19
  step("PARTICLE_INSTANCES::open");
  step("PROJECTILE_MANAGER::open");
  plaza_props = make_object<PLAZA_PROPS>();
  splash_display = make_object<SPLASH_DISPLAY>();
  formation_preview = make_object<FORMATION_PREVIEW>();
  // 20
  battle_flag = 1;
  open_hud();
  // 21
  camera_controller_stack().key_bindings_enter_mode();
  set_up_camera();
  loading.advance();
  // 22
  unit_shadows = make_object<UNIT_SHADOWS>();
  auto_link_up = make_object<AUTO_LINK_UP>();
  auto_link_up->open();
  link_up_outline = make_object<LINK_UP_OUTLINE>();
  link_up_outline->pass("load_texture");
  leaf_effect = make_object<LEAF_EFFECT>();
  // 23
  if (world != nullptr) world->start_battle();
  if (SUBTITLES_PANEL* subtitles = get_subtitles_panel()) {
    subtitles->load_set(2, "prebattle_speeches_subtitles.txt",
                        resolve_data_file_path("prebattle_speeches_subtitles_lookup.txt"));
    subtitles->load_set(1, "battle_event_subtitles.txt", resolve_data_file_path("battle_event_subtitles_lookup.txt"));
    subtitles->load_set(3, "historic_battles_subtitles.txt",
                        resolve_data_file_path("historic_battles_subtitles_lookup.txt"));
  }
  loading.advance();
  // 24
  if (MENU_GAME_SETUP* menu = get_menu_game_setup()) menu->log_battle_start();
  dev_console().command_mode = 1;
  // 25
  dispose_pack_list(open_packs);
  open_packs = nullptr;
}

void BATTLEFIELD_HANDLER::open_hud() {
  SHORTCUT_HANDLER& shortcuts = shortcut_handler();
  shortcuts.set_shortcut_set(shortcut_set());
  shortcuts.switch_on(true);
  ui_texture_handler().set_mode(ui_texture_set());
  const char* root = create_hud();
  if (UI_MANAGER* ui = ui_manager()) ui->enter_mode(root, 0);
  if (UI_MESSAGE_HANDLER* messages = message_handler()) messages->set_mode(0);
  ui_key_binding_target().enter_mode();
}

bool BATTLEFIELD_HANDLER::shared_acquire() {
  BATTLE* battle = get_battle();
  LOADING_SCREEN& loading = loading_screen();
  DISPLAY_MANAGER& display = display_manager();
  RENDER_SYSTEM& render = render_system();
  // 1, 2
  PACK_LIST* packs = create_pack_list();
  mount_battle_packs(packs);
  step("mount_battle_packs");
  loading.open(false);
  // 3
  display.camera.set_far_plane(1000.0f * 75.0f);
  step("PERFORMANCE_STATISTICS::reset");
  display.reset_lights();
  display.clear_render_lists();
  display.set_flag(0);
  loading.advance();
  // 4
  if (!render.open_buffer_manager(BUFFER_MANAGER_CAPACITY)) return fail_acquire(packs, BATTLEFIELD_BUFFER_MANAGER_ERROR);
  // 5
  render.create_shader_matrix_cache();
  if (!render.load_vertex_shaders()) return fail_acquire(packs, BATTLEFIELD_VSHADERS_ERROR);
  // 6
  if (unit_shadows == nullptr || !unit_shadows->open_display()) {
    return fail_acquire(packs, BATTLEFIELD_UNIT_SHADOWS_OPEN_ERROR);
  }
  loading.advance();
  // 7
  if (leaf_effect != nullptr) leaf_effect->open();
  if (siege_sap_display != nullptr) siege_sap_display->pass("load_textures");
  step("MODEL_DRAW_QUEUE::clear_lights");
  step("SCENE_LIGHTING::open");
  // 8
  step("BATTLE_SPRITES::empty");
  if (!model_db_load_file(resolve_data_file_path("descr_model_battle.txt"))) {
    log_write("Battlefield acquire: the battle model file did not load\n");
    dispose_pack_list(packs);
    return false;
  }
  loading.advance();
  // 9
  character_type_db().bind_character_battle_models();
  step("UNIT_DB::link_battle_models");
  mount_db().link_models();
  animal_db().bind_models();
  terrain().open_for_battle();
  // 10
  if (!engine_db().create_models()) return fail_acquire(packs, BATTLEFIELD_ENGINE_LINK_ERROR);
  loading.advance();
  // 11
  step("SKYDOME::open");
  step("SKY::stars_sun_moon_clouds");
  if (cloud_set != nullptr) cloud_set->acquire();
  // 12
  step("BIRDS::acquire");
  step("BATTLE_OVERLAYS::acquire");
  step("BATTLE_SPRITES::textures");
  loading.advance();
  // 13
  step("BUILDING_BATTLE_MANAGER::acquire_display");
  step("PROJECTILES::acquire_display");
  if (battle != nullptr) battle->acquire_display_objects();
  step("BANNERS::acquire");
  movie_model_store().acquire_display();
  step("DEAD_PERSON_RENDERER::create_buffers");
  acquire_borders();
  loading.advance();
  // 14
  if (arrows_display != nullptr) arrows_display->acquire();
  if (plaza_props != nullptr) plaza_props->acquire();
  if (splash_display != nullptr) splash_display->acquire();
  if (hedgerow_set != nullptr) hedgerow_set->acquire();
  // 15
  step("WEATHER_PARTICLES::acquire");
  debug_lines().create_vertex_buffer();
  step("DEBUG_LINES::create_vertex_buffer");
  // 16
  if (living_breathing_manager == nullptr || !living_breathing_manager->open_display()) {
    return fail_acquire(packs, BATTLEFIELD_LIVING_OPEN_ERROR);
  }
  loading.advance();
  // 17
  display.add_effect_set(nullptr, "battlefield surface");
  display.add_effect_set(nullptr, "army shadows");
  display.add_effect_set(nullptr, "siege-engine placements");
  display.add_effect_set(nullptr, "INTERACTION_EFFECT_DB");
  step("SHADOW_PROJECTION_MANAGER::register");
  display.add_item(nullptr, "battlefield manager second");
  display.add_item(nullptr, "hedgerows");
  if (offmap_model_set != nullptr) offmap_model_set->pass("register");
  for (const char* name : {"sky particles", "clouds and stars", "moon", "sun", "weather", "cloud set", "sun second"}) {
    display.add_scene_item(nullptr, name);
  }
  display.add_flame_item(nullptr, "overlay");
  register_borders();
  for (const char* name : {"indicators", "battle buildings", "building vegetation", "projectiles", "overlay set",
                           "bridges", "unit renderer", "DEAD_PERSON_RENDERER", "plaza props", "banners",
                           "battlefield manager third", "link-up outline", "UNIT_SHADOWS"}) {
    display.add_list_item_a(nullptr, name);
  }
  display.add_burning_oil_effect(nullptr, "UNIT_SHADOWS burning oil");
  for (const char* name : {"model draw queue", "soldier sprites", "splash display", "overlay set", "ground items",
                           "battle buildings second", "weather particles", "overlay set", "lens flare",
                           "HUD marker models", "arrows"}) {
    display.add_list_item_b(nullptr, name);
  }
  // 18
  if (interaction_effect_db == nullptr || !interaction_effect_db->open_display()) {
    return fail_acquire(packs, BATTLEFIELD_EFFECTS_OPEN_ERROR);
  }
  // 19
  display.add_list_item_b(nullptr, "banners second");
  display.add_list_item_b(&debug_lines(), "DEBUG_LINES");
  // 20
  display.add_interface_item(nullptr, "unit indicator arrows");
  display.add_interface_item(nullptr, "UI_MANAGER");
  const DEV_CONSOLE& console = dev_console();
  if (replay_mode != 0 && console.replay_camera && camera_controller_stack().top_is_movie_camera()) {
    display.add_interface_item(nullptr, "movie camera");
  }
  display.add_interface_item(nullptr, "subtitles");
  loading.advance();
  // 21
  if (battle != nullptr) battle->battle_flag = battle_flag;
  step("SCREEN_OVERLAY::reset");
  // 22
  if (!ui_texture_handler().load_pages()) return fail_acquire(packs, BATTLEFIELD_UI_ERROR);
  if (UI_MANAGER* ui = ui_manager()) ui->create_display_objects();
  // 23
  ui_font_manager().create_fonts();
  // 24
  if (!display_texture_table().load_all(loading_progress)) return fail_acquire(packs, BATTLEFIELD_TEXTURE_ERROR);
  // 25
  loading.finish();
  if (loading.shown_picture != 0) step("SCREEN_TRANSITION::start");
  sound_engine().battle_setup();
  // 26
  dispose_pack_list(packs);
  step("dispose_pack_list");
  return true;
}

void BATTLEFIELD_HANDLER::shared_release() {
  BATTLE_BLOCK* block = battle_block();
  BATTLE* battle = get_battle();
  DISPLAY_MANAGER& display = display_manager();
  // 1
  ui_font_manager().release_fonts();
  // 2
  if (unit_shadows != nullptr && !unit_shadows->release_display()) report(BATTLEFIELD_UNIT_SHADOWS_CLOSE_ERROR);
  // 3
  if (UI_MANAGER* ui = ui_manager()) ui->release_display_objects();
  step("BATTLE_EDITOR_MARKERS::release_display");
  step("BATTLE_OBJECTIVES::release_display");
  step("MODEL_DRAW_QUEUE::reset");
  step("BIRDS::release");
  step("CHARIOT_DISPLAY::release");
  if (block != nullptr) block->bridges.pass("release_display");
  terrain().close();
  movie_model_store().release_display();
  if (battle != nullptr) battle->release_display_objects();
  step("DEAD_PERSON_SHADOWS::release");
  step("OVERLAY_WEAPONS::release");
  if (block != nullptr) block->dead_person_renderer.pass("release_buffers");
  step("BANNERS::release");
  step("UNIT_DB::unlink_battle_models");
  mount_db().unlink_models();
  animal_db().unbind_models();
  engine_db().release_models();
  step("SCENE_LIGHTING::release");
  // 4
  if (cloud_set != nullptr) cloud_set->release();
  step("SKY::release");
  step("SKYDOME::release");
  step("LENS_FLARE::release");
  debug_lines().release_vertex_buffer();
  step("DEBUG_LINES::release_vertex_buffer");
  // 5
  step("BATTLE_OVERLAYS::release");
  step("BATTLE_SPRITES::release");
  if (offmap_model_set != nullptr) offmap_model_set->release();
  model_db_release_all();
  step("BUILDING_BATTLE_MANAGER::release_display");
  release_borders();
  if (arrows_display != nullptr) arrows_display->release();
  if (plaza_props != nullptr) plaza_props->release();
  if (splash_display != nullptr) splash_display->release();
  if (hedgerow_set != nullptr) hedgerow_set->release();
  step("PROJECTILES::release_display");
  // 6
  display.camera.set_far_plane(1000.0f);
  display.release_buffers();
  display.release_device_object();
  display_texture_table().release_all();
  step("SCREEN_OVERLAY::release");
  loading_screen().mark_closed();
  loading_screen().release_surface();
  render_system().release_shader_buffers();
  // 7
  if (interaction_effect_db != nullptr && !interaction_effect_db->update()) report(BATTLEFIELD_EFFECTS_CLOSE_ERROR);
  // 8
  last_release_result = 1;
  if (living_breathing_manager != nullptr && !living_breathing_manager->close_display()) {
    report(BATTLEFIELD_LIVING_CLOSE_ERROR);
    last_release_result = 0;
  }
}

void BATTLEFIELD_HANDLER::shared_close() {
  BATTLE_BLOCK* block = battle_block();
  BATTLE* battle = get_battle();
  WORLD* world = get_world();
  // 1
  if (battle != nullptr) battle->reset();
  // 2
  camera_controller_stack().key_bindings_exit_mode();
  if (auto_link_up != nullptr) auto_link_up->close();
  delete_object(link_up_outline);
  delete_object(auto_link_up);
  delete_object(unit_shadows);
  // 3
  step("BATTLE_MAP::undo_third_object_pass");
  ui_key_binding_target().exit_mode();
  if (UI_MESSAGE_HANDLER* messages = message_handler()) messages->reset();
  if (UI_MANAGER* ui = ui_manager()) ui->leave_mode();
  shortcut_handler().clear_pressed_states();
  ui_texture_handler().unload_pages();
  sound_engine().battle_end();
  step("CAMERA::battle_end");
  step("PARTICLE_INSTANCES::close");
  if (world != nullptr) world->end_battle();
  // 4
  if (block != nullptr) {
    step("BATTLE_MAP::close");
    block->areas.close();
    block->bridges.close();
    block->item_table.pass("close");
    block->walls.close();
    if (battle_grid_lookup != nullptr) HF_FREE(battle_grid_lookup);
    battle_grid_lookup = nullptr;
    block->engines.pass("close");
    step("BATTLE_MAP::flag_table");
    block->platform_links.close();
    block->link_graph.pass("close");
    block->bridges.pass("placements_close");
    block->bridge_table.pass("close");
    battle_map_wall_ai_db().close();
  }
  delete_object(hedgerow_set);
  // 5
  destroy_borders();
  delete_object(arrows_display);
  movie_model_store().close();
  if (block != nullptr) block->dead_person_renderer.pass("close");
  step("BIRDS::close");
  step("BUILDING_BATTLE_MANAGER::close");
  step("BUILDING_VEGETATION::close");
  step("PROJECTILE_MANAGER::close");
  delete_object(plaza_props);
  delete_object(splash_display);
  // 6
  engine_db().reset_battle_entries();
  mount_db().reset_battle_entries();
  engine_db().set_battle_switch(false);
  mount_db().set_battle_switch(false);
  // 7
  if (block != nullptr) block->pathfinder.close();
  step("SKY::close_clouds");
  delete_object(cloud_set);
  step("CHARIOT_DISPLAY::close");
  model_db_clear_requests();
  debug_lines().release();
  step("DEBUG_LINES::release");
  // 8
  terrain().set_mode(TERRAIN_MODE{0, false, std::string()});
  // 9
  delete_object(interaction_effect_db);
  step("BATTLEFIELD_MANAGER::delete");
  render_system().reset_battle_state();
  delete_object(living_breathing_manager);
  delete_object(leaf_effect);
  delete_object(siege_sap_display);
  delete_object(offmap_model_set);
  delete_object(unit_render_scratch);
  delete_object(formation_preview);
  // 10
  forget_recording();
  dev_console().command_mode = 0;
}

void BATTLEFIELD_HANDLER::advance_time(uint32_t milliseconds) {
  if (!dev_console().battle_clock) return;
  tick_remainder += milliseconds;
  while (tick_remainder >= BATTLE_TICK_MS) {
    tick_remainder -= BATTLE_TICK_MS;
    battle_tick();
  }
}

void BATTLEFIELD_HANDLER::battlefield_tick() {
  BATTLE_BLOCK* block = battle_block();
  if (block != nullptr) block->dead_person_renderer.tick();
  step("SIEGE_ENGINE_PLACEMENTS::tick");
  step("BIRDS::tick");
  if (block != nullptr) block->pathfinder.tick();
  step("BUILDING_BATTLE_MANAGER::tick");
  step("BATTLE_MAP::update");
  if (block != nullptr) block->bridges.tick();
  battle_map_wall_ai_db().tick();
  CAMERA_CONTROLLER_STACK& cameras = camera_controller_stack();
  if (cameras.top_is_movie_camera()) cameras.movie_tick_ms += BATTLE_TICK_MS;
  step("PARTICLE_INSTANCES::tick");
  if (living_breathing_manager != nullptr) living_breathing_manager->tick();
  if (WORLD* world = get_world()) world->battle_tick(is_view_only());
  if (arrows_display != nullptr) arrows_display->tick();
  if (plaza_props != nullptr) plaza_props->tick();
  if (splash_display != nullptr) splash_display->tick();
  if (interaction_effect_db != nullptr) interaction_effect_db->reload_changed_files();
}

void BATTLEFIELD_HANDLER::shared_render_frame(uint32_t fraction) {
  BATTLE_BLOCK* block = battle_block();
  BATTLE* battle = get_battle();
  DISPLAY_MANAGER& display = display_manager();
  CAMERA_CONTROLLER_STACK& cameras = camera_controller_stack();
  // 1
  step("UNIT_RENDER_SCRATCH::reset");
  display_texture_table().advance_streaming();
  // 2
  const uint32_t phase = battle != nullptr ? battle->phase : 0;
  uint32_t used = 0;
  if (view_only != 0 || (phase >= 2 && phase <= 8)) {
    used = tick_remainder + fraction;
    if (used > 99) used = 99;
  }
  const float offset = static_cast<float>(used) * 0.001f;
  set_display_time_offset(offset);
  // 3
  if (cameras.top_is_movie_camera()) {
    cameras.movie_time_offset = offset;
  } else {
    shortcut_handler().update();
    if (UI_MESSAGE_HANDLER* messages = message_handler()) messages->update();
    if (UI_MANAGER* ui = ui_manager()) ui->update();
  }
  // 4
  cameras.update();
  display.camera.apply(1.0f, 25000.0f);
  // 5
  if (refresh_overlay_matrix != 0) {
    step("SCREEN_OVERLAY::rebuild_projection");
    refresh_overlay_matrix = 0;
  }
  // 6
  step("ANIMATION_INSTANCES::frame");
  sound_engine().update();
  music_controller().update();
  // 7
  render_system().create_shader_matrix_cache();
  step("BATTLEFIELD_MANAGER::frame");
  step("MODEL_DRAW_QUEUE::reset");
  // 8
  step("BANNERS::frame");
  step("DEAD_PERSON_SETS::frame");
  step("BATTLE_OVERLAYS::frame");
  if (battle != nullptr) battle->frame();
  terrain().frame();
  step("SKY::frame");
  if (cloud_set != nullptr) cloud_set->frame();
  step("BIRDS::frame");
  if (block != nullptr) block->bridges.pass("set_camera");
  step("CHARIOTS::frame");
  step("SIEGE_ENGINE_PLACEMENTS::frame");
  step("BUILDING_VEGETATION::frame");
  step("BATTLE_EDITOR_MARKERS::frame");
  step("PARTICLE_SYSTEMS::frame");
  movie_model_store().frame(get_app_time_seconds());
  update_borders();
  if (arrows_display != nullptr) arrows_display->frame();
  if (plaza_props != nullptr) plaza_props->frame();
  if (splash_display != nullptr) splash_display->frame();
}

void BATTLEFIELD_HANDLER::render_frame(uint32_t fraction) { shared_render_frame(fraction); }

void BATTLEFIELD_HANDLER::leave() {
  halt_requested_flag = 0;
  shortcut_handler().switch_on(true);
  const BATTLE* battle = get_battle();
  if (next_mode == 0) {
    const bool campaign = battle != nullptr && (battle->type == 0 || battle->type == 3);
    HANDLER* target = campaign ? get_strategy_handler() : get_front_end_handler();
    goto_loading_screen(target, nullptr, 21);
  } else if (next_mode == 1) {
    goto_loading_screen(get_front_end_handler(), nullptr, 21);
  } else {
    request_quit();
  }
}

void BATTLEFIELD_HANDLER::shared_key_event(int32_t event, int32_t key) { shortcut_handler().handle_input(event, key); }

void BATTLEFIELD_HANDLER::game_key_event(int32_t event, int32_t key) { shared_key_event(event, key); }

void BATTLEFIELD_HANDLER::game_char_event(int32_t event, int32_t character) {
  shortcut_handler().handle_character(event, character);
}

void BATTLEFIELD_HANDLER::game_mouse_event(uint32_t event, uintptr_t, intptr_t) {
  if (UI_MANAGER* ui = ui_manager()) ui->mouse_input(event);
}
