#include "game/shell/game_strat_handler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/battle/core/battle.h"
#include "game/campaign/map/battle_site_marker.h"
#include "game/campaign/strategy_map/strategy_map_stand_in.h"
#include "game/campaign/world/world.h"
#include "game/db/campaign/animal_db.h"
#include "game/db/campaign/faction_db.h"
#include "game/db/campaign/engine_db.h"
#include "game/db/campaign/mount_db.h"
#include "game/devtools/devtools_stand_in.h"
#include "game/display/campaign_map/campaign_map_display_stand_in.h"
#include "game/display/campaign_map/terrain_stand_in.h"
#include "game/display/database/model_db_stand_in.h"
#include "game/display/models/camera_stand_in.h"
#include "game/display/sky_weather/battle_sky_stand_in.h"
#include "game/ui/battle/subtitles_panel_stand_in.h"
#include "game/display/render_core/display_manager_stand_in.h"
#include "game/display/render_core/render_system_stand_in.h"
#include "game/display/sky_weather/loading_screen_stand_in.h"
#include "game/display/vegetation/campaign_sprite_store_stand_in.h"
#include "game/front_end/front_end_flags_stand_in.h"
#include "game/front_end/preferences_stand_in.h"
#include "game/multiplayer/network_manager_stand_in.h"
#include "game/script/triggers/events_stand_in.h"
#include "game/shell/game_battle_handler.h"
#include "game/shell/game_map_view_handler.h"
#include "game/shell/game_start.h"
#include "game/shell/loading_screen_handler.h"
#include "game/shell/main_loop.h"
#include "game/shell/static_blocks.h"
#include "game/sound/sound_stand_in.h"
#include "game/ui/campaign_hud/strat_ui_stand_in.h"
#include "game/ui/framework/ui_manager_stand_in.h"
#include "game/util/step_trace.h"
#include "game/util/text/data_error.h"
#include "game/util/time_server.h"
#include "game/shell/tests/fixture_battle.h"
#include "game/shell/tests/shell_test_folder.h"
#include "platform/sys/tests/test_folder.h"
#include "platform/win/win_events.h"
#include "zi_dudi/core/core_clock.h"
#include "zi_dudi/core/core_memory.h"
#include "zi_dudi/core/input_file.h"

namespace {

// The campaign map's handler in its block, with the front-end and battle
// blocks built and every service at its start state; the step trace on.
class StratHandler : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_services();
    create_front_end_block();
    create_campaign_block();
    create_battle_block();
    handler = &get_campaign_block()->strat_handler;
    step_trace_enable(true);
    step_trace().clear();
  }
  void TearDown() override {
    step_trace_enable(false);
    step_trace().clear();
    destroy_battle_block();
    destroy_campaign_block();
    destroy_front_end_block();
    reset_services();
  }
  static void reset_services() {
    main_loop_reset();
    display_manager_reset();
    render_system_reset();
    terrain_reset();
    campaign_map_display_reset();
    loading_screen_reset();
    sound_reset();
    ui_framework_reset();
    devtools_reset();
    player_preferences_reset();
    online_service_reset();
    data_error_reset();
    frame_time_server().frame_seconds = TIME_SERVER_RESTART_FRAME_SECONDS;
  }
  // Counts of the trace entries with that name.
  static int32_t traced(const char* name) {
    return static_cast<int32_t>(std::count(step_trace().begin(), step_trace().end(), std::string(name)));
  }

  GAME_STRAT_HANDLER* handler = nullptr;
};

