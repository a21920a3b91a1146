// How peers form, change and end a lockstep session: hosting, the polled join
// handshake and the host's side of it, the announcement of new clients, the
// leave handshake and its acknowledgements, direct paths, the host handover
// and the library's default session with its plain functions.
#include "zi_dudi/network/net_session.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/sys/sys_thread.h"
#include "zi_dudi/core/core_clock.h"
#include "zi_dudi/core/core_memory.h"

namespace {

constexpr std::memory_order ACQUIRE = std::memory_order_acquire;
constexpr std::memory_order RELEASE = std::memory_order_release;

constexpr uint32_t JOIN_REQUEST_INTERVAL_MS = 100;
constexpr uint32_t JOIN_DATA_WAIT_MS = 2000;
constexpr uint32_t CONFIRM_WAIT_MS = 1000;
constexpr uint32_t JOIN_COUNTDOWN_TICKS = 4;

int32_t octet(const NETWORK_ADDRESS& address, uint32_t index) { return int32_t(address.octet(index)); }

// Forgets a stream that never opened, or that a stranger opened, at once: a
// graceful close waits up to 2.5 s for an answer that such a peer may never
// give, and a flood of requests must not stall the main thread that often.
void forget_stream(UDP_STREAM& stream) {
  if (stream.get_status() != UDP_STREAM_STATUS_CLOSED) {
    stream.reset(UDP_STREAM_STATUS_CLOSED, NETWORK_ADDRESS());
  }
}

// Repeats a CONNECT header of a stream that waits for its acceptance.
void repeat_connect(UDP_STREAM& stream) {
  if (stream.get_status() == UDP_STREAM_STATUS_CONNECT &&
      clock_milliseconds() - stream.last_send_time.load(ACQUIRE) > 100) {
    stream.send_header(UDP_STREAM_STATUS_CONNECT);
  }
}

bool send_byte(UDP_STREAM& stream, uint8_t value) { return stream.send(&value, 1, stream_timeout) == 1; }

bool receive_byte(UDP_STREAM& stream, uint8_t* value, uint32_t wait_ms) {
  return stream.receive(value, 1, wait_ms) == 1;
}

uint32_t lowest_bit(uint32_t mask) {
  for (uint32_t bit = 0; bit < 32; ++bit) {
    if (mask >> bit & 1) return bit;
  }
  return 32;
}

}  // namespace

NETWORK_SESSION::NETWORK_SESSION(NETWORK_ENDPOINT& owner) : endpoint(&owner) {
  outgoing.init(0, 0, 0, 0);
  queue.clear();
}

NETWORK_SESSION::~NETWORK_SESSION() {
  if (endpoint->is_open() || traffic_thread.load(ACQUIRE)) close_peer_to_peer();
  HF_DELETE(host_join_stream);
  HF_DELETE(joiner_join_stream);
  HF_DELETE(host_leave_stream);
  HF_DELETE(client_leave_stream);
}

UDP_STREAM& NETWORK_SESSION::stream(UDP_STREAM** slot) {
  if (!*slot) *slot = HF_NEW(UDP_STREAM, *endpoint);
  return **slot;
}

// ---------------------------------------------------------------------------
// Hosting

uint32_t NETWORK_SESSION::register_own_host() {
  if (!is_hosting()) return 0;
  known_hosts_acquire();
  known_host_count = 1;
  known_hosts[0].address = endpoint->local_address;
  // game_id is always terminated within its NETWORK_GAME_ID_SIZE bytes (open cuts it to 31
  // characters); the precision says so to the compiler, which otherwise assumes it may run on.
  std::snprintf(known_hosts[0].name, sizeof(known_hosts[0].name), "%.*s",
                int(sizeof(known_hosts[0].name) - 1), game_id);
  known_hosts_release();
  return uint32_t(std::strlen(game_id)) + 1;
}

