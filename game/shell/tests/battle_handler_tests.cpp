// The battle handler: a battle set up by name from the fixture opens every
// battle object in order, acquires its display with the battle packs
// mounted only meanwhile, runs its 10 Hz gate, shows its statistics and
// replay keys, survives a device loss, and gives back at close every
// tracked allocation open and acquire made (the shader matrix cache stays).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "game/battle/core/battle.h"
#include "game/battle/core/battle_stand_in.h"
#include "game/campaign/world/world.h"
#include "game/db/campaign/engine_db.h"
#include "game/db/campaign/faction_db.h"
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
#include "game/front_end/front_end_flags_stand_in.h"
#include "game/shell/game_battle_handler.h"
#include "game/shell/game_start.h"
#include "game/shell/loading_screen_handler.h"
#include "game/shell/main_loop.h"
#include "game/shell/menu_game_setup.h"
#include "game/shell/shell_options.h"
#include "game/shell/static_blocks.h"
#include "game/shell/tests/fixture_battle.h"
#include "game/shell/tests/shell_test_folder.h"
#include "game/sound/sound_stand_in.h"
#include "game/ui/battle/subtitles_panel_stand_in.h"
#include "game/ui/framework/ui_manager_stand_in.h"
#include "game/util/step_trace.h"
#include "game/util/text/data_error.h"
#include "game/util/text/script_reader.h"
#include "zi_dudi/core/core_memory.h"
#include "zi_dudi/core/pack_file.h"

namespace {

// Every stand-in switch and record the battlefield touches, back to start.
void reset_battlefield_services() {
  main_loop_reset();
  loading_screen_reset();
  display_manager_reset();
  camera_controller_stack_reset();
  sound_reset();
  ui_framework_reset();
  devtools_reset();
  terrain_reset();
  UNIT_SHADOWS::refuse_open = false;
  UNIT_SHADOWS::refuse_release = false;
  LIVING_BREATHING_MANAGER::refuse_display_open = false;
  LIVING_BREATHING_MANAGER::refuse_display_close = false;
  INTERACTION_EFFECT_DB::refuse_display_open = false;
  INTERACTION_EFFECT_DB::refuse_display_close = false;
  engine_db().clear();
  model_db_refuse_load = false;
  render_system().refuse_buffer_manager = false;
  render_system().refuse_vertex_shaders = false;
  display_texture_table().refuse_load = false;
  movie_camera = 0;
  data_error_reset();
  step_trace().clear();
  step_trace_enable(false);
}

class BattleHandler : public ::testing::Test {
 protected:
  BattleHandler() {
    copy_fixture_battle_data(folder.path);
    static const char* const ids[] = {"romans", "gauls", "carthage"};
    faction_db().set_faction_ids(ids, 3);
    front_end_flags_reset();
    reset_battlefield_services();
    create_front_end_block();
    // The shader matrix cache outlives battles: made once before counting.
    render_system().create_shader_matrix_cache();
  }
  ~BattleHandler() override {
    end_current_game();
    destroy_front_end_block();
    faction_db().unload();
    front_end_flags_reset();
    render_system_reset();
    reset_battlefield_services();
  }

  // Starts the fixture's battle; the handler is the loading screen's target.
  void start_battle() {
    ASSERT_NO_FATAL_FAILURE(start_fixture_battle());
    ASSERT_EQ(pending_loading_screen_target(), get_battle_handler());
    main_loop_state.pending_handler = nullptr;
    add_fixture_armies();
  }

  GAME_BATTLE_HANDLER& handler() { return get_battle_block()->battle_handler; }

  // The steps traced while run runs.
  template <typename RUN>
  std::vector<std::string> traced(RUN run) {
    step_trace().clear();
    step_trace_enable(true);
    run();
    step_trace_enable(false);
    return step_trace();
  }

