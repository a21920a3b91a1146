// UDP_STREAM operations and the dispatch of incoming stream datagrams (see
// udp_stream.h).
//
// Threads: the operations run on the main thread; udp_stream_dispatch runs on
// the thread that receives for the endpoint. Each side writes its own
// indexes: the main thread the send sequence, the current datagram, the send
// window slots it fills and the ring's read index; the dispatching thread the
// acknowledgement, the receive sequence and the ring's write index. The
// status, the closing times and the remote id are written by both, as the
// protocol's hand-offs require. A reset or an unlink first raises
// `resetting` and waits for any dispatch under way to end (NETWORK_ENDPOINT::
// wait_for_dispatch), so no dispatch ever sees a stream half reset or freed.
#include "zi_dudi/network/udp_stream.h"

#include "platform/sys/sys_thread.h"
#include "zi_dudi/core/core_clock.h"
#include "zi_dudi/core/core_log.h"
#include "zi_dudi/core/core_memory.h"

namespace {

constexpr uint32_t WAIT_STEP_MS = 100;           // step of every waiting operation
constexpr uint32_t POLL_MS = 10;                 // how often a wait looks whether it is over
constexpr uint32_t WAIT_HEADER_INTERVAL_MS = 500;  // read_available's "still waiting" header
constexpr uint16_t CLOSING_TIME_MS = 20000;       // closing time a CLOSE starts
constexpr uint32_t MAX_STREAM_DATAGRAM = NETWORK_HEADER_SIZE + UDP_STREAM_MAX_PAYLOAD;

// Process-wide counter of stream ids (0 at load; 0 itself is never used).
std::atomic<uint16_t> stream_id_counter{0};

uint64_t pack_peer(const NETWORK_ADDRESS& address) {
  if (address.is_none()) return 0;
  return uint64_t(address.ip) << 16 | address.port;
}

NETWORK_ADDRESS unpack_peer(uint64_t packed) {
  NETWORK_ADDRESS address;
  address.set(uint32_t(packed >> 16), uint16_t(packed));
  return address;
}

uint32_t now_ms() { return clock_milliseconds(); }

// One wait step: sleeps up to ms, looking every 10 ms whether done() holds,
// so that a waiting operation sees an answer at once instead of at the end
// of its 100 ms step. Returns true when done() held.
template <typename DONE>
bool sleep_step(uint32_t ms, DONE done) {
  for (uint32_t slept = 0; slept < ms; slept += POLL_MS) {
    if (done()) return true;
    sys_thread_sleep(ms - slept < POLL_MS ? ms - slept : POLL_MS);
  }
  return done();
}

void write_header(uint8_t* out, uint8_t sequence, uint8_t receive_sequence, uint8_t command,
                  uint16_t to_id, uint16_t from_id) {
  out[0] = sequence;
  out[1] = receive_sequence;
  out[2] = 0;
  out[3] = command;
  out[4] = uint8_t(to_id);
  out[5] = uint8_t(to_id >> 8);
  out[6] = uint8_t(from_id);
  out[7] = uint8_t(from_id >> 8);
}

// Counts down the closing time by what passed since closing_start; 0 when
// the result would be negative or beyond 16 bits.
uint16_t remaining_after(const UDP_STREAM& stream, uint32_t now) {
  int64_t remaining = int64_t(stream.closing_remaining.load(std::memory_order_acquire)) +
                      int64_t(stream.closing_start.load(std::memory_order_acquire)) - int64_t(now);
  if (remaining < 0 || remaining > 65535) return 0;
  return uint16_t(remaining);
}

}  // namespace

// --- Life --------------------------------------------------------------------

UDP_STREAM::UDP_STREAM() : UDP_STREAM(network_default_endpoint) {}

UDP_STREAM::UDP_STREAM(NETWORK_ENDPOINT& owner) : endpoint(&owner) {
  reset(UDP_STREAM_STATUS_CLOSED, NETWORK_ADDRESS());
  // Published only when complete: a dispatch that finds it sees it whole.
  next.store(endpoint->streams.load(std::memory_order_acquire), std::memory_order_relaxed);
  endpoint->streams.store(this, std::memory_order_release);
}

