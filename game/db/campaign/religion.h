// The religion rules over the beliefs of belief_db.h: belief vectors and
// dominant pairs, the readers of belief values in data files, the turn-by-turn
// change of a region's shares, religious unrest, and the world-wide tally of
// regions per dominant belief with its majority and announcement.
//
// BELIEF_VECTOR: 10 int32 values by belief (only the first belief_count are
// used). BELIEF_PAIR: a belief index (10: none) and a value; default (10, 0).
//
// RELIGION_TALLY fields, in order (saved as "RELIGION_VERSION", version 1,
// field by field, each int32 little-endian, 56 bytes):
//   counts     regions per current dominant belief (10)
//   total      sum of the counts when last recomputed
//   threshold  total / 2 rounded down
//   majority   the belief held by most regions or the last to pass the threshold
//   announced  the majority last announced (version 1 saves only)
//
// Sound forms: belief indices outside 0..9 are ignored by the tally; shares
// are computed in 64 bits; with fewer than two beliefs compute_belief_shares
// leaves the shares as they are. Main thread only.
#pragma once

#include <cstdint>

class SCRIPT_READER;
class INPUT_STREAM;
class OUTPUT_FILE;

constexpr int32_t BELIEF_NONE = 10;
constexpr int32_t RELIGION_UNREST_SLOTS = 12;
// Bytes of the saved tally.
constexpr uint32_t RELIGION_TALLY_BYTES = 56;

struct BELIEF_VECTOR {
  int32_t values[10] = {};
};

struct BELIEF_PAIR {
  int32_t belief = BELIEF_NONE;  // 0..9, 10 none
  int32_t value = 0;
  void copy(const BELIEF_PAIR& other) { *this = other; }
  // (majority belief of the tally, 0).
  static BELIEF_PAIR init_majority();
};

struct RELIGION_TALLY {
  int32_t counts[10] = {};
  int32_t total = 0;
  int32_t threshold = 0;
  int32_t majority = 0;
  int32_t announced = 0;
};

void belief_vector_add(BELIEF_VECTOR& a, const BELIEF_VECTOR& b);
// Largest value, lowest index of equals; (10, INT32_MIN) without beliefs.
BELIEF_PAIR belief_vector_dominant(const BELIEF_VECTOR& vector);
// Shares summing to 20 are scaled by 5; shares that then do not sum to 100
// or hold a negative value become 100 for belief 0.
void belief_vector_validate_shares(BELIEF_VECTOR& shares);
// New shares after a turn under the influences (the leader takes 5% of each
// other belief's share per point of lead; a tie at the top changes nothing).
BELIEF_VECTOR compute_belief_shares(const BELIEF_VECTOR& shares, const BELIEF_VECTOR& influences);
// unrest has 12 slots.
void add_religious_unrest(const BELIEF_VECTOR& shares, const BELIEF_VECTOR& levels, const BELIEF_PAIR& settlement,
                          bool flag_a, bool flag_b, int32_t* unrest);

// A belief word and its integer; *found false and (10, 0) for an empty word.
// An unknown word: "Belief %s is unavailable.  Is it spelt correctly?\n".
BELIEF_PAIR read_belief_value(SCRIPT_READER& reader, bool* found);
// Pairs until the belief word is empty; *found when one was stored.
BELIEF_VECTOR read_belief_vector(SCRIPT_READER& reader, bool* found);

// The religions' work at the start of a cycle (the world runs it only when
// beliefs exist); counted until the religions' cycle work is built.
void religion_cycle_step();
uint32_t religion_cycle_steps();
RELIGION_TALLY& religion_tally();
void religion_tally_reset();
void religion_tally_count(const BELIEF_PAIR& pair);
void religion_tally_recompute();
void religion_tally_change(int32_t old_belief, int32_t new_belief);
// Announces the majority when it changed or on the first turn; returns true
// when an announcement was made (the campaign message is recorded).
bool religion_tally_announce(int32_t turns_started);
// The last announcement's belief display name, as the message got it (tests).
int32_t religion_announcement_count();
bool religion_tally_write(OUTPUT_FILE& file);
// version: the save's "RELIGION_VERSION"; the announced belief is read only
// for version 1. False, the tally unchanged, when the record is cut short.
bool religion_tally_read(INPUT_STREAM& file, int32_t version);
