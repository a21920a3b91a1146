// End-to-end tests of the peer-to-peer session: peers in one process on
// 127.0.0.1, each with its own endpoint, session, traffic thread and test
// game layer, driven by threads of their own as the game's main loops.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "zi_dudi/network/tests/session_fixture.h"

namespace {

constexpr uint32_t NEVER = 0xFFFFFFFFu;
constexpr uint32_t JOIN_LIMIT_MS = 20000;
constexpr uint32_t PLAY_LIMIT_MS = 60000;

std::vector<NETWORK_GAME_MESSAGE> messages_between(const NETWORK_TEST_GAME& game, uint32_t first,
                                                   uint32_t last) {
  std::vector<NETWORK_GAME_MESSAGE> result;
  for (const NETWORK_GAME_MESSAGE& message : game.messages) {
    if (message.tick >= first && message.tick <= last) result.push_back(message);
  }
  return result;
}

// A host playing on its own thread until target, and joiners joining it one
// after the other and then playing too.
struct TEST_SESSION {
  std::vector<std::unique_ptr<TEST_PEER>> peers;
  std::vector<std::thread> threads;
  std::atomic<uint32_t> target{NEVER};
  std::atomic<bool> stop{false};
  std::atomic<uint32_t> joined{0};
  std::atomic<uint32_t> finished{0};
  uint32_t join_results[16] = {};

  ~TEST_SESSION() {
    stop.store(true);
    for (std::thread& thread : threads) {
      if (thread.joinable()) thread.join();
    }
  }

  bool start_host(uint32_t queue_length = 8, std::function<void(TEST_PEER&)> each_pass = nullptr) {
    auto host = test_peer_open();
    if (!host || !host->session.host(16, 16, queue_length)) return false;
    host->first_tick.store(host->session.current());
    host->game.player_mask = 1;
    peers.push_back(std::move(host));
    TEST_PEER* peer = peers.back().get();
    threads.emplace_back([this, peer, each_pass] {
      if (test_peer_play(*peer, target, PLAY_LIMIT_MS, &stop, each_pass)) finished.fetch_add(1);
    });
    return true;
  }

  // Joins one more peer and then runs behaviour on its thread (by default it
  // plays until target); true once it joined.
  bool add_joiner(std::function<void(TEST_PEER&)> behaviour = nullptr) {
    auto joiner = test_peer_open();
    if (!joiner) return false;
    const NETWORK_ADDRESS host_address = peers[0]->address();
    peers.push_back(std::move(joiner));
    TEST_PEER* peer = peers.back().get();
    const uint32_t index = uint32_t(peers.size() - 1);
    const uint32_t before = joined.load();
    threads.emplace_back([this, peer, host_address, index, behaviour] {
      join_results[index] = test_peer_join(*peer, host_address, JOIN_LIMIT_MS);
      if (join_results[index] != P2PJR_JOINED) return;
      peer->game.player_mask = uint16_t(1u << peer->session.local());
      joined.fetch_add(1);
      if (behaviour) {
        behaviour(*peer);
      } else if (test_peer_play(*peer, target, PLAY_LIMIT_MS, &stop)) {
        finished.fetch_add(1);
      }
    });
    const auto start = std::chrono::steady_clock::now();
    while (joined.load() == before && test_elapsed_ms(start) < JOIN_LIMIT_MS + 1000) {
      sys_thread_sleep(5);
    }
    return joined.load() != before;
  }

  void wait_all() {
    for (std::thread& thread : threads) {
      if (thread.joinable()) thread.join();
    }
  }
};

}  // namespace