UDP_STREAM::~UDP_STREAM() {
  close(stream_timeout / 10, 10);
  status.store(UDP_STREAM_STATUS_CLOSED, std::memory_order_release);
  resetting.store(1, std::memory_order_seq_cst);
  std::atomic<UDP_STREAM*>* link = &endpoint->streams;
  for (UDP_STREAM* at = link->load(std::memory_order_acquire); at;
       at = link->load(std::memory_order_acquire)) {
    if (at == this) {
      link->store(next.load(std::memory_order_acquire), std::memory_order_release);
      break;
    }
    link = &at->next;
  }
  // A dispatch that was walking through this stream may still hold it.
  endpoint->wait_for_dispatch();
}

void UDP_STREAM::reset(uint32_t new_status, const NETWORK_ADDRESS& new_peer) {
  status.store(UDP_STREAM_STATUS_CLOSED, std::memory_order_seq_cst);
  resetting.store(1, std::memory_order_seq_cst);
  endpoint->wait_for_dispatch();

  send_sequence.store(0, std::memory_order_relaxed);
  receive_sequence.store(0, std::memory_order_relaxed);
  receive_write.store(0, std::memory_order_relaxed);
  receive_read.store(0, std::memory_order_relaxed);
  receive_dropped.store(0, std::memory_order_relaxed);
  acknowledged.store(0, std::memory_order_relaxed);
  closing_start.store(0, std::memory_order_relaxed);
  closing_remaining.store(0, std::memory_order_relaxed);

  // A new id, unique among the endpoint's streams (the list is only changed
  // on this thread, so walking it here is safe).
  uint16_t id = 0;
  for (uint32_t tries = 0; tries < 65536; ++tries) {
    id = uint16_t(stream_id_counter.fetch_add(1, std::memory_order_relaxed) + 1);
    if (id == 0) continue;
    bool used = false;
    for (UDP_STREAM* at = endpoint->streams.load(std::memory_order_acquire); at;
         at = at->next.load(std::memory_order_acquire)) {
      if (at != this && at->local_id.load(std::memory_order_relaxed) == id) used = true;
    }
    if (!used) break;
  }
  local_id.store(id, std::memory_order_relaxed);
  remote_id.store(0, std::memory_order_relaxed);
  peer.store(pack_peer(new_peer), std::memory_order_relaxed);
  prepare_current();
  error = 0;
  // As if the last header went out long ago, so the first wait sends one.
  uint32_t now = now_ms();
  last_send_time.store(now - 1000, std::memory_order_relaxed);
  wait_timer.store(now - 1000, std::memory_order_relaxed);

  resetting.store(0, std::memory_order_release);
  status.store(new_status, std::memory_order_release);
}

void UDP_STREAM::prepare_current() {
  current.clear();
  core_zero_memory(current.data, NETWORK_HEADER_SIZE);
  current.size = NETWORK_HEADER_SIZE;
}

NETWORK_ADDRESS UDP_STREAM::connected_to() const {
  return unpack_peer(peer.load(std::memory_order_acquire));
}

uint32_t UDP_STREAM::bytes_available() const {
  return uint8_t(receive_write.load(std::memory_order_acquire) -
                 receive_read.load(std::memory_order_acquire));
}

// --- Sending headers ---------------------------------------------------------

void UDP_STREAM::send_header_to(uint32_t command, const NETWORK_ADDRESS& destination) {
  uint8_t header[NETWORK_HEADER_SIZE];
  write_header(header, send_sequence.load(std::memory_order_acquire),
               receive_sequence.load(std::memory_order_acquire), uint8_t(command),
               remote_id.load(std::memory_order_acquire), local_id.load(std::memory_order_acquire));
  endpoint->send_bytes(header, NETWORK_HEADER_SIZE, destination);
  last_send_time.store(now_ms(), std::memory_order_release);
}

void UDP_STREAM::send_header(uint32_t command) {
  uint64_t packed = peer.load(std::memory_order_acquire);
  if (!packed) return;
  send_header_to(command, unpack_peer(packed));
}

void UDP_STREAM::resend_oldest() {
  uint8_t oldest = acknowledged.load(std::memory_order_acquire);
  if (oldest == send_sequence.load(std::memory_order_acquire)) return;
  uint64_t packed = peer.load(std::memory_order_acquire);
  if (!packed) return;
  const NETWORK_PACKET& datagram = send_window[oldest % UDP_STREAM_WINDOW];
  endpoint->send_to(datagram, unpack_peer(packed), datagram.size);
  last_send_time.store(now_ms(), std::memory_order_release);
}

