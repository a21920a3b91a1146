#include "game/shell/static_blocks.h"

#include <cstdlib>
#include <new>

#include "game/front_end/front_end_stand_in.h"
#include "game/shell/campaign_save.h"
#include "game/shell/determinism_check.h"
#include "game/shell/game_start.h"
#include "game/shell/loading_screen_handler.h"
#include "zi_dudi/core/core_memory.h"

uint8_t campaign_objects_exist = 0;
uint8_t battle_objects_exist = 0;
uint8_t front_end_objects_exist = 0;

namespace {

// Zero-initialised with the program; the addresses are set at the first use.
STATIC_BLOCK<CAMPAIGN_BLOCK> campaign_block;
STATIC_BLOCK<BATTLE_BLOCK> battle_block;
STATIC_BLOCK<FRONT_END_BLOCK> front_end_block;

bool exit_destructors_registered = false;

template <typename T>
void destroy_at_exit(STATIC_BLOCK<T>& block) {
  if (block.storage_constructed == 0) return;
  block.storage_constructed = 0;
  block.address->~T();
}

void exit_destroy_battle() { destroy_at_exit(battle_block); }
void exit_destroy_campaign() {
  if (campaign_block.storage_constructed != 0) {
    set_world(nullptr);
    set_world_map(nullptr);
    set_strategy_map(nullptr);
    set_resource_manager(nullptr);
    set_player_table(nullptr);
  }
  destroy_at_exit(campaign_block);
}
void exit_destroy_front_end() { destroy_at_exit(front_end_block); }

// The blocks' addresses and their exit-time destructors, registered battle,
// campaign, front-end so that they run front-end, campaign, battle.
void init_static_blocks() {
  if (exit_destructors_registered) return;
  exit_destructors_registered = true;
  battle_block.address = reinterpret_cast<BATTLE_BLOCK*>(battle_block.storage);
  campaign_block.address = reinterpret_cast<CAMPAIGN_BLOCK*>(campaign_block.storage);
  front_end_block.address = reinterpret_cast<FRONT_END_BLOCK*>(front_end_block.storage);
  std::atexit(exit_destroy_battle);
  std::atexit(exit_destroy_campaign);
  std::atexit(exit_destroy_front_end);
}

template <typename T>
void construct_block(STATIC_BLOCK<T>& block) {
  init_static_blocks();
  core_fill_memory(block.storage, 0, sizeof block.storage);
  block.storage_constructed = 1;
  new (block.storage) T();
}

template <typename T>
void destroy_block(STATIC_BLOCK<T>& block) {
  block.storage_constructed = 0;
  block.address->~T();
}

}  // namespace

void FRONT_END_HANDLER::open() { front_end_open(); }
void FRONT_END_HANDLER::close() { front_end_close(); }
bool FRONT_END_HANDLER::acquire_display_resources() { return front_end_acquire_display(); }
void FRONT_END_HANDLER::release_display_resources() { front_end_release_display(); }
void FRONT_END_HANDLER::update() { front_end_update(); }
void FRONT_END_HANDLER::mouse_event(uint32_t event, uintptr_t, intptr_t lparam) {
  front_end_mouse_event(event, lparam);
}
void FRONT_END_HANDLER::key_event(int32_t event, int32_t key) { front_end_key_event(event, key); }
void FRONT_END_HANDLER::char_event(int32_t event, int32_t character) {
  front_end_char_event(event, character);
}

CAMPAIGN_BLOCK::CAMPAIGN_BLOCK()
    : sundry_handle(&sundry_manager),
      world_uishell(&world),
      world_map_uishell(&world_map),
      strategy_map_uishell(&strategy_map),
      local_session(&command_queue),
      network_session(&command_queue) {
  strategy_map.reset();
  strat_handler.first_flag = 1;
}

BATTLE_BLOCK::BATTLE_BLOCK() : battle_uishell(&battle) {}

void create_campaign_block() {
  if (campaign_objects_exist != 0) return;
  construct_block(campaign_block);
  set_world(&campaign_block.address->world);
  set_world_map(&campaign_block.address->world_map);
  set_strategy_map(&campaign_block.address->strategy_map);
  set_resource_manager(&campaign_block.address->resource_manager);
  set_player_table(&campaign_block.address->player_table);
  campaign_objects_exist = 1;
}

