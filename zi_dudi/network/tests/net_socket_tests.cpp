// Tests of network addresses, endpoints (sockets, local address, sending and
// receiving single datagrams) and the send hook. Endpoints bind 127.0.0.1 on
// ports the system chooses; nothing is sent anywhere else (broadcasts are
// caught by the send hook before they reach the socket).
#include "zi_dudi/network/net_socket.h"

#include <gtest/gtest.h>

#include <mutex>
#include <vector>

#include "platform/net/sys_socket.h"
#include "zi_dudi/core/core_options.h"

namespace {

TEST(NetworkAddress, FromText) {
  struct CASE {
    const char* text;
    uint32_t ip;
    uint16_t port;
  } cases[] = {
      {"10.0.0.5:2300", network_ipv4(10, 0, 0, 5), 2300},
      {"10.0.0.5", network_ipv4(10, 0, 0, 5), 0},
      {"10.0.0.5:12:7", network_ipv4(10, 0, 0, 5), 12},
      {"not an address:80", NETWORK_IP_BROADCAST, 80},
      {"", NETWORK_IP_BROADCAST, 0},
      // Only 31 characters are looked at; the port beyond them is never read.
      {"127.0.0.1                      :99", NETWORK_IP_LOOPBACK, 0},
  };
  for (const CASE& c : cases) {
    NETWORK_ADDRESS address;
    address.from_text(c.text);
    EXPECT_EQ(address.ip, c.ip) << c.text;
    EXPECT_EQ(address.port, c.port) << c.text;
    EXPECT_EQ(address.family, NETWORK_FAMILY_INTERNET) << c.text;
  }
}

TEST(NetworkAddress, SetCompareAndWirePort) {
  NETWORK_ADDRESS a, b;
  EXPECT_TRUE(a.is_none());
  a.set_bytes(192, 168, 1, 20, 27749);
  EXPECT_EQ(a.octet(0), 192u);
  EXPECT_EQ(a.octet(3), 20u);
  EXPECT_EQ(a.get_ip(), network_ipv4(192, 168, 1, 20));
  b.set(a.get_ip(), 27749);
  b.family = 0;  // family and padding take no part in equality
  b.padding[3] = 9;
  EXPECT_TRUE(a.equals(b));
  b.set_port(27750);
  EXPECT_FALSE(a.equals(b));
  // The program's port is kept as it is; the wire sees it byte-swapped.
  EXPECT_EQ(network_wire_port(27749), 25964);
  EXPECT_EQ(network_port_from_wire(25964), 27749);
}

TEST(NetworkLocalAddress, ForceIpIsReadAsFourWrappingOctets) {
  struct CASE {
    const char* text;
    uint32_t ip;
  } cases[] = {
      {"192.168.1.20:999", network_ipv4(192, 168, 1, 20)},
      {"300.1.1.1", network_ipv4(44, 1, 1, 1)},
      {"1.2", network_ipv4(1, 2, 0, 0)},
      {"x.5.6.7", network_ipv4(0, 0, 5, 6)},  // 'x' starts no number: 0, then it is skipped
      {"", 0},
  };
  for (const CASE& c : cases) EXPECT_EQ(network_parse_force_ip(c.text), c.ip) << c.text;
}

TEST(NetworkLocalAddress, ChoiceOrder) {
  command_line_clear();
  EXPECT_EQ(network_choose_local_ip(network_ipv4(10, 1, 2, 3)), network_ipv4(10, 1, 2, 3));
  // Without force_ip: the LAN address, else loopback; never Debian's 127.0.1.1.
  uint32_t chosen = network_choose_local_ip(0);
  EXPECT_NE(chosen, network_ipv4(127, 0, 1, 1));
  uint32_t lan = 0;
  if (sys_net_lan_address(&lan)) {
    EXPECT_EQ(chosen, lan);
  } else {
    EXPECT_EQ(chosen, NETWORK_IP_LOOPBACK);
  }
  ASSERT_EQ(command_line_parse("-force_ip:127.0.0.1:999"), 1);
  EXPECT_EQ(network_choose_local_ip(0), NETWORK_IP_LOOPBACK);
  command_line_clear();
}

// A port that was free a moment ago (program's numbering).
uint16_t free_port() {
  SYS_SOCKET probe = sys_socket_open_udp();
  uint16_t wire = 0;
  EXPECT_TRUE(sys_socket_bind(probe, NETWORK_IP_LOOPBACK, 0));
  EXPECT_TRUE(sys_socket_bound_endpoint(probe, nullptr, &wire));
  sys_socket_close(probe);
  return network_port_from_wire(wire);
}

TEST(NetworkEndpoint, ForceIpBindsWithTheFirstPort) {
  command_line_clear();
  ASSERT_EQ(command_line_parse("-FORCE_IP:127.0.0.1:999"), 1);
  uint16_t port = free_port();
  NETWORK_ENDPOINT endpoint;
  bool opened = endpoint.init(port, port, 0);
  command_line_clear();
  ASSERT_TRUE(opened);
  EXPECT_EQ(endpoint.local_address.ip, NETWORK_IP_LOOPBACK);
  EXPECT_EQ(endpoint.local_address.port, port);  // the ":999" is ignored
  // The bound wire port is the byte-swapped program port.
  uint16_t wire = 0;
  ASSERT_TRUE(sys_socket_bound_endpoint(endpoint.udp_socket, nullptr, &wire));
  EXPECT_EQ(wire, network_wire_port(port));
  ASSERT_TRUE(sys_socket_bound_endpoint(endpoint.tcp_socket, nullptr, &wire));
  EXPECT_EQ(wire, network_wire_port(port));
  EXPECT_EQ(endpoint.broadcast_address.ip, NETWORK_IP_BROADCAST);
  EXPECT_FALSE(endpoint.init(0, 0, 0));  // already open
}

TEST(NetworkEndpoint, TakenPortFailsAndLeavesNothingOpen) {
  // Another program holds a UDP port; init on exactly that port fails at
  // once, with no socket left open and no "IP:" line.
  SYS_SOCKET other = sys_socket_open_udp();
  ASSERT_TRUE(sys_socket_bind(other, NETWORK_IP_LOOPBACK, 0));
  uint16_t wire = 0;
  ASSERT_TRUE(sys_socket_bound_endpoint(other, nullptr, &wire));
  uint16_t port = network_port_from_wire(wire);

  NETWORK_ENDPOINT endpoint;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(endpoint.init(port, port, NETWORK_IP_LOOPBACK));
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(log.find("IP:"), std::string::npos);
  EXPECT_FALSE(endpoint.is_open());
  EXPECT_EQ(endpoint.tcp_socket, SYS_SOCKET_NONE);
  sys_socket_close(other);

  // The same port free now: both sockets bind it and the log names it.
  testing::internal::CaptureStderr();
  ASSERT_TRUE(endpoint.init(port, port, NETWORK_IP_LOOPBACK));
  log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("IP: 127.0.0.1 : " + std::to_string(port)), std::string::npos) << log;
  EXPECT_EQ(endpoint.local_address.port, port);
  endpoint.shutdown();
  EXPECT_FALSE(endpoint.is_open());
}