// --- Closing -----------------------------------------------------------------

bool UDP_STREAM::service_closing_timer() {
  if (status.load(std::memory_order_acquire) == UDP_STREAM_STATUS_CLOSING) {
    uint32_t now = now_ms();
    uint16_t remaining = remaining_after(*this, now);
    closing_start.store(now, std::memory_order_release);
    closing_remaining.store(remaining, std::memory_order_release);
    if (remaining == 0) status.store(UDP_STREAM_STATUS_CLOSED, std::memory_order_release);
    if (remaining < 100 || now - last_send_time.load(std::memory_order_acquire) > 100) {
      send_header(status.load(std::memory_order_acquire));
    }
  }
  return status.load(std::memory_order_acquire) == UDP_STREAM_STATUS_CLOSED;
}

bool UDP_STREAM::is_closed() { return service_closing_timer(); }

bool UDP_STREAM::close(uint32_t wait_ms, uint32_t rounds) {
  if (peer.load(std::memory_order_acquire) != 0 &&
      status.load(std::memory_order_acquire) != UDP_STREAM_STATUS_CLOSED) {
    flush();
    status.store(UDP_STREAM_STATUS_CLOSE, std::memory_order_release);
    for (uint32_t round = 0; round < rounds; ++round) {
      if (service_closing_timer()) break;
      send_header(status.load(std::memory_order_acquire));
      sleep_step(wait_ms, [this] {
        return status.load(std::memory_order_acquire) == UDP_STREAM_STATUS_CLOSED;
      });
    }
  }
  status.store(UDP_STREAM_STATUS_CLOSED, std::memory_order_release);
  closing_start.store(0, std::memory_order_release);
  closing_remaining.store(0, std::memory_order_release);
  return false;
}

// --- Connecting --------------------------------------------------------------

void UDP_STREAM::begin_connect(const NETWORK_ADDRESS& address) {
  close(stream_timeout / 10, 10);
  reset(UDP_STREAM_STATUS_CONNECT, address);
}

bool UDP_STREAM::connect(const NETWORK_ADDRESS& address, uint32_t wait_ms, uint32_t tries) {
  close(stream_timeout / 10, 10);
  reset(UDP_STREAM_STATUS_CONNECT, address);
  for (uint32_t attempt = 0; attempt < tries; ++attempt) {
    for (uint32_t waited = 0;; waited += WAIT_STEP_MS) {
      uint32_t now_status = status.load(std::memory_order_acquire);
      if (now_status == UDP_STREAM_STATUS_OPEN) return true;
      if (now_status == UDP_STREAM_STATUS_CLOSED) return false;
      if (now_status == UDP_STREAM_STATUS_CONNECT &&
          now_ms() - last_send_time.load(std::memory_order_acquire) > 100) {
        send_header(UDP_STREAM_STATUS_CONNECT);
      }
      if (waited >= wait_ms) break;
      sleep_step(WAIT_STEP_MS, [this] {
        uint32_t now_status = status.load(std::memory_order_acquire);
        return now_status == UDP_STREAM_STATUS_OPEN || now_status == UDP_STREAM_STATUS_CLOSED;
      });
    }
  }
  close(stream_timeout / 10, 10);
  return false;
}

void UDP_STREAM::accept_deffered() {
  close(stream_timeout / 10, 10);
  reset(UDP_STREAM_STATUS_ACCEPT, NETWORK_ADDRESS());
}

// --- Data --------------------------------------------------------------------

bool UDP_STREAM::flush() {
  if (status.load(std::memory_order_acquire) != UDP_STREAM_STATUS_OPEN) return false;
  if (current.size <= NETWORK_HEADER_SIZE) return false;
  uint8_t sequence = send_sequence.load(std::memory_order_relaxed);
  if (uint8_t(sequence - acknowledged.load(std::memory_order_acquire)) >= UDP_STREAM_WINDOW) {
    return false;
  }
  write_header(current.data, sequence, receive_sequence.load(std::memory_order_acquire),
               uint8_t(UDP_STREAM_STATUS_OPEN), remote_id.load(std::memory_order_acquire),
               local_id.load(std::memory_order_relaxed));
  NETWORK_PACKET& slot = send_window[sequence % UDP_STREAM_WINDOW];
  slot = current;
  // The slot is complete before the sequence that puts it in flight is
  // published, so a resend from the dispatching thread never sees it half made.
  send_sequence.store(uint8_t(sequence + 1), std::memory_order_release);
  uint64_t packed = peer.load(std::memory_order_acquire);
  if (packed) endpoint->send_to(slot, unpack_peer(packed), slot.size);
  last_send_time.store(now_ms(), std::memory_order_release);
  prepare_current();
  return true;
}

