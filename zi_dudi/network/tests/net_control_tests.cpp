// Control datagrams, the deferred queue, the dispatcher and what a session
// does with datagrams that say something they may not.
#include <gtest/gtest.h>

#include <cstring>

#include "zi_dudi/network/tests/session_fixture.h"

namespace {

const NETWORK_ADDRESS CLIENT_1 = loopback(40001);
const NETWORK_ADDRESS FOREIGN = loopback(40099);

std::vector<uint8_t> repeated(size_t n, uint8_t value) { return std::vector<uint8_t>(n, value); }

}  // namespace

TEST(DeferredQueue, KeepsEntriesInOrderAcrossTheWrapAndRefusesWhenFull) {
  DEFERRED_QUEUE queue;
  NETWORK_PACKET packet;
  NETWORK_PACKET out;
  NETWORK_ADDRESS sender;
  uint32_t written = 0;
  uint32_t read = 0;
  // Sizes that leave odd tails before the end of the ring.
  const uint16_t sizes[] = {9, 300, 512, 47, 130, 511, 13, 260};
  for (uint32_t round = 0; round < 40; ++round) {
    // Fill until refused, then take about half out.
    for (;;) {
      const uint16_t size = sizes[written % 8];
      packet.clear();
      for (uint16_t i = 0; i < size; ++i) packet.data[i] = uint8_t(written + i);
      packet.size = size;
      packet.read_position = uint16_t(size / 2);
      if (!queue.append(packet, loopback(uint16_t(1000 + written % 100)))) break;
      ++written;
    }
    ASSERT_FALSE(queue.empty());
    const uint32_t take = (written - read + 1) / 2;
    for (uint32_t i = 0; i < take; ++i, ++read) {
      ASSERT_TRUE(queue.peek(&out, &sender));
      queue.pop();
      const uint16_t size = sizes[read % 8];
      ASSERT_EQ(out.size, size) << "entry " << read;
      ASSERT_EQ(out.read_position, size / 2);
      ASSERT_EQ(sender.get_port(), 1000 + read % 100);
      for (uint16_t b = 0; b < size; ++b) ASSERT_EQ(out.data[b], uint8_t(read + b));
    }
  }
  EXPECT_GT(written, 100u);
  queue.drop_all();
  EXPECT_TRUE(queue.empty());
  EXPECT_FALSE(queue.peek(&out, &sender));
}

TEST(NetControl, PingIsAnsweredAtOnceAndTheJoinRequestAfterItWaitsForThePump) {
  UNIT_HOST host;
  ASSERT_TRUE(host.start());
  NETWORK_SESSION& session = host.session();
  DATAGRAM datagram(0, 0, 0);
  datagram.u8(NWM_PING).u32(1234).u8(NWM_CAN_I_JOIN).text(session.game_id);
  datagram.u32(host.peer->address().get_ip()).u16(host.peer->address().get_port());
  host.receive(datagram.end(), FOREIGN);
  std::vector<SENT_DATAGRAM> sent = host.capture.take();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_TRUE(sent[0].to.equals(FOREIGN));
  EXPECT_EQ(sent[0].bytes[8], NWM_PING_REPLY);
  EXPECT_FALSE(session.deferred.empty());
  EXPECT_EQ(session.join_countdown, 0u);
  session.pump();
  EXPECT_TRUE(session.deferred.empty());
  EXPECT_EQ(session.join_countdown, 4u) << "the host started the join handshake";
  EXPECT_TRUE(session.host_join_stream->connected_to().equals(FOREIGN));
  session.host_join_stream->reset(UDP_STREAM_STATUS_CLOSED, NETWORK_ADDRESS());  // nobody answers
}

TEST(NetControl, KnownHostListHoldsAtMost32Hosts) {
  UNIT_HOST host;
  ASSERT_TRUE(host.start());
  for (uint16_t port = 0; port < 40; ++port) {
    DATAGRAM datagram(0, 0, 0);
    datagram.u8(NWM_I_HOST).text("Other game.2:");
    host.receive(datagram.end(), loopback(uint16_t(41000 + port)));
  }
  KNOWN_HOST_ENTRY hosts[64];
  ASSERT_EQ(host.session().known_host_list(hosts, 64), 32u);
  EXPECT_TRUE(hosts[0].address.equals(host.peer->address())) << "this host first";
  EXPECT_TRUE(hosts[31].address.equals(loopback(41030)));
  EXPECT_STREQ(hosts[31].name, "Other game.2:");
}

TEST(NetControl, DroppingAClientNotInTheSessionIsDoneAtOnce) {
  UNIT_HOST host;
  ASSERT_TRUE(host.start());
  EXPECT_TRUE(host.session().drop_client(5));
  EXPECT_TRUE(host.session().drop_client(16));
  EXPECT_TRUE(host.session().drop_client(200));
  EXPECT_EQ(host.session().dropping_client.load(), NETWORK_NO_CLIENT);
}

