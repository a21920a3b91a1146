// The determinism checksum step and the byte and file checksums built on it.
//
// Every per-tick sum that peers and replays compare folds its values with
// sync_checksum_mix, so all peers must compute exactly this, bit for bit, in
// 32-bit unsigned arithmetic. For running value c and value v:
//   s = ((c ^ v) + 13) & 31
//   r = (c >> s) | (c << (31 - s))     -- 31 - s, not 32 - s: not a rotation
//   result = v ^ r
// Each caller starts its running value itself, usually at 0.
//
// Bytes are folded four at a time as big-endian words (b0 << 24 | b1 << 16 |
// b2 << 8 | b3); a last group of one to three bytes makes the word of just
// those bytes in the same order (two bytes: b0 << 8 | b1). No bytes leave c
// unchanged.
#pragma once

#include <cstddef>
#include <cstdint>

class INPUT_STREAM;

constexpr uint32_t sync_checksum_mix(uint32_t c, uint32_t v) {
  uint32_t s = ((c ^ v) + 13) & 31;
  uint32_t r = (c >> s) | (c << (31 - s));
  return v ^ r;
}

constexpr uint32_t sync_checksum_mix_int(uint32_t c, int32_t v) {
  return sync_checksum_mix(c, static_cast<uint32_t>(v));
}
// Zero-extended.
constexpr uint32_t sync_checksum_mix_card16(uint32_t c, uint16_t v) { return sync_checksum_mix(c, v); }
// Sign-extended: 0xFFFF folds as 0xFFFFFFFF.
constexpr uint32_t sync_checksum_mix_int16(uint32_t c, int16_t v) {
  return sync_checksum_mix(c, static_cast<uint32_t>(static_cast<int32_t>(v)));
}
// The same for a value held as an unsigned 16-bit word.
constexpr uint32_t sync_checksum_mix_int16_word(uint32_t c, uint16_t v) {
  return sync_checksum_mix_int16(c, static_cast<int16_t>(v));
}
constexpr uint32_t sync_checksum_mix_card8(uint32_t c, uint8_t v) { return sync_checksum_mix(c, v); }
constexpr uint32_t sync_checksum_mix_int8(uint32_t c, int8_t v) {
  return sync_checksum_mix(c, static_cast<uint32_t>(static_cast<int32_t>(v)));
}
// x, then y (then z).
constexpr uint32_t sync_checksum_mix2(uint32_t c, uint32_t x, uint32_t y) {
  return sync_checksum_mix(sync_checksum_mix(c, x), y);
}
constexpr uint32_t sync_checksum_mix3(uint32_t c, uint32_t x, uint32_t y, uint32_t z) {
  return sync_checksum_mix(sync_checksum_mix2(c, x, y), z);
}

// n bytes as big-endian words (see above).
uint32_t sync_checksum_mix_bytes(uint32_t c, const void* buffer, size_t n);
// The bytes of [begin, end) folded from 0.
uint32_t checksum_byte_vector(const uint8_t* begin, const uint8_t* end);
// The bytes from the stream's position to its end folded from 0; the stream
// is left at its end. 0 when nothing is open.
uint32_t checksum_file(INPUT_STREAM& file);
