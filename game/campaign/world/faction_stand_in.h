// The campaign factions, in the least form the character factory, the
// mercenary pools and the settlement reader use: a faction's index and
// culture, its treasury and expenses, the character records it owns, its
// armies and its capital. The campaign world model replaces them here, under
// the same names.
//
// FACTION fields, in order:
//   index      faction index 0..20
//   culture    culture index, 7 none
//   economics  FACTION_ECONOMICS below
//   records    character records taken from the faction (owned)
//   armies     armies handed to the faction (not owned)
//   characters characters handed to the faction (not owned)
//   capital    its capital settlement (not owned), null none
// FACTION_ECONOMICS fields:
//   treasury   money, signed
//   expenses   this turn's expenses by category 0..15 (5: mercenaries)
//
// SETTLEMENT_LIST: the world's settlements in the order they were added;
// the list owns them and deletes them when it is cleared or destroyed (a
// moved-from list is empty). Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "game/campaign/character/character.h"

class ARMY;
class SETTLEMENT;

constexpr int32_t FACTION_EXPENSE_CATEGORIES = 16;
constexpr int32_t FACTION_EXPENSE_MERCENARIES = 5;

class FACTION_ECONOMICS {
 public:
  // Takes amount from the treasury and books it under category (0..15; any
  // other category only takes the money).
  void add_expense(int32_t amount, int32_t category);

  int32_t treasury = 0;
  int32_t expenses[FACTION_EXPENSE_CATEGORIES] = {};
};

class FACTION {
 public:
  // A new record of this faction (alive, male), owned by it.
  CHARACTER_RECORD* new_record();
  void add_army(ARMY* army) { armies.push_back(army); }
  // Takes a character into the faction (not owned).
  void add_character(CHARACTER* character) { characters.push_back(character); }
  void set_capital(SETTLEMENT* settlement) { capital = settlement; }
  SETTLEMENT* get_capital() const { return capital; }

  int32_t index = 21;
  int32_t culture = 7;
  FACTION_ECONOMICS economics;
  std::vector<std::unique_ptr<CHARACTER_RECORD>> records;
  std::vector<ARMY*> armies;
  std::vector<CHARACTER*> characters;
  SETTLEMENT* capital = nullptr;
};

// The world's faction of an index; null outside 0..20 or while the factions
// are not set up.
FACTION* get_faction(int32_t index);
// Sets up factions 0..count-1 (index and culture from the faction database);
// the rest stay absent. count 0 empties the table (the world's clear).
void set_up_factions(int32_t count);

class SETTLEMENT_LIST {
 public:
  SETTLEMENT_LIST() = default;
  SETTLEMENT_LIST(SETTLEMENT_LIST&& other) noexcept;
  SETTLEMENT_LIST& operator=(SETTLEMENT_LIST&& other) noexcept;
  SETTLEMENT_LIST(const SETTLEMENT_LIST&) = delete;
  SETTLEMENT_LIST& operator=(const SETTLEMENT_LIST&) = delete;
  ~SETTLEMENT_LIST() { clear(); }

  void add(SETTLEMENT* settlement) { items.push_back(settlement); }
  uint32_t count() const { return static_cast<uint32_t>(items.size()); }
  SETTLEMENT* at(uint32_t index) const { return index < items.size() ? items[index] : nullptr; }
  void clear();

 private:
  std::vector<SETTLEMENT*> items;  // owned
};
