// NETWORK_SESSION: one peer of a peer-to-peer lockstep session over UDP.
//
// Each peer (at most 16, client numbers 0-15, the host is client 0) sends one
// tick datagram per game tick carrying its commands; a tick is complete, and
// may be played, once the datagram of every active client for it arrived.
// The session owns the tick queue, the traffic thread that receives every
// datagram of its endpoint, the control messages (resend requests, pings,
// host discovery, the drop consensus), the queue that hands the rest to the
// main thread, and the handshakes by which peers host, join and leave.
//
// The library keeps one default session on the default endpoint
// (network_default_session, used by the network_* functions at the end);
// tests make more sessions, each on an endpoint of its own, to run several
// peers in one process on 127.0.0.1.
//
// Threads: the traffic thread (one pool worker) receives every datagram and
// writes the queue slots, the received and waiting flags, the statistics,
// the times, the known hosts, the probe state, the drop tables and the
// deferred queue; the main thread enqueues, completes, dispatches, runs the
// handshakes and reads the deferred queue. Everything both touch is an
// atomic (release stores, acquire loads), or is handed over by one of them
// (see tick_queue.h and net_control.h). The game's callbacks are called on the
// main thread, except slots 18, 19 and 20 (traffic thread, or the main thread
// in polling mode).
//
// Fields, in order:
//   endpoint            - sockets and streams the session speaks through
//   game_id             - <= 31 characters given at open; peers of other ids ignore us
//   broadcast_allowed   - u8 given at open: the LAN broadcast mode may be probed
//   callbacks           - the game's table, copied at open
//   first_port, last_port - u16 port range given at open (program's numbering)
//   local_client        - u32 our client number, 16 = none
//   host_client         - u32 the host's client number (game_host_number), 16 = none
//   dropping_client     - u32 client being dropped by network_drop_client, 16 = none
//   client_leaving      - u32 client in the leave handshake, 16 = none
//   max_clients         - u8 1..16; max_controllers u8 0..16; queue_length u8 1..8 ticks
//   game_number         - u8 1..255, new for each hosted session
//   current_tick        - u32 next tick to complete
//   head                - u32 tick whose outgoing datagram is being filled
//   outgoing            - the datagram of tick head being filled (main thread only)
//   pending_lag_mask    - u16 clients seen > 2 ticks ahead since the last enqueue
//   hosting, joined, removed, in_game - u8 flags; removed = our own
//                         NWM_REMOVE_CLIENT was played
//   players             - u8 players in the session
//   controllers_in_use  - u8 logical controllers in use
//   active_mask         - u16 bit c = client c takes part
//   ack_wait_mask       - u16 clients that have not acknowledged a removal yet
//   leave_countdown     - u16 ticks left for the leave handshake (host)
//   leave_started       - u32 ms when the leave countdown began (host); the
//                         host gives up on a leaver only when the ticks ran
//                         out and NETWORK_LEAVE_WAIT_MS passed since then
//   join_countdown      - u32 ticks during which other joiners are ignored (host)
//   join_in_progress_flag - u8 from a successful join until its NWM_ADD_CLIENT is played
//   client_endpoints    - 16 x (ip << 16 | port): each client's address (client_address())
//   client_serial       - 16 x u8, grows each time a new client takes the slot
//   send_directly       - 16 x u8 send our tick datagrams to that client ourselves
//   route_via_host      - 16 x u8 send requests for that client to the host too
//   expect_direct       - 16 x u8 no direct datagram from that client seen yet
//   direct_seen         - 16 x u8 one was seen (reported at the next enqueue);
//                         any_direct_seen - u8 some direct_seen is set
//   relay               - 16 x 16 u8, host: relay[x][y] forwards x's datagrams to y
//   controllers         - 16 logical controllers {client (16 free), value, physical}
//   known_hosts         - 32 hosts heard of, known_host_count, guarded by known_hosts_lock
//   probe_confirmed_mask - u16 clients that answered NWM_OK_TO_BROADCAST
//   probes_left, probe_countdown (ticks), broadcasting - u8 the broadcast probe
//   bursts_left, burst_countdown - u32 resend bursts to clients reached via the host
//   last_resend_time    - [tick % 16][client] u32 ms, answers at most every 100 ms
//   drop_want, drop_max_have - 16 x u32 the drop consensus tables
//   drop_announced      - u8 the removal of the dropping client was announced
//   last_drop_round     - u32 ms of the last consensus round
//   last_wanted_time, last_other_time - 16 x u32 ms of each client's last
//                         wanted tick datagram and last other datagram
//   last_receive_time   - u32 ms of the last datagram of any kind
//   sent_counter, received_counter - u32 datagrams sent again / received
//   traffic_thread      - the worker running the traffic loop, null in polling mode
//   quit                - u32 set to end the traffic loop
//   call_counter        - u32 passes of the traffic loop
//   log_flags           - u8 bits NETWORK_LOG_* (0 at start: only dropped datagrams
//                         and lost messages are logged)
//   session_log, traffic_log, log_context - where log lines go (network_log_line)
//   queue, statistics, deferred - tick queue, traffic statistics, deferred queue
//   host_join_stream, joiner_join_stream, host_leave_stream, client_leave_stream
//                       - the handshake streams, each made on first use
//   last_join_request   - u32 ms a joiner last sent NWM_CAN_I_JOIN
//   nat_negotiation_hook, matchmaking_reply_hook - where the matchmaking
//                         kit's datagrams go (null: ignored)
//   game_context        - the game layer's own pointer, for its callbacks
//   dropped_lines_window, dropped_lines_in_window, dropped_lines_suppressed,
//   dropped_datagrams   - the rate limit and count of "dropped" log lines
#pragma once

