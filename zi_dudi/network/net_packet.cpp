// NETWORK_PACKET writers and readers, datagram kinds, the join record and
// the log line of a dropped datagram (see net_packet.h).
#include "zi_dudi/network/net_packet.h"

#include <atomic>

#include "zi_dudi/core/core_clock.h"
#include "zi_dudi/core/core_log.h"
#include "zi_dudi/core/core_memory.h"

namespace {

void put_u16(uint8_t* at, uint16_t value) {
  at[0] = uint8_t(value);
  at[1] = uint8_t(value >> 8);
}

void put_u32(uint8_t* at, uint32_t value) {
  at[0] = uint8_t(value);
  at[1] = uint8_t(value >> 8);
  at[2] = uint8_t(value >> 16);
  at[3] = uint8_t(value >> 24);
}

uint16_t get_u16(const uint8_t* at) { return uint16_t(at[0] | at[1] << 8); }

uint32_t get_u32(const uint8_t* at) {
  return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

}  // namespace

void NETWORK_PACKET::clear() {
  size = 0;
  read_position = 0;
  failed = 0;
  failure = NETWORK_PACKET_FAILURE_NONE;
}

void NETWORK_PACKET::init(uint8_t game, uint32_t tick, uint32_t client, uint32_t lead) {
  clear();
  put_u32(data, tick);
  put_u16(data + 4, 0);
  data[6] = game;
  data[7] = uint8_t((client & 15) | (lead & 15) << 4);
  reset();
}

void NETWORK_PACKET::reset() {
  size = NETWORK_HEADER_SIZE;
  read_position = NETWORK_HEADER_SIZE;
  data[NETWORK_HEADER_SIZE] = 0;
}

uint32_t NETWORK_PACKET::get_tick() const { return get_u32(data); }
uint16_t NETWORK_PACKET::get_lag_mask() const { return get_u16(data + 4); }
void NETWORK_PACKET::set_tick(uint32_t tick) { put_u32(data, tick); }
void NETWORK_PACKET::set_lag_mask(uint16_t mask) { put_u16(data + 4, mask); }

void NETWORK_PACKET::fail(uint8_t reason) {
  if (!failed) failure = reason;
  failed = 1;
  if (read_position < size) read_position = size;
}

const char* NETWORK_PACKET::failure_text() const {
  if (!failed) return "";
  switch (failure) {
    case NETWORK_PACKET_FAILURE_READ_PAST_END:
      return "a field runs past the end of the datagram";
    case NETWORK_PACKET_FAILURE_STRING_UNENDED:
      return "a string has no terminator before the end of the datagram";
    case NETWORK_PACKET_FAILURE_STRING_TOO_LONG:
      return "a string is longer than its buffer";
    case NETWORK_PACKET_FAILURE_BAD_LENGTH:
      return "an embedded datagram's length is out of range";
    case NETWORK_PACKET_FAILURE_WRITE_PAST_END:
      return "a message would pass 512 bytes";
    default:
      return "malformed datagram";
  }
}

// --- Writers ---------------------------------------------------------------

bool NETWORK_PACKET::write_bytes(const void* bytes, uint32_t n) {
  if (size > NETWORK_PACKET_CAPACITY || n > NETWORK_PACKET_CAPACITY - size) {
    fail(NETWORK_PACKET_FAILURE_WRITE_PAST_END);
    return false;
  }
  if (n) core_copy_memory(data + size, bytes, n);
  size = uint16_t(size + n);
  return true;
}

bool NETWORK_PACKET::write_u8(uint8_t value) { return write_bytes(&value, 1); }

bool NETWORK_PACKET::write_u16(uint16_t value) {
  uint8_t bytes[2];
  put_u16(bytes, value);
  return write_bytes(bytes, 2);
}

bool NETWORK_PACKET::write_u32(uint32_t value) {
  uint8_t bytes[4];
  put_u32(bytes, value);
  return write_bytes(bytes, 4);
}

bool NETWORK_PACKET::write_string(const char* text) {
  if (!text) text = "";
  uint32_t length = 0;
  while (text[length] && length < NETWORK_PACKET_CAPACITY) ++length;
  if (text[length]) {  // longer than any datagram
    fail(NETWORK_PACKET_FAILURE_WRITE_PAST_END);
    return false;
  }
  return write_bytes(text, length + 1);
}

bool NETWORK_PACKET::write_address(const NETWORK_ADDRESS& address) {
  uint8_t bytes[6];
  put_u32(bytes, address.ip);
  put_u16(bytes + 4, address.port);
  return write_bytes(bytes, 6);
}

bool NETWORK_PACKET::write_who_hosts(const char* game_id) {
  uint16_t before = size;
  if (write_u8(NWM_WHO_HOSTS) && write_string(game_id)) return true;
  size = before;
  return false;
}

bool NETWORK_PACKET::write_i_host(const char* game_id) {
  uint16_t before = size;
  if (write_u8(NWM_I_HOST) && write_string(game_id)) return true;
  size = before;
  return false;
}

bool NETWORK_PACKET::write_host_entry(const char* game_id, const NETWORK_ADDRESS& address) {
  uint16_t before = size;
  if (write_u8(NWM_HOST_ENTRY) && write_string(game_id) && write_address(address)) return true;
  size = before;
  return false;
}

bool NETWORK_PACKET::write_embedded_packet(const NETWORK_PACKET& inner) {
  uint16_t before = size;
  uint32_t n = inner.size <= NETWORK_PACKET_CAPACITY ? inner.size : NETWORK_PACKET_CAPACITY;
  if (write_u8(NWM_EMBEDED_PACKET) && write_u16(uint16_t(n)) && write_bytes(inner.data, n)) {
    return true;
  }
  size = before;
  return false;
}

// --- Readers ---------------------------------------------------------------

bool NETWORK_PACKET::read_bytes(void* out, uint32_t n) {
  if (failed || size > NETWORK_PACKET_CAPACITY || read_position > size ||
      n > uint32_t(size - read_position)) {
    if (n) core_zero_memory(out, n);
    fail(NETWORK_PACKET_FAILURE_READ_PAST_END);
    return false;
  }
  if (n) core_copy_memory(out, data + read_position, n);
  read_position = uint16_t(read_position + n);
  return true;
}

bool NETWORK_PACKET::read_u8(uint8_t* out) { return read_bytes(out, 1); }

bool NETWORK_PACKET::read_u16(uint16_t* out) {
  uint8_t bytes[2];
  bool ok = read_bytes(bytes, 2);
  *out = get_u16(bytes);
  return ok;
}

bool NETWORK_PACKET::read_u32(uint32_t* out) {
  uint8_t bytes[4];
  bool ok = read_bytes(bytes, 4);
  *out = get_u32(bytes);
  return ok;
}

bool NETWORK_PACKET::read_string(char* buffer, uint32_t capacity) {
  if (buffer && capacity) buffer[0] = 0;
  if (failed || size > NETWORK_PACKET_CAPACITY || read_position > size) {
    fail(NETWORK_PACKET_FAILURE_READ_PAST_END);
    return false;
  }
  uint32_t end = read_position;
  while (end < size && data[end] != 0) ++end;
  if (end >= size) {
    fail(NETWORK_PACKET_FAILURE_STRING_UNENDED);
    return false;
  }
  uint32_t length = end - read_position + 1;  // with the terminator
  if (!buffer || length > capacity) {
    fail(NETWORK_PACKET_FAILURE_STRING_TOO_LONG);
    return false;
  }
  core_copy_memory(buffer, data + read_position, length);
  read_position = uint16_t(end + 1);
  return true;
}

bool NETWORK_PACKET::read_address(NETWORK_ADDRESS* out) {
  uint32_t ip = 0;
  uint16_t port = 0;
  bool ok = read_u32(&ip) && read_u16(&port);
  if (!ok) ip = 0, port = 0;
  out->set(ip, port);
  return ok;
}

bool NETWORK_PACKET::read_embedded_packet(NETWORK_PACKET* inner) {
  inner->clear();
  uint16_t n = 0;
  if (!read_u16(&n)) return false;
  if (n <= NETWORK_HEADER_SIZE || n > NETWORK_PACKET_CAPACITY || n > bytes_left()) {
    fail(NETWORK_PACKET_FAILURE_BAD_LENGTH);
    return false;
  }
  if (!read_bytes(inner->data, n)) return false;
  inner->size = n;
  inner->read_position = NETWORK_HEADER_SIZE;
  return true;
}

bool KNOWN_HOST_ENTRY::read(NETWORK_PACKET& packet) {
  if (packet.read_string(name) && packet.read_address(&address)) return true;
  name[0] = 0;
  address.set(0, 0);
  return false;
}

// --- Kinds -----------------------------------------------------------------

NETWORK_DATAGRAM_KIND network_datagram_kind(const NETWORK_PACKET& packet) {
  uint32_t n = packet.size;
  if (n > NETWORK_PACKET_CAPACITY) return NETWORK_DATAGRAM_IGNORED;
  const uint8_t* d = packet.data;
  if (n >= 4 && d[0] == 0xFD && d[1] == 0xFC && d[2] == 0x1E && d[3] == 0x66) {
    if (n >= 6 && d[4] == 0x6A && d[5] == 0xB2) return NETWORK_DATAGRAM_NAT_NEGOTIATION;
    if (n >= 6 && d[4] == 0x4E && d[5] == 0x4E) return NETWORK_DATAGRAM_MATCHMAKING;
    return NETWORK_DATAGRAM_IGNORED;
  }
  if (n >= 4 && d[3] >= 128) {
    return n >= NETWORK_HEADER_SIZE ? NETWORK_DATAGRAM_STREAM : NETWORK_DATAGRAM_IGNORED;
  }
  if (n > NETWORK_HEADER_SIZE && d[n - 1] == 0) return NETWORK_DATAGRAM_TICK;
  return NETWORK_DATAGRAM_IGNORED;
}

// --- Join record -----------------------------------------------------------

void NETWORK_JOIN_RECORD::write(uint8_t* out) const {
  core_zero_memory(out, SIZE);
  put_u32(out + 0, first_tick);
  for (uint32_t c = 0; c < 16; ++c) {
    put_u32(out + 4 + 4 * c, client_ip[c]);
    put_u16(out + 68 + 2 * c, client_port[c]);
    out[100 + c] = client_serial[c];
    out[121 + c] = controller_client[c];
    out[137 + c] = controller_value[c];
    out[153 + c] = controller_physical[c];
  }
  put_u16(out + 116, active_mask);
  out[118] = max_clients;
  out[119] = max_controllers;
  out[120] = queue_length;
  out[169] = joiner_client;
  out[170] = host_client;
  out[171] = players;
  out[172] = game;
  for (uint32_t i = 0; i + 1 < sizeof(game_id) && game_id[i]; ++i) out[173 + i] = uint8_t(game_id[i]);
}

bool NETWORK_JOIN_RECORD::read(const uint8_t* in) {
  first_tick = get_u32(in + 0);
  for (uint32_t c = 0; c < 16; ++c) {
    client_ip[c] = get_u32(in + 4 + 4 * c);
    client_port[c] = get_u16(in + 68 + 2 * c);
    client_serial[c] = in[100 + c];
    controller_client[c] = in[121 + c];
    controller_value[c] = in[137 + c];
    controller_physical[c] = in[153 + c];
  }
  active_mask = get_u16(in + 116);
  max_clients = in[118];
  max_controllers = in[119];
  queue_length = in[120];
  joiner_client = in[169];
  host_client = in[170];
  players = in[171];
  game = in[172];
  bool terminated = false;
  for (uint32_t i = 0; i < sizeof(game_id); ++i) {
    game_id[i] = char(in[173 + i]);
    if (!in[173 + i]) terminated = true;
  }
  if (!terminated) {
    game_id[sizeof(game_id) - 1] = 0;
    return false;
  }
  if (first_tick == 0 || joiner_client > 15 || host_client > 15 || max_clients == 0 ||
      max_clients > 16 || max_controllers > 16 || queue_length < 1 || queue_length > 8 ||
      players == 0 || players > 16) {
    return false;
  }
  for (uint32_t c = 0; c < 16; ++c) {
    if (controller_client[c] > 16) return false;
  }
  return true;
}

// --- Log of dropped datagrams ----------------------------------------------

namespace {

constexpr uint32_t DROP_LINES_PER_SECOND = 20;

std::atomic<uint32_t> drop_calls{0};
std::atomic<uint32_t> drop_window_start{0};   // ms when the current second began
std::atomic<uint32_t> drop_window_lines{0};   // lines logged in it
std::atomic<uint32_t> drop_suppressed{0};     // lines held back since the last logged one

}  // namespace

void network_log_dropped(const char* what, const NETWORK_ADDRESS& sender, const char* why) {
  drop_calls.fetch_add(1, std::memory_order_relaxed);
  uint32_t now = clock_milliseconds();
  uint32_t start = drop_window_start.load(std::memory_order_acquire);
  if (now - start >= 1000 &&
      drop_window_start.compare_exchange_strong(start, now, std::memory_order_acq_rel)) {
    drop_window_lines.store(0, std::memory_order_release);
  }
  if (drop_window_lines.fetch_add(1, std::memory_order_acq_rel) >= DROP_LINES_PER_SECOND) {
    drop_suppressed.fetch_add(1, std::memory_order_relaxed);
    return;
  }
  uint32_t held = drop_suppressed.exchange(0, std::memory_order_acq_rel);
  if (held) log_write("HF_NETWORK: %u more datagrams dropped\n", held);
  log_write("HF_NETWORK: dropped %s from %u.%u.%u.%u:%u: %s\n", what ? what : "datagram",
            sender.octet(0), sender.octet(1), sender.octet(2), sender.octet(3),
            uint32_t(sender.port), why ? why : "");
}

uint32_t network_dropped_count() { return drop_calls.load(std::memory_order_relaxed); }
