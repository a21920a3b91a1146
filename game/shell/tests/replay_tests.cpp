#include "game/shell/replay.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/multiplayer/network_manager_stand_in.h"
#include "game/util/text/byte_form.h"
#include "game/shell/game_start.h"
#include "game/shell/main_loop.h"
#include "game/shell/menu_game_setup.h"
#include "game/shell/static_blocks.h"
#include "game/shell/shell_options.h"
#include "game/shell/tests/byte_form_files.h"
#include "game/shell/tests/shell_test_folder.h"
#include "game/util/faction_set.h"

namespace {

// One tick record to write: its tick number, length, command bytes per queue
// and recorded checksum.
struct TICK_ENTRY {
  uint32_t number;
  uint32_t milliseconds;
  std::vector<uint32_t> queue_lengths;  // a queue of n bytes of commands each
  uint32_t checksum;
};

class Replay : public ::testing::Test {
 protected:
  Replay() : session(std::make_unique<REPLAY_GAME_SESSION>()) { main_loop_reset(); }
  ~Replay() override {
    session->close_replay();
    if (replay_file.is_open()) replay_file.close();
    if (check_file.is_open()) check_file.close();
    destroy_front_end_block();
    get_network_manager()->desync_reports.clear();
    main_loop_reset();
  }

  // The recorded set-up of a battle, as the game start writes it.
  static void write_header(OUTPUT_FILE& file) {
    RECORDED_SETUP recorded;
    recorded.setup.valid = 1;
    recorded.setup.is_battle = 1;
    recorded.setup.name = UNISTRING("plain");
    recorded.is_replay = 1;
    ASSERT_TRUE(recorded.write(file));
  }

  static void write_tick(OUTPUT_FILE& file, const TICK_ENTRY& entry) {
    auto tick = std::make_unique<GAME_TICK>();
    tick->milliseconds = entry.milliseconds;
    tick->queue_count = static_cast<uint32_t>(entry.queue_lengths.size());
    write_u32(file, entry.number);
    write_u8(file, static_cast<uint8_t>(entry.queue_lengths.size()));
    write_u32(file, entry.milliseconds);
    for (uint32_t length : entry.queue_lengths) {
      write_u32(file, length);
      for (uint32_t i = 0; i < length; ++i) write_u8(file, static_cast<uint8_t>(i));
    }
    write_u32(file, entry.checksum);
  }

  // Writes a replay of the ticks; extra bytes follow the last record.
  void write_replay(const std::string& name, const std::vector<TICK_ENTRY>& ticks,
                    const std::vector<uint8_t>& tail = {}) {
    OUTPUT_FILE file;
    ASSERT_TRUE(file.open(folder.wide(name).c_str(), false));
    write_header(file);
    for (const TICK_ENTRY& entry : ticks) write_tick(file, entry);
    if (!tail.empty()) file.write(tail.data(), tail.size());
    file.close();
  }

  // n ticks of 100 ms numbered from 0, checksums 0.
  static std::vector<TICK_ENTRY> plain_ticks(uint32_t n) {
    std::vector<TICK_ENTRY> ticks;
    for (uint32_t i = 0; i < n; ++i) ticks.push_back(TICK_ENTRY{i, 100, {}, 0});
    return ticks;
  }

  bool open(const std::string& name, float speed = 1.0f) {
    return session->open_replay(UNISTRING(folder.file(name).c_str()), speed);
  }

  // Ticks released by one next_tick call after advancing ms: their lengths.
  std::vector<uint32_t> release(uint32_t ms) {
    session->advance_time(ms);
    std::vector<uint32_t> lengths;
    while (GAME_TICK* tick = session->next_tick()) {
      lengths.push_back(tick->milliseconds);
      if (lengths.size() > 1000) break;
    }
    return lengths;
  }