#include <atomic>
#include <cstdarg>
#include <cstdint>

#include "zi_dudi/network/net_address.h"
#include "zi_dudi/network/net_control.h"
#include "zi_dudi/network/net_packet.h"
#include "zi_dudi/network/net_socket.h"
#include "zi_dudi/network/tick_queue.h"
#include "zi_dudi/network/udp_stream.h"

struct NETWORK_SESSION;
struct THREAD_RECORD;

// The game's table of callbacks, 22 slots in this order; a null slot is never
// called (a missing bool slot counts as true, except may_join, which refuses).
// Every callback gets the session first.
struct NETWORK_CALLBACKS {
  void (*client_added)(NETWORK_SESSION& session, uint32_t client);  // 0
  void (*controller_added)(NETWORK_SESSION& session, uint32_t client, uint32_t logical,
                           uint32_t physical);  // 1
  void (*controller_value)(NETWORK_SESSION& session, uint32_t client, uint32_t logical, uint32_t physical,
                           uint32_t value);  // 2
  void (*controller_removed)(NETWORK_SESSION& session, uint32_t client, uint32_t logical,
                             uint32_t physical);                      // 3
  void (*client_removed)(NETWORK_SESSION& session, uint32_t client);  // 4
  // A game message: reads its own payload and leaves the read position after
  // it. A message it cannot read it marks with packet.fail(); the rest of the
  // datagram is then dropped.
  void (*game_message)(NETWORK_SESSION& session, uint8_t type, NETWORK_PACKET& packet);  // 5
  bool (*may_join)(NETWORK_SESSION& session, const NETWORK_ADDRESS& joiner);             // 6
  bool (*joiner_exchange)(NETWORK_SESSION& session, UDP_STREAM& stream);                 // 7
  bool (*host_exchange)(NETWORK_SESSION& session, UDP_STREAM& stream);                   // 8
  bool (*accept_handover)(NETWORK_SESSION& session, UDP_STREAM& stream);                 // 9
  bool (*unused_10)(NETWORK_SESSION& session, UDP_STREAM& stream);                       // 10, never called
  void (*left)(NETWORK_SESSION& session, UDP_STREAM& stream);                            // 11
  void (*leaver_confirmed)(NETWORK_SESSION& session, UDP_STREAM& stream, uint32_t client);  // 12
  void (*leaver_timed_out)(NETWORK_SESSION& session, uint32_t client);                      // 13
  uintptr_t value_14;                                                                       // 14, never read
  uintptr_t value_15;                                                                       // 15, never read
  bool (*controller_value_request)(NETWORK_SESSION& session, uint32_t logical, uint32_t value);  // 16
  uintptr_t value_17;  // 17, never read
  void (*ping_round_trip)(NETWORK_SESSION& session, const NETWORK_ADDRESS& sender,
                          uint32_t milliseconds);                                             // 18
  void (*datagram_ahead)(NETWORK_SESSION& session, uint8_t ticks);                            // 19
  void (*running_ahead)(NETWORK_SESSION& session);                                            // 20
  void (*host_added_client)(NETWORK_SESSION& session, uint32_t client, uint32_t first_tick);  // 21
};

