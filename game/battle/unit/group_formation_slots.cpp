#include "game/battle/unit/group_formation_slots.h"

namespace {

GROUP_FORMATION_FIT_SCORE fit_score = nullptr;

}  // namespace

float GROUP_FORMATION_SLOTS::evaluate(const GROUP_FORMATION_DEFINITION& definition, const UNIT* const* units,
                                      uint32_t unit_count) {
  (void)units;
  (void)unit_count;
  return fit_score ? fit_score(definition) : 1.0f;
}

void GROUP_FORMATION_SLOTS::clear() {
  // Nothing is assigned.
}

void group_formation_slots_set_score(GROUP_FORMATION_FIT_SCORE score) { fit_score = score; }
