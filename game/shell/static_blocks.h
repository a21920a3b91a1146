// Static object blocks: the program's big singletons live in three fixed
// storage areas for the whole run and are built and torn down in place:
//   front-end block  FRONT_END_HANDLER, MENU_GAME_SETUP and the interface
//                    singletons; built when the databases load, destroyed
//                    when they unload
//   campaign block   the world and everything that lives for one game (maps,
//                    player table, command queue, handlers, the three game
//                    sessions); built when a game is prepared
//   battle block     the battle and its parts; built right after the
//                    campaign block and destroyed right before it, so it
//                    lives for a whole game, not one battle
// Creating zero-fills the storage, then constructs the members in their
// order; destroying runs their destructors in reverse (the storage keeps its
// bytes until the next create). A create while built and a destroy while
// not built do nothing. At exit the blocks still built are destroyed:
// front-end, campaign, battle.
//
// STATIC_BLOCK<T> fields, in order:
//   storage              raw bytes, aligned and large enough for T
//   address              points at storage, always
//   storage_constructed  1 while a T is constructed in storage
//
// The addresses never change, but a member is never used outside its life:
// the accessors below answer null while their block is not built, and the
// block makes its WORLD, WORLD_MAP, STRATEGY_MAP, BATTLE and PLAYER_TABLE the
// game's (set_world, set_world_map, set_strategy_map, set_battle,
// set_player_table) only while they are constructed.
// Main thread only.
#pragma once

#include <cstdint>

#include "game/battle/core/battle.h"
#include "game/battle/core/battle_objectives_stand_in.h"
#include "game/battle/map/battle_map_parts_stand_in.h"
#include "game/battle/pathfinder/pathfinder_stand_in.h"
#include "game/campaign/character/diplomacy_stand_in.h"
#include "game/campaign/map/world_map.h"
#include "game/campaign/strategy_map/map_features.h"
#include "game/campaign/strategy_map/strategy_map_stand_in.h"
#include "game/campaign/world/world.h"
#include "game/devtools/devtools_stand_in.h"
#include "game/display/battle/battle_display_stand_in.h"
#include "game/display/models/camera_input_stand_in.h"
#include "game/script/commands/command_queue.h"
#include "game/script/commands/player_table.h"
#include "game/script/commands/ui_shells_stand_in.h"
#include "game/shell/game_battle_handler.h"
#include "game/shell/game_session.h"
#include "game/shell/game_strat_handler.h"
#include "game/shell/main_loop.h"
#include "game/shell/menu_game_setup.h"
#include "game/shell/replay.h"
#include "game/ui/campaign_scrolls/ui_notify_stand_in.h"
#include "game/ui/framework/ui_manager_stand_in.h"
#include "game/util/block_trace.h"
#include "zi_dudi/core/unistring.h"

class INPUT_STREAM;

template <typename T>
struct STATIC_BLOCK {
  alignas(T) unsigned char storage[sizeof(T)];
  T* address;
  uint8_t storage_constructed;
};

struct CAMPAIGN_BLOCK {
  CAMPAIGN_BLOCK();

  WORLD world;
  WORLD_MAP world_map;
  DIPLOMATIC_ATTITUDE_LIST diplomatic_attitudes;
  SUNDRY_MANAGER sundry_manager;
  SUNDRY_HANDLE sundry_handle;
  STRATEGY_MAP strategy_map;
  WORLD_UISHELL world_uishell;
  WORLD_MAP_UISHELL world_map_uishell;
  STRATEGY_MAP_UISHELL strategy_map_uishell;
  PLAYER_TABLE player_table;
  UI_NOTIFY ui_notify;
  COMMAND_QUEUE command_queue;
  RTM_HANDLER rtm_handler;
  GAME_STRAT_HANDLER strat_handler;
  LOCAL_GAME_SESSION local_session;
  NETWORK_GAME_SESSION network_session;
  REPLAY_GAME_SESSION replay_session;
  CHARACTER_DISPLAY character_display;
  RESOURCE_MANAGER resource_manager;
};

struct BATTLE_BLOCK {
  BATTLE_BLOCK();