// Where the matchmaking kit's datagrams that arrive on the session's socket go.
typedef void (*NETWORK_NAT_NEGOTIATION_HOOK)(NETWORK_SESSION& session, const uint8_t* data, uint32_t size,
                                             const NETWORK_ADDRESS& sender);
typedef void (*NETWORK_MATCHMAKING_REPLY_HOOK)(NETWORK_SESSION& session, const NETWORK_ADDRESS& sender);

// A log line (complete, with its line end) and the context given with the hook.
typedef void (*NETWORK_LOG_HOOK)(void* context, const char* text);
// The default hook: log_write.
void network_log_line(void* context, const char* text);

// Bits of the log flags.
constexpr uint8_t NETWORK_LOG_SESSION = 1 << 0;    // open, close, errors
constexpr uint8_t NETWORK_LOG_HANDSHAKE = 1 << 2;  // join, leave, add and remove
constexpr uint8_t NETWORK_LOG_TICKS = 1 << 3;      // enqueued and completed ticks
constexpr uint8_t NETWORK_LOG_RESENDS = 1 << 4;    // resend requests, failed readiness checks
constexpr uint8_t NETWORK_LOG_TRAFFIC = 1 << 5;    // every datagram (traffic hook)
constexpr uint8_t NETWORK_LOG_IGNORED = 1 << 6;    // ignored datagrams
constexpr uint8_t NETWORK_LOG_TIME = 1 << 7;       // "%d: " and the millisecond clock first

// Results of peer_to_peer_join.
enum P2P_JOIN_RESULT : uint32_t {
  P2PJR_JOINED = 0,
  P2PJR_UNKNOW_HOST = 1,  // never returned
  P2PJR_ALREADY_JOINED = 2,
  P2PJR_CONNECTION_NOT_ACCEPTED_YET = 3,
  P2PJR_CONNECTION_STILL_NOT_ACCEPTED = 4,
  P2PJR_CONNECTED_FROM_WRONG_HOST_REFUSED = 5,
  P2PJR_CONNECTED_NO_DATA_YET = 6,
  P2PJR_CONNECTED_LESS_THAT_ONE_BYTE_AVAILABLE = 7,
  P2PJR_CONNECTED_DID_NOT_INVITE_US_TO_JOIN = 8,
  P2PJR_CONNECTED_DATA_ERROR = 9,
  P2PJR_DISCONNECTING_WRONG_HOST_ADDRESS = 10,
  P2PJR_CONNECTION_LOST_BEFORE_ACCEPTANCE_SENT = 11,
  P2PJR_CONNECTION_LOST_DURING_JOIN_DATA_EXCHANGE = 12,
};

constexpr uint32_t NETWORK_KNOWN_HOSTS = 32;
// The least time the host waits for a leaving client to take its leave
// stream, milliseconds. The tick countdown alone is no measure of time: a
// host catching up after a stall, or a game that completes ticks as fast as
// they come, runs its 16 x queue-length calls in a few milliseconds, before a
// leaver that is slow to be scheduled has sent its first CONNECT.
constexpr uint32_t NETWORK_LEAVE_WAIT_MS = stream_timeout;
constexpr uint32_t NETWORK_RESEND_BURSTS = 16;  // bursts armed, and ticks between two

