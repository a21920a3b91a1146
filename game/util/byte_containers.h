// Three owned byte containers and a list-head helper.
//
// BIT_ARRAY: a zeroed block of bits (sound trackers). The block is
// (n / 8, rounded down) + 1 bytes for n bits, so it always has room for bit
// n itself; bits past the block are never touched.
// Fields, in order:
//   bytes       owned zeroed block (tracked allocation); null if refused
//   byte_count  bytes in the block
//
// LENGTH_PREFIXED_BLOB: a byte block read from a stream as u32 n, then n
// bytes (UI texture cache, animation and model databases).
// Fields, in order:
//   bytes       owned block (tracked allocation); null for none
//   byte_count  bytes in the block
//
// GROWABLE_BUFFER: bytes that writers append at size, raising size
// themselves after reserve_extra made room. Its own memory comes from the
// language heap; given memory is borrowed and never freed or reallocated
// here: when a borrowed buffer must grow, the content moves into an owned
// block and the buffer stops borrowing.
// Fields, in order:
//   bytes     the bytes; null only when the heap refused
//   capacity  bytes available (u32)
//   size      bytes in use (u32)
//   borrowed  the memory belongs to someone else
#pragma once

#include <cstddef>
#include <cstdint>

class INPUT_STREAM;

class BIT_ARRAY {
 public:
  explicit BIT_ARRAY(uint32_t bit_count);
  BIT_ARRAY(const BIT_ARRAY&) = delete;
  BIT_ARRAY& operator=(const BIT_ARRAY&) = delete;
  ~BIT_ARRAY();

  // Bits outside the block read false and are not written.
  bool test(uint32_t bit) const;
  void set(uint32_t bit);
  void reset(uint32_t bit);

  uint8_t* bytes = nullptr;  // zeroed block
  uint32_t byte_count = 0;   // bytes in the block
};

class LENGTH_PREFIXED_BLOB {
 public:
  LENGTH_PREFIXED_BLOB() = default;
  LENGTH_PREFIXED_BLOB(const LENGTH_PREFIXED_BLOB&) = delete;
  LENGTH_PREFIXED_BLOB& operator=(const LENGTH_PREFIXED_BLOB&) = delete;
  ~LENGTH_PREFIXED_BLOB();

  // Frees the block held, then reads u32 n and n bytes into a new block.
  // A count larger than the stream holds, or a short read, fails: false and
  // no block.
  bool read(INPUT_STREAM& file);

  uint8_t* bytes = nullptr;  // owned block, null for none
  uint32_t byte_count = 0;   // bytes in the block
};

class GROWABLE_BUFFER {
 public:
  // 128 bytes of its own, size 0.
  GROWABLE_BUFFER();
  // Borrows memory of capacity bytes, size 0.
  GROWABLE_BUFFER(void* memory, uint32_t capacity);
  GROWABLE_BUFFER(const GROWABLE_BUFFER&) = delete;
  GROWABLE_BUFFER& operator=(const GROWABLE_BUFFER&) = delete;
  ~GROWABLE_BUFFER();

  // Makes room for n more bytes after size: doubles the capacity (starting
  // from 128 when it is 0) until size + n fits, keeping the content. False,
  // nothing changed, when size + n exceeds 32 bits or the heap refuses.
  bool reserve_extra(uint32_t n);
  // reserve_extra, then copies n bytes at size and raises size.
  bool append(const void* data, uint32_t n);

  uint8_t* bytes = nullptr;  // the bytes
  uint32_t capacity = 0;     // bytes available
  uint32_t size = 0;         // bytes in use
  bool borrowed = false;     // memory belongs to someone else
};

// A two-word list head (first, last).
template <class HEAD>
void clear_list_head(HEAD& head) {
  head.first = nullptr;
  head.last = nullptr;
}
