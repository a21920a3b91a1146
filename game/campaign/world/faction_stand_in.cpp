#include "game/campaign/world/faction_stand_in.h"

#include <utility>

#include "game/campaign/settlement/settlement_stand_in.h"
#include "game/campaign/world/win_conditions.h"
#include "game/campaign/world/world.h"
#include "game/db/campaign/faction_db.h"
#include "zi_dudi/core/core_memory.h"

void FACTION_ECONOMICS::add_expense(int32_t amount, int32_t category) {
  treasury -= amount;
  if (category >= 0 && category < FACTION_EXPENSE_CATEGORIES) expenses[category] += amount;
}

FACTION::FACTION(int32_t faction_index) : index(faction_index), culture(faction_db().culture_of(faction_index)) {}

FACTION::~FACTION() { HF_DELETE(win_condition); }

void FACTION::set_win_condition(WIN_CONDITION* condition) {
  if (condition == win_condition) return;
  HF_DELETE(win_condition);
  win_condition = condition;
}

CHARACTER* FACTION::find_character(const char* name) const {
  for (CHARACTER* character : characters) {
    if (character->record != nullptr && character->record->forename.equals_text(name)) return character;
  }
  return nullptr;
}

CHARACTER_RECORD* FACTION::find_record_by_name(const char* name) const {
  for (const std::unique_ptr<CHARACTER_RECORD>& record : records) {
    if (record->forename.equals_text(name)) return record.get();
  }
  return nullptr;
}

CHARACTER_RECORD* FACTION::new_record() {
  records.push_back(std::make_unique<CHARACTER_RECORD>());
  CHARACTER_RECORD* record = records.back().get();
  record->faction = index;
  record->flags = CHARACTER_RECORD_ALIVE | CHARACTER_RECORD_MALE;
  return record;
}

FACTION* get_faction(int32_t index) {
  const WORLD* world = get_world();
  if (world == nullptr || index < 0 || index >= FACTION_COUNT_MAXIMUM) return nullptr;
  return world->faction_at(index);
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

SETTLEMENT* SETTLEMENT_LIST::find_at(int32_t x, int32_t y) const {
  for (SETTLEMENT* settlement : items) {
    if (settlement->tile_x == x && settlement->tile_y == y) return settlement;
  }
  return nullptr;
}

void SETTLEMENT_LIST::clear() {
  for (SETTLEMENT* settlement : items) delete settlement;
  items.clear();
}

void FACTION::emerge(int32_t x, int32_t y, int32_t strength) {
  emergence_x = x;
  emergence_y = y;
  emergence_strength = strength;
  if (state == 3) state = 0;
}
