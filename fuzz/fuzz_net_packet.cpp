// Fuzz target: datagrams from an unauthenticated peer, through the packet
// readers and the UDP stream's receive path.
//
// Input: a sequence of datagrams, each a u16 length (little-endian, taken
// modulo 513) and that many bytes (cut at the end of the input). Byte 0 of
// the input picks which of two senders every datagram comes from (bit i for
// datagram i, cycling). Every datagram is:
// - classified; a tick or control datagram has its body walked message by
//   message with the readers each type uses (strings into 32-byte buffers,
//   addresses, embedded datagrams one level deep), a known-host entry read
//   from it, and a join record read from its first 208 bytes;
// - a stream datagram goes to udp_stream_dispatch of an endpoint with no
//   socket (its send hook swallows every answer) holding three streams, one
//   accepting, one connecting to the first sender and one open with it;
//   after each datagram the streams' main-thread side reads what arrived and
//   writes a few bytes, without waiting.
// The streams are reset at the start of each input, so a run depends only
// on its input (and on the clock, for the closing timers).
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "zi_dudi/network/net_packet.h"
#include "zi_dudi/network/net_socket.h"
#include "zi_dudi/network/udp_stream.h"

namespace {

NETWORK_SEND_VERDICT swallow(void*, const uint8_t*, uint32_t, const NETWORK_ADDRESS&) {
  return NETWORK_SEND_DROP;
}

// Reads one message's payload as the transport and the session read it.
// False when the type is not the transport's (the game reads its own).
bool read_message(NETWORK_PACKET& packet, uint8_t type, uint32_t depth) {
  char text[NETWORK_GAME_ID_SIZE];
  uint8_t u8 = 0;
  uint32_t u32 = 0;
  NETWORK_ADDRESS address;
  switch (type) {
    case NWM_EMBEDED_PACKET: {
      NETWORK_PACKET inner;
      if (!packet.read_embedded_packet(&inner)) return true;
      if (depth == 0) {
        for (uint8_t inner_type = 1; inner.read_u8(&inner_type) && inner_type != NWM_END;) {
          if (!read_message(inner, inner_type, depth + 1)) break;
        }
      }
      return true;
    }
    case NWM_RESEND_REQUEST:
      packet.read_u32(&u32);
      packet.read_u8(&u8);
      return true;
    case NWM_DROPPING_RESEND_REQUEST:
      packet.read_u8(&u8);
      packet.read_u32(&u32);
      return true;
    case NWM_DROPPING_RESEND_STATUS:
      packet.read_u8(&u8);
      packet.read_u32(&u32);
      packet.read_u32(&u32);
      return true;
    case NWM_DIRECT_PATH:
    case NWM_DIRECT_PATH_CONFIRM:
      for (int i = 0; i < 4; ++i) packet.read_u8(&u8);
      return true;
    case NWM_PING:
    case NWM_PING_REPLY:
      packet.read_u32(&u32);
      return true;
    case NWM_CAN_I_BROADCAST:
    case NWM_OK_TO_BROADCAST:
    case NWM_LEAVE_REQUEST:
      return true;
    case NWM_WHO_HOSTS:
    case NWM_I_HOST:
    case NWM_LIST_HOSTS:
      packet.read_string(text);
      return true;
    case NWM_HOST_ENTRY: {
      KNOWN_HOST_ENTRY entry;
      entry.read(packet);
      return true;
    }
    case NWM_CAN_I_JOIN:
      packet.read_string(text);
      packet.read_address(&address);
      return true;
    case NWM_HOST_HANDOVER:
      packet.read_address(&address);
      return true;
    case NWM_REQUEST_CONTROLLER:
      packet.read_u8(&u8);
      return true;
    default:
      break;
  }
  if (type >= NWM_ADD_CLIENT && type < NWM_ADD_CLIENT + 16) {
    packet.read_u8(&u8);
    packet.read_address(&address);
    return true;
  }
  if (type >= NWM_REMOVE_CLIENT && type < NWM_ACK_REMOVE_CLIENT + 16) return true;
  if (type >= NWM_ADD_CONTROLLER && type < NWM_ADD_CONTROLLER + 16) {
    packet.read_u8(&u8);
    packet.read_u8(&u8);
    return true;
  }
  if (type >= NWM_REMOVE_CONTROLLER && type < NWM_REMOVE_CONTROLLER + 16) return true;
  if (type >= NWM_CONTROLLER_VALUE_REQUEST && type < NWM_CONTROLLER_VALUE + 16) {
    packet.read_u8(&u8);
    return true;
  }
  return false;
}

void read_tick_datagram(NETWORK_PACKET& packet) {
  (void)packet.get_tick();
  (void)packet.get_lag_mask();
  (void)packet.get_client();
  (void)packet.get_lead();
  packet.read_position = NETWORK_HEADER_SIZE;
  uint8_t type = 0;
  while (packet.read_position < packet.size && packet.read_u8(&type) && type != NWM_END) {
    if (!read_message(packet, type, 0)) break;
  }
  (void)packet.failure_text();

  packet.read_position = NETWORK_HEADER_SIZE;
  KNOWN_HOST_ENTRY entry;
  entry.read(packet);

  if (packet.size >= NETWORK_JOIN_RECORD::SIZE) {
    NETWORK_JOIN_RECORD record;
    record.read(packet.data);
  }
}

struct STREAM_RIG {
  NETWORK_ENDPOINT endpoint;
  UDP_STREAM accepting{endpoint};
  UDP_STREAM connecting{endpoint};
  UDP_STREAM open{endpoint};
  NETWORK_ADDRESS senders[2];

