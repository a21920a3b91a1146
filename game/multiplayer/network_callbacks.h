// The multiplayer layer's side of the peer-to-peer transport, as a test game
// layer until the multiplayer subsystem is built: it fills the transport's
// callback table, records the clients added and removed, exchanges a few
// values over the join stream, carries one game message per tick and accepts
// every joiner. The matchmaking kit's datagrams are handed over and dropped.
//
// NETWORK_TEST_GAME: the game state of one peer (one per session; the
// session's game_context points at it).
//   player_mask          - u16 bit c: client c counts as a player of the game
//   added                - client numbers in the order the transport added them
//   removed              - client numbers in the order they were removed
//   removed_at           - for each of them, the tick being played then
//   messages             - the in-band game messages played, in play order
//   out_of_band          - game messages that came in control datagrams
//   join_values          - the values this peer sends over the join stream
//                          (joiner: 2 values, host: 3)
//   join_values_received - what the other side sent (the last join only)
//   leavers_confirmed    - clients whose leave handshake completed (host)
//   leavers_timed_out    - clients whose leave handshake timed out (host)
//   left                 - this peer's leave handshake completed
//
// Game message of the test layer: type NETWORK_GAME_VALUE (153), then a u32
// value; anything else it cannot read and marks the packet failed.
#pragma once

#include <cstdint>
#include <vector>

#include "zi_dudi/network/net_session.h"

constexpr uint8_t NETWORK_GAME_VALUE = 153;
// The game's UDP port (program's numbering; 25964 on the wire).
constexpr uint16_t NETWORK_GAME_PORT = 27749;
// Number after the product title in the game id.
constexpr int32_t NETWORK_GAME_ID_NUMBER = 2;

struct NETWORK_GAME_MESSAGE {
  uint32_t tick;    // tick that carried it
  uint32_t client;  // client whose datagram carried it
  uint32_t value;   // its payload
  bool operator==(const NETWORK_GAME_MESSAGE&) const = default;
};

struct NETWORK_TEST_GAME {
  uint16_t player_mask = 0;
  std::vector<uint32_t> added;
  std::vector<uint32_t> removed;
  std::vector<uint32_t> removed_at;
  std::vector<NETWORK_GAME_MESSAGE> messages;
  uint32_t out_of_band = 0;
  uint16_t join_values[3] = {};
  std::vector<uint16_t> join_values_received;
  std::vector<uint32_t> leavers_confirmed;
  std::vector<uint32_t> leavers_timed_out;
  bool left = false;
};

// The callbacks (slot numbers of NETWORK_CALLBACKS in brackets).
void network_client_added(NETWORK_SESSION& session, uint32_t client);                          // 0
void network_client_removed(NETWORK_SESSION& session, uint32_t client);                        // 4
void network_game_message(NETWORK_SESSION& session, uint8_t type, NETWORK_PACKET& packet);     // 5
bool network_may_join(NETWORK_SESSION& session, const NETWORK_ADDRESS& joiner);                // 6
bool network_joiner_exchange(NETWORK_SESSION& session, UDP_STREAM& stream);                    // 7
bool network_host_exchange(NETWORK_SESSION& session, UDP_STREAM& stream);                      // 8
void network_leaver_confirmed(NETWORK_SESSION& session, UDP_STREAM& stream, uint32_t client);  // 12
void network_leaver_timed_out(NETWORK_SESSION& session, uint32_t client);                      // 13
// The matchmaking kit's datagrams (bytes FD FC 1E 66 6A B2, and FD FC 1E 66 4E 4E).
void network_nat_negotiation_datagram(NETWORK_SESSION& session, const uint8_t* data, uint32_t size,
                                      const NETWORK_ADDRESS& sender);
void network_matchmaking_reply_datagram(NETWORK_SESSION& session, const NETWORK_ADDRESS& sender);

// Fills the 22 slots as the multiplayer layer registers them: the functions
// above, true for 9 and 10, empty operations for 1, 2, 3, 11, 18 to 21, no
// function in 16 and 0 in 14, 15 and 17.
void network_callbacks_fill(NETWORK_CALLBACKS* table);

// Opens the transport for the game: the game id "<title cut to 27>.2:",
// the callbacks, the matchmaking hand-offs and game as the session's game
// context; logs "Opened networking with %s, %s\n". The game keeps its player
// mask; the rest of its records start empty.
bool network_game_open(NETWORK_SESSION& session, NETWORK_TEST_GAME& game, const char* product_title,
                       bool broadcast, bool multithreading, uint16_t first_port, uint16_t last_port,
                       uint32_t ip);

// Appends one game message with value to the session's outgoing tick
// datagram; false when it did not fit.
bool network_game_write_value(NETWORK_SESSION& session, uint32_t value);

// The game of a session opened by network_game_open (null otherwise).
NETWORK_TEST_GAME* network_test_game(NETWORK_SESSION& session);