TEST(StratSpeed, AdaptationFollowsTheFrameTime) {
  struct CASE {
    uint8_t value;
    float seconds;
    uint8_t bound;
    uint8_t expected;
  };
  const CASE cases[] = {
      {15, 0.2f, 99, 14},     {11, 0.2f, 99, 10},   {10, 0.2f, 99, 10},  {5, 0.2f, 99, 10},
      {5, 0.126f, 5, 10},     {15, 0.125f, 99, 15}, {15, 0.1f, 99, 15},  {15, 0.0825f, 99, 15},
      {15, 0.05f, 99, 16},    {98, 0.05f, 99, 99},  {99, 0.05f, 99, 99}, {15, 0.05f, 5, 5},
      {5, 0.05f, 5, 5},       {4, 0.05f, 5, 5},     {255, 0.05f, 99, 99},
  };
  for (const CASE& c : cases) {
    EXPECT_EQ(adapt_campaign_speed(c.value, c.seconds, c.bound), c.expected)
        << int(c.value) << " " << c.seconds << " " << int(c.bound);
  }
}

TEST_F(StratHandler, AdvanceTimeAdaptsTheSpeedThenStepsTheWorld) {
  WORLD* world = get_world();
  uint8_t& speed = player_preferences.campaign_map_game_speed;
  // Normal speed: never changed.
  frame_time_server().frame_seconds = 0.2f;
  for (int32_t i = 0; i < 3; ++i) handler->advance_time(0);
  EXPECT_EQ(speed, 15);
  // Fast campaign speed: slow frames bring it down to 10 and no lower.
  world->speed_up_active = 1;
  ASSERT_GT(world->game_speed(), 1.0001f);
  for (int32_t i = 0; i < 20; ++i) handler->advance_time(0);
  EXPECT_EQ(speed, 10);
  // Fast frames raise it to 99 and no higher.
  frame_time_server().frame_seconds = 0.05f;
  for (int32_t i = 0; i < 120; ++i) handler->advance_time(0);
  EXPECT_EQ(speed, 99);
  // Under the limited-speed switch with CAMPAIGN_MAP_CAMERA 0 the bound is 5;
  // with another camera setting it is 99 again.
  world->limited_speed = 1;
  player_preferences.campaign_map_camera = 1;
  handler->advance_time(0);
  EXPECT_EQ(speed, 99);
  player_preferences.campaign_map_camera = 0;
  handler->advance_time(0);
  EXPECT_EQ(speed, 5);
  // A value of 5 becomes 10 on the first slow frame.
  frame_time_server().frame_seconds = 0.2f;
  handler->advance_time(0);
  EXPECT_EQ(speed, 10);

  // 350 ms from a remainder of 80: four world steps, each with one think of
  // the online service, 30 left.
  EXPECT_EQ(world->tick_count, 0u);
  handler->tick_remainder = 80;
  handler->advance_time(350);
  EXPECT_EQ(world->tick_count, 4u);
  EXPECT_EQ(online_service_thinks(), 4u);
  EXPECT_EQ(handler->tick_remainder, 30u);
  handler->advance_time(69);
  EXPECT_EQ(world->tick_count, 4u);
  handler->advance_time(1);
  EXPECT_EQ(world->tick_count, 5u);
  EXPECT_EQ(handler->tick_remainder, 0u);
}

