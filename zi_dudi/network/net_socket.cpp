// NETWORK_ENDPOINT: sockets, local address, sending and receiving single
// datagrams (see net_socket.h).
#include "zi_dudi/network/net_socket.h"

#include "platform/sys/sys_thread.h"
#include "zi_dudi/core/core_log.h"
#include "zi_dudi/core/core_options.h"
#include "zi_dudi/network/udp_stream.h"

namespace {

// Holds the default endpoint without ever running its destructor.
union DEFAULT_ENDPOINT_HOLDER {
  NETWORK_ENDPOINT endpoint;
  constexpr DEFAULT_ENDPOINT_HOLDER() : endpoint() {}
  ~DEFAULT_ENDPOINT_HOLDER() {}
};
constinit DEFAULT_ENDPOINT_HOLDER default_endpoint_holder;

}  // namespace

constinit NETWORK_ENDPOINT& network_default_endpoint = default_endpoint_holder.endpoint;

namespace {

// Tries for a port the system chooses (first_port 0): the UDP port it picks
// may be taken on TCP, so a few picks are tried before giving up.
constexpr uint32_t EPHEMERAL_TRIES = 8;

// The address the UDP socket binds for local address ip. A UDP socket bound
// to one unicast address never receives datagrams sent to 255.255.255.255 on
// this system, so broadcast probes and host discovery would never arrive:
// it binds the wildcard address instead, and ip stays the endpoint's local
// address. A loopback address, where no broadcast travels, stays bound as it
// is, so loopback endpoints are reachable from this machine only.
uint32_t udp_bind_ip(uint32_t ip) { return (ip & 0xFF) == 127 ? ip : 0; }

// Opens the UDP and TCP socket on ip:wire_port (0 = let the system choose
// the UDP port and take the same on TCP). True with both bound.
bool open_pair(NETWORK_ENDPOINT& endpoint, uint32_t ip, uint16_t wire_port) {
  SYS_SOCKET udp = sys_socket_open_udp();
  if (udp == SYS_SOCKET_NONE) return false;
  SYS_SOCKET tcp = SYS_SOCKET_NONE;
  uint16_t bound_port = wire_port;
  bool ok = sys_socket_bind(udp, udp_bind_ip(ip), wire_port) && sys_socket_set_broadcast(udp, true) &&
            sys_socket_bound_endpoint(udp, nullptr, &bound_port);
  if (ok) {
    tcp = sys_socket_open_tcp();
    ok = tcp != SYS_SOCKET_NONE && sys_socket_bind(tcp, ip, bound_port) &&
         sys_socket_listen(tcp, 5);
  }
  if (!ok) {
    sys_socket_close(tcp);
    sys_socket_close(udp);
    return false;
  }
  endpoint.udp_socket = udp;
  endpoint.tcp_socket = tcp;
  endpoint.local_address.set(ip, network_port_from_wire(bound_port));
  return true;
}

}  // namespace

NETWORK_ENDPOINT::~NETWORK_ENDPOINT() { shutdown(); }

bool NETWORK_ENDPOINT::init(uint16_t first_port, uint16_t last_port, uint32_t ip) {
  if (is_open()) return false;
  broadcast_address.set(NETWORK_IP_BROADCAST, 0);
  uint32_t local_ip = network_choose_local_ip(ip);

  bool opened = false;
  if (first_port == 0) {
    for (uint32_t attempt = 0; attempt < EPHEMERAL_TRIES && !opened; ++attempt) {
      opened = open_pair(*this, local_ip, 0);
    }
  } else {
    // 32-bit counting, so last_port 65535 ends the loop instead of wrapping.
    for (uint32_t port = first_port; port <= last_port && !opened; ++port) {
      opened = open_pair(*this, local_ip, network_wire_port(uint16_t(port)));
    }
  }
  if (!opened) return false;
  log_write("IP: %d.%d.%d.%d : %d\n", int(local_address.octet(0)), int(local_address.octet(1)),
            int(local_address.octet(2)), int(local_address.octet(3)), int(local_address.port));
  return true;
}

void NETWORK_ENDPOINT::shutdown() {
  sys_socket_shutdown_receive(udp_socket);
  sys_socket_close(udp_socket);
  sys_socket_close(tcp_socket);
  udp_socket = SYS_SOCKET_NONE;
  tcp_socket = SYS_SOCKET_NONE;
}

bool NETWORK_ENDPOINT::send_bytes(const uint8_t* data, uint32_t n, const NETWORK_ADDRESS& address) {
  if (n > NETWORK_PACKET_CAPACITY) return false;
  NETWORK_SEND_HOOK hook = send_hook.load(std::memory_order_acquire);
  if (hook) {
    NETWORK_SEND_VERDICT verdict =
        hook(send_hook_context.load(std::memory_order_acquire), data, n, address);
    if (verdict == NETWORK_SEND_DROP) return true;
    if (verdict == NETWORK_SEND_FAIL) return false;
  }
  int32_t sent = sys_socket_send_to(udp_socket, data, n, address.ip, network_wire_port(address.port));
  return sent >= 0 && uint32_t(sent) == n;
}

bool NETWORK_ENDPOINT::send_to(const NETWORK_PACKET& packet, const NETWORK_ADDRESS& address,
                               uint32_t n) {
  if (n > NETWORK_PACKET_CAPACITY) return false;
  return send_bytes(packet.data, n, address);
}

bool NETWORK_ENDPOINT::broadcast_ports(const NETWORK_PACKET& packet, uint32_t n,
                                       uint16_t first_port, uint16_t last_port) {
  for (uint32_t port = first_port; port <= last_port; ++port) {
    broadcast_address.set_port(uint16_t(port));
    if (!send_to(packet, broadcast_address, n)) return false;
  }
  return true;
}