  SHELL_TEST_FOLDER folder;
};

// The position of each name of expected in trace, in order; fails when one
// is missing or out of order.
void expect_in_order(const std::vector<std::string>& trace, const std::vector<std::string>& expected) {
  size_t at = 0;
  for (const std::string& name : expected) {
    size_t found = at;
    while (found < trace.size() && trace[found] != name) ++found;
    ASSERT_LT(found, trace.size()) << name << " missing or out of order";
    at = found + 1;
  }
}

TEST_F(BattleHandler, OpenAcquireReleaseAndCloseRunTheirStepsInOrderAndFreeWhatTheyMade) {
  ASSERT_NO_FATAL_FAILURE(start_battle());
  GAME_BATTLE_HANDLER& battle_handler = handler();
  // A first battle brings the file and name pools to their working size.
  battle_handler.open();
  ASSERT_TRUE(battle_handler.acquire_display_resources());
  battle_handler.release_display_resources();
  battle_handler.close();
  const uint32_t blocks_before = memory_live_block_count();
  const uint32_t packs_before = pack_mounted_count();
  const std::vector<std::string> open = traced([&] { battle_handler.open(); });
  expect_in_order(open, {"mount_battle_open_pack", "register_interaction_effect_types", "DEBUG_LINES::init",
                         "RENDER_SYSTEM::reset_battle_state", "OFFMAP_MODEL_SET::read", "BATTLEFIELD_MANAGER::create",
                         "ENGINE_DB::set_battle_switch", "MOUNT_DB::set_battle_switch",
                         "BATTLE_OBJECT_GRID::clear", "BATTLE_MAP::open", "BATTLE_MAP_AREAS::open",
                         "BATTLE_MAP_BRIDGES::open", "BATTLE_MAP_ITEM_HOLDER::apply_to_areas",
                         "BATTLE_MAP_WALLS::open", "BATTLE_MAP_ENGINES::clear", "BATTLE_MAP::set_flags",
                         "BATTLE_MAP_PLATFORM_LINKS::open", "BATTLE_MAP_LINK_GRAPH::set_switch",
                         "BATTLE_MAP_BRIDGES::place", "BATTLE_MAP_BRIDGE_TABLE::set_switch",
                         "BATTLE_MAP_WALL_AI_DB::open", "DEAD_PERSON_RENDERER::reset", "MOVIE_MODEL_STORE::reset",
                         "TERRAIN::set_mode", "CALENDER::update_time_of_day", "WEATHER::apply_clouds_to_sky",
                         "BUILDING_BATTLE_MANAGER::open", "BATTLE_MAP_AREAS::third_pass", "BATTLE_MAP::update",
                         "BATTLE_MAP_BRIDGES::engine_pass", "PATHFINDER::open", "BATTLE_MAP_AREAS::path_pass",
                         "BATTLE_MAP::third_object_pass", "LIVING_BREATHING_MANAGER::open", "BATTLE::alliance_pass",
                         "BATTLE::map_pass", "BATTLE::start", "BATTLE::army_pass", "PARTICLE_INSTANCES::open",
                         "PROJECTILE_MANAGER::open", "SHORTCUT_HANDLER::set_shortcut_set",
                         "UI_TEXTURE_HANDLER::set_mode", "BATTLE_UI::create_panel", "UI_MANAGER::enter_mode",
                         "UI_MESSAGE_HANDLER::set_mode", "UI_KEY_BINDING_TARGET::enter_mode",
                         "CAMERA_KEY_BINDINGS::enter_mode", "DISPLAY_MANAGER_CAMERA::restore_default_controller",
                         "CAMERA_CONTROLLER_STACK::push_battle_camera", "AUTO_LINK_UP::open",
                         "LINK_UP_OUTLINE::load_texture", "WORLD::start_battle"});
  EXPECT_EQ(pack_mounted_count(), packs_before);
  EXPECT_EQ(dev_console().command_mode, 1);
  EXPECT_EQ(battle_handler.battle_flag, 1);
  EXPECT_EQ(get_battle()->started, 1);
  EXPECT_FLOAT_EQ(get_battle()->extent[0], 1000.0f);
  // Type 0 with no custom tile: the surroundings without a file, no weather.
  EXPECT_EQ(terrain().current.mode, 1);
  EXPECT_FALSE(terrain().current.has_file);
  EXPECT_EQ(std::count(open.begin(), open.end(), "WEATHER::generate"), 0);

  const std::vector<std::string> acquire = traced([&] { EXPECT_TRUE(battle_handler.acquire_display_resources()); });
  expect_in_order(acquire, {"mount_battle_packs", "DISPLAY_MANAGER::reset_lights", "DISPLAY_MANAGER::clear_render_lists",
                            "DISPLAY_MANAGER::set_flag", "RENDER_SYSTEM::open_buffer_manager",
                            "RENDER_SYSTEM::load_vertex_shaders", "UNIT_SHADOWS::acquire", "LEAF_EFFECT::open",
                            "SIEGE_SAP_DISPLAY::load_textures", "MODEL_DB::load_file", "MOUNT_DB::link_models",
                            "TERRAIN::open_for_battle", "ENGINE_DB::create_models", "SKYDOME::open",
                            "CLOUD_SET::acquire", "BATTLE::acquire_display_objects",
                            "MOVIE_MODEL_STORE::acquire_display", "BATTLEFIELD_BORDER_DISPLAY::acquire",
                            "DEPLOYMENT_BORDER_DISPLAY::acquire", "ARROWS_DISPLAY::acquire", "HEDGEROW_SET::acquire",
                            "DEBUG_LINES::create_vertex_buffer", "LIVING_BREATHING_MANAGER::open_display",
                            "INTERACTION_EFFECT_DB::open_display", "UI_TEXTURE_HANDLER::load_pages",
                            "UI_MANAGER::create_display_objects", "UI_FONT_MANAGER::create_fonts",
                            "DISPLAY_TEXTURE_TABLE::load_all", "SOUND_ENGINE::battle_setup", "dispose_pack_list",
                            "DISPLAY_MANAGER::select_list", "BATTLE_UI::register_drawables",
                            "DISPLAY_MANAGER::select_list", "MUSIC_CONTROLLER::set_state"});
  EXPECT_EQ(pack_mounted_count(), packs_before);
  const DISPLAY_MANAGER& display = display_manager();
  EXPECT_EQ(display.list_names(DISPLAY_LIST_A),
            (std::vector<std::string>{"battlefield border", "deployment border", "indicators", "battle buildings",
                                      "building vegetation", "projectiles", "overlay set", "bridges", "unit renderer",
                                      "DEAD_PERSON_RENDERER", "plaza props", "banners", "battlefield manager third",
                                      "link-up outline", "UNIT_SHADOWS"}));
  EXPECT_EQ(display.list_names(DISPLAY_LIST_B),
            (std::vector<std::string>{"model draw queue", "soldier sprites", "splash display", "overlay set",
                                      "ground items", "battle buildings second", "weather particles", "overlay set",
                                      "lens flare", "HUD marker models", "arrows", "banners second", "DEBUG_LINES"}));
  EXPECT_EQ(display.list_names(DISPLAY_RENDER_LIST_1),
            (std::vector<std::string>{"battlefield surface first", "battlefield surface second", "battle buildings",
                                      "bridges"}));
  EXPECT_EQ(display.selected_list, 0);
  EXPECT_EQ(music_controller().state, 0);
  EXPECT_TRUE(music_controller().forced);

  const std::vector<std::string> release = traced([&] { battle_handler.release_display_resources(); });
  expect_in_order(release, {"UI_FONT_MANAGER::release_fonts", "UNIT_SHADOWS::release",
                            "UI_MANAGER::release_display_objects", "BATTLE_MAP_BRIDGES::release_display",
                            "TERRAIN::close", "MOVIE_MODEL_STORE::release_display", "BATTLE::release_display_objects",
                            "DEAD_PERSON_RENDERER::release_buffers", "MOUNT_DB::unlink_models",
                            "ENGINE_DB::release_models", "CLOUD_SET::release", "SKYDOME::release",
                            "DEBUG_LINES::release_vertex_buffer", "model_db_release_all",
                            "BATTLEFIELD_BORDER_DISPLAY::release", "ARROWS_DISPLAY::release",
                            "DISPLAY_MANAGER::release_buffers", "DISPLAY_MANAGER::release_device_object",
                            "DISPLAY_TEXTURE_TABLE::release_all", "RENDER_SYSTEM::release_shader_buffers",
                            "INTERACTION_EFFECT_DB::update", "LIVING_BREATHING_MANAGER::close_display"});
  EXPECT_EQ(battle_handler.last_release_result, 1);

  const std::vector<std::string> close = traced([&] { battle_handler.close(); });
  expect_in_order(close, {"BATTLE::reset", "CAMERA_KEY_BINDINGS::exit_mode", "AUTO_LINK_UP::close",
                          "BATTLE_MAP::undo_third_object_pass", "UI_KEY_BINDING_TARGET::exit_mode",
                          "UI_MESSAGE_HANDLER::reset", "UI_MANAGER::leave_mode",
                          "SHORTCUT_HANDLER::clear_pressed_states", "UI_TEXTURE_HANDLER::unload_pages",
                          "SOUND_ENGINE::battle_end", "WORLD::end_battle", "BATTLE_MAP::close",
                          "BATTLE_MAP_AREAS::close", "BATTLE_MAP_BRIDGES::close", "BATTLE_MAP_WALLS::close",
                          "BATTLE_MAP_ENGINES::close", "BATTLE_MAP_PLATFORM_LINKS::close",
                          "BATTLE_MAP_WALL_AI_DB::close", "MOVIE_MODEL_STORE::close", "DEAD_PERSON_RENDERER::close",
                          "ENGINE_DB::reset_battle_entries", "MOUNT_DB::reset_battle_entries",
                          "PATHFINDER::close", "model_db_clear_requests", "DEBUG_LINES::release", "TERRAIN::set_mode",
                          "RENDER_SYSTEM::reset_battle_state"});
  EXPECT_EQ(terrain().current.mode, 0);
  EXPECT_EQ(dev_console().command_mode, 0);
  EXPECT_EQ(memory_live_block_count(), blocks_before);
  EXPECT_FALSE(data_error_reported()) << data_error_text();
}

// Each refused acquire step: its text once inside "Generic Error:\n\n%s",
// the battle packs unmounted again, false (the main loop then ends the run).
// The battle requires a ram whose model file is not there (on), or no engine (off).
void require_engine_without_model(bool on) {
  engine_db().clear();
  if (!on) return;
  const std::string text =
      "type ram\nculture all\nclass ram\nengine_model_group normal\nengine_model missing_ram.hfm\n"
      "engine_shadow 1\nengine_radius 1\nengine_length 1\nengine_width 1\nengine_height 1\nengine_mass 1\n"
      "engine_dock_dist 1\nengine_mob_dist 1\nengine_health 5\n";
  SCRIPT_READER reader(UNISTRING("engines.txt"), text.data(), static_cast<uint32_t>(text.size()));
  ASSERT_TRUE(engine_db().read_all(reader));
  engine_db().require(engine_db().at(0).engine_class, 0, 0);
  ASSERT_EQ(engine_db().required.size(), 1u);
}

TEST_F(BattleHandler, ARefusedAcquireStepReportsItsTextOnceUnmountsTheBattlePacksAndEndsTheRun) {
  write_data_pack("packs/sprites_0.pak");
  write_data_pack("packs/models_unit_textures.pak");
  struct CASE {
    void (*refuse)(bool on);
    const char* text;
  };
  const CASE cases[] = {
      {[](bool on) { render_system().refuse_buffer_manager = on; }, BATTLEFIELD_BUFFER_MANAGER_ERROR},
      {[](bool on) { render_system().refuse_vertex_shaders = on; }, BATTLEFIELD_VSHADERS_ERROR},
      {[](bool on) { UNIT_SHADOWS::refuse_open = on; }, BATTLEFIELD_UNIT_SHADOWS_OPEN_ERROR},
      {require_engine_without_model, BATTLEFIELD_ENGINE_LINK_ERROR},
      {[](bool on) { LIVING_BREATHING_MANAGER::refuse_display_open = on; }, BATTLEFIELD_LIVING_OPEN_ERROR},
      {[](bool on) { INTERACTION_EFFECT_DB::refuse_display_open = on; }, BATTLEFIELD_EFFECTS_OPEN_ERROR},
      {[](bool on) { ui_texture_handler().refuse_pages = on; }, BATTLEFIELD_UI_ERROR},
      {[](bool on) { display_texture_table().refuse_load = on; }, BATTLEFIELD_TEXTURE_ERROR},
      // No text of its own: a log line names the step; the error text stays.
      {[](bool on) { model_db_refuse_load = on; }, nullptr},
  };
  ASSERT_NO_FATAL_FAILURE(start_battle());
  const uint32_t packs_before = pack_mounted_count();
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.text != nullptr ? c.text : "model file");
    data_error_reset();
    main_loop_reset();
    c.refuse(true);
    // Through the main loop's change: open, then a refused acquire ends the run.
    set_pending_handler(&handler());
    main_loop_state.current_handler = idle_handler();
    main_loop_state.last_pass_time = 0;
    main_loop_pass();
    EXPECT_EQ(get_current_handler(), &handler());
    EXPECT_EQ(main_loop_state.quit_requested, 1);
    EXPECT_EQ(pack_mounted_count(), packs_before);
    if (c.text != nullptr) {
      EXPECT_EQ(std::string(data_error_text()), std::string("Generic Error:\n\n") + c.text);
    } else {
      EXPECT_FALSE(data_error_reported());
      EXPECT_STREQ(data_error_text(), DATA_ERROR_INITIAL_TEXT);
    }
    c.refuse(false);
    main_loop_end();
  }
}