// One logical controller: which client holds it (16 = free), its value byte
// and the physical controller behind it.
struct NETWORK_CONTROLLER_SLOT {
  uint32_t client = NETWORK_NO_CLIENT;
  uint8_t value = 0;
  uint8_t physical = NETWORK_NO_CLIENT;
};

struct NETWORK_SESSION {
  NETWORK_ENDPOINT* endpoint;
  char game_id[NETWORK_GAME_ID_SIZE] = {};
  uint8_t broadcast_allowed = 0;
  NETWORK_CALLBACKS callbacks = {};
  uint16_t first_port = 0;
  uint16_t last_port = 0;
  std::atomic<uint32_t> local_client{NETWORK_NO_CLIENT};
  std::atomic<uint32_t> host_client{NETWORK_NO_CLIENT};
  std::atomic<uint32_t> dropping_client{NETWORK_NO_CLIENT};
  std::atomic<uint32_t> client_leaving{NETWORK_NO_CLIENT};
  std::atomic<uint8_t> max_clients{0};
  std::atomic<uint8_t> max_controllers{0};
  std::atomic<uint8_t> queue_length{0};
  std::atomic<uint8_t> game_number{0};
  std::atomic<uint32_t> current_tick{0};
  std::atomic<uint32_t> head{0};
  NETWORK_PACKET outgoing;
  std::atomic<uint16_t> pending_lag_mask{0};
  std::atomic<uint8_t> hosting{0};
  std::atomic<uint8_t> joined{0};
  std::atomic<uint8_t> removed{0};
  std::atomic<uint8_t> in_game{0};
  std::atomic<uint8_t> players{0};
  uint8_t controllers_in_use = 0;
  std::atomic<uint16_t> active_mask{0};
  std::atomic<uint16_t> ack_wait_mask{0};
  uint16_t leave_countdown = 0;
  uint32_t leave_started = 0;
  uint32_t join_countdown = 0;
  std::atomic<uint8_t> join_in_progress_flag{0};
  std::atomic<uint64_t> client_endpoints[NETWORK_MAX_CLIENTS] = {};
  uint8_t client_serial[NETWORK_MAX_CLIENTS] = {};
  std::atomic<uint8_t> send_directly[NETWORK_MAX_CLIENTS] = {};
  std::atomic<uint8_t> route_via_host[NETWORK_MAX_CLIENTS] = {};
  std::atomic<uint8_t> expect_direct[NETWORK_MAX_CLIENTS] = {};
  std::atomic<uint8_t> direct_seen[NETWORK_MAX_CLIENTS] = {};
  std::atomic<uint8_t> any_direct_seen{0};
  std::atomic<uint8_t> relay[NETWORK_MAX_CLIENTS][NETWORK_MAX_CLIENTS] = {};
  NETWORK_CONTROLLER_SLOT controllers[NETWORK_MAX_CLIENTS];
  KNOWN_HOST_ENTRY known_hosts[NETWORK_KNOWN_HOSTS];
  uint32_t known_host_count = 0;
  std::atomic<bool> known_hosts_lock{false};
  std::atomic<uint16_t> probe_confirmed_mask{0};
  std::atomic<uint8_t> probes_left{0};
  std::atomic<uint8_t> probe_countdown{0};
  std::atomic<uint8_t> broadcasting{0};
  uint32_t bursts_left = NETWORK_RESEND_BURSTS;
  uint32_t burst_countdown = NETWORK_RESEND_BURSTS;
  uint32_t last_resend_time[TICK_QUEUE_ROWS][NETWORK_MAX_CLIENTS] = {};
  std::atomic<uint32_t> drop_want[NETWORK_MAX_CLIENTS] = {};
  std::atomic<uint32_t> drop_max_have[NETWORK_MAX_CLIENTS] = {};
  uint8_t drop_announced = 0;
  uint32_t last_drop_round = 0;
  std::atomic<uint32_t> last_wanted_time[NETWORK_MAX_CLIENTS] = {};
  std::atomic<uint32_t> last_other_time[NETWORK_MAX_CLIENTS] = {};
  std::atomic<uint32_t> last_receive_time{0};
  std::atomic<uint32_t> sent_counter{0};
  std::atomic<uint32_t> received_counter{0};
  std::atomic<THREAD_RECORD*> traffic_thread{nullptr};
  std::atomic<uint32_t> quit{0};
  std::atomic<uint32_t> call_counter{0};
  std::atomic<uint8_t> log_flags{0};
  std::atomic<NETWORK_LOG_HOOK> session_log{network_log_line};
  std::atomic<NETWORK_LOG_HOOK> traffic_log{network_log_line};
  std::atomic<void*> log_context{nullptr};
  TICK_QUEUE queue;
  TICK_STATISTICS_TABLE statistics;
  DEFERRED_QUEUE deferred;
  UDP_STREAM* host_join_stream = nullptr;
  UDP_STREAM* joiner_join_stream = nullptr;
  UDP_STREAM* host_leave_stream = nullptr;
  UDP_STREAM* client_leave_stream = nullptr;
  uint32_t last_join_request = 0;
  std::atomic<NETWORK_NAT_NEGOTIATION_HOOK> nat_negotiation_hook{nullptr};
  std::atomic<NETWORK_MATCHMAKING_REPLY_HOOK> matchmaking_reply_hook{nullptr};
  void* game_context = nullptr;
  std::atomic<uint32_t> dropped_lines_window{0};
  std::atomic<uint32_t> dropped_lines_in_window{0};
  std::atomic<uint32_t> dropped_lines_suppressed{0};
  std::atomic<uint32_t> dropped_datagrams{0};

