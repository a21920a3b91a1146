// WORLD: the campaign world, as far as the shell's determinism checks and
// check log read it.
//
// Least form until the campaign world model is built: the campaign random
// generator, the weather and the calendar with their checksums and dump.
// Everything else of the world (factions, set-up from a game, saving, game
// speed, the record in a save) comes with the world model.
//
// WORLD fields, in order:
//   random    the campaign RANDOM_GENERATOR; its state is the checkers' rand
//   weather   WEATHER: today's weather of the campaign and of a battle
//   calendar  CALENDER: season and year
//
// WEATHER fields: day_type (0..), precipitation (0 dry .. 4 torrential),
// wind (0 calm .. 4 gales). CALENDER fields: season (0 winter .. 3 autumn),
// year (signed, negative before the era).
//
// The world lives in the campaign block; get_world answers null while no
// world exists (the block is not built). Main thread only.
#pragma once

#include <cstdint>

#include "zi_dudi/core/random_generator.h"

class OUTPUT_FILE;

class WEATHER {
 public:
  // Fold of the weather values (mask CHECK_WEATHER_* decides nothing more yet).
  uint32_t checksum(uint32_t mask) const;
  // One 8-bit text line of the values.
  void dump(OUTPUT_FILE& file, uint32_t mask) const;

  uint32_t day_type = 0;
  uint32_t precipitation = 0;
  uint32_t wind = 0;
};

class CALENDER {
 public:
  // Fold of season and year.
  uint32_t checksum(uint32_t mask) const;

  int32_t season = 0;
  int32_t year = 0;
};

class WORLD {
 public:
  RANDOM_GENERATOR random;
  WEATHER weather;
  CALENDER calendar;
};

// The world of the game in progress, null while none exists.
WORLD* get_world();
// Makes world the game's world (null: none). The campaign block does this
// when it is built and torn down; tests do it directly.
void set_world(WORLD* world);
// The world's generator; while no world exists, a generator of the module's
// own (state 0 until drawn from), as the zeroed block storage would read.
RANDOM_GENERATOR& get_campaign_random();