TEST_F(BattleHandler, AFailingReleaseStepReportsAndTheReleaseGoesOn) {
  ASSERT_NO_FATAL_FAILURE(start_battle());
  handler().open();
  ASSERT_TRUE(handler().acquire_display_resources());
  UNIT_SHADOWS::refuse_release = true;
  LIVING_BREATHING_MANAGER::refuse_display_close = true;
  const std::vector<std::string> release = traced([&] { handler().release_display_resources(); });
  // The first failure's text is the one kept; every later step still ran.
  EXPECT_EQ(std::string(data_error_text()), std::string("Generic Error:\n\n") + BATTLEFIELD_UNIT_SHADOWS_CLOSE_ERROR);
  expect_in_order(release, {"UNIT_SHADOWS::release", "UI_MANAGER::release_display_objects",
                            "DISPLAY_TEXTURE_TABLE::release_all", "INTERACTION_EFFECT_DB::update",
                            "LIVING_BREATHING_MANAGER::close_display"});
  EXPECT_EQ(handler().last_release_result, 0);
  handler().close();
}

TEST_F(BattleHandler, TheTickGateRunsWholeTicksOfUnsignedMillisecondsOnlyWhileTheBattleClockRuns) {
  ASSERT_NO_FATAL_FAILURE(start_battle());
  handler().open();
  struct CASE {
    uint32_t remainder;
    uint32_t milliseconds;
    bool clock_on;
    uint32_t ticks;
    uint32_t left;
  };
  const CASE cases[] = {
      {0, 250, true, 2, 50}, {0, 99, true, 0, 99},  {99, 1, true, 1, 0},  {50, 50, true, 1, 0},
      {0, 100, true, 1, 0},  {0, 250, false, 0, 0}, {40, 99, false, 0, 40}, {0, 0, true, 0, 0},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(testing::Message() << c.remainder << " + " << c.milliseconds << (c.clock_on ? " on" : " off"));
    dev_console().battle_clock = c.clock_on;
    handler().tick_remainder = c.remainder;
    const uint32_t updates = get_world()->battle_updates;
    const uint32_t ticks = get_battle()->tick_count;
    handler().advance_time(c.milliseconds);
    EXPECT_EQ(get_world()->battle_updates - updates, c.ticks);
    EXPECT_EQ(get_battle()->tick_count - ticks, c.ticks);
    EXPECT_EQ(handler().tick_remainder, c.left);
  }
  dev_console().battle_clock = true;
  handler().close();
}