  explicit NETWORK_SESSION(NETWORK_ENDPOINT& owner);
  // Closes the session when open and frees its streams.
  ~NETWORK_SESSION();
  NETWORK_SESSION(const NETWORK_SESSION&) = delete;
  NETWORK_SESSION& operator=(const NETWORK_SESSION&) = delete;

  // --- Opening and closing (main thread).
  // Resets the session, opens the endpoint on the first free port of
  // first_port..last_port at ip (0: the machine's address) and, unless
  // no_thread, starts the traffic thread. False when the endpoint is already
  // open or cannot be opened.
  bool open_peer_to_peer(const char* id, bool broadcast, const NETWORK_CALLBACKS& table, uint16_t first,
                         uint16_t last, bool no_thread, uint32_t ip);
  // Ends all streams of the endpoint, stops the traffic thread, leaves the
  // game state and closes the endpoint.
  void close_peer_to_peer();
  bool is_open() const { return endpoint->is_open(); }

  // --- Ticks (main thread).
  // The datagram of tick head being filled; the game appends its messages.
  NETWORK_PACKET& outgoing_packet() { return outgoing; }
  // Finishes and sends the outgoing tick datagram (with up to embed_count - 1
  // earlier ones embedded) and starts the next. The tick enqueued, 0 when the
  // queue is full.
  uint32_t enqueue_tick(uint32_t embed_count);
  // True when every datagram of the current tick arrived and is valid.
  bool tick_ready();
  // Services the leave handshake, asks for what is missing and (hold 0)
  // completes the current tick when it is ready: the tick completed, else 0.
  uint32_t complete_tick(uint32_t hold);
  // 16 bytes: the waiting flags of tick (0 for a past tick, the active mask
  // as bytes for a tick more than 8 ahead).
  void expected_clients(uint8_t* result, uint32_t tick) const;
  // Sends the first size bytes of packet to every other active client in
  // mask that we send to directly. True when all sends succeeded.
  bool send_to_all(uint16_t mask, const NETWORK_PACKET& packet);
  // Copies the statistics of tick and client; false when client is above 15
  // or tick is outside current - 15 .. head + 8.
  bool tick_statistics(uint32_t tick, uint32_t client, TICK_STATISTICS* result) const;
  void packet_counters(uint32_t* sent, uint32_t* received) const;
  void reset_packet_counters();
  // Milliseconds since the client's last wanted tick datagram, or (not
  // wanted_only) since the later of that and its last other datagram.
  uint32_t time_since_client(uint32_t client, bool wanted_only) const;
  uint32_t time_since_receive() const;
  uint32_t player_count() const { return players.load(std::memory_order_acquire); }
  bool join_in_progress() const { return join_in_progress_flag.load(std::memory_order_acquire) != 0; }

