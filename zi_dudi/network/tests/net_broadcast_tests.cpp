// Broadcasts between two endpoints on a network of their own: two network
// namespaces made by the test and joined by a veth pair (10.231.0.1 and
// 10.231.0.2), so nothing reaches a real network. Every namespace lives in a
// child process; the test process keeps its own network. Where namespaces
// cannot be made (no privilege, no "ip" program) the test is skipped with the
// reason.
#include "zi_dudi/network/net_socket.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr uint16_t LISTEN_PORT = 27749;
constexpr int EXIT_RECEIVED = 0;
constexpr int EXIT_NOTHING = 1;
constexpr int EXIT_NO_SETUP = 2;

bool run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

void write_text(int fd, const std::string& text) {
  const ssize_t written = write(fd, text.data(), text.size());
  (void)written;
}

char read_byte(int fd) {
  char c = 0;
  return read(fd, &c, 1) == 1 ? c : 0;
}

// The listening peer, in a namespace of its own: waits for the link, then
// answers the first broadcast from 10.231.0.1 with a unicast reply.
[[noreturn]] void listener(int to_host, int from_host) {
  if (unshare(CLONE_NEWNET) != 0) _exit(EXIT_NO_SETUP);
  write_text(to_host, "n");
  if (read_byte(from_host) != 'l') _exit(EXIT_NO_SETUP);
  if (!run("ip link set lo up") || !run("ip addr add 10.231.0.2/24 dev vcb") || !run("ip link set vcb up") ||
      !run("ip route add default dev vcb")) {
    _exit(EXIT_NO_SETUP);
  }
  NETWORK_ENDPOINT endpoint;
  if (!endpoint.init(LISTEN_PORT, LISTEN_PORT, network_ipv4(10, 231, 0, 2))) _exit(EXIT_NO_SETUP);
  // The local address is the unicast one, not the wildcard the socket binds.
  if (endpoint.local_address.ip != network_ipv4(10, 231, 0, 2)) _exit(EXIT_NOTHING);
  write_text(to_host, "r");
  NETWORK_PACKET in;
  NETWORK_ADDRESS sender;
  if (in.receive_wait(endpoint, &sender, 5000) == 0) _exit(EXIT_NOTHING);
  if (sender.ip != network_ipv4(10, 231, 0, 1)) _exit(EXIT_NOTHING);
  NETWORK_PACKET reply;
  reply.init(1, 0, 0, 0);
  reply.write_u8(NWM_END);
  endpoint.send_to(reply, sender, reply.size);
  _exit(EXIT_RECEIVED);
}

// The broadcasting peer: makes the pair of namespaces and the link, then
// broadcasts until the listener answers. Writes "ok", "fail: ..." or
// "skip: ..." to out.
[[noreturn]] void finish_with(int out, const std::string& text) {
  write_text(out, text);
  _exit(0);
}

[[noreturn]] void stop_with(int out, pid_t child, const std::string& text) {
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  finish_with(out, text);
}

[[noreturn]] void host(int out) {
  auto finish = [out](const std::string& text) { finish_with(out, text); };
  if (unshare(CLONE_NEWNET) != 0) finish(std::string("skip: no network namespace: ") + std::strerror(errno));
  int up[2], down[2];
  if (pipe(up) != 0 || pipe(down) != 0) finish("skip: no pipe");
  const pid_t child = fork();
  if (child < 0) finish("skip: no fork");
  if (child == 0) listener(up[1], down[0]);
  auto stop = [out, child](const std::string& text) { stop_with(out, child, text); };
  if (read_byte(up[0]) != 'n') stop("skip: the listener has no namespace");
  if (!run("ip link set lo up") ||
      !run("ip link add vca type veth peer name vcb netns " + std::to_string(child)) ||
      !run("ip addr add 10.231.0.1/24 dev vca") || !run("ip link set vca up") ||
      !run("ip route add default dev vca")) {
    stop("skip: no veth pair (ip link add ... type veth)");
  }
  write_text(down[1], "l");
  if (read_byte(up[0]) != 'r') {
    int status = 0;
    waitpid(child, &status, 0);
    finish(WIFEXITED(status) && WEXITSTATUS(status) == EXIT_NO_SETUP
               ? "skip: the listener could not open"
               : "fail: listener reports a wrong local address");
  }
  NETWORK_ENDPOINT endpoint;
  if (!endpoint.init(0, 0, network_ipv4(10, 231, 0, 1))) stop("fail: the broadcasting endpoint did not open");
  NETWORK_PACKET probe;
  probe.init(1, 0, 0, 0);
  probe.write_u8(NWM_CAN_I_BROADCAST);
  probe.write_u8(NWM_END);
  bool answered = false;
  for (int attempt = 0; attempt < 40 && !answered; ++attempt) {
    if (!endpoint.broadcast_ports(probe, probe.size, LISTEN_PORT, LISTEN_PORT))
      stop("fail: broadcast send failed");
    NETWORK_PACKET in;
    NETWORK_ADDRESS sender;
    answered = in.receive_wait(endpoint, &sender, 100) != 0 && sender.ip == network_ipv4(10, 231, 0, 2) &&
               sender.port == LISTEN_PORT;
  }
  int status = 0;
  waitpid(child, &status, 0);
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (code != EXIT_RECEIVED)
    finish("fail: the broadcast never reached the listener (exit " + std::to_string(code) + ")");
  finish_with(out, answered ? "ok" : "fail: the listener's unicast reply never arrived");
}

TEST(NetworkBroadcast, ReachesAnEndpointOnAnotherHostOfTheLink) {
  int result[2];
  ASSERT_EQ(pipe(result), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(result[0]);
    host(result[1]);
  }
  close(result[1]);
  std::string text;
  char buffer[256];
  for (ssize_t n; (n = read(result[0], buffer, sizeof buffer)) > 0;)
    text.append(buffer, static_cast<size_t>(n));
  close(result[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (text.rfind("skip: ", 0) == 0) GTEST_SKIP() << text.substr(6);
  EXPECT_EQ(text, "ok");
}

}  // namespace
