// The lockstep core of the peer-to-peer session: opening and closing, the
// traffic thread, the entry of received tick datagrams, the 16-tick queue
// with its enqueue, readiness test and completion, resend and hole-filling
// requests, sending to all peers and the traffic statistics.
#include "zi_dudi/network/tick_queue.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/sys/sys_thread.h"
#include "zi_dudi/core/core_clock.h"
#include "zi_dudi/core/core_log.h"
#include "zi_dudi/core/core_options.h"
#include "zi_dudi/core/thread_pool.h"
#include "zi_dudi/network/net_session.h"

namespace {

constexpr std::memory_order ACQUIRE = std::memory_order_acquire;
constexpr std::memory_order RELEASE = std::memory_order_release;

// How long the traffic thread waits in one receive before it looks at the
// quit flag again, so that a lost wake-up datagram cannot keep it waiting.
constexpr uint32_t TRAFFIC_RECEIVE_WAIT_MS = 200;
// A received datagram is embedded with the next ones only while the
// container stays below this size, and only when the new one is shorter
// than EMBED_FIRST_LIMIT.
constexpr uint32_t EMBED_LIMIT = 256;
constexpr uint32_t EMBED_FIRST_LIMIT = 128;

uint64_t pack_address(const NETWORK_ADDRESS& address) {
  return uint64_t(address.get_ip()) << 16 | address.get_port();
}

int32_t octet(const NETWORK_ADDRESS& address, uint32_t index) { return int32_t(address.octet(index)); }

void network_traffic_job(void* argument) { static_cast<NETWORK_SESSION*>(argument)->traffic_loop(); }

}  // namespace

// ---------------------------------------------------------------------------
// TICK_OWN_COPY, TICK_QUEUE, statistics

void TICK_OWN_COPY::publish(const NETWORK_PACKET& packet, uint64_t new_key) {
  const uint32_t stable = sequence.load(std::memory_order_relaxed);
  sequence.store(stable + 1, std::memory_order_relaxed);
  std::atomic_thread_fence(RELEASE);
  const uint32_t n = std::min<uint32_t>(packet.size, NETWORK_PACKET_CAPACITY);
  for (uint32_t i = 0; i < (n + 3) / 4; ++i) {
    uint32_t word;
    std::memcpy(&word, packet.data + 4 * i, 4);
    words[i].store(word, std::memory_order_relaxed);
  }
  size.store(n, std::memory_order_relaxed);
  key.store(new_key, std::memory_order_relaxed);
  sequence.store(stable + 2, RELEASE);
}

bool TICK_OWN_COPY::read(uint64_t wanted_key, NETWORK_PACKET* out) const {
  const uint32_t before = sequence.load(ACQUIRE);
  if (before & 1) return false;
  if (key.load(std::memory_order_relaxed) != wanted_key) return false;
  const uint32_t n = size.load(std::memory_order_relaxed);
  if (n > NETWORK_PACKET_CAPACITY) return false;
  for (uint32_t i = 0; i < (n + 3) / 4; ++i) {
    const uint32_t word = words[i].load(std::memory_order_relaxed);
    std::memcpy(out->data + 4 * i, &word, 4);
  }
  std::atomic_thread_fence(ACQUIRE);
  if (sequence.load(std::memory_order_relaxed) != before) return false;
  out->clear();
  out->size = uint16_t(n);
  return true;
}

void TICK_QUEUE::clear() {
  NETWORK_PACKET empty;
  empty.clear();
  for (uint32_t row = 0; row < TICK_QUEUE_ROWS; ++row) {
    for (uint32_t client = 0; client < NETWORK_MAX_CLIENTS; ++client) {
      waiting[row][client].store(0, RELEASE);
      received[row][client].store(0, RELEASE);
      slot_key[row][client].store(0, RELEASE);
    }
    own[row].init(0, 0, 0, 0);
    own_copy[row].publish(empty, 0);
  }
}

void TICK_STATISTICS_CELL::clear() {
  resent.store(0, RELEASE);
  received.store(0, RELEASE);
  requested.store(0, RELEASE);
  received_bytes.store(0, RELEASE);
  control_bytes.store(0, RELEASE);
  resent_bytes.store(0, RELEASE);
}

TICK_STATISTICS TICK_STATISTICS_CELL::snapshot() const {
  TICK_STATISTICS result;
  result.resent = resent.load(ACQUIRE);
  result.received = received.load(ACQUIRE);
  result.requested = requested.load(ACQUIRE);
  result.received_bytes = received_bytes.load(ACQUIRE);
  result.control_bytes = control_bytes.load(ACQUIRE);
  result.resent_bytes = resent_bytes.load(ACQUIRE);
  return result;
}

void TICK_STATISTICS_TABLE::clear() {
  for (auto& row : cells) {
    for (auto& cell : row) cell.clear();
  }
}

void TICK_STATISTICS_TABLE::clear_row(uint32_t tick) {
  for (auto& cell : cells[tick % TICK_STATISTICS_ROWS]) cell.clear();
}

// ---------------------------------------------------------------------------
// Log

void network_log_line(void* context, const char* text) {
  (void)context;
  log_write("%s", text);
}

