// WORLD: the campaign world, as far as the shell's determinism checks, check
// log, game start and saves use it.
//
// Least form until the campaign world model is built: the campaign random
// generator, the weather and the calendar with their checksums and dump, and
// the game's part (world_game.cpp): set-up from a game, preparing a battle or
// campaign, the saving lock, game speed and pause, clear and a small record
// in a save. Factions and the rest come with the world model.
//
// WORLD fields, in order:
//   random    the campaign RANDOM_GENERATOR; its state is the checkers' rand
//   weather   WEATHER: today's weather of the campaign and of a battle
//   calendar  CALENDER: season and year
//   mercenary_pools  MERCENARY_POOL_LIST of the campaign (mercenary_pools.h)
//   saving_lock .. action_queue_updates: the game part's switches and counts
//             (commented at their declarations)
//   settlements      the campaign's settlements, owned (SETTLEMENT_LIST)
//   special_cities   the designated cities "Kesh" (0) and "Constantinople"
//                    (1), each set once; null until set
//
// WEATHER fields: day_type (0..), precipitation (0 dry .. 4 torrential),
// wind (0 calm .. 4 gales). CALENDER fields: season (0 winter .. 3 autumn),
// year (signed, negative before the era).
//
// The world lives in the campaign block; get_world answers null while no
// world exists (the block is not built). Main thread only.
#pragma once

#include <cstdint>

#include "game/campaign/world/faction_stand_in.h"
#include "game/db/campaign/mercenary_pools.h"
#include "game/util/faction_set.h"
#include "game/util/sync_check.h"
#include "zi_dudi/core/random_generator.h"

class OUTPUT_FILE;
class INPUT_STREAM;

// What the world takes from the game's set-up; the game start fills it from
// its set-up and slots, so the world needs nothing of the shell's records.
//   playable_factions  the factions a player may take
//   is_network_battle  1 in network battles
//   seed               the campaign generator's seed
//   slots              per set-up slot (21): used, human, faction (21 none)
struct WORLD_SETUP_SLOT {
  uint8_t used = 0;
  uint8_t human = 0;
  int32_t faction = 21;
};
struct WORLD_SETUP {
  FACTION_SET playable_factions;
  uint8_t is_network_battle = 0;
  uint32_t seed = 0;
  WORLD_SETUP_SLOT slots[21];
};

// Checks: weather (mask 0x6000); part WEATHER, its values line.
class WEATHER : public SYNC_CHECKED {
 public:
  void fold_checksums(BATTLE_CHECKER& checker, uint32_t mask) const override;
  void write_check_part(CHECK_PART part, OUTPUT_FILE& file, uint32_t mask, SOLDIER_CHECKER& soldiers) const override;
  // Fold of the weather values (mask CHECK_WEATHER_* decides nothing more yet).
  uint32_t checksum(uint32_t mask) const;
  // One 8-bit text line of the values.
  void dump(OUTPUT_FILE& file, uint32_t mask) const;

  // Chooses a battle's weather for a climate, a season (0 summer, 1
  // winter) and a day value; in this least form it notes the request.
  void generate(int32_t climate, int32_t season, int32_t day);
  // The weather's pass when a battle opens.
  void battle_pass();

  uint32_t day_type = 0;
  uint32_t precipitation = 0;
  uint32_t wind = 0;
  float wind_speed = 0.0f;     // m/s, shown in the battle statistics
  int32_t generated = 0;       // generate calls (tests)
  int32_t generated_climate = -1;
};

// Checks: calendar (mask 0x1800).
class CALENDER : public SYNC_CHECKED {
 public:
  void fold_checksums(BATTLE_CHECKER& checker, uint32_t mask) const override;
  // Fold of season and year.
  uint32_t checksum(uint32_t mask) const;

  // 0 summer, 1 winter.
  int32_t summer_or_winter() const { return season != 0 ? 1 : 0; }
  // The day value a battle's weather is chosen with (the turn's day here).
  int32_t day_value() const { return 0; }
  void update_time_of_day();