// Datagrams that say what they may not are dropped whole from the point of
// the fault, change nothing, and the log says why.
TEST(NetControl, MalformedDatagramsAreDroppedWithoutHarmAndTheLogSaysWhy) {
  struct CASE {
    const char* name;
    std::function<NETWORK_PACKET&(DATAGRAM&)> build;  // on a control datagram of client 1
    bool tick_datagram;                               // else a control datagram
    NETWORK_ADDRESS sender;
    bool dropping_client_1;
    const char* why;
  };
  NETWORK_PACKET embedded_control;
  embedded_control.init(0, 0, 1, 0);
  embedded_control.write_u8(NWM_END);
  const std::vector<uint8_t> inner(embedded_control.data, embedded_control.data + 9);
  const CASE cases[] = {
      {"field past the end",
       [](DATAGRAM& d) -> NETWORK_PACKET& { return d.u8(18).u8(5).u8(0).u8(0).as_is(); }, false, CLIENT_1,
       false, "runs past the end"},
      {"over-long string",
       [](DATAGRAM& d) -> NETWORK_PACKET& {
         return d.u8(NWM_WHO_HOSTS).text(std::string(40, 'a').c_str()).as_is();
       },
       false, CLIENT_1, false, "longer than its buffer"},
      {"embedded length past the datagram",
       [](DATAGRAM& d) -> NETWORK_PACKET& { return d.u8(1).u16(600).raw(repeated(20, 7)).u8(0).as_is(); },
       false, CLIENT_1, false, "length is out of range"},
      {"embedded length below a header",
       [](DATAGRAM& d) -> NETWORK_PACKET& {
         return d.u8(1).u16(4).raw({1, 2, 3, 4}).u8(0).as_is();
       },
       false, CLIENT_1, false, "length is out of range"},
      {"embedded control datagram",
       [&](DATAGRAM& d) -> NETWORK_PACKET& { return d.u8(1).u16(9).raw(inner).u8(0).as_is(); }, false,
       CLIENT_1, false, "not a tick datagram"},
      {"resend request for client 16",
       [](DATAGRAM& d) -> NETWORK_PACKET& { return d.u8(18).u32(1).u8(16).end(); }, false, CLIENT_1, false,
       "resend request for client 16"},
      {"dropping request for client 200",
       [](DATAGRAM& d) -> NETWORK_PACKET& { return d.u8(19).u8(200).u32(1).end(); }, false, CLIENT_1, false,
       "dropping resend request for client 200"},
      {"dropping status for client 17",
       [](DATAGRAM& d) -> NETWORK_PACKET& { return d.u8(20).u8(17).u32(1).u32(1).end(); }, false, CLIENT_1,
       false, "dropping status for client 17"},
      {"dropping status from a foreign sender",
       [](DATAGRAM& d) -> NETWORK_PACKET& { return d.u8(20).u8(1).u32(5).u32(4).end(); }, false, FOREIGN,
       false, "not the client it names"},
      {"tick datagram from a foreign sender",
       [](DATAGRAM& d) -> NETWORK_PACKET& { return d.u8(NETWORK_GAME_VALUE).u32(5).end(); }, true, FOREIGN,
       false, "not the client it names"},
      {"tick datagram for a dropped client from outside",
       [](DATAGRAM& d) -> NETWORK_PACKET& { return d.end(); }, true, FOREIGN, true,
       "from outside the session"},
      {"removal in a control datagram",
       [](DATAGRAM& d) -> NETWORK_PACKET& { return d.u8(NWM_REMOVE_CLIENT + 1).end(); }, false, CLIENT_1,
       false, "not taken from a control datagram"},
      {"client added by a control datagram",
       [](DATAGRAM& d) -> NETWORK_PACKET& {
         return d.u8(NWM_ADD_CLIENT + 3).u8(1).u32(NETWORK_IP_LOOPBACK).u16(5).end();
       },
       false, CLIENT_1, false, "not taken from a control datagram"},
      {"truncated game message",
       [](DATAGRAM& d) -> NETWORK_PACKET& { return d.u8(NETWORK_GAME_VALUE).u8(1).u8(2).u8(0).as_is(); },
       false, CLIENT_1, false, "game message 153 could not be read"},
      {"join request with an over-long game id",
       [](DATAGRAM& d) -> NETWORK_PACKET& {
         return d.u8(NWM_CAN_I_JOIN).text(std::string(40, 'b').c_str()).as_is();
       },
       false, CLIENT_1, false, "longer than its buffer"},
      {"host entry naming the broadcast address",
       [](DATAGRAM& d) -> NETWORK_PACKET& {
         return d.u8(NWM_HOST_ENTRY).text("x").u32(NETWORK_IP_BROADCAST).u16(1000).end();
       },
       false, CLIENT_1, false, "names no usable address"},
  };
  for (const CASE& c : cases) {
    UNIT_HOST host;
    ASSERT_TRUE(host.start());
    host.add_client(1, CLIENT_1);
    NETWORK_SESSION& session = host.session();
    if (c.dropping_client_1) session.dropping_client.store(1);
    const uint32_t tick = session.current();
    DATAGRAM datagram(session.game(), c.tick_datagram ? tick : 0, 1);
    const uint32_t dropped_before = session.dropped_count();
    host.receive(c.build(datagram), c.sender);
    session.pump();
    EXPECT_GT(session.dropped_count(), dropped_before) << c.name;
    const std::string log = host.peer->log_copy();
    EXPECT_NE(log.find(c.why), std::string::npos) << c.name << ": " << log;
    // Nothing changed.
    EXPECT_EQ(session.active(), 3u) << c.name;
    EXPECT_EQ(session.player_count(), 2u) << c.name;
    EXPECT_EQ(session.queue.waiting[tick % 16][1].load(), 1u) << c.name;
    EXPECT_EQ(session.queue.received[tick % 16][1].load(), 0u) << c.name;
    EXPECT_EQ(session.client_leaving.load(), NETWORK_NO_CLIENT) << c.name;
    EXPECT_EQ(session.join_countdown, 0u) << c.name;
    EXPECT_TRUE(session.deferred.empty()) << c.name;
    EXPECT_TRUE(host.peer->game.messages.empty()) << c.name;
    for (const SENT_DATAGRAM& sent : host.capture.take()) {
      EXPECT_EQ(sent.to.get_ip(), NETWORK_IP_LOOPBACK) << c.name;
    }
  }
}

