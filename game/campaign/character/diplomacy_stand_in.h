// The campaign block's list of diplomatic attitudes, in its least form: an
// empty DIPLOMATIC_ATTITUDE_LIST that notes its construction and destruction
// in the block trace (game/util/block_trace.h). The growable array of
// DIPLOMATIC_ATTITUDE entries (empty, capacity 8) replaces it here when
// diplomacy is built. Its saved record (key "DIPLOMATIC_ATTITUDE", inside
// the world record): u32 entry count, always 0 here; a record with entries
// fails the read until the entries exist. The campaign block's list is the
// one get_diplomatic_attitudes answers (null while there is none).
//
// FACTION_DIPLOMACY, the world's table of stances in its least form: 21 x 21
// entries of 29 words (116 bytes), row the faction, column the other; the
// attitude lies in the first word, the stance in the second (byte 4): 0
// allied, 200 neutral, 600 war; the third word's low byte holds the treaty
// flags (bit 0 trade rights, bit 1 military access), all clear here; the
// fourth word's low byte the proposal flags (bit 3: bound by an alliance
// concluded by proposition); the fifth and sixth words the per-turn tribute
// and this turn's one-off payment the column faction pays the row faction.
// Every entry starts neutral; no negotiation is ever open; the campaign-turn
// update is counted. The diplomacy code replaces it here, under that name.
// Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "game/util/block_trace.h"

class INPUT_STREAM;
class OUTPUT_FILE;

inline constexpr char DIPLOMATIC_ATTITUDE_LIST_TRACE_NAME[] = "DIPLOMATIC_ATTITUDE_LIST";

class DIPLOMATIC_ATTITUDE_LIST : public TRACED_BLOCK_MEMBER<DIPLOMATIC_ATTITUDE_LIST_TRACE_NAME> {
 public:
  // The newest list is the one get_diplomatic_attitudes answers.
  DIPLOMATIC_ATTITUDE_LIST();
  ~DIPLOMATIC_ATTITUDE_LIST();

  bool write(OUTPUT_FILE& file) const;
  bool read(INPUT_STREAM& stream);
};

DIPLOMATIC_ATTITUDE_LIST* get_diplomatic_attitudes();

constexpr int32_t DIPLOMACY_ENTRY_WORDS = 29;
constexpr int32_t DIPLOMACY_ATTITUDE_WORD = 0;
constexpr int32_t DIPLOMACY_STANCE_WORD = 1;
constexpr int32_t DIPLOMACY_TREATY_WORD = 2;
constexpr int32_t DIPLOMACY_PROPOSAL_WORD = 3;
constexpr int32_t DIPLOMACY_TRIBUTE_WORD = 4;
constexpr int32_t DIPLOMACY_ONE_OFF_WORD = 5;
constexpr int32_t DIPLOMACY_BATTLES_WON_WORD = 6;
constexpr int32_t DIPLOMACY_STANCE_ALLIED = 0;
constexpr int32_t DIPLOMACY_STANCE_NEUTRAL = 200;
constexpr int32_t DIPLOMACY_STANCE_WAR = 600;

class FACTION_DIPLOMACY {
 public:
  FACTION_DIPLOMACY();
  // Indices 0..20; anything else answers neutral (and is not stored).
  int32_t stance(int32_t faction, int32_t other) const;
  void set_stance(int32_t faction, int32_t other, int32_t value);
  int32_t attitude(int32_t faction, int32_t other) const;
  // The trade-rights bit of the pair; a faction index outside 0..20 (no
  // faction) passes the test.
  bool has_treaty_flag(int32_t faction, int32_t other) const;
  // The end of a description read: for every ordered pair of the faction
  // database's attitude table, the attitude := its core attitude and the
  // stance from its relationship: below 200 allied, 200 neutral, above 200
  // war.
  void init_from_attitudes();
  bool negotiation_open() const { return false; }
  void campaign_turn_update() { ++campaign_turn_updates; }

  // Payments
  // The per-turn tribute faction pays other (word DIPLOMACY_TRIBUTE_WORD of
  // the payee's entry [other][faction]) and this turn's one-off payment from
  // faction to other (word DIPLOMACY_ONE_OFF_WORD of the same entry); 0 for
  // indices outside 0..20.
  int32_t tribute(int32_t faction, int32_t other) const;
  int32_t one_off_payment(int32_t faction, int32_t other) const;

  uint32_t entries[21][21][DIPLOMACY_ENTRY_WORDS];
  uint32_t campaign_turn_updates = 0;

  // The diplomatic attitudes' cycle step (counted) and a
  // hostile act of one faction against another, recorded in order.
  void attitudes_cycle_step() { ++attitude_cycle_steps; }
  void handle_hostile_act(int32_t from, int32_t to, int32_t severity) {
    hostile_acts.push_back({from, to, severity});
  }
  struct HOSTILE_ACT {
    int32_t from, to, severity;
  };
  uint32_t attitude_cycle_steps = 0;
  std::vector<HOSTILE_ACT> hostile_acts;
  // The pair words the faction's relation queries read
  // Treaty flags (bit 0 treaty, bit 1 right of passage) and proposal flags
  // (bit 3: bound by an alliance concluded by proposition) of the pair;
  // 0 outside 0..20.
  uint32_t treaty_flags(int32_t faction, int32_t other) const;
  uint32_t proposal_flags(int32_t faction, int32_t other) const;
  void set_treaty_flags(int32_t faction, int32_t other, uint32_t flags);
  void set_proposal_flags(int32_t faction, int32_t other, uint32_t flags);

  // Battle statistics.
  // The battles the row faction won against the column faction (word
  // DIPLOMACY_BATTLES_WON_WORD); 0 and nothing counted outside 0..20.
  int32_t battles_won(int32_t faction, int32_t other) const;
  void count_battle_won(int32_t faction, int32_t other);
};
