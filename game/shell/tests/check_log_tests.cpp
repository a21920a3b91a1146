#include "game/shell/check_log.h"

#include <gtest/gtest.h>

#include <bit>

#include <string>

#include "game/shell/tests/byte_form_files.h"
#include "game/multiplayer/network_manager_stand_in.h"
#include "game/shell/tests/check_game_fixture.h"
#include "game/util/sync_checksum.h"

namespace {

int count_of(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// A marching battle whose check log is open with the given settings.
class CheckLog : public ::testing::Test {
 protected:
  void SetUp() override {
    remembered_world_rand = 0;  // as at program start
    get_interface_random().seed(4321);
    ASSERT_TRUE(game.setup->check_log.open(files.wide("check.log").c_str(), false));
    for (int32_t unit = 0; unit < 3; ++unit) {
      game.order(0, unit, 0, 10000);
      game.order(1, unit, 0, 9000);
    }
  }
  // Plays ticks, closes the log and answers its text.
  std::string play(int ticks) {
    for (int i = 0; i < ticks; ++i) game.play(game.next_tick());
    game.setup->check_log.close();
    std::vector<uint8_t> bytes = files.read("check.log");
    return std::string(bytes.begin(), bytes.end());
  }
  void settings(uint32_t full_log_mask, uint8_t every_tick, uint32_t from, uint32_t to) {
    CHECK_LOG_SETTINGS& s = game.setup->log_settings;
    s.full_log_mask = full_log_mask;
    s.log_every_tick = every_tick;
    s.log_from_tick = from;
    s.log_to_tick = to;
  }

  BYTE_FORM_FILES files;
  CHECK_GAME game;
};

TEST(CheckLogText, ChecksListsNameTheMaskBits) {
  EXPECT_EQ(check_flags_text(0x80000), " CHECKSUMS_BASIC");
  EXPECT_EQ(check_flags_text(0), "NO CHECKS");
  EXPECT_EQ(check_flags_text(0xFFE00000), "NO CHECKS");  // only bits above 20
  EXPECT_EQ(check_flags_text(CHECK_MASK_GAME), " BATTLE_BASIC UNIT_BASIC");
  EXPECT_EQ(check_flags_text(0x100001),
            " BATTLE_BASIC CHECKSUMS_EXTENSIVE (error in checksum flag strings...)");
}

TEST(CheckLogText, PhaseSixIsBothConflictAndEndPending) {
  EXPECT_STREQ(battle_phase_text(6), "Conflict Phase\nEnd pending Phase\n");
  EXPECT_STREQ(battle_phase_text(4), "Deployment Phase\n");
  EXPECT_STREQ(battle_phase_text(9), "Finished Phase\n");
  EXPECT_STREQ(battle_phase_text(0), "");
  EXPECT_STREQ(battle_phase_text(10), "");
}

TEST_F(CheckLog, LinesFollowTheConfiguredTickRange) {
  settings(0x80000, 1, 5, 0);
  std::string text = play(8);
  // The first computation (after tick 1) writes the initial log once.
  EXPECT_EQ(text.find("\nTick 1, "), 0u);
  EXPECT_EQ(count_of(text, "\nInitial checksum "), 1);
  EXPECT_LT(text.find("\nInitial checksum "), text.find("\nTick 2, "));
  for (int n = 1; n <= 8; ++n) {
    SCOPED_TRACE(n);
    std::string head = "\nTick " + std::to_string(n) + ", display rand 4321, ";
    EXPECT_EQ(count_of(text, head), 1);
    EXPECT_EQ(count_of(text, head + "checks  CHECKSUMS_BASIC (checksum "), n == 5 ? 1 : 0);
  }
  EXPECT_EQ(count_of(text, "Conflict Phase\n"), 8);
  // The full battle log: the initial one and every tick from 5 on.
  EXPECT_EQ(count_of(text, "BATTLE: phase: 5 paused: 0 time: 1.000000 tick: "), 5);
  EXPECT_EQ(count_of(text, "BATTLE: phase: 5 paused: 0 time: 1.000000 tick: 4\n"), 1);  // tick 5's log
  EXPECT_EQ(count_of(text, "Alliance 1\n"), 5);
  EXPECT_EQ(count_of(text, "RAND SEED RANDSEED:"), 5);
  // The weather's line: its values and their fold (strength and density cut
  // to whole numbers), the generator at its seed 4617.
  uint32_t check = sync_checksum_mix(0, 1);
  for (uint32_t value : {0u, 0u, 2u, std::bit_cast<uint32_t>(10.5f), std::bit_cast<uint32_t>(12.25f), 4617u}) {
    check = sync_checksum_mix(check, value);
  }
  EXPECT_EQ(count_of(text, "WEATHER: precip 1, wind 0.750000, fog 0.000000, day 2, daytime 10.500000, next_event "
                           "12.250000, rand 4617, check " + std::to_string(static_cast<int32_t>(check)) + "\n"),
            5);
  // The world generator: unknown at the first line, then 48 draws a tick
  // (one per marching soldier).
  EXPECT_EQ(count_of(text, "    (Word rand has a usage difference above 10000.)\n"), 1);
  EXPECT_EQ(count_of(text, "    (Word rand has a 48 usage difference.)\n"), 7);
}

TEST_F(CheckLog, AClosedRangeLimitsTheFullLog) {
  settings(CHECK_MASK_GAME, 1, 2, 3);
  std::string text = play(6);
  EXPECT_EQ(count_of(text, "BATTLE: phase: "), 3);  // initial, ticks 2 and 3
  EXPECT_EQ(count_of(text, "checks  BATTLE_BASIC UNIT_BASIC (checksum "), 1);
  EXPECT_EQ(count_of(text, "\nTick "), 6);
}

TEST_F(CheckLog, WithoutEveryTickOnlyTheInitialLogIsWritten) {
  settings(0x80000, 0, 0, 0);
  std::string text = play(4);
  EXPECT_EQ(text.find("\nInitial checksum "), 0u);
  EXPECT_EQ(count_of(text, "\nTick "), 0);
  EXPECT_EQ(count_of(text, "BATTLE: phase: "), 1);
}

TEST_F(CheckLog, ANetworkGameAddsTheSessionsTick) {
  settings(0, 1, 0, 0);
  NETWORK_MANAGER* network = get_network_manager();
  network->network_game = true;
  network->tick_number = 77;
  std::string text = play(2);
  network->network_game = false;
  network->tick_number = 0;
  EXPECT_EQ(count_of(text, "Conflict Phase\nNetwork tick 77\n"), 2);
}

TEST_F(CheckLog, TheBattleStartLogsTheCurrentChecksum) {
  game.play(game.next_tick());
  game.setup->log_battle_start();
  game.battle->running = 0;  // no battle: only the heading line
  game.setup->log_battle_start();
  std::string text = play(0);
  std::string heading = "\nChecksum now " + std::to_string(static_cast<int>(game.setup->check_record.sum())) +
                        ", log follows:\n";
  EXPECT_EQ(count_of(text, heading), 2);
  EXPECT_EQ(count_of(text, heading + "BATTLE: phase: 5"), 1);
}

}  // namespace