namespace {

void format_network_line(const NETWORK_SESSION& session, char* buffer, size_t capacity, const char* format,
                         va_list arguments) {
  size_t used = 0;
  if (session.log_flags.load(ACQUIRE) & NETWORK_LOG_TIME) {
    const int written = std::snprintf(buffer, capacity, "%d: ", int32_t(clock_milliseconds()));
    if (written > 0) used = std::min<size_t>(size_t(written), capacity - 1);
  }
  std::vsnprintf(buffer + used, capacity - used, format, arguments);
}

}  // namespace

void NETWORK_SESSION::set_log_hooks(NETWORK_LOG_HOOK session_hook, NETWORK_LOG_HOOK traffic_hook,
                                    void* context) {
  log_context.store(context, RELEASE);
  session_log.store(session_hook ? session_hook : network_log_line, RELEASE);
  traffic_log.store(traffic_hook ? traffic_hook : network_log_line, RELEASE);
}

// Formats one line and hands it to the session's or the traffic log hook.
void NETWORK_SESSION::write_log_line(bool traffic, const char* format, va_list arguments) {
  char line[LOG_LINE_SIZE];
  format_network_line(*this, line, sizeof(line), format, arguments);
  (traffic ? traffic_log : session_log).load(ACQUIRE)(log_context.load(ACQUIRE), line);
}

void NETWORK_SESSION::log(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  write_log_line(false, format, arguments);
  va_end(arguments);
}

void NETWORK_SESSION::log_if(uint8_t flag, const char* format, ...) {
  if (!(log_flags.load(ACQUIRE) & flag)) return;
  va_list arguments;
  va_start(arguments, format);
  write_log_line(false, format, arguments);
  va_end(arguments);
}

void NETWORK_SESSION::log_any(const char* format, ...) {
  if (!log_flags.load(ACQUIRE)) return;
  va_list arguments;
  va_start(arguments, format);
  write_log_line(false, format, arguments);
  va_end(arguments);
}

void NETWORK_SESSION::traffic_log_line(const char* format, ...) {
  if (!(log_flags.load(ACQUIRE) & NETWORK_LOG_TRAFFIC)) return;
  va_list arguments;
  va_start(arguments, format);
  write_log_line(true, format, arguments);
  va_end(arguments);
}

void NETWORK_SESSION::drop_datagram(const NETWORK_ADDRESS& sender, const char* what, const char* why) {
  // At most 20 lines a second, whatever a peer floods us with; the lines
  // held back are counted and reported with the next line let through.
  dropped_datagrams.fetch_add(1, std::memory_order_acq_rel);
  const uint32_t second = clock_milliseconds() / 1000 + 1;
  if (dropped_lines_window.exchange(second, std::memory_order_acq_rel) != second) {
    dropped_lines_in_window.store(0, RELEASE);
  }
  if (dropped_lines_in_window.fetch_add(1, std::memory_order_acq_rel) >= 20) {
    dropped_lines_suppressed.fetch_add(1, std::memory_order_acq_rel);
    return;
  }
  char line[LOG_LINE_SIZE];
  const uint32_t held_back = dropped_lines_suppressed.exchange(0, std::memory_order_acq_rel);
  if (held_back) {
    std::snprintf(line, sizeof(line), "HF_NETWORK: %u more dropped datagrams were not logged\n", held_back);
    traffic_log.load(ACQUIRE)(log_context.load(ACQUIRE), line);
  }
  std::snprintf(line, sizeof(line), "HF_NETWORK: dropped %s from %d.%d.%d.%d:%d: %s\n", what,
                octet(sender, 0), octet(sender, 1), octet(sender, 2), octet(sender, 3),
                int32_t(sender.get_port()), why);
  traffic_log.load(ACQUIRE)(log_context.load(ACQUIRE), line);
}

// ---------------------------------------------------------------------------
// Small helpers

NETWORK_ADDRESS NETWORK_SESSION::client_address(uint32_t client) const {
  NETWORK_ADDRESS address;
  if (client >= NETWORK_MAX_CLIENTS) return address;
  const uint64_t packed = client_endpoints[client].load(ACQUIRE);
  if (packed) address.set(uint32_t(packed >> 16), uint16_t(packed & 0xFFFF));
  return address;
}

void NETWORK_SESSION::set_client_address(uint32_t client, const NETWORK_ADDRESS& address) {
  if (client >= NETWORK_MAX_CLIENTS) return;
  client_endpoints[client].store(pack_address(address), RELEASE);
}

bool NETWORK_SESSION::is_session_peer(const NETWORK_ADDRESS& address) const {
  if (address.is_none()) return false;
  if (address.equals(endpoint->local_address)) return true;
  const uint16_t mask = active();
  for (uint32_t client = 0; client < NETWORK_MAX_CLIENTS; ++client) {
    if ((mask >> client & 1) && address.equals(client_address(client))) return true;
  }
  return false;
}

void NETWORK_SESSION::start_control(NETWORK_PACKET* packet) const { packet->init(game(), 0, local(), 0); }

bool NETWORK_SESSION::send_to(const NETWORK_PACKET& packet, const NETWORK_ADDRESS& address) {
  if (address.is_none()) return false;
  return endpoint->send_to(packet, address, packet.size);
}