  SHELL_TEST_FOLDER folder;
  std::unique_ptr<REPLAY_GAME_SESSION> session;
};

TEST_F(Replay, TotalsAndEndOfATenSecondReplay) {
  std::vector<TICK_ENTRY> ticks = plain_ticks(100);
  ticks[7].queue_lengths = {3, 0};
  ticks[50].queue_lengths = {0};
  write_replay("battle.rpy", ticks);
  ASSERT_TRUE(open("battle.rpy"));
  uint32_t total = 0, last = 0, count = 0;
  const uint32_t* marks = session->get_totals(total, last, count);
  EXPECT_EQ(total, 10000u);
  EXPECT_EQ(last, 99u);
  EXPECT_EQ(count, 100u);
  ASSERT_NE(marks, nullptr);
  FACTION_SET all;
  all.set_all();
  for (uint32_t i = 0; i <= last; ++i) EXPECT_EQ(marks[i], i == 7 ? all.bits : 0u) << i;
  EXPECT_TRUE(session->is_battle_replay());
  EXPECT_FALSE(session->setup.finished);  // written 0x84 and never finished

  EXPECT_EQ(release(9950).size(), 99u);
  EXPECT_FALSE(session->at_end());
  EXPECT_EQ(session->position(), 9950u);
  EXPECT_EQ(session->elapsed_in_tick(), 50u);
  EXPECT_EQ(release(50).size(), 1u);
  EXPECT_TRUE(session->at_end());
  EXPECT_EQ(release(5000).size(), 0u);
  EXPECT_EQ(session->position(), 10000u);
  session->close_replay();
  EXPECT_EQ(session->command_ticks, nullptr);
}

TEST_F(Replay, ZeroMillisecondTicksAreReleasedAtOnceEvenWhilePaused) {
  write_replay("r.rpy", {{0, 100, {}, 0}, {1, 0, {4}, 0}, {2, 0, {}, 0}, {3, 100, {}, 0}});
  ASSERT_TRUE(open("r.rpy"));
  session->speed = 0.0f;
  EXPECT_TRUE(session->is_paused());
  EXPECT_TRUE(release(1000).empty());
  session->speed = 1.0f;
  EXPECT_EQ(release(100), (std::vector<uint32_t>{100, 0, 0}));
  session->speed = 0.0f;
  EXPECT_TRUE(release(500).empty());
  session->speed = 2.0f;
  EXPECT_FLOAT_EQ(session->game_speed(), 2.0f);
  EXPECT_EQ(release(50), (std::vector<uint32_t>{100}));
  EXPECT_TRUE(session->is_replay());
}

TEST_F(Replay, DamagedOrCutFilesNeverReadPastTheirData) {
  struct CASE {
    const char* what;
    std::vector<uint8_t> tail;
    bool opens;
    uint32_t ticks;
  } cases[] = {
      {"22 queues", {9, 0, 0, 0, 22, 100, 0, 0, 0}, false, 0},
      {"a queue longer than its buffer", {9, 0, 0, 0, 1, 100, 0, 0, 0, 0x00, 0x08, 0, 0}, false, 0},
      {"cut inside the tick number", {9, 0}, true, 3},
      {"cut inside the tick", {9, 0, 0, 0, 1, 100, 0, 0, 0, 5, 0, 0, 0, 1, 2}, true, 3},
      {"cut inside the checksum", {9, 0, 0, 0, 0, 100, 0, 0, 0, 1, 2}, true, 3},
      {"a tick number that does not rise", {1, 0, 0, 0, 0, 100, 0, 0, 0, 0, 0, 0, 0}, false, 0},
      {"a tick number out of range", {0, 0, 0x40, 0, 0, 100, 0, 0, 0, 0, 0, 0, 0}, false, 0},
      {"a tick of 4 billion ms", {9, 0, 0, 0, 0, 0, 0x28, 0x6B, 0xEE, 0, 0, 0, 0}, false, 0},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.what);
    write_replay("bad.rpy", plain_ticks(3), c.tail);
    EXPECT_EQ(open("bad.rpy"), c.opens);
    uint32_t total = 0, last = 0, count = 0;
    session->get_totals(total, last, count);
    EXPECT_EQ(count, c.ticks);
    if (c.opens)
      EXPECT_EQ(release(1000).size(), 3u);
    else
      EXPECT_EQ(session->command_ticks, nullptr);
    session->close_replay();
  }
  // Not a replay at all.
  folder.write("junk.rpy", {0x84, 9, 9, 9});
  EXPECT_FALSE(open("junk.rpy"));
  EXPECT_FALSE(open("missing.rpy"));
  EXPECT_EQ(session->is_open, 0);
}

TEST_F(Replay, ReadReplayTickTellsEndFromDamage) {
  std::vector<uint8_t> bytes = {1, 0, 0, 0, 0, 100, 0, 0, 0, 7, 0, 0, 0};
  folder.write("one.bin", bytes);
  INPUT_FILE input;
  ASSERT_TRUE(input.open(folder.wide("one.bin").c_str(), false));
  auto record = std::make_unique<REPLAY_TICK_RECORD>();
  EXPECT_EQ(read_replay_tick(*record, input, nullptr), REPLAY_READ_OK);
  EXPECT_EQ(record->valid, 1);
  EXPECT_EQ(record->tick_number, 1u);
  EXPECT_EQ(record->checksum, 7u);
  EXPECT_EQ(record->tick.milliseconds, 100u);
  EXPECT_EQ(read_replay_tick(*record, input, nullptr), REPLAY_READ_END);
  EXPECT_EQ(record->valid, 0);
}

TEST_F(Replay, OpeningWhileOpenClosesAndAFurtherOpenWorks) {
  write_replay("r.rpy", plain_ticks(2));
  ASSERT_TRUE(open("r.rpy"));
  EXPECT_FALSE(open("r.rpy"));
  EXPECT_EQ(session->is_open, 0);
  EXPECT_TRUE(open("r.rpy"));
}

