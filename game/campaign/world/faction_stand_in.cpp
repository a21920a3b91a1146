#include "game/campaign/world/faction_stand_in.h"

#include <utility>

#include "game/campaign/settlement/settlement_stand_in.h"
#include "game/db/campaign/faction_db.h"

namespace {

std::unique_ptr<FACTION> factions[FACTION_COUNT_MAXIMUM];

}  // namespace

void FACTION_ECONOMICS::add_expense(int32_t amount, int32_t category) {
  treasury -= amount;
  if (category >= 0 && category < FACTION_EXPENSE_CATEGORIES) expenses[category] += amount;
}

CHARACTER_RECORD* FACTION::new_record() {
  records.push_back(std::make_unique<CHARACTER_RECORD>());
  CHARACTER_RECORD* record = records.back().get();
  record->faction = index;
  record->flags = CHARACTER_RECORD_ALIVE | CHARACTER_RECORD_MALE;
  return record;
}

FACTION* get_faction(int32_t index) {
  if (index < 0 || index >= FACTION_COUNT_MAXIMUM) return nullptr;
  return factions[index].get();
}

void set_up_factions(int32_t count) {
  for (int32_t i = 0; i < FACTION_COUNT_MAXIMUM; ++i) {
    factions[i].reset();
    if (i >= count) continue;
    factions[i] = std::make_unique<FACTION>();
    factions[i]->index = i;
    factions[i]->culture = faction_db().culture_of(i);
  }
}

SETTLEMENT_LIST::SETTLEMENT_LIST(SETTLEMENT_LIST&& other) noexcept : items(std::move(other.items)) {
  other.items.clear();
}

SETTLEMENT_LIST& SETTLEMENT_LIST::operator=(SETTLEMENT_LIST&& other) noexcept {
  if (this != &other) {
    clear();
    items = std::move(other.items);
    other.items.clear();
  }
  return *this;
}

void SETTLEMENT_LIST::clear() {
  for (SETTLEMENT* settlement : items) delete settlement;
  items.clear();
}