TEST_F(BattleHandler, TheFrameFractionIsTakenInPhasesTwoToEightOrInTheMapViewAndNeverPasses99) {
  ASSERT_NO_FATAL_FAILURE(start_battle());
  handler().open();
  struct CASE {
    uint8_t view_only;
    uint32_t phase;
    uint32_t remainder;
    uint32_t fraction;
    float offset;
  };
  const CASE cases[] = {
      {0, 1, 10, 20, 0.0f},   {0, 2, 10, 20, 0.030f}, {0, 5, 60, 70, 0.099f}, {0, 8, 0, 99, 0.099f},
      {0, 9, 10, 20, 0.0f},   {1, 0, 30, 40, 0.070f}, {1, 9, 50, 80, 0.099f}, {0, 0, 0, 0, 0.0f},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(testing::Message() << "phase " << c.phase << " view " << int(c.view_only));
    handler().view_only = c.view_only;
    get_battle()->phase = c.phase;
    handler().tick_remainder = c.remainder;
    main_loop_state.display_time_offset = -1.0f;
    handler().render_frame(c.fraction);
    EXPECT_FLOAT_EQ(main_loop_state.display_time_offset, c.offset);
  }
  handler().view_only = 0;
  handler().close();
}

TEST_F(BattleHandler, EveryFrameAppendsTheSevenStatisticsLines) {
  ASSERT_NO_FATAL_FAILURE(start_battle());
  handler().open();
  BATTLE_SKY& sky = battle_sky();
  sky = BATTLE_SKY{};
  sky.current_clouds = "cumulus";
  sky.current_cloud_count = 12;
  sky.cloud_colour[0] = 0.5f;
  sky.cloud_colour[1] = 0.25f;
  sky.cloud_colour[2] = 1.0f;
  sky.next_clouds = "stratus";
  sky.next_cloud_count = 3;
  sky.weather_event = "rain";
  sky.transition_end = 12.5f;
  sky.next_event = 40.0f;
  sky.sun_proportion = 0.75f;
  sky.fog_density = 0.001f;
  sky.wind_level = "breeze";
  get_world()->weather.wind_speed = 4.5f;
  get_battle()->tick_count = 37;
  get_battle()->time_scale = 2.0f;
  display_manager().debug_text.clear();
  handler().render_frame(0);
  EXPECT_EQ(display_manager().debug_text,
            "current clouds: textures cumulus, number 12, colour 0.50, 0.25, 1.00\n"
            "next clouds: textures stratus, number 3\n"
            "weather event: rain, transition end: 12.500000, next: 40.000000\n"
            "sun proportion: 0.750000\n"
            "fog density: 0.001000\n"
            "wind speed: 4.500000, level: breeze\n"
            "battle.tick_count: 37 multiplier 2.00\n");
  sky = BATTLE_SKY{};
  handler().close();
}