  int32_t season = 0;
  int32_t year = 0;
  int32_t time_of_day_updates = 0;
};

class WORLD {
 public:
  RANDOM_GENERATOR random;
  WEATHER weather;
  CALENDER calendar;
  MERCENARY_POOL_LIST mercenary_pools;  // the campaign's mercenary pools

  // The game's part of the world (world_game.cpp), in its least form until
  // the world model is built.
  // Unless the front end's campaign mode is 1: false when a human slot's
  // faction is not playable, or (not in network battles) a playable faction
  // has no used slot. Then seeds random with the set-up's seed and notes the
  // factions that take part, and puts every portrait list back at its start.
  bool setup_from_game(const WORLD_SETUP& setup);
  void prepare_battle();
  void prepare_campaign();
  // Ends the game: back to the state after construction (no settlements,
  // factions or mercenary pools, an empty legion registry), counts the clear.
  void clear();
  // The world releases the game when it ends.
  void release_game();
  // False while saving_refused is set.
  bool can_save() const { return saving_refused == 0; }
  // The battle's time scale while one runs; else 1.0, or the preference
  // CAMPAIGN_MAP_GAME_SPEED while speed_up is set, speed_limited clear and
  // the battle's mode is not 4.
  float game_speed() const;
  // The battle's pause byte while one runs; else the world's pause byte
  // (false when the battle's mode is 4).
  bool is_game_paused() const;
  // The world record: position marker, random state, season, year, turns,
  // the weather's three values, factions taking part, the religion tally
  // ("RELIGION_VERSION", religion.h), the portrait sets ("CHARACTER_DB",
  // character_portraits.h), the mercenary pools ("MERCENARY_DESCRIPTION",
  // relinked to the map's regions once read) and the legions
  // ("LEGION_DESCRIPTION", legions.h), position marker.
  bool write(OUTPUT_FILE& file) const;
  bool read(INPUT_STREAM& stream);
  // The consistency pass after loading (counts its runs).
  void after_load();
  // Completes the first queued world action once it is done (no world
  // actions exist yet: counts the calls).
  void update_action_queue() { ++action_queue_updates; }
  // The battle hooks, in their least form: each notes itself in the step
  // trace and counts. run_battle_update runs the battle's update for one
  // tick (BATTLE::update).
  void start_battle();
  void battle_step(bool view_only);
  void run_battle_update();
  void end_battle();

  uint8_t saving_lock = 0;     // save_game answers 1 while set
  uint8_t saving_refused = 0;  // can_save is false while set
  uint8_t paused = 0;          // the campaign's pause byte
  uint8_t speed_up = 0;        // campaign speed-up switch
  uint8_t speed_limited = 0;   // the second speed switch
  uint8_t prepared = 0;        // 0 none, 1 battle, 2 campaign
  uint32_t turns = 0;          // campaign turns started
  uint32_t factions = 0;       // FACTION_SET bits of the factions taking part
  uint32_t clears = 0;         // clear calls (tests)
  uint32_t after_loads = 0;    // after_load calls (tests)
  uint32_t action_queue_updates = 0;  // update_action_queue calls (tests)
  uint32_t battle_starts = 0;         // start_battle calls
  uint32_t battle_steps = 0;          // battle_step calls
  uint32_t view_only_steps = 0;       // of which with view_only
  uint32_t battle_updates = 0;        // run_battle_update calls
  uint32_t battle_ends = 0;           // end_battle calls

  SETTLEMENT_LIST settlements;
  SETTLEMENT* special_cities[2] = {};
};

// The world of the game in progress, null while none exists.
WORLD* get_world();
// Makes world the game's world (null: none). The campaign block does this
// when it is built and torn down; tests do it directly.
void set_world(WORLD* world);
// The world's generator; while no world exists, a generator of the module's
// own (state 0 until drawn from), as the zeroed block storage would read.
RANDOM_GENERATOR& get_campaign_random();
