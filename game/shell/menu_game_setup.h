// MENU_GAME_SETUP: the game in progress (one instance, in the front-end
// block), as far as the determinism checks and the check log use it.
//
// The set-up part (setup, slots, campaign_options, options, set_current,
// end_current, save_game) is the game start's; the rest is the checkers'.
//
// Fields, in order:
//   active            set when a game is set up; cleared by the first checksum
//                     computation, which then writes the initial check log
//   setup, slots      copies of the started game's GAME_SETUP and 21 slots
//   check_record      the running GAME_CHECKSUMS
//   campaign_options  the game's CAMPAIGN_OPTIONS (front_end_flag_bytes)
//   check_mask        CHECK_* bits of the checks in force (5 in a game)
//   checking_enabled  set while a game runs; while clear, computing leaves
//                     check_record unchanged (the tick checker still runs)
//   log_settings      what the check log writes (CHECK_LOG_SETTINGS)
//   options           a second copy of the set-up's options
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
#include "game/shell/game_setup.h"
#include "zi_dudi/core/output_file.h"
#include "zi_dudi/core/random_generator.h"

struct GAME_TICK;

constexpr uint32_t CHECK_HISTORY_SIZE = 10;

class MENU_GAME_SETUP {
 public:
  MENU_GAME_SETUP() = default;
  MENU_GAME_SETUP(const MENU_GAME_SETUP&) = delete;
  MENU_GAME_SETUP& operator=(const MENU_GAME_SETUP&) = delete;

  // Copies a starting game's records in and arms the checks (game_start.cpp);
  // the shorter form passes the set-up's own options.
  void set_current(const GAME_SETUP& game, const GAME_OPTIONS& game_options,
                   const GAME_SETUP_SLOT game_slots[GAME_SETUP_SLOT_COUNT], const CHECK_LOG_SETTINGS& settings,
                   const CAMPAIGN_OPTIONS& game_campaign_options);
  void set_current(const GAME_SETUP& game, const GAME_SETUP_SLOT game_slots[GAME_SETUP_SLOT_COUNT],
                   const CHECK_LOG_SETTINGS& settings, const CAMPAIGN_OPTIONS& game_campaign_options);
  // Checking off; the check log closed.
  void end_current();
  // Writes a complete save file (campaign_save.cpp): SAVE_GAME_RESULT.
  int32_t save_game(const char* file_name, bool reload);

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
  GAME_SETUP setup;
  GAME_SETUP_SLOT slots[GAME_SETUP_SLOT_COUNT];
  GAME_CHECKSUMS check_record;
  CAMPAIGN_OPTIONS campaign_options;
  uint32_t check_mask = 0;
  uint8_t checking_enabled = 0;
  CHECK_LOG_SETTINGS log_settings;
  GAME_OPTIONS options;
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

// The MENU_GAME_SETUP of the front-end block; null while that block is not
// built (static_blocks.cpp).
MENU_GAME_SETUP* get_menu_game_setup();
// The campaign options of the game in progress, which the campaign code
// reads switch by switch; null while the front-end block is not built.
const CAMPAIGN_OPTIONS* front_end_flag_bytes();