void NETWORK_ENDPOINT::set_send_hook(NETWORK_SEND_HOOK hook, void* context) {
  // Context first, so a sender that sees the new hook also sees its context.
  send_hook_context.store(context, std::memory_order_release);
  send_hook.store(hook, std::memory_order_release);
}

void NETWORK_ENDPOINT::wait_for_dispatch() const {
  // The caller has just unlinked or marked a stream. Without a full fence
  // that store may still be on its way while the count below is read as
  // "no dispatch", and a dispatch starting then would still walk into the
  // stream the caller goes on to free (the dispatch side fences after its
  // count likewise).
  std::atomic_thread_fence(std::memory_order_seq_cst);
  uint32_t passes = dispatch_passes.load(std::memory_order_seq_cst);
  if (!(passes & 1)) return;
  // A dispatch is under way: wait until it has ended (the count moves on).
  // Dispatching one datagram takes microseconds; the sleep only yields.
  while (dispatch_passes.load(std::memory_order_seq_cst) == passes) sys_thread_sleep(0);
}

// --- The plain interface on the default endpoint ---------------------------

bool network_init(uint16_t first_port, uint16_t last_port, uint32_t ip) {
  return network_default_endpoint.init(first_port, last_port, ip);
}

void network_shutdown() { network_default_endpoint.shutdown(); }

const NETWORK_ADDRESS& network_local_address() { return network_default_endpoint.local_address; }

bool network_send_to(const NETWORK_PACKET& packet, const NETWORK_ADDRESS& address, uint32_t n) {
  return network_default_endpoint.send_to(packet, address, n);
}

bool network_broadcast_ports(const NETWORK_PACKET& packet, uint32_t n, uint16_t first_port,
                             uint16_t last_port) {
  return network_default_endpoint.broadcast_ports(packet, n, first_port, last_port);
}

// --- Local address ---------------------------------------------------------

uint32_t network_parse_force_ip(const char* text) {
  uint32_t ip = 0;
  const char* at = text ? text : "";
  for (uint32_t octet = 0; octet < 4; ++octet) {
    uint8_t value = 0;
    while (*at >= '0' && *at <= '9') {
      value = uint8_t(value * 10 + (*at - '0'));
      ++at;
    }
    ip |= uint32_t(value) << (8 * octet);
    if (*at) ++at;
  }
  return ip;
}

uint32_t network_choose_local_ip(uint32_t ip) {
  if (ip != 0) return ip;
  const char* forced = command_line_find_nocase("force_ip");
  if (forced) return network_parse_force_ip(forced);
  uint32_t lan = 0;
  if (sys_net_lan_address(&lan)) return lan;
  return NETWORK_IP_LOOPBACK;
}

// --- Receiving -------------------------------------------------------------

namespace {

// One receive into the packet; 0 when nothing usable arrived.
uint32_t receive_into(NETWORK_PACKET& packet, NETWORK_ENDPOINT& endpoint, NETWORK_ADDRESS* sender) {
  uint32_t ip = 0;
  uint16_t wire_port = 0;
  int32_t received = sys_socket_receive_from(endpoint.udp_socket, packet.data,
                                             NETWORK_PACKET_CAPACITY, &ip, &wire_port);
  if (received <= 0) return 0;
  packet.clear();
  packet.size = uint16_t(received);
  if (sender) sender->set(ip, network_port_from_wire(wire_port));
  return uint32_t(received);
}

}  // namespace

uint32_t NETWORK_PACKET::receive(NETWORK_ENDPOINT& endpoint, NETWORK_ADDRESS* sender) {
  return receive_wait(endpoint, sender, 0);
}

uint32_t NETWORK_PACKET::receive(NETWORK_ADDRESS* sender) {
  return receive(network_default_endpoint, sender);
}

uint32_t NETWORK_PACKET::receive_now(NETWORK_ENDPOINT& endpoint, NETWORK_ADDRESS* sender) {
  return receive_into(*this, endpoint, sender);
}

uint32_t NETWORK_PACKET::receive_now(NETWORK_ADDRESS* sender) {
  return receive_now(network_default_endpoint, sender);
}

uint32_t NETWORK_PACKET::receive_wait(NETWORK_ENDPOINT& endpoint, NETWORK_ADDRESS* sender,
                                      uint32_t timeout_ms) {
  int32_t wait = timeout_ms > 0x7FFFFFFF ? 0x7FFFFFFF : int32_t(timeout_ms);
  if (sys_socket_wait_readable(endpoint.udp_socket, wait) != 1) return 0;
  return receive_into(*this, endpoint, sender);
}

// --- Seeded loss -----------------------------------------------------------

NETWORK_SEND_VERDICT network_send_loss_hook(void* context, const uint8_t*, uint32_t,
                                            const NETWORK_ADDRESS& destination) {
  NETWORK_SEND_LOSS* loss = static_cast<NETWORK_SEND_LOSS*>(context);
  if (!loss) return NETWORK_SEND_PASS;
  uint32_t number = loss->sent.fetch_add(1, std::memory_order_acq_rel);
  if (!loss->only_to.is_none() && !loss->only_to.equals(destination)) return NETWORK_SEND_PASS;
  // splitmix64 of seed and sequence number: a fixed, well-mixed function.
  uint64_t z = loss->seed + 0x9E3779B97F4A7C15ull * (uint64_t(number) + 1);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  if (z % 100 < loss->percent) {
    loss->dropped.fetch_add(1, std::memory_order_acq_rel);
    return NETWORK_SEND_DROP;
  }
  return NETWORK_SEND_PASS;
}