TEST_F(BattleHandler, AReplayShowsTheReplayPanelWithShortcutSetFourAndRestartsOnROnlyWithTheMovieCamera) {
  ASSERT_NO_FATAL_FAILURE(start_battle());
  // Outside a replay: the battle HUD and set 2.
  handler().open();
  EXPECT_EQ(shortcut_handler().shortcut_set, 2);
  EXPECT_EQ(get_front_end_block()->ui_manager.root, BATTLE_HUD_PANEL);
  handler().close();

  set_game_session(campaign_block_replay_session());
  handler().replay_mode = 1;
  handler().replay_restart_target = "temp/battle.rpy";
  handler().open();
  EXPECT_EQ(shortcut_handler().shortcut_set, 4);
  EXPECT_EQ(get_front_end_block()->ui_manager.root, BATTLE_REPLAY_PANEL);
  main_loop_state.current_handler = &handler();

  // Movie camera off: R is an ordinary key.
  handler().game_key_event(KEY_EVENT_UP, REPLAY_RESTART_KEY);
  EXPECT_EQ(main_loop_state.replay_restart_requested, 0);
  EXPECT_EQ(shortcut_handler().keys.back(), std::make_pair(int32_t{KEY_EVENT_UP}, REPLAY_RESTART_KEY));
  EXPECT_TRUE(camera_controller_stack().movie_keys.empty());

  // With the option movie_cam, or the console switch: the release restarts.
  struct CASE {
    uint8_t option;
    bool console;
  };
  for (const CASE c : {CASE{1, false}, CASE{0, true}}) {
    main_loop_state.replay_restart_requested = 0;
    main_loop_state.pending_handler = nullptr;
    movie_camera = c.option;
    dev_console().replay_camera = c.console;
    handler().game_key_event(KEY_EVENT_DOWN, REPLAY_RESTART_KEY);
    EXPECT_EQ(main_loop_state.replay_restart_requested, 0);
    EXPECT_EQ(camera_controller_stack().movie_keys.back(),
              std::make_pair(int32_t{KEY_EVENT_DOWN}, REPLAY_RESTART_KEY));
    handler().game_key_event(KEY_EVENT_UP, REPLAY_RESTART_KEY);
    EXPECT_EQ(main_loop_state.replay_restart_requested, 1);
    EXPECT_EQ(main_loop_state.replay_restart_path, "temp/battle.rpy");
    EXPECT_EQ(main_loop_state.pending_handler, &handler());
  }
  main_loop_state.pending_handler = nullptr;
  main_loop_state.replay_restart_requested = 0;
  main_loop_state.current_handler = idle_handler();
  handler().close();
  set_game_session(get_local_session());
}