bool NETWORK_SESSION::host(uint32_t clients, uint32_t controllers_max, uint32_t queue_ticks) {
  if (is_hosting() || is_joined()) return false;
  if (clients == 0 || clients > NETWORK_MAX_CLIENTS || controllers_max > NETWORK_MAX_CLIENTS ||
      queue_ticks == 0 || queue_ticks > 8 || !endpoint->is_open()) {
    return false;
  }
  drop_every_entry();
  clear_queue_rows();

  leave_countdown = 0;
  client_leaving.store(NETWORK_NO_CLIENT, RELEASE);
  ack_wait_mask.store(0, RELEASE);
  // The probe starts from the previous session's numbers (none in the first).
  reset_probe();

  game_number.store(uint8_t((uint32_t(game()) + local()) % 255 + 1), RELEASE);

  hosting.store(1, RELEASE);
  joined.store(0, RELEASE);
  removed.store(0, RELEASE);
  in_game.store(0, RELEASE);
  players.store(1, RELEASE);
  controllers_in_use = 0;
  join_countdown = 0;
  join_in_progress_flag.store(0, RELEASE);
  local_client.store(0, RELEASE);
  host_client.store(0, RELEASE);
  set_client_address(0, endpoint->local_address);
  register_own_host();

  max_clients.store(uint8_t(clients), RELEASE);
  max_controllers.store(uint8_t(controllers_max), RELEASE);
  queue_length.store(uint8_t(queue_ticks), RELEASE);
  for (NETWORK_CONTROLLER_SLOT& slot : controllers) slot = NETWORK_CONTROLLER_SLOT();

  active_mask.store(1, RELEASE);
  arm_rows(1);
  for (uint32_t client = 0; client < NETWORK_MAX_CLIENTS; ++client) {
    send_directly[client].store(0, RELEASE);
    route_via_host[client].store(0, RELEASE);
    expect_direct[client].store(0, RELEASE);
    direct_seen[client].store(0, RELEASE);
    for (uint32_t target = 0; target < NETWORK_MAX_CLIENTS; ++target) {
      relay[client][target].store(0, RELEASE);
    }
    client_serial[client] = 0;
  }
  any_direct_seen.store(0, RELEASE);
  client_serial[0] = 1;
  current_tick.store(1, RELEASE);
  head.store(1, RELEASE);
  outgoing.init(game(), 0, 0, 0);
  in_game.store(1, RELEASE);
  return true;
}

void NETWORK_SESSION::host_join_request(NETWORK_PACKET& packet, const NETWORK_ADDRESS& sender) {
  char id[NETWORK_GAME_ID_SIZE];
  NETWORK_ADDRESS host_address;
  if (!packet.read_string(id) || !packet.read_address(&host_address)) return;
  UDP_STREAM& s = stream(&host_join_stream);
  if (join_countdown) {
    // While one join runs only its joiner is heard.
    if (!s.connected_to().equals(sender)) return;
  } else if (join_in_progress() || !is_hosting() || players.load(ACQUIRE) >= max_clients.load(ACQUIRE) ||
             std::strcmp(id, game_id) != 0 || !callbacks.may_join || !callbacks.may_join(*this, sender)) {
    return;
  }
  join_countdown = JOIN_COUNTDOWN_TICKS;
  log_if(NETWORK_LOG_HANDSHAKE, "Do the joining thing with: %d.%d.%d.%d:%d\n", octet(sender, 0),
         octet(sender, 1), octet(sender, 2), octet(sender, 3), int32_t(sender.get_port()));
  s.is_closed();
  if (s.get_status() == UDP_STREAM_STATUS_CLOSED || !s.connected_to().equals(sender)) {
    if (s.get_status() != UDP_STREAM_STATUS_OPEN) forget_stream(s);
    s.begin_connect(sender);
    log_if(NETWORK_LOG_HANDSHAKE, "\n3FAILa stream.is_closed() || stream.connected_to() != from\n");
    return;
  }
  repeat_connect(s);
  if (!s.is_open()) {
    log_if(NETWORK_LOG_HANDSHAKE, "\n3FAILa !stream.is_open(from)\n");
    return;
  }

  log_if(NETWORK_LOG_HANDSHAKE, "\n << NWM_YOU_CAN_JOIN << host_addr >> NWM_I_WILL_JOIN\n");
  bool added = false;
  uint8_t message = 0;
  if (!send_byte(s, NWM_YOU_CAN_JOIN)) s.error = 1;
  s.write_u32(host_address.get_ip());
  s.write_u16(host_address.get_port());
  if (s.has_error()) {
    log_if(NETWORK_LOG_HANDSHAKE, "\n3FAILb\n");
  } else if (receive_byte(s, &message, stream_timeout) && message == NWM_I_WILL_JOIN) {
    // The lowest free client number, never that of a client still leaving.
    const uint32_t leaving = client_leaving.load(ACQUIRE);
    uint32_t taken = active();
    if (leaving < NETWORK_MAX_CLIENTS) taken |= 1u << leaving;
    const uint32_t joiner = lowest_bit(~taken);
    const uint32_t first_tick = enqueue_head() + 1;
    if (joiner < max_clients.load(ACQUIRE)) {
      set_client_address(joiner, sender);
      NETWORK_JOIN_RECORD record;
      record.first_tick = first_tick;
      for (uint32_t client = 0; client < NETWORK_MAX_CLIENTS; ++client) {
        const NETWORK_ADDRESS address = client_address(client);
        record.client_ip[client] = address.get_ip();
        record.client_port[client] = address.get_port();
        record.client_serial[client] = client_serial[client];
        record.controller_client[client] = uint8_t(std::min<uint32_t>(controllers[client].client, 16));
        record.controller_value[client] = controllers[client].value;
        record.controller_physical[client] = controllers[client].physical;
      }
      record.client_serial[joiner] = uint8_t(client_serial[joiner] + 1);
      record.active_mask = active();
      record.max_clients = max_clients.load(ACQUIRE);
      record.max_controllers = max_controllers.load(ACQUIRE);
      record.queue_length = queue_length.load(ACQUIRE);
      record.joiner_client = uint8_t(joiner);
      record.host_client = uint8_t(local());
      record.players = players.load(ACQUIRE);
      record.game = game();
      std::snprintf(record.game_id, sizeof(record.game_id), "%s", game_id);
      uint8_t bytes[NETWORK_JOIN_RECORD::SIZE];
      record.write(bytes);
      if (s.send(bytes, sizeof(bytes), stream_timeout) != sizeof(bytes)) s.error = 1;
      log_if(NETWORK_LOG_HANDSHAKE, "Confirming client %d is joining game %d, tick %d, clients %d",
             int32_t(joiner), int32_t(game()), int32_t(first_tick), int32_t(players.load(ACQUIRE)));
      uint8_t confirmation = 0;
      if (!s.has_error() && (!callbacks.host_exchange || callbacks.host_exchange(*this, s)) &&
          receive_byte(s, &confirmation, stream_timeout) && confirmation != 0 && send_byte(s, confirmation)) {
        send_directly[joiner].store(1, RELEASE);
        // The host forwards between the new client and every peer it reaches
        // itself until they find direct paths to each other.
        for (uint32_t client = 0; client < NETWORK_MAX_CLIENTS; ++client) {
          relay[joiner][client].store(send_directly[client].load(ACQUIRE), RELEASE);
        }
        relay[joiner][joiner].store(0, RELEASE);
        for (uint32_t client = 0; client < NETWORK_MAX_CLIENTS; ++client) {
          direct_seen[client].store(0, RELEASE);
          if (client != joiner && relay[joiner][client].load(ACQUIRE)) {
            relay[client][joiner].store(1, RELEASE);
          }
        }
        any_direct_seen.store(0, RELEASE);
        if (callbacks.host_added_client) callbacks.host_added_client(*this, joiner, first_tick);
        uint8_t add[8] = {uint8_t(NWM_ADD_CLIENT + joiner), uint8_t(client_serial[joiner] + 1)};
        const uint32_t ip = sender.get_ip();
        for (uint32_t i = 0; i < 4; ++i) add[2 + i] = uint8_t(ip >> (8 * i));
        add[6] = uint8_t(sender.get_port());
        add[7] = uint8_t(sender.get_port() >> 8);
        append_outgoing(add, sizeof(add));
        players.store(uint8_t(players.load(ACQUIRE) + 1), RELEASE);
        join_in_progress_flag.store(1, RELEASE);
        added = true;
      }
      log_if(NETWORK_LOG_HANDSHAKE,
             added ? "\n10 - stream.close();\n" : "\n10 - !stream.error() && add_client(stream)\n");
    }
  }
  s.close(stream_timeout / 10, 10);
  join_countdown = 1;
}