  STREAM_RIG() {
    endpoint.set_send_hook(swallow, nullptr);
    senders[0].set_bytes(127, 0, 0, 1, 5000);
    senders[1].set_bytes(127, 0, 0, 1, 6000);
  }
  void reset() {
    accepting.reset(UDP_STREAM_STATUS_ACCEPT, NETWORK_ADDRESS());
    connecting.reset(UDP_STREAM_STATUS_CONNECT, senders[0]);
    open.reset(UDP_STREAM_STATUS_OPEN, senders[0]);
    // Fixed ids, so that an input reaches the same stream in every run (the
    // seeds use them): 0x0101, 0x0202, 0x0303 here, 1 for the open peer.
    accepting.local_id.store(0x0101);
    connecting.local_id.store(0x0202);
    open.local_id.store(0x0303);
    open.remote_id.store(1);
  }
  void drive() {
    uint8_t buffer[UDP_STREAM_MAX_PAYLOAD];
    for (UDP_STREAM* stream : {&accepting, &connecting, &open}) {
      stream->read_available(buffer, 1, sizeof(buffer), 0);
      stream->is_closed();
      const uint8_t bytes[3] = {1, 2, 3};
      stream->send(bytes, 3, 0);
      stream->flush();
    }
  }
};

STREAM_RIG& rig() {
  static STREAM_RIG* instance = new STREAM_RIG();  // lives for the whole run
  return *instance;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  STREAM_RIG& streams = rig();
  streams.reset();
  uint8_t sender_bits = data[0];
  size_t at = 1;
  for (uint32_t index = 0; at + 2 <= size; ++index) {
    uint32_t length = uint32_t(data[at] | data[at + 1] << 8) % (NETWORK_PACKET_CAPACITY + 1);
    at += 2;
    if (length > size - at) length = uint32_t(size - at);
    NETWORK_PACKET packet;
    packet.clear();
    if (length) std::memcpy(packet.data, data + at, length);
    packet.size = uint16_t(length);
    at += length;

    const NETWORK_ADDRESS& sender = streams.senders[(sender_bits >> (index & 7)) & 1];
    switch (network_datagram_kind(packet)) {
      case NETWORK_DATAGRAM_TICK:
        read_tick_datagram(packet);
        break;
      case NETWORK_DATAGRAM_STREAM:
        packet.read_position = NETWORK_HEADER_SIZE;
        udp_stream_dispatch(streams.endpoint, packet, sender);
        streams.drive();
        break;
      default:
        break;
    }
  }
  return 0;
}
