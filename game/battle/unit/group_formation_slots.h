// GROUP_FORMATION_SLOTS: the slot assignment of a group formation, as the
// formation database's choice of the best AI formation scores it.
//
// In its least form: no units are assigned to slots; the fit evaluation
// answers the score that tests set (1.0 when none is set), so that the
// choice can be tested by purpose, faction, size and order. The placing code
// replaces it here, under the same names.
//
// Fields: none. Main thread only.
#pragma once

#include <cstdint>

class GROUP_FORMATION_DEFINITION;
class UNIT;

// A test's score of a definition.
using GROUP_FORMATION_FIT_SCORE = float (*)(const GROUP_FORMATION_DEFINITION& definition);

class GROUP_FORMATION_SLOTS {
 public:
  // How well the units fit the definition; higher is better.
  float evaluate(const GROUP_FORMATION_DEFINITION& definition, const UNIT* const* units, uint32_t unit_count);
  // Drops the assignment.
  void clear();
};

// The score evaluate answers from now on; null: 1.0 again.
void group_formation_slots_set_score(GROUP_FORMATION_FIT_SCORE score);