TEST_F(StratHandler, OpenAcquireReleaseCloseFreeWhatTheyMade) {
  const uint32_t blocks = memory_live_block_count();
  handler->open();
  EXPECT_EQ(handler->open_state, 1);
  EXPECT_EQ(terrain().current.mode, 2);
  EXPECT_FALSE(terrain().current.has_file);
  EXPECT_NE(aerial_map_renderer, nullptr);
  EXPECT_NE(campaign_sprite_store, nullptr);
  ASSERT_NE(get_strat_ui(), nullptr);
  EXPECT_EQ(get_front_end_block()->ui_manager.root, STRAT_UI_ROOT);
  EXPECT_EQ(get_front_end_block()->message_handler.mode, 1);
  EXPECT_EQ(shortcut_handler().shortcut_set, 0);
  EXPECT_EQ(ui_texture_handler().mode, 5);
  EXPECT_EQ(dev_console().command_mode, 2);
  EXPECT_EQ(get_world()->first_switch, 0);
  EXPECT_EQ(get_world()->display_starts, 1u);
  EXPECT_EQ(get_strategy_map()->display_mode, 2);
  EXPECT_EQ(player_preferences.first_time_play, 0);
  EXPECT_TRUE(loading_screen().is_open);

  ASSERT_TRUE(handler->acquire_display_resources());
  EXPECT_TRUE(handler->display_is_open());
  EXPECT_EQ(display_manager().flag, 1);
  EXPECT_EQ(display_manager().list_names(DISPLAY_LIST_A),
            (std::vector<std::string>{"TERRAIN", "AERIAL_MAP_RENDERER", "TERRAIN_COMPONENT_1", "MODEL_DRAW_QUEUE",
                                      "CAMPAIGN_CHARACTERS", "TERRAIN_COMPONENT_2", "AERIAL_MAP_SHADOWS",
                                      "TERRAIN_COMPONENT_3", "STANDARDS", "CAMPAIGN_AMBIENT_EFFECTS",
                                      "TERRAIN_COMPONENT_4", "DEBUG_LINES", "UI_MANAGER", "SUBTITLES_PANEL",
                                      "TEXT_DRAWABLE"}));
  EXPECT_EQ(display_manager().list_names(DISPLAY_LIST_B),
            (std::vector<std::string>{"UI_MANAGER", "SUBTITLES_PANEL"}));
  EXPECT_EQ(display_manager().selected_list, 0);
  EXPECT_TRUE(render_system().vertex_shaders_loaded);
  EXPECT_TRUE(display_texture_table().loaded);
  EXPECT_TRUE(sound_engine().campaign_set_up);
  EXPECT_NE(aerial_map_shadows, nullptr);
  EXPECT_EQ(loading_screen().finish_count, 1);
  ASSERT_NE(famous_battle_sites().marker_model(), nullptr);
  EXPECT_STREQ(famous_battle_sites().marker_model()->file_name.text(),
               "data/models_strat/crossed_swords.hfm");

  handler->release_display_resources();
  EXPECT_FALSE(handler->display_is_open());
  EXPECT_EQ(famous_battle_sites().marker_model(), nullptr);
  EXPECT_FALSE(sound_engine().campaign_set_up);
  EXPECT_EQ(aerial_map_shadows, nullptr);
  EXPECT_FALSE(display_texture_table().loaded);
  EXPECT_FALSE(loading_screen().is_open);
  handler->close();
  EXPECT_EQ(handler->open_state, 0);
  EXPECT_EQ(terrain().current.mode, 0);
  EXPECT_EQ(aerial_map_renderer, nullptr);
  EXPECT_EQ(campaign_sprite_store, nullptr);
  EXPECT_EQ(get_strat_ui(), nullptr);
  EXPECT_EQ(dev_console().command_mode, 0);
  EXPECT_EQ(get_world()->display_ends, 1u);
  // The shader matrix cache is kept across modes.
  EXPECT_EQ(memory_live_block_count(), blocks + 1);
  EXPECT_NE(render_system().shader_matrix_cache, nullptr);
  EXPECT_FALSE(data_error_reported());
}

TEST_F(StratHandler, RefusedAcquireStepsAnswerFalseAndOnlyTheShadersHaveAText) {
  struct CASE {
    void (*refuse)();
    bool text;
  };
  const CASE cases[] = {
      {[] { render_system().refuse_vertex_shaders = true; }, true},
      {[] { ui_texture_handler().refuse_pages = true; }, false},
      {[] { display_texture_table().refuse_load = true; }, false},
  };
  for (const CASE& c : cases) {
    data_error_reset();
    render_system().refuse_vertex_shaders = false;
    ui_texture_handler().refuse_pages = false;
    display_texture_table().refuse_load = false;
    handler->open();
    c.refuse();
    EXPECT_FALSE(handler->acquire_display_resources());
    EXPECT_EQ(data_error_reported(), c.text);
    if (c.text) {
      EXPECT_STREQ(data_error_text(), "Generic Error:\n\nVShaders failed to load.");
    }
    EXPECT_FALSE(handler->display_is_open());
    handler->release_display_resources();
    handler->close();
  }
  data_error_reset();
}

