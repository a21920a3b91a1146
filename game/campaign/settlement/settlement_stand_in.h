// What other subsystems ask of settlements before they are built, in its
// least form. settlement_apply_capture_outcome applies the outcome of a
// captured settlement (choice, three stored words, multiplier); here it only
// counts the calls and keeps the last choice, so the capture decision of the
// strategy map can be tested. The real settlement code replaces it here,
// under the same name. Main thread only.
#pragma once

#include <cstdint>

class SETTLEMENT;

void settlement_apply_capture_outcome(SETTLEMENT* settlement, int32_t choice, int32_t a, int32_t b, int32_t c,
                                      float multiplier);
// Calls so far and the last choice applied (tests).
extern int32_t capture_outcomes_applied;
extern int32_t last_capture_choice;
