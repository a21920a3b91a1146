// NETWORK_PACKET: one UDP datagram of at most 512 bytes, with the writers
// that build the transport's messages and the readers that parse them.
//
// Fields, in order:
//   data          - 512 bytes, the datagram as sent or received
//   size          - u16, valid bytes in data (0..512); writers append here
//   read_position - u16, cursor of the readers (0..size); receiving sets 0,
//                   the handlers start at 8, past the header
//   failed        - u8, sticky: 1 once a read ran past size, a string or
//                   block did not fit its destination, or a write would pass
//                   512 bytes; cleared only by clear, init and a receive
//   failure       - u8, NETWORK_PACKET_FAILURE_* of the first failure, for
//                   the log line that says why the datagram was dropped
//
// Every received datagram comes from an unauthenticated peer. Readers never
// look past size nor write past their destination: a read that does not fit
// writes 0 (or an empty string) to its destination, sets the failure flag and
// moves the read position to size, so that a message loop ends; the caller
// then drops the datagram and logs failure_text(). Writers never write past
// 512 bytes: a write that does not fit writes nothing and sets the flag.
// Integers are little-endian, field by field.
//
// Tick and control datagrams begin with an 8-byte header:
//   offset 0 u32 tick      - 0 for a control datagram, else the tick carried
//   offset 4 u16 lag mask  - bit c: the sender got client c's ticks more than
//                            2 ticks ahead of its own current tick
//   offset 6 u8  game      - game number of the session, 1-255
//   offset 7 u8  client    - bits 0-3 the sender's client number, bits 4-7 its
//                            lead (enqueue head minus current tick)
// followed by messages (a type byte, then the payload the type fixes) and a
// final NWM_END. The header accessors read data directly; check size >= 8
// before trusting them on a received datagram.
//
// A packet is a plain value: copying one copies its bytes and counters.
#pragma once

#include <cstddef>
#include <cstdint>

#include "zi_dudi/network/net_address.h"

struct NETWORK_ENDPOINT;

constexpr uint32_t NETWORK_PACKET_CAPACITY = 512;
constexpr uint32_t NETWORK_HEADER_SIZE = 8;
// Longest game id, terminator included (the id itself is at most 31 characters).
constexpr uint32_t NETWORK_GAME_ID_SIZE = 32;

// Message types of tick and control datagram bodies. Types written as a base
// carry a client number c (0-15) or a logical controller L (0-15) added to it.
constexpr uint8_t NWM_END = 0;                         // ends the body
constexpr uint8_t NWM_EMBEDED_PACKET = 1;              // u16 n, n bytes of a whole tick datagram
constexpr uint8_t NWM_RESEND_REQUEST = 18;             // u32 tick, u8 client
constexpr uint8_t NWM_DROPPING_RESEND_REQUEST = 19;    // u8 client dropped, u32 first tick
constexpr uint8_t NWM_DROPPING_RESEND_STATUS = 20;     // u8 client dropped, u32 want, u32 max_have
constexpr uint8_t NWM_DIRECT_PATH = 21;                // u8 x, u8 serial x, u8 r, u8 serial r
constexpr uint8_t NWM_DIRECT_PATH_CONFIRM = 22;        // u8 x, u8 serial x, u8 r, u8 serial r
constexpr uint8_t NWM_PING = 23;                       // u32 sender's milliseconds
constexpr uint8_t NWM_PING_REPLY = 24;                 // u32 echoed
constexpr uint8_t NWM_CAN_I_BROADCAST = 25;            // none
constexpr uint8_t NWM_OK_TO_BROADCAST = 26;            // none
constexpr uint8_t NWM_WHO_HOSTS = 27;                  // string game id
constexpr uint8_t NWM_I_HOST = 28;                     // string game id
constexpr uint8_t NWM_LIST_HOSTS = 29;                 // string game id
constexpr uint8_t NWM_HOST_ENTRY = 30;                 // string game id, u32 ip, u16 port
constexpr uint8_t NWM_CAN_I_JOIN = 31;                 // string game id, u32 ip, u16 port of the host
constexpr uint8_t NWM_ADD_CLIENT = 34;                 // +c: u8 serial, u32 ip, u16 port
constexpr uint8_t NWM_HOST_HANDOVER = 50;              // u32 ip, u16 port
constexpr uint8_t NWM_LEAVE_REQUEST = 53;              // none
constexpr uint8_t NWM_REMOVE_CLIENT = 54;              // +c: none
constexpr uint8_t NWM_ACK_REMOVE_CLIENT = 70;          // +c: none
constexpr uint8_t NWM_REQUEST_CONTROLLER = 88;         // u8 physical controller
constexpr uint8_t NWM_ADD_CONTROLLER = 89;             // +L: u8 client, u8 physical controller
constexpr uint8_t NWM_REMOVE_CONTROLLER = 105;         // +L: none
constexpr uint8_t NWM_CONTROLLER_VALUE_REQUEST = 121;  // +L: u8 value
constexpr uint8_t NWM_CONTROLLER_VALUE = 137;          // +L: u8 value
// Game messages of the multiplayer layer (which reads their payloads):
// 2-17, 32, 33, 51, 52, 86, 87 and 153-255.

