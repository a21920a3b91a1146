// The test game layer's callbacks of the peer-to-peer transport.
#include "game/multiplayer/network_callbacks.h"

#include <cstdio>

#include "zi_dudi/core/core_log.h"

namespace {

// The game that network_game_open registered with the session, or null.
NETWORK_TEST_GAME* game_of(NETWORK_SESSION& session) {
  return static_cast<NETWORK_TEST_GAME*>(session.game_context);
}

void no_client_operation(NETWORK_SESSION&, uint32_t, uint32_t, uint32_t) {}
void no_value_operation(NETWORK_SESSION&, uint32_t, uint32_t, uint32_t, uint32_t) {}
bool answer_true(NETWORK_SESSION&, UDP_STREAM&) { return true; }
void no_stream_operation(NETWORK_SESSION&, UDP_STREAM&) {}
void no_ping_operation(NETWORK_SESSION&, const NETWORK_ADDRESS&, uint32_t) {}
void no_ahead_operation(NETWORK_SESSION&, uint8_t) {}
void no_operation(NETWORK_SESSION&) {}
void no_added_operation(NETWORK_SESSION&, uint32_t, uint32_t) {}

// A leaver is taken out of the game here only when it and player 0 were the
// last two players.
void remove_last_leaver(NETWORK_SESSION& session, uint32_t client) {
  NETWORK_TEST_GAME* game = game_of(session);
  if (!game || client >= NETWORK_MAX_CLIENTS) return;
  const uint16_t bit = uint16_t(1u << client);
  if ((game->player_mask & bit) && (game->player_mask & ~bit) == 1) {
    network_client_removed(session, client);
  }
}

}  // namespace

NETWORK_TEST_GAME* network_test_game(NETWORK_SESSION& session) { return game_of(session); }

void network_client_added(NETWORK_SESSION& session, uint32_t client) {
  NETWORK_TEST_GAME* game = game_of(session);
  if (!game || client >= NETWORK_MAX_CLIENTS) return;
  game->player_mask = uint16_t(game->player_mask | 1u << client);
  game->added.push_back(client);
}

void network_client_removed(NETWORK_SESSION& session, uint32_t client) {
  NETWORK_TEST_GAME* game = game_of(session);
  if (!game || client >= NETWORK_MAX_CLIENTS) return;
  game->player_mask = uint16_t(game->player_mask & ~(1u << client));
  game->removed.push_back(client);
  game->removed_at.push_back(session.current());
}

void network_game_message(NETWORK_SESSION& session, uint8_t type, NETWORK_PACKET& packet) {
  NETWORK_TEST_GAME* game = game_of(session);
  if (type != NETWORK_GAME_VALUE) {
    packet.fail(NETWORK_PACKET_FAILURE_BAD_LENGTH);
    return;
  }
  uint32_t value = 0;
  if (!packet.read_u32(&value) || !game) return;
  const uint32_t tick = packet.get_tick();
  if (tick > 0) {
    game->messages.push_back({tick, packet.get_client(), value});
  } else {
    ++game->out_of_band;
  }
}

bool network_may_join(NETWORK_SESSION& session, const NETWORK_ADDRESS& joiner) {
  (void)session;
  (void)joiner;
  return true;
}

bool network_joiner_exchange(NETWORK_SESSION& session, UDP_STREAM& stream) {
  NETWORK_TEST_GAME* game = game_of(session);
  if (!game) return true;
  stream.clear_error();
  stream << game->join_values[0] << game->join_values[1];
  uint16_t first = 0, second = 0, third = 0;
  stream >> first >> second >> third;
  if (stream.has_error()) return false;
  game->join_values_received = {first, second, third};
  return true;
}

bool network_host_exchange(NETWORK_SESSION& session, UDP_STREAM& stream) {
  NETWORK_TEST_GAME* game = game_of(session);
  if (!game) return true;
  stream.clear_error();
  uint16_t first = 0, second = 0;
  stream >> first >> second;
  if (stream.has_error()) return false;
  stream << game->join_values[0] << game->join_values[1] << game->join_values[2];
  if (stream.has_error()) return false;
  game->join_values_received = {first, second};
  return true;
}

