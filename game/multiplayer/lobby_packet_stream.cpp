#include "game/multiplayer/lobby_packet_stream.h"

#include <cstring>

#include "zi_dudi/core/unistring.h"

void LOBBY_PACKET_STREAM::reset() {
  write_position = 0;
  read_position = 0;
  failed = false;
}

bool LOBBY_PACKET_STREAM::write_bytes(const void* data, uint32_t n) {
  if (n > LOBBY_PACKET_SIZE - write_position) {
    failed = true;
    return false;
  }
  if (n) std::memcpy(buffer + write_position, data, n);
  write_position = static_cast<uint16_t>(write_position + n);
  return true;
}

bool LOBBY_PACKET_STREAM::write_card16(uint16_t value) {
  uint8_t bytes[2] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
  return write_bytes(bytes, 2);
}

bool LOBBY_PACKET_STREAM::write_card32(uint32_t value) {
  uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                      static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
  return write_bytes(bytes, 4);
}

bool LOBBY_PACKET_STREAM::read_bytes(void* data, uint32_t n) {
  if (n > static_cast<uint32_t>(write_position - read_position)) {
    failed = true;
    return false;
  }
  if (n) std::memcpy(data, buffer + read_position, n);
  read_position = static_cast<uint16_t>(read_position + n);
  return true;
}

bool LOBBY_PACKET_STREAM::read_card16(uint16_t& value) {
  uint8_t bytes[2];
  if (!read_bytes(bytes, 2)) return false;
  value = static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
  return true;
}

bool LOBBY_PACKET_STREAM::read_card32(uint32_t& value) {
  uint8_t bytes[4];
  if (!read_bytes(bytes, 4)) return false;
  value = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
          static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
  return true;
}

bool LOBBY_PACKET_STREAM::assign(const void* data, uint32_t n) {
  reset();
  if (n > LOBBY_PACKET_SIZE) {
    failed = true;
    return false;
  }
  if (n) std::memcpy(buffer, data, n);
  write_position = static_cast<uint16_t>(n);
  return true;
}

bool LOBBY_PACKET_STREAM::write_text(const UNISTRING& text) {
  const uint32_t count = static_cast<uint32_t>(text.length());
  if (2 + 2 * count > LOBBY_PACKET_SIZE - write_position) {
    failed = true;
    return false;
  }
  write_card16(static_cast<uint16_t>(count));
  for (uint32_t i = 0; i < count; ++i) write_card16(text.char_at(static_cast<int>(i)));
  return true;
}

bool LOBBY_PACKET_STREAM::read_text(UNISTRING& text) {
  uint16_t count;
  const uint16_t start = read_position;
  if (!read_card16(count)) return false;
  if (2u * count > static_cast<uint32_t>(write_position - read_position)) {
    read_position = start;
    failed = true;
    return false;
  }
  // The whole text is known to be in the packet, so the units are decoded in
  // place rather than through read_card16, whose failure path cannot happen here.
  char16_t units[LOBBY_PACKET_SIZE / 2];
  const uint8_t* bytes = buffer + read_position;
  for (uint32_t i = 0; i < count; ++i)
    units[i] = static_cast<char16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
  read_position = static_cast<uint16_t>(read_position + 2u * count);
  text = UNISTRING(units, count);
  return true;
}
