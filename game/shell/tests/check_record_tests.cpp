#include "game/shell/check_record.h"

#include <gtest/gtest.h>

#include "game/multiplayer/lobby_packet_stream.h"
#include "game/shell/game_tick.h"
#include "game/shell/tests/byte_form_files.h"

namespace {

// Every field a different value: field n holds 0x01010101 * n + 0x10 (u16: n).
GAME_CHECKSUMS numbered_record() {
  GAME_CHECKSUMS r;
  uint32_t n = 1;
  auto next = [&n] { return 0x01010101u * n++ + 0x10; };
  r.data = {next(), next(), next(), next()};
  r.campaign_total = next();
  BATTLE_CHECKER& b = r.battle;
  b.battle_total = next();
  b.weather = next();
  b.calendar = next();
  b.battle_misc = next();
  b.battle_units = next();
  b.physical_grid = {next(), next(), next(), next(), 0xA1B2};
  b.rand = next();
  b.dead_people = next();
  b.projectiles = next();
  b.logging = next();
  b.buildings = next();
  b.battle_map = next();
  SOLDIER_CHECKER& s = b.soldiers;
  for (uint32_t* word : {&s.animation,
                         &s.physics,
                         &s.misc,
                         &s.action,
                         &s.fatigue,
                         &s.display_position,
                         &s.display_rotation,
                         &s.display_skeleton,
                         &s.display_x_gradient,
                         &s.display_z_gradient,
                         &s.display_ik,
                         &s.impact_response,
                         &s.impact_direction,
                         &s.impact_momentum,
                         &s.impact_move,
                         &s.loco_position_delta,
                         &s.loco_angle_delta,
                         &s.loco_position,
                         &s.loco_angle,
                         &s.loco_group_id,
                         &s.loco_state_id}) {
    *word = next();
  }
  for (uint32_t& word : s.state_words) word = next();
  s.soldier_count = next();
  r.tick = {next(), next()};
  r.network_stamp = {0x5A5A, next(), next(), next()};
  r.mask = next();
  return r;
}

// The file form as the record's layout table gives it.
std::vector<uint8_t> expected_form(const GAME_CHECKSUMS& r, bool packet) {
  std::vector<uint8_t> bytes;
  for (uint32_t word :
       {r.data.data_source, r.data.anim_data, r.data.unit_db_data, r.data.data_total, r.campaign_total,
        r.battle.battle_total, r.battle.weather, r.battle.calendar, r.battle.battle_misc,
        r.battle.battle_units, r.battle.physical_grid.height, r.battle.physical_grid.misc,
        r.battle.physical_grid.objects, r.battle.physical_grid.total_sum}) {
    push_u32(bytes, word);
  }
  bytes.insert(bytes.end(), {0xB2, 0xA1, 0, 0});  // total_objects and two zero bytes
  const SOLDIER_CHECKER& s = r.battle.soldiers;
  for (uint32_t word : {s.animation,
                        s.physics,
                        s.misc,
                        s.action,
                        s.fatigue,
                        s.display_position,
                        s.display_rotation,
                        s.display_skeleton,
                        s.display_x_gradient,
                        s.display_z_gradient,
                        s.display_ik,
                        s.impact_response,
                        s.impact_direction,
                        s.impact_momentum,
                        s.impact_move,
                        s.loco_position_delta,
                        s.loco_angle_delta,
                        s.loco_position,
                        s.loco_angle,
                        s.loco_group_id,
                        s.loco_state_id}) {
    push_u32(bytes, word);
  }
  for (uint32_t word : s.state_words) push_u32(bytes, word);
  push_u32(bytes, s.soldier_count);
  for (uint32_t word : {r.battle.rand, r.battle.dead_people, r.battle.projectiles, r.battle.logging}) {
    push_u32(bytes, word);
  }
  if (packet) {
    push_u32(bytes, r.battle.buildings);
    push_u32(bytes, r.battle.battle_map);
  }
  for (uint32_t word : {r.tick.tick_sum, r.tick.tick_number, r.mask}) push_u32(bytes, word);
  return bytes;
}

TEST(CheckRecord, FileFormIs264BytesInLayoutOrder) {
  BYTE_FORM_FILES files;
  GAME_CHECKSUMS record = numbered_record();
  std::vector<uint8_t> bytes = files.written([&](OUTPUT_FILE& file) { record.write(file); });
  ASSERT_EQ(bytes.size(), GAME_CHECKSUMS_FILE_SIZE);
  EXPECT_EQ(bytes, expected_form(record, false));
  // Spot checks against the table: data_source at 0, the grid's u16 at 56,
  // the soldiers from 60, rand at 236, mask at 260.
  EXPECT_EQ((std::vector<uint8_t>(bytes.begin(), bytes.begin() + 4)),
            (std::vector<uint8_t>{0x11, 0x01, 0x01, 0x01}));
  EXPECT_EQ(bytes[56], 0xB2);
  EXPECT_EQ(bytes[57], 0xA1);
  EXPECT_EQ(bytes[60], 0x10 + 21);   // the soldier checker's first word is field 21
  EXPECT_EQ(bytes[236], 0x10 + 15);  // rand is field 15
  EXPECT_EQ(bytes[260], 0x10 + 70);  // mask is field 70
}

TEST(CheckRecord, FileRoundTripKeepsAllButTheUncarriedFields) {
  BYTE_FORM_FILES files;
  GAME_CHECKSUMS record = numbered_record();
  std::vector<uint8_t> bytes = files.written([&](OUTPUT_FILE& file) { record.write(file); });
  GAME_CHECKSUMS read_back;
  read_back.battle.buildings = 7;  // the reader leaves uncarried fields as they were
  read_back.network_stamp.stamp_b = 9;
  INPUT_FILE input;
  ASSERT_TRUE(files.open(input, bytes));
  EXPECT_TRUE(read_check_file_record(input, read_back));
  GAME_CHECKSUMS expected = record;
  expected.battle.buildings = 7;
  expected.battle.battle_map = 0;
  expected.network_stamp = NETWORK_STAMP();
  expected.network_stamp.stamp_b = 9;
  EXPECT_EQ(read_back, expected);
  // The file has ended: no further record.
  EXPECT_FALSE(read_check_file_record(input, read_back));
}

TEST(CheckRecord, PacketFormCarriesAllSixWordsAndLosesOnlyTheStamp) {
  GAME_CHECKSUMS record = numbered_record();
  LOBBY_PACKET_STREAM packet;
  record.write_packet(packet);
  ASSERT_FALSE(packet.has_failed());
  ASSERT_EQ(packet.get_write_position(), GAME_CHECKSUMS_PACKET_SIZE);
  EXPECT_EQ(std::vector<uint8_t>(packet.data(), packet.data() + GAME_CHECKSUMS_PACKET_SIZE),
            expected_form(record, true));
  GAME_CHECKSUMS read_back;
  read_back.read_packet(packet);
  EXPECT_FALSE(packet.has_failed());
  GAME_CHECKSUMS expected = record;
  expected.network_stamp = NETWORK_STAMP();
  EXPECT_EQ(read_back, expected);

  // A packet cut short fails instead of reading past what was written.
  LOBBY_PACKET_STREAM short_packet;
  short_packet.assign(packet.data(), 100);
  GAME_CHECKSUMS partial;
  partial.read_packet(short_packet);
  EXPECT_TRUE(short_packet.has_failed());
}

TEST(CheckRecord, ACheckFileCutInsideARecordEndsBeforeIt) {
  BYTE_FORM_FILES files;
  GAME_CHECKSUMS record = numbered_record();
  std::vector<uint8_t> bytes = files.written([&](OUTPUT_FILE& file) {
    record.write(file);
    record.write(file);
  });
  bytes.resize(GAME_CHECKSUMS_FILE_SIZE + 100);
  INPUT_FILE input;
  ASSERT_TRUE(files.open(input, bytes));
  GAME_CHECKSUMS first, second;
  EXPECT_TRUE(read_check_file_record(input, first));
  second.mask = 42;
  EXPECT_FALSE(read_check_file_record(input, second));
  EXPECT_EQ(second.mask, 42u);  // untouched
}

// ---------------------------------------------------------------------------
// GAME_TICK.

TEST(GameTick, ByteFormOfEmptyAndCommandTicks) {
  BYTE_FORM_FILES files;
  GAME_TICK empty;
  empty.milliseconds = 100;
  EXPECT_EQ(files.written([&](OUTPUT_FILE& file) { EXPECT_TRUE(empty.write(file)); }),
            (std::vector<uint8_t>{0, 100, 0, 0, 0}));

  // Queues of 3 and 0 bytes: 1 + 4 + (4 + 3) + (4 + 0) = 16 bytes.
  GAME_TICK raw;
  INPUT_FILE input;
  ASSERT_TRUE(files.open(input, {2, 0, 0, 0, 0, 3, 0, 0, 0, 0xAA, 0xBB, 0xCC, 0, 0, 0, 0}));
  ASSERT_TRUE(raw.read(input));
  EXPECT_EQ(raw.queue_count, 2u);
  EXPECT_EQ(raw.queues[0].get_length(), 3u);
  EXPECT_EQ(files.written([&](OUTPUT_FILE& file) { raw.write(file); }).size(), 16u);

  // One command record: tag 0, set 2, length 6, then the command id 7 (tag 1).
  GAME_TICK tick;
  tick.queue_count = 2;
  tick.milliseconds = 100;
  ASSERT_TRUE(tick.queues[0].begin_command(2));
  ASSERT_TRUE(tick.queues[0].write_command_id(7));
  ASSERT_TRUE(tick.queues[0].end_command());
  std::vector<uint8_t> bytes = files.written([&](OUTPUT_FILE& file) { tick.write(file); });
  EXPECT_EQ(bytes, (std::vector<uint8_t>{2, 100, 0, 0, 0, 6, 0, 0, 0, 0, 2, 6, 0, 1, 7, 0, 0, 0, 0}));

  GAME_TICK read_back;
  read_back.queues[1].begin_command(3);  // a queue it fills is emptied first
  read_back.queues[1].end_command();
  INPUT_FILE again;
  ASSERT_TRUE(files.open(again, bytes));
  ASSERT_TRUE(read_back.read(again));
  EXPECT_EQ(read_back.queue_count, 2u);
  EXPECT_EQ(read_back.milliseconds, 100u);
  EXPECT_EQ(read_back.queues[0].checksum(), tick.queues[0].checksum());
  EXPECT_EQ(read_back.queues[1].get_length(), 0u);
}

TEST(GameTick, DamagedTicksFailAndLeaveAnEmptyTick) {
  BYTE_FORM_FILES files;
  std::vector<uint8_t> too_long = {1, 100, 0, 0, 0};
  push_u32(too_long, 2048);
  too_long.resize(too_long.size() + 2048, 0);
  const std::vector<uint8_t> cases[] = {
      {22, 100, 0, 0, 0},                   // more than 21 queues
      too_long,                             // a queue longer than its buffer
      {1, 100, 0, 0, 0, 5, 0, 0, 0, 1, 2},  // cut inside a queue
      {1, 100, 0},                          // cut inside the milliseconds
  };
  for (const auto& bytes : cases) {
    GAME_TICK tick;
    tick.queue_count = 3;
    tick.milliseconds = 100;
    INPUT_FILE input;
    ASSERT_TRUE(files.open(input, bytes));
    EXPECT_FALSE(tick.read(input));
    EXPECT_EQ(tick.queue_count, 0u);
    EXPECT_EQ(tick.milliseconds, 0u);
  }
}

TEST(GameTick, CopyTakesTheFilledQueuesAndIgnoresItself) {
  GAME_TICK from;
  from.queue_count = 1;
  from.milliseconds = 0;
  from.queues[0].begin_command(1);
  from.queues[0].write_int32(-5);
  from.queues[0].end_command();
  from.queues[1].begin_command(4);  // beyond queue_count: not copied
  from.queues[1].end_command();
  GAME_TICK to;
  to.copy(from);
  EXPECT_EQ(to.queue_count, 1u);
  EXPECT_EQ(to.milliseconds, 0u);
  EXPECT_EQ(to.queues[0].checksum(), from.queues[0].checksum());
  EXPECT_EQ(to.queues[1].get_length(), 0u);
  to.copy(to);
  EXPECT_EQ(to.queues[0].checksum(), from.queues[0].checksum());
}

}  // namespace