TEST(NetSession, HostAndTwoJoinersPlay500TicksInStepThroughLoss) {
  TEST_SESSION test;
  ASSERT_TRUE(test.start_host());
  ASSERT_TRUE(test.add_joiner()) << test.join_results[1];
  ASSERT_TRUE(test.add_joiner()) << test.join_results[2];
  const uint32_t first = test.peers[2]->first_tick.load();
  // Every datagram from here on is lost one time in ten, the same way on each run.
  for (uint32_t i = 0; i < 3; ++i) test.peers[i]->install_loss(0x5eed0000 + i, 10);
  test.target.store(first + 499);
  test.wait_all();
  ASSERT_EQ(test.finished.load(), 3u);

  const uint32_t last = first + 499;
  const auto host_messages = messages_between(test.peers[0]->game, first, last);
  ASSERT_EQ(host_messages.size(), 3u * 500u);
  // Each tick carries exactly one message per client, in client order.
  for (uint32_t i = 0; i < host_messages.size(); ++i) {
    const NETWORK_GAME_MESSAGE& message = host_messages[i];
    EXPECT_EQ(message.tick, first + i / 3);
    EXPECT_EQ(message.client, i % 3);
    EXPECT_EQ(message.value, test_value(message.client, message.tick));
  }
  for (uint32_t i = 1; i < 3; ++i) {
    EXPECT_EQ(messages_between(test.peers[i]->game, first, last), host_messages) << "peer " << i;
  }
  // The first joiner and the host also agree on the ticks before the second joined.
  const uint32_t joiner_first = test.peers[1]->first_tick.load();
  EXPECT_EQ(messages_between(test.peers[1]->game, joiner_first, last),
            messages_between(test.peers[0]->game, joiner_first, last));
  EXPECT_GT(test.peers[0]->loss.dropped.load() + test.peers[1]->loss.dropped.load(), 50u);
  // Every peer learnt of the others through the game's callbacks and join stream.
  EXPECT_EQ(test.peers[0]->game.added, (std::vector<uint32_t>{1, 2}));
  EXPECT_EQ(test.peers[1]->game.added, (std::vector<uint32_t>{2}));
  EXPECT_EQ(test.peers[0]->session.player_count(), 3u);
  EXPECT_EQ(test.peers[2]->session.player_count(), 3u);
}

namespace {

bool has_client_after(const NETWORK_TEST_GAME& game, uint32_t client, uint32_t tick) {
  return std::any_of(game.messages.begin(), game.messages.end(),
                     [&](const NETWORK_GAME_MESSAGE& m) { return m.client == client && m.tick > tick; });
}

bool wait_for(const std::function<bool()>& condition, uint32_t limit_ms) {
  const auto start = std::chrono::steady_clock::now();
  while (!condition()) {
    if (test_elapsed_ms(start) >= limit_ms) return false;
    sys_thread_sleep(2);
  }
  return true;
}

}  // namespace

TEST(NetSession, ClientLeavesThroughTheHandshakeAndLaterTicksStopWaitingForIt) {
  TEST_SESSION test;
  // The host's game serves the handshake from its tick loop: it plays on
  // until the handshake is over, however many ticks that takes, and 50 more.
  ASSERT_TRUE(test.start_host(8, [&](TEST_PEER& host) {
    if (test.target.load() == NEVER &&
        (!host.game.leavers_confirmed.empty() || !host.game.leavers_timed_out.empty())) {
      test.target.store(host.session.current() + 50);
    }
  }));
  ASSERT_TRUE(test.add_joiner());
  std::atomic<uint32_t> leave_at{NEVER};
  std::atomic<bool> left{false};
  ASSERT_TRUE(test.add_joiner([&](TEST_PEER& peer) {
    test_peer_play(peer, leave_at, PLAY_LIMIT_MS, &test.stop);
    // Asks to leave, plays on until its removal is played, then the handshake.
    // Its session stays open but sends no tick datagram any more.
    TEST_TICK_DRIVER driver;
    const auto start = std::chrono::steady_clock::now();
    while (test_elapsed_ms(start) < PLAY_LIMIT_MS && !test.stop.load()) {
      if (peer.session.leave_game()) {
        left.store(true);
        return;
      }
      if (!peer.session.is_removed()) driver.step(peer);
      sys_thread_sleep(1);
    }
  }));
  TEST_PEER& host = *test.peers[0];
  TEST_PEER& stays = *test.peers[1];
  TEST_PEER& leaver = *test.peers[2];
  const uint32_t first = leaver.first_tick.load();
  leave_at.store(first + 40);
  test.wait_all();
  EXPECT_EQ(test.finished.load(), 2u);
  EXPECT_TRUE(left.load());
  EXPECT_FALSE(leaver.session.is_joined());
  EXPECT_FALSE(leaver.session.is_in_game());
  ASSERT_EQ(host.game.removed, (std::vector<uint32_t>{2}));
  ASSERT_EQ(stays.game.removed, (std::vector<uint32_t>{2}));
  EXPECT_EQ(host.game.leavers_confirmed, (std::vector<uint32_t>{2}));
  EXPECT_TRUE(host.game.leavers_timed_out.empty());
  const uint32_t removed_at = host.game.removed_at[0];
  EXPECT_EQ(stays.game.removed_at[0], removed_at);
  EXPECT_GT(removed_at, first + 40);
  // Both remaining peers played the same ticks, the leaver's messages up to
  // its removal and none after it.
  const uint32_t last = test.target.load();
  EXPECT_EQ(messages_between(host.game, first, last), messages_between(stays.game, first, last));
  EXPECT_FALSE(has_client_after(host.game, 2, removed_at));
  EXPECT_EQ(messages_between(host.game, first, removed_at).size(), 3u * (removed_at - first + 1));
  EXPECT_EQ(host.session.player_count(), 2u);
  EXPECT_EQ(host.session.active(), 3u);
}

