// Fuzz target: arbitrary datagrams into the receive path of a session.
//
// A host session in polling mode (no traffic thread) on 127.0.0.1 with two
// made-up clients; every datagram it would send is dropped by a send hook, so
// nothing leaves the process whatever a datagram asks for. The input is a
// sequence of records, each:
//   u8  what   - bits 0-1 the sender: 0 client 1's address, 1 client 2's,
//                2 the host's own address, 3 an address outside the session;
//                bit 2 the host enqueues a tick afterwards, bit 3 it tries to
//                complete one, bit 4 it runs a round of dropping client 2,
//                bit 5 it drops every deferred entry
//   u16 length - bytes of the datagram that follow (cut to what is left and to 512)
//   the datagram
// Each record's datagram goes through NETWORK_SESSION::receive_datagram (as
// the traffic thread hands it over) and then network_pump's dispatcher. The
// handshakes that wait on a stream for seconds are kept out of reach: joins
// are refused and the leave countdown is cleared before each completion.
// Every input plays game number 7 from tick 1.
// A crash, undefined behaviour, a leak, a hang or a deferred queue that grows
// past its ring is a finding.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "game/multiplayer/network_callbacks.h"
#include "zi_dudi/network/net_session.h"

namespace {

constexpr uint8_t FUZZ_GAME = 7;

NETWORK_SEND_VERDICT drop_everything(void*, const uint8_t*, uint32_t, const NETWORK_ADDRESS&) {
  return NETWORK_SEND_DROP;
}

bool refuse_joiners(NETWORK_SESSION&, const NETWORK_ADDRESS&) { return false; }

void no_log(void*, const char*) {}

struct FUZZ_HOST {
  NETWORK_ENDPOINT endpoint;
  NETWORK_SESSION session{endpoint};
  NETWORK_TEST_GAME game;
  NETWORK_ADDRESS senders[4];

  FUZZ_HOST() {
    session.set_log_hooks(no_log, no_log, nullptr);
    if (!network_game_open(session, game, "Valdrec fuzz", false, false, 0, 0, NETWORK_IP_LOOPBACK)) {
      std::abort();
    }
    session.callbacks.may_join = refuse_joiners;
    endpoint.set_send_hook(drop_everything, nullptr);
    senders[0].set(NETWORK_IP_LOOPBACK, 40001);
    senders[1].set(NETWORK_IP_LOOPBACK, 40002);
    senders[2] = endpoint.local_address;
    senders[3].set(network_ipv4(10, 1, 2, 3), 40003);
  }

  // A fresh session: this host and clients 1 and 2 as after their joins.
  void restart() {
    session.abandon_session();
    session.drop_client(NETWORK_NO_CLIENT);
    if (!session.host(16, 16, 8)) std::abort();
    // Every input plays game 7, so that its datagrams can name the game.
    session.game_number.store(FUZZ_GAME);
    session.outgoing.init(FUZZ_GAME, 0, 0, 0);
    game.messages.clear();
    game.added.clear();
    game.removed.clear();
    game.removed_at.clear();
    for (uint32_t client = 1; client <= 2; ++client) {
      session.set_client_address(client, senders[client - 1]);
      session.active_mask.store(uint16_t(session.active() | 1u << client));
      session.send_directly[client].store(1);
      for (uint32_t row = 0; row < TICK_QUEUE_ROWS; ++row) session.queue.waiting[row][client].store(1);
    }
    session.players.store(3);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FUZZ_HOST* host = new FUZZ_HOST();
  host->restart();
  NETWORK_SESSION& session = host->session;
  size_t at = 0;
  while (at + 3 <= size) {
    const uint8_t what = data[at];
    size_t length = size_t(data[at + 1]) | size_t(data[at + 2]) << 8;
    at += 3;
    length = std::min(length, size - at);
    NETWORK_PACKET packet;
    packet.clear();
    const size_t taken = std::min<size_t>(length, NETWORK_PACKET_CAPACITY);
    std::memcpy(packet.data, data + at, taken);
    packet.size = uint16_t(taken);
    at += length;

    session.receive_datagram(packet, host->senders[what & 3]);
    session.pump();
    if (what & 4) {
      network_game_write_value(session, what);
      session.enqueue_tick(4);
    }
    if (what & 8) {
      session.leave_countdown = 0;
      session.complete_tick(0);
    }
    if (what & 16) session.drop_client(2);
    if (what & 32) session.deferred.drop_all();
    if (session.outgoing_packet().size > NETWORK_PACKET_CAPACITY) std::abort();
  }
  // Whatever is still deferred is dispatched once more, then dropped.
  session.pump();
  session.deferred.drop_all();
  return 0;
}
