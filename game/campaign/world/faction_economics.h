// FACTION_ECONOMICS: a faction's money, embedded in its FACTION.
//
// Fields, in order:
//   treasury   money, signed
//   expenses   this turn's expenses by category 0..15 (5: mercenaries)
//   income     this turn's income by its ten categories
// Main thread only.
#pragma once

#include <cstdint>

constexpr int32_t FACTION_EXPENSE_CATEGORIES = 16;
constexpr int32_t FACTION_EXPENSE_MERCENARIES = 5;

class FACTION_ECONOMICS {
 public:
  // Takes amount from the treasury and books it under category (0..15; any
  // other category only takes the money).
  void add_expense(int32_t amount, int32_t category) {
    treasury -= amount;
    if (category >= 0 && category < FACTION_EXPENSE_CATEGORIES) expenses[category] += amount;
  }

  int32_t treasury = 0;
  int32_t expenses[FACTION_EXPENSE_CATEGORIES] = {};
  int32_t income[10] = {};  // the current turn's income by its ten categories
};
