// BSD sockets for the network transport (see sys_socket.h).
#include "platform/net/sys_socket.h"

#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace {

// The engine's ip (first octet in bits 0-7) <-> s_addr (first octet in the
// first byte of memory), independent of the host's byte order.
in_addr_t to_s_addr(uint32_t ip) {
  uint8_t bytes[4] = {uint8_t(ip), uint8_t(ip >> 8), uint8_t(ip >> 16), uint8_t(ip >> 24)};
  in_addr_t value;
  std::memcpy(&value, bytes, 4);
  return value;
}

uint32_t from_s_addr(in_addr_t value) {
  uint8_t bytes[4];
  std::memcpy(bytes, &value, 4);
  return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
         uint32_t(bytes[3]) << 24;
}

sockaddr_in make_address(uint32_t ip, uint16_t port) {
  sockaddr_in address;
  std::memset(&address, 0, sizeof(address));
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = to_s_addr(ip);
  return address;
}

}  // namespace

SYS_SOCKET sys_socket_open_udp() {
  int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP);
  return fd < 0 ? SYS_SOCKET_NONE : fd;
}

SYS_SOCKET sys_socket_open_tcp() {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
  return fd < 0 ? SYS_SOCKET_NONE : fd;
}

void sys_socket_close(SYS_SOCKET socket) {
  if (socket != SYS_SOCKET_NONE) close(socket);
}

bool sys_socket_bind(SYS_SOCKET socket, uint32_t ip, uint16_t port) {
  if (socket == SYS_SOCKET_NONE) return false;
  sockaddr_in address = make_address(ip, port);
  return bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
}

bool sys_socket_bound_endpoint(SYS_SOCKET socket, uint32_t* out_ip, uint16_t* out_port) {
  sockaddr_in address;
  socklen_t length = sizeof(address);
  std::memset(&address, 0, sizeof(address));
  if (socket == SYS_SOCKET_NONE ||
      getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
      address.sin_family != AF_INET) {
    return false;
  }
  if (out_ip) *out_ip = from_s_addr(address.sin_addr.s_addr);
  if (out_port) *out_port = ntohs(address.sin_port);
  return true;
}

bool sys_socket_set_broadcast(SYS_SOCKET socket, bool allowed) {
  int value = allowed ? 1 : 0;
  return socket != SYS_SOCKET_NONE &&
         setsockopt(socket, SOL_SOCKET, SO_BROADCAST, &value, sizeof(value)) == 0;
}

bool sys_socket_listen(SYS_SOCKET socket, int32_t backlog) {
  return socket != SYS_SOCKET_NONE && listen(socket, backlog) == 0;
}

int32_t sys_socket_send_to(SYS_SOCKET socket, const void* data, uint32_t n, uint32_t ip,
                           uint16_t port) {
  if (socket == SYS_SOCKET_NONE) return -1;
  sockaddr_in address = make_address(ip, port);
  for (;;) {
    ssize_t sent = sendto(socket, data, n, MSG_NOSIGNAL, reinterpret_cast<sockaddr*>(&address),
                          sizeof(address));
    if (sent >= 0) return int32_t(sent);
    if (errno != EINTR) return -1;
  }
}

int32_t sys_socket_wait_readable(SYS_SOCKET socket, int32_t timeout_ms) {
  if (socket == SYS_SOCKET_NONE) return -1;
  pollfd entry;
  entry.fd = socket;
  entry.events = POLLIN;
  entry.revents = 0;
  for (;;) {
    int result = poll(&entry, 1, timeout_ms < 0 ? -1 : timeout_ms);
    if (result > 0) {
      if (entry.revents & POLLNVAL) return -1;  // not an open descriptor
      return (entry.revents & (POLLIN | POLLERR | POLLHUP)) ? 1 : 0;
    }
    if (result == 0) return 0;
    if (errno != EINTR) return -1;
    // An interrupted wait restarts with the full time; callers only rely on
    // "at most about timeout_ms" in the absence of signals.
  }
}

int32_t sys_socket_receive_from(SYS_SOCKET socket, void* buffer, uint32_t capacity,
                                uint32_t* out_ip, uint16_t* out_port) {
  if (socket == SYS_SOCKET_NONE) return SYS_SOCKET_RECEIVE_ERROR;
  for (;;) {
    sockaddr_in address;
    socklen_t length = sizeof(address);
    std::memset(&address, 0, sizeof(address));
    // MSG_TRUNC makes the call report the datagram's real length, so one
    // that did not fit is recognised (and refused whole) instead of being
    // handed on cut short.
    ssize_t received = recvfrom(socket, buffer, capacity, MSG_TRUNC,
                                reinterpret_cast<sockaddr*>(&address), &length);
    if (received < 0) {
      if (errno == EINTR) continue;
      return SYS_SOCKET_RECEIVE_ERROR;
    }
    if (uint64_t(received) > capacity) return SYS_SOCKET_RECEIVE_TOO_LARGE;
    // No internet sender: the receive side was shut down (0 bytes, no
    // address), nothing that could be answered.
    if (address.sin_family != AF_INET) return SYS_SOCKET_RECEIVE_ERROR;
    if (out_ip) *out_ip = from_s_addr(address.sin_addr.s_addr);
    if (out_port) *out_port = ntohs(address.sin_port);
    return int32_t(received);
  }
}

void sys_socket_shutdown_receive(SYS_SOCKET socket) {
  if (socket != SYS_SOCKET_NONE) shutdown(socket, SHUT_RD);
}

bool sys_net_lan_address(uint32_t* out_ip) {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool found = false;
  for (ifaddrs* entry = list; entry; entry = entry->ifa_next) {
    if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET) continue;
    if (!(entry->ifa_flags & IFF_UP) || (entry->ifa_flags & IFF_LOOPBACK)) continue;
    sockaddr_in address;
    std::memcpy(&address, entry->ifa_addr, sizeof(address));
    uint32_t ip = from_s_addr(address.sin_addr.s_addr);
    if ((ip & 0xFF) == 127 || ip == 0) continue;
    if (out_ip) *out_ip = ip;
    found = true;
    break;
  }
  freeifaddrs(list);
  return found;
}

bool sys_net_host_name(char* buffer, uint32_t capacity) {
  if (!buffer || capacity == 0) return false;
  char name[256];
  if (gethostname(name, sizeof(name)) != 0) return false;
  name[sizeof(name) - 1] = 0;
  size_t length = std::strlen(name);
  if (length >= capacity) length = capacity - 1;
  std::memcpy(buffer, name, length);
  buffer[length] = 0;
  return true;
}

uint32_t sys_net_resolve_ipv4(const char* name, uint32_t* out_ips, uint32_t max) {
  if (!name || !out_ips || max == 0) return 0;
  addrinfo hints;
  std::memset(&hints, 0, sizeof(hints));
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_DGRAM;
  addrinfo* results = nullptr;
  if (getaddrinfo(name, nullptr, &hints, &results) != 0) return 0;
  uint32_t count = 0;
  for (addrinfo* entry = results; entry && count < max; entry = entry->ai_next) {
    if (entry->ai_family != AF_INET || !entry->ai_addr) continue;
    sockaddr_in address;
    std::memcpy(&address, entry->ai_addr, sizeof(address));
    out_ips[count++] = from_s_addr(address.sin_addr.s_addr);
  }
  freeaddrinfo(results);
  return count;
}

bool sys_net_parse_ipv4(const char* text, uint32_t* out_ip) {
  if (!text) return false;
  in_addr address;
  if (inet_aton(text, &address) == 0) return false;
  if (out_ip) *out_ip = from_s_addr(address.s_addr);
  return true;
}
