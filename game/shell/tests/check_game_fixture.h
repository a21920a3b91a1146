// Test helper of the determinism-check tests: a small game in progress (a
// world, a battle of two armies facing each other 200 m apart, and the game's
// MENU_GAME_SETUP with checking enabled) installed as the game's world and
// battle, and the tick loop of the game handler in miniature:
//   the game's command queue goes into a one-queue GAME_TICK of 100 ms,
//   before_tick, the tick's queues are played back, the battle runs one tick,
//   after_tick.
// Commands are set-1 records "unit target": army, unit, x, z (tag-4 ints).
// Every CHECK_GAME starts from the same state, so two of them run alike.
#pragma once

#include <functional>
#include <memory>

#include "game/battle/core/battle.h"
#include "game/campaign/world/world.h"
#include "game/script/commands/command_queue.h"
#include "game/shell/game_tick.h"
#include "game/shell/menu_game_setup.h"

class CHECK_GAME {
 public:
  explicit CHECK_GAME(uint32_t mask = CHECK_MASK_GAME)
      : world(std::make_unique<WORLD>()),
        battle(std::make_unique<BATTLE>()),
        setup(std::make_unique<MENU_GAME_SETUP>()),
        tick(std::make_unique<GAME_TICK>()),
        commands(std::make_unique<COMMAND_QUEUE>()) {
    world->random.seed(1234);
    world->weather.day_index = 2;
    world->weather.precipitation_strength = 1;
    world->weather.wind_strength = 0.75f;
    world->weather.time_of_day = 10.5f;
    world->weather.next_event_time = 12.25f;
    world->calendar.current_date.season = 1;
    world->calendar.current_date.year = -270;
    battle->add_army(0, 3, 8, 0, 0);
    battle->add_army(1, 3, 8, 0, 20000);
    battle->start();
    set_world(world.get());
    set_battle(battle.get());
    command_queue_set_playback(play_command);
    // What a game's set-up does to the checks.
    setup->active = 1;
    setup->check_record.reset();
    setup->check_mask = mask;
    setup->checking_enabled = 1;
  }
  ~CHECK_GAME() {
    set_world(nullptr);
    set_battle(nullptr);
    command_queue_set_playback(nullptr);
  }
  CHECK_GAME(const CHECK_GAME&) = delete;
  CHECK_GAME& operator=(const CHECK_GAME&) = delete;

  // Writes a "unit target" command into the game's command queue.
  void order(int32_t army, int32_t unit, int32_t x, int32_t z) {
    commands->begin_command(1);
    commands->write_command_id(1);
    commands->write_int32(army);
    commands->write_int32(unit);
    commands->write_int32(x);
    commands->write_int32(z);
    commands->end_command();
  }

  // The local session's step: the game's queue becomes the tick's one queue.
  GAME_TICK& next_tick() {
    tick->queues[0].copy_from(*commands);
    commands->reset();
    tick->queue_count = 1;
    tick->milliseconds = GAME_TICK_MILLISECONDS;
    return *tick;
  }

  // Plays one tick (as GAME_HANDLER::update does); answers the overall sum.
  // during runs after the simulation, before the checksums are taken.
  uint32_t play(GAME_TICK& played, const std::function<void()>& during = {}) {
    setup->before_tick(played);
    for (uint32_t i = 0; i < played.queue_count; ++i) played.queues[i].apply_all();
    battle->update();
    if (during) during();
    return setup->after_tick();
  }

  std::unique_ptr<WORLD> world;
  std::unique_ptr<BATTLE> battle;
  std::unique_ptr<MENU_GAME_SETUP> setup;
  std::unique_ptr<GAME_TICK> tick;
  std::unique_ptr<COMMAND_QUEUE> commands;

 private:
  static bool play_command(COMMAND_QUEUE& queue, uint8_t set_id) {
    uint8_t id = 0;
    int32_t army = 0, unit = 0, x = 0, z = 0;
    if (set_id != 1 || !queue.read_command_id(id) || id != 1) return false;
    if (!queue.read_int32(army) || !queue.read_int32(unit) || !queue.read_int32(x) || !queue.read_int32(z)) {
      return false;
    }
    ARMY* target_army = get_battle() ? get_battle()->get_army(static_cast<uint32_t>(army)) : nullptr;
    UNIT* target = target_army ? target_army->get_unit(static_cast<uint32_t>(unit)) : nullptr;
    if (!target) return false;
    target->set_target(x, z);
    return true;
  }
};
