// Win conditions, in the least form the world's turn cycle uses: the base
// WIN_CONDITION with its kind number and its three tests recorded (no goal is
// tested yet), the three kinds the world's default assignment makes, and the
// victory state. The win conditions replace them here, under the same names.
//
// WIN_CONDITION fields, in order:
//   kind        save kind number: 0 IMPERATOR, 4 OUTLIVE_FACTIONS, 5 TAKE_KESH
//   title_id    the condition's title in the campaign text table
//   evaluations, income_evaluations, time_limit_checks  calls of the tests
// OUTLIVE_FACTIONS adds factions (FACTION_SET bits) and settlements_needed;
// TAKE_KESH adds target (settlements to hold).
//
// Victory state: campaign_won (byte), winning_faction (21 none),
// winning_turn (-1 none), result_notice_pending (byte). Main thread only.
#pragma once

#include <cstdint>

class FACTION;

class WIN_CONDITION {
 public:
  WIN_CONDITION(int32_t kind_number, int32_t title);
  WIN_CONDITION(const WIN_CONDITION&) = delete;
  WIN_CONDITION& operator=(const WIN_CONDITION&) = delete;
  virtual ~WIN_CONDITION() = default;
  virtual void evaluate(FACTION& faction);
  virtual void evaluate_income(FACTION& faction);
  virtual void check_time_limit();

  int32_t kind;
  int32_t title_id;
  uint32_t evaluations = 0;
  uint32_t income_evaluations = 0;
  uint32_t time_limit_checks = 0;
};

// The default for members of a superfaction.
class IMPERATOR : public WIN_CONDITION {
 public:
  IMPERATOR() : WIN_CONDITION(0, 999) {}
};

// The default for superfactions: built with (-1, 0), every faction bit.
class OUTLIVE_FACTIONS : public WIN_CONDITION {
 public:
  OUTLIVE_FACTIONS(uint32_t faction_bits, int32_t settlements)
      : WIN_CONDITION(4, 1007), factions(faction_bits), settlements_needed(settlements) {}
  uint32_t factions;
  int32_t settlements_needed;
};

// The default for factions without a superfaction: built with 50.
class TAKE_KESH : public WIN_CONDITION {
 public:
  explicit TAKE_KESH(uint32_t settlements) : WIN_CONDITION(5, 999), target(settlements) {}
  uint32_t target;
};

extern uint8_t campaign_won;
extern int32_t winning_faction;
extern int32_t winning_turn;
extern uint8_t result_notice_pending;

// 0, 21, -1, 0.
void reset_victory_state();
