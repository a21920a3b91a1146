// The test game layer in the transport's callback table.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "game/multiplayer/network_callbacks.h"

namespace {

void quiet(void*, const char*) {}

struct OPENED {
  NETWORK_ENDPOINT endpoint;
  NETWORK_SESSION session{endpoint};
  NETWORK_TEST_GAME game;
  ~OPENED() { session.close_peer_to_peer(); }
};

}  // namespace

TEST(NetworkCallbacks, TableHoldsTheGamesSlotsAndEmptyOnes) {
  NETWORK_CALLBACKS table;
  std::memset(static_cast<void*>(&table), 0xAB, sizeof(table));
  network_callbacks_fill(&table);
  EXPECT_EQ(table.client_added, network_client_added);
  EXPECT_EQ(table.client_removed, network_client_removed);
  EXPECT_EQ(table.game_message, network_game_message);
  EXPECT_EQ(table.may_join, network_may_join);
  EXPECT_EQ(table.joiner_exchange, network_joiner_exchange);
  EXPECT_EQ(table.host_exchange, network_host_exchange);
  EXPECT_EQ(table.leaver_confirmed, network_leaver_confirmed);
  EXPECT_EQ(table.leaver_timed_out, network_leaver_timed_out);
  EXPECT_EQ(table.controller_value_request, nullptr);
  EXPECT_EQ(table.value_14, 0u);
  EXPECT_EQ(table.value_15, 0u);
  EXPECT_EQ(table.value_17, 0u);
  // The empty operations exist and do nothing; 9 and 10 answer true.
  ASSERT_TRUE(table.controller_added && table.controller_value && table.controller_removed && table.left &&
              table.ping_round_trip && table.datagram_ahead && table.running_ahead &&
              table.host_added_client);
  NETWORK_ENDPOINT endpoint;
  NETWORK_SESSION session(endpoint);
  UDP_STREAM stream(endpoint);
  EXPECT_TRUE(table.accept_handover(session, stream));
  EXPECT_TRUE(table.unused_10(session, stream));
  EXPECT_TRUE(table.may_join(session, NETWORK_ADDRESS()));
}

TEST(NetworkCallbacks, OpeningNamesTheGameAndRegistersTheLayer) {
  auto opened = std::make_unique<OPENED>();
  opened->session.set_log_hooks(quiet, quiet, nullptr);
  ASSERT_TRUE(network_game_open(opened->session, opened->game,
                                "A product title longer than twenty-seven characters", false, false, 0, 0,
                                NETWORK_IP_LOOPBACK));
  EXPECT_STREQ(opened->session.game_id, "A product title longer than.2:");
  EXPECT_EQ(network_test_game(opened->session), &opened->game);
  EXPECT_EQ(opened->session.callbacks.client_added, network_client_added);
  EXPECT_EQ(opened->session.nat_negotiation_hook.load(), network_nat_negotiation_datagram);
  EXPECT_EQ(opened->session.traffic_thread.load(), nullptr) << "multithreading off";
}

TEST(NetworkCallbacks, GameMessagesGoInBandWithTicksAndOutOfBandWithout) {
  NETWORK_ENDPOINT endpoint;
  NETWORK_SESSION session(endpoint);
  NETWORK_TEST_GAME game;
  session.game_context = &game;
  struct CASE {
    uint32_t tick;
    uint8_t type;
    uint32_t payload_bytes;
    bool failed;
  };
  const CASE cases[] = {{12, NETWORK_GAME_VALUE, 4, false},
                        {0, NETWORK_GAME_VALUE, 4, false},
                        {12, NETWORK_GAME_VALUE, 3, true},
                        {12, 200, 4, true}};
  for (const CASE& c : cases) {
    NETWORK_PACKET packet;
    packet.init(3, c.tick, 5, 0);
    const uint8_t payload[4] = {0x78, 0x56, 0x34, 0x12};
    packet.write_bytes(payload, c.payload_bytes);
    packet.read_position = NETWORK_HEADER_SIZE;
    network_game_message(session, c.type, packet);
    EXPECT_EQ(packet.failed != 0, c.failed) << c.tick << " " << int(c.type);
  }
  ASSERT_EQ(game.messages.size(), 1u);
  EXPECT_EQ(game.messages[0], (NETWORK_GAME_MESSAGE{12, 5, 0x12345678}));
  EXPECT_EQ(game.out_of_band, 1u);
}

TEST(NetworkCallbacks, LeaverIsRemovedOnlyWhenItAndPlayerZeroWereTheLastTwo) {
  NETWORK_ENDPOINT endpoint;
  NETWORK_SESSION session(endpoint);
  NETWORK_TEST_GAME game;
  session.game_context = &game;
  UDP_STREAM stream(endpoint);
  game.player_mask = 0x0007;  // players 0, 1 and 2
  network_leaver_confirmed(session, stream, 2);
  EXPECT_EQ(game.player_mask, 0x0007);
  EXPECT_TRUE(game.removed.empty());
  game.player_mask = 0x0005;  // players 0 and 2
  network_leaver_timed_out(session, 2);
  EXPECT_EQ(game.player_mask, 0x0001);
  EXPECT_EQ(game.removed, (std::vector<uint32_t>{2}));
  network_leaver_timed_out(session, 4);  // not a player
  EXPECT_EQ(game.removed.size(), 1u);
  EXPECT_EQ(game.leavers_confirmed, (std::vector<uint32_t>{2}));
  EXPECT_EQ(game.leavers_timed_out, (std::vector<uint32_t>{2, 4}));
}