void network_leaver_confirmed(NETWORK_SESSION& session, UDP_STREAM& stream, uint32_t client) {
  (void)stream;
  if (NETWORK_TEST_GAME* game = game_of(session)) game->leavers_confirmed.push_back(client);
  remove_last_leaver(session, client);
}

void network_leaver_timed_out(NETWORK_SESSION& session, uint32_t client) {
  if (NETWORK_TEST_GAME* game = game_of(session)) game->leavers_timed_out.push_back(client);
  remove_last_leaver(session, client);
}

void network_nat_negotiation_datagram(NETWORK_SESSION& session, const uint8_t* data, uint32_t size,
                                      const NETWORK_ADDRESS& sender) {
  // The online-service kit is not part of this build: nothing takes them.
  (void)session;
  (void)data;
  (void)size;
  (void)sender;
}

void network_matchmaking_reply_datagram(NETWORK_SESSION& session, const NETWORK_ADDRESS& sender) {
  (void)session;
  (void)sender;
}

void network_callbacks_fill(NETWORK_CALLBACKS* table) {
  *table = NETWORK_CALLBACKS{};
  table->client_added = network_client_added;
  table->controller_added = no_client_operation;
  table->controller_value = no_value_operation;
  table->controller_removed = no_client_operation;
  table->client_removed = network_client_removed;
  table->game_message = network_game_message;
  table->may_join = network_may_join;
  table->joiner_exchange = network_joiner_exchange;
  table->host_exchange = network_host_exchange;
  table->accept_handover = answer_true;
  table->unused_10 = answer_true;
  table->left = no_stream_operation;
  table->leaver_confirmed = network_leaver_confirmed;
  table->leaver_timed_out = network_leaver_timed_out;
  table->value_14 = 0;
  table->value_15 = 0;
  table->controller_value_request = nullptr;
  table->value_17 = 0;
  table->ping_round_trip = no_ping_operation;
  table->datagram_ahead = no_ahead_operation;
  table->running_ahead = no_operation;
  table->host_added_client = no_added_operation;
}

bool network_game_open(NETWORK_SESSION& session, NETWORK_TEST_GAME& game, const char* product_title,
                       bool broadcast, bool multithreading, uint16_t first_port, uint16_t last_port,
                       uint32_t ip) {
  game.added.clear();
  game.removed.clear();
  game.removed_at.clear();
  game.messages.clear();
  game.out_of_band = 0;
  game.join_values_received.clear();
  game.leavers_confirmed.clear();
  game.leavers_timed_out.clear();
  game.left = false;
  char id[NETWORK_GAME_ID_SIZE];
  std::snprintf(id, sizeof(id), "%.27s.%d:", product_title ? product_title : "", NETWORK_GAME_ID_NUMBER);
  NETWORK_CALLBACKS table;
  network_callbacks_fill(&table);
  session.game_context = &game;
  session.nat_negotiation_hook.store(network_nat_negotiation_datagram, std::memory_order_release);
  session.matchmaking_reply_hook.store(network_matchmaking_reply_datagram, std::memory_order_release);
  const bool opened =
      session.open_peer_to_peer(id, broadcast, table, first_port, last_port, !multithreading, ip);
  if (opened) {
    log_write("Opened networking with %s, %s\n", broadcast ? "broadcast enabled" : "broadcast disabled",
              multithreading ? "multithreading enabled" : "multithreading disabled");
  }
  return opened;
}

bool network_game_write_value(NETWORK_SESSION& session, uint32_t value) {
  NETWORK_PACKET& packet = session.outgoing_packet();
  // Room for the message and the transport's final NWM_END.
  if (uint32_t(packet.size) + 5 >= NETWORK_PACKET_CAPACITY) return false;
  return packet.write_u8(NETWORK_GAME_VALUE) && packet.write_u32(value);
}
