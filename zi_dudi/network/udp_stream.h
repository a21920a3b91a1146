// UDP_STREAM: a small reliable, ordered byte stream between two endpoints,
// carried in datagrams on an endpoint's one UDP socket. The session runs its
// join, leave and host-handover handshakes over it; the multiplayer layer
// exchanges its join data over the same stream (send, receive,
// read_available, flush and the u16 operators).
//
// Delivery: an 8-datagram send window of up to 255 payload bytes each,
// cumulative acknowledgements, retransmission of the oldest unacknowledged
// datagram whenever the peer is heard from (and every 100 ms while a sender
// waits for room), and a 256-byte receive ring (at most 255 bytes held).
// Incoming stream datagrams go through udp_stream_dispatch on the thread that
// receives for the endpoint (the traffic thread); the operations run on the
// main thread, never from inside a dispatch, and wait in steps of 100 ms
// (looking every 10 ms whether the wait is over).
//
// Fields, in order (atomics are shared with the dispatching thread; the
// others belong to the main thread):
//   next               - link of the endpoint's list of streams (newest first)
//   endpoint           - the endpoint whose socket the stream speaks on
//   peer               - other end: ip << 16 | port (program's numbering);
//                        0 = no peer yet. connected_to() unpacks it.
//   remote_id          - u16, the other end's stream id; 0 while unknown
//   error              - u8, sticky error flag of the u16 operators and
//                        write_u32/read_u32
//   status             - u32, UDP_STREAM_STATUS_* (128..133)
//   current            - the datagram being filled (header + up to 255 bytes);
//                        it is copied into the send window only when flushed,
//                        so filling it never touches a datagram still in flight
//   send_sequence      - u8, sequence number of the next data datagram to send
//   local_id           - u16, this stream's id on its endpoint, never 0
//   wait_timer         - u32 ms, last header sent while waiting for data
//   receive_sequence   - u8, next data sequence expected from the peer
//   receive_write      - u8, receive ring write index (dispatching thread)
//   receive_read       - u8, receive ring read index (main thread)
//   receive_ring       - 256 bytes
//   receive_dropped    - u8, a data datagram was dropped for want of room;
//                        the reader asks for it again once it made room
//   last_send_time     - u32 ms of the last datagram sent on the stream
//   closing_start      - u32 ms when the closing time was last counted down
//   closing_remaining  - u16 ms of closing left
//   acknowledged       - u8, oldest sequence not yet acknowledged by the peer
//   resetting          - u8, set while the main thread resets the stream;
//                        dispatch passes it by
//   send_window        - 8 packets; slot s holds the data datagram of
//                        sequence s modulo 8 while it is unacknowledged
//
// Stream header (first 8 bytes of every stream datagram):
//   0 u8 sender's send sequence (a data datagram: its own sequence)
//   1 u8 sender's receive sequence (acknowledges every datagram before it)
//   2 u8 0
//   3 u8 command: the sender's status; a data datagram carries OPEN (130)
//   4 u16 the receiver's stream id as the sender knows it (0 while unknown)
//   6 u16 the sender's stream id
// A data datagram has 1..255 payload bytes after the header; every other
// stream datagram is the header alone.
#pragma once

#include <atomic>
#include <cstdint>

#include "zi_dudi/network/net_address.h"
#include "zi_dudi/network/net_packet.h"
#include "zi_dudi/network/net_socket.h"

constexpr uint32_t UDP_STREAM_STATUS_ACCEPT = 128;   // waiting for a CONNECT (from the peer, or anyone with no peer)
constexpr uint32_t UDP_STREAM_STATUS_CONNECT = 129;  // CONNECT sent, waiting for ACCEPT
constexpr uint32_t UDP_STREAM_STATUS_OPEN = 130;     // connected; data flows
constexpr uint32_t UDP_STREAM_STATUS_CLOSE = 131;    // close requested
constexpr uint32_t UDP_STREAM_STATUS_CLOSING = 132;  // closing until the closing time runs out
constexpr uint32_t UDP_STREAM_STATUS_CLOSED = 133;   // closed

constexpr uint32_t UDP_STREAM_WINDOW = 8;            // data datagrams in flight
constexpr uint32_t UDP_STREAM_MAX_PAYLOAD = 255;     // bytes in one data datagram
constexpr uint32_t UDP_STREAM_RING_SIZE = 256;       // receive ring; 255 bytes usable
// Default time-out of an operation, milliseconds.
constexpr uint32_t stream_timeout = 2500;

struct UDP_STREAM {
  std::atomic<UDP_STREAM*> next{nullptr};
  NETWORK_ENDPOINT* endpoint;
  std::atomic<uint64_t> peer{0};
  std::atomic<uint16_t> remote_id{0};
  uint8_t error = 0;
  std::atomic<uint32_t> status{UDP_STREAM_STATUS_CLOSED};
  NETWORK_PACKET current;
  std::atomic<uint8_t> send_sequence{0};
  std::atomic<uint16_t> local_id{0};
  std::atomic<uint32_t> wait_timer{0};
  std::atomic<uint8_t> receive_sequence{0};
  std::atomic<uint8_t> receive_write{0};
  std::atomic<uint8_t> receive_read{0};
  uint8_t receive_ring[UDP_STREAM_RING_SIZE] = {};
  std::atomic<uint8_t> receive_dropped{0};
  std::atomic<uint32_t> last_send_time{0};
  std::atomic<uint32_t> closing_start{0};
  std::atomic<uint16_t> closing_remaining{0};
  std::atomic<uint8_t> acknowledged{0};
  std::atomic<uint8_t> resetting{0};
  NETWORK_PACKET send_window[UDP_STREAM_WINDOW];

