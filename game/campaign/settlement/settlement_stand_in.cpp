#include "game/campaign/settlement/settlement_stand_in.h"

int32_t capture_outcomes_applied = 0;
int32_t last_capture_choice = 0;

void settlement_apply_capture_outcome(SETTLEMENT*, int32_t choice, int32_t, int32_t, int32_t, float) {
  ++capture_outcomes_applied;
  last_capture_choice = choice;
}