uint32_t UDP_STREAM::send(const void* data, uint32_t n, uint32_t wait_ms) {
  if (peer.load(std::memory_order_acquire) == 0 || n == 0 || !data) return 0;
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  uint32_t taken = 0;
  for (;;) {
    while (uint8_t(send_sequence.load(std::memory_order_relaxed) -
                   acknowledged.load(std::memory_order_acquire)) >= UDP_STREAM_WINDOW) {
      if (wait_ms < WAIT_STEP_MS) return taken;
      wait_ms -= WAIT_STEP_MS;
      if (sleep_step(WAIT_STEP_MS, [this] {
            return uint8_t(send_sequence.load(std::memory_order_relaxed) -
                           acknowledged.load(std::memory_order_acquire)) < UDP_STREAM_WINDOW;
          })) {
        continue;
      }
      // Sending the oldest datagram again (rather than a bare header) both
      // makes the peer answer and recovers a lost acknowledgement: the peer
      // acknowledges a datagram it already has once more.
      resend_oldest();
    }
    if (status.load(std::memory_order_acquire) != UDP_STREAM_STATUS_OPEN) break;
    uint32_t rest = n - taken;
    uint32_t room = MAX_STREAM_DATAGRAM - current.size;
    if (rest < 256 && rest > room) {
      if (!flush()) break;
      room = MAX_STREAM_DATAGRAM - current.size;
    }
    uint32_t part = rest < room ? rest : room;
    if (part) {
      core_copy_memory(current.data + current.size, bytes + taken, part);
      current.size = uint16_t(current.size + part);
      taken += part;
    }
    if (taken == n) break;
    flush();
  }
  return taken;
}

uint32_t UDP_STREAM::read_available(void* buffer, uint32_t min, uint32_t max, uint32_t wait_ms) {
  flush();
  if (bytes_available() < min) {
    // Wait while data can still come: open, or about to open. Every 500 ms
    // of waiting a header tells the peer what has arrived, which makes it
    // send its oldest unacknowledged datagram again; so a lost datagram or a
    // lost header costs at most that long. The last step sleeps only what is
    // left of wait_ms, so callers never spin.
    for (;;) {
      uint32_t now = now_ms();
      if (now - wait_timer.load(std::memory_order_acquire) >= WAIT_HEADER_INTERVAL_MS) {
        wait_timer.store(now, std::memory_order_release);
        send_header(status.load(std::memory_order_acquire));
      }
      uint32_t now_status = status.load(std::memory_order_acquire);
      if (bytes_available() >= min || wait_ms == 0) break;
      if (now_status != UDP_STREAM_STATUS_OPEN && now_status != UDP_STREAM_STATUS_CONNECT &&
          now_status != UDP_STREAM_STATUS_ACCEPT) {
        break;
      }
      uint32_t step = wait_ms < WAIT_STEP_MS ? wait_ms : WAIT_STEP_MS;
      sleep_step(step, [this, min] { return bytes_available() >= min; });
      wait_ms -= step;
    }
  }
  uint32_t available = bytes_available();
  if (available == 0 || available < min || !buffer) return 0;
  uint32_t count = available < max ? available : max;
  uint8_t* out = static_cast<uint8_t*>(buffer);
  uint8_t read = receive_read.load(std::memory_order_relaxed);
  for (uint32_t i = 0; i < count; ++i) out[i] = receive_ring[uint8_t(read + i)];
  receive_read.store(uint8_t(read + count), std::memory_order_release);
  // A datagram was refused for want of room: ask for it now that there is some.
  if (receive_dropped.exchange(0, std::memory_order_acq_rel)) {
    send_header(status.load(std::memory_order_acquire));
  }
  return count;
}