TEST(NetSession, HostGivesUpOnALeaverOnlyWhenItsTicksAndItsTimeRanOut) {
  UNIT_HOST host;
  ASSERT_TRUE(host.start(1));  // a countdown of 16 ticks
  const NETWORK_ADDRESS client_1 = loopback(40001);
  host.add_client(1, client_1);
  NETWORK_SESSION& session = host.session();
  DATAGRAM request(session.game(), 0, 1);
  request.u8(NWM_LEAVE_REQUEST);
  host.receive(request.end(), client_1);
  session.pump();
  ASSERT_EQ(session.client_leaving.load(), 1u);
  // Client 1 sends its ticks until its removal is played; the host's own
  // acknowledgement, played a tick later, starts the countdown.
  const auto start = std::chrono::steady_clock::now();
  for (uint32_t pass = 0; pass < 50 && session.leave_countdown == 0; ++pass) {
    session.enqueue_tick(0);
    if (session.active() >> 1 & 1) host.receive_tick(1, session.current(), client_1);
    session.complete_tick(0);
  }
  ASSERT_NE(session.leave_countdown, 0u);
  ASSERT_EQ(session.active(), 1u);
  // A host playing alone runs through far more than 16 ticks at once; the
  // leaver, which nobody ever connects for here, is still waited for.
  for (uint32_t pass = 0; pass < 500; ++pass) {
    session.enqueue_tick(0);
    session.complete_tick(0);
  }
  EXPECT_TRUE(session.client_leaving.load() == 1u || test_elapsed_ms(start) >= NETWORK_LEAVE_WAIT_MS);
  // It is given up once the wait is over too.
  ASSERT_TRUE(wait_for(
      [&] {
        session.enqueue_tick(0);
        session.complete_tick(0);
        return !host.peer->game.leavers_timed_out.empty();
      },
      NETWORK_LEAVE_WAIT_MS + 10000));
  EXPECT_GE(test_elapsed_ms(start) + 1, NETWORK_LEAVE_WAIT_MS);
  EXPECT_EQ(host.peer->game.leavers_timed_out, (std::vector<uint32_t>{1}));
  EXPECT_EQ(session.client_leaving.load(), NETWORK_NO_CLIENT);
  EXPECT_EQ(session.leave_countdown, 0u);
}

