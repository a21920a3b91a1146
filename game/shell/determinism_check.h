// Determinism checkers: the game state folded into GAME_CHECKSUMS at fixed
// points of every tick, and the texts that describe two records' difference.
//
// Every fold uses sync_checksum_mix with the running value first; a fold of
// a, b, c is mix(mix(a, b), c) (it starts from a, not from 0).
//
// Per tick (GAME_HANDLER::update): MENU_GAME_SETUP::before_tick folds the
// tick's length, queue count and queue checksums into the tick checker and
// counts the tick; the commands are applied and the simulation runs;
// after_tick computes the record (the battle checker by check_mask, the
// campaign checker 0, the network stamp, the mask), pushes a copy into the
// ten-record history and answers the overall sum. Replays and peers compare
// those sums; describe_differences and dump_differences say what differs,
// down to the field and, for random generators, the number of draws apart.
//
// Texts here are 8-bit, built in std::string; only the public GAME_CHECKSUMS
// operations turn them into UNISTRING. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "game/shell/check_record.h"
#include "game/util/sync_check.h"

class OUTPUT_FILE;

// The simulation objects of the game in progress, in the order the checks
// walk them: the world's weather and calendar, then the battle and its parts
// (grid, buildings, map, projectiles, dead soldiers) while a battle object
// exists; battle_running tells whether it runs.
SYNC_CHECK_OBJECTS game_sync_check_objects();

// Fills checker from the objects with mask (the battle checker's
// computation; checker is cleared first): the campaign generator's state,
// each object's own words, then the total. All 0 while no battle runs.
void compute_battle_checker(BATTLE_CHECKER& checker, uint32_t mask, const SYNC_CHECK_OBJECTS& objects);
// Every object's lines of part, in the objects' order.
void write_check_part(const SYNC_CHECK_OBJECTS& objects, CHECK_PART part, OUTPUT_FILE& file, uint32_t mask,
                      SOLDIER_CHECKER& soldiers);
// Every object's detail of part appended to text; false when none owns it.
bool append_check_detail(const SYNC_CHECK_OBJECTS& objects, CHECK_PART part, std::string& text);

// Counts the draws of RANDOM_GENERATOR::next between two generator states:
// advances copies of both once per round, up to limit rounds; k when mine
// advanced k times equals other (other is k draws ahead), -k when other
// advanced k times equals mine. False when no round matched.
bool random_usage_difference(uint32_t mine, uint32_t other, uint32_t limit, int32_t& draws);

// The random-generator text: "" when equal, else "Rand difference, %d vs
// %d\n" and, within 1000 draws, "    (This is a %d usage difference.)\n".
std::string random_difference_text(uint32_t mine, uint32_t other);
// The battle checker text of mine against other ("My checksum %d, vs %d\n"
// and one line per differing part).
// The details of the battle map and the grid come from the objects.
std::string battle_checker_text(const BATTLE_CHECKER& mine, const BATTLE_CHECKER& other,
                                const SYNC_CHECK_OBJECTS& objects);
// The soldier text: one " NAME %d vs %d; " per differing word, then "\n".
std::string soldier_difference_text(const SOLDIER_CHECKER& mine, const SOLDIER_CHECKER& other);
