// Little-endian field writers and readers for the game's byte forms (saves,
// replays, check files, version blocks, stand-in records of other areas).
//
// Every field is written and read on its own with an explicit width, never
// as a copied struct, so the files are the same on every machine. Writers
// report a short write (the file's sticky error flag is set as well); readers
// answer false and leave the destination unchanged when the stream ends
// before the value (its end flag is then set).
#pragma once

#include <bit>
#include <cstdint>

#include "zi_dudi/core/input_file.h"
#include "zi_dudi/core/output_file.h"

inline bool write_u8(OUTPUT_FILE& file, uint8_t value) { return file.put_byte(value); }

inline bool write_u16(OUTPUT_FILE& file, uint16_t value) { return file.write_card16(value); }

inline bool write_u32(OUTPUT_FILE& file, uint32_t value) {
  uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                      static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
  return file.write(bytes, 4) == 4;
}

inline bool read_u8(INPUT_STREAM& stream, uint8_t& value) {
  int byte = stream.get_byte();
  if (byte < 0) return false;
  value = static_cast<uint8_t>(byte);
  return true;
}

inline bool read_u16(INPUT_STREAM& stream, uint16_t& value) {
  uint8_t bytes[2];
  if (stream.read(bytes, 2) != 2) return false;
  value = static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
  return true;
}

inline bool read_u32(INPUT_STREAM& stream, uint32_t& value) {
  uint8_t bytes[4];
  if (stream.read(bytes, 4) != 4) return false;
  value = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
          static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
  return true;
}

// A signed 32-bit value as the u32 of its two's-complement bits.
inline bool write_s32(OUTPUT_FILE& file, int32_t value) { return write_u32(file, static_cast<uint32_t>(value)); }

inline bool read_s32(INPUT_STREAM& stream, int32_t& value) {
  uint32_t bits;
  if (!read_u32(stream, bits)) return false;
  value = static_cast<int32_t>(bits);
  return true;
}

// A list count of a saved record: false when the stream ends, the count is
// above limit, or count entries of at least entry_bytes each cannot fit in
// what is left of the stream.
inline bool read_saved_count(INPUT_STREAM& stream, uint32_t limit, uint32_t entry_bytes, uint32_t& count) {
  return read_u32(stream, count) && count <= limit &&
         static_cast<uint64_t>(count) * entry_bytes <= stream.bytes_left();
}

// A 32-bit float as the u32 of its bit pattern.
inline bool write_f32(OUTPUT_FILE& file, float value) { return write_u32(file, std::bit_cast<uint32_t>(value)); }

inline bool read_f32(INPUT_STREAM& stream, float& value) {
  uint32_t bits;
  if (!read_u32(stream, bits)) return false;
  value = std::bit_cast<float>(bits);
  return true;
}

// Position markers frame a record in a save: a u32 holding the number of
// bytes written to the file before it, which the reader compares with the
// number of bytes it has read at the same point.
// Writes the file's position as a u32 marker (false past 4 GB).
inline bool save_write_position_marker(OUTPUT_FILE& file) {
  const int64_t position = file.tell();
  if (position < 0 || position > 0xFFFFFFFFll) return false;
  return write_u32(file, static_cast<uint32_t>(position));
}

// Reads a u32 marker; true when it equals the bytes read before it.
inline bool save_check_position_marker(INPUT_STREAM& stream) {
  const uint32_t before = stream.position();
  uint32_t marker;
  return read_u32(stream, marker) && marker == before;
}