// Played tick datagrams that name clients they may not: the message and the
// rest of its datagram are dropped, the tick is still played.
TEST(NetControl, PlayedMessagesNamingClientsTheyMayNotAreRefused) {
  struct CASE {
    const char* name;
    std::vector<uint8_t> body;
  };
  const CASE cases[] = {
      {"direct path naming client 16", {NWM_DIRECT_PATH, 16, 0, 1, 0}},
      {"direct path reported for another client", {NWM_DIRECT_PATH, 0, 1, 3, 0}},
      {"a client added by a peer that is not the host", {NWM_ADD_CLIENT + 4, 1, 127, 0, 0, 1, 9, 9}},
      {"a controller given by a peer that is not the host", {NWM_ADD_CONTROLLER + 2, 1, 3}},
  };
  for (const CASE& c : cases) {
    UNIT_HOST host;
    ASSERT_TRUE(host.start());
    host.add_client(1, CLIENT_1);
    NETWORK_SESSION& session = host.session();
    const uint32_t tick = session.current();
    DATAGRAM datagram(session.game(), tick, 1);
    datagram.raw(c.body).u8(NETWORK_GAME_VALUE).u32(77);
    host.receive(datagram.end(), CLIENT_1);
    network_game_write_value(session, 1);
    ASSERT_EQ(session.enqueue_tick(0), tick);
    EXPECT_EQ(session.complete_tick(0), tick) << c.name;
    const std::string log = host.peer->log_copy();
    EXPECT_NE(log.find("names a client it may not"), std::string::npos) << c.name << ": " << log;
    EXPECT_EQ(session.active(), 3u) << c.name;
    EXPECT_EQ(session.controller(2).client, NETWORK_NO_CLIENT) << c.name;
    EXPECT_TRUE(session.relay[0][1].load() == 0) << c.name;
    // The host's own message was played, the rest of client 1's datagram was not.
    ASSERT_EQ(host.peer->game.messages.size(), 1u) << c.name;
    EXPECT_EQ(host.peer->game.messages[0].client, 0u) << c.name;
  }
}

TEST(NetControl, LeaveRequestIsTakenOnlyFromTheClientsOwnAddress) {
  UNIT_HOST host;
  ASSERT_TRUE(host.start());
  host.add_client(1, CLIENT_1);
  NETWORK_SESSION& session = host.session();
  DATAGRAM foreign(session.game(), 0, 1);
  foreign.u8(NWM_LEAVE_REQUEST);
  host.receive(foreign.end(), FOREIGN);
  session.pump();
  EXPECT_EQ(session.client_leaving.load(), NETWORK_NO_CLIENT);

  DATAGRAM own(session.game(), 0, 1);
  own.u8(NWM_LEAVE_REQUEST);
  host.receive(own.end(), CLIENT_1);
  session.pump();
  EXPECT_EQ(session.client_leaving.load(), 1u);
  EXPECT_EQ(session.ack_wait_mask.load(), 1u);
  // The removal goes out with the host's next tick.
  const NETWORK_PACKET& outgoing = session.outgoing_packet();
  EXPECT_EQ(outgoing.data[outgoing.size - 1], NWM_REMOVE_CLIENT + 1);
}