// ---------------------------------------------------------------------------
// Joining

uint32_t NETWORK_SESSION::join(const NETWORK_ADDRESS& host_address) {
  if (is_hosting() || is_joined()) return P2PJR_ALREADY_JOINED;

  drop_every_entry();
  for (uint32_t client = 0; client < NETWORK_MAX_CLIENTS; ++client) {
    send_directly[client].store(0, RELEASE);
    route_via_host[client].store(0, RELEASE);
    expect_direct[client].store(0, RELEASE);
    direct_seen[client].store(0, RELEASE);
    client_serial[client] = 0;
  }
  any_direct_seen.store(0, RELEASE);
  forget_session_state();

  const uint32_t now = clock_milliseconds();
  auto send_join_request = [&]() {
    NETWORK_PACKET request;
    start_control(&request);
    request.write_u8(NWM_CAN_I_JOIN);
    request.write_string(game_id);
    request.write_address(host_address);
    request.write_u8(NWM_END);
    send_to(request, host_address);
    last_join_request = clock_milliseconds();
  };
  if (last_join_request == 0 || now - last_join_request > JOIN_REQUEST_INTERVAL_MS) {
    send_join_request();
  }

  UDP_STREAM& s = stream(&joiner_join_stream);
  s.is_closed();
  if (s.get_status() == UDP_STREAM_STATUS_CLOSED) {
    log_if(NETWORK_LOG_HANDSHAKE, "\nCFAIL is_closed()\n");
    s.accept_deffered();
    return P2PJR_CONNECTION_NOT_ACCEPTED_YET;
  }
  repeat_connect(s);
  if (!s.is_open()) {
    log_if(NETWORK_LOG_HANDSHAKE, "\nCFAIL !is_open()\n");
    return P2PJR_CONNECTION_STILL_NOT_ACCEPTED;
  }
  if (!s.connected_to().equals(host_address)) {
    log_if(NETWORK_LOG_HANDSHAKE, "\nCFAIL stream.connected_to() != host\n");
    forget_stream(s);
    s.accept_deffered();
    return P2PJR_CONNECTED_FROM_WRONG_HOST_REFUSED;
  }
  const NETWORK_ADDRESS peer = s.connected_to();
  log_if(NETWORK_LOG_HANDSHAKE, "peer_to_peer_join(%d.%d.%d.%d:%d) ", octet(host_address, 0),
         octet(host_address, 1), octet(host_address, 2), octet(host_address, 3),
         int32_t(host_address.get_port()));
  log_if(NETWORK_LOG_HANDSHAKE, "accepted(%d.%d.%d.%d:%d)\n", octet(peer, 0), octet(peer, 1), octet(peer, 2),
         octet(peer, 3), int32_t(peer.get_port()));
  log_if(NETWORK_LOG_HANDSHAKE, "\nWait for data, sending CAN_I_JOIN\n");

  auto fail = [&](uint32_t result, const char* text) {
    log_if(NETWORK_LOG_HANDSHAKE, "%s", text);
    s.close(stream_timeout / 10, 10);
    return result;
  };
  const uint32_t wait_start = clock_milliseconds();
  while (s.bytes_available() == 0 && s.is_open() && clock_milliseconds() - wait_start < JOIN_DATA_WAIT_MS) {
    send_join_request();
    sys_thread_sleep(100);
  }
  if (s.bytes_available() == 0) {
    return fail(P2PJR_CONNECTED_NO_DATA_YET, "\nEFAIL - !stream.bytes_available() after 2000\n");
  }
  log_if(NETWORK_LOG_HANDSHAKE, "\n >> NWM_YOU_CAN_JOIN >> host_addr << NWM_I_WILL_JOIN\n");
  uint8_t message = 0;
  if (!receive_byte(s, &message, JOIN_DATA_WAIT_MS)) {
    return fail(P2PJR_CONNECTED_LESS_THAT_ONE_BYTE_AVAILABLE,
                "\nEFAIL - !stream.receive(&msg, sizeof(msg), 2000))\n");
  }
  if (message != NWM_YOU_CAN_JOIN) {
    return fail(P2PJR_CONNECTED_DID_NOT_INVITE_US_TO_JOIN, "\nEFAIL - msg != NWM_YOU_CAN_JOIN\n");
  }
  uint32_t from_ip = 0;
  uint16_t from_port = 0;
  s.read_u32(&from_ip);
  s.read_u16(&from_port);
  if (s.has_error()) {
    return fail(P2PJR_CONNECTED_DATA_ERROR, "\nEFAIL - (stream >> from).error()\n");
  }
  NETWORK_ADDRESS from;
  from.set(from_ip, from_port);
  if (!from.equals(host_address)) {
    return fail(P2PJR_DISCONNECTING_WRONG_HOST_ADDRESS, "\nEFAIL - from != host\n");
  }
  if (!send_byte(s, NWM_I_WILL_JOIN)) {
    return fail(P2PJR_CONNECTION_LOST_BEFORE_ACCEPTANCE_SENT,
                "\nEFAIL - !stream.send(&(msg = NWM_I_WILL_JOIN), sizeof(msg))\n");
  }

  auto lost = [&]() {
    log_if(NETWORK_LOG_HANDSHAKE, "\nL\n");
    s.close(stream_timeout / 10, 10);
    players.store(0, RELEASE);
    joined.store(0, RELEASE);
    in_game.store(0, RELEASE);
    active_mask.store(0, RELEASE);
    clear_queue_rows();
    return uint32_t(P2PJR_CONNECTION_LOST_DURING_JOIN_DATA_EXCHANGE);
  };
  uint8_t bytes[NETWORK_JOIN_RECORD::SIZE];
  NETWORK_JOIN_RECORD record;
  if (s.receive(bytes, sizeof(bytes), stream_timeout) != sizeof(bytes)) return lost();
  // The record comes from a peer: numbers out of range, a joiner number the
  // session already uses, a host that takes no part or another game refuse it.
  // Ticks stay far below 2^31, where byte 3 of a tick datagram would make it
  // look like a stream datagram.
  if (!record.read(bytes) || record.joiner_client == record.host_client ||
      record.joiner_client >= record.max_clients || (record.active_mask >> record.joiner_client & 1) ||
      !(record.active_mask >> record.host_client & 1) || record.game == 0 ||
      record.first_tick > 0x70000000u || std::strcmp(record.game_id, game_id) != 0) {
    drop_datagram(host_address, "join record", "a number in it is out of range");
    return lost();
  }
  for (uint32_t client = 0; client < NETWORK_MAX_CLIENTS; ++client) {
    NETWORK_ADDRESS address;
    if (record.client_ip[client]) address.set(record.client_ip[client], record.client_port[client]);
    set_client_address(client, address);
    client_serial[client] = record.client_serial[client];
    controllers[client].client = record.controller_client[client];
    controllers[client].value = record.controller_value[client];
    controllers[client].physical = record.controller_physical[client];
  }
  max_clients.store(record.max_clients, RELEASE);
  max_controllers.store(record.max_controllers, RELEASE);
  queue_length.store(record.queue_length, RELEASE);
  host_client.store(record.host_client, RELEASE);
  players.store(record.players, RELEASE);
  game_number.store(record.game, RELEASE);
  set_client_address(record.host_client, from);

  const uint32_t me = record.joiner_client;
  const uint32_t host_number = record.host_client;
  current_tick.store(record.first_tick, RELEASE);
  head.store(record.first_tick, RELEASE);
  local_client.store(me, RELEASE);
  const uint16_t mask = uint16_t(record.active_mask | 1u << me);
  active_mask.store(mask, RELEASE);
  for (uint32_t client = 0; client < NETWORK_MAX_CLIENTS; ++client) {
    const uint8_t via_host = (mask >> client & 1) && client != host_number && client != me;
    route_via_host[client].store(via_host, RELEASE);
    expect_direct[client].store(via_host, RELEASE);
    send_directly[client].store(client == host_number, RELEASE);
  }
  bool stray = false;
  for (uint32_t row = 0; row < TICK_QUEUE_ROWS; ++row) {
    for (uint32_t client = 0; client < NETWORK_MAX_CLIENTS; ++client) {
      if (queue.received[row][client].load(ACQUIRE)) stray = true;
      queue.received[row][client].store(0, RELEASE);
    }
  }
  if (stray) log_any("On join, packets received not all false.\n");
  arm_rows(mask);
  outgoing.init(game(), 0, me, 0);

  joined.store(1, RELEASE);
  log_if(NETWORK_LOG_HANDSHAKE, "Confirming joining as client %d, game %d, tick %d, clients %d\n",
         int32_t(me), int32_t(game()), int32_t(record.first_tick), int32_t(players.load(ACQUIRE)));
  if (callbacks.joiner_exchange && !callbacks.joiner_exchange(*this, s)) return lost();
  uint8_t confirmation = 0;
  if (!send_byte(s, 1) || !receive_byte(s, &confirmation, CONFIRM_WAIT_MS) || confirmation == 0) {
    return lost();
  }
  s.close(stream_timeout / 10, 10);
  players.store(uint8_t(players.load(ACQUIRE) + 1), RELEASE);
  reset_probe();
  in_game.store(1, RELEASE);
  return P2PJR_JOINED;
}

