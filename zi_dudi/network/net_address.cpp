// NETWORK_ADDRESS operations (see net_address.h).
#include "zi_dudi/network/net_address.h"

#include "platform/net/sys_socket.h"
#include "zi_dudi/core/core_options.h"

void NETWORK_ADDRESS::set(uint32_t new_ip, uint16_t new_port) {
  family = NETWORK_FAMILY_INTERNET;
  ip = new_ip;
  port = new_port;
}

void NETWORK_ADDRESS::set_bytes(uint8_t a, uint8_t b, uint8_t c, uint8_t d, uint16_t new_port) {
  set(network_ipv4(a, b, c, d), new_port);
}

void NETWORK_ADDRESS::set_port(uint16_t new_port) { port = new_port; }

void NETWORK_ADDRESS::from_text(const char* text) {
  // A 32-byte working copy: 31 characters and the terminator; a longer text
  // is cut at 31, never copied past the buffer.
  char work[32];
  uint32_t length = 0;
  if (text) {
    while (length < sizeof(work) - 1 && text[length]) {
      work[length] = text[length];
      ++length;
    }
  }
  work[length] = 0;

  uint16_t new_port = 0;
  for (uint32_t i = 0; i < length; ++i) {
    if (work[i] == ':') {
      new_port = uint16_t(text_to_int(work + i + 1));
      work[i] = 0;
      break;
    }
  }
  uint32_t new_ip = NETWORK_IP_BROADCAST;  // the dotted-quad parser's "none"
  sys_net_parse_ipv4(work, &new_ip);
  set(new_ip, new_port);
}
