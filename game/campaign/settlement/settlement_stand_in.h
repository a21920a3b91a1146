// What other subsystems ask of settlements before they are built, in its
// least form: the settlement as a map object with its name, and
// settlement_apply_capture_outcome, which applies the outcome of a
// captured settlement (choice, three stored words, multiplier); here it only
// counts the calls and keeps the last choice, so the capture decision of the
// strategy map can be tested. The real settlement code replaces it here,
// under the same name. Main thread only.
#pragma once

#include <cstdint>

#include "game/campaign/strategy_map/strategy_map_stand_in.h"
#include "zi_dudi/core/unistring.h"

// A settlement as a map object with its name (none when unnamed).
class SETTLEMENT : public STRATEGY_MAP_OBJECT {
 public:
  SETTLEMENT() = default;
  explicit SETTLEMENT(const char16_t* settlement_name) : label(settlement_name), named(true) {}
  int32_t type_id() const override { return STRATEGY_MAP_OBJECT_SETTLEMENT; }
  SETTLEMENT* as_settlement() override { return this; }
  virtual const UNISTRING* name() const { return named ? &label : nullptr; }

 private:
  UNISTRING label;
  bool named = false;
};

void settlement_apply_capture_outcome(SETTLEMENT* settlement, int32_t choice, int32_t a, int32_t b, int32_t c,
                                      float multiplier);
// Calls so far and the last choice applied (tests).
extern int32_t capture_outcomes_applied;
extern int32_t last_capture_choice;