// ---------------------------------------------------------------------------
// Clients added and removed (played with the tick that carries them)

void NETWORK_SESSION::play_add_client(uint32_t client, uint8_t serial, const NETWORK_ADDRESS& address) {
  log_if(NETWORK_LOG_HANDSHAKE, "Adding client: %d.%d.%d.%d  as %d\n", octet(address, 0), octet(address, 1),
         octet(address, 2), octet(address, 3), int32_t(client));
  if (client == local() || address.is_none()) {
    drop_datagram(address, "NWM_ADD_CLIENT", "it names this peer or no address");
    return;
  }
  set_client_address(client, address);
  active_mask.store(uint16_t(active() | 1u << client), RELEASE);
  // The new client counts as heard from now, not since the clock started.
  last_wanted_time[client].store(clock_milliseconds(), RELEASE);
  last_other_time[client].store(clock_milliseconds(), RELEASE);
  if (!is_hosting()) {
    send_directly[client].store(0, RELEASE);
    route_via_host[client].store(1, RELEASE);
    expect_direct[client].store(1, RELEASE);
    bursts_left = NETWORK_RESEND_BURSTS;
  }
  for (uint32_t row = 0; row < TICK_QUEUE_ROWS; ++row) queue.waiting[row][client].store(1, RELEASE);
  if (!is_hosting()) players.store(uint8_t(players.load(ACQUIRE) + 1), RELEASE);
  client_serial[client] = serial;
  reset_probe();
  if (callbacks.client_added) callbacks.client_added(*this, client);
  join_in_progress_flag.store(0, RELEASE);
}