TEST(NetSession, SilentClientIsDroppedByConsensus) {
  TEST_SESSION test;
  std::atomic<uint32_t> drop_rounds{0};
  // The host's game starts dropping a client it has not heard from for a
  // second, and goes on every pass until the client is gone.
  bool dropping = false;
  ASSERT_TRUE(test.start_host(4, [&](TEST_PEER& host) {
    if (dropping || ((host.session.active() >> 2 & 1) && host.session.time_since_client(2, true) > 1000)) {
      drop_rounds.fetch_add(1);
      dropping = !host.session.drop_client(2);
    }
    // The game plays on until the host gave up on the leave handshake too.
    if (!host.game.leavers_timed_out.empty() && test.target.load() == NEVER) {
      test.target.store(host.session.current() + 20);
    }
  }));
  ASSERT_TRUE(test.add_joiner());
  std::atomic<uint32_t> silent_at{NEVER};
  ASSERT_TRUE(test.add_joiner([&](TEST_PEER& peer) {
    test_peer_play(peer, silent_at, PLAY_LIMIT_MS, &test.stop);
    peer.session.close_peer_to_peer();  // not a datagram more, not even an answer
  }));
  TEST_PEER& host = *test.peers[0];
  TEST_PEER& other = *test.peers[1];
  const uint32_t first = test.peers[2]->first_tick.load();
  silent_at.store(first + 30);
  test.wait_all();
  EXPECT_EQ(test.finished.load(), 2u);
  EXPECT_GT(drop_rounds.load(), 0u);
  ASSERT_EQ(host.game.removed, (std::vector<uint32_t>{2}));
  ASSERT_EQ(other.game.removed, (std::vector<uint32_t>{2}));
  const uint32_t removed_at = host.game.removed_at[0];
  EXPECT_EQ(other.game.removed_at[0], removed_at);
  const uint32_t last = test.target.load();
  EXPECT_EQ(messages_between(host.game, first, last), messages_between(other.game, first, last));
  EXPECT_FALSE(has_client_after(host.game, 2, removed_at));
  // Nobody answered the leave handshake: the host gave up on it in the end.
  EXPECT_EQ(host.game.leavers_timed_out, (std::vector<uint32_t>{2}));
  EXPECT_TRUE(host.session.drop_client(2));
  EXPECT_EQ(host.session.client_leaving.load(), NETWORK_NO_CLIENT);
}

namespace {

// The old host's side of a handover (not part of the program): waits for the
// new host's stream, checks what it says and sends the host's tables.
struct OLD_HOST_SIDE {
  uint8_t max_clients = 5;
  uint8_t max_controllers = 3;
  uint16_t mask = 3;

  bool run(UDP_STREAM& stream, const NETWORK_ADDRESS& expected, bool* echoed) {
    if (!wait_for([&] { return stream.is_open(); }, 5000)) return false;
    uint8_t message = 0;
    uint32_t ip = 0;
    uint16_t port = 0;
    if (stream.receive(&message, 1, 2500) != 1 || message != NWM_I_CAN_HOST) return false;
    stream.read_u32(&ip);
    stream.read_u16(&port);
    if (stream.has_error() || ip != expected.get_ip() || port != expected.get_port()) return false;
    const uint8_t head[3] = {NWM_HOST_THIS, max_clients, max_controllers};
    stream.send(head, 3, 2500);
    for (uint32_t logical = 0; logical < 16; ++logical) {
      // Logical controller 0 is held by client 1 (physical 2, value 7).
      const uint8_t slot[8] = {uint8_t(logical == 0 ? 1 : 16), 0, 0, 0, uint8_t(logical == 0 ? 7 : 0),
                               uint8_t(logical == 0 ? 2 : 16), 0, 0};
      stream.send(slot, 8, 2500);
    }
    stream.write_u16(mask);
    const uint8_t confirmation = 1;
    stream.send(&confirmation, 1, 2500);
    uint8_t echo = 0;
    *echoed = stream.receive(&echo, 1, 1500) == 1 && echo == 1;
    return true;
  }
};

void send_handover(TEST_PEER& from, TEST_PEER& to, const NETWORK_ADDRESS& hosts_client_address) {
  NETWORK_PACKET packet;
  packet.init(from.session.game(), 0, from.session.local(), 0);
  packet.write_u8(NWM_HOST_HANDOVER);
  packet.write_address(hosts_client_address);
  packet.write_u8(NWM_END);
  from.endpoint.send_to(packet, to.address(), packet.size);
}

}  // namespace

