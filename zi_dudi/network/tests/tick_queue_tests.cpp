// The tick queue one step at a time: a host in polling mode with made-up
// clients, datagrams handed in as if received, sends caught by a hook.
#include <gtest/gtest.h>

#include "zi_dudi/network/tests/session_fixture.h"

namespace {

const NETWORK_ADDRESS CLIENT_1 = loopback(40001);
const NETWORK_ADDRESS CLIENT_2 = loopback(40002);

uint32_t read_u32_at(const std::vector<uint8_t>& bytes, size_t at) {
  return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
         uint32_t(bytes[at + 3]) << 24;
}

// The resend requests of a captured control datagram, as (tick, client).
std::vector<std::pair<uint32_t, uint32_t>> requests_in(const SENT_DATAGRAM& sent) {
  std::vector<std::pair<uint32_t, uint32_t>> result;
  const std::vector<uint8_t>& b = sent.bytes;
  EXPECT_EQ(read_u32_at(b, 0), 0u) << "not a control datagram";
  size_t at = 8;
  while (at + 6 <= b.size() && b[at] == NWM_RESEND_REQUEST) {
    result.emplace_back(read_u32_at(b, at + 1), b[at + 5]);
    at += 6;
  }
  EXPECT_EQ(at + 1, b.size());
  EXPECT_EQ(b.back(), NWM_END);
  return result;
}

// Fills the outgoing datagram to exactly size bytes once NWM_END is added.
void fill_outgoing(NETWORK_SESSION& session, uint32_t size) {
  NETWORK_PACKET& packet = session.outgoing_packet();
  std::vector<uint8_t> filler(size - 1 - packet.size, 0x5A);
  packet.write_bytes(filler.data(), uint32_t(filler.size()));
}

}  // namespace

TEST(TickQueue, QueueLengthBoundsTheTicksEnqueuedAhead) {
  UNIT_HOST host;
  ASSERT_TRUE(host.start(4));
  host.advance_alone_to(10);
  EXPECT_EQ(host.session().enqueue_tick(0), 10u);
  EXPECT_EQ(host.session().enqueue_tick(0), 11u);
  EXPECT_EQ(host.session().enqueue_tick(0), 12u);
  EXPECT_EQ(host.session().enqueue_tick(0), 0u);
  EXPECT_EQ(host.session().enqueue_head(), 13u);
  EXPECT_EQ(host.session().complete_tick(0), 10u);
  EXPECT_EQ(host.session().enqueue_tick(0), 13u);
}

TEST(TickQueue, TakesEachWantedDatagramOnceAndNothingOutsideTheWindow) {
  UNIT_HOST host;
  ASSERT_TRUE(host.start());
  host.add_client(1, CLIENT_1);
  NETWORK_SESSION& session = host.session();
  const uint32_t tick = session.current();
  const uint32_t row = tick % TICK_QUEUE_ROWS;

  host.receive_tick(1, tick + 16, CLIENT_1);  // too far ahead
  EXPECT_EQ(session.queue.slot_key[row][1].load(), 0u);
  EXPECT_EQ(session.queue.waiting[row][1].load(), 1u);

  host.receive_tick(1, tick, CLIENT_1, 111);
  EXPECT_EQ(session.queue.waiting[row][1].load(), 0u);
  EXPECT_EQ(session.queue.received[row][1].load(), 1u);
  host.receive_tick(1, tick, CLIENT_1, 222);  // a second copy: not wanted any more

  network_game_write_value(session, test_value(0, tick));
  ASSERT_EQ(session.enqueue_tick(0), tick);
  ASSERT_TRUE(session.tick_ready());
  ASSERT_EQ(session.complete_tick(0), tick);
  host.receive_tick(1, tick, CLIENT_1, 333);  // already played
  ASSERT_EQ(host.peer->game.messages.size(), 2u);
  EXPECT_EQ(host.peer->game.messages[0], (NETWORK_GAME_MESSAGE{tick, 0, test_value(0, tick)}));
  EXPECT_EQ(host.peer->game.messages[1], (NETWORK_GAME_MESSAGE{tick, 1, 111}));
  // The row waits for tick + 16 now.
  EXPECT_EQ(session.queue.waiting[row][1].load(), 1u);
  EXPECT_EQ(session.queue.received[row][1].load(), 0u);
}

TEST(TickQueue, AsksForTheMissingTickAndForHoles) {
  struct CASE {
    const char* name;
    std::vector<uint32_t> held;  // ticks of client 2 that arrived, from 20 on
    std::vector<std::pair<uint32_t, uint32_t>> requested;
    uint32_t completed;
  };
  const CASE cases[] = {
      {"current tick missing, later ones there", {21, 22}, {{20, 2}}, 0},
      {"current tick missing, a gap after it", {23}, {{20, 2}, {21, 2}, {22, 2}}, 0},
      {"current tick missing, nothing later", {}, {{20, 2}}, 0},
      {"current tick there, a hole before a later one", {20, 21, 23}, {{22, 2}}, 20},
      {"current tick there, no later one", {20}, {}, 20},
  };
  for (const CASE& c : cases) {
    UNIT_HOST host;
    ASSERT_TRUE(host.start());
    host.advance_alone_to(20);
    host.add_client(2, CLIENT_2);
    for (uint32_t tick : c.held) host.receive_tick(2, tick, CLIENT_2);
    ASSERT_EQ(host.session().enqueue_tick(0), 20u);
    host.capture.take();
    EXPECT_EQ(host.session().complete_tick(0), c.completed) << c.name;
    const std::vector<SENT_DATAGRAM> sent = host.capture.take();
    if (c.requested.empty()) {
      EXPECT_TRUE(sent.empty()) << c.name;
      continue;
    }
    ASSERT_EQ(sent.size(), 1u) << c.name;
    EXPECT_TRUE(sent[0].to.equals(CLIENT_2)) << c.name;
    EXPECT_EQ(requests_in(sent[0]), c.requested) << c.name;
  }
}