bool NETWORK_SESSION::send_request(uint32_t client, const NETWORK_PACKET& packet) {
  if (client >= NETWORK_MAX_CLIENTS) return false;
  bool all = true;
  if (send_directly[client].load(ACQUIRE)) all = send_to(packet, client_address(client)) && all;
  const uint32_t host_number = game_host_number();
  if (route_via_host[client].load(ACQUIRE) && host_number < NETWORK_MAX_CLIENTS && host_number != local()) {
    all = send_to(packet, client_address(host_number)) && all;
  }
  return all;
}

bool NETWORK_SESSION::slot_holds(uint32_t tick, uint32_t client) const {
  if (client >= NETWORK_MAX_CLIENTS) return false;
  const uint32_t row = tick % TICK_QUEUE_ROWS;
  if (client == local()) {
    const NETWORK_PACKET& own = queue.own[row];
    return own.size > NETWORK_HEADER_SIZE && own.get_tick() == tick && own.get_game() == game();
  }
  return queue.slot_key[row][client].load(ACQUIRE) == tick_slot_key(game(), tick);
}

uint32_t NETWORK_SESSION::highest_queued_tick(uint32_t client) const {
  uint32_t highest = 0;
  if (client >= NETWORK_MAX_CLIENTS) return 0;
  const uint8_t our_game = game();
  for (uint32_t row = 0; row < TICK_QUEUE_ROWS; ++row) {
    const uint64_t key = queue.slot_key[row][client].load(ACQUIRE);
    if (key && uint8_t(key >> 32) == our_game) highest = std::max(highest, uint32_t(key));
  }
  return highest;
}

void NETWORK_SESSION::stat_add_control(uint32_t tick, uint32_t column, uint32_t bytes) {
  const uint32_t now_tick = current();
  if (uint64_t(tick) + 15 < now_tick || uint64_t(tick) > uint64_t(enqueue_head()) + 8) return;
  statistics.at(tick, column).control_bytes.fetch_add(bytes, std::memory_order_acq_rel);
}

namespace {

bool tick_in_statistics(const NETWORK_SESSION& session, uint32_t tick) {
  return !(uint64_t(tick) + 15 < session.current() || uint64_t(tick) > uint64_t(session.enqueue_head()) + 8);
}

}  // namespace

void NETWORK_SESSION::clear_queue_rows() { queue.clear(); }

void NETWORK_SESSION::arm_rows(uint16_t mask) {
  for (uint32_t row = 0; row < TICK_QUEUE_ROWS; ++row) {
    for (uint32_t client = 0; client < NETWORK_MAX_CLIENTS; ++client) {
      queue.waiting[row][client].store(uint8_t(mask >> client & 1), RELEASE);
    }
  }
}

void NETWORK_SESSION::publish_own(uint32_t tick) {
  const uint32_t row = tick % TICK_QUEUE_ROWS;
  queue.own[row] = outgoing;
  queue.own_copy[row].publish(outgoing, tick_slot_key(game(), tick));
}

// ---------------------------------------------------------------------------
// Opening and closing

bool NETWORK_SESSION::open_peer_to_peer(const char* id, bool broadcast, const NETWORK_CALLBACKS& table,
                                        uint16_t first, uint16_t last, bool no_thread, uint32_t ip) {
  log_if(NETWORK_LOG_SESSION, "HF_NETWORK: called network_open_peer_to_peer\n");
  if (endpoint->is_open() || traffic_thread.load(ACQUIRE)) {
    log_if(NETWORK_LOG_SESSION, "HF_NETWORK: network_open_peer_to_peer FAILED\n");
    return false;
  }
  leave_countdown = 0;
  client_leaving.store(NETWORK_NO_CLIENT, RELEASE);
  ack_wait_mask.store(0, RELEASE);
  active_mask.store(0, RELEASE);
  joined.store(0, RELEASE);
  removed.store(0, RELEASE);
  hosting.store(0, RELEASE);
  in_game.store(0, RELEASE);
  join_countdown = 0;
  join_in_progress_flag.store(0, RELEASE);
  statistics.clear();
  std::snprintf(game_id, sizeof(game_id), "%s", id ? id : "");
  broadcast_allowed = broadcast ? 1 : 0;
  probe_confirmed_mask.store(0, RELEASE);
  probes_left.store(0, RELEASE);
  probe_countdown.store(0, RELEASE);
  broadcasting.store(0, RELEASE);
  callbacks = table;
  first_port = first;
  last_port = last;
  deferred.drop_all();

  if (!endpoint->init(first, last, ip)) {
    log_if(NETWORK_LOG_SESSION, "HF_NETWORK: network_open_peer_to_peer FAILED\n");
    return false;
  }
  if (!no_thread) {
    quit.store(0, RELEASE);
    const uint8_t priority = command_line_find_nocase("raise_network_priority") ? 5 : 4;
    THREAD_RECORD* record = thread_start(network_traffic_job, this, priority);
    // Without a worker the session runs in polling mode (network_pump receives).
    if (record) {
      traffic_thread.store(record, RELEASE);
      if (!record->resume()) {
        record->stop();
        traffic_thread.store(nullptr, RELEASE);
      }
    }
  }
  log_if(NETWORK_LOG_SESSION, "HF_NETWORK: network_open_peer_to_peer succeeded\n");
  return true;
}