  // --- Control (main thread).
  // Receives datagrams itself in polling mode, then dispatches every
  // deferred entry.
  void pump();
  // Reads the messages of a body from its read position. played: the packet
  // is a tick datagram of the queue being played (messages that belong in
  // tick datagrams are refused anywhere else). True when the body ended with
  // NWM_END.
  bool dispatch(NETWORK_PACKET& packet, const NETWORK_ADDRESS& sender, bool played = false);
  // One round of the consensus to drop a silent client; true when it is gone.
  bool drop_client(uint32_t client);
  // Forgets the session at once: no handshake.
  void abandon_session();

  // --- Session (main thread).
  // Starts hosting as client 0. False when hosting or joined, when the
  // endpoint is not open, or a limit is out of range (clients 1..16,
  // controllers 0..16, queue length 1..8).
  bool host(uint32_t clients, uint32_t controllers, uint32_t queue_ticks);
  // One step of joining the host at host_address; a P2P_JOIN_RESULT.
  uint32_t join(const NETWORK_ADDRESS& host_address);
  // One step of leaving; true once this peer is out of the session.
  bool leave_game();
  // When hosting: the known hosts are this peer alone; returns the game id's
  // length plus one, 0 when not hosting.
  uint32_t register_own_host();

  // --- Receiving (traffic thread, or pump in polling mode).
  // Tells the kinds of a received datagram apart and handles it.
  void receive_datagram(NETWORK_PACKET& packet, const NETWORK_ADDRESS& sender);
  // A tick or control datagram (over 8 bytes, last byte 0); embedded: it came
  // inside a control datagram (and was relayed with it already).
  void process_network_packet(NETWORK_PACKET& packet, const NETWORK_ADDRESS& sender, bool embedded = false);
  // The traffic thread's loop; returns when quit is set.
  void traffic_loop();

  // --- State for the game and for tests.
  NETWORK_ADDRESS client_address(uint32_t client) const;
  void set_client_address(uint32_t client, const NETWORK_ADDRESS& address);
  uint32_t local() const { return local_client.load(std::memory_order_acquire); }
  uint32_t game_host_number() const { return host_client.load(std::memory_order_acquire); }
  uint32_t current() const { return current_tick.load(std::memory_order_acquire); }
  uint32_t enqueue_head() const { return head.load(std::memory_order_acquire); }
  uint16_t active() const { return active_mask.load(std::memory_order_acquire); }
  uint8_t game() const { return game_number.load(std::memory_order_acquire); }
  bool is_hosting() const { return hosting.load(std::memory_order_acquire) != 0; }
  bool is_joined() const { return joined.load(std::memory_order_acquire) != 0; }
  bool is_removed() const { return removed.load(std::memory_order_acquire) != 0; }
  bool is_in_game() const { return in_game.load(std::memory_order_acquire) != 0; }
  uint32_t known_host_list(KNOWN_HOST_ENTRY* out, uint32_t capacity);
  const NETWORK_CONTROLLER_SLOT& controller(uint32_t logical) const { return controllers[logical & 15]; }
  uint32_t dropped_count() const { return dropped_datagrams.load(std::memory_order_acquire); }

  // --- Log.
  void set_log_flags(uint8_t flags) { log_flags.store(flags, std::memory_order_release); }
  // Both hooks at once (null: network_log_line), with their context.
  void set_log_hooks(NETWORK_LOG_HOOK session_hook, NETWORK_LOG_HOOK traffic_hook, void* context);
  // One line through the session hook, with the time first when flag 7 is set.
  void log(const char* format, ...) __attribute__((format(printf, 2, 3)));

