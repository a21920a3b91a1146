// The control plane of the peer-to-peer session: the messages of control
// datagrams that the traffic thread handles itself (embedded tick datagrams,
// resend requests, the drop consensus, pings, broadcast probes, host
// discovery), the deferred queue that hands the rest to the main thread, the
// main thread's pump and dispatcher, and the dropping of a silent client.
#include "zi_dudi/network/net_control.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/sys/sys_thread.h"
#include "zi_dudi/core/core_clock.h"
#include "zi_dudi/network/net_session.h"

namespace {

constexpr std::memory_order ACQUIRE = std::memory_order_acquire;
constexpr std::memory_order RELEASE = std::memory_order_release;

constexpr uint32_t RESEND_INTERVAL_MS = 100;
constexpr uint32_t DROP_ROUND_MS = 250;
// Bounds of one network_pump, so that a flood cannot keep the main thread in it.
constexpr uint32_t PUMP_MAX_RECEIVES = 256;
constexpr uint32_t PUMP_MAX_ENTRIES = 64;

void put_u16(uint8_t* at, uint16_t value) {
  at[0] = uint8_t(value);
  at[1] = uint8_t(value >> 8);
}
void put_u32(uint8_t* at, uint32_t value) {
  for (uint32_t i = 0; i < 4; ++i) at[i] = uint8_t(value >> (8 * i));
}
uint16_t get_u16(const uint8_t* at) { return uint16_t(at[0] | at[1] << 8); }
uint32_t get_u32(const uint8_t* at) {
  return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

int32_t octet(const NETWORK_ADDRESS& address, uint32_t index) { return int32_t(address.octet(index)); }

}  // namespace

// ---------------------------------------------------------------------------
// DEFERRED_QUEUE

bool DEFERRED_QUEUE::append(const NETWORK_PACKET& packet, const NETWORK_ADDRESS& sender) {
  const uint32_t size = packet.size;
  if (size == 0 || size > NETWORK_PACKET_CAPACITY) return false;
  const uint32_t need = entry_size(size);
  const uint32_t reader = read.load(ACQUIRE);
  const uint32_t at_write = write.load(std::memory_order_relaxed);
  uint32_t at;
  if (at_write >= reader) {
    if (DEFERRED_QUEUE_SIZE - at_write >= need) {
      at = at_write;
    } else if (need < reader) {
      // Wraps: the reader goes on at 0 after a mark (or a tail too short for
      // an entry header).
      if (DEFERRED_QUEUE_SIZE - at_write >= 16) put_u16(bytes + at_write + 6, DEFERRED_WRAP_MARK);
      at = 0;
    } else {
      return false;
    }
  } else if (at_write + need < reader) {
    at = at_write;
  } else {
    return false;
  }
  uint8_t* entry = bytes + at;
  put_u32(entry, sender.get_ip());
  put_u16(entry + 4, sender.get_port());
  put_u16(entry + 6, uint16_t(size));
  put_u16(entry + 8, std::min<uint16_t>(packet.read_position, uint16_t(size)));
  put_u16(entry + 10, 0);
  std::memcpy(entry + 12, packet.data, size);
  write.store(at + need, RELEASE);
  return true;
}

bool DEFERRED_QUEUE::peek(NETWORK_PACKET* packet, NETWORK_ADDRESS* sender) {
  for (;;) {
    const uint32_t at = read.load(std::memory_order_relaxed);
    const uint32_t end = write.load(ACQUIRE);
    if (at == end) return false;
    if (DEFERRED_QUEUE_SIZE - at < 16 || get_u16(bytes + at + 6) == DEFERRED_WRAP_MARK) {
      read.store(0, RELEASE);
      continue;
    }
    const uint8_t* entry = bytes + at;
    const uint16_t size = get_u16(entry + 6);
    packet->clear();
    std::memcpy(packet->data, entry + 12, size);
    packet->size = size;
    packet->read_position = get_u16(entry + 8);
    sender->set(get_u32(entry), get_u16(entry + 4));
    return true;
  }
}

void DEFERRED_QUEUE::pop() {
  const uint32_t at = read.load(std::memory_order_relaxed);
  if (at == write.load(ACQUIRE)) return;
  uint32_t next = at + entry_size(get_u16(bytes + at + 6));
  read.store(next, RELEASE);
}

void DEFERRED_QUEUE::drop_all() { read.store(write.load(ACQUIRE), RELEASE); }

// ---------------------------------------------------------------------------
// Control datagrams on the traffic thread

void NETWORK_SESSION::defer(const NETWORK_PACKET& packet, const NETWORK_ADDRESS& sender) {
  if (deferred.append(packet, sender)) return;
  char why[160];
  std::snprintf(why, sizeof(why),
                "No room in queues, dumping %d bytes of packet {game: %d, tick: %d, client: %d}",
                int32_t(packet.size), int32_t(packet.get_game()), int32_t(packet.get_tick()),
                int32_t(packet.get_client()));
  drop_datagram(sender, "control datagram", why);
}

void NETWORK_SESSION::handle_control(NETWORK_PACKET& packet, const NETWORK_ADDRESS& sender,
                                     const NETWORK_ADDRESS& effective, uint32_t client) {
  while (packet.read_position < packet.size) {
    uint8_t type = NWM_END;
    if (!packet.read_u8(&type) || type == NWM_END) return;
    const bool go_on = handle_control_message(type, packet, sender, effective, client);
    if (packet.failed) {
      drop_datagram(sender, "control datagram", packet.failure_text());
      return;
    }
    if (!go_on) return;
  }
}

void NETWORK_SESSION::record_known_host(const char* name, const NETWORK_ADDRESS& address) {
  known_hosts_acquire();
  uint32_t index = 0;
  while (index < known_host_count && !known_hosts[index].address.equals(address)) ++index;
  if (index < NETWORK_KNOWN_HOSTS) {
    known_hosts[index].address = address;
    std::snprintf(known_hosts[index].name, sizeof(known_hosts[index].name), "%s", name);
    if (index == known_host_count) ++known_host_count;
  }
  known_hosts_release();
}

bool NETWORK_SESSION::known_hosts_acquire() {
  // Both threads record hosts; the list is held only for a copy.
  while (known_hosts_lock.exchange(true, ACQUIRE)) sys_thread_sleep(0);
  return true;
}

void NETWORK_SESSION::known_hosts_release() { known_hosts_lock.store(false, RELEASE); }

uint32_t NETWORK_SESSION::known_host_list(KNOWN_HOST_ENTRY* out, uint32_t capacity) {
  known_hosts_acquire();
  const uint32_t count = std::min(known_host_count, capacity);
  for (uint32_t i = 0; i < count; ++i) out[i] = known_hosts[i];
  known_hosts_release();
  return count;
}

bool NETWORK_SESSION::handle_control_message(uint8_t type, NETWORK_PACKET& packet,
                                             const NETWORK_ADDRESS& sender, const NETWORK_ADDRESS& effective,
                                             uint32_t client) {
  const uint32_t me = local();
  const uint8_t our_game = game();
  const bool from_client = effective.equals(client_address(client)) && !effective.is_none();
  char why[96];
  switch (type) {
    case NWM_EMBEDED_PACKET: {
      NETWORK_PACKET inner;
      if (!packet.read_embedded_packet(&inner)) return false;
      if (inner.get_tick() == 0 || inner.data[inner.size - 1] != NWM_END) {
        drop_datagram(sender, "embedded datagram", "it is not a tick datagram");
        return false;
      }
      traffic_log_line("NWM_EMBEDED_PACKET\n");
      process_network_packet(inner, sender, true);
      return true;
    }
    case NWM_RESEND_REQUEST: {
      uint32_t tick = 0;
      uint8_t wanted = 0;
      if (!packet.read_u32(&tick) || !packet.read_u8(&wanted)) return false;
      if (wanted >= NETWORK_MAX_CLIENTS) {
        std::snprintf(why, sizeof(why), "resend request for client %d", int32_t(wanted));
        drop_datagram(sender, "control datagram", why);
        return false;
      }
      const uint32_t row = tick % TICK_QUEUE_ROWS;
      const uint32_t now = clock_milliseconds();
      uint32_t& last = last_resend_time[row][wanted];
      // 0 = never sent; a first send at clock 0 is stored as 1, so the
      // difference is taken signed.
      if (last != 0 && int32_t(now - last) <= int32_t(RESEND_INTERVAL_MS)) return true;
      traffic_log_line("Request for resend received from client %d for tick %d, client %d\n", int32_t(client),
                       int32_t(tick), int32_t(wanted));
      // Only our own datagrams are sent again.
      NETWORK_PACKET copy;
      if (wanted == me && client != me && queue.own_copy[row].read(tick_slot_key(our_game, tick), &copy)) {
        sent_counter.fetch_add(1, std::memory_order_acq_rel);
        if (uint64_t(tick) + 15 >= current() && uint64_t(tick) <= uint64_t(enqueue_head()) + 8) {
          statistics.at(tick, me).resent.fetch_add(1, std::memory_order_acq_rel);
          statistics.at(tick, me).resent_bytes.fetch_add(copy.size, std::memory_order_acq_rel);
        }
        send_request(client, copy);
        last = now ? now : 1;
      }
      return true;
    }
    case NWM_DROPPING_RESEND_REQUEST: {
      uint8_t dropped = 0;
      uint32_t from_tick = 0;
      if (!packet.read_u8(&dropped) || !packet.read_u32(&from_tick)) return false;
      if (dropped >= NETWORK_MAX_CLIENTS) {
        std::snprintf(why, sizeof(why), "dropping resend request for client %d", int32_t(dropped));
        drop_datagram(sender, "control datagram", why);
        return false;
      }
      traffic_log_line("Request for DROPPING resend received from client %d for client %d\n", int32_t(client),
                       int32_t(dropped));
      // Forward whatever we hold of the dropped client, so that nobody waits
      // for a datagram that one of us has.
      const uint16_t mask = active();
      uint32_t highest = 0;
      NETWORK_PACKET copy;
      for (uint32_t row = 0; row < TICK_QUEUE_ROWS; ++row) {
        const NETWORK_PACKET* held = nullptr;
        uint32_t tick = 0;
        if (dropped == me) {
          const uint64_t key = queue.own_copy[row].key.load(ACQUIRE);
          tick = uint32_t(key);
          if (key && uint8_t(key >> 32) == our_game && tick >= from_tick &&
              queue.own_copy[row].read(key, &copy)) {
            held = &copy;
          }
        } else {
          const uint64_t key = queue.slot_key[row][dropped].load(ACQUIRE);
          tick = uint32_t(key);
          if (key && uint8_t(key >> 32) == our_game && tick >= from_tick) {
            held = &queue.slots[row][dropped];
          }
        }
        if (!held) continue;
        highest = std::max(highest, tick);
        for (uint32_t target = 0; target < NETWORK_MAX_CLIENTS; ++target) {
          if (target == me || !(mask >> target & 1) || !send_directly[target].load(ACQUIRE)) {
            continue;
          }
          send_to(*held, client_address(target));
          if (uint64_t(tick) + 15 >= current() && uint64_t(tick) <= uint64_t(enqueue_head()) + 8) {
            statistics.at(tick, dropped).resent.fetch_add(1, std::memory_order_acq_rel);
            statistics.at(tick, dropped).resent_bytes.fetch_add(held->size, std::memory_order_acq_rel);
          }
        }
      }
      if (client == me) return true;
      NETWORK_PACKET status;
      start_control(&status);
      status.write_u8(NWM_DROPPING_RESEND_STATUS);
      status.write_u8(dropped);
      status.write_u32(current());
      status.write_u32(highest);
      status.write_u8(NWM_END);
      send_to(status, effective);
      return true;
    }
    case NWM_DROPPING_RESEND_STATUS: {
      uint8_t dropped = 0;
      uint32_t want = 0;
      uint32_t max_have = 0;
      if (!packet.read_u8(&dropped) || !packet.read_u32(&want) || !packet.read_u32(&max_have)) {
        return false;
      }
      if (dropped >= NETWORK_MAX_CLIENTS) {
        std::snprintf(why, sizeof(why), "dropping status for client %d", int32_t(dropped));
        drop_datagram(sender, "control datagram", why);
        return false;
      }
      traffic_log_line("NWM_DROPPING_RESEND_STATUS from CLIENT_%d want: %d max_have: %d\n", int32_t(client),
                       int32_t(want), int32_t(max_have));
      // Only a peer of the session speaks for itself in the consensus.
      if (!from_client || !(active() >> client & 1)) {
        drop_datagram(sender, "dropping status", "the sender is not the client it names");
        return true;
      }
      if (dropped == dropping_client.load(ACQUIRE) && me < NETWORK_MAX_CLIENTS) {
        uint32_t old = drop_want[client].load(ACQUIRE);
        drop_want[client].store(std::max(old, want), RELEASE);
        old = drop_max_have[client].load(ACQUIRE);
        drop_max_have[client].store(std::max(old, max_have), RELEASE);
        drop_want[me].store(current(), RELEASE);
        drop_max_have[me].store(highest_queued_tick(dropped), RELEASE);
      }
      return true;
    }
    case NWM_PING: {
      uint32_t time = 0;
      if (!packet.read_u32(&time)) return false;
      NETWORK_PACKET reply;
      start_control(&reply);
      reply.write_u8(NWM_PING_REPLY);
      reply.write_u32(time);
      reply.write_u8(NWM_END);
      send_to(reply, effective);
      sent_counter.fetch_add(1, std::memory_order_acq_rel);
      return true;
    }
    case NWM_PING_REPLY: {
      uint32_t time = 0;
      if (!packet.read_u32(&time)) return false;
      if (callbacks.ping_round_trip) {
        callbacks.ping_round_trip(*this, effective, clock_milliseconds() - time);
      }
      return true;
    }
    case NWM_CAN_I_BROADCAST:
      if (broadcast_allowed && packet.get_game() == our_game && from_client && client != me) {
        traffic_log_line("Telling client %d that it is OK to broadcast.\n", int32_t(client));
        NETWORK_PACKET reply;
        start_control(&reply);
        reply.write_u8(NWM_OK_TO_BROADCAST);
        reply.write_u8(NWM_END);
        send_to(reply, effective);
      }
      return true;
    case NWM_OK_TO_BROADCAST:
      if (packet.get_game() == our_game && from_client) {
        traffic_log_line("Client %d says OK to broadcast.\n", int32_t(client));
        const uint16_t confirmed = probe_confirmed_mask.load(ACQUIRE);
        if (broadcast_allowed && !(confirmed >> client & 1)) {
          if (confirmed & ~(1u << client)) {
            probes_left.store(players.load(ACQUIRE), RELEASE);
            probe_countdown.store(0, RELEASE);
            broadcasting.store(1, RELEASE);
          }
          probe_confirmed_mask.store(uint16_t(confirmed | 1u << client), RELEASE);
        }
      }
      return true;
    case NWM_WHO_HOSTS: {
      char id[NETWORK_GAME_ID_SIZE];
      if (!packet.read_string(id)) return false;
      if (is_hosting() && std::strcmp(id, game_id) == 0) {
        NETWORK_PACKET reply;
        start_control(&reply);
        reply.write_i_host(game_id);
        reply.write_u8(NWM_END);
        send_to(reply, effective);
      }
      return true;
    }
    case NWM_I_HOST: {
      char id[NETWORK_GAME_ID_SIZE];
      if (!packet.read_string(id)) return false;
      record_known_host(id, effective);
      return true;
    }
    case NWM_LIST_HOSTS: {
      char id[NETWORK_GAME_ID_SIZE];
      if (!packet.read_string(id)) return false;
      NETWORK_PACKET reply;
      start_control(&reply);
      bool any = false;
      known_hosts_acquire();
      for (uint32_t i = 0; i < known_host_count; ++i) {
        if (std::strcmp(known_hosts[i].name, id) != 0) continue;
        // Room is kept for the final NWM_END.
        const uint32_t entry = 1 + uint32_t(std::strlen(known_hosts[i].name)) + 1 + 6;
        if (uint32_t(reply.size) + entry >= NETWORK_PACKET_CAPACITY) break;
        any = reply.write_host_entry(known_hosts[i].name, known_hosts[i].address) || any;
      }
      known_hosts_release();
      reply.write_u8(NWM_END);
      if (any) send_to(reply, effective);
      return true;
    }
    case NWM_HOST_ENTRY: {
      KNOWN_HOST_ENTRY entry;
      if (!entry.read(packet)) {
        if (!packet.failed) packet.fail(NETWORK_PACKET_FAILURE_READ_PAST_END);
        return false;
      }
      // A host entry never makes us send to no one, to everyone or to port 0.
      const uint32_t ip = entry.address.get_ip();
      if (ip == 0 || ip == NETWORK_IP_BROADCAST || entry.address.get_port() == 0) {
        drop_datagram(sender, "host entry", "it names no usable address");
        return true;
      }
      NETWORK_PACKET query;
      start_control(&query);
      query.write_who_hosts(entry.name);
      query.write_u8(NWM_END);
      send_to(query, entry.address);
      return true;
    }
    default:
      // Everything else is the main thread's, from this type byte on.
      packet.read_position = uint16_t(packet.read_position - 1);
      defer(packet, sender);
      return false;
  }
}

// ---------------------------------------------------------------------------
// Main thread

void NETWORK_SESSION::drop_every_entry() { deferred.drop_all(); }

void NETWORK_SESSION::pump() {
  if (!traffic_thread.load(ACQUIRE) && endpoint->is_open()) {
    NETWORK_PACKET packet;
    NETWORK_ADDRESS sender;
    for (uint32_t i = 0; i < PUMP_MAX_RECEIVES; ++i) {
      if (packet.receive(*endpoint, &sender) == 0) break;
      receive_datagram(packet, sender);
    }
  }
  NETWORK_PACKET packet;
  NETWORK_ADDRESS sender;
  for (uint32_t i = 0; i < PUMP_MAX_ENTRIES && deferred.peek(&packet, &sender); ++i) {
    deferred.pop();
    dispatch(packet, sender, false);
  }
}

bool NETWORK_SESSION::dispatch(NETWORK_PACKET& packet, const NETWORK_ADDRESS& sender, bool played) {
  const uint32_t client = packet.get_client();
  const uint32_t me = local();
  const bool game_matches = packet.get_game() == game();
  const bool from_client = !sender.is_none() && sender.equals(client_address(client));
  const uint32_t host_number = game_host_number();
  char why[96];
  while (packet.read_position < packet.size && packet.size > NETWORK_HEADER_SIZE) {
    uint8_t type = NWM_END;
    packet.read_u8(&type);
    if (packet.failed) break;
    if (type == NWM_END) return true;
    const uint16_t after_type = packet.read_position;
    // Messages that only the tick datagrams of the queue may carry, and those
    // that only come in control datagrams.
    const bool tick_only = type == NWM_DIRECT_PATH || type == NWM_DIRECT_PATH_CONFIRM ||
                           (type >= NWM_ADD_CLIENT && type < NWM_ADD_CLIENT + 16) ||
                           (type >= NWM_REMOVE_CLIENT && type < NWM_ACK_REMOVE_CLIENT + 16) ||
                           (type >= NWM_ADD_CONTROLLER && type < NWM_CONTROLLER_VALUE_REQUEST) ||
                           (type >= NWM_CONTROLLER_VALUE && type < NWM_CONTROLLER_VALUE + 16);
    const bool control_only =
        type == NWM_CAN_I_JOIN || type == NWM_HOST_HANDOVER || type == NWM_LEAVE_REQUEST;
    if ((tick_only && !played) || (control_only && played)) {
      std::snprintf(why, sizeof(why), "message %d is not taken from a %s datagram", int32_t(type),
                    played ? "tick" : "control");
      drop_datagram(sender, "message", why);
      return false;
    }
    bool refused = false;
    if (type == NWM_RESEND_REQUEST || type == NWM_DROPPING_RESEND_REQUEST) {
      uint8_t skip[5];
      packet.read_bytes(skip, 5);
    } else if (type == NWM_DROPPING_RESEND_STATUS) {
      uint8_t skip[9];
      packet.read_bytes(skip, 9);
    } else if (type == NWM_DIRECT_PATH || type == NWM_DIRECT_PATH_CONFIRM) {
      uint8_t x = 0, serial_x = 0, r = 0, serial_r = 0;
      if (packet.read_u8(&x) && packet.read_u8(&serial_x) && packet.read_u8(&r) &&
          packet.read_u8(&serial_r)) {
        // The report comes from r, the confirmation from x.
        const uint32_t speaker = type == NWM_DIRECT_PATH ? r : x;
        if (x >= NETWORK_MAX_CLIENTS || r >= NETWORK_MAX_CLIENTS || speaker != client) {
          refused = true;
        } else if (type == NWM_DIRECT_PATH) {
          if (x == me && is_joined() && client_serial[x] == serial_x) {
            route_via_host[r].store(0, RELEASE);
            send_directly[r].store(1, RELEASE);
            const uint8_t confirm[5] = {NWM_DIRECT_PATH_CONFIRM, x, serial_x, r, serial_r};
            append_outgoing(confirm, sizeof(confirm));
          }
        } else if (is_hosting() && client_serial[x] == serial_x && client_serial[r] == serial_r) {
          relay[x][r].store(0, RELEASE);
        }
      }
    } else if (type >= NWM_PING && type <= NWM_HOST_ENTRY) {
      handle_control_message(type, packet, sender, sender, client);
    } else if (type == NWM_CAN_I_JOIN) {
      host_join_request(packet, sender);
    } else if (type >= NWM_ADD_CLIENT && type < NWM_ADD_CLIENT + 16) {
      uint8_t serial = 0;
      NETWORK_ADDRESS address;
      if (packet.read_u8(&serial) && packet.read_address(&address)) {
        if (client != host_number) {
          refused = true;
        } else {
          play_add_client(type - NWM_ADD_CLIENT, serial, address);
        }
      }
    } else if (type == NWM_HOST_HANDOVER) {
      NETWORK_ADDRESS address;
      if (packet.read_address(&address) && game_matches) receive_handover(address, sender, client);
    } else if (type == NWM_LEAVE_REQUEST) {
      if (is_hosting() && client_leaving.load(ACQUIRE) == NETWORK_NO_CLIENT && game_matches && client != me &&
          (active() >> client & 1) && from_client) {
        client_leaving.store(client, RELEASE);
        log_if(NETWORK_LOG_HANDSHAKE, "Do the leaving thing with: %d.%d.%d.%d:%d\n", octet(sender, 0),
               octet(sender, 1), octet(sender, 2), octet(sender, 3), int32_t(sender.get_port()));
        const uint8_t remove = uint8_t(NWM_REMOVE_CLIENT + client);
        append_outgoing(&remove, 1);
        ack_wait_mask.store(uint16_t(active() & ~(1u << client)), RELEASE);
      }
    } else if (type >= NWM_REMOVE_CLIENT && type < NWM_REMOVE_CLIENT + 16) {
      play_remove_client(type - NWM_REMOVE_CLIENT);
    } else if (type >= NWM_ACK_REMOVE_CLIENT && type < NWM_ACK_REMOVE_CLIENT + 16) {
      play_ack_remove_client(type - NWM_ACK_REMOVE_CLIENT, client);
    } else if (type == NWM_REQUEST_CONTROLLER) {
      uint8_t physical = 0;
      if (packet.read_u8(&physical) && is_hosting() && client_leaving.load(ACQUIRE) == NETWORK_NO_CLIENT &&
          game_matches && from_client && controllers_in_use < max_controllers.load(ACQUIRE)) {
        log_if(NETWORK_LOG_SESSION, "Do the adding controller thing with: %d.%d.%d.%d\n", octet(sender, 0),
               octet(sender, 1), octet(sender, 2), octet(sender, 3));
        const uint32_t limit = std::min<uint32_t>(max_controllers.load(ACQUIRE), 16);
        for (uint32_t logical = 0; logical < limit; ++logical) {
          if (controllers[logical].client != NETWORK_NO_CLIENT) continue;
          const uint8_t add[3] = {uint8_t(NWM_ADD_CONTROLLER + logical), uint8_t(client), physical};
          append_outgoing(add, sizeof(add));
          break;
        }
      }
    } else if (type >= NWM_ADD_CONTROLLER && type < NWM_REMOVE_CONTROLLER) {
      uint8_t owner = 0, physical = 0;
      if (packet.read_u8(&owner) && packet.read_u8(&physical)) {
        const uint32_t logical = type - NWM_ADD_CONTROLLER;
        if (owner >= NETWORK_MAX_CLIENTS || client != host_number) {
          refused = true;
        } else {
          log_if(NETWORK_LOG_SESSION,
                 "ADD_CONTROLLER client=%d, physical controller=%d, logical controller=%d\n", int32_t(owner),
                 int32_t(physical), int32_t(logical));
          if (controllers[logical].client == NETWORK_NO_CLIENT) ++controllers_in_use;
          controllers[logical].client = owner;
          controllers[logical].value = 0;
          controllers[logical].physical = physical;
          if (callbacks.controller_added) callbacks.controller_added(*this, owner, logical, physical);
        }
      }
    } else if (type >= NWM_REMOVE_CONTROLLER && type < NWM_CONTROLLER_VALUE_REQUEST) {
      const uint32_t logical = type - NWM_REMOVE_CONTROLLER;
      const NETWORK_CONTROLLER_SLOT former = controllers[logical];
      if (former.client != NETWORK_NO_CLIENT) {
        if (controllers_in_use) --controllers_in_use;
        controllers[logical] = NETWORK_CONTROLLER_SLOT();
        if (callbacks.controller_removed) {
          callbacks.controller_removed(*this, former.client, logical, former.physical);
        }
      }
    } else if (type >= NWM_CONTROLLER_VALUE_REQUEST && type < NWM_CONTROLLER_VALUE) {
      uint8_t value = 0;
      const uint32_t logical = type - NWM_CONTROLLER_VALUE_REQUEST;
      if (packet.read_u8(&value) && is_hosting() && callbacks.controller_value_request &&
          callbacks.controller_value_request(*this, logical, value)) {
        const uint8_t message[2] = {uint8_t(NWM_CONTROLLER_VALUE + logical), value};
        append_outgoing(message, sizeof(message));
      }
    } else if (type >= NWM_CONTROLLER_VALUE && type < NWM_CONTROLLER_VALUE + 16) {
      uint8_t value = 0;
      const uint32_t logical = type - NWM_CONTROLLER_VALUE;
      if (packet.read_u8(&value)) {
        if (client != host_number) {
          refused = true;
        } else {
          NETWORK_CONTROLLER_SLOT& slot = controllers[logical];
          slot.value = value;
          if (callbacks.controller_value) {
            callbacks.controller_value(*this, slot.client, logical, slot.physical, value);
          }
        }
      }
    } else {
      // A game message: the game reads its own payload.
      if (!callbacks.game_message) {
        std::snprintf(why, sizeof(why), "no reader for game message %d", int32_t(type));
        drop_datagram(sender, "message", why);
        return false;
      }
      callbacks.game_message(*this, type, packet);
      if (!packet.failed && packet.read_position < after_type) {
        packet.fail(NETWORK_PACKET_FAILURE_BAD_LENGTH);
      }
      if (packet.failed) {
        std::snprintf(why, sizeof(why), "game message %d could not be read", int32_t(type));
        drop_datagram(sender, played ? "tick datagram" : "control datagram", why);
        log_if(NETWORK_LOG_SESSION, "ERROR corrupt packet - ignoring\n");
        return false;
      }
    }
    if (refused) {
      std::snprintf(why, sizeof(why), "message %d names a client it may not", int32_t(type));
      drop_datagram(sender, "message", why);
      return false;
    }
    if (packet.failed) break;
  }
  if (packet.failed) {
    drop_datagram(sender, played ? "tick datagram" : "control datagram", packet.failure_text());
  }
  log_if(NETWORK_LOG_SESSION, "ERROR corrupt packet - ignoring\n");
  return false;
}

bool NETWORK_SESSION::drop_client(uint32_t dropped) {
  const uint16_t mask = active();
  if (dropped >= NETWORK_MAX_CLIENTS || !(mask >> dropped & 1)) {
    dropping_client.store(NETWORK_NO_CLIENT, RELEASE);
    for (uint32_t client = 0; client < NETWORK_MAX_CLIENTS; ++client) {
      drop_want[client].store(0, RELEASE);
      drop_max_have[client].store(0, RELEASE);
    }
    drop_announced = 0;
    return true;
  }
  dropping_client.store(dropped, RELEASE);
  const uint32_t me = local();
  if (me >= NETWORK_MAX_CLIENTS) return false;
  drop_want[me].store(current(), RELEASE);
  drop_max_have[me].store(highest_queued_tick(dropped), RELEASE);

  const uint32_t now = clock_milliseconds();
  if (last_drop_round != 0 && int32_t(now - last_drop_round) < int32_t(DROP_ROUND_MS)) return false;
  last_drop_round = now ? now : 1;

  // Every peer but the dropped one must report the same tick it waits for
  // and the same newest datagram of the dropped client.
  bool want_agree = true;
  bool have_agree = true;
  bool first = true;
  uint32_t want = 0;
  uint32_t have = 0;
  uint32_t lowest = 0;
  for (uint32_t client = 0; client < NETWORK_MAX_CLIENTS; ++client) {
    if (!(mask >> client & 1) || client == dropped) continue;
    const uint32_t client_want = drop_want[client].load(ACQUIRE);
    const uint32_t client_have = drop_max_have[client].load(ACQUIRE);
    if (first) {
      want = client_want;
      have = client_have;
      lowest = client_want;
      first = false;
      continue;
    }
    want_agree = want_agree && client_want == want;
    have_agree = have_agree && client_have == have;
    lowest = std::min(lowest, client_want);
  }
  // Nobody holds the dropped client's datagram of the tick everyone waits
  // for: the tick is played without it, and the client is removed.
  const bool agreed = !first && want_agree && have_agree && want != 0 && have < want;
  if (agreed && !drop_announced) {
    drop_announced = 1;
    log_if(NETWORK_LOG_HANDSHAKE, "DROPPING: Do the leaving thing with: CLIENT_%d\n", int32_t(dropped));
    if (client_leaving.load(ACQUIRE) == NETWORK_NO_CLIENT) {
      client_leaving.store(dropped, RELEASE);
      const uint8_t remove = uint8_t(NWM_REMOVE_CLIENT + dropped);
      append_outgoing(&remove, 1);
      ack_wait_mask.store(uint16_t(mask & ~(1u << dropped)), RELEASE);
    }
  }
  if (agreed) {
    NETWORK_PACKET empty;
    empty.init(game(), want, dropped, 0);
    empty.write_u8(NWM_END);
    NETWORK_ADDRESS self = endpoint->local_address;
    send_to(empty, self);
    send_to_all(mask, empty);
  }
  if (!first) {
    NETWORK_PACKET request;
    start_control(&request);
    request.write_u8(NWM_DROPPING_RESEND_REQUEST);
    request.write_u8(uint8_t(dropped));
    request.write_u32(lowest);
    request.write_u8(NWM_END);
    send_to_all(mask, request);
  }
  return false;
}

void NETWORK_SESSION::forget_session_state() {
  leave_countdown = 0;
  client_leaving.store(NETWORK_NO_CLIENT, RELEASE);
  ack_wait_mask.store(0, RELEASE);
  joined.store(0, RELEASE);
  hosting.store(0, RELEASE);
  removed.store(0, RELEASE);
  in_game.store(0, RELEASE);
  players.store(0, RELEASE);
  controllers_in_use = 0;
  active_mask.store(0, RELEASE);
  clear_queue_rows();
}

void NETWORK_SESSION::abandon_session() {
  drop_every_entry();
  forget_session_state();
}

void NETWORK_SESSION::reset_probe() {
  broadcasting.store(0, RELEASE);
  probe_confirmed_mask.store(0, RELEASE);
  if (broadcast_allowed) {
    probes_left.store(players.load(ACQUIRE), RELEASE);
    probe_countdown.store(queue_length.load(ACQUIRE), RELEASE);
  }
}