void NETWORK_SESSION::close_peer_to_peer() {
  log_if(NETWORK_LOG_SESSION, "HF_NETWORK: called network_close_peer_to_peer\n");
  for (UDP_STREAM* s = endpoint->streams.load(ACQUIRE); s; s = s->next.load(ACQUIRE)) {
    if (s->get_status() == UDP_STREAM_STATUS_CONNECT &&
        clock_milliseconds() - s->last_send_time.load(ACQUIRE) > 100) {
      s->send_header(UDP_STREAM_STATUS_CONNECT);
    }
    if (s->is_open()) {
      s->flush();
      const uint32_t start = clock_milliseconds();
      while (s->is_open() && s->acknowledged.load(ACQUIRE) != s->send_sequence.load(ACQUIRE) &&
             clock_milliseconds() - start < stream_timeout) {
        s->send_header(s->get_status());
        sys_thread_sleep(100);
      }
    }
    if (!s->is_closed()) s->close(stream_timeout / 10, 10);
  }
  THREAD_RECORD* record = traffic_thread.load(ACQUIRE);
  if (record) {
    quit.store(1, RELEASE);
    // Wakes the blocking receive at once; a lost wake-up only costs the
    // receive's own time-out.
    NETWORK_PACKET wake;
    start_control(&wake);
    wake.write_u8(NWM_END);
    NETWORK_ADDRESS self = endpoint->local_address;
    if (self.get_ip() == 0) self.set(NETWORK_IP_LOOPBACK, self.get_port());
    endpoint->send_to(wake, self, wake.size);
    record->stop();
    traffic_thread.store(nullptr, RELEASE);
  }
  in_game.store(0, RELEASE);
  endpoint->shutdown();
}

// ---------------------------------------------------------------------------
// Traffic thread

void NETWORK_SESSION::traffic_loop() {
  traffic_log_line("NW thread initiated\n");
  NETWORK_PACKET packet;
  NETWORK_ADDRESS sender;
  while (!quit.load(ACQUIRE)) {
    const uint32_t calls = call_counter.fetch_add(1, std::memory_order_acq_rel) + 1;
    if (calls % 200 == 0) traffic_log_line("NW thread called %d times\n", int32_t(calls));
    packet.init(game(), 0, local(), 0);
    const uint32_t bytes = packet.receive_wait(*endpoint, &sender, TRAFFIC_RECEIVE_WAIT_MS);
    if (quit.load(ACQUIRE)) break;
    if (bytes == 0) {
      if (!endpoint->is_open()) sys_thread_sleep(10);
      continue;
    }
    traffic_log_line("process_async_network_traffic: CLIENT_%d via %d.%d.%d.%d:%d",
                     int32_t(packet.get_client()), octet(sender, 0), octet(sender, 1), octet(sender, 2),
                     octet(sender, 3), int32_t(sender.get_port()));
    traffic_log_line(" game: %d, tick: %d, bytes_read: %d, data[bytes_read]: %d, bytes_used: %d\n",
                     int32_t(packet.get_game()), int32_t(packet.get_tick()), int32_t(bytes),
                     int32_t(packet.data[bytes - 1]), int32_t(packet.size));
    receive_datagram(packet, sender);
  }
  traffic_log_line("NW thread terminated, quit %d\n", int32_t(quit.load(ACQUIRE)));
}

void NETWORK_SESSION::receive_datagram(NETWORK_PACKET& packet, const NETWORK_ADDRESS& sender) {
  switch (network_datagram_kind(packet)) {
    case NETWORK_DATAGRAM_NAT_NEGOTIATION: {
      NETWORK_NAT_NEGOTIATION_HOOK hook = nat_negotiation_hook.load(ACQUIRE);
      if (hook) hook(*this, packet.data, packet.size, sender);
      break;
    }
    case NETWORK_DATAGRAM_MATCHMAKING: {
      NETWORK_MATCHMAKING_REPLY_HOOK hook = matchmaking_reply_hook.load(ACQUIRE);
      if (hook) hook(*this, sender);
      break;
    }
    case NETWORK_DATAGRAM_STREAM:
      packet.read_position = NETWORK_HEADER_SIZE;
      udp_stream_dispatch(*endpoint, packet, sender);
      break;
    case NETWORK_DATAGRAM_TICK:
      process_network_packet(packet, sender);
      break;
    default:
      log_if(NETWORK_LOG_IGNORED, "Ignored a datagram of %d bytes of no known kind\n", int32_t(packet.size));
      break;
  }
}

