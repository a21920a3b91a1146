// NETWORK_ADDRESS: an IPv4 endpoint as the transport and the multiplayer
// layer pass it around (every peer address, every sender of a datagram).
//
// Fields, in order (the platform's 16-byte socket address layout):
//   family  - u16, 2 (internet) once set; 0 in an address never set
//   port    - u16, the program's port number. It is kept without conversion
//             to network byte order, as every peer of the program keeps it,
//             so the UDP port on the wire is this value byte-swapped: the
//             multiplayer layer's 27749 is bound as 25964. network_wire_port
//             converts for the socket layer.
//   ip      - u32 IPv4 address, first octet in bits 0-7: a.b.c.d is
//             a | b << 8 | c << 16 | d << 24 (log lines print bits 0-7 first)
//   padding - 8 bytes, never read
//
// Unlike the platform structure it mirrors, a new address starts zeroed, so no
// copy of one ever carries indeterminate bytes.
#pragma once

#include <cstdint>

constexpr uint16_t NETWORK_FAMILY_INTERNET = 2;

// a.b.c.d as the u32 of NETWORK_ADDRESS::ip.
constexpr uint32_t network_ipv4(uint8_t a, uint8_t b, uint8_t c, uint8_t d) {
  return uint32_t(a) | uint32_t(b) << 8 | uint32_t(c) << 16 | uint32_t(d) << 24;
}
constexpr uint32_t NETWORK_IP_LOOPBACK = network_ipv4(127, 0, 0, 1);
constexpr uint32_t NETWORK_IP_BROADCAST = 0xFFFFFFFFu;

// The program's port number <-> the UDP/TCP port number on the wire (a byte
// swap each way: 27749 <-> 25964).
constexpr uint16_t network_wire_port(uint16_t port) {
  return uint16_t((port & 0xFF) << 8 | port >> 8);
}
constexpr uint16_t network_port_from_wire(uint16_t wire_port) { return network_wire_port(wire_port); }

struct NETWORK_ADDRESS {
  uint16_t family = 0;
  uint16_t port = 0;
  uint32_t ip = 0;
  uint8_t padding[8] = {};

  // Family 2, the address and the port.
  void set(uint32_t new_ip, uint16_t new_port);
  // Family 2, the octets a.b.c.d in that order, the port.
  void set_bytes(uint8_t a, uint8_t b, uint8_t c, uint8_t d, uint16_t new_port);
  // Replaces the port only.
  void set_port(uint16_t new_port);
  // Dotted IPv4 text with an optional ":port" ("10.0.0.5:2300"). At most 31
  // characters are looked at (a longer text is cut there). The first ':'
  // splits it: the rest is read with text_to_int as the port (0 without ':');
  // the part before goes through the dotted-quad parser, which gives
  // 255.255.255.255 for text it cannot read. Family 2.
  void from_text(const char* text);

  uint32_t get_ip() const { return ip; }
  uint16_t get_port() const { return port; }
  // Octet 0..3 of the dotted form (0 = a of a.b.c.d), for log lines.
  uint32_t octet(uint32_t index) const { return (ip >> (8 * (index & 3))) & 0xFF; }
  // Address and port equal; family and padding are not compared.
  bool equals(const NETWORK_ADDRESS& other) const { return ip == other.ip && port == other.port; }
  // An address that was never given one (0.0.0.0).
  bool is_none() const { return ip == 0; }
};