TEST_F(BattleHandler, ADeviceLossReleasesAndReacquiresWithoutClosing) {
  ASSERT_NO_FATAL_FAILURE(start_battle());
  set_pending_handler(&handler());
  main_loop_state.last_pass_time = 0;
  main_loop_pass();
  ASSERT_EQ(get_current_handler(), &handler());
  ASSERT_EQ(main_loop_state.quit_requested, 0);
  const uint32_t resets = get_battle()->resets;
  const std::vector<std::string> trace = traced([&] {
    main_loop_device_lost();
    EXPECT_TRUE(main_loop_device_restored());
  });
  expect_in_order(trace, {"UI_FONT_MANAGER::release_fonts", "LIVING_BREATHING_MANAGER::close_display",
                          "mount_battle_packs", "DISPLAY_TEXTURE_TABLE::load_all", "dispose_pack_list"});
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "BATTLE::reset"), 0);
  EXPECT_EQ(get_battle()->resets, resets);
  EXPECT_TRUE(get_battle()->started);
  EXPECT_TRUE(living_breathing_manager->display_open);
  main_loop_end();
}

TEST_F(BattleHandler, LeavingGoesByTheNextModeAndTheBattleEndsItselfWhenAnAllianceIsDead) {
  ASSERT_NO_FATAL_FAILURE(start_battle());
  handler().open();
  // An alliance without a living soldier: phase 9 and a halt back (mode 0).
  kill_fixture_army(1);
  handler().advance_time(100);
  EXPECT_EQ(get_battle()->phase, 9u);
  EXPECT_TRUE(handler().halt_requested());
  EXPECT_EQ(handler().next_mode, 0);
  EXPECT_TRUE(handler().is_simulation_idle());

  struct CASE {
    int32_t type;
    int32_t next_mode;
    HANDLER* target;  // null: the program ends
  };
  const CASE cases[] = {
      {0, 0, get_strategy_handler()},   {3, 0, get_strategy_handler()}, {1, 0, get_front_end_handler()},
      {2, 0, get_front_end_handler()}, {0, 1, get_front_end_handler()}, {0, 2, nullptr},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " next " << c.next_mode);
    main_loop_state.pending_handler = nullptr;
    main_loop_state.quit_requested = 0;
    get_battle()->type = c.type;
    handler().request_halt(c.next_mode);
    handler().leave();
    EXPECT_FALSE(handler().halt_requested());
    if (c.target != nullptr) {
      EXPECT_EQ(pending_loading_screen_target(), c.target);
      EXPECT_EQ(main_loop_state.quit_requested, 0);
    } else {
      EXPECT_EQ(main_loop_state.pending_handler, nullptr);
      EXPECT_EQ(main_loop_state.quit_requested, 1);
    }
  }
  main_loop_state.pending_handler = nullptr;
  get_battle()->type = 0;
  handler().close();
}