void NETWORK_SESSION::process_network_packet(NETWORK_PACKET& packet, const NETWORK_ADDRESS& sender,
                                             bool embedded) {
  if (packet.size <= NETWORK_HEADER_SIZE) {
    log_any("Received zero sized packet\n");
    return;
  }
  const uint32_t client = packet.get_client();
  const uint32_t tick = packet.get_tick();
  const uint32_t me = local();
  traffic_log_line("Received packet: game=%d, tick=%d, client=%d, port=%d\n", int32_t(packet.get_game()),
                   int32_t(tick), int32_t(client), int32_t(sender.get_port()));
  const NETWORK_ADDRESS from_client = client_address(client);
  const bool from_its_address = !from_client.is_none() && sender.equals(from_client);

  // The host forwards what a client sends to the peers it cannot reach yet.
  // An embedded datagram went out with its container already.
  if (!embedded && from_its_address) {
    const bool own_resend_request =
        tick == 0 && packet.size >= 14 && packet.data[8] == NWM_RESEND_REQUEST && packet.data[13] == me;
    if (!own_resend_request) {
      for (uint32_t target = 0; target < NETWORK_MAX_CLIENTS; ++target) {
        if (relay[client][target].load(ACQUIRE)) send_to(packet, client_address(target));
      }
    }
  }

  packet.read_position = NETWORK_HEADER_SIZE;
  const uint32_t now = clock_milliseconds();
  last_receive_time.store(now, RELEASE);

  if (expect_direct[client].load(ACQUIRE) && from_its_address) {
    expect_direct[client].store(0, RELEASE);
    direct_seen[client].store(1, RELEASE);
    any_direct_seen.store(1, RELEASE);
    traffic_log_line(
        "Received a direct packet from CLIENT_%d @ %d.%d.%d.%d:%d, will ask them to send "
        "directly.\n",
        int32_t(client), octet(sender, 0), octet(sender, 1), octet(sender, 2), octet(sender, 3),
        int32_t(sender.get_port()));
  }

  // What comes from the host's address may have been forwarded by it: it
  // counts as coming from the client it names.
  const uint32_t host_number = game_host_number();
  NETWORK_ADDRESS effective = sender;
  if (host_number < NETWORK_MAX_CLIENTS && sender.equals(client_address(host_number))) {
    effective = from_client;
    traffic_log_line(
        "process_network_packet: Re-addressing packet received_from CLIENT_%d via "
        "%d.%d.%d.%d:%d",
        int32_t(client), octet(sender, 0), octet(sender, 1), octet(sender, 2), octet(sender, 3),
        int32_t(sender.get_port()));
    traffic_log_line(" as if it was from: %d.%d.%d.%d:%d\n", octet(effective, 0), octet(effective, 1),
                     octet(effective, 2), octet(effective, 3), int32_t(effective.get_port()));
  }
  received_counter.fetch_add(1, std::memory_order_acq_rel);
  const bool effective_is_client = !from_client.is_none() && effective.equals(from_client);

  if (tick == 0) {
    stat_add_control(current(), effective_is_client ? client : 16, packet.size);
    handle_control(packet, sender, effective, client);
    return;
  }

  if (!is_in_game()) {
    traffic_log_line("x");
    stat_add_control(current(), 16, packet.size);
    return;
  }
  const uint32_t dropping = dropping_client.load(ACQUIRE);
  if (packet.get_game() != game()) {
    traffic_log_line("X");
    stat_add_control(current(), 16, packet.size);
    return;
  }
  if (client != dropping && !effective_is_client) {
    traffic_log_line("X");
    stat_add_control(current(), 16, packet.size);
    // A client not (yet) in our table is no fault: the host forwards a new
    // client's datagrams before its NWM_ADD_CLIENT is played here.
    if (from_client.is_none()) {
      log_if(NETWORK_LOG_IGNORED, "Ignored tick %d of client %d: not in the session\n", int32_t(tick),
             int32_t(client));
    } else {
      drop_datagram(sender, "tick datagram", "the sender is not the client it names");
    }
    return;
  }
  // The peers send datagrams in the name of a client they drop; nobody
  // outside the session may.
  if (client == dropping && !effective_is_client && !is_session_peer(effective)) {
    stat_add_control(current(), 16, packet.size);
    drop_datagram(sender, "tick datagram", "in the name of a dropped client from outside the session");
    return;
  }
  if (tick_in_statistics(*this, tick)) {
    statistics.at(tick, client).received_bytes.fetch_add(packet.size, std::memory_order_acq_rel);
  }
  if (client == me) {
    traffic_log_line("Ignored my own packet...\n");
    return;
  }

  const uint32_t now_tick = current();
  const int64_t sender_tick = int64_t(tick) - int64_t(packet.get_lead());
  if (sender_tick > int64_t(now_tick)) {
    void (*ahead)(NETWORK_SESSION&, uint8_t) = callbacks.datagram_ahead;
    if (ahead) ahead(*this, uint8_t(sender_tick - int64_t(now_tick)));
  } else if (uint64_t(tick) > uint64_t(now_tick) + 2) {
    pending_lag_mask.fetch_or(uint16_t(1u << client), std::memory_order_acq_rel);
  }
  if (tick_in_statistics(*this, tick)) {
    statistics.at(tick, client).received.fetch_add(1, std::memory_order_acq_rel);
  }

  const uint32_t row = tick % TICK_QUEUE_ROWS;
  auto in_window = [&](uint32_t from) {
    return uint64_t(from) <= tick && uint64_t(tick) < uint64_t(from) + TICK_QUEUE_ROWS;
  };
  if (in_window(now_tick) && queue.waiting[row][client].load(ACQUIRE)) {
    traffic_log_line("Accepting game %d, tick %d, client %d on tick %d\n", int32_t(packet.get_game()),
                     int32_t(tick), int32_t(client), int32_t(now_tick));
    if (me < NETWORK_MAX_CLIENTS && (packet.get_lag_mask() >> me & 1) &&
        uint64_t(now_tick) + queue_length.load(ACQUIRE) / 2 < enqueue_head()) {
      void (*running)(NETWORK_SESSION&) = callbacks.running_ahead;
      if (running) running(*this);
    }
    queue.slot_key[row][client].store(0, RELEASE);
    queue.slots[row][client] = packet;
    queue.slot_key[row][client].store(tick_slot_key(packet.get_game(), tick), RELEASE);
    queue.received[row][client].store(1, RELEASE);
    // The main thread may have moved on meanwhile: the flags decide.
    if (in_window(current()) && queue.waiting[row][client].load(ACQUIRE) &&
        queue.received[row][client].load(ACQUIRE)) {
      queue.waiting[row][client].store(0, RELEASE);
      last_wanted_time[client].store(now, RELEASE);
      return;
    }
    queue.received[row][client].store(0, RELEASE);
    log_any("############# Ignored game %d, tick %d, client %d on tick %d #########\n",
            int32_t(packet.get_game()), int32_t(tick), int32_t(client), int32_t(current()));
  } else if (log_flags.load(ACQUIRE) & NETWORK_LOG_IGNORED) {
    const char* reason = in_window(now_tick) ? "not waiting for it"
                         : tick < now_tick   ? "already dequeued"
                                             : "too far ahead";
    log("Ignored tick (%s) game %d, tick %d, client %d on tick %d\n", reason, int32_t(packet.get_game()),
        int32_t(tick), int32_t(client), int32_t(now_tick));
    log("*");
  }
  last_other_time[client].store(now, RELEASE);
}

