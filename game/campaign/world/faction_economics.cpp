#include "game/campaign/world/faction_economics.h"

#include <algorithm>
#include <vector>

#include "game/ai/campaign/campaign_ai_stand_in.h"
#include "game/battle/core/battle.h"
#include "game/campaign/character/diplomacy_stand_in.h"
#include "game/campaign/settlement/settlement_stand_in.h"
#include "game/campaign/world/faction.h"
#include "game/campaign/world/world.h"
#include "game/db/campaign/character_db.h"
#include "game/db/campaign/faction_db.h"
#include "game/util/save_pointer_map.h"
#include "game/util/text/byte_form.h"
#include "game/util/text/version_registry.h"

namespace {

constexpr int32_t FACTION_ECONOMICS_VERSION = 1;
constexpr int32_t ECONOMICS_DATA_VERSION = 3;

const VERSION_KEYS faction_economics_version_keys(faction_economics_register_versions);

// A row's words summed as 32-bit words that wrap: a saved row may hold any
// words, and their sum must not overflow.
int32_t sum_words(const int32_t* words, int32_t count) {
  uint32_t total = 0;
  for (int32_t i = 0; i < count; ++i) total += static_cast<uint32_t>(words[i]);
  return static_cast<int32_t>(total);
}

uint32_t next_row(uint32_t row) { return row == ECONOMICS_HISTORY_ROWS - 1 ? 0 : row + 1; }

// The share of a row word that one settlement's population w of the total
// stands for: word * w / total as unsigned 32-bit values, computed in 64
// bits so that the product cannot wrap.
int32_t population_share(int32_t word, uint32_t w, uint32_t total) {
  return static_cast<int32_t>(
      static_cast<uint32_t>(static_cast<uint64_t>(static_cast<uint32_t>(word)) * w / total));
}

}  // namespace

void faction_economics_register_versions(VERSION_REGISTRY& registry) {
  registry.register_version("FACTION_ECONOMICS", FACTION_ECONOMICS_VERSION);
  registry.register_version("ECONOMICS_DATA", ECONOMICS_DATA_VERSION);
}

void ECONOMICS_DATA::clear() {
  for (int32_t& word : words) word = 0;
}

int32_t ECONOMICS_DATA::total_income() const { return sum_words(words, ECONOMICS_INCOME_CATEGORIES); }

int32_t ECONOMICS_DATA::total_expense() const {
  return sum_words(words + ECONOMICS_INCOME_CATEGORIES, ECONOMICS_EXPENSE_CATEGORIES);
}

int32_t ECONOMICS_DATA::settlement_income() const { return sum_words(words, 4); }

int32_t ECONOMICS_DATA::fixed_costs() const {
  return expense(ECONOMICS_EXPENSE_WAGES) + expense(ECONOMICS_EXPENSE_ARMY_UPKEEP);
}

bool ECONOMICS_DATA::write(OUTPUT_FILE& file) const {
  bool ok = true;
  for (int32_t word : words) ok = write_s32(file, word) && ok;
  return ok;
}

uint32_t ECONOMICS_DATA::saved_size() {
  const int32_t version = VERSION_REGISTRY::instance().saved_version("ECONOMICS_DATA");
  return version == 1 || version == 3 ? 4 * ECONOMICS_WORDS : 4 * (ECONOMICS_WORDS - 2);
}

bool ECONOMICS_DATA::read(INPUT_STREAM& stream) {
  const int32_t version = VERSION_REGISTRY::instance().saved_version("ECONOMICS_DATA");
  // The words each layout holds, in the order they were written.
  int32_t skipped_income = -1, skipped_expense = -1;
  if (version == 2) {
    skipped_income = ECONOMICS_INCOME_SETTLEMENT_5;
    skipped_expense = ECONOMICS_EXPENSE_SETTLEMENT;
  } else if (version != 1 && version != 3) {
    skipped_income = ECONOMICS_INCOME_TRIBUTE;
    skipped_expense = ECONOMICS_EXPENSE_TRIBUTE;
  }
  for (int32_t i = 0; i < ECONOMICS_INCOME_CATEGORIES; ++i) {
    if (i == skipped_income) continue;
    if (!read_s32(stream, income(i))) return false;
  }
  for (int32_t i = 0; i < ECONOMICS_EXPENSE_CATEGORIES; ++i) {
    if (i == skipped_expense) continue;
    if (!read_s32(stream, expense(i))) return false;
  }
  return true;
}

void FACTION_ECONOMICS::add_income(int32_t amount, int32_t category) {
  treasury += amount;
  current().income(category) += amount;
  share_to_settlements();
}

void FACTION_ECONOMICS::add_expense(int32_t amount, int32_t category) {
  treasury -= amount;
  current().expense(category) += amount;
  share_to_settlements();
}

void FACTION_ECONOMICS::refund_expense(int32_t amount, int32_t category) {
  treasury += amount;
  current().expense(category) -= amount;
  share_to_settlements();
}

