// Peers of a peer-to-peer session in one process, for the session tests and
// the tick benchmark: each peer has its own endpoint on 127.0.0.1 (a port the
// system chooses), its own session with a traffic thread, the test game
// layer, a seeded loss hook (off until installed) and a log capture.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "game/multiplayer/network_callbacks.h"
#include "platform/sys/sys_thread.h"
#include "zi_dudi/core/core_clock.h"
#include "zi_dudi/network/net_session.h"

struct TEST_PEER {
  NETWORK_ENDPOINT endpoint;
  NETWORK_SESSION session{endpoint};
  NETWORK_TEST_GAME game;
  NETWORK_SEND_LOSS loss;
  std::mutex log_mutex;
  std::string log_text;
  std::atomic<uint32_t> first_tick{0};  // first tick after hosting or joining
  uint32_t written_for = 0;             // head whose game message is in the outgoing datagram

  ~TEST_PEER() { session.close_peer_to_peer(); }

  NETWORK_ADDRESS address() const { return endpoint.local_address; }
  std::string log_copy() {
    std::lock_guard<std::mutex> lock(log_mutex);
    return log_text;
  }
  void install_loss(uint64_t seed, uint32_t percent) {
    loss.seed = seed;
    loss.percent = percent;
    endpoint.set_send_hook(network_send_loss_hook, &loss);
  }
};

inline void test_peer_capture(void* context, const char* text) {
  TEST_PEER* peer = static_cast<TEST_PEER*>(context);
  std::lock_guard<std::mutex> lock(peer->log_mutex);
  peer->log_text += text;
}

// A peer with its transport open on 127.0.0.1 (traffic thread unless polling).
inline std::unique_ptr<TEST_PEER> test_peer_open(bool threaded = true) {
  auto peer = std::make_unique<TEST_PEER>();
  peer->session.set_log_hooks(test_peer_capture, test_peer_capture, peer.get());
  if (!network_game_open(peer->session, peer->game, "Valdrec test", false, threaded, 0, 0,
                         NETWORK_IP_LOOPBACK)) {
    return nullptr;
  }
  return peer;
}

inline uint32_t test_elapsed_ms(std::chrono::steady_clock::time_point since) {
  return uint32_t(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - since)
          .count());
}

// Calls join until it answers P2PJR_JOINED or time runs out. The last result.
inline uint32_t test_peer_join(TEST_PEER& peer, const NETWORK_ADDRESS& host, uint32_t limit_ms) {
  const auto start = std::chrono::steady_clock::now();
  uint32_t result = P2PJR_UNKNOW_HOST;
  while (test_elapsed_ms(start) < limit_ms) {
    result = peer.session.join(host);
    if (result == P2PJR_JOINED) {
      peer.first_tick.store(peer.session.current(), std::memory_order_release);
      break;
    }
    sys_thread_sleep(5);
  }
  return result;
}

// The game message a client sends with a tick.
inline uint32_t test_value(uint32_t client, uint32_t tick) { return client << 24 | (tick & 0xFFFFFF); }

// One pass of a peer's main loop as the multiplayer layer runs it: pump,
// write this tick's message once, enqueue what the queue takes, complete the
// current tick when ready (and ask for what is missing at most every 10 ms).
struct TEST_TICK_DRIVER {
  std::chrono::steady_clock::time_point last_try = std::chrono::steady_clock::now();

  // True when it made progress.
  bool step(TEST_PEER& peer) {
    NETWORK_SESSION& session = peer.session;
    session.pump();
    bool progress = false;
    for (;;) {
      const uint32_t head = session.enqueue_head();
      if (peer.written_for != head) {
        network_game_write_value(session, test_value(session.local(), head));
        peer.written_for = head;
      }
      if (!session.enqueue_tick(4)) break;
      progress = true;
    }
    if (session.tick_ready()) {
      progress = session.complete_tick(0) != 0 || progress;
    } else if (test_elapsed_ms(last_try) >= 10) {
      last_try = std::chrono::steady_clock::now();
      progress = session.complete_tick(0) != 0 || progress;
    }
    return progress;
  }
};

// Plays ticks until the peer completed target (read again each pass) or time
// runs out; true when it got there. A peer alone in its session goes at about
// a tick a millisecond.
inline bool test_peer_play(TEST_PEER& peer, const std::atomic<uint32_t>& target, uint32_t limit_ms,
                           const std::atomic<bool>* stop = nullptr,
                           const std::function<void(TEST_PEER&)>& each_pass = nullptr) {
  TEST_TICK_DRIVER driver;
  const auto start = std::chrono::steady_clock::now();
  while (test_elapsed_ms(start) < limit_ms) {
    if (stop && stop->load(std::memory_order_acquire)) return false;
    if (peer.session.current() > target.load(std::memory_order_acquire)) return true;
    if (each_pass) each_pass(peer);
    const bool progress = driver.step(peer);
    const uint16_t mask = peer.session.active();
    if (!progress || (mask & (mask - 1)) == 0) sys_thread_sleep(1);
  }
  return false;
}