// ---------------------------------------------------------------------------
// Enqueue, readiness and completion

void NETWORK_SESSION::append_outgoing(const uint8_t* bytes, uint32_t n) {
  // One byte always stays free for the final NWM_END.
  if (uint32_t(outgoing.size) + n >= NETWORK_PACKET_CAPACITY) {
    log("HF_NETWORK: no room for a %u-byte session message in tick %u; it is lost\n", n, enqueue_head());
    return;
  }
  outgoing.write_bytes(bytes, n);
}

void NETWORK_SESSION::finish_outgoing() {
  // A body that overflowed holds a cut message that every peer would misread:
  // its messages are dropped and the tick goes out empty.
  if (outgoing.failed || outgoing.size >= NETWORK_PACKET_CAPACITY || outgoing.size < NETWORK_HEADER_SIZE) {
    log("HF_NETWORK: the messages of tick %u did not fit one datagram; they are dropped\n", enqueue_head());
    outgoing.init(game(), 0, local(), 0);
  }
  outgoing.write_u8(NWM_END);
}

uint32_t NETWORK_SESSION::enqueue_tick(uint32_t embed_count) {
  if (!is_in_game()) return 0;
  const uint32_t now_tick = current();
  const uint32_t tick = enqueue_head();
  // A queue length of 1 would never let a tick out; it runs as 2.
  const uint32_t length = std::max<uint32_t>(queue_length.load(ACQUIRE), 2);
  if (uint64_t(tick) >= uint64_t(now_tick) + length - 1) return 0;
  const uint32_t me = local();
  if (me >= NETWORK_MAX_CLIENTS) return 0;

  if (any_direct_seen.exchange(0, std::memory_order_acq_rel)) {
    for (uint32_t x = 0; x < NETWORK_MAX_CLIENTS; ++x) {
      if (!direct_seen[x].exchange(0, std::memory_order_acq_rel)) continue;
      const uint8_t message[5] = {NWM_DIRECT_PATH, uint8_t(x), client_serial[x], uint8_t(me),
                                  client_serial[me]};
      append_outgoing(message, sizeof(message));
    }
  }
  finish_outgoing();
  outgoing.set_lead(tick - now_tick);
  outgoing.set_tick(tick);
  outgoing.set_lag_mask(pending_lag_mask.exchange(0, std::memory_order_acq_rel));
  const uint32_t row = tick % TICK_QUEUE_ROWS;
  publish_own(tick);
  queue.received[row][me].store(1, RELEASE);
  queue.waiting[row][me].store(0, RELEASE);

  const uint16_t mask = active();
  if (embed_count && outgoing.size < EMBED_FIRST_LIMIT && embed_count < TICK_QUEUE_ROWS &&
      embed_count < tick) {
    NETWORK_PACKET container;
    start_control(&container);
    container.write_embedded_packet(outgoing);
    for (uint32_t i = 1; i < embed_count; ++i) {
      const uint32_t earlier = tick - i;
      const NETWORK_PACKET& own = queue.own[earlier % TICK_QUEUE_ROWS];
      if (!slot_holds(earlier, me)) break;
      if (uint32_t(container.size) + own.size < EMBED_LIMIT) container.write_embedded_packet(own);
    }
    container.write_u8(NWM_END);
    send_to_all(mask, container);
  } else {
    send_to_all(mask, outgoing);
  }

  // Peers that reach us only through the host get our datagram directly now
  // and then, so that they find out whether a direct path exists.
  if (bursts_left && --burst_countdown == 0) {
    burst_countdown = NETWORK_RESEND_BURSTS;
    --bursts_left;
    for (uint32_t x = 0; x < NETWORK_MAX_CLIENTS; ++x) {
      if (x == me || !(mask >> x & 1) || !route_via_host[x].load(ACQUIRE)) continue;
      send_to(outgoing, client_address(x));
      if (tick_in_statistics(*this, tick)) {
        statistics.at(tick, me).resent.fetch_add(1, std::memory_order_acq_rel);
        statistics.at(tick, me).resent_bytes.fetch_add(outgoing.size, std::memory_order_acq_rel);
      }
    }
  }

  const uint32_t next = tick + 1;
  head.store(next, RELEASE);
  if (uint64_t(next) + 15 >= now_tick && uint64_t(next) <= uint64_t(now_tick) + 15) {
    statistics.clear_row(next + 8);
  }
  outgoing.init(game(), 0, me, 0);
  log_if(NETWORK_LOG_TICKS, "Enqueued tick %d\n", int32_t(tick));
  return tick;
}

