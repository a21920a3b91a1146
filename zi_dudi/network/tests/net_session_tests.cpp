// End-to-end tests of the peer-to-peer session: peers in one process on
// 127.0.0.1, each with its own endpoint, session, traffic thread and test
// game layer, driven by threads of their own as the game's main loops.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "zi_dudi/network/tests/session_harness.h"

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

  bool start_host(uint32_t queue_length = 8) {
    auto host = test_peer_open();
    if (!host || !host->session.host(16, 16, queue_length)) return false;
    host->first_tick.store(host->session.current());
    host->game.player_mask = 1;
    peers.push_back(std::move(host));
    TEST_PEER* peer = peers.back().get();
    threads.emplace_back([this, peer] {
      if (test_peer_play(*peer, target, PLAY_LIMIT_MS, &stop)) finished.fetch_add(1);
    });
    return true;
  }

  // Joins one more peer and leaves it playing; true once it joined.
  bool add_joiner() {
    auto joiner = test_peer_open();
    if (!joiner) return false;
    const NETWORK_ADDRESS host_address = peers[0]->address();
    peers.push_back(std::move(joiner));
    TEST_PEER* peer = peers.back().get();
    const uint32_t index = uint32_t(peers.size() - 1);
    const uint32_t before = joined.load();
    threads.emplace_back([this, peer, host_address, index] {
      join_results[index] = test_peer_join(*peer, host_address, JOIN_LIMIT_MS);
      if (join_results[index] != P2PJR_JOINED) return;
      peer->game.player_mask = uint16_t(1u << peer->session.local());
      joined.fetch_add(1);
      if (test_peer_play(*peer, target, PLAY_LIMIT_MS, &stop)) finished.fetch_add(1);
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
  for (uint32_t i = 0; i < 3; ++i) printf("DIAG peer %u first %u current %u sent %u dropped %u msgs %zu log %zu\n", i, test.peers[i]->first_tick.load(), test.peers[i]->session.current(), test.peers[i]->loss.sent.load(), test.peers[i]->loss.dropped.load(), test.peers[i]->game.messages.size(), test.peers[i]->log_copy().size()); printf("%s\n", test.peers[1]->log_copy().c_str());
  EXPECT_GT(test.peers[0]->loss.dropped.load() + test.peers[1]->loss.dropped.load(), 50u);
  // Every peer learnt of the others through the game's callbacks and join stream.
  EXPECT_EQ(test.peers[0]->game.added, (std::vector<uint32_t>{1, 2}));
  EXPECT_EQ(test.peers[1]->game.added, (std::vector<uint32_t>{2}));
  EXPECT_EQ(test.peers[0]->session.player_count(), 3u);
  EXPECT_EQ(test.peers[2]->session.player_count(), 3u);
}
