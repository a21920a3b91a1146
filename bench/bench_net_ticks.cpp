// Lockstep ticks between two peers on loopback, no loss.
//
// A host and a joiner, each a session with its own endpoint on 127.0.0.1 and
// its own traffic thread, joined once (the host pumps on a thread of its own
// while the joiner joins). The benchmark thread then drives both main loops.
// Measured:
//   NetTickRoundTrip - one tick at a time: both peers enqueue it (one game
//                      message each, embedding as the game asks, 4) and wait
//                      until both can complete it. The time per iteration is
//                      the latency the transport adds to a tick: a datagram
//                      each way through the sockets and the traffic threads.
//   NetTicksPipelined - each peer enqueues as far as its queue (8 ticks)
//                      allows and completes what is ready: ticks per second.
#include <benchmark/benchmark.h>

#include <atomic>
#include <memory>
#include <thread>

#include "zi_dudi/network/tests/session_harness.h"

namespace {

struct BENCH_PAIR {
  std::unique_ptr<TEST_PEER> host;
  std::unique_ptr<TEST_PEER> joiner;

  bool open() {
    host = test_peer_open();
    joiner = test_peer_open();
    if (!host || !joiner || !host->session.host(2, 0, 8)) return false;
    std::atomic<bool> joined{false};
    std::thread pumping([&] {
      while (!joined.load()) {
        host->session.pump();
        sys_thread_sleep(1);
      }
    });
    const bool ok = test_peer_join(*joiner, host->address(), 20000) == P2PJR_JOINED;
    joined.store(true);
    pumping.join();
    if (!ok) return false;
    // The host plays on alone until the joiner's first tick.
    while (host->session.current() < joiner->session.current()) {
      host->session.enqueue_tick(4);
      host->session.complete_tick(0);
    }
    return host->session.current() == joiner->session.current();
  }

  void write(TEST_PEER& peer) {
    network_game_write_value(peer.session, test_value(peer.session.local(), peer.session.enqueue_head()));
  }
};

void NetTickRoundTrip(benchmark::State& state) {
  BENCH_PAIR pair;
  if (!pair.open()) {
    state.SkipWithError("could not join the two peers");
    return;
  }
  NETWORK_SESSION& host = pair.host->session;
  NETWORK_SESSION& joiner = pair.joiner->session;
  for (auto _ : state) {
    pair.write(*pair.host);
    pair.write(*pair.joiner);
    host.enqueue_tick(4);
    joiner.enqueue_tick(4);
    bool host_done = false;
    bool joiner_done = false;
    while (!host_done || !joiner_done) {
      if (!host_done && host.tick_ready()) host_done = host.complete_tick(0) != 0;
      if (!joiner_done && joiner.tick_ready()) joiner_done = joiner.complete_tick(0) != 0;
      if (!host_done || !joiner_done) std::this_thread::yield();
    }
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["ticks/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(NetTickRoundTrip)->UseRealTime()->Unit(benchmark::kMicrosecond);

void NetTicksPipelined(benchmark::State& state) {
  BENCH_PAIR pair;
  if (!pair.open()) {
    state.SkipWithError("could not join the two peers");
    return;
  }
  TEST_PEER* peers[2] = {pair.host.get(), pair.joiner.get()};
  uint32_t completed = 0;
  for (auto _ : state) {
    // One pass of both main loops; a pass that found nothing to do gives the
    // traffic threads the processor.
    const uint32_t before = completed;
    for (TEST_PEER* peer : peers) {
      NETWORK_SESSION& session = peer->session;
      for (;;) {
        if (peer->written_for != session.enqueue_head()) {
          pair.write(*peer);
          peer->written_for = session.enqueue_head();
        }
        if (!session.enqueue_tick(4)) break;
      }
      while (session.tick_ready()) {
        if (!session.complete_tick(0)) break;
        if (peer == peers[0]) ++completed;
      }
    }
    if (completed == before) std::this_thread::yield();
  }
  state.SetItemsProcessed(completed);
  state.counters["ticks/s"] = benchmark::Counter(double(completed), benchmark::Counter::kIsRate);
}
BENCHMARK(NetTicksPipelined)->UseRealTime()->MinTime(2.0)->Unit(benchmark::kMicrosecond);

}  // namespace
