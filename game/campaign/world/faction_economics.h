// FACTION_ECONOMICS: the money of one faction. The treasury, the income the
// faction expects next turn, and a ring of the last ten turns in which every
// amount that entered or left the treasury is booked under one of 10 income
// and 12 expense categories. Embedded in FACTION (field economics). Each
// booking also hands a share of some categories down to the statistics of
// every settlement of the faction, weighted by settlement population.
//
// ECONOMICS_DATA, one turn's booking row: words, 22 signed 32-bit amounts in
// whole money units; words 0..9 the income categories (ECONOMICS_INCOME_*),
// words 10..21 the expense categories (word 10 + ECONOMICS_EXPENSE_*).
//
// FACTION_ECONOMICS fields, in order:
//   faction          the owner; null until attach (after a load the saved
//                    link id until resolve_pointers)
//   treasury         money the faction has; may go negative
//   projected_income net amount the next turn's income step adds
//   history          10 booking rows, a ring
//   first_row        index of the oldest row in use (0..9)
//   current_row      index of this turn's row; every booking goes there
//   row_count        rows in use, 0..10: first_row, first_row + 1, ...,
//                    current_row (modulo 10)
//   upkeep_percent   army upkeep scale in percent; 100 at construction
//   saved_faction    the owner's save id read from a record, kept until
//                    resolve_pointers
//
// Saved record "FACTION_ECONOMICS" (version 1), all words 32-bit
// little-endian: position marker; row count; the rows in use oldest first,
// each an "ECONOMICS_DATA" record (version 3: 10 income words, 12 expense
// words); the owner's save id; treasury; projected income; upkeep percent.
// read refuses a row count above 10 or one whose rows cannot fit in the
// bytes left; rows of older "ECONOMICS_DATA" versions are read as they were
// laid out (see ECONOMICS_DATA::read). Main thread only.
#pragma once

#include <cstdint>

class FACTION;
class INPUT_STREAM;
class OUTPUT_FILE;
class VERSION_REGISTRY;

enum ECONOMICS_INCOME : int32_t {
  ECONOMICS_INCOME_SETTLEMENT_1 = 0,
  ECONOMICS_INCOME_SETTLEMENT_2 = 1,
  ECONOMICS_INCOME_SETTLEMENT_3 = 2,
  ECONOMICS_INCOME_SETTLEMENT_4 = 3,
  ECONOMICS_INCOME_DEMOLITION = 4,
  ECONOMICS_INCOME_LOOT = 5,
  ECONOMICS_INCOME_SENATE_REWARDS = 6,
  ECONOMICS_INCOME_DIPLOMATIC_GIFTS = 7,
  ECONOMICS_INCOME_TRIBUTE = 8,
  ECONOMICS_INCOME_SETTLEMENT_5 = 9,
};

enum ECONOMICS_EXPENSE : int32_t {
  ECONOMICS_EXPENSE_WAGES = 0,
  ECONOMICS_EXPENSE_ARMY_UPKEEP = 1,
  ECONOMICS_EXPENSE_CONSTRUCTION = 2,
  ECONOMICS_EXPENSE_FORTS = 3,
  ECONOMICS_EXPENSE_RECRUITMENT = 4,
  ECONOMICS_EXPENSE_MERCENARIES = 5,
  ECONOMICS_EXPENSE_SENATE_PENALTIES = 6,
  ECONOMICS_EXPENSE_DIPLOMATIC_GIFTS = 7,
  ECONOMICS_EXPENSE_TRIBUTE = 8,
  ECONOMICS_EXPENSE_SETTLEMENT_DAMAGE = 9,
  ECONOMICS_EXPENSE_ENTERTAINMENT = 10,
  ECONOMICS_EXPENSE_SETTLEMENT = 11,
};

