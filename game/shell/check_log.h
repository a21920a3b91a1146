// The check log: the determinism checkers' text file (check_log of
// MENU_GAME_SETUP), written tick by tick so that the logs of two machines,
// or of a game and its replay, can be compared line by line.
//
// What is written follows the game's CHECK_LOG_SETTINGS: with log_every_tick
// each tick n (after the tick checker counted it) gets
//   "\nTick %d, display rand %d, (checksum %d, tick sum %d)\n"
// -- at n == log_from_tick with "checks <names>" before the parenthesis --,
// the battle phase lines, "Network tick %d\n" in a network game and, when the
// world's random generator moved since the last such line, how many draws it
// moved; ticks from log_from_tick to log_to_tick (0: no end) also get the
// full battle log when full_log_mask is not 0. The log is flushed after
// every tick, so a crash loses at most one tick's lines. Nothing is written
// while the log is closed; a failing file keeps its sticky error flag and
// the game goes on.
//
// Program-wide state:
//   remembered_world_rand  the world generator's state at the last tick line
//                          that reported a difference; 0 at program start
//
// Main thread only.
#pragma once

#include <cstdint>
#include <string>

class OUTPUT_FILE;
struct GAME_CHECKSUMS;
struct SYNC_CHECK_OBJECTS;

extern uint32_t remembered_world_rand;

// Draws the world-generator line looks through.
constexpr uint32_t CHECK_LOG_RAND_DRAW_LIMIT = 10000;

// The full battle log of a running battle (nothing otherwise), written by
// the objects part by part: the battle's phase, pause, time scale and tick,
// the weather, every alliance's armies, their soldier checker (here), the
// record's rand and logging sum (here), the dead soldiers and the projectiles.
void write_full_battle_log(const GAME_CHECKSUMS& record, OUTPUT_FILE& file, uint32_t mask,
                           const SYNC_CHECK_OBJECTS& objects);

// The checks list of a mask: "NO CHECKS", or " NAME" per set bit 0..20; a
// list reaching bit 20 ends with " (error in checksum flag strings...)".
std::string check_flags_text(uint32_t mask);