int32_t FACTION_ECONOMICS::previous_turn_income() const {
  if (row_count <= 2) return 0;
  const uint32_t previous = current_row == 0 ? ECONOMICS_HISTORY_ROWS - 1 : current_row - 1;
  return history[previous].total_income();
}

void FACTION_ECONOMICS::attach(FACTION* owner) {
  faction = owner;
  start_turn_row();
  reset_current();
  recompute(true, true);
}

void FACTION_ECONOMICS::start_turn_row() {
  if (row_count == ECONOMICS_HISTORY_ROWS) {
    first_row = next_row(first_row);
    row_count = ECONOMICS_HISTORY_ROWS - 1;
  }
  if (row_count > 0) current_row = next_row(current_row);
  current().clear();
  ++row_count;
}

void FACTION_ECONOMICS::reset_current() {
  projected_income = 0;
  current().clear();
}

void FACTION_ECONOMICS::recompute(bool clear_income, bool clear_expense) {
  if (faction == nullptr) return;
  ECONOMICS_DATA& row = current();
  if (clear_income) {
    projected_income = 0;
    for (int32_t i = 0; i < ECONOMICS_INCOME_CATEGORIES; ++i) row.income(i) = 0;
  }
  if (clear_expense) {
    projected_income = 0;
    for (int32_t i = 0; i < ECONOMICS_EXPENSE_CATEGORIES; ++i) row.expense(i) = 0;
  }
  for (int32_t category :
       {ECONOMICS_INCOME_SETTLEMENT_1, ECONOMICS_INCOME_SETTLEMENT_2, ECONOMICS_INCOME_SETTLEMENT_3,
        ECONOMICS_INCOME_SETTLEMENT_4, ECONOMICS_INCOME_SETTLEMENT_5}) {
    row.income(category) = 0;
  }
  row.expense(ECONOMICS_EXPENSE_ENTERTAINMENT) = 0;
  row.expense(ECONOMICS_EXPENSE_SETTLEMENT) = 0;
  for (const SETTLEMENT* settlement : faction->settlements) {
    for (int32_t i = 0; i < 4; ++i) row.income(i) += settlement->income_figures[i];
    row.income(ECONOMICS_INCOME_SETTLEMENT_5) +=
        settlement->further_income[0] + settlement->further_income[1];
    row.expense(ECONOMICS_EXPENSE_ENTERTAINMENT) += settlement->entertainment_expense;
    row.expense(ECONOMICS_EXPENSE_SETTLEMENT) +=
        settlement->further_expenses[0] + settlement->further_expenses[1];
  }
  int32_t tribute_in = 0, one_off_in = 0, tribute_out = 0, one_off_out = 0;
  if (const WORLD* world = get_world()) {
    const FACTION_DIPLOMACY& diplomacy = world->diplomacy;
    for (int32_t other = 0; other < FACTION_COUNT_MAXIMUM; ++other) {
      const FACTION* payer = world->faction_at(other);
      if (other == faction->index || payer == nullptr) continue;
      if (payer->state == 0) {
        tribute_in += diplomacy.tribute(other, faction->index);
        one_off_in += diplomacy.one_off_payment(other, faction->index);
      }
      tribute_out += diplomacy.tribute(faction->index, other);
      one_off_out += diplomacy.one_off_payment(faction->index, other);
    }
  }
  row.income(ECONOMICS_INCOME_TRIBUTE) = tribute_in + one_off_in;
  row.expense(ECONOMICS_EXPENSE_TRIBUTE) = tribute_out + one_off_out;
  projected_income += row.settlement_income() + row.income(ECONOMICS_INCOME_SETTLEMENT_5) + tribute_in;
  projected_income -= row.expense(ECONOMICS_EXPENSE_SETTLEMENT) + tribute_out;
  update_upkeep();
  projected_income -= row.expense(ECONOMICS_EXPENSE_ARMY_UPKEEP);
  if (faction->is_horde == 1) {
    row.expense(ECONOMICS_EXPENSE_WAGES) = 0;
  } else {
    update_wages();
    projected_income -= row.expense(ECONOMICS_EXPENSE_WAGES);
  }
  share_to_settlements();
}

void FACTION_ECONOMICS::apply_turn_income() {
  if (faction == nullptr || faction->state != 0) return;
  treasury += projected_income;
  const int32_t bonus = ai_faction_income_bonus(faction->index);
  if (bonus != 0) {
    const int32_t settlements = static_cast<int32_t>(faction->settlements.size());
    treasury += bonus * settlements + get_campaign_random().next_in_range(0, 100);
  }
  current().clear();
}

void FACTION_ECONOMICS::update_wages() {
  if (faction == nullptr) return;
  int32_t wages = 0;
  for (const CHARACTER* character : faction->characters) {
    if (character == nullptr || faction->is_horde == 1) continue;
    if (const CHARACTER_TYPE_DESCRIPTOR* type = character_type_db().descriptor(character->get_type()))
      wages += type->wage_base;
  }
  current().expense(ECONOMICS_EXPENSE_WAGES) = wages;
  share_to_settlements();
}