constexpr int32_t ECONOMICS_INCOME_CATEGORIES = 10;
constexpr int32_t ECONOMICS_EXPENSE_CATEGORIES = 12;
constexpr int32_t ECONOMICS_WORDS = ECONOMICS_INCOME_CATEGORIES + ECONOMICS_EXPENSE_CATEGORIES;
constexpr uint32_t ECONOMICS_HISTORY_ROWS = 10;

struct ECONOMICS_DATA {
  int32_t words[ECONOMICS_WORDS] = {};

  int32_t& income(int32_t category) { return words[category]; }
  int32_t income(int32_t category) const { return words[category]; }
  int32_t& expense(int32_t category) { return words[ECONOMICS_INCOME_CATEGORIES + category]; }
  int32_t expense(int32_t category) const { return words[ECONOMICS_INCOME_CATEGORIES + category]; }
  void clear();

  // Sums over the row: words 0-9, words 10-21, words 0-3, and words 10 and
  // 11 (wages plus army upkeep).
  int32_t total_income() const;
  int32_t total_expense() const;
  int32_t settlement_income() const;
  int32_t fixed_costs() const;

  // The "ECONOMICS_DATA" record of version 3.
  bool write(OUTPUT_FILE& file) const;
  // By the saved version of "ECONOMICS_DATA": 1 and 3 as written; 2 has no
  // income 9 and no expense 11 (9 + 11 words); any other (an absent key
  // too) has no income 8 and no expense 8 (9 + 11 words, the rest in order).
  // The row is expected zeroed; false when the stream ends first.
  bool read(INPUT_STREAM& stream);
  // Bytes a row takes under the saved version (for bounding counts).
  static uint32_t saved_size();
};

class FACTION_ECONOMICS {
 public:
  FACTION_ECONOMICS() = default;

  // Bookings: the treasury and the current row change, then the settlement
  // shares are handed down. No booking checks the category.
  void add_income(int32_t amount, int32_t category);
  void add_expense(int32_t amount, int32_t category);
  // Gives back an expense of this turn (a queued item removed again).
  void refund_expense(int32_t amount, int32_t category);

  bool can_afford(int32_t amount) const { return treasury >= amount; }
  // The income total of the row before the current one; 0 while at most two
  // rows are in use.
  int32_t previous_turn_income() const;
  ECONOMICS_DATA& current() { return history[current_row]; }
  const ECONOMICS_DATA& current() const { return history[current_row]; }

  // The campaign start: owner stored, a first row started and cleared,
  // everything recomputed.
  void attach(FACTION* owner);
  // Advances the ring by one turn (the oldest row dropped once ten are in
  // use) and clears the new current row.
  void start_turn_row();
  void reset_current();
  // Rebuilds the recomputed categories and projected_income.
  void recompute(bool clear_income, bool clear_expense);
  // The faction turn's income step (living factions only).
  void apply_turn_income();
  // Expense 0 (wages) and 1 (army upkeep) of the current row, then shares.
  void update_wages();
  void update_upkeep();
  void add_projected(int32_t amount) { projected_income += amount; }
  // After armies or characters changed hands: the army upkeep and (but for
  // a horde) the wages recomputed, projected_income moved by their change;
  // the rest of the row stays as booked.
  void refresh_army_costs();
  void set_upkeep_percent(int32_t value);

  bool write(OUTPUT_FILE& file) const;
  bool read(INPUT_STREAM& stream);
  void resolve_pointers();

  FACTION* faction = nullptr;
  int32_t treasury = 0;
  int32_t projected_income = 0;
  ECONOMICS_DATA history[ECONOMICS_HISTORY_ROWS];
  uint32_t first_row = 0;
  uint32_t current_row = 0;
  uint32_t row_count = 0;
  int32_t upkeep_percent = 100;
  uint32_t saved_faction = 0;

 private:
  void share_to_settlements();
};

// Registers "FACTION_ECONOMICS" 1 and "ECONOMICS_DATA" 3.
void faction_economics_register_versions(VERSION_REGISTRY& registry);
