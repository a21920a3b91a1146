#include "game/campaign/strategy_map/strategy_map_stand_in.h"

#include "game/campaign/settlement/settlement_stand_in.h"

void SETTLEMENT_CAPTURE_DECISION::decide(int32_t choice) {
  if (conversion != 0 && choice == 1) choice = 3;
  settlement_apply_capture_outcome(settlement, choice, stored_a, stored_b, stored_c, multiplier);
  answered = 1;
}