  // --- Internal steps, public for the tests that drive them one by one.
  void traffic_log_line(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void log_if(uint8_t flag, const char* format, ...) __attribute__((format(printf, 3, 4)));
  void log_any(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void write_log_line(bool traffic, const char* format, va_list arguments) __attribute__((format(printf, 3, 0)));
  // A datagram (or the rest of one) thrown away for what it says: counted, and
  // logged with the reason (at most 20 lines a second; the rest are counted).
  void drop_datagram(const NETWORK_ADDRESS& sender, const char* what, const char* why);
  void handle_control(NETWORK_PACKET& packet, const NETWORK_ADDRESS& sender, const NETWORK_ADDRESS& effective,
                      uint32_t client);
  bool handle_control_message(uint8_t type, NETWORK_PACKET& packet, const NETWORK_ADDRESS& sender,
                              const NETWORK_ADDRESS& effective, uint32_t client);
  void defer(const NETWORK_PACKET& packet, const NETWORK_ADDRESS& sender);
  bool is_session_peer(const NETWORK_ADDRESS& address) const;
  void start_control(NETWORK_PACKET* packet) const;
  bool send_to(const NETWORK_PACKET& packet, const NETWORK_ADDRESS& address);
  bool send_request(uint32_t client, const NETWORK_PACKET& packet);
  void clear_queue_rows();
  void arm_rows(uint16_t mask);
  void publish_own(uint32_t tick);
  uint32_t highest_queued_tick(uint32_t client) const;
  bool slot_holds(uint32_t tick, uint32_t client) const;
  void stat_add_control(uint32_t tick, uint32_t column, uint32_t bytes);
  void reset_probe();
  void append_outgoing(const uint8_t* bytes, uint32_t n);
  void finish_outgoing();
  void request_missing(uint32_t client, uint32_t first, uint32_t last, bool log_hole);
  void leave_service();
  void host_join_request(NETWORK_PACKET& packet, const NETWORK_ADDRESS& sender);
  void receive_handover(const NETWORK_ADDRESS& handover_address, const NETWORK_ADDRESS& sender,
                        uint32_t client);
  void play_add_client(uint32_t client, uint8_t serial, const NETWORK_ADDRESS& address);
  void play_remove_client(uint32_t client);
  void play_ack_remove_client(uint32_t client, uint32_t from);
  void drop_every_entry();
  void forget_session_state();
  bool known_hosts_acquire();
  void known_hosts_release();
  void record_known_host(const char* name, const NETWORK_ADDRESS& address);
  UDP_STREAM& stream(UDP_STREAM** slot);
};

// The library's session on network_default_endpoint, made on first use.
NETWORK_SESSION& network_default_session();

// The session's operations on the default session.
bool network_open_peer_to_peer(const char* game_id, bool broadcast_allowed,
                               const NETWORK_CALLBACKS& callbacks, uint16_t first_port, uint16_t last_port,
                               bool no_thread, uint32_t ip);
void network_close_peer_to_peer();
NETWORK_PACKET& network_outgoing_packet();
uint32_t network_enqueue_tick(uint32_t embed_count);
bool network_tick_ready();
uint32_t network_complete_tick(uint32_t hold);
void network_expected_clients(uint8_t* result, uint32_t tick);
bool network_send_to_all(uint16_t active_mask, const NETWORK_PACKET& packet);
bool network_tick_statistics(uint32_t tick, uint32_t client, TICK_STATISTICS* result);
void network_packet_counters(uint32_t* sent, uint32_t* received);
void network_reset_packet_counters();
uint32_t network_time_since_client(uint32_t client, bool wanted_only);
uint32_t network_time_since_receive();
uint32_t network_player_count();
bool network_join_in_progress();
void network_log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void network_pump();
bool network_dispatch(NETWORK_PACKET& packet, const NETWORK_ADDRESS& sender);
bool network_drop_client(uint32_t client);
void network_abandon_session();
bool peer_to_peer_host(uint32_t max_clients, uint32_t max_controllers, uint32_t queue_length);
uint32_t peer_to_peer_join(const NETWORK_ADDRESS& host);
bool network_leave_game();
uint32_t network_register_own_host();