TEST(NetSession, JoinedPeerTakesOverAsHostOnlyWithTablesInRange) {
  TEST_SESSION test;
  ASSERT_TRUE(test.start_host());
  ASSERT_TRUE(test.add_joiner());
  TEST_PEER& old_host = *test.peers[0];
  TEST_PEER& joiner = *test.peers[1];
  ASSERT_TRUE(wait_for([&] { return joiner.session.current() > joiner.first_tick.load() + 5; }, 10000));
  NETWORK_ADDRESS hosts_client_address;
  hosts_client_address.set(network_ipv4(127, 0, 0, 1), 4321);

  // A table naming 17 clients is refused: the joiner stays a joiner.
  UDP_STREAM old_side(old_host.endpoint);
  old_side.accept_deffered();
  send_handover(old_host, joiner, hosts_client_address);
  OLD_HOST_SIDE bad;
  bad.max_clients = 17;
  bool echoed = true;
  ASSERT_TRUE(bad.run(old_side, hosts_client_address, &echoed));
  EXPECT_FALSE(echoed);
  EXPECT_FALSE(joiner.session.is_hosting());
  EXPECT_TRUE(joiner.session.is_joined());

  old_side.accept_deffered();
  send_handover(old_host, joiner, hosts_client_address);
  OLD_HOST_SIDE good;
  ASSERT_TRUE(good.run(old_side, hosts_client_address, &echoed));
  EXPECT_TRUE(echoed);
  ASSERT_TRUE(wait_for([&] { return joiner.session.is_hosting(); }, 5000));
  EXPECT_FALSE(joiner.session.is_joined());
  EXPECT_EQ(joiner.session.game_host_number(), joiner.session.local());
  EXPECT_EQ(joiner.session.max_clients.load(), 5u);
  EXPECT_EQ(joiner.session.controller(0).client, 1u);
  EXPECT_EQ(joiner.session.controller(0).value, 7u);
  EXPECT_EQ(joiner.session.controller(0).physical, 2u);
  EXPECT_EQ(joiner.session.controller(1).client, NETWORK_NO_CLIENT);
  test.stop.store(true);
}

TEST(NetSession, JoinRecordWithNumbersOutOfRangeIsRefused) {
  auto joiner = test_peer_open();
  auto fake_host = test_peer_open();  // its traffic thread serves the stream below
  ASSERT_TRUE(joiner && fake_host);
  std::atomic<bool> done{false};
  std::atomic<uint32_t> result{0};
  std::thread joining([&] {
    const auto start = std::chrono::steady_clock::now();
    while (!done.load() && test_elapsed_ms(start) < 15000) {
      const uint32_t step = joiner->session.join(fake_host->address());
      if (step >= P2PJR_CONNECTED_NO_DATA_YET) {
        result.store(step);
        return;
      }
      sys_thread_sleep(5);
    }
  });
  UDP_STREAM stream(fake_host->endpoint);
  stream.begin_connect(joiner->address());
  const bool opened = wait_for(
      [&] {
        if (stream.get_status() == UDP_STREAM_STATUS_CONNECT) stream.send_header(UDP_STREAM_STATUS_CONNECT);
        return stream.is_open();
      },
      5000);
  uint8_t message = 0;
  if (opened) {
    const uint8_t invite = NWM_YOU_CAN_JOIN;
    stream.send(&invite, 1, 2500);
    stream.write_u32(fake_host->address().get_ip());
    stream.write_u16(fake_host->address().get_port());
    stream.receive(&message, 1, 2500);
    NETWORK_JOIN_RECORD record;
    record.first_tick = 10;
    record.client_ip[0] = fake_host->address().get_ip();
    record.client_port[0] = fake_host->address().get_port();
    record.active_mask = 1;
    record.max_clients = 16;
    record.queue_length = 4;
    record.joiner_client = 16;  // no such client number
    record.players = 1;
    record.game = 9;
    std::snprintf(record.game_id, sizeof(record.game_id), "%s", fake_host->session.game_id);
    uint8_t bytes[NETWORK_JOIN_RECORD::SIZE];
    record.write(bytes);
    stream.send(bytes, sizeof(bytes), 2500);
    stream.flush();
  }
  joining.join();
  done.store(true);
  ASSERT_TRUE(opened);
  EXPECT_EQ(message, NWM_I_WILL_JOIN);
  EXPECT_EQ(result.load(), uint32_t(P2PJR_CONNECTION_LOST_DURING_JOIN_DATA_EXCHANGE));
  EXPECT_FALSE(joiner->session.is_joined());
  EXPECT_FALSE(joiner->session.is_in_game());
  EXPECT_NE(joiner->log_copy().find("dropped join record"), std::string::npos) << joiner->log_copy();
}