TEST_F(StratHandler, AFailedSaveLeadsBackToTheFrontEndAndOpensNothingElse) {
  TEST_FOLDER folder;
  folder.write_text("bad.sav", "not a save at all");
  INPUT_FILE save;
  ASSERT_TRUE(save.open(folder.wide("bad.sav").c_str(), false));
  const uint32_t blocks = memory_live_block_count();
  handler->pending_save = &save;
  raised_events().clear();
  handler->open();
  EXPECT_EQ(handler->pending_save, nullptr);
  EXPECT_EQ(handler->open_state, 2);
  EXPECT_EQ(pending_loading_screen_target(), get_front_end_handler());
  EXPECT_EQ(terrain().modes.size(), 0u);  // the campaign map was not opened
  EXPECT_EQ(aerial_map_renderer, nullptr);
  EXPECT_EQ(get_strat_ui(), nullptr);
  EXPECT_TRUE(raised_events().empty());  // no "GameReloaded"
  // Acquire and release of the half-opened handler do nothing.
  step_trace().clear();
  EXPECT_TRUE(handler->acquire_display_resources());
  handler->release_display_resources();
  EXPECT_TRUE(step_trace().empty());
  EXPECT_EQ(display_manager().render_lists_cleared_count, 0);
  // Close undoes only what open did.
  handler->close();
  EXPECT_EQ(campaign_sprite_store, nullptr);
  EXPECT_EQ(traced("TERRAIN::set_mode"), 0);
  EXPECT_EQ(traced("WORLD::end_display"), 0);
  EXPECT_EQ(memory_live_block_count(), blocks);
}

TEST_F(StratHandler, HaltLeavesForTheBattleOrTheMapViewOnceTheTerrainHasLeft) {
  get_battle()->tile_x = 12;
  get_battle()->tile_y = 34;
  shortcut_handler().switch_on(true);
  terrain().hold_leaving = true;
  handler->request_halt(1);
  EXPECT_TRUE(handler->halt_requested());
  EXPECT_FALSE(shortcut_handler().on);
  EXPECT_EQ(aerial_map().focus_x, 12);
  EXPECT_EQ(aerial_map().second_y, 34);
  EXPECT_EQ(get_strategy_map()->battle_x, 12);
  EXPECT_EQ(get_strategy_map()->battle_y, 34);
  EXPECT_FALSE(handler->may_leave());
  terrain().hold_leaving = false;
  EXPECT_TRUE(handler->may_leave());
  handler->leave();
  EXPECT_FALSE(handler->halt_requested());
  EXPECT_EQ(pending_loading_screen_target(), get_map_view_handler());

  main_loop_reset();
  handler->request_halt(0);
  handler->leave();
  EXPECT_EQ(pending_loading_screen_target(), get_battle_handler());

  main_loop_reset();
  handler->request_halt(2);
  handler->leave();
  EXPECT_EQ(main_loop_state.pending_handler, nullptr);
}

TEST_F(StratHandler, RenderFrameTakesTheFractionAndRebuildsTheAerialMapOnce) {
  handler->tick_remainder = 60;
  get_world()->aerial_map_rebuild = 1;
  handler->render_frame(30);
  EXPECT_FLOAT_EQ(main_loop_state.display_time_offset, 0.09f);
  EXPECT_EQ(aerial_map().rebuilds, 1);
  EXPECT_EQ(get_world()->aerial_map_rebuild, 0);
  handler->render_frame(80);  // capped at 99
  EXPECT_FLOAT_EQ(main_loop_state.display_time_offset, 0.099f);
  EXPECT_EQ(aerial_map().rebuilds, 1);
  get_world()->aerial_map_rebuild = 2;  // only 1 rebuilds, every value is cleared
  handler->render_frame(0);
  EXPECT_EQ(aerial_map().rebuilds, 1);
  EXPECT_EQ(get_world()->aerial_map_rebuild, 0);
  EXPECT_EQ(sound_engine().updates, 3);
  EXPECT_EQ(music_controller().updates, 3);
  EXPECT_EQ(display_manager().camera.far_plane, 25000.0f);
}

}  // namespace

