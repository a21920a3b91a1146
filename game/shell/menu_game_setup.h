// MENU_GAME_SETUP: the game in progress (one instance, in the front-end
// block), as far as the determinism checks and the check log use it.
//
// The set-up members (the game set-up, its 21 slots, the campaign options
// and the options) and set_current/end_current come with the game set-up
// records; this is the part the checkers own.
//
// Fields, in order:
//   active            set when a game is set up; cleared by the first checksum
//                     computation, which then writes the initial check log
//   check_record      the running GAME_CHECKSUMS
//   check_mask        CHECK_* bits of the checks in force (5 in a game)
//   checking_enabled  set while a game runs; while clear, computing leaves
//                     check_record unchanged (the tick checker still runs)
//   log_settings      what the check log writes (CHECK_LOG_SETTINGS)
//   check_log         the 8-bit text log of the checks, opened by the game
//                     start; nothing is written while it is closed
//   log_flags         bit 19 (CHECK_CHECKSUMS_BASIC): the per-tick sum line
//   log_flag_byte     0 at start
//   history           the records after the last history_count ticks, a
//                     ring of 10, oldest first from history_oldest
//   history_oldest, history_newest, history_count  the ring's counters
//
// Main thread only; the computations read the simulation between ticks.
#pragma once

#include <cstdint>

#include "game/shell/check_record.h"
#include "game/shell/game_start_stand_in.h"
#include "zi_dudi/core/output_file.h"
#include "zi_dudi/core/random_generator.h"

struct GAME_TICK;

constexpr uint32_t CHECK_HISTORY_SIZE = 10;

class MENU_GAME_SETUP {
 public:
  MENU_GAME_SETUP() = default;
  MENU_GAME_SETUP(const MENU_GAME_SETUP&) = delete;
  MENU_GAME_SETUP& operator=(const MENU_GAME_SETUP&) = delete;

  // Recomputes check_record while checking_enabled is set (phase 0 before a
  // tick, 1 after; it changes nothing) and answers it.
  GAME_CHECKSUMS& compute_checksums(uint32_t phase);
  // Folds the tick into the tick checker, then writes the tick's check-log
  // lines (check_log.cpp).
  void before_tick(const GAME_TICK& tick);
  // Computes, pushes a copy into the history, answers the overall sum.
  uint32_t after_tick();
  // The first history record (from the oldest) of that tick number, or null.
  const GAME_CHECKSUMS* find_history_by_tick(uint32_t tick_number) const;
  // The tick numbers of the first and last history records whose stamp_b is
  // value; false (first and last untouched) when none is.
  bool find_history_by_stamp(uint32_t value, uint32_t& first_tick, uint32_t& last_tick) const;
  // The battlefield handler opened a battle: the multiplayer session notes
  // the clients' alliances, and the check log gets the full battle log.
  void log_battle_start();

  uint8_t active = 0;
  GAME_CHECKSUMS check_record;
  uint32_t check_mask = 0;
  uint8_t checking_enabled = 0;
  CHECK_LOG_SETTINGS log_settings;
  OUTPUT_FILE check_log;
  uint32_t log_flags = 0;
  uint8_t log_flag_byte = 0;
  GAME_CHECKSUMS history[CHECK_HISTORY_SIZE];
  uint32_t history_oldest = 0;
  uint32_t history_newest = 0;
  uint32_t history_count = 0;

 private:
  // The computing steps shared by compute_checksums and after_tick.
  void compute_step();
  // The log part of before_tick (check_log.cpp).
  void write_tick_log();
};

// The program-wide interface random generator ("display rand" in the check
// log), seeded from the millisecond clock when a game starts.
RANDOM_GENERATOR& get_interface_random();