bool NETWORK_SESSION::tick_ready() {
  if (!is_in_game()) return false;
  const uint32_t tick = current();
  const uint32_t row = tick % TICK_QUEUE_ROWS;
  for (uint32_t client = 0; client < NETWORK_MAX_CLIENTS; ++client) {
    if (queue.waiting[row][client].load(ACQUIRE)) return false;
  }
  const uint32_t me = local();
  const uint8_t our_game = game();
  const uint32_t limit = std::min<uint32_t>(max_clients.load(ACQUIRE), NETWORK_MAX_CLIENTS);
  bool ready = true;
  for (uint32_t client = 0; client < limit; ++client) {
    if (!queue.received[row][client].load(ACQUIRE)) continue;
    const NETWORK_PACKET& slot = client == me ? queue.own[row] : queue.slots[row][client];
    const char* fault = nullptr;
    if (queue.waiting[row][client].load(ACQUIRE)) {
      fault = "packet was flagged as both received and waiting for";
    } else if (slot.get_tick() != tick) {
      fault = "packet was about to be processed for incorrect tick";
    } else if (slot.get_game() != our_game) {
      fault = "packet was about to be processed for incorrect game";
    } else if (slot.get_client() != client) {
      fault = "packet was about to be processed for incorrect client";
    }
    if (!fault) continue;
    log_if(NETWORK_LOG_RESENDS,
           "NETWORK DEQUEUE: requested resend, %s, dequeue tick is %d, packet tick %d (game %d, "
           "client %d)\n",
           fault, int32_t(tick), int32_t(slot.get_tick()), int32_t(slot.get_game()),
           int32_t(slot.get_client()));
    queue.received[row][client].store(0, RELEASE);
    queue.waiting[row][client].store(1, RELEASE);
    ready = false;
  }
  return ready;
}

void NETWORK_SESSION::request_missing(uint32_t client, uint32_t first, uint32_t last, bool log_hole) {
  // One control datagram asking client for ticks first .. last - 1.
  NETWORK_PACKET request;
  start_control(&request);
  for (uint32_t tick = first; tick < last; ++tick) {
    request.write_u8(NWM_RESEND_REQUEST);
    request.write_u32(tick);
    request.write_u8(uint8_t(client));
    if (tick_in_statistics(*this, tick)) {
      statistics.at(tick, client).requested.fetch_add(1, std::memory_order_acq_rel);
    }
    if (log_hole) {
      log_if(NETWORK_LOG_RESENDS, "Requested hole fill resend: tick=%d, client=%d", int32_t(tick),
             int32_t(client));
    } else {
      log_if(NETWORK_LOG_RESENDS,
             tick == first ? "Requested resend: tick=%d, client=%d"
                           : "Requested multiple resend: tick=%d, client=%d",
             int32_t(tick), int32_t(client));
    }
  }
  request.write_u8(NWM_END);
  send_request(client, request);
  log_if(NETWORK_LOG_TICKS, log_hole ? "H%dH" : "M%dM", int32_t((request.size - 8) / 4));
}