namespace {

// The battle-map view over the same blocks and services.
class MapViewHandler : public StratHandler {};

TEST_F(MapViewHandler, OpensTheBattlefieldViewOnlyAndClosesItAgain) {
  GAME_MAP_VIEW_HANDLER* view = get_map_view_handler();
  EXPECT_EQ(loading_target_kind(view), LOADING_TARGET_MAP_VIEW);
  // A first cycle makes what the program keeps across modes (the shader
  // matrix cache, tables built on first use).
  view->open();
  ASSERT_TRUE(view->acquire_display_resources());
  view->release_display_resources();
  view->close();
  const uint32_t blocks = memory_live_block_count();
  get_battle()->set_pause(1);
  view->open();
  EXPECT_EQ(view->view_only, 1);
  EXPECT_TRUE(view->is_view_only());
  BATTLE* battle = get_battle();
  EXPECT_EQ(battle->started, 1);
  EXPECT_EQ(battle->paused, 0);
  EXPECT_FALSE(view->is_simulation_idle());
  ASSERT_NE(living_breathing_manager, nullptr);
  EXPECT_EQ(living_breathing_manager->mode, 2);
  EXPECT_EQ(living_breathing_manager->count, MAP_VIEW_CIVILIANS);
  EXPECT_TRUE(model_db_battle_switch);
  EXPECT_EQ(get_front_end_block()->ui_manager.root, BATTLE_VIEW_PANEL);
  EXPECT_EQ(shortcut_handler().shortcut_set, 3);
  const DISPLAY_MANAGER_CAMERA& camera = display_manager().camera;
  EXPECT_EQ(camera.mode, 3);
  EXPECT_FLOAT_EQ(camera.eye.x, 50.0f);
  EXPECT_FLOAT_EQ(camera.eye.y, 20.0f);
  EXPECT_FLOAT_EQ(camera.eye.z, -50.0f);
  EXPECT_FLOAT_EQ(camera.target.y, 0.0f);
  EXPECT_FLOAT_EQ(camera.target.z, -100.0f);
  EXPECT_EQ(camera_controller_stack().start_mode, 1);
  EXPECT_FALSE(camera_controller_stack().start_free);

  ASSERT_TRUE(view->acquire_display_resources());
  // The view-only frame takes the fraction whatever the battle's phase.
  view->advance_time(250);
  EXPECT_EQ(view->tick_remainder, 50u);
  EXPECT_EQ(get_world()->view_only_steps, 2u);
  view->render_frame(30);
  EXPECT_FLOAT_EQ(main_loop_state.display_time_offset, 0.08f);
  view->render_frame(90);
  EXPECT_FLOAT_EQ(main_loop_state.display_time_offset, 0.099f);
  view->release_display_resources();
  view->close();
  EXPECT_EQ(living_breathing_manager, nullptr);
  EXPECT_EQ(memory_live_block_count(), blocks);

  // With the console's camera switch on the camera may still start free.
  camera_controller_stack_reset();
  dev_console().camera_switch = true;
  view->set_up_camera();
  EXPECT_TRUE(camera_controller_stack().start_free);
}

}  // namespace