void NETWORK_SESSION::play_remove_client(uint32_t client) {
  if (!(active() >> client & 1)) {
    log_any("REMOVE_CLIENT %d ignored: not in the session\n", int32_t(client));
    return;
  }
  log_if(NETWORK_LOG_HANDSHAKE, "REMOVE_CLIENT %d\n", int32_t(client));
  const uint8_t ack = uint8_t(NWM_ACK_REMOVE_CLIENT + client);
  append_outgoing(&ack, 1);
  const uint8_t count = players.load(ACQUIRE);
  if (count) players.store(uint8_t(count - 1), RELEASE);
  active_mask.store(uint16_t(active() & ~(1u << client)), RELEASE);
  // Every peer plays the removal with the same tick; none of them plays the
  // client's datagrams of a later tick, whether they arrived yet or not.
  const uint32_t playing_row = current() % TICK_QUEUE_ROWS;
  for (uint32_t row = 0; row < TICK_QUEUE_ROWS; ++row) {
    queue.waiting[row][client].store(0, RELEASE);
    if (row != playing_row) queue.received[row][client].store(0, RELEASE);
  }
  if (client == local()) removed.store(1, RELEASE);
  // Nothing is forwarded to or for a client that is gone.
  for (uint32_t other = 0; other < NETWORK_MAX_CLIENTS; ++other) {
    relay[client][other].store(0, RELEASE);
    relay[other][client].store(0, RELEASE);
  }
  const uint16_t confirmed = uint16_t(probe_confirmed_mask.load(ACQUIRE) & ~(1u << client));
  probe_confirmed_mask.store(confirmed, RELEASE);
  if (__builtin_popcount(confirmed) <= 1) broadcasting.store(0, RELEASE);
  if (callbacks.client_removed) callbacks.client_removed(*this, client);
}