TEST_F(BattleHandler, TheSimulationIsIdlePausedBeforePhaseThreeAndAtNine) {
  ASSERT_NO_FATAL_FAILURE(start_battle());
  for (uint32_t phase = 0; phase <= 9; ++phase) {
    get_battle()->phase = phase;
    for (uint8_t paused : {0, 1}) {
      get_battle()->paused = paused;
      EXPECT_EQ(handler().is_simulation_idle(), paused != 0 || phase < 3 || phase == 9) << phase;
    }
  }
}

TEST_F(BattleHandler, EffectFilesLoadInTurnAndAMissingOneReportsOnceWithTheNameAsWritten) {
  folder.write_text("data/descr_effects.txt", "effects/smoke.txt\r\neffects/missing.txt\n\neffects/dust.txt\n");
  folder.write_text("data/effects/smoke.txt", "x");
  folder.write_text("data/effects/dust.txt", "x");
  ASSERT_NO_FATAL_FAILURE(start_battle());
  handler().open();
  const INTERACTION_EFFECT_DB* effects = interaction_effect_db;
  ASSERT_NE(effects, nullptr);
  EXPECT_TRUE(effects->types_registered);
  ASSERT_EQ(effects->files.size(), 3u);
  EXPECT_TRUE(effects->files[0].second);
  EXPECT_FALSE(effects->files[1].second);
  EXPECT_TRUE(effects->files[2].second);
  EXPECT_STREQ(data_error_text(), "Generic Error:\n\nFailed to open effect file : effects/missing.txt");
  handler().close();
}