// Single bytes of the stream handshakes (over a UDP_STREAM, not in datagrams).
constexpr uint8_t NWM_YOU_CAN_JOIN = 32;   // host to joiner, then u32 ip, u16 port
constexpr uint8_t NWM_I_WILL_JOIN = 33;    // joiner to host; the join record follows
constexpr uint8_t NWM_I_CAN_HOST = 51;     // new host to old host, then u32 ip, u16 port
constexpr uint8_t NWM_HOST_THIS = 52;      // old host to new host, then the host's tables
constexpr uint8_t NWM_LEAVE_NOW = 86;      // host to leaving client
constexpr uint8_t NWM_I_HAVE_LEFT = 87;    // leaving client to host

// Why a packet failed (NETWORK_PACKET::failure).
constexpr uint8_t NETWORK_PACKET_FAILURE_NONE = 0;
constexpr uint8_t NETWORK_PACKET_FAILURE_READ_PAST_END = 1;      // a field runs past the datagram
constexpr uint8_t NETWORK_PACKET_FAILURE_STRING_UNENDED = 2;     // no terminator before the end
constexpr uint8_t NETWORK_PACKET_FAILURE_STRING_TOO_LONG = 3;    // longer than its buffer
constexpr uint8_t NETWORK_PACKET_FAILURE_BAD_LENGTH = 4;         // an embedded length out of range
constexpr uint8_t NETWORK_PACKET_FAILURE_WRITE_PAST_END = 5;     // a write would pass 512 bytes

struct NETWORK_PACKET {
  uint8_t data[NETWORK_PACKET_CAPACITY];
  uint16_t size = 0;
  uint16_t read_position = 0;
  uint8_t failed = 0;
  uint8_t failure = NETWORK_PACKET_FAILURE_NONE;

  // --- Receiving (the transport's UDP socket; without an endpoint argument,
  // the library's default endpoint). A datagram over 512 bytes is discarded
  // as a receive error.
  // Looks whether a datagram waits (zero time-out); 0 when none or on an
  // error, with size and read position unchanged. Else receives it, sets size
  // to its byte count, read position 0, clears the failure flag and returns
  // the count.
  uint32_t receive(NETWORK_ADDRESS* sender);
  uint32_t receive(NETWORK_ENDPOINT& endpoint, NETWORK_ADDRESS* sender);
  // The same, blocking until a datagram arrives (the traffic thread).
  uint32_t receive_now(NETWORK_ADDRESS* sender);
  uint32_t receive_now(NETWORK_ENDPOINT& endpoint, NETWORK_ADDRESS* sender);
  // The same, waiting at most timeout_ms for a datagram; 0 on time-out.
  uint32_t receive_wait(NETWORK_ENDPOINT& endpoint, NETWORK_ADDRESS* sender, uint32_t timeout_ms);

  // Size and read position 0, failure cleared; the data is left as it is.
  void clear();
  // Clears, then writes the header: tick, lag mask 0, game, byte 7 =
  // (client & 15) | lead << 4; size and read position 8, data[8] = 0.
  void init(uint8_t game, uint32_t tick, uint32_t client, uint32_t lead);
  // Size and read position 8, data[8] = 0; the header is kept.
  void reset();

  // --- Header of tick and control datagrams.
  uint32_t get_tick() const;
  uint16_t get_lag_mask() const;
  uint8_t get_game() const { return data[6]; }
  uint32_t get_client() const { return data[7] & 15; }
  uint32_t get_lead() const { return data[7] >> 4; }
  void set_tick(uint32_t tick);
  void set_lag_mask(uint16_t mask);
  void set_lead(uint32_t lead) { data[7] = uint8_t((data[7] & 15) | (lead & 15) << 4); }

  // --- Writers: append at size. False (nothing written, failure set) when
  // the bytes would pass 512.
  bool write_u8(uint8_t value);
  bool write_u16(uint16_t value);
  bool write_u32(uint32_t value);
  bool write_bytes(const void* bytes, uint32_t n);
  // The text and its terminator.
  bool write_string(const char* text);
  // u32 ip, u16 port.
  bool write_address(const NETWORK_ADDRESS& address);
  // Type NWM_WHO_HOSTS / NWM_I_HOST and the game id.
  bool write_who_hosts(const char* game_id);
  bool write_i_host(const char* game_id);
  // Type NWM_HOST_ENTRY, the game id and the address.
  bool write_host_entry(const char* game_id, const NETWORK_ADDRESS& address);
  // Type NWM_EMBEDED_PACKET, u16 inner.size, the inner datagram's bytes.
  bool write_embedded_packet(const NETWORK_PACKET& inner);