void NETWORK_SESSION::play_ack_remove_client(uint32_t client, uint32_t from) {
  log_if(NETWORK_LOG_HANDSHAKE, "Client %d ACK_REMOVE_CLIENT %d\n", int32_t(from), int32_t(client));
  if (!is_hosting() || client != client_leaving.load(ACQUIRE)) return;
  const uint16_t waiting_for = ack_wait_mask.load(ACQUIRE);
  if (!(waiting_for >> from & 1)) return;
  const uint16_t left = uint16_t(waiting_for & ~(1u << from));
  ack_wait_mask.store(left, RELEASE);
  log_if(NETWORK_LOG_HANDSHAKE, "Waiting for acknowledgements from %02x\n", uint32_t(left));
  if (!left) {
    log_if(NETWORK_LOG_HANDSHAKE, "Everyone knows that %d the client is leaving\n", int32_t(client));
    leave_countdown = uint16_t(queue_length.load(ACQUIRE) * 16);
    leave_started = clock_milliseconds();
  }
}

// ---------------------------------------------------------------------------
// Leaving

void NETWORK_SESSION::leave_service() {
  const uint32_t leaving = client_leaving.load(ACQUIRE);
  log_if(NETWORK_LOG_HANDSHAKE, "Trying to tell client %d it is ok to leave\n", int32_t(leaving));
  UDP_STREAM& s = stream(&host_leave_stream);
  s.is_closed();
  if (s.get_status() == UDP_STREAM_STATUS_CLOSED) {
    log_if(NETWORK_LOG_HANDSHAKE, "stream.is_closed() -> stream.accept_deffered()\n");
    s.accept_deffered();
    return;
  }
  repeat_connect(s);
  if (!s.is_open()) {
    // The last tick of the countdown waits until the leaver had its time too.
    if (leave_countdown > 1) --leave_countdown;
    if (leave_countdown == 1 && clock_milliseconds() - leave_started >= NETWORK_LEAVE_WAIT_MS) {
      leave_countdown = 0;
      s.close(stream_timeout / 10, 10);
      if (callbacks.leaver_timed_out && leaving < NETWORK_MAX_CLIENTS) {
        callbacks.leaver_timed_out(*this, leaving);
      }
      log_if(NETWORK_LOG_HANDSHAKE, "Everyone knows that client %d is leaving (except them %d)\n",
             int32_t(leaving), int32_t(leaving));
      client_leaving.store(NETWORK_NO_CLIENT, RELEASE);
    }
    return;
  }
  if (leaving >= NETWORK_MAX_CLIENTS || !s.connected_to().equals(client_address(leaving))) {
    log_if(NETWORK_LOG_HANDSHAKE,
           "stream.is_open() && stream.connected_to() != client_addresses[client_leaving] -> "
           "stream.accept_deffered()\n");
    forget_stream(s);
    s.accept_deffered();
    return;
  }
  log_if(NETWORK_LOG_HANDSHAKE, "\n << NWM_LEAVE_NOW >> NWM_I_HAVE_LEFT\n");
  uint8_t answer = 0;
  if (send_byte(s, NWM_LEAVE_NOW) && receive_byte(s, &answer, JOIN_DATA_WAIT_MS) &&
      answer == NWM_I_HAVE_LEFT) {
    if (callbacks.leaver_confirmed) callbacks.leaver_confirmed(*this, s, leaving);
    log_if(NETWORK_LOG_HANDSHAKE, "Everyone knows that %d the client is leaving\n", int32_t(leaving));
    leave_countdown = 0;
    client_leaving.store(NETWORK_NO_CLIENT, RELEASE);
  }
  s.close(stream_timeout / 10, 10);
}