TEST(NetSession, HostingAndJoiningRefuseWhatTheSessionCannotTake) {
  auto peer = test_peer_open(false);
  ASSERT_TRUE(peer);
  NETWORK_SESSION& session = peer->session;
  EXPECT_FALSE(session.host(17, 16, 8));
  EXPECT_FALSE(session.host(16, 17, 8));
  EXPECT_FALSE(session.host(16, 16, 9));
  EXPECT_FALSE(session.host(16, 16, 0));
  EXPECT_FALSE(session.host(0, 16, 8));
  ASSERT_TRUE(session.host(16, 16, 8));
  const uint8_t first_game = session.game();
  EXPECT_FALSE(session.host(16, 16, 8));
  EXPECT_EQ(session.join(peer->address()), uint32_t(P2PJR_ALREADY_JOINED));
  EXPECT_EQ(session.register_own_host(), uint32_t(std::strlen(session.game_id)) + 1);
  // Alone, the host leaves at once; a new session gets a new game number.
  EXPECT_TRUE(session.leave_game());
  EXPECT_FALSE(session.is_hosting());
  EXPECT_EQ(session.register_own_host(), 0u);
  ASSERT_TRUE(session.host(16, 16, 8));
  EXPECT_NE(session.game(), first_game);
  EXPECT_EQ(session.current(), 1u);
  EXPECT_EQ(session.game_host_number(), 0u);
}

TEST(NetSession, HostIgnoresJoinRequestsOfOtherGamesAndWhenFull) {
  struct CASE {
    const char* name;
    const char* game_id;  // null: the host's own
    uint32_t max_clients;
    bool taken;
  };
  const CASE cases[] = {
      {"another game", "Another game.2:", 16, false},
      {"session full", nullptr, 1, false},
      {"a welcome joiner", nullptr, 16, true},
  };
  for (const CASE& c : cases) {
    auto peer = test_peer_open(false);
    ASSERT_TRUE(peer && peer->session.host(c.max_clients, 0, 8));
    NETWORK_SESSION& session = peer->session;
    NETWORK_PACKET request;
    request.init(0, 0, 0, 0);
    request.write_u8(NWM_CAN_I_JOIN);
    request.write_string(c.game_id ? c.game_id : session.game_id);
    request.write_address(peer->address());
    request.write_u8(NWM_END);
    request.read_position = NETWORK_HEADER_SIZE;
    session.dispatch(request, loopback(40123));
    EXPECT_EQ(session.join_countdown != 0, c.taken) << c.name;
    if (session.host_join_stream)
      session.host_join_stream->reset(UDP_STREAM_STATUS_CLOSED, NETWORK_ADDRESS());
  }
}

TEST(NetSession, NextJoinerTakesTheLowestFreeClientNumber) {
  TEST_SESSION test;
  ASSERT_TRUE(test.start_host());
  // Clients 1 and 3 are taken (as far as joining goes).
  NETWORK_SESSION& host = test.peers[0]->session;
  host.active_mask.store(uint16_t(host.active() | 0x000A));
  ASSERT_TRUE(test.add_joiner([](TEST_PEER&) {}));
  EXPECT_EQ(test.peers[1]->session.local(), 2u);
  EXPECT_EQ(test.peers[1]->session.active(), 0x000Fu);
  EXPECT_EQ(test.peers[1]->session.game_host_number(), 0u);
  EXPECT_TRUE(test.peers[1]->session.client_address(0).equals(test.peers[0]->address()));
  // The join stream carried the game's own values both ways.
  EXPECT_EQ(test.peers[0]->game.join_values_received.size(), 2u);
  EXPECT_EQ(test.peers[1]->game.join_values_received.size(), 3u);
  test.stop.store(true);
}
