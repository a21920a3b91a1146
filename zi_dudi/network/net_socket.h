// NETWORK_ENDPOINT: the transport's sockets and local address.
//
// One endpoint is one UDP socket through which all peer-to-peer traffic of a
// session flows, with a TCP socket bound to the same address and port (it is
// listened on and never read: it only keeps the port number taken on TCP).
// The library has one default endpoint, network_default_endpoint, used by the
// plain functions below (network_init, network_send_to, ...) and by every
// caller that does not name another; a test can open several endpoints to run
// several peers in one process on 127.0.0.1 with distinct ports.
//
// Fields, in order:
//   udp_socket        - the UDP socket; SYS_SOCKET_NONE while closed. The
//                       matchmaking wrappers read it to share the port.
//   tcp_socket        - the TCP socket on the same port; SYS_SOCKET_NONE while closed
//   local_address     - local address and bound port (program's numbering);
//                       family 2, 0.0.0.0:0 until init succeeds. The UDP
//                       socket binds the wildcard address on that port (so
//                       that broadcasts arrive) unless the address is loopback
//   broadcast_address - 255.255.255.255 once init ran; its port is changed
//                       before each send of broadcast_ports (main thread only)
//   streams           - head of this endpoint's list of UDP_STREAMs (newest
//                       first); changed only on the main thread, walked by
//                       the thread that dispatches stream datagrams
//   dispatch_passes   - odd while a stream datagram is being dispatched; lets
//                       the main thread wait until no dispatch can still be
//                       looking at a stream it resets or unlinks
//   send_hook         - when set, sees every datagram before it is sent and
//                       may drop it or fail it (tests: seeded loss, capture)
//   send_hook_context - untyped pointer handed to the hook
//
// Datagrams may be sent from two threads at once (main and traffic); a send
// hook must therefore be safe on any thread. Exactly one thread at a time
// dispatches stream datagrams of an endpoint (its traffic thread, or the main
// thread in polling mode).
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/net/sys_socket.h"
#include "zi_dudi/network/net_address.h"
#include "zi_dudi/network/net_packet.h"

struct UDP_STREAM;

// What a send hook decides for one datagram.
enum NETWORK_SEND_VERDICT : uint8_t {
  NETWORK_SEND_PASS = 0,  // send it
  NETWORK_SEND_DROP = 1,  // lose it silently: the sender is told it went out
  NETWORK_SEND_FAIL = 2,  // do not send; the sender is told the send failed
};
typedef NETWORK_SEND_VERDICT (*NETWORK_SEND_HOOK)(void* context, const uint8_t* data, uint32_t n,
                                                  const NETWORK_ADDRESS& destination);

struct NETWORK_ENDPOINT {
  SYS_SOCKET udp_socket = SYS_SOCKET_NONE;
  SYS_SOCKET tcp_socket = SYS_SOCKET_NONE;
  NETWORK_ADDRESS local_address{NETWORK_FAMILY_INTERNET, 0, 0, {}};
  NETWORK_ADDRESS broadcast_address{NETWORK_FAMILY_INTERNET, 0, 0, {}};
  std::atomic<UDP_STREAM*> streams{nullptr};
  std::atomic<uint32_t> dispatch_passes{0};
  std::atomic<NETWORK_SEND_HOOK> send_hook{nullptr};
  std::atomic<void*> send_hook_context{nullptr};

  constexpr NETWORK_ENDPOINT() = default;
  // Closes the sockets.
  ~NETWORK_ENDPOINT();
  NETWORK_ENDPOINT(const NETWORK_ENDPOINT&) = delete;
  NETWORK_ENDPOINT& operator=(const NETWORK_ENDPOINT&) = delete;

