#include "game/util/byte_containers.h"

#include <cstdlib>
#include <cstring>

#include "zi_dudi/core/core_memory.h"
#include "zi_dudi/core/input_file.h"

BIT_ARRAY::BIT_ARRAY(uint32_t bit_count) {
  uint32_t n = bit_count / 8 + 1;
  bytes = static_cast<uint8_t*>(HF_ALLOC(n));
  if (!bytes) return;
  std::memset(bytes, 0, n);
  byte_count = n;
}

BIT_ARRAY::~BIT_ARRAY() { HF_FREE(bytes); }

bool BIT_ARRAY::test(uint32_t bit) const {
  return bit / 8 < byte_count && (bytes[bit / 8] >> (bit % 8) & 1) != 0;
}

void BIT_ARRAY::set(uint32_t bit) {
  if (bit / 8 < byte_count) bytes[bit / 8] = static_cast<uint8_t>(bytes[bit / 8] | 1u << (bit % 8));
}

void BIT_ARRAY::reset(uint32_t bit) {
  if (bit / 8 < byte_count) bytes[bit / 8] = static_cast<uint8_t>(bytes[bit / 8] & ~(1u << (bit % 8)));
}

LENGTH_PREFIXED_BLOB::~LENGTH_PREFIXED_BLOB() { HF_FREE(bytes); }

bool LENGTH_PREFIXED_BLOB::read(INPUT_STREAM& file) {
  HF_FREE(bytes);
  bytes = nullptr;
  byte_count = 0;
  uint8_t count_bytes[4];
  if (file.read(count_bytes, 4) != 4) return false;
  uint32_t n = count_bytes[0] | static_cast<uint32_t>(count_bytes[1]) << 8 |
               static_cast<uint32_t>(count_bytes[2]) << 16 | static_cast<uint32_t>(count_bytes[3]) << 24;
  // The count is outside input: never allocate more than the stream holds.
  if (n > file.bytes_left()) return false;
  uint8_t* block = static_cast<uint8_t*>(HF_ALLOC(n ? n : 1));
  if (!block) return false;
  if (n && file.read(block, n) != n) {
    HF_FREE(block);
    return false;
  }
  bytes = block;
  byte_count = n;
  return true;
}

GROWABLE_BUFFER::GROWABLE_BUFFER() : bytes(static_cast<uint8_t*>(std::malloc(128))) {
  if (bytes) capacity = 128;
}

GROWABLE_BUFFER::GROWABLE_BUFFER(void* memory, uint32_t memory_capacity)
    : bytes(static_cast<uint8_t*>(memory)), capacity(memory ? memory_capacity : 0), borrowed(true) {}

GROWABLE_BUFFER::~GROWABLE_BUFFER() {
  if (!borrowed) std::free(bytes);
}

bool GROWABLE_BUFFER::reserve_extra(uint32_t n) {
  uint64_t needed = static_cast<uint64_t>(size) + n;
  if (needed <= capacity) return true;
  if (needed > 0xFFFFFFFFu) return false;
  uint64_t grown = capacity ? capacity : 128;
  while (grown < needed) grown *= 2;
  if (grown > 0xFFFFFFFFu) grown = needed;
  uint8_t* moved;
  if (borrowed) {
    moved = static_cast<uint8_t*>(std::malloc(grown));
    if (moved && size) std::memcpy(moved, bytes, size);
  } else {
    moved = static_cast<uint8_t*>(std::realloc(bytes, grown));
  }
  if (!moved) return false;
  bytes = moved;
  capacity = static_cast<uint32_t>(grown);
  borrowed = false;
  return true;
}

bool GROWABLE_BUFFER::append(const void* data, uint32_t n) {
  if (!reserve_extra(n)) return false;
  if (n) std::memcpy(bytes + size, data, n);
  size += n;
  return true;
}
