#include "game/campaign/world/win_conditions_stand_in.h"

uint8_t campaign_won = 0;
int32_t winning_faction = 21;
int32_t winning_turn = -1;
uint8_t result_notice_pending = 0;

WIN_CONDITION::WIN_CONDITION(int32_t kind_number, int32_t title) : kind(kind_number), title_id(title) {
  result_notice_pending = 0;
}

void WIN_CONDITION::evaluate(FACTION& faction) {
  (void)faction;
  ++evaluations;
}

void WIN_CONDITION::evaluate_income(FACTION& faction) {
  (void)faction;
  ++income_evaluations;
}

void WIN_CONDITION::check_time_limit() { ++time_limit_checks; }

void reset_victory_state() {
  campaign_won = 0;
  winning_faction = 21;
  winning_turn = -1;
  result_notice_pending = 0;
}