uint32_t UDP_STREAM::receive(void* buffer, uint32_t n, uint32_t wait_ms) {
  if (!buffer) return 0;
  uint8_t* out = static_cast<uint8_t*>(buffer);
  uint32_t start = now_ms();
  uint32_t got = 0;
  while (got < n) {
    if (service_closing_timer()) break;
    uint32_t now_status = status.load(std::memory_order_acquire);
    // A stream that is closing receives nothing more: once its ring is
    // empty, waiting on would only spin until the time-out.
    if ((now_status == UDP_STREAM_STATUS_CLOSE || now_status == UDP_STREAM_STATUS_CLOSING) &&
        bytes_available() == 0) {
      break;
    }
    uint32_t elapsed = now_ms() - start;
    uint32_t left = elapsed < wait_ms ? wait_ms - elapsed : 0;
    uint32_t want = n - got < UDP_STREAM_MAX_PAYLOAD ? n - got : UDP_STREAM_MAX_PAYLOAD;
    got += read_available(out + got, 1, want, left);
    if (now_ms() - start > wait_ms) break;
  }
  return got;
}

void UDP_STREAM::write_u16(uint16_t value) {
  uint8_t bytes[2] = {uint8_t(value), uint8_t(value >> 8)};
  if (send(bytes, 2, stream_timeout) != 2) error = 1;
}

void UDP_STREAM::read_u16(uint16_t* value) {
  uint8_t bytes[2] = {0, 0};
  if (!error && receive(bytes, 2, stream_timeout) < 2) {
    error = 1;
    bytes[0] = bytes[1] = 0;
  }
  if (value) *value = uint16_t(bytes[0] | bytes[1] << 8);
}

void UDP_STREAM::write_u32(uint32_t value) {
  uint8_t bytes[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16),
                      uint8_t(value >> 24)};
  if (send(bytes, 4, stream_timeout) != 4) error = 1;
}

void UDP_STREAM::read_u32(uint32_t* value) {
  uint8_t bytes[4] = {0, 0, 0, 0};
  if (!error && receive(bytes, 4, stream_timeout) < 4) {
    error = 1;
    bytes[0] = bytes[1] = bytes[2] = bytes[3] = 0;
  }
  if (value) {
    *value = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
             uint32_t(bytes[3]) << 24;
  }
}

// --- Dispatch ----------------------------------------------------------------