TEST(TickQueue, EmbedsEarlierOwnTicksWhileTheContainerStaysSmall) {
  UNIT_HOST host;
  ASSERT_TRUE(host.start());
  host.advance_alone_to(5);
  host.add_client(1, CLIENT_1);
  NETWORK_SESSION& session = host.session();
  for (uint32_t tick = 5; tick <= 7; ++tick) {
    fill_outgoing(session, 60);
    ASSERT_EQ(session.enqueue_tick(4), tick);
  }
  host.capture.take();

  // 100 bytes: the new datagram, then ticks 7 and 6; tick 5 would pass 256 bytes.
  fill_outgoing(session, 100);
  ASSERT_EQ(session.enqueue_tick(4), 8u);
  std::vector<SENT_DATAGRAM> sent = host.capture.take();
  ASSERT_EQ(sent.size(), 1u);
  const std::vector<uint8_t>& b = sent[0].bytes;
  EXPECT_TRUE(sent[0].to.equals(CLIENT_1));
  EXPECT_EQ(read_u32_at(b, 0), 0u);
  ASSERT_EQ(b.size(), 8u + 103u + 63u + 63u + 1u);
  const uint32_t expected_ticks[3] = {8, 7, 6};
  const uint32_t expected_sizes[3] = {100, 60, 60};
  size_t at = 8;
  for (uint32_t i = 0; i < 3; ++i) {
    ASSERT_EQ(b[at], NWM_EMBEDED_PACKET);
    const uint32_t n = uint32_t(b[at + 1] | b[at + 2] << 8);
    EXPECT_EQ(n, expected_sizes[i]);
    EXPECT_EQ(read_u32_at(b, at + 3), expected_ticks[i]);
    EXPECT_EQ(b[at + 3 + n - 1], NWM_END);
    at += 3 + n;
  }
  EXPECT_EQ(b[at], NWM_END);

  // 140 bytes: the tick datagram goes alone.
  fill_outgoing(session, 140);
  ASSERT_EQ(session.enqueue_tick(4), 9u);
  sent = host.capture.take();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].bytes.size(), 140u);
  EXPECT_EQ(read_u32_at(sent[0].bytes, 0), 9u);
  EXPECT_EQ(sent[0].bytes[7], 0x40) << "client 0, lead 4";
}

TEST(TickQueue, AnswersResendRequestsForOwnTicksAtMostOncePer100Ms) {
  UNIT_HOST host;
  ASSERT_TRUE(host.start());
  host.add_client(1, CLIENT_1);
  NETWORK_SESSION& session = host.session();
  const uint32_t tick = session.current();
  ASSERT_EQ(session.enqueue_tick(0), tick);
  host.capture.take();

  auto request = [&](uint32_t wanted_tick, uint8_t wanted_client) {
    DATAGRAM datagram(session.game(), 0, 1);
    datagram.u8(NWM_RESEND_REQUEST).u32(wanted_tick).u8(wanted_client);
    host.receive(datagram.end(), CLIENT_1);
  };
  request(tick, 0);
  std::vector<SENT_DATAGRAM> sent = host.capture.take();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_TRUE(sent[0].to.equals(CLIENT_1));
  EXPECT_EQ(read_u32_at(sent[0].bytes, 0), tick);
  uint32_t resent = 0, received = 0;
  session.packet_counters(&resent, &received);
  EXPECT_EQ(resent, 1u);

  request(tick, 0);      // again within 100 ms
  request(tick, 1);      // not ours to send
  request(tick + 1, 0);  // not enqueued yet
  EXPECT_TRUE(host.capture.take().empty());
}

TEST(TickQueue, ExpectedClientsAndStatisticsFollowTheWindow) {
  UNIT_HOST host;
  ASSERT_TRUE(host.start());
  host.advance_alone_to(30);
  host.add_client(3, CLIENT_2);
  NETWORK_SESSION& session = host.session();
  host.receive_tick(3, 31, CLIENT_2);
  uint8_t expected[16];
  session.expected_clients(expected, 31);
  EXPECT_EQ(expected[0], 1u);
  EXPECT_EQ(expected[3], 0u) << "arrived";
  session.expected_clients(expected, 29);
  for (uint8_t flag : expected) EXPECT_EQ(flag, 0u);
  session.expected_clients(expected, 40);
  EXPECT_EQ(expected[0], 1u);
  EXPECT_EQ(expected[3], 1u);
  EXPECT_EQ(expected[1], 0u);

  TICK_STATISTICS statistics;
  ASSERT_TRUE(session.tick_statistics(31, 3, &statistics));
  EXPECT_EQ(statistics.received, 1u);
  EXPECT_GT(statistics.received_bytes, 8u);
  EXPECT_FALSE(session.tick_statistics(31, 16, &statistics));
  EXPECT_FALSE(session.tick_statistics(14, 3, &statistics)) << "more than 15 behind";
  EXPECT_FALSE(session.tick_statistics(39, 3, &statistics)) << "more than 8 past the head";
}