bool NETWORK_SESSION::leave_game() {
  if (is_hosting()) {
    if (players.load(ACQUIRE) == 1 && ack_wait_mask.load(ACQUIRE) == 0 &&
        client_leaving.load(ACQUIRE) == NETWORK_NO_CLIENT) {
      clear_queue_rows();
      hosting.store(0, RELEASE);
      in_game.store(0, RELEASE);
      active_mask.store(0, RELEASE);
      log_any("I was the last client (the host) and I'm quitting\n");
      return true;
    }
    return false;
  }
  if (!is_joined()) return true;
  const uint32_t host_number = game_host_number();
  const NETWORK_ADDRESS host_address = client_address(host_number);
  if (!is_removed()) {
    log_any("Asking to leave\n");
    NETWORK_PACKET request;
    start_control(&request);
    request.write_u8(NWM_LEAVE_REQUEST);
    request.write_u8(NWM_END);
    send_to(request, host_address);
    return false;
  }
  UDP_STREAM& s = stream(&client_leave_stream);
  log_any("Waiting to be told it is ok to leave\n");
  s.is_closed();
  if (s.get_status() == UDP_STREAM_STATUS_CLOSED || !s.connected_to().equals(host_address)) {
    s.begin_connect(host_address);
    log_any("\nstream.is_closed() || stream.connected_to() != client_addresses[game_host_number]\n");
    return false;
  }
  repeat_connect(s);
  if (!s.is_open()) {
    log_any("\n!stream.connect(client_addresses[game_host_number], wait_in_milliseconds / 2, 2)\n");
    return false;
  }
  log_any("\n >> NWM_LEAVE_NOW << NWM_I_HAVE_LEFT\n");
  uint8_t message = 0;
  if (receive_byte(s, &message, JOIN_DATA_WAIT_MS) && message == NWM_LEAVE_NOW &&
      send_byte(s, NWM_I_HAVE_LEFT)) {
    if (callbacks.left) callbacks.left(*this, s);
    s.close(stream_timeout / 10, 10);
    abandon_session();
    return true;
  }
  s.close(stream_timeout / 10, 10);
  return false;
}

// ---------------------------------------------------------------------------
// Host handover (the receiving side)

void NETWORK_SESSION::receive_handover(const NETWORK_ADDRESS& handover_address, const NETWORK_ADDRESS& sender,
                                       uint32_t client) {
  if (is_hosting() || is_removed() || sender.is_none() || !sender.equals(client_address(client))) {
    return;
  }
  for (uint32_t other = 0; other < NETWORK_MAX_CLIENTS; ++other) {
    if (route_via_host[other].load(ACQUIRE)) return;
  }
  log_if(NETWORK_LOG_HANDSHAKE, "Do the hosting thing with: %d.%d.%d.%d\n", octet(sender, 0),
         octet(sender, 1), octet(sender, 2), octet(sender, 3));
  UDP_STREAM temporary(*endpoint);
  if (!temporary.connect(sender, stream_timeout / 10, 10)) return;
  log_if(NETWORK_LOG_HANDSHAKE, "\n << NWM_I_CAN_HOST << hosts_client_address >> NWM_HOST_THIS\n");
  uint8_t message = 0;
  if (!send_byte(temporary, NWM_I_CAN_HOST)) return;
  temporary.write_u32(handover_address.get_ip());
  temporary.write_u16(handover_address.get_port());
  if (temporary.has_error() || !receive_byte(temporary, &message, CONFIRM_WAIT_MS) ||
      message != NWM_HOST_THIS) {
    return;
  }
  // The old host's tables: the two maxima and the 16 controller slots (u32
  // client, u8 value, u8 physical, 2 bytes padding) in one read, so that a
  // peer that trickles bytes keeps us at most one time-out; taken over only
  // when they are in range and the handshake completes.
  uint8_t table[2 + 8 * NETWORK_MAX_CLIENTS];
  if (temporary.receive(table, sizeof(table), stream_timeout) != sizeof(table)) return;
  NETWORK_CONTROLLER_SLOT slots[NETWORK_MAX_CLIENTS];
  bool valid = table[0] >= 1 && table[0] <= NETWORK_MAX_CLIENTS && table[1] <= NETWORK_MAX_CLIENTS;
  for (uint32_t logical = 0; logical < NETWORK_MAX_CLIENTS; ++logical) {
    const uint8_t* bytes = table + 2 + 8 * logical;
    NETWORK_CONTROLLER_SLOT& slot = slots[logical];
    slot.client =
        uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
    slot.value = bytes[4];
    slot.physical = bytes[5];
    if (slot.client > NETWORK_NO_CLIENT) valid = false;
  }
  const uint8_t limits[2] = {table[0], table[1]};
  uint16_t mask = 0;
  temporary.read_u16(&mask);
  if (temporary.has_error() || !valid || !(mask >> local() & 1)) return;
  if (callbacks.accept_handover && !callbacks.accept_handover(*this, temporary)) return;
  uint8_t confirmation = 0;
  if (!receive_byte(temporary, &confirmation, CONFIRM_WAIT_MS) || confirmation == 0 ||
      !send_byte(temporary, confirmation)) {
    return;
  }
  max_clients.store(limits[0], RELEASE);
  max_controllers.store(limits[1], RELEASE);
  controllers_in_use = 0;
  for (uint32_t logical = 0; logical < NETWORK_MAX_CLIENTS; ++logical) {
    controllers[logical] = slots[logical];
    if (slots[logical].client != NETWORK_NO_CLIENT) ++controllers_in_use;
  }
  active_mask.store(mask, RELEASE);
  log_if(NETWORK_LOG_HANDSHAKE, "Now hosting\n");
  hosting.store(1, RELEASE);
  joined.store(0, RELEASE);
  host_client.store(local(), RELEASE);
  for (uint32_t other = 0; other < NETWORK_MAX_CLIENTS; ++other) {
    if (other != local() && (mask >> other & 1)) send_directly[other].store(1, RELEASE);
  }
  register_own_host();
  temporary.close(stream_timeout / 10, 10);
}