uint32_t NETWORK_SESSION::complete_tick(uint32_t hold) {
  if (leave_countdown) leave_service();
  if (!is_in_game()) return 0;
  const uint32_t tick = current();
  const uint32_t row = tick % TICK_QUEUE_ROWS;
  const uint32_t me = local();
  const uint16_t mask = active();

  bool missing = false;
  for (uint32_t client = 0; client < NETWORK_MAX_CLIENTS; ++client) {
    if (queue.waiting[row][client].load(ACQUIRE)) missing = true;
  }
  if (missing) {
    for (uint32_t client = 0; client < NETWORK_MAX_CLIENTS; ++client) {
      if (client == me || !queue.waiting[row][client].load(ACQUIRE)) continue;
      // Ask for the current tick and for the gap up to the first tick of
      // that client that did arrive.
      uint32_t end = tick + 1;
      for (uint32_t later = tick + 1; later < tick + TICK_QUEUE_ROWS; ++later) {
        if (slot_holds(later, client)) {
          end = later;
          break;
        }
      }
      request_missing(client, tick, end, false);
    }
    bool still_waiting = false;
    for (uint32_t client = 0; client < NETWORK_MAX_CLIENTS; ++client) {
      if (queue.waiting[row][client].load(ACQUIRE)) still_waiting = true;
    }
    log_if(NETWORK_LOG_TICKS, "Dequeue failed, waiting for %d\n", still_waiting ? 0 : 1);
    return 0;
  }

  // Hole filling: at most one gap per client and call.
  for (uint32_t client = 0; client < NETWORK_MAX_CLIENTS; ++client) {
    if (client == me || !(mask >> client & 1)) continue;
    uint32_t hole = 0;
    for (uint32_t later = tick + 1; later < tick + TICK_QUEUE_ROWS; ++later) {
      if (!slot_holds(later, client)) {
        hole = later;
        break;
      }
    }
    if (!hole) continue;
    for (uint32_t later = hole + 1; later < tick + TICK_QUEUE_ROWS; ++later) {
      if (slot_holds(later, client)) {
        request_missing(client, hole, later, true);
        break;
      }
    }
  }

  if (hold || !tick_ready()) return 0;

  log_if(NETWORK_LOG_TICKS, "Completing tick %d\n", int32_t(tick));
  const uint32_t limit = std::min<uint32_t>(max_clients.load(ACQUIRE), NETWORK_MAX_CLIENTS);
  for (uint32_t client = 0; client < limit; ++client) {
    if (!queue.received[row][client].load(ACQUIRE)) continue;
    NETWORK_PACKET& slot = client == me ? queue.own[row] : queue.slots[row][client];
    slot.read_position = NETWORK_HEADER_SIZE;
    slot.failed = 0;
    dispatch(slot, client_address(client), true);
  }
  // Received first, then waiting: the row now waits for tick + 16.
  const uint16_t next_mask = active();
  for (uint32_t client = 0; client < NETWORK_MAX_CLIENTS; ++client) {
    queue.received[row][client].store(0, RELEASE);
  }
  for (uint32_t client = 0; client < NETWORK_MAX_CLIENTS; ++client) {
    queue.waiting[row][client].store(uint8_t(next_mask >> client & 1), RELEASE);
  }

  uint8_t countdown = probe_countdown.load(ACQUIRE);
  if (countdown) {
    probe_countdown.store(--countdown, RELEASE);
    if (!countdown) {
      NETWORK_PACKET probe;
      start_control(&probe);
      probe.write_u8(NWM_CAN_I_BROADCAST);
      probe.write_u8(NWM_END);
      const uint16_t port = endpoint->local_address.get_port();
      endpoint->broadcast_ports(probe, probe.size, port, port);
      const uint8_t left = probes_left.load(ACQUIRE);
      if (left) {
        probes_left.store(left - 1, RELEASE);
        probe_countdown.store(queue_length.load(ACQUIRE), RELEASE);
      }
    }
  }
  if (join_countdown) --join_countdown;
  current_tick.store(tick + 1, RELEASE);
  return tick;
}

void NETWORK_SESSION::expected_clients(uint8_t* result, uint32_t tick) const {
  const uint32_t now_tick = current();
  if (tick < now_tick) {
    std::memset(result, 0, NETWORK_MAX_CLIENTS);
    return;
  }
  if (uint64_t(tick) > uint64_t(now_tick) + 8) {
    const uint16_t mask = active();
    for (uint32_t client = 0; client < NETWORK_MAX_CLIENTS; ++client) {
      result[client] = uint8_t(mask >> client & 1);
    }
    return;
  }
  for (uint32_t client = 0; client < NETWORK_MAX_CLIENTS; ++client) {
    result[client] = queue.waiting[tick % TICK_QUEUE_ROWS][client].load(ACQUIRE);
  }
}

bool NETWORK_SESSION::send_to_all(uint16_t mask, const NETWORK_PACKET& packet) {
  bool all = true;
  const uint32_t me = local();
  if (broadcasting.load(ACQUIRE)) {
    const uint16_t port = endpoint->local_address.get_port();
    all = endpoint->broadcast_ports(packet, packet.size, port, port);
    const uint16_t confirmed = probe_confirmed_mask.load(ACQUIRE);
    const uint32_t limit = std::min<uint32_t>(max_clients.load(ACQUIRE), NETWORK_MAX_CLIENTS);
    for (uint32_t client = 0; client < limit; ++client) {
      if (!(mask >> client & 1) || (confirmed >> client & 1) || client == me) continue;
      if (!send_directly[client].load(ACQUIRE)) continue;
      all = send_to(packet, client_address(client)) && all;
    }
    return all;
  }
  for (uint32_t client = 0; client < NETWORK_MAX_CLIENTS; ++client) {
    if (!(mask >> client & 1) || client == me || !send_directly[client].load(ACQUIRE)) continue;
    all = send_to(packet, client_address(client)) && all;
  }
  return all;
}

bool NETWORK_SESSION::tick_statistics(uint32_t tick, uint32_t client, TICK_STATISTICS* result) const {
  if (client >= NETWORK_MAX_CLIENTS || !tick_in_statistics(*this, tick)) return false;
  *result = statistics.cells[tick % TICK_STATISTICS_ROWS][client].snapshot();
  return true;
}

void NETWORK_SESSION::packet_counters(uint32_t* sent, uint32_t* received) const {
  *sent = sent_counter.load(ACQUIRE);
  *received = received_counter.load(ACQUIRE);
}

void NETWORK_SESSION::reset_packet_counters() {
  sent_counter.store(0, RELEASE);
  received_counter.store(0, RELEASE);
}

uint32_t NETWORK_SESSION::time_since_client(uint32_t client, bool wanted_only) const {
  if (client >= NETWORK_MAX_CLIENTS) return 0;
  const uint32_t now = clock_milliseconds();
  const uint32_t wanted = now - last_wanted_time[client].load(ACQUIRE);
  if (wanted_only) return wanted;
  return std::min(wanted, now - last_other_time[client].load(ACQUIRE));
}

uint32_t NETWORK_SESSION::time_since_receive() const {
  return clock_milliseconds() - last_receive_time.load(ACQUIRE);
}