  // --- Readers: read at read_position. False on failure (see above).
  bool read_u8(uint8_t* out);
  bool read_u16(uint16_t* out);
  bool read_u32(uint32_t* out);
  bool read_bytes(void* out, uint32_t n);
  // Copies up to and including the terminator into buffer. Fails when no
  // terminator lies before size, or when the text and its terminator are more
  // than capacity bytes; buffer then holds the empty string.
  bool read_string(char* buffer, uint32_t capacity);
  template <size_t N>
  bool read_string(char (&buffer)[N]) {
    return read_string(buffer, uint32_t(N));
  }
  // u32 ip, u16 port; family 2. On failure the address is 0.0.0.0:0.
  bool read_address(NETWORK_ADDRESS* out);
  // The payload of NWM_EMBEDED_PACKET (after its type byte): u16 n, then n
  // bytes. n must leave room for a header and fit both 512 and the bytes left
  // (8 < n <= 512); inner gets the bytes, size n, read position 8.
  bool read_embedded_packet(NETWORK_PACKET* inner);

  // Bytes between the read position and size.
  uint32_t bytes_left() const { return read_position < size ? uint32_t(size - read_position) : 0; }
  // Text for the log line of a dropped datagram ("" while not failed).
  const char* failure_text() const;

  // Sets the flag (first failure's reason kept) and ends reading.
  void fail(uint8_t reason);
};

// One entry of the list of hosts heard of: where it is and the game id it
// announced.
//   address - the host's transport address
//   name    - its game id, zero-terminated, at most 31 characters
struct KNOWN_HOST_ENTRY {
  NETWORK_ADDRESS address;
  char name[NETWORK_GAME_ID_SIZE] = {};

  // The payload of NWM_HOST_ENTRY: the game id and an address. False (entry
  // emptied) when the datagram is short or the id does not fit 32 bytes.
  bool read(NETWORK_PACKET& packet);
};

// What the first bytes of a received datagram say it is.
enum NETWORK_DATAGRAM_KIND : uint8_t {
  NETWORK_DATAGRAM_IGNORED = 0,          // none of the kinds below: dropped
  NETWORK_DATAGRAM_NAT_NEGOTIATION = 1,  // FD FC 1E 66 6A B2: the matchmaking kit's
  NETWORK_DATAGRAM_MATCHMAKING = 2,      // FD FC 1E 66 4E 4E: the matchmaking kit's
  NETWORK_DATAGRAM_STREAM = 3,           // byte 3 >= 128, at least 8 bytes: UDP_STREAM
  NETWORK_DATAGRAM_TICK = 4,             // over 8 bytes, last byte 0: tick or control
};
NETWORK_DATAGRAM_KIND network_datagram_kind(const NETWORK_PACKET& packet);

// The 208-byte record the host sends a joiner over the join stream after
// NWM_I_WILL_JOIN. Fields in wire order (little-endian):
//   first_tick             - u32, the joiner's first tick (host's enqueue head + 1)
//   client_ip              - 16 x u32, address of each client slot
//   client_port            - 16 x u16, port of each client slot (program's numbering)
//   client_serial          - 16 x u8, serial of each slot, the joiner's already raised
//   active_mask            - u16, bit c = client c takes part
//   max_clients            - u8, 1..16
//   max_controllers        - u8, 0..16 logical controllers
//   queue_length           - u8, 1..8 ticks
//   controller_client      - 16 x u8, client of each logical controller, 16 = free
//   controller_value       - 16 x u8, value byte of each logical controller
//   controller_physical    - 16 x u8, physical controller of each logical controller
//   joiner_client          - u8, 0..15, the joiner's client number
//   host_client            - u8, 0..15, the host's client number
//   players                - u8, 1..16, players in the session
//   game                   - u8, the game number
//   game_id                - 35 bytes, zero-terminated
struct NETWORK_JOIN_RECORD {
  uint32_t first_tick = 0;
  uint32_t client_ip[16] = {};
  uint16_t client_port[16] = {};
  uint8_t client_serial[16] = {};
  uint16_t active_mask = 0;
  uint8_t max_clients = 0;
  uint8_t max_controllers = 0;
  uint8_t queue_length = 0;
  uint8_t controller_client[16] = {};
  uint8_t controller_value[16] = {};
  uint8_t controller_physical[16] = {};
  uint8_t joiner_client = 0;
  uint8_t host_client = 0;
  uint8_t players = 0;
  uint8_t game = 0;
  char game_id[35] = {};

  static constexpr uint32_t SIZE = 208;

  // Writes the 208 bytes (the game id cut to 34 characters, zero padded).
  void write(uint8_t* out) const;
  // Reads 208 bytes. False when a number is out of range (client numbers
  // above 15, controller clients above 16, maxima above 16, players 0 or
  // above 16, queue length outside 1..8, a first tick of 0, no terminator in
  // the game id): a record from a peer is refused whole, the fields are then
  // unspecified.
  bool read(const uint8_t* in);
};

// One log line for a datagram that is dropped ("HF_NETWORK: dropped <what>
// from a.b.c.d:port: <why>\n"). At most 20 lines a second reach the log; the
// rest are counted and the count is logged with the next line let through, so
// a flood of bad datagrams cannot flood the log. Safe on any thread.
void network_log_dropped(const char* what, const NETWORK_ADDRESS& sender, const char* why);
// Number of calls of network_log_dropped so far (logged or not), for tests.
uint32_t network_dropped_count();