TEST_F(BattleHandler, WithoutTheEffectListOpenGoesOnAndReportsTheMainFile) {
  std::filesystem::remove(folder.file("data/descr_effects.txt"));
  ASSERT_NO_FATAL_FAILURE(start_battle());
  handler().open();
  EXPECT_STREQ(data_error_text(), "Generic Error:\n\nFailed to open main effects file");
  EXPECT_TRUE(interaction_effect_db->files.empty());
  EXPECT_EQ(dev_console().command_mode, 1);  // open ran to its end
  handler().close();
}

// A map folder from a set-up enters a path only as a plain name.
TEST_F(BattleHandler, ATypeThreeBattleFindsItsTerrainFileOnlyUnderAPlainFolderName) {
  folder.write_text("data/world/maps/north/map.rbm", "x");
  folder.write_text("data/world/maps/wfc/map.wfc", "x");
  folder.write_text("data/world/maps/wfc/map.rbm", "x");
  folder.write_text("data/secret/map.rbm", "x");
  ASSERT_NO_FATAL_FAILURE(start_battle());
  struct CASE {
    const char* folder;
    bool has_file;
    const char* file;
  };
  const CASE cases[] = {
      {"north", true, "/north/map.rbm"}, {"wfc", true, "/wfc/map.wfc"},   {"absent", false, ""},
      {"../../secret", false, ""},       {"/tmp", false, ""},            {"a\\b", false, ""},
      {"", false, ""},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.folder);
    BATTLE* battle = get_battle();
    battle->type = 3;
    std::snprintf(battle->map_folder, sizeof battle->map_folder, "%s", c.folder);
    const std::vector<std::string> opened = traced([&] { handler().open(); });
    EXPECT_EQ(terrain().current.mode, 1);
    EXPECT_EQ(terrain().current.has_file, c.has_file);
    if (c.has_file) {
      const std::string& path = terrain().current.path;
      EXPECT_EQ(path.substr(path.size() - std::string(c.file).size()), c.file);
    }
    EXPECT_EQ(std::count(opened.begin(), opened.end(), "WEATHER::generate"), 1);
    handler().close();
  }
}

TEST_F(BattleHandler, TheBattleExtentIsWideForTypeOneSecondKindsThreeAndFourAndMoreThanTwoArmies) {
  ASSERT_NO_FATAL_FAILURE(start_battle());
  struct CASE {
    int32_t type;
    int32_t second_kind;
    uint32_t armies;
    uint8_t prepared;
    float extent;
  };
  const CASE cases[] = {
      {0, 0, 2, 0, 1000.0f}, {1, 0, 2, 0, 1700.0f}, {2, 3, 2, 0, 1700.0f}, {2, 4, 2, 0, 1700.0f},
      {0, 5, 3, 0, 1700.0f}, {3, 0, 2, 0, 1000.0f}, {1, 0, 2, 1, 123.0f},
  };
  BATTLE& battle = *get_battle();
  for (const CASE& c : cases) {
    battle.type = c.type;
    battle.second_kind = c.second_kind;
    battle.army_count = c.armies;
    battle.prepared = c.prepared;
    battle.extent[0] = battle.extent[1] = 123.0f;
    battle.set_playable_extent();
    EXPECT_FLOAT_EQ(battle.extent[0], c.extent) << c.type << " " << c.second_kind << " " << c.armies;
    EXPECT_FLOAT_EQ(battle.extent[1], c.extent);
  }
  battle.army_count = 2;
  battle.prepared = 0;
  battle.type = 0;
}

}  // namespace