TEST(NetworkEndpoint, DatagramsBetweenTwoEndpoints) {
  NETWORK_ENDPOINT a, b;
  ASSERT_TRUE(a.init(0, 0, NETWORK_IP_LOOPBACK));
  ASSERT_TRUE(b.init(0, 0, NETWORK_IP_LOOPBACK));

  NETWORK_PACKET in;
  in.size = 77;
  in.read_position = 5;
  NETWORK_ADDRESS sender;
  EXPECT_EQ(in.receive(b, &sender), 0u);  // nothing waits: at once, unchanged
  EXPECT_EQ(in.size, 77);
  EXPECT_EQ(in.read_position, 5);

  NETWORK_PACKET out;
  out.init(3, 0, 1, 0);
  out.write_u8(NWM_END);
  ASSERT_TRUE(a.send_to(out, b.local_address, out.size));
  ASSERT_EQ(in.receive_wait(b, &sender, 10000), 9u);
  EXPECT_EQ(in.size, 9);
  EXPECT_EQ(in.read_position, 0);
  EXPECT_TRUE(sender.equals(a.local_address));
  EXPECT_EQ(network_datagram_kind(in), NETWORK_DATAGRAM_TICK);

  // More than 512 bytes are never sent.
  EXPECT_FALSE(a.send_to(out, b.local_address, 513));
  EXPECT_EQ(in.receive_wait(b, &sender, 0), 0u);
}

// Records every datagram the hook sees and answers a fixed verdict, failing
// from the n-th send on when asked.
struct CAPTURE {
  std::mutex lock;
  std::vector<NETWORK_ADDRESS> destinations;
  uint32_t fail_from = 0xFFFFFFFF;
};