void FACTION_ECONOMICS::update_upkeep() {
  if (faction == nullptr) return;
  int32_t upkeep = 0;
  for (const ARMY* army : faction->armies) {
    if (army != nullptr) upkeep += army->upkeep();
  }
  current().expense(ECONOMICS_EXPENSE_ARMY_UPKEEP) = upkeep;
  share_to_settlements();
}

void FACTION_ECONOMICS::refresh_army_costs() {
  if (faction == nullptr) return;
  ECONOMICS_DATA& row = current();
  const int64_t before =
      static_cast<int64_t>(row.expense(ECONOMICS_EXPENSE_ARMY_UPKEEP)) + row.expense(ECONOMICS_EXPENSE_WAGES);
  update_upkeep();
  if (faction->is_horde != 1) update_wages();
  const int64_t after =
      static_cast<int64_t>(row.expense(ECONOMICS_EXPENSE_ARMY_UPKEEP)) + row.expense(ECONOMICS_EXPENSE_WAGES);
  projected_income = static_cast<int32_t>(projected_income - (after - before));
}

void FACTION_ECONOMICS::set_upkeep_percent(int32_t value) {
  upkeep_percent = value;
  update_wages();
}

void FACTION_ECONOMICS::share_to_settlements() {
  if (faction == nullptr || faction->settlements.empty()) return;
  uint32_t total = 0;
  for (const SETTLEMENT* settlement : faction->settlements)
    total += static_cast<uint32_t>(settlement->population_figure());
  if (total == 0) return;
  const ECONOMICS_DATA& row = current();
  for (SETTLEMENT* settlement : faction->settlements) {
    const uint32_t w = static_cast<uint32_t>(settlement->population_figure());
    SETTLEMENT_ECONOMY_SHARES& shares = settlement->economy_shares;
    shares.gifts_and_bribes = population_share(row.expense(ECONOMICS_EXPENSE_DIPLOMATIC_GIFTS), w, total);
    shares.army_upkeep = population_share(row.expense(ECONOMICS_EXPENSE_ARMY_UPKEEP), w, total);
    shares.wages = population_share(row.expense(ECONOMICS_EXPENSE_WAGES), w, total);
    shares.diplomatic_gifts = population_share(row.income(ECONOMICS_INCOME_DIPLOMATIC_GIFTS), w, total);
    shares.loot = population_share(row.income(ECONOMICS_INCOME_LOOT), w, total);
    settlement->refresh_economy_shares();
  }
}

bool FACTION_ECONOMICS::write(OUTPUT_FILE& file) const {
  if (!file.is_open()) return false;
  bool ok = save_write_position_marker(file);
  ok = write_u32(file, row_count) && ok;
  uint32_t row = first_row;
  for (uint32_t i = 0; i < row_count && i < ECONOMICS_HISTORY_ROWS; ++i, row = next_row(row))
    ok = history[row].write(file) && ok;
  ok = write_u32(file, save_id_of(faction)) && ok;
  ok =
      write_s32(file, treasury) && write_s32(file, projected_income) && write_s32(file, upkeep_percent) && ok;
  return ok && !file.has_error();
}

bool FACTION_ECONOMICS::read(INPUT_STREAM& stream) {
  if (!stream.is_open()) return false;
  if (VERSION_REGISTRY::instance().saved_version("FACTION_ECONOMICS") != FACTION_ECONOMICS_VERSION) {
    stream.close();
    return false;
  }
  first_row = current_row = row_count = 0;
  if (!save_check_position_marker(stream)) return false;
  uint32_t count = 0;
  if (!read_saved_count(stream, ECONOMICS_HISTORY_ROWS, ECONOMICS_DATA::saved_size(), count)) return false;
  for (uint32_t i = 0; i < count; ++i) {
    ECONOMICS_DATA data;
    if (!data.read(stream)) return false;
    if (row_count > 0) current_row = next_row(current_row);
    history[current_row] = data;
    ++row_count;
  }
  return read_u32(stream, saved_faction) && read_s32(stream, treasury) &&
         read_s32(stream, projected_income) && read_s32(stream, upkeep_percent);
}

void FACTION_ECONOMICS::resolve_pointers() {
  if (saved_faction != 0) faction = SAVE_POINTER_MAP::find_faction(saved_faction);
}

int32_t FACTION::median_tax_level() const {
  if (settlements.empty()) return 0;
  std::vector<int32_t> levels;
  for (const SETTLEMENT* settlement : settlements) levels.push_back(settlement->tax_level);
  std::sort(levels.begin(), levels.end());
  return levels[levels.size() / 2];
}

int32_t FACTION::mode_tax_level() const {
  int32_t counts[4] = {};
  for (const SETTLEMENT* settlement : settlements) {
    if (settlement->tax_level >= 0 && settlement->tax_level < 4) ++counts[settlement->tax_level];
  }
  int32_t mode = 0;
  for (int32_t level = 1; level < 4; ++level) {
    if (counts[level] > counts[mode]) mode = level;
  }
  return mode;
}
