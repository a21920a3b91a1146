// Sockets: the BSD socket calls the network transport needs, and the choice
// of the machine's own address.
//
// The transport runs all its traffic through one UDP socket and keeps a TCP
// socket bound to the same address and port, so that no other program takes
// the port number on TCP. This layer knows nothing of the transport's formats:
// it opens, binds, sends, waits and receives.
//
// Conventions of every function here:
//   ip    - u32 IPv4 address with the first octet in bits 0-7, so a.b.c.d is
//           a | b << 8 | c << 16 | d << 24 on every host (the engine's own
//           layout of an address; see zi_dudi/network/net_address.h)
//   port  - the port number as the network sees it, an ordinary integer
//           (the engine keeps its ports byte-swapped; it converts before it
//           calls here)
//   SYS_SOCKET - a descriptor; SYS_SOCKET_NONE when there is none
//
// Sending and receiving on one socket from two threads at once is allowed
// (the traffic thread waits in a receive while the main thread sends).
#pragma once

#include <cstdint>

typedef int32_t SYS_SOCKET;
constexpr SYS_SOCKET SYS_SOCKET_NONE = -1;

// Results of sys_socket_receive_from besides a byte count.
constexpr int32_t SYS_SOCKET_RECEIVE_ERROR = -1;      // nothing usable was read
constexpr int32_t SYS_SOCKET_RECEIVE_TOO_LARGE = -2;  // one datagram over capacity, discarded

// A UDP (datagram) or TCP (stream) socket of the internet family, closed on
// exec; SYS_SOCKET_NONE when the system refuses.
SYS_SOCKET sys_socket_open_udp();
SYS_SOCKET sys_socket_open_tcp();
// Closes the descriptor; SYS_SOCKET_NONE does nothing.
void sys_socket_close(SYS_SOCKET socket);

// Binds to ip:port; port 0 lets the system choose a free port (read it back
// with sys_socket_bound_endpoint). False when the address is not this
// machine's or the port is taken.
bool sys_socket_bind(SYS_SOCKET socket, uint32_t ip, uint16_t port);
// The address and port the socket is bound to.
bool sys_socket_bound_endpoint(SYS_SOCKET socket, uint32_t* out_ip, uint16_t* out_port);
// Permission to send to broadcast addresses (SO_BROADCAST).
bool sys_socket_set_broadcast(SYS_SOCKET socket, bool allowed);
// Starts listening on a bound TCP socket.
bool sys_socket_listen(SYS_SOCKET socket, int32_t backlog);

// Sends n bytes as one datagram to ip:port. Returns the bytes the system took
// (n on success) or -1.
int32_t sys_socket_send_to(SYS_SOCKET socket, const void* data, uint32_t n, uint32_t ip,
                           uint16_t port);

// Waits until a datagram can be read (poll). timeout_ms 0 only looks, a
// negative time-out waits without limit. 1 readable, 0 time-out, -1 error
// (also for SYS_SOCKET_NONE).
int32_t sys_socket_wait_readable(SYS_SOCKET socket, int32_t timeout_ms);

// Receives one datagram into buffer (blocking when none waits) with its
// sender. Returns the byte count (0 for an empty datagram),
// SYS_SOCKET_RECEIVE_TOO_LARGE when the datagram did not fit capacity (it is
// gone; nothing of it is kept) or SYS_SOCKET_RECEIVE_ERROR.
int32_t sys_socket_receive_from(SYS_SOCKET socket, void* buffer, uint32_t capacity,
                                uint32_t* out_ip, uint16_t* out_port);

// Ends receiving on the socket, so that a thread blocked in
// sys_socket_receive_from returns. Sending still works.
void sys_socket_shutdown_receive(SYS_SOCKET socket);

// The machine's LAN address: the first interface that is up, not loopback
// and has an IPv4 address (getifaddrs order). False when there is none.
bool sys_net_lan_address(uint32_t* out_ip);

// The machine's host name (zero-terminated, cut to capacity). False when the
// system does not answer.
bool sys_net_host_name(char* buffer, uint32_t capacity);

// IPv4 addresses of a host name or dotted text, in the resolver's order, at
// most max of them. Returns how many were written; 0 when the name is unknown.
// A name that is not in the hosts file asks the name service and may take
// seconds.
uint32_t sys_net_resolve_ipv4(const char* name, uint32_t* out_ips, uint32_t max);

// Dotted IPv4 text as the classic parser reads it ("10.0.0.5", also the short
// forms "10.5" and "167772165"); false for anything else.
bool sys_net_parse_ipv4(const char* text, uint32_t* out_ip);
