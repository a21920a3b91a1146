// DEFERRED_QUEUE: datagrams (or the rest of them) that the traffic thread
// hands to the main thread: everything in a control datagram from the first
// message the traffic thread does not handle itself on, dispatched by the
// next network_pump.
//
// One writer (the traffic thread, or the main thread itself in polling mode)
// and one reader (the main thread), no lock: a ring of 4,096 bytes with a
// read offset that only the reader moves and a write offset that only the
// writer moves. The writer copies an entry's bytes before it publishes the
// new write offset (release); the reader reads the write offset (acquire)
// before it looks at an entry. The ring never fills up completely, so
// read == write always means empty.
//
// Entry layout (little-endian, at a 4-byte aligned offset):
//   0  u32 sender's IPv4 address
//   4  u16 sender's port
//   6  u16 size of the datagram (1..512), or DEFERRED_WRAP_MARK: the entries
//          go on at offset 0
//   8  u16 read position (where the dispatcher goes on reading)
//   10 u16 0
//   12 the datagram's size bytes (header included)
// The next entry starts (size rounded down to a multiple of 4) + 16 bytes
// later. When fewer than 16 bytes are left before the end of the ring the
// entries also go on at 0.
//
// Fields, in order:
//   read   - u32 offset of the next entry to dispatch (main thread writes)
//   write  - u32 offset after the last published entry (traffic thread writes)
//   bytes  - the ring
#pragma once

#include <atomic>
#include <cstdint>

#include "zi_dudi/network/net_address.h"
#include "zi_dudi/network/net_packet.h"

constexpr uint32_t DEFERRED_QUEUE_SIZE = 4096;
constexpr uint16_t DEFERRED_WRAP_MARK = 0xFFFF;

struct DEFERRED_QUEUE {
  std::atomic<uint32_t> read{0};
  std::atomic<uint32_t> write{0};
  uint8_t bytes[DEFERRED_QUEUE_SIZE] = {};

  // Bytes an entry for a datagram of size bytes takes.
  static uint32_t entry_size(uint32_t size) { return (size & ~3u) + 16; }

  // Writer: appends the datagram (size 1..512) with its read position and
  // sender. False (nothing written) when the ring has no room for it.
  bool append(const NETWORK_PACKET& packet, const NETWORK_ADDRESS& sender);
  // Reader: copies the oldest entry into packet and sender without removing
  // it. False when the queue is empty.
  bool peek(NETWORK_PACKET* packet, NETWORK_ADDRESS* sender);
  // Reader: removes the entry that peek returned.
  void pop();
  // Reader: drops every entry.
  void drop_all();
  bool empty() const { return read.load(std::memory_order_acquire) == write.load(std::memory_order_acquire); }
};