// The comparison of playback against the game set-up's check record.
class ReplayDesync : public Replay {
 protected:
  ReplayDesync() {
    create_front_end_block();
    setup = get_menu_game_setup();
  }

  // Writes a replay whose records carry the checksum of an untouched record,
  // and a check file of such records, as a recording of an idle game would.
  void write_idle_replay(uint32_t n, bool with_check_file) {
    GAME_CHECKSUMS idle;
    std::vector<TICK_ENTRY> ticks = plain_ticks(n);
    for (TICK_ENTRY& entry : ticks) entry.checksum = idle.sum();
    write_replay("game.rpy", ticks);
    if (!with_check_file) return;
    OUTPUT_FILE check;
    ASSERT_TRUE(check.open(folder.wide("game.rpy.chk").c_str(), false));
    for (uint32_t i = 0; i < n; ++i) idle.write(check);
    check.close();
  }

  std::string desync_text() {
    std::vector<uint8_t> bytes = folder.read("logs/replay_desync.txt");
    return std::string(bytes.begin(), bytes.end());
  }

  MENU_GAME_SETUP* setup = nullptr;
};

TEST_F(ReplayDesync, OneReportPerPlaybackWithTheDetail) {
  write_idle_replay(5, true);
  ASSERT_TRUE(open("game.rpy"));
  ASSERT_TRUE(session->check_file.is_open());
  EXPECT_EQ(release(200).size(), 2u);
  EXPECT_FALSE(std::filesystem::exists(folder.file("logs/replay_desync.txt")));
  setup->check_record.campaign_total = 1234;  // the replayed game went its own way
  EXPECT_EQ(release(300).size(), 3u);
  ASSERT_EQ(get_network_manager()->desync_reports.size(), 1u);
  std::string report = get_network_manager()->desync_reports[0];
  EXPECT_EQ(report.rfind("REPLAY checker difference at tick 2!\nChecksum ", 0), 0u) << report;
  EXPECT_NE(report.find("Campaign checker: My checksum 0, vs 1234"), std::string::npos) << report;
  std::string written = desync_text();
  EXPECT_EQ(written.rfind(report, 0), 0u);
  EXPECT_EQ(session->desync_reported, 1);
}

TEST_F(ReplayDesync, WithoutCheckFileTheReportIsShort) {
  write_idle_replay(3, false);
  ASSERT_TRUE(open("game.rpy"));
  EXPECT_FALSE(session->check_file.is_open());
  setup->check_record.tick.tick_sum = 99;
  EXPECT_EQ(release(300).size(), 3u);
  ASSERT_EQ(get_network_manager()->desync_reports.size(), 1u);
  EXPECT_EQ(get_network_manager()->desync_reports[0], "REPLAY checker difference at tick 0!\n");
  EXPECT_EQ(desync_text(), "REPLAY checker difference at tick 0!\n");
}

TEST_F(ReplayDesync, ComparisonCanBeSwitchedOff) {
  write_idle_replay(3, true);
  ASSERT_TRUE(open("game.rpy"));
  setup->check_record.tick.tick_sum = 99;
  uint8_t kept = replay_comparison;
  replay_comparison = 0;
  EXPECT_EQ(release(300).size(), 3u);
  replay_comparison = kept;
  EXPECT_TRUE(get_network_manager()->desync_reports.empty());
}

TEST_F(ReplayDesync, RecordingReachesTheFileWithEveryRecord) {
  setup->check_record.tick.tick_number = 5;
  ASSERT_TRUE(replay_file.open(folder.wide("rec.rpy").c_str(), false));
  ASSERT_TRUE(check_file.open(folder.wide("rec.rpy.chk").c_str(), false));
  EXPECT_TRUE(replay_recording_is_open());
  auto tick = std::make_unique<GAME_TICK>();
  tick->milliseconds = 100;
  auto size_of = [&](const char* name) { return std::filesystem::file_size(folder.file(name)); };
  for (uint64_t i = 1; i <= 25; ++i) {
    record_tick(*tick);
    EXPECT_EQ(size_of("rec.rpy"), i * 13) << i;
    EXPECT_EQ(size_of("rec.rpy.chk"), i * GAME_CHECKSUMS_FILE_SIZE) << i;
  }
  replay_file.close();
  check_file.close();
  std::vector<uint8_t> bytes = folder.read("rec.rpy");
  ASSERT_EQ(bytes.size(), 25u * 13u);
  std::vector<uint8_t> first(bytes.begin(), bytes.begin() + 13);
  std::vector<uint8_t> expected = {5, 0, 0, 0, 0, 100, 0, 0, 0};
  push_u32(expected, setup->check_record.sum());
  EXPECT_EQ(first, expected);
}

}  // namespace