namespace {

struct STREAM_HEADER {
  uint8_t sequence;          // sender's send sequence
  uint8_t receive_sequence;  // sender's receive sequence
  uint8_t command;           // sender's status, 128..133
  uint16_t to_id;            // receiver's stream id as the sender knows it
  uint16_t from_id;          // sender's stream id
  uint32_t payload;          // bytes after the header
};

void set_status(UDP_STREAM& stream, uint32_t value) {
  stream.status.store(value, std::memory_order_release);
}

void clear_closing(UDP_STREAM& stream) {
  stream.closing_start.store(0, std::memory_order_release);
  stream.closing_remaining.store(0, std::memory_order_release);
}

// The u16 a CLOSING header may carry after its 8 bytes: the peer's closing
// time left. Our own CLOSING headers carry none.
bool closing_value(const NETWORK_PACKET& datagram, uint16_t* out) {
  if (datagram.size < NETWORK_HEADER_SIZE + 2) return false;
  *out = uint16_t(datagram.data[8] | datagram.data[9] << 8);
  return true;
}

// A data datagram for an OPEN stream in sequence: into the ring when it fits.
void take_data(UDP_STREAM& stream, const NETWORK_PACKET& datagram, const STREAM_HEADER& h) {
  if (h.payload == 0) return;
  uint8_t write = stream.receive_write.load(std::memory_order_relaxed);
  uint8_t used = uint8_t(write - stream.receive_read.load(std::memory_order_acquire));
  if (used + h.payload > UDP_STREAM_MAX_PAYLOAD) {
    // No room: dropped unacknowledged. No answer now (an answer would make
    // the sender repeat it at once, over and over); the reader asks for it
    // when it has taken bytes out of the ring.
    stream.receive_dropped.store(1, std::memory_order_release);
    return;
  }
  for (uint32_t i = 0; i < h.payload; ++i) {
    stream.receive_ring[uint8_t(write + i)] = datagram.data[NETWORK_HEADER_SIZE + i];
  }
  stream.receive_write.store(uint8_t(write + h.payload), std::memory_order_release);
  stream.receive_sequence.store(uint8_t(h.sequence + 1), std::memory_order_release);
  stream.send_header(stream.status.load(std::memory_order_acquire));
}

// Step 1: a datagram addressed to a stream id. True when a stream took it.
bool dispatch_to_id(NETWORK_ENDPOINT& endpoint, const NETWORK_PACKET& datagram,
                    const NETWORK_ADDRESS& sender, const STREAM_HEADER& h) {
  uint64_t from = pack_peer(sender);
  for (UDP_STREAM* s = endpoint.streams.load(std::memory_order_acquire); s;
       s = s->next.load(std::memory_order_acquire)) {
    if (s->resetting.load(std::memory_order_seq_cst)) continue;
    if (s->local_id.load(std::memory_order_acquire) != h.to_id) continue;
    if (s->peer.load(std::memory_order_acquire) != from) continue;
    uint32_t status = s->status.load(std::memory_order_acquire);
    uint16_t remote = s->remote_id.load(std::memory_order_acquire);

    if (remote == 0) {
      if (status != UDP_STREAM_STATUS_CONNECT) continue;
      if (h.command == UDP_STREAM_STATUS_ACCEPT) {
        if (h.sequence != 0 || h.receive_sequence != 0) return false;  // answered as unknown
        s->remote_id.store(h.from_id, std::memory_order_release);
        s->send_header(UDP_STREAM_STATUS_OPEN);
        set_status(*s, UDP_STREAM_STATUS_OPEN);
        return true;
      }
      if (h.command == UDP_STREAM_STATUS_CLOSE) {
        s->send_header(UDP_STREAM_STATUS_CLOSE);
        set_status(*s, UDP_STREAM_STATUS_CLOSE);
        return true;
      }
      continue;
    }
    if (remote != h.from_id) continue;

    // Acknowledgement: only of datagrams actually in flight, so a peer can
    // never move the window past what was sent.
    uint8_t acked = s->acknowledged.load(std::memory_order_relaxed);
    uint8_t sent = s->send_sequence.load(std::memory_order_acquire);
    if (uint8_t(h.receive_sequence - acked - 1) < uint8_t(sent - acked)) {
      s->acknowledged.store(h.receive_sequence, std::memory_order_release);
      s->wait_timer.store(now_ms() - 1000, std::memory_order_release);
    }
    s->resend_oldest();

    if (h.sequence != s->receive_sequence.load(std::memory_order_relaxed)) {
      // A repeated or early data datagram: acknowledge what we have, so a
      // sender whose acknowledgement was lost (or whose earlier datagram
      // was) learns it now. Bare headers are not answered (no ping-pong).
      if (h.command == UDP_STREAM_STATUS_OPEN && h.payload > 0) {
        s->send_header(s->status.load(std::memory_order_acquire));
      }
      return true;
    }

    uint32_t now = now_ms();
    switch (status) {
      case UDP_STREAM_STATUS_CONNECT:
        if (h.command == UDP_STREAM_STATUS_ACCEPT) return true;
        break;
      case UDP_STREAM_STATUS_OPEN:
        if (h.command == UDP_STREAM_STATUS_ACCEPT || h.command == UDP_STREAM_STATUS_CONNECT) {
          return true;
        }
        if (h.command == UDP_STREAM_STATUS_OPEN) {
          take_data(*s, datagram, h);
          return true;
        }
        if (h.command == UDP_STREAM_STATUS_CLOSE) {
          s->send_header(UDP_STREAM_STATUS_CLOSE);
          set_status(*s, UDP_STREAM_STATUS_CLOSE);
          return true;
        }
        if (h.command == UDP_STREAM_STATUS_CLOSED) {
          log_write("connection was lost, but there is someone there!\n");
          clear_closing(*s);
          set_status(*s, UDP_STREAM_STATUS_CLOSED);
          return true;
        }
        break;
      case UDP_STREAM_STATUS_CLOSE:
        if (h.command == UDP_STREAM_STATUS_CLOSE || h.command == UDP_STREAM_STATUS_CLOSING) {
          uint16_t remaining = CLOSING_TIME_MS;
          uint16_t peer_value = 0;
          if (h.command == UDP_STREAM_STATUS_CLOSING && closing_value(datagram, &peer_value)) {
            remaining = uint16_t(peer_value / 2);
          }
          s->closing_start.store(now, std::memory_order_release);
          s->closing_remaining.store(remaining, std::memory_order_release);
          set_status(*s, UDP_STREAM_STATUS_CLOSING);
          s->send_header(UDP_STREAM_STATUS_CLOSING);
          return true;
        }
        if (h.command == UDP_STREAM_STATUS_CLOSED) {
          clear_closing(*s);
          s->send_header(UDP_STREAM_STATUS_CLOSED);
          set_status(*s, UDP_STREAM_STATUS_CLOSED);
          return true;
        }
        break;
      case UDP_STREAM_STATUS_CLOSING:
        if (h.command == UDP_STREAM_STATUS_CLOSE) {
          s->closing_remaining.store(remaining_after(*s, now), std::memory_order_release);
          s->closing_start.store(now, std::memory_order_release);
          s->send_header(s->status.load(std::memory_order_acquire));
          return true;
        }
        if (h.command == UDP_STREAM_STATUS_CLOSING) {
          int64_t left = int64_t(s->closing_remaining.load(std::memory_order_acquire)) +
                         int64_t(s->closing_start.load(std::memory_order_acquire)) - int64_t(now);
          uint16_t peer_value = 0;
          if (left >= 0 && left <= 65535 && closing_value(datagram, &peer_value) && peer_value) {
            uint16_t smaller = uint16_t(left) < peer_value ? uint16_t(left) : peer_value;
            s->closing_remaining.store(uint16_t(smaller / 2), std::memory_order_release);
            s->closing_start.store(now, std::memory_order_release);
          } else {
            set_status(*s, UDP_STREAM_STATUS_CLOSED);
          }
          s->send_header(s->status.load(std::memory_order_acquire));
          clear_closing(*s);
          s->send_header(UDP_STREAM_STATUS_CLOSED);
          set_status(*s, UDP_STREAM_STATUS_CLOSED);
          return true;
        }
        if (h.command == UDP_STREAM_STATUS_CLOSED) {
          clear_closing(*s);
          s->send_header(UDP_STREAM_STATUS_CLOSED);
          set_status(*s, UDP_STREAM_STATUS_CLOSED);
          return true;
        }
        break;
      case UDP_STREAM_STATUS_CLOSED:
        if (h.command == UDP_STREAM_STATUS_OPEN && h.payload > 0) {
          s->receive_sequence.store(uint8_t(h.sequence + 1), std::memory_order_release);
          s->send_header_to(UDP_STREAM_STATUS_CLOSED, sender);
          return true;
        }
        if (h.command == UDP_STREAM_STATUS_CLOSING) {
          s->send_header_to(UDP_STREAM_STATUS_CLOSED, sender);
          return true;
        }
        if (h.command == UDP_STREAM_STATUS_CLOSE) {
          s->send_header_to(UDP_STREAM_STATUS_CLOSING, sender);
          return true;
        }
        break;
      default:
        break;
    }
  }
  return false;
}

// Step 2: a connection attempt (no receiver id). True when a stream took it.
bool dispatch_attempt(NETWORK_ENDPOINT& endpoint, const NETWORK_ADDRESS& sender,
                      const STREAM_HEADER& h) {
  uint64_t from = pack_peer(sender);
  for (UDP_STREAM* s = endpoint.streams.load(std::memory_order_acquire); s;
       s = s->next.load(std::memory_order_acquire)) {
    if (s->resetting.load(std::memory_order_seq_cst)) continue;
    if (s->peer.load(std::memory_order_acquire) != from) continue;
    uint32_t status = s->status.load(std::memory_order_acquire);
    if (status == UDP_STREAM_STATUS_ACCEPT && h.command == UDP_STREAM_STATUS_CONNECT) {
      s->remote_id.store(h.from_id, std::memory_order_release);
      // The acceptance goes out before the stream opens, so it still carries
      // the fresh sequences 0 and 0 that the connecting side checks.
      s->send_header(UDP_STREAM_STATUS_ACCEPT);
      set_status(*s, UDP_STREAM_STATUS_OPEN);
      return true;
    }
    if ((status == UDP_STREAM_STATUS_ACCEPT || status == UDP_STREAM_STATUS_OPEN) &&
        h.command == UDP_STREAM_STATUS_CLOSE) {
      s->send_header(UDP_STREAM_STATUS_CLOSE);
      set_status(*s, UDP_STREAM_STATUS_CLOSE);
      return true;
    }
    if (status == UDP_STREAM_STATUS_OPEN && h.command == UDP_STREAM_STATUS_CONNECT) {
      s->send_header(UDP_STREAM_STATUS_ACCEPT);  // the first acceptance was lost
      return true;
    }
  }
  for (UDP_STREAM* s = endpoint.streams.load(std::memory_order_acquire); s;
       s = s->next.load(std::memory_order_acquire)) {
    if (s->resetting.load(std::memory_order_seq_cst)) continue;
    if (s->peer.load(std::memory_order_acquire) != 0) continue;
    if (s->status.load(std::memory_order_acquire) != UDP_STREAM_STATUS_ACCEPT) continue;
    if (h.command == UDP_STREAM_STATUS_CONNECT || h.command == UDP_STREAM_STATUS_CLOSE) {
      s->peer.store(from, std::memory_order_release);
      s->remote_id.store(h.from_id, std::memory_order_release);
      uint32_t answer = h.command == UDP_STREAM_STATUS_CONNECT ? UDP_STREAM_STATUS_ACCEPT
                                                               : UDP_STREAM_STATUS_CLOSE;
      s->send_header(answer);
      set_status(*s, h.command == UDP_STREAM_STATUS_CONNECT ? UDP_STREAM_STATUS_OPEN
                                                            : UDP_STREAM_STATUS_CLOSE);
    }
    return true;  // any other command to a waiting stream is ignored
  }
  return false;
}

void dispatch(NETWORK_ENDPOINT& endpoint, NETWORK_PACKET& datagram, const NETWORK_ADDRESS& sender) {
  if (datagram.size < NETWORK_HEADER_SIZE || datagram.size > NETWORK_PACKET_CAPACITY) {
    network_log_dropped("stream datagram", sender, "shorter than its header");
    return;
  }
  STREAM_HEADER h;
  h.sequence = datagram.data[0];
  h.receive_sequence = datagram.data[1];
  h.command = datagram.data[3];
  h.to_id = uint16_t(datagram.data[4] | datagram.data[5] << 8);
  h.from_id = uint16_t(datagram.data[6] | datagram.data[7] << 8);
  h.payload = datagram.size - NETWORK_HEADER_SIZE;
  if (h.command < UDP_STREAM_STATUS_ACCEPT || h.command > UDP_STREAM_STATUS_CLOSED) {
    network_log_dropped("stream datagram", sender, "unknown stream command");
    return;
  }
  if (h.payload > UDP_STREAM_MAX_PAYLOAD) {
    network_log_dropped("stream datagram", sender, "payload over 255 bytes");
    return;
  }
  bool taken = h.to_id != 0 ? dispatch_to_id(endpoint, datagram, sender, h)
                            : dispatch_attempt(endpoint, sender, h);
  if (taken || h.command == UDP_STREAM_STATUS_CLOSED) return;
  // No stream of ours: tell the sender that this connection is closed, with
  // its own ids and sequences turned round.
  uint8_t header[NETWORK_HEADER_SIZE];
  write_header(header, h.receive_sequence, h.sequence, uint8_t(UDP_STREAM_STATUS_CLOSED), h.from_id,
               h.to_id);
  endpoint.send_bytes(header, NETWORK_HEADER_SIZE, sender);
}

}  // namespace

void udp_stream_dispatch(NETWORK_ENDPOINT& endpoint, NETWORK_PACKET& datagram,
                         const NETWORK_ADDRESS& sender) {
  // Odd while under way (see NETWORK_ENDPOINT::wait_for_dispatch).
  endpoint.dispatch_passes.fetch_add(1, std::memory_order_seq_cst);
  std::atomic_thread_fence(std::memory_order_seq_cst);
  dispatch(endpoint, datagram, sender);
  endpoint.dispatch_passes.fetch_add(1, std::memory_order_seq_cst);
}

void udp_stream_dispatch(NETWORK_PACKET& datagram, const NETWORK_ADDRESS& sender) {
  udp_stream_dispatch(network_default_endpoint, datagram, sender);
}