  BATTLE battle;  // holds the battle map, grid, buildings and projectiles for now
  BATTLE_UISHELL battle_uishell;
  GAME_BATTLE_HANDLER battle_handler;
  PATHFINDER pathfinder;
  DEAD_PERSON_RENDERER dead_person_renderer;
  BATTLE_MAP_ITEM_HOLDER item_holder;
  BATTLE_MAP_LINK_GRAPH link_graph;
  BATTLE_MAP_AREAS areas;
  BATTLE_MAP_BRIDGES bridges;
  BATTLE_MAP_BRIDGE_TABLE bridge_table;
  BATTLE_MAP_ENGINES engines;
  BATTLE_MAP_PLATFORM_LINKS platform_links;
  BATTLE_MAP_OBJECT_WORD object_word;
  BATTLE_MAP_ITEM_TABLE item_table;
  BATTLE_MAP_WALLS walls;
  BATTLE_PATH_INTERFACE path_interface;
  BATTLE_MOVEMENT_MODIFIERS movement_modifiers;
  UNIT_TREE unit_tree;
  BATTLE_OBJECTIVES objectives;
};

// The front-end handler, the front-end block's first member (so its address
// is the block's): a HANDLER with no data of its own whose operations hand
// over to the front-end menu layer (front_end_open, front_end_close,
// front_end_acquire_display, front_end_release_display, front_end_update and
// the three input events); it renders nothing itself and takes the base's
// display mode, the preferred campaign mode.
class FRONT_END_HANDLER : public HANDLER {
 public:
  void open() override;
  void close() override;
  bool acquire_display_resources() override;
  void release_display_resources() override;
  void render() override {}
  void update() override;
  void mouse_event(uint32_t event, uintptr_t wparam, intptr_t lparam) override;
  void key_event(int32_t event, int32_t key) override;
  void char_event(int32_t event, int32_t character) override;
};

struct FRONT_END_BLOCK {
  FRONT_END_HANDLER front_end_handler;
  MENU_GAME_SETUP menu_game_setup;
  CAMERA_INPUT camera_input;
  WAYPOINT_DISPLAY waypoint_display;
  PREFERENCES_TARGET preferences_target;
  UI_MANAGER ui_manager;
  UI_CARD_MANAGER card_manager;
  UI_MESSAGE_HANDLER message_handler;
};

// The module flags: a block is built.
extern uint8_t campaign_objects_exist;
extern uint8_t battle_objects_exist;
extern uint8_t front_end_objects_exist;

void create_campaign_block();
void create_battle_block();
void create_front_end_block();
void destroy_campaign_block();
void destroy_battle_block();
void destroy_front_end_block();

// The blocks (fixed addresses; their members live only while built).
STATIC_BLOCK<CAMPAIGN_BLOCK>& campaign_static_block();
STATIC_BLOCK<BATTLE_BLOCK>& battle_static_block();
STATIC_BLOCK<FRONT_END_BLOCK>& front_end_static_block();

// Members, null while their block is not built.
CAMPAIGN_BLOCK* get_campaign_block();
BATTLE_BLOCK* get_battle_block();
FRONT_END_BLOCK* get_front_end_block();
// The one front-end handler, the target of the front end's start and of
// failed restarts.
FRONT_END_HANDLER* get_front_end_handler();
COMMAND_QUEUE* get_command_queue();
LOCAL_GAME_SESSION* get_local_session();
NETWORK_GAME_SESSION* get_network_session();
REPLAY_GAME_SESSION* get_replay_game_session();
// The options of the game set up or played, in battles too (null while the
// front-end block is not built).
GAME_OPTIONS* get_game_options();

// A step of another subsystem that clearing or loading a campaign asks for
// (strategy map, handle pools, markers, ambient effects, the campaign AI, the
// interface), in its least form: notes "=NAME" in the block trace.
void campaign_load_step(const char* name);

// The handlers and the replay session of the blocks (null while not built).
HANDLER* get_strategy_handler();
HANDLER* get_battle_handler();
GAME_SESSION* campaign_block_replay_session();