  // Chooses the local address (network_choose_local_ip) and binds the UDP and
  // the TCP socket on the first port from first_port to last_port (program's
  // numbering) where both bind; logs "IP: %d.%d.%d.%d : %d\n". first_port 0
  // (with last_port 0) takes a free port the system chooses. False, with
  // nothing left open, when no port worked or the endpoint is already open.
  bool init(uint16_t first_port, uint16_t last_port, uint32_t ip);
  // Shuts the receive side first (a thread blocked in receive_now returns),
  // then closes both sockets; the local address keeps its last value. Stop
  // the thread that receives for the endpoint before, or right after.
  void shutdown();
  bool is_open() const { return udp_socket != SYS_SOCKET_NONE; }

  // Sends the first n bytes of the packet (n at most its size and 512) to
  // the address. True when the system took exactly n bytes (or the hook
  // dropped it).
  bool send_to(const NETWORK_PACKET& packet, const NETWORK_ADDRESS& address, uint32_t n);
  // The same for raw bytes (n at most 512).
  bool send_bytes(const uint8_t* data, uint32_t n, const NETWORK_ADDRESS& address);
  // Sends the first n bytes to 255.255.255.255 on every port first_port ..
  // last_port in ascending order; stops at the first failed send (false).
  // first_port > last_port sends nothing and is true.
  bool broadcast_ports(const NETWORK_PACKET& packet, uint32_t n, uint16_t first_port,
                       uint16_t last_port);

  // Installs (or with null removes) the send hook. Set it before traffic
  // starts or while it may change under way; both fields are atomics.
  void set_send_hook(NETWORK_SEND_HOOK hook, void* context);

  // Main thread: returns once no dispatch that began before this call is
  // still running. Used before a stream is reset or unlinked.
  void wait_for_dispatch() const;
};

// The library's endpoint: constant-initialised static storage that is never
// destroyed, so streams and sessions in static storage may use it at any
// point of start-up and exit.
extern NETWORK_ENDPOINT& network_default_endpoint;

// The plain interface on the default endpoint.
bool network_init(uint16_t first_port, uint16_t last_port, uint32_t ip);
void network_shutdown();
const NETWORK_ADDRESS& network_local_address();
bool network_send_to(const NETWORK_PACKET& packet, const NETWORK_ADDRESS& address, uint32_t n);
bool network_broadcast_ports(const NETWORK_PACKET& packet, uint32_t n, uint16_t first_port,
                             uint16_t last_port);

// The local address a new endpoint binds: ip when it is not 0; else the
// option force_ip; else the machine's LAN address (the first interface that
// is up, not loopback, with IPv4); else 127.0.0.1. The host name is not
// looked up: on Debian it resolves to 127.0.1.1, which no other machine can
// reach, and a name-service lookup can stall for seconds.
uint32_t network_choose_local_ip(uint32_t ip);
// The value of force_ip read as four decimal numbers: each accumulates digits
// in 8 bits (value * 10 + digit, wrapping at 256, so 300 gives 44); one
// character is skipped after each number unless the text ended; a number
// that starts with a non-digit is 0; anything after the fourth (a port) is
// ignored. "192.168.1.20:999" gives 192.168.1.20.
uint32_t network_parse_force_ip(const char* text);

// Seeded loss for tests and benchmarks: a send hook that drops about
// percent % of datagrams, decided by a fixed function of the seed and the
// datagram's sequence number in the hook, so a run is repeatable as far as
// the order of sends is. Fields:
//   seed     - any value; the same seed gives the same drop pattern
//   percent  - 0..100 datagrams in a hundred to drop
//   only_to  - when its ip is not 0, only datagrams to this address may be dropped
//   sent     - datagrams seen by the hook
//   dropped  - datagrams it dropped
struct NETWORK_SEND_LOSS {
  uint64_t seed = 0;
  uint32_t percent = 0;
  NETWORK_ADDRESS only_to;
  std::atomic<uint32_t> sent{0};
  std::atomic<uint32_t> dropped{0};
};
// A NETWORK_SEND_HOOK; context is a NETWORK_SEND_LOSS.
NETWORK_SEND_VERDICT network_send_loss_hook(void* context, const uint8_t* data, uint32_t n,
                                            const NETWORK_ADDRESS& destination);