namespace {

uint64_t cycle_microseconds = 0;
uint64_t cycle_clock() { return cycle_microseconds; }

// The campaign map and the battle-map view through the main loop.
class ModeCycle : public StratHandler {
 protected:
  void SetUp() override {
    StratHandler::SetUp();
    // An empty effect list, so that the battlefield's open reports nothing.
    folder.write_text("data/descr_effects.txt", "");
    cycle_microseconds = 1000000;
    clock_set_source(cycle_clock);
    win_use_recording_backend(true);
    display_manager().init(800, 600, 1);
    set_game_session(get_local_session());
  }
  void TearDown() override {
    set_game_session(nullptr);
    win_use_recording_backend(false);
    clock_set_source(nullptr);
    StratHandler::TearDown();
  }
  // Passes of 20 ms until handler is current (at most 200); true when it is.
  static bool run_until_current(HANDLER* handler) {
    for (int32_t pass = 0; pass < 200 && get_current_handler() != handler; ++pass) {
      cycle_microseconds += 20000;
      if (!main_loop_pass()) return false;
    }
    return get_current_handler() == handler;
  }
  SHELL_TEST_FOLDER folder;
  static void run_passes(int32_t count, uint32_t step_ms) {
    for (int32_t pass = 0; pass < count; ++pass) {
      cycle_microseconds += step_ms * 1000u;
      main_loop_pass();
    }
  }
};

TEST_F(ModeCycle, CampaignToMapViewAndBackThroughTheLoadingScreen) {
  HANDLER* campaign = get_strategy_handler();
  GAME_MAP_VIEW_HANDLER* view = get_map_view_handler();
  WORLD* world = get_world();
  world->speed_up_active = 1;
  get_battle()->type = 0;
  goto_loading_screen(campaign, nullptr, 21);
  main_loop_begin();
  for (int32_t round = 0; round < 2; ++round) {
    ASSERT_TRUE(run_until_current(campaign));
    EXPECT_EQ(dev_console().command_mode, 2);
    EXPECT_TRUE(handler->display_is_open());
    // Fast frames: world steps run and the speed rises.
    const uint32_t steps = world->tick_count;
    const uint8_t speed = player_preferences.campaign_map_game_speed;
    run_passes(20, 50);
    EXPECT_GT(world->tick_count, steps);
    EXPECT_GT(player_preferences.campaign_map_game_speed, speed);
    // Slow frames bring it down.
    const uint8_t fast = player_preferences.campaign_map_game_speed;
    run_passes(3, 200);
    EXPECT_LT(player_preferences.campaign_map_game_speed, fast);
    const uint32_t blocks = memory_live_block_count();

    handler->request_halt(1);
    ASSERT_TRUE(run_until_current(view));
    EXPECT_EQ(view->view_only, 1);
    EXPECT_EQ(get_front_end_block()->ui_manager.root, BATTLE_VIEW_PANEL);
    EXPECT_EQ(dev_console().command_mode, 1);
    EXPECT_EQ(handler->open_state, 0);  // the campaign map was closed
    run_passes(10, 20);
    EXPECT_GT(world->view_only_steps, 0u);

    view->request_halt(0);  // a battle of type 0 leads back to the campaign
    ASSERT_TRUE(run_until_current(campaign));
    EXPECT_EQ(living_breathing_manager, nullptr);
    if (round == 1) {
      EXPECT_EQ(memory_live_block_count(), blocks);
    }
  }
  main_loop_end();
  EXPECT_EQ(handler->open_state, 0);
}

// The whole cycle through the main loop: the front end starts the fixture
// battle by name, the battle ends itself, the campaign map runs and hands
// over to the map view and back. Whenever the loading screen runs, the
// handler before it is closed and the next not yet opened: the tracked
// allocations are then always as many. What lives across modes is made
// before the first count: the shader matrix cache, and the animal database
// the program reads at start. The factions' controllers, made by the
// campaign's start on the map's first visit, join the count from then on.
TEST_F(ModeCycle, FrontEndBattleCampaignMapViewAndBackGiveBackWhatEachModeMade) {
  copy_fixture_battle_data(folder.path);
  static const char* const ids[] = {"romans", "gauls", "carthage"};
  faction_db().set_faction_ids(ids, 3);
  front_end_flags_reset();
  struct GAME_GUARD {
    ~GAME_GUARD() {
      main_loop_end();
      end_current_game();
      faction_db().unload();
      front_end_flags_reset();
    }
  } guard;
  render_system().create_shader_matrix_cache();
  animal_db();
  mount_db();
  engine_db();
  HANDLER* front_end = get_front_end_handler();
  HANDLER* loading = get_loading_screen_handler();
  GAME_BATTLE_HANDLER* battle_handler = &get_battle_block()->battle_handler;
  HANDLER* campaign = get_strategy_handler();
  GAME_MAP_VIEW_HANDLER* view = get_map_view_handler();
  set_pending_handler(front_end);
  main_loop_begin();
  ASSERT_TRUE(run_until_current(front_end));

  ASSERT_NO_FATAL_FAILURE(start_fixture_battle());
  add_fixture_armies();
  ASSERT_TRUE(run_until_current(loading));
  const uint32_t blocks = memory_live_block_count();
  ASSERT_TRUE(run_until_current(battle_handler));
  EXPECT_EQ(battle_handler->battle_flag, 1);
  EXPECT_EQ(get_battle()->started, 1);
  EXPECT_EQ(dev_console().command_mode, 1);
  EXPECT_FALSE(main_loop_state.quit_requested);
  EXPECT_GT(memory_live_block_count(), blocks);
  // The second alliance falls: the battle ends itself and leaves for the
  // campaign map through the loading screen.
  get_battle()->type = 0;
  kill_fixture_army(1);
  ASSERT_TRUE(run_until_current(loading));
  EXPECT_EQ(loading_screen_target(loading), campaign);
  EXPECT_EQ(dev_console().command_mode, 0);
  EXPECT_EQ(memory_live_block_count(), blocks);

  // A computer faction's turn that does not end while a character moves.
  WORLD* world = get_world();
  world->speed_up_active = 1;
  get_strategy_map()->moving_characters = 1;
  ASSERT_TRUE(run_until_current(campaign));
  EXPECT_EQ(handler->open_state, 1);
  EXPECT_TRUE(handler->display_is_open());
  EXPECT_EQ(dev_console().command_mode, 2);
  const uint32_t steps = world->tick_count;
  const uint8_t speed = player_preferences.campaign_map_game_speed;
  run_passes(20, 50);
  EXPECT_GT(world->tick_count, steps);
  EXPECT_GT(player_preferences.campaign_map_game_speed, speed);
  const uint8_t fast = player_preferences.campaign_map_game_speed;
  run_passes(3, 200);
  EXPECT_LT(player_preferences.campaign_map_game_speed, fast);
  // The campaign's start gave each faction in play its controller, which the
  // faction keeps as long as the game: from here on they count as made
  // before the cycle.
  ASSERT_EQ(world->campaign_started, 1);
  uint32_t kept = blocks;
  for (int32_t i = 0; i < world->faction_count; ++i)
    kept += world->turn_order[i]->controller != nullptr ? 1u : 0u;

  handler->request_halt(1);
  ASSERT_TRUE(run_until_current(loading));
  EXPECT_EQ(loading_screen_target(loading), view);
  EXPECT_EQ(handler->open_state, 0);
  EXPECT_EQ(memory_live_block_count(), kept);
  ASSERT_TRUE(run_until_current(view));
  EXPECT_EQ(view->view_only, 1);
  EXPECT_EQ(get_front_end_block()->ui_manager.root, BATTLE_VIEW_PANEL);
  run_passes(10, 20);
  EXPECT_GT(world->view_only_steps, 0u);

  view->request_halt(0);
  ASSERT_TRUE(run_until_current(loading));
  EXPECT_EQ(loading_screen_target(loading), campaign);
  EXPECT_EQ(living_breathing_manager, nullptr);
  EXPECT_EQ(memory_live_block_count(), kept);
  ASSERT_TRUE(run_until_current(campaign));
  EXPECT_TRUE(handler->display_is_open());
  EXPECT_EQ(dev_console().command_mode, 2);
  EXPECT_FALSE(main_loop_state.quit_requested);
  EXPECT_FALSE(data_error_reported()) << data_error_text();
}

}  // namespace
