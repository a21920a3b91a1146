// TICK_QUEUE: the 16-tick window of tick datagrams of a peer-to-peer session,
// and TICK_STATISTICS, the traffic counted per tick and client.
//
// Row r of the queue serves every tick t with t % 16 == r; a row holds one
// slot per client (0-15). A tick is complete when no waiting flag of its row
// is set: every active client's datagram for it has arrived.
//
// Who writes what (the traffic thread and the main thread share the queue
// without a lock, by the order of their writes):
//   slots        - [row][client] datagrams of other clients. Written only by
//                  the traffic thread, and only while the slot's waiting flag
//                  is set; read by the main thread only once the waiting flag
//                  is clear and the received flag set.
//   slot_key     - [row][client] game << 32 | tick of the datagram a slot
//                  holds; 0 = nothing. Lets either thread ask "does this slot
//                  hold tick t of this game" without touching the bytes.
//   received     - [row][client] 1 = the slot holds the datagram of the row's
//                  tick. Set by the traffic thread (and withdrawn again when
//                  the main thread moved on meanwhile), cleared by the main thread.
//   waiting      - [row][client] 1 = the datagram of that client for the
//                  row's tick is still wanted. Armed by the main thread,
//                  cleared by the traffic thread once the datagram is stored.
//   own          - [row] this peer's own finished tick datagrams; main thread only.
//   own_copy     - [row] a copy of own[row] the traffic thread may read to
//                  answer resend requests, guarded by a sequence counter.
//
// Every flag is read with acquire and written with release: the traffic
// thread stores a datagram, then sets received, then re-checks the window and
// the waiting flag and only then clears waiting; the main thread reads a row
// only once all its waiting flags are clear, and clears received before it
// arms waiting again.
#pragma once

#include <atomic>
#include <cstdint>

#include "zi_dudi/network/net_packet.h"

constexpr uint32_t NETWORK_MAX_CLIENTS = 16;      // client numbers 0-15
constexpr uint32_t NETWORK_NO_CLIENT = 16;        // "none" in every client field
constexpr uint32_t TICK_QUEUE_ROWS = 16;          // ticks held at once
constexpr uint32_t TICK_STATISTICS_ROWS = 32;     // ticks of statistics kept
constexpr uint32_t TICK_STATISTICS_COLUMNS = 17;  // clients 0-15, 16 = unknown senders

// A copy of one of this peer's own tick datagrams that the traffic thread can
// read while the main thread may be replacing it (a sequence lock: the
// sequence is odd while the main thread writes).
//   sequence - u32, even when the copy is stable
//   key      - game << 32 | tick held; 0 = nothing
//   size     - bytes of the datagram, 0..512
//   words    - the datagram's bytes, four to a word, in memory order
struct TICK_OWN_COPY {
  std::atomic<uint32_t> sequence{0};
  std::atomic<uint64_t> key{0};
  std::atomic<uint32_t> size{0};
  std::atomic<uint32_t> words[NETWORK_PACKET_CAPACITY / 4] = {};

  // Main thread: replaces the copy with the first size bytes of packet.
  void publish(const NETWORK_PACKET& packet, uint64_t new_key);
  // Any thread: copies the datagram into out when it holds wanted_key and was
  // not being replaced meanwhile. False otherwise (out is then unspecified).
  bool read(uint64_t wanted_key, NETWORK_PACKET* out) const;
};

struct TICK_QUEUE {
  NETWORK_PACKET slots[TICK_QUEUE_ROWS][NETWORK_MAX_CLIENTS];
  std::atomic<uint64_t> slot_key[TICK_QUEUE_ROWS][NETWORK_MAX_CLIENTS] = {};
  std::atomic<uint8_t> received[TICK_QUEUE_ROWS][NETWORK_MAX_CLIENTS] = {};
  std::atomic<uint8_t> waiting[TICK_QUEUE_ROWS][NETWORK_MAX_CLIENTS] = {};
  NETWORK_PACKET own[TICK_QUEUE_ROWS];
  TICK_OWN_COPY own_copy[TICK_QUEUE_ROWS];

  // Main thread: every slot empty, every received and waiting flag 0.
  void clear();
};

// The key of a slot that holds tick of game.
constexpr uint64_t tick_slot_key(uint8_t game, uint32_t tick) { return uint64_t(game) << 32 | tick; }

// One record of the statistics (what network_tick_statistics copies out).
//   resent         - datagrams of that client sent again (resends, bursts, dropping forwards)
//   received       - tick datagrams received from that client
//   requested      - resend requests sent for that client's datagrams
//   received_bytes - bytes of its tick datagrams received
//   control_bytes  - bytes of control datagrams received (column 16: also
//                    datagrams of a foreign game or from unknown senders)
//   resent_bytes   - bytes sent again
struct TICK_STATISTICS {
  uint16_t resent;
  uint16_t received;
  uint16_t requested;
  uint32_t received_bytes;
  uint32_t control_bytes;
  uint32_t resent_bytes;
};

// The counters of one cell, written by both threads.
struct TICK_STATISTICS_CELL {
  std::atomic<uint16_t> resent{0};
  std::atomic<uint16_t> received{0};
  std::atomic<uint16_t> requested{0};
  std::atomic<uint32_t> received_bytes{0};
  std::atomic<uint32_t> control_bytes{0};
  std::atomic<uint32_t> resent_bytes{0};

  void clear();
  TICK_STATISTICS snapshot() const;
};

// 32 rows (tick % 32) by 17 columns.
struct TICK_STATISTICS_TABLE {
  TICK_STATISTICS_CELL cells[TICK_STATISTICS_ROWS][TICK_STATISTICS_COLUMNS];

  void clear();
  void clear_row(uint32_t tick);
  TICK_STATISTICS_CELL& at(uint32_t tick, uint32_t column) {
    return cells[tick % TICK_STATISTICS_ROWS][column < TICK_STATISTICS_COLUMNS ? column : 16];
  }
};
