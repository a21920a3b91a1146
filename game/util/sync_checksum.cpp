#include "game/util/sync_checksum.h"

#include "zi_dudi/core/input_file.h"

uint32_t sync_checksum_mix_bytes(uint32_t c, const void* buffer, size_t n) {
  const uint8_t* bytes = static_cast<const uint8_t*>(buffer);
  size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    uint32_t word = static_cast<uint32_t>(bytes[i]) << 24 | static_cast<uint32_t>(bytes[i + 1]) << 16 |
                    static_cast<uint32_t>(bytes[i + 2]) << 8 | bytes[i + 3];
    c = sync_checksum_mix(c, word);
  }
  if (i < n) {
    uint32_t word = 0;
    for (; i < n; ++i) word = word << 8 | bytes[i];
    c = sync_checksum_mix(c, word);
  }
  return c;
}

uint32_t checksum_byte_vector(const uint8_t* begin, const uint8_t* end) {
  if (!begin || end <= begin) return 0;
  return sync_checksum_mix_bytes(0, begin, static_cast<size_t>(end - begin));
}

uint32_t checksum_file(INPUT_STREAM& file) {
  if (!file.is_open()) return 0;
  // A multiple of four, so the word groups never straddle two reads.
  constexpr uint32_t CHUNK = 4096;
  uint8_t buffer[CHUNK];
  uint32_t c = 0;
  for (;;) {
    uint32_t got = file.read(buffer, CHUNK);
    c = sync_checksum_mix_bytes(c, buffer, got);
    if (got < CHUNK) break;
  }
  return c;
}