// ---------------------------------------------------------------------------
// The default session

NETWORK_SESSION& network_default_session() {
  static NETWORK_SESSION session(network_default_endpoint);
  return session;
}

bool network_open_peer_to_peer(const char* game_id, bool broadcast_allowed,
                               const NETWORK_CALLBACKS& callbacks, uint16_t first_port, uint16_t last_port,
                               bool no_thread, uint32_t ip) {
  return network_default_session().open_peer_to_peer(game_id, broadcast_allowed, callbacks, first_port,
                                                     last_port, no_thread, ip);
}
void network_close_peer_to_peer() { network_default_session().close_peer_to_peer(); }
NETWORK_PACKET& network_outgoing_packet() { return network_default_session().outgoing_packet(); }
uint32_t network_enqueue_tick(uint32_t embed_count) {
  return network_default_session().enqueue_tick(embed_count);
}
bool network_tick_ready() { return network_default_session().tick_ready(); }
uint32_t network_complete_tick(uint32_t hold) { return network_default_session().complete_tick(hold); }
void network_expected_clients(uint8_t* result, uint32_t tick) {
  network_default_session().expected_clients(result, tick);
}
bool network_send_to_all(uint16_t active_mask, const NETWORK_PACKET& packet) {
  return network_default_session().send_to_all(active_mask, packet);
}
bool network_tick_statistics(uint32_t tick, uint32_t client, TICK_STATISTICS* result) {
  return network_default_session().tick_statistics(tick, client, result);
}
void network_packet_counters(uint32_t* sent, uint32_t* received) {
  network_default_session().packet_counters(sent, received);
}
void network_reset_packet_counters() { network_default_session().reset_packet_counters(); }
uint32_t network_time_since_client(uint32_t client, bool wanted_only) {
  return network_default_session().time_since_client(client, wanted_only);
}
uint32_t network_time_since_receive() { return network_default_session().time_since_receive(); }
uint32_t network_player_count() { return network_default_session().player_count(); }
bool network_join_in_progress() { return network_default_session().join_in_progress(); }
void network_log(const char* format, ...) {
  char line[1024];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(line, sizeof(line), format, arguments);
  va_end(arguments);
  network_default_session().log("%s", line);
}
void network_pump() { network_default_session().pump(); }
bool network_dispatch(NETWORK_PACKET& packet, const NETWORK_ADDRESS& sender) {
  return network_default_session().dispatch(packet, sender, false);
}
bool network_drop_client(uint32_t client) { return network_default_session().drop_client(client); }
void network_abandon_session() { network_default_session().abandon_session(); }
bool peer_to_peer_host(uint32_t max_clients, uint32_t max_controllers, uint32_t queue_length) {
  return network_default_session().host(max_clients, max_controllers, queue_length);
}
uint32_t peer_to_peer_join(const NETWORK_ADDRESS& host) { return network_default_session().join(host); }
bool network_leave_game() { return network_default_session().leave_game(); }
uint32_t network_register_own_host() { return network_default_session().register_own_host(); }
