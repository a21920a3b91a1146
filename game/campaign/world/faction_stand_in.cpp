#include "game/campaign/world/faction_stand_in.h"

#include <utility>

#include "game/campaign/settlement/settlement_stand_in.h"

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
