// Tests of the socket layer: everything on 127.0.0.1 with ports the system
// chooses, so tests running in parallel never collide.
#include "platform/net/sys_socket.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

namespace {

constexpr uint32_t LOOPBACK = 127u | 1u << 24;  // 127.0.0.1, first octet in bits 0-7

// A UDP socket bound to 127.0.0.1 on a free port, closed with the test.
struct BOUND_UDP {
  SYS_SOCKET socket = sys_socket_open_udp();
  uint16_t port = 0;
  BOUND_UDP() {
    EXPECT_NE(socket, SYS_SOCKET_NONE);
    EXPECT_TRUE(sys_socket_bind(socket, LOOPBACK, 0));
    uint32_t ip = 0;
    EXPECT_TRUE(sys_socket_bound_endpoint(socket, &ip, &port));
    EXPECT_EQ(ip, LOOPBACK);
    EXPECT_NE(port, 0);
  }
  ~BOUND_UDP() { sys_socket_close(socket); }
};

TEST(SysSocket, DatagramGoesThereWithItsSender) {
  BOUND_UDP a, b;
  const char text[] = "hello";
  ASSERT_EQ(sys_socket_send_to(a.socket, text, 5, LOOPBACK, b.port), 5);
  ASSERT_EQ(sys_socket_wait_readable(b.socket, 10000), 1);
  char buffer[16] = {};
  uint32_t ip = 0;
  uint16_t port = 0;
  ASSERT_EQ(sys_socket_receive_from(b.socket, buffer, sizeof(buffer), &ip, &port), 5);
  EXPECT_EQ(std::memcmp(buffer, text, 5), 0);
  EXPECT_EQ(ip, LOOPBACK);
  EXPECT_EQ(port, a.port);
  // Nothing more waits: a zero time-out only looks.
  EXPECT_EQ(sys_socket_wait_readable(b.socket, 0), 0);
}

TEST(SysSocket, DatagramOverCapacityIsRefusedWhole) {
  BOUND_UDP a, b;
  uint8_t big[600];
  std::memset(big, 0x5A, sizeof(big));
  ASSERT_EQ(sys_socket_send_to(a.socket, big, sizeof(big), LOOPBACK, b.port), 600);
  ASSERT_EQ(sys_socket_send_to(a.socket, big, 3, LOOPBACK, b.port), 3);
  ASSERT_EQ(sys_socket_wait_readable(b.socket, 10000), 1);
  uint8_t buffer[512];
  EXPECT_EQ(sys_socket_receive_from(b.socket, buffer, sizeof(buffer), nullptr, nullptr),
            SYS_SOCKET_RECEIVE_TOO_LARGE);
  // The next datagram is untouched by the refused one.
  ASSERT_EQ(sys_socket_wait_readable(b.socket, 10000), 1);
  EXPECT_EQ(sys_socket_receive_from(b.socket, buffer, sizeof(buffer), nullptr, nullptr), 3);
}

TEST(SysSocket, ShutdownReceiveWakesABlockedReceiver) {
  BOUND_UDP a;
  std::atomic<int32_t> result{1000};
  std::thread receiver([&] {
    uint8_t buffer[64];
    result.store(sys_socket_receive_from(a.socket, buffer, sizeof(buffer), nullptr, nullptr));
  });
  sys_socket_shutdown_receive(a.socket);
  receiver.join();
  EXPECT_LE(result.load(), 0);
}

TEST(SysSocket, PortTakenOnTcpAndUdp) {
  BOUND_UDP a;
  SYS_SOCKET second = sys_socket_open_udp();
  EXPECT_FALSE(sys_socket_bind(second, LOOPBACK, a.port));
  sys_socket_close(second);

  SYS_SOCKET tcp = sys_socket_open_tcp();
  ASSERT_TRUE(sys_socket_bind(tcp, LOOPBACK, a.port));  // TCP and UDP ports are separate
  EXPECT_TRUE(sys_socket_listen(tcp, 5));
  EXPECT_TRUE(sys_socket_set_broadcast(a.socket, true));
  SYS_SOCKET tcp2 = sys_socket_open_tcp();
  EXPECT_FALSE(sys_socket_bind(tcp2, LOOPBACK, a.port));
  sys_socket_close(tcp2);
  sys_socket_close(tcp);
}

TEST(SysSocket, NoneHandleFailsEverywhere) {
  uint8_t byte = 0;
  EXPECT_FALSE(sys_socket_bind(SYS_SOCKET_NONE, LOOPBACK, 0));
  EXPECT_EQ(sys_socket_send_to(SYS_SOCKET_NONE, &byte, 1, LOOPBACK, 9), -1);
  EXPECT_EQ(sys_socket_wait_readable(SYS_SOCKET_NONE, 0), -1);
  EXPECT_EQ(sys_socket_receive_from(SYS_SOCKET_NONE, &byte, 1, nullptr, nullptr),
            SYS_SOCKET_RECEIVE_ERROR);
  sys_socket_close(SYS_SOCKET_NONE);
}

TEST(SysNet, ParsesDottedTextLikeTheClassicParser) {
  struct CASE {
    const char* text;
    bool ok;
    uint32_t ip;
  } cases[] = {
      {"10.0.0.5", true, 10u | 5u << 24},
      {"192.168.1.20", true, 192u | 168u << 8 | 1u << 16 | 20u << 24},
      {"10.5", true, 10u | 5u << 24},  // a.b: b fills the last three octets
      {"255.255.255.255", true, 0xFFFFFFFFu},
      {"", false, 0},
      {"host.example", false, 0},
      {"1.2.3.256", false, 0},
  };
  for (const CASE& c : cases) {
    uint32_t ip = 0;
    EXPECT_EQ(sys_net_parse_ipv4(c.text, &ip), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(ip, c.ip) << c.text;
    }
  }
  EXPECT_FALSE(sys_net_parse_ipv4(nullptr, nullptr));
}

TEST(SysNet, LanAddressIsNeverLoopback) {
  uint32_t ip = 0;
  if (sys_net_lan_address(&ip)) {
    EXPECT_NE(ip & 0xFF, 127u);
    EXPECT_NE(ip, 0u);
  }
}

TEST(SysNet, ResolvesNumericTextAndKnowsItsName) {
  uint32_t ips[4] = {};
  ASSERT_EQ(sys_net_resolve_ipv4("127.0.0.1", ips, 4), 1u);
  EXPECT_EQ(ips[0], LOOPBACK);
  EXPECT_EQ(sys_net_resolve_ipv4(nullptr, ips, 4), 0u);
  char name[8] = {};
  EXPECT_TRUE(sys_net_host_name(name, sizeof(name)));
  EXPECT_LT(std::strlen(name), sizeof(name));
}

}  // namespace
