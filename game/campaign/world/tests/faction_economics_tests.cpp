// A faction's books: the ring of ten turn rows, bookings by category and the
// shares handed to settlements, the recomputed categories and the turn
// income, the tax queries, and the "FACTION_ECONOMICS" record written and
// read back through real files under each saved "ECONOMICS_DATA" layout.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "game/ai/campaign/campaign_ai_stand_in.h"
#include "game/campaign/settlement/settlement_stand_in.h"
#include "game/campaign/strategy_map/tests/saved_record_files.h"
#include "game/campaign/world/faction_economics.h"
#include "game/campaign/world/faction.h"
#include "game/campaign/world/world.h"
#include "game/util/text/byte_form.h"
#include "game/util/text/version_registry.h"

namespace {

class FactionEconomics : public ::testing::Test {
 protected:
  void TearDown() override {
    faction.settlements.clear();
    use_saved_versions(-1, -1);
  }

  SETTLEMENT* add_settlement(int32_t population) {
    owned.push_back(std::make_unique<SETTLEMENT>());
    owned.back()->population = population;
    faction.settlements.push_back(owned.back().get());
    return owned.back().get();
  }

  // The save read last held these versions of the two keys (-1: absent).
  void use_saved_versions(int32_t economics, int32_t data) {
    std::vector<uint8_t> block;
    push_u32(block, 32);
    push_u32(block, (economics >= 0 ? 1 : 0) + (data >= 0 ? 1 : 0));
    for (auto [key, version] :
         {std::pair{"FACTION_ECONOMICS", economics}, std::pair{"ECONOMICS_DATA", data}}) {
      if (version < 0) continue;
      block.insert(block.end(), key, key + std::strlen(key) + 1);
      push_u32(block, static_cast<uint32_t>(version));
    }
    ASSERT_TRUE(files.read_back(
        block, [](INPUT_STREAM& stream) { return VERSION_REGISTRY::instance().read(stream); }));
  }