NETWORK_SEND_VERDICT capture_hook(void* context, const uint8_t*, uint32_t,
                                  const NETWORK_ADDRESS& destination) {
  CAPTURE* capture = static_cast<CAPTURE*>(context);
  std::lock_guard<std::mutex> guard(capture->lock);
  capture->destinations.push_back(destination);
  return capture->destinations.size() > capture->fail_from ? NETWORK_SEND_FAIL : NETWORK_SEND_DROP;
}

TEST(NetworkEndpoint, BroadcastPortsInOrderStoppingAtTheFirstFailure) {
  NETWORK_ENDPOINT endpoint;
  ASSERT_TRUE(endpoint.init(0, 0, NETWORK_IP_LOOPBACK));
  CAPTURE capture;
  endpoint.set_send_hook(capture_hook, &capture);
  NETWORK_PACKET packet;
  packet.init(1, 0, 0, 0);
  packet.write_u8(NWM_CAN_I_BROADCAST);
  packet.write_u8(NWM_END);

  EXPECT_TRUE(endpoint.broadcast_ports(packet, packet.size, 6500, 6502));
  ASSERT_EQ(capture.destinations.size(), 3u);
  for (uint32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(capture.destinations[i].ip, NETWORK_IP_BROADCAST);
    EXPECT_EQ(capture.destinations[i].port, 6500 + i);
  }

  capture.destinations.clear();
  capture.fail_from = 0;  // the first send fails
  EXPECT_FALSE(endpoint.broadcast_ports(packet, packet.size, 6500, 6502));
  EXPECT_EQ(capture.destinations.size(), 1u);

  capture.destinations.clear();
  EXPECT_TRUE(endpoint.broadcast_ports(packet, packet.size, 7, 6));  // empty range
  EXPECT_TRUE(capture.destinations.empty());
  // 65535 as the last port ends the loop instead of wrapping to 0.
  capture.fail_from = 0xFFFFFFFF;
  EXPECT_TRUE(endpoint.broadcast_ports(packet, packet.size, 65534, 65535));
  EXPECT_EQ(capture.destinations.size(), 2u);
  endpoint.set_send_hook(nullptr, nullptr);
}

TEST(NetworkSendLoss, SeededAndRepeatable) {
  NETWORK_ADDRESS to;
  to.set(NETWORK_IP_LOOPBACK, 1);
  auto pattern = [&](uint64_t seed, uint32_t percent) {
    NETWORK_SEND_LOSS loss;
    loss.seed = seed;
    loss.percent = percent;
    std::vector<bool> dropped;
    for (int i = 0; i < 2000; ++i) {
      dropped.push_back(network_send_loss_hook(&loss, nullptr, 0, to) == NETWORK_SEND_DROP);
    }
    EXPECT_EQ(loss.sent.load(), 2000u);
    return std::make_pair(dropped, loss.dropped.load());
  };
  auto first = pattern(42, 10);
  auto again = pattern(42, 10);
  auto other = pattern(43, 10);
  EXPECT_EQ(first.first, again.first);
  EXPECT_NE(first.first, other.first);
  EXPECT_GT(first.second, 120u);  // about 200 in 2000
  EXPECT_LT(first.second, 280u);
  EXPECT_EQ(pattern(1, 0).second, 0u);
  EXPECT_EQ(pattern(1, 100).second, 2000u);

  NETWORK_SEND_LOSS only;
  only.percent = 100;
  only.only_to.set(NETWORK_IP_LOOPBACK, 2);
  EXPECT_EQ(network_send_loss_hook(&only, nullptr, 0, to), NETWORK_SEND_PASS);
  EXPECT_EQ(network_send_loss_hook(&only, nullptr, 0, only.only_to), NETWORK_SEND_DROP);
}

TEST(NetworkEndpoint, DefaultEndpointPlainInterface) {
  ASSERT_TRUE(network_init(0, 0, NETWORK_IP_LOOPBACK));
  EXPECT_EQ(network_local_address().ip, NETWORK_IP_LOOPBACK);
  NETWORK_PACKET packet;
  packet.init(1, 0, 0, 0);
  packet.write_u8(NWM_END);
  ASSERT_TRUE(network_send_to(packet, network_local_address(), packet.size));
  NETWORK_PACKET in;
  NETWORK_ADDRESS sender;
  ASSERT_EQ(in.receive_wait(network_default_endpoint, &sender, 10000), 9u);
  EXPECT_TRUE(sender.equals(network_local_address()));
  network_shutdown();
  EXPECT_EQ(network_default_endpoint.udp_socket, SYS_SOCKET_NONE);
}

}  // namespace
