#include "game/shell/determinism_check.h"

#include <gtest/gtest.h>

#include <string>

#include "game/util/text/byte_form.h"
#include "game/shell/data_fingerprint.h"
#include "game/shell/tests/byte_form_files.h"
#include "game/shell/tests/check_game_fixture.h"
#include "game/util/sync_checksum.h"
#include "zi_dudi/core/unistring.h"

namespace {

uint32_t mix(uint32_t a, uint32_t b) { return sync_checksum_mix(a, b); }

std::string narrow(const UNISTRING& text) {
  std::string out;
  for (int i = 0; i < text.length(); ++i) out += static_cast<char>(text.char_at(i));
  return out;
}

int count_of(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Marches both armies towards each other (they meet in the middle).
void order_march(CHECK_GAME& game) {
  for (int32_t unit = 0; unit < 3; ++unit) {
    game.order(0, unit, 0, 10000 + unit * 400);
    game.order(1, unit, 0, 9000 + unit * 400);
  }
}

TEST(DeterminismCheck, TheOverallSumFoldsFromTheFirstValue) {
  GAME_CHECKSUMS record;
  record.data.data_total = 1;
  record.campaign_total = 2;
  record.battle.battle_total = 3;
  record.tick.tick_sum = 4;
  record.network_stamp = {5, 6, 7, 0};
  uint32_t stamp = mix(sync_checksum_mix_card16(6, 5), 7);
  EXPECT_EQ(record.sum(), mix(mix(mix(mix(1, 2), 3), 4), stamp));

  BATTLE_GRID_CHECKSUMS grid{10, 11, 12, 13, 14};
  EXPECT_EQ(grid.sum(), mix(mix(mix(mix(10, 11), 12), 13), 14));
}

TEST(DeterminismCheck, ResetTakesTheDataCheckerFromAFreshFingerprint) {
  animation_pack_data_checksum = 0x1234;
  GAME_CHECKSUMS record;
  record.tick = {5, 6};
  record.battle.rand = 7;
  record.reset();
  animation_pack_data_checksum = 0;
  // Data folder "data" (no mod in force), unit database word 0.
  uint32_t folder = mix(mix(mix(mix(0, 'd'), 'a'), 't'), 'a');
  uint32_t combined = mix(mix(mix(folder, 0), 0x1234), 0);
  EXPECT_EQ(record.data.data_source, combined);
  EXPECT_EQ(record.data.anim_data, 0x1234u);
  EXPECT_EQ(record.data.unit_db_data, 0u);
  EXPECT_EQ(record.data.data_total, mix(mix(combined, 0x1234), 0));
  EXPECT_EQ(record.tick, TICK_CHECKER());
  EXPECT_EQ(record.battle, BATTLE_CHECKER());
}

TEST(DeterminismCheck, TheTickCheckerFoldsLengthCountQueuesAndTickNumber) {
  CHECK_GAME game;
  game.order(0, 0, 100, 100);
  GAME_TICK& tick = game.next_tick();
  uint32_t queue_sum = tick.queues[0].checksum();
  ASSERT_NE(queue_sum, 0u);
  game.setup->before_tick(tick);
  const TICK_CHECKER& checker = game.setup->check_record.tick;
  EXPECT_EQ(checker.tick_number, 1u);
  EXPECT_EQ(checker.tick_sum, mix(mix(mix(mix(0, 100), 1), queue_sum), 1));
}

TEST(DeterminismCheck, OutsideABattleEveryBattleWordIsZero) {
  CHECK_GAME game;
  game.battle->running = 0;
  game.setup->after_tick();
  EXPECT_EQ(game.setup->check_record.battle, BATTLE_CHECKER());
  EXPECT_EQ(game.setup->check_record.campaign_total, 0u);
  EXPECT_EQ(game.setup->check_record.mask, CHECK_MASK_GAME);
}

TEST(DeterminismCheck, TheMaskChoosesWhichPartsAreComputed) {
  struct CASE {
    uint32_t mask;
    bool weather, calendar, misc, units, dead, projectiles, soldiers;
  };
  const CASE cases[] = {
      {CHECK_MASK_GAME, false, false, true, true, false, false, false},
      {CHECK_WEATHER_BASIC, true, false, false, false, false, false, false},
      {CHECK_CALENDAR_EXTENSIVE, false, true, false, false, false, false, false},
      {CHECK_DEAD_PEOPLE_BASIC | CHECK_PROJECTILES_EXTENSIVE, false, false, false, false, true, true, false},
      {CHECK_UNIT_EXTENSIVE | CHECK_OVERALL_SOLDIERS | CHECK_UNIT_SOLDIERS_BASIC, false, false, false, true,
       false, false, true},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.mask);
    CHECK_GAME game(c.mask);
    order_march(game);
    for (int i = 0; i < 200; ++i) game.play(game.next_tick());  // long enough for deaths and projectiles
    ASSERT_GT(game.battle->dead_soldiers.count, 0u);
    ASSERT_GT(game.battle->projectiles.fired, 0u);
    const BATTLE_CHECKER& b = game.setup->check_record.battle;
    EXPECT_EQ(b.weather != 0, c.weather);
    EXPECT_EQ(b.calendar != 0, c.calendar);
    EXPECT_EQ(b.battle_misc != 0, c.misc);
    EXPECT_EQ(b.battle_units != 0, c.units);
    EXPECT_EQ(b.dead_people != 0, c.dead);
    EXPECT_EQ(b.projectiles != 0, c.projectiles);
    EXPECT_EQ(b.soldiers.soldier_count, c.soldiers ? 48u : 0u);
    EXPECT_EQ(b.soldiers.physics != 0, c.soldiers);
    // Taken under every mask.
    EXPECT_EQ(b.rand, game.world->random.state);
    EXPECT_EQ(b.physical_grid, game.battle->grid.running);
    EXPECT_EQ(b.buildings, game.battle->buildings.running_checksum);
    EXPECT_EQ(b.battle_map, game.battle->map.checksum());
    EXPECT_EQ(b.battle_total,
              mix(mix(mix(mix(mix(mix(mix(mix(mix(mix(b.weather, b.calendar), b.battle_misc), b.battle_units),
                                          b.physical_grid.sum()),
                                      mix(0, b.rand)),
                                  b.dead_people),
                              b.projectiles),
                          b.buildings),
                      b.battle_map),
                  b.soldiers.sum()));
  }
}

TEST(DeterminismCheck, WhileCheckingIsOffOnlyTheTickCheckerRuns) {
  CHECK_GAME game;
  game.setup->checking_enabled = 0;
  GAME_CHECKSUMS before = game.setup->check_record;
  game.play(game.next_tick());
  EXPECT_EQ(game.setup->check_record.battle, before.battle);
  EXPECT_EQ(game.setup->check_record.tick.tick_number, 1u);
  EXPECT_EQ(game.setup->active, 1);  // the first computation has not happened
}

TEST(DeterminismCheck, TheHistoryKeepsTheLastTenRecords) {
  CHECK_GAME game;
  for (int i = 0; i < 10; ++i) game.play(game.next_tick());
  ASSERT_NE(game.setup->find_history_by_tick(1), nullptr);
  game.play(game.next_tick());  // the eleventh overwrites the oldest
  EXPECT_EQ(game.setup->find_history_by_tick(1), nullptr);
  const GAME_CHECKSUMS* eleventh = game.setup->find_history_by_tick(11);
  ASSERT_NE(eleventh, nullptr);
  EXPECT_EQ(*eleventh, game.setup->check_record);
  EXPECT_EQ(game.setup->history_count, 10u);

  // Stamps: outside network play every stamp is 0.
  uint32_t first = 99, last = 99;
  EXPECT_TRUE(game.setup->find_history_by_stamp(0, first, last));
  EXPECT_EQ(first, 2u);
  EXPECT_EQ(last, 11u);
  EXPECT_FALSE(game.setup->find_history_by_stamp(5, first, last));
}

TEST(DeterminismCheck, RandomDifferencesAreCountedInDraws) {
  RANDOM_GENERATOR behind{777};
  RANDOM_GENERATOR ahead = behind;
  for (int i = 0; i < 3; ++i) ahead.next();
  EXPECT_EQ(random_difference_text(behind.state, ahead.state),
            "Rand difference, 777 vs " + std::to_string(static_cast<int>(ahead.state)) +
                "\n    (This is a 3 usage difference.)\n");
  int32_t draws = 0;
  ASSERT_TRUE(random_usage_difference(ahead.state, behind.state, 1000, draws));
  EXPECT_EQ(draws, -3);
  EXPECT_EQ(random_difference_text(5, 5), "");

  RANDOM_GENERATOR far = behind;
  for (int i = 0; i < 1001; ++i) far.next();
  EXPECT_EQ(random_difference_text(behind.state, far.state),
            "Rand difference, 777 vs " + std::to_string(static_cast<int>(far.state)) + "\n");
}

TEST(DeterminismCheck, DescribesEachDifferingCheckerInItsOwnWords) {
  GAME_CHECKSUMS mine, other;
  mine.battle.battle_units = 10;
  other.battle.battle_units = 11;
  mine.battle.dead_people = 1;
  mine.battle.soldiers.fatigue = 4;
  mine.battle.soldiers.display_ik = 6;
  mine.battle.soldiers.state_words[3] = 9;  // not compared
  mine.tick = {100, 7};
  other.tick = {101, 7};
  other.mask = 5;
  UNISTRING text;
  mine.describe_differences(other, text);
  std::string expected = "Checksum " + std::to_string(static_cast<int>(mine.sum())) + " vs " +
                         std::to_string(static_cast<int>(other.sum())) +
                         "\nWarning, checksum masks differ between game checkers being delta'd"
                         "\nBattle checker: My checksum 0, vs 0\n"
                         " - BATTLE UNITS difference, 10 vs 11\n"
                         " - DEAD PEOPLE difference, 1 vs 0\n"
                         " - SOLDIER CHECKER difference:  FATIGUE 4 vs 0;  DISPIK 6 vs 0; \n"
                         "\nTICK CHECKER: My checksum 100 (tick 7), vs 101 (tick 7)";
  EXPECT_EQ(narrow(text), expected);

  GAME_CHECKSUMS data_a, data_b;
  data_b.data.anim_data = 3;
  data_b.campaign_total = 8;
  data_a.describe_differences(data_b, text);
  EXPECT_EQ(narrow(text),
            "Checksum " + std::to_string(static_cast<int>(data_a.sum())) + " vs " +
                std::to_string(static_cast<int>(data_b.sum())) +
                "\n\nData checker: Data problem(anim data)\n\nCampaign checker: My checksum 0, vs 8");
  EXPECT_FALSE(data_a.equals(data_b));
  GAME_CHECKSUMS stamped = data_a;
  stamped.network_stamp.stamp_b = 4;
  stamped.mask = 99;
  EXPECT_TRUE(data_a.equals(stamped));  // stamp and mask are not compared
}

TEST(DeterminismCheck, DumpsTheDifferingPartsOfTheRunningBattle) {
  BYTE_FORM_FILES files;
  CHECK_GAME game(CHECK_MASK_GAME | CHECK_OVERALL_SOLDIERS | CHECK_UNIT_SOLDIERS_BASIC);
  order_march(game);
  for (int i = 0; i < 20; ++i) game.play(game.next_tick());
  GAME_CHECKSUMS mine = game.setup->check_record;
  std::vector<uint8_t> same = files.written([&](OUTPUT_FILE& file) { mine.dump_differences(mine, file); });
  std::string same_text(same.begin(), same.end());
  EXPECT_NE(same_text.find("Failed to locate the difference - why?\n"), std::string::npos);

  GAME_CHECKSUMS other = mine;
  other.battle.battle_units ^= 1;
  other.battle.soldiers.physics ^= 1;
  std::vector<uint8_t> bytes = files.written([&](OUTPUT_FILE& file) { mine.dump_differences(other, file); });
  std::string text(bytes.begin(), bytes.end());
  EXPECT_EQ(text.find("My checksum "), 0u);
  EXPECT_NE(text.find(" - BATTLE UNITS difference"), std::string::npos);
  EXPECT_NE(text.find("Units difference, "), std::string::npos);
  EXPECT_EQ(count_of(text, "Alliance "), 4);  // two alliances, listed by both parts
  EXPECT_NE(text.find("Soldiers difference, "), std::string::npos);
  EXPECT_NE(text.find("UNIT 2, sum "), std::string::npos);
  EXPECT_EQ(count_of(text, "SOLDIER pos "), 48);
  EXPECT_NE(text.find("\nvm 0 ps 0 dr 0"), std::string::npos);  // the soldier checker as text
  EXPECT_EQ(text.find("Failed to locate"), std::string::npos);
}

// A game recorded tick by tick (the tick number, the tick, the sum before it;
// the full record into a check file) and played back from those files: the
// playback finds the same sums at every tick. One state change injected into
// one played tick (and taken back before the next tick runs) gives exactly
// one mismatch, at the next tick's comparison, described as the one part
// that differs.
TEST(DeterminismCheck, ARecordedGamePlaysBackAlikeAndOneInjectedChangeGivesOneMismatch) {
  BYTE_FORM_FILES files;
  const int ticks = 300;
  auto command_at = [](CHECK_GAME& game, int t) {
    if (t == 0) order_march(game);
    if (t % 40 == 20) game.order(t % 80 == 20 ? 0 : 1, (t / 40) % 3, t * 10, 10000);
  };
  std::vector<uint8_t> replay, checks;
  {
    CHECK_GAME game;
    replay = files.written([&](OUTPUT_FILE& file) {
      OUTPUT_FILE check_file;
      ASSERT_TRUE(check_file.open(files.wide("record.chk").c_str(), false));
      for (int t = 0; t < ticks; ++t) {
        command_at(game, t);
        GAME_TICK& tick = game.next_tick();
        write_u32(file, game.setup->check_record.tick.tick_number);
        tick.write(file);
        write_u32(file, game.setup->check_record.sum());
        game.setup->check_record.write(check_file);
        game.play(tick);
      }
      check_file.close();
    });
    checks = files.read("record.chk");
    ASSERT_GT(game.battle->dead_soldiers.count, 0u);  // the recorded battle was eventful
    ASSERT_NE(game.world->random.state, 1234u);
  }
  ASSERT_EQ(checks.size(), static_cast<size_t>(ticks) * GAME_CHECKSUMS_FILE_SIZE);

  for (int inject_at : {-1, 150}) {
    SCOPED_TRACE(inject_at);
    CHECK_GAME game;
    INPUT_FILE replay_file, check_file;
    ASSERT_TRUE(files.open(replay_file, replay));
    ASSERT_TRUE(files.open(check_file, checks));
    auto playback = std::make_unique<GAME_TICK>();
    int mismatches = 0, first_mismatch = -1, played = 0;
    std::string report;
    uint32_t tick_number = 0, recorded_sum = 0;
    GAME_CHECKSUMS recorded;
    while (replay_file.bytes_left() > 0) {
      ASSERT_TRUE(read_u32(replay_file, tick_number));
      ASSERT_TRUE(playback->read(replay_file));
      ASSERT_TRUE(read_u32(replay_file, recorded_sum));
      // The check file does not carry buildings, battle_map and the stamp:
      // starting from the running record keeps them out of the comparison.
      recorded = game.setup->check_record;
      ASSERT_TRUE(read_check_file_record(check_file, recorded));
      ASSERT_EQ(tick_number, game.setup->check_record.tick.tick_number);
      if (recorded_sum != game.setup->check_record.sum()) {
        if (mismatches++ == 0) {
          first_mismatch = static_cast<int>(tick_number);
          UNISTRING text;
          recorded.describe_differences(game.setup->check_record, text);
          report = narrow(text);
        }
      }
      UNIT& unit = *game.battle->armies[1].units[2];
      bool inject = played++ == inject_at;
      game.play(*playback, [&] { unit.target_x += inject ? 1 : 0; });
      if (inject) unit.target_x -= 1;  // taken back before the next tick
    }
    EXPECT_EQ(played, ticks);
    if (inject_at < 0) {
      EXPECT_EQ(mismatches, 0);
      continue;
    }
    EXPECT_EQ(mismatches, 1);
    EXPECT_EQ(first_mismatch, inject_at + 1);  // the sums before the next tick differ
    EXPECT_EQ(count_of(report, " - "), 1) << report;
    EXPECT_NE(report.find(" - BATTLE UNITS difference"), std::string::npos) << report;
  }
}

}  // namespace
