// LOBBY_PACKET_STREAM: one game packet of the multiplayer layer being built
// or taken apart: the lobby's messages, the sync checker's check records.
//
// Fields, in order:
//   buffer          the packet bytes, at most 512 (one datagram)
//   write_position  bytes written so far, 0..512
//   read_position   bytes read so far, 0..write_position
//   failed          sticky: set by a write that did not fit or a read past
//                   what was written; cleared only by reset
// Values are little-endian. A write that does not fit writes nothing; a read
// past the written bytes leaves its destination unchanged. Callers test
// failed after a run of chained operations.
//
// Texts (write_text, read_text): u16 count, then the count 16-bit units,
// little-endian. A text that does not fit is not written; a count beyond the
// bytes left fails the read and leaves the text unchanged.
#pragma once

#include <cstdint>

class UNISTRING;

constexpr uint32_t LOBBY_PACKET_SIZE = 512;

class LOBBY_PACKET_STREAM {
 public:
  // Empty, nothing read, not failed.
  void reset();

  bool write_bytes(const void* data, uint32_t n);
  bool write_card16(uint16_t value);
  bool write_card32(uint32_t value);
  bool read_bytes(void* data, uint32_t n);
  bool read_card16(uint16_t& value);
  bool read_card32(uint32_t& value);
  bool write_text(const UNISTRING& text);
  bool read_text(UNISTRING& text);

  uint16_t get_write_position() const { return write_position; }
  uint16_t get_read_position() const { return read_position; }
  bool has_failed() const { return failed; }
  const uint8_t* data() const { return buffer; }
  // Takes n bytes (at most 512) as a received packet: written n, read 0.
  bool assign(const void* data, uint32_t n);

 private:
  uint8_t buffer[LOBBY_PACKET_SIZE] = {};  // packet bytes
  uint16_t write_position = 0;             // bytes written
  uint16_t read_position = 0;              // bytes read
  bool failed = false;                     // sticky overflow / underflow flag
};