void create_battle_block() {
  if (battle_objects_exist != 0) return;
  construct_block(battle_block);
  set_battle(&battle_block.address->battle);
  battle_objects_exist = 1;
}

void create_front_end_block() {
  if (front_end_objects_exist != 0) return;
  construct_block(front_end_block);
  front_end_objects_exist = 1;
}

void destroy_campaign_block() {
  if (campaign_objects_exist == 0) return;
  set_world(nullptr);
  set_world_map(nullptr);
  set_strategy_map(nullptr);
  set_resource_manager(nullptr);
  set_player_table(nullptr);
  destroy_block(campaign_block);
  campaign_objects_exist = 0;
}

void destroy_battle_block() {
  if (battle_objects_exist == 0) return;
  set_battle(nullptr);
  destroy_block(battle_block);
  battle_objects_exist = 0;
}

void destroy_front_end_block() {
  if (front_end_objects_exist == 0) return;
  destroy_block(front_end_block);
  front_end_objects_exist = 0;
}

STATIC_BLOCK<CAMPAIGN_BLOCK>& campaign_static_block() {
  init_static_blocks();
  return campaign_block;
}

STATIC_BLOCK<BATTLE_BLOCK>& battle_static_block() {
  init_static_blocks();
  return battle_block;
}

STATIC_BLOCK<FRONT_END_BLOCK>& front_end_static_block() {
  init_static_blocks();
  return front_end_block;
}

CAMPAIGN_BLOCK* get_campaign_block() {
  return campaign_objects_exist != 0 ? campaign_block.address : nullptr;
}
BATTLE_BLOCK* get_battle_block() { return battle_objects_exist != 0 ? battle_block.address : nullptr; }
FRONT_END_BLOCK* get_front_end_block() {
  return front_end_objects_exist != 0 ? front_end_block.address : nullptr;
}

FRONT_END_HANDLER* get_front_end_handler() {
  FRONT_END_BLOCK* block = get_front_end_block();
  return block != nullptr ? &block->front_end_handler : nullptr;
}

COMMAND_QUEUE* get_command_queue() {
  CAMPAIGN_BLOCK* block = get_campaign_block();
  return block != nullptr ? &block->command_queue : nullptr;
}

LOCAL_GAME_SESSION* get_local_session() {
  CAMPAIGN_BLOCK* block = get_campaign_block();
  return block != nullptr ? &block->local_session : nullptr;
}

NETWORK_GAME_SESSION* get_network_session() {
  CAMPAIGN_BLOCK* block = get_campaign_block();
  return block != nullptr ? &block->network_session : nullptr;
}

REPLAY_GAME_SESSION* get_replay_game_session() {
  CAMPAIGN_BLOCK* block = get_campaign_block();
  return block != nullptr ? &block->replay_session : nullptr;
}

GAME_SESSION* campaign_block_replay_session() { return get_replay_game_session(); }

HANDLER* get_strategy_handler() {
  CAMPAIGN_BLOCK* block = get_campaign_block();
  return block != nullptr ? &block->strat_handler : nullptr;
}

HANDLER* get_battle_handler() {
  BATTLE_BLOCK* block = get_battle_block();
  return block != nullptr ? &block->battle_handler : nullptr;
}

MENU_GAME_SETUP* get_menu_game_setup() {
  FRONT_END_BLOCK* block = get_front_end_block();
  return block != nullptr ? &block->menu_game_setup : nullptr;
}

GAME_OPTIONS* get_game_options() {
  MENU_GAME_SETUP* menu = get_menu_game_setup();
  return menu != nullptr ? &menu->options : nullptr;
}

SYNC_CHECK_OBJECTS game_sync_check_objects() {
  SYNC_CHECK_OBJECTS objects;
  if (const WORLD* world = get_world()) {
    objects.add(&world->weather);
    objects.add(&world->calendar);
  }
  if (const BATTLE* battle = get_battle()) battle->add_sync_check_objects(objects);
  objects.battle_running = BATTLE::is_running() ? 1 : 0;
  return objects;
}

void campaign_load_step(const char* name) { static_block_trace_note("=", name); }

