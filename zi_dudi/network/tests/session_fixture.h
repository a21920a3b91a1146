// A host session in polling mode (no traffic thread) whose sends are caught
// by a hook instead of leaving the machine, with made-up clients at
// 127.0.0.1 addresses; datagrams are handed to it directly as if received.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "zi_dudi/network/tests/session_harness.h"

struct SENT_DATAGRAM {
  std::vector<uint8_t> bytes;
  NETWORK_ADDRESS to;
};

struct SEND_CAPTURE {
  std::mutex mutex;
  std::vector<SENT_DATAGRAM> sent;

  std::vector<SENT_DATAGRAM> take() {
    std::lock_guard<std::mutex> lock(mutex);
    std::vector<SENT_DATAGRAM> result;
    result.swap(sent);
    return result;
  }
};

inline NETWORK_SEND_VERDICT capture_send_hook(void* context, const uint8_t* data, uint32_t n,
                                              const NETWORK_ADDRESS& destination) {
  SEND_CAPTURE* capture = static_cast<SEND_CAPTURE*>(context);
  std::lock_guard<std::mutex> lock(capture->mutex);
  capture->sent.push_back({std::vector<uint8_t>(data, data + n), destination});
  return NETWORK_SEND_DROP;
}

// A datagram written field by field.
struct DATAGRAM {
  NETWORK_PACKET packet;

  DATAGRAM(uint8_t game, uint32_t tick, uint32_t client, uint32_t lead = 0) {
    packet.init(game, tick, client, lead);
  }
  DATAGRAM& u8(uint8_t value) {
    packet.write_u8(value);
    return *this;
  }
  DATAGRAM& u16(uint16_t value) {
    packet.write_u16(value);
    return *this;
  }
  DATAGRAM& u32(uint32_t value) {
    packet.write_u32(value);
    return *this;
  }
  DATAGRAM& text(const char* value) {
    packet.write_string(value);
    return *this;
  }
  DATAGRAM& raw(const std::vector<uint8_t>& bytes) {
    packet.write_bytes(bytes.data(), uint32_t(bytes.size()));
    return *this;
  }
  // The final NWM_END; the packet as it would be received.
  NETWORK_PACKET& end() {
    packet.write_u8(NWM_END);
    packet.read_position = 0;
    return packet;
  }
  NETWORK_PACKET& as_is() {
    packet.read_position = 0;
    return packet;
  }
};

inline NETWORK_ADDRESS loopback(uint16_t port) {
  NETWORK_ADDRESS address;
  address.set(NETWORK_IP_LOOPBACK, port);
  return address;
}

struct UNIT_HOST {
  SEND_CAPTURE capture;  // outlives the peer, whose closing still sends
  std::unique_ptr<TEST_PEER> peer;

  NETWORK_SESSION& session() { return peer->session; }

  // Hosting with queue_length; sends are captured from here on.
  bool start(uint32_t queue_length = 8) {
    peer = test_peer_open(false);
    if (!peer || !peer->session.host(16, 16, queue_length)) return false;
    peer->endpoint.set_send_hook(capture_send_hook, &capture);
    return true;
  }

  // Makes client a member at address as a completed join leaves it: active,
  // sent to directly, waited for in every row.
  void add_client(uint32_t client, const NETWORK_ADDRESS& address) {
    NETWORK_SESSION& s = session();
    s.set_client_address(client, address);
    s.active_mask.store(uint16_t(s.active() | 1u << client));
    s.send_directly[client].store(1);
    for (uint32_t row = 0; row < TICK_QUEUE_ROWS; ++row) s.queue.waiting[row][client].store(1);
    s.players.store(uint8_t(s.players.load() + 1));
  }

  // Completes ticks alone until current is tick (the host must be alone).
  void advance_alone_to(uint32_t tick) {
    while (session().current() < tick) {
      session().enqueue_tick(0);
      session().complete_tick(0);
    }
  }

  void receive(NETWORK_PACKET& packet, const NETWORK_ADDRESS& sender) {
    session().receive_datagram(packet, sender);
  }

  // A tick datagram of client for tick, carrying one game value.
  void receive_tick(uint32_t client, uint32_t tick, const NETWORK_ADDRESS& sender, uint32_t value = 0) {
    DATAGRAM datagram(session().game(), tick, client);
    datagram.u8(NETWORK_GAME_VALUE).u32(value ? value : test_value(client, tick));
    receive(datagram.end(), sender);
  }
};