  // Links the stream into the endpoint's list (the default endpoint when none
  // is given) and resets it CLOSED with no peer.
  UDP_STREAM();
  explicit UDP_STREAM(NETWORK_ENDPOINT& owner);
  // Closes (250 ms, 10 rounds), sets CLOSED and unlinks; returns only when
  // no dispatch can still reach the stream.
  ~UDP_STREAM();
  UDP_STREAM(const UDP_STREAM&) = delete;
  UDP_STREAM& operator=(const UDP_STREAM&) = delete;

  // CLOSED first; sequences, ring indexes, acknowledged and closing times 0;
  // a new local id; remote id 0; the peer; an empty current datagram; error
  // 0; then the given status.
  void reset(uint32_t new_status, const NETWORK_ADDRESS& new_peer);
  // When there is a peer and the stream is not CLOSED: flush, CLOSE, then up
  // to rounds rounds of: service the closing timer, stop when CLOSED, send a
  // header, sleep in 100 ms steps up to wait_ms while not CLOSED. Ends CLOSED
  // in any case. Returns false.
  bool close(uint32_t wait_ms, uint32_t rounds);
  // close (250, 10), then CONNECT to the address; the caller repeats the
  // CONNECT header (send_header) while polling.
  void begin_connect(const NETWORK_ADDRESS& address);
  // close, CONNECT to the address, then up to tries rounds of up to wait_ms
  // each (100 ms sleeps, a CONNECT header when 100 ms passed since the last
  // send): true once OPEN, false when CLOSED; after the rounds close, false.
  bool connect(const NETWORK_ADDRESS& address, uint32_t wait_ms, uint32_t tries);
  // close (250, 10), then ACCEPT with no peer: the next CONNECT from anyone.
  void accept_deffered();
  // Services the closing timer; true when CLOSED.
  bool is_closed();
  bool is_open() const { return status.load(std::memory_order_acquire) == UDP_STREAM_STATUS_OPEN; }
  uint32_t get_status() const { return status.load(std::memory_order_acquire); }
  NETWORK_ADDRESS connected_to() const;
  // Bytes waiting in the receive ring.
  uint32_t bytes_available() const;

  // When OPEN, the window has room and the current datagram holds payload:
  // completes its header, keeps it in the window, sends it and starts the
  // next. True when a datagram was sent.
  bool flush();
  // Appends n bytes (waiting up to wait_ms while the window is full); returns
  // the bytes taken. The last part may wait in the current datagram until the
  // next flush (read_available and receive flush first).
  uint32_t send(const void* data, uint32_t n, uint32_t wait_ms);
  // Takes between min and max bytes from the ring, waiting up to wait_ms for
  // min to arrive; 0 when fewer than min (or none) arrived in time. While it
  // waits, a header every 500 ms tells the peer what arrived (so it sends
  // again what was lost). A null buffer only waits: nothing is taken.
  uint32_t read_available(void* buffer, uint32_t min, uint32_t max, uint32_t wait_ms);
  // Reads until n bytes arrived, the stream closed or wait_ms passed; returns
  // the count.
  uint32_t receive(void* buffer, uint32_t n, uint32_t wait_ms);

  // The u16 operators: 2 bytes little-endian with stream_timeout; a short
  // count sets the sticky error flag. read_u16 does nothing (and writes 0)
  // once error is set.
  void write_u16(uint16_t value);
  void read_u16(uint16_t* value);
  UDP_STREAM& operator<<(uint16_t value) {
    write_u16(value);
    return *this;
  }
  UDP_STREAM& operator>>(uint16_t& value) {
    read_u16(&value);
    return *this;
  }
  // The same for 4 bytes (the u32 half of an address in the handshakes).
  void write_u32(uint32_t value);
  void read_u32(uint32_t* value);
  bool has_error() const { return error != 0; }
  void clear_error() { error = 0; }

  // Sends a header-only datagram with the current counters and the command.
  void send_header(uint32_t command);

  // Internal to the stream and its dispatcher.
  bool service_closing_timer();
  void send_header_to(uint32_t command, const NETWORK_ADDRESS& destination);
  void resend_oldest();
  void prepare_current();
};

// Handles one received stream datagram (size as received) from sender, on
// the thread that receives for the endpoint. Datagrams under 8 or over 263
// bytes, or with a command outside 128..133, are dropped unanswered (the log
// says why). Bytes after the header of anything but a data datagram are
// ignored, except the u16 a CLOSING header may carry (the peer's closing
// time left).
void udp_stream_dispatch(NETWORK_ENDPOINT& endpoint, NETWORK_PACKET& datagram,
                         const NETWORK_ADDRESS& sender);
// The same on the default endpoint.
void udp_stream_dispatch(NETWORK_PACKET& datagram, const NETWORK_ADDRESS& sender);