  FACTION faction{0};
  std::vector<std::unique_ptr<SETTLEMENT>> owned;
  SAVED_RECORD_FILES files;
};

TEST_F(FactionEconomics, RingKeepsTenRowsAndPreviousIncomeNeedsThree) {
  FACTION_ECONOMICS books;
  EXPECT_EQ(books.upkeep_percent, 100);
  EXPECT_EQ(books.row_count, 0u);
  books.attach(&faction);
  EXPECT_EQ(books.row_count, 1u);
  EXPECT_EQ(books.current_row, 0u);

  // Each turn's row gets income equal to its turn number (row 0: 0).
  struct STEP {
    uint32_t rows, first, current;
    int32_t previous_income;
  };
  const STEP steps[] = {{2, 0, 1, 0}, {3, 0, 2, 1}, {4, 0, 3, 2},  {5, 0, 4, 3},  {6, 0, 5, 4},  {7, 0, 6, 5},
                        {8, 0, 7, 6}, {9, 0, 8, 7}, {10, 0, 9, 8}, {10, 1, 0, 9}, {10, 2, 1, 10}};
  int32_t turn = 0;
  for (const STEP& step : steps) {
    books.start_turn_row();
    ++turn;
    EXPECT_EQ(books.current().total_income(), 0) << "a new row starts clear";
    books.add_income(turn, ECONOMICS_INCOME_SENATE_REWARDS);
    EXPECT_EQ(books.row_count, step.rows) << "turn " << turn;
    EXPECT_EQ(books.first_row, step.first) << "turn " << turn;
    EXPECT_EQ(books.current_row, step.current) << "turn " << turn;
    EXPECT_EQ(books.previous_turn_income(), step.previous_income) << "turn " << turn;
  }

  // Eleven row starts from a fresh record: ten rows, the oldest at 1.
  FACTION_ECONOMICS fresh;
  for (int i = 0; i < 11; ++i) fresh.start_turn_row();
  EXPECT_EQ(fresh.row_count, 10u);
  EXPECT_EQ(fresh.first_row, 1u);
  EXPECT_EQ(fresh.current_row, 0u);
}

TEST_F(FactionEconomics, EachBookingLandsInItsCategory) {
  FACTION_ECONOMICS books;
  books.attach(&faction);
  struct CASE {
    int32_t kind;  // 0 income, 1 expense, 2 refund
    int32_t category;
    int32_t word;
    int32_t treasury_change;
  };
  const CASE cases[] = {
      {0, ECONOMICS_INCOME_DEMOLITION, 4, 100},
      {0, ECONOMICS_INCOME_LOOT, 5, 100},
      {0, ECONOMICS_INCOME_SENATE_REWARDS, 6, 100},
      {0, ECONOMICS_INCOME_DIPLOMATIC_GIFTS, 7, 100},
      {0, ECONOMICS_INCOME_TRIBUTE, 8, 100},
      {1, ECONOMICS_EXPENSE_CONSTRUCTION, 12, -100},
      {1, ECONOMICS_EXPENSE_FORTS, 13, -100},
      {1, ECONOMICS_EXPENSE_RECRUITMENT, 14, -100},
      {1, ECONOMICS_EXPENSE_MERCENARIES, 15, -100},
      {1, ECONOMICS_EXPENSE_SENATE_PENALTIES, 16, -100},
      {1, ECONOMICS_EXPENSE_DIPLOMATIC_GIFTS, 17, -100},
      {1, ECONOMICS_EXPENSE_TRIBUTE, 18, -100},
      {1, ECONOMICS_EXPENSE_SETTLEMENT_DAMAGE, 19, -100},
      {1, ECONOMICS_EXPENSE_ENTERTAINMENT, 20, -100},
      {2, ECONOMICS_EXPENSE_CONSTRUCTION, 12, 100},
      {2, ECONOMICS_EXPENSE_RECRUITMENT, 14, 100},
  };
  for (const CASE& c : cases) {
    books.reset_current();
    books.treasury = 0;
    if (c.kind == 0) books.add_income(100, c.category);
    if (c.kind == 1) books.add_expense(100, c.category);
    if (c.kind == 2) books.refund_expense(100, c.category);
    EXPECT_EQ(books.treasury, c.treasury_change) << "word " << c.word;
    for (int32_t w = 0; w < ECONOMICS_WORDS; ++w)
      EXPECT_EQ(books.current().words[w], w == c.word ? (c.kind == 2 ? -100 : 100) : 0) << "word " << c.word;
  }
  // The treasury may go negative; can_afford compares signed.
  struct AFFORD {
    int32_t treasury, amount;
    bool can;
  };
  for (const AFFORD& a :
       {AFFORD{0, 0, true}, AFFORD{-1, 0, false}, AFFORD{5, 5, true}, AFFORD{-5, -6, true}}) {
    books.treasury = a.treasury;
    EXPECT_EQ(books.can_afford(a.amount), a.can) << a.treasury << " for " << a.amount;
  }
}

TEST_F(FactionEconomics, SharesFollowPopulationInIntegerDivision) {
  FACTION_ECONOMICS books;
  books.attach(&faction);
  // No population: the books change, the shares are left alone.
  SETTLEMENT* empty = add_settlement(0);
  books.add_income(100, ECONOMICS_INCOME_LOOT);
  EXPECT_EQ(books.current().income(ECONOMICS_INCOME_LOOT), 100);
  EXPECT_EQ(empty->share_refreshes, 0);
  EXPECT_EQ(empty->economy_shares.loot, 0);
  faction.settlements.clear();

  // 10 upkeep over three settlements of one person each: 3 apiece.
  SETTLEMENT* a = add_settlement(1);
  SETTLEMENT* b = add_settlement(1);
  SETTLEMENT* c = add_settlement(1);
  books.reset_current();
  books.add_expense(10, ECONOMICS_EXPENSE_ARMY_UPKEEP);
  for (const SETTLEMENT* s : {a, b, c}) {
    EXPECT_EQ(s->economy_shares.army_upkeep, 3);
    EXPECT_EQ(s->shown_upkeep, 3);
  }
  books.add_expense(7, ECONOMICS_EXPENSE_DIPLOMATIC_GIFTS);
  books.add_income(30, ECONOMICS_INCOME_DIPLOMATIC_GIFTS);
  books.add_expense(6, ECONOMICS_EXPENSE_WAGES);
  for (const SETTLEMENT* s : {a, b, c}) {
    EXPECT_EQ(s->economy_shares.gifts_and_bribes, 2);
    EXPECT_EQ(s->economy_shares.diplomatic_gifts, 10);
    EXPECT_EQ(s->economy_shares.wages, 2);
    EXPECT_EQ(s->shown_wages, 2);
    EXPECT_EQ(s->economy_shares.loot, 0);
  }

  // A product beyond 32 bits: 100000 loot over two halves of 100000 people.
  faction.settlements.clear();
  SETTLEMENT* big = add_settlement(50000);
  add_settlement(50000);
  books.reset_current();
  books.add_income(100000, ECONOMICS_INCOME_LOOT);
  EXPECT_EQ(big->economy_shares.loot, 50000);
}

TEST_F(FactionEconomics, RecomputeRebuildsSettlementFiguresAndProjectedIncome) {
  FACTION_ECONOMICS books;
  SETTLEMENT* a = add_settlement(10);
  SETTLEMENT* b = add_settlement(30);
  for (int32_t i = 0; i < 4; ++i) {
    a->income_figures[i] = 10 * (i + 1);
    b->income_figures[i] = 1;
  }
  a->further_income[0] = 5;
  b->further_income[1] = 6;
  a->entertainment_expense = 7;
  b->further_expenses[0] = 8;
  a->further_expenses[1] = 9;
  books.attach(&faction);
  const ECONOMICS_DATA& row = books.current();
  EXPECT_EQ(row.income(0), 11);
  EXPECT_EQ(row.income(1), 21);
  EXPECT_EQ(row.income(2), 31);
  EXPECT_EQ(row.income(3), 41);
  EXPECT_EQ(row.income(ECONOMICS_INCOME_SETTLEMENT_5), 11);
  EXPECT_EQ(row.expense(ECONOMICS_EXPENSE_ENTERTAINMENT), 7);
  EXPECT_EQ(row.expense(ECONOMICS_EXPENSE_SETTLEMENT), 17);
  EXPECT_EQ(row.settlement_income(), 104);
  // Entertainment does not enter the projection.
  EXPECT_EQ(books.projected_income, 104 + 11 - 17);

  // Added categories survive a recompute that clears nothing; the
  // recomputed ones are rebuilt, not doubled.
  books.add_income(50, ECONOMICS_INCOME_LOOT);
  books.add_expense(20, ECONOMICS_EXPENSE_CONSTRUCTION);
  books.recompute(false, false);
  EXPECT_EQ(row.income(ECONOMICS_INCOME_LOOT), 50);
  EXPECT_EQ(row.expense(ECONOMICS_EXPENSE_CONSTRUCTION), 20);
  EXPECT_EQ(row.income(0), 11);
  books.recompute(true, true);
  EXPECT_EQ(row.income(ECONOMICS_INCOME_LOOT), 0);
  EXPECT_EQ(row.expense(ECONOMICS_EXPENSE_CONSTRUCTION), 0);
  EXPECT_EQ(books.projected_income, 104 + 11 - 17);

  // A horde pays no wages and its projection is not reduced by them.
  faction.is_horde = 1;
  books.current().expense(ECONOMICS_EXPENSE_WAGES) = 40;
  books.recompute(true, true);
  EXPECT_EQ(row.expense(ECONOMICS_EXPENSE_WAGES), 0);
  EXPECT_EQ(books.projected_income, 104 + 11 - 17);
}

TEST_F(FactionEconomics, TurnIncomeAddsProjectionAndTheBonusOnlyWhileAlive) {
  FACTION_ECONOMICS books;
  add_settlement(1);
  add_settlement(1);
  books.attach(&faction);
  books.projected_income = 300;
  books.add_expense(20, ECONOMICS_EXPENSE_FORTS);
  books.apply_turn_income();
  EXPECT_EQ(books.treasury, 280);
  EXPECT_EQ(books.current().total_expense(), 0);
  EXPECT_EQ(books.projected_income, 300) << "the projection is kept";

  set_ai_faction_income_bonus(faction.index, 50);
  RANDOM_GENERATOR& random = get_campaign_random();
  RANDOM_GENERATOR copy = random;
  const int32_t draw = copy.next_in_range(0, 100);
  books.apply_turn_income();
  set_ai_faction_income_bonus(faction.index, 0);
  EXPECT_EQ(books.treasury, 280 + 300 + 50 * 2 + draw);

  faction.state = 1;
  const int32_t before = books.treasury;
  books.apply_turn_income();
  EXPECT_EQ(books.treasury, before);
}

TEST_F(FactionEconomics, TaxMedianAndMode) {
  struct CASE {
    std::vector<int32_t> levels;
    int32_t median, mode;
  };
  const CASE cases[] = {
      {{}, 0, 0},
      {{2}, 2, 2},
      {{3, 0}, 3, 0},
      {{0, 1, 2}, 1, 0},
      {{1, 1, 3, 3}, 3, 1},
      {{2, 3, 3, 0, 2}, 2, 2},
      {{0, 3, 3, 3, 1, 1}, 3, 3},
  };
  for (const CASE& c : cases) {
    faction.settlements.clear();
    for (int32_t level : c.levels) add_settlement(1)->tax_level = level;
    EXPECT_EQ(faction.median_tax_level(), c.median) << c.levels.size() << " settlements";
    EXPECT_EQ(faction.mode_tax_level(), c.mode) << c.levels.size() << " settlements";
  }
}

TEST_F(FactionEconomics, RecordRoundTripsByteForByte) {
  FACTION_ECONOMICS books;
  for (int32_t turn = 0; turn < 13; ++turn) {
    books.start_turn_row();
    for (int32_t w = 0; w < ECONOMICS_WORDS; ++w) books.current().words[w] = turn * 100 + w - 7;
  }
  books.treasury = -1234;
  books.projected_income = 567;
  books.upkeep_percent = 80;
  const std::vector<uint8_t> bytes = files.bytes_of([&](OUTPUT_FILE& file) { return books.write(file); });
  ASSERT_EQ(bytes.size(), 4u + 4u + 10u * 88u + 16u);

  ASSERT_TRUE(files.use_program_versions());
  FACTION_ECONOMICS back;
  ASSERT_TRUE(files.read_back(bytes, [&](INPUT_STREAM& stream) { return back.read(stream); }));
  EXPECT_EQ(back.row_count, 10u);
  EXPECT_EQ(back.first_row, 0u) << "the oldest saved row lands in row 0";
  EXPECT_EQ(back.current_row, 9u);
  EXPECT_EQ(back.current().words[0], 12 * 100 - 7);
  EXPECT_EQ(back.treasury, -1234);
  EXPECT_EQ(back.upkeep_percent, 80);
  EXPECT_EQ(files.bytes_of([&](OUTPUT_FILE& file) { return back.write(file); }), bytes);
}

// Hand-made records: a marker, the rows under the saved row layout, the
// owner id, treasury, projection, upkeep percent.
TEST_F(FactionEconomics, OlderRowLayoutsAndDamagedRecordsRead) {
  const auto record = [](uint32_t count, uint32_t words_per_row, uint32_t rows_given) {
    std::vector<uint8_t> bytes;
    push_u32(bytes, 0);
    push_u32(bytes, count);
    for (uint32_t r = 0; r < rows_given; ++r) {
      for (uint32_t w = 0; w < words_per_row; ++w) push_u32(bytes, 100 * (r + 1) + w + 1);
    }
    for (uint32_t value : {0u, 900u, 40u, 100u}) push_u32(bytes, value);
    return bytes;
  };
  struct CASE {
    int32_t data_version;
    uint32_t words;
    int32_t zero_income, zero_expense;  // the words the layout lacks
  };
  const CASE cases[] = {{3, 22, -1, -1}, {1, 22, -1, -1}, {2, 20, 9, 11}, {0, 20, 8, 8}, {-1, 20, 8, 8}};
  for (const CASE& c : cases) {
    use_saved_versions(1, c.data_version);
    FACTION_ECONOMICS back;
    ASSERT_TRUE(
        files.read_back(record(3, c.words, 3), [&](INPUT_STREAM& stream) { return back.read(stream); }))
        << "ECONOMICS_DATA " << c.data_version;
    EXPECT_EQ(back.row_count, 3u);
    EXPECT_EQ(back.first_row, 0u);
    EXPECT_EQ(back.current_row, 2u);
    EXPECT_EQ(back.treasury, 900);
    const ECONOMICS_DATA& row = back.history[1];
    uint32_t next = 201;
    for (int32_t i = 0; i < ECONOMICS_INCOME_CATEGORIES; ++i)
      EXPECT_EQ(row.income(i), i == c.zero_income ? 0 : static_cast<int32_t>(next++))
          << c.data_version << " income " << i;
    for (int32_t i = 0; i < ECONOMICS_EXPENSE_CATEGORIES; ++i)
      EXPECT_EQ(row.expense(i), i == c.zero_expense ? 0 : static_cast<int32_t>(next++))
          << c.data_version << " expense " << i;
  }

  // Saved words of any size: the row sums the queries read wrap as 32-bit
  // words instead of overflowing.
  {
    use_saved_versions(1, 3);
    std::vector<uint8_t> bytes;
    push_u32(bytes, 0);
    push_u32(bytes, 3);
    for (uint32_t row = 0; row < 3; ++row) {
      for (uint32_t w = 0; w < 22; ++w) push_u32(bytes, w < 2 ? 0x7E000000u : 0u);
    }
    for (uint32_t value : {0u, 900u, 40u, 100u}) push_u32(bytes, value);
    FACTION_ECONOMICS big;
    ASSERT_TRUE(files.read_back(bytes, [&](INPUT_STREAM& stream) { return big.read(stream); }));
    EXPECT_EQ(big.previous_turn_income(), static_cast<int32_t>(0xFC000000u));
    EXPECT_EQ(big.current().settlement_income(), static_cast<int32_t>(0xFC000000u));
  }

  // Refused: eleven rows; a count the bytes left cannot hold; a cut row;
  // a save without version 1 of the record.
  use_saved_versions(1, 3);
  FACTION_ECONOMICS back;
  EXPECT_FALSE(files.read_back(record(11, 22, 11), [&](INPUT_STREAM& stream) { return back.read(stream); }));
  EXPECT_FALSE(
      files.read_back(record(1000000, 22, 2), [&](INPUT_STREAM& stream) { return back.read(stream); }));
  std::vector<uint8_t> cut = record(2, 22, 2);
  cut.resize(8 + 88 + 40);
  EXPECT_FALSE(files.read_back(cut, [&](INPUT_STREAM& stream) { return back.read(stream); }));
  for (int32_t version : {2, -1}) {
    use_saved_versions(version, 3);
    bool open_after = true;
    EXPECT_FALSE(files.read_back(record(1, 22, 1), [&](INPUT_STREAM& stream) {
      const bool ok = back.read(stream);
      open_after = stream.is_open();
      return ok;
    }));
    EXPECT_FALSE(open_after) << "the stream is closed for version " << version;
  }
}

}  // namespace
