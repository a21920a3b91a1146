// Tests of the datagram writers and readers, the datagram kinds and the
// join record.
#include "zi_dudi/network/net_packet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

NETWORK_PACKET packet_of(const std::vector<uint8_t>& bytes) {
  NETWORK_PACKET packet;
  packet.clear();
  if (!bytes.empty()) std::memcpy(packet.data, bytes.data(), bytes.size());
  packet.size = uint16_t(bytes.size());
  return packet;
}

TEST(NetworkPacket, InitWritesTheHeaderGoldenBytes) {
  NETWORK_PACKET packet;
  packet.init(5, 1000, 3, 2);
  const uint8_t expected[8] = {0xE8, 0x03, 0x00, 0x00, 0x00, 0x00, 0x05, 0x23};
  EXPECT_EQ(std::memcmp(packet.data, expected, 8), 0);
  EXPECT_EQ(packet.size, 8);
  EXPECT_EQ(packet.read_position, 8);
  EXPECT_EQ(packet.data[8], 0);
  EXPECT_EQ(packet.get_tick(), 1000u);
  EXPECT_EQ(packet.get_game(), 5);
  EXPECT_EQ(packet.get_client(), 3u);
  EXPECT_EQ(packet.get_lead(), 2u);

  packet.set_lag_mask(0x8001);
  packet.set_lead(15);
  packet.set_tick(0x01020304);
  const uint8_t changed[8] = {0x04, 0x03, 0x02, 0x01, 0x01, 0x80, 0x05, 0xF3};
  EXPECT_EQ(std::memcmp(packet.data, changed, 8), 0);
  packet.write_u8(7);
  packet.reset();
  EXPECT_EQ(packet.size, 8);
  EXPECT_EQ(packet.get_tick(), 0x01020304u);  // reset keeps the header
}

TEST(NetworkPacket, WritersAndReadersRoundTrip) {
  NETWORK_PACKET packet;
  packet.init(1, 0, 0, 0);
  NETWORK_ADDRESS address;
  address.set_bytes(10, 0, 0, 5, 27749);
  ASSERT_TRUE(packet.write_u8(0xAB));
  ASSERT_TRUE(packet.write_u16(0x1234));
  ASSERT_TRUE(packet.write_u32(0xDEADBEEF));
  ASSERT_TRUE(packet.write_string("Valdrec.2:"));
  ASSERT_TRUE(packet.write_string(""));
  ASSERT_TRUE(packet.write_address(address));
  ASSERT_TRUE(packet.write_host_entry("game", address));
  // Little-endian, field by field.
  const uint8_t fields[7] = {0xAB, 0x34, 0x12, 0xEF, 0xBE, 0xAD, 0xDE};
  EXPECT_EQ(std::memcmp(packet.data + 8, fields, 7), 0);

  uint8_t u8 = 0;
  uint16_t u16 = 0;
  uint32_t u32 = 0;
  char text[32];
  char empty[1];
  NETWORK_ADDRESS read_back;
  EXPECT_TRUE(packet.read_u8(&u8));
  EXPECT_TRUE(packet.read_u16(&u16));
  EXPECT_TRUE(packet.read_u32(&u32));
  EXPECT_TRUE(packet.read_string(text));
  EXPECT_TRUE(packet.read_string(empty));
  EXPECT_TRUE(packet.read_address(&read_back));
  EXPECT_EQ(u8, 0xAB);
  EXPECT_EQ(u16, 0x1234);
  EXPECT_EQ(u32, 0xDEADBEEFu);
  EXPECT_STREQ(text, "Valdrec.2:");
  EXPECT_STREQ(empty, "");
  EXPECT_TRUE(read_back.equals(address));
  EXPECT_EQ(read_back.family, NETWORK_FAMILY_INTERNET);

  ASSERT_TRUE(packet.read_u8(&u8));
  EXPECT_EQ(u8, NWM_HOST_ENTRY);
  KNOWN_HOST_ENTRY entry;
  EXPECT_TRUE(entry.read(packet));
  EXPECT_STREQ(entry.name, "game");
  EXPECT_TRUE(entry.address.equals(address));
  EXPECT_EQ(packet.bytes_left(), 0u);
  EXPECT_FALSE(packet.failed);
}

// Every reader against datagrams that end too early or say too much: the
// read fails, the destination stays in bounds and holds 0, the failure is
// sticky and reading stops.
TEST(NetworkPacket, ReadersAreBoundedByTheDatagramAndTheBuffer) {
  struct CASE {
    const char* name;
    std::vector<uint8_t> body;  // after the 8-byte header
    int reader;                 // 0 u8, 1 u16, 2 u32, 3 string into 8 bytes, 4 address, 5 embedded, 6 host entry
    uint8_t failure;
  } cases[] = {
      {"u8 at the end", {}, 0, NETWORK_PACKET_FAILURE_READ_PAST_END},
      {"u16 short", {1}, 1, NETWORK_PACKET_FAILURE_READ_PAST_END},
      {"u32 short", {1, 2, 3}, 2, NETWORK_PACKET_FAILURE_READ_PAST_END},
      {"string without terminator", {'a', 'b', 'c'}, 3, NETWORK_PACKET_FAILURE_STRING_UNENDED},
      {"string longer than buffer", {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 0}, 3,
       NETWORK_PACKET_FAILURE_STRING_TOO_LONG},
      {"address short", {1, 2, 3, 4, 5}, 4, NETWORK_PACKET_FAILURE_READ_PAST_END},
      {"embedded length past the end", {20, 0, 1, 2, 3}, 5, NETWORK_PACKET_FAILURE_BAD_LENGTH},
      {"embedded length over 512", {0x01, 0x02}, 5, NETWORK_PACKET_FAILURE_BAD_LENGTH},
      {"embedded length without a body", {8, 0, 1, 2, 3, 4, 5, 6, 7, 8}, 5,
       NETWORK_PACKET_FAILURE_BAD_LENGTH},
      {"embedded length cut", {9}, 5, NETWORK_PACKET_FAILURE_READ_PAST_END},
      {"host entry name over 32", std::vector<uint8_t>(40, 'x'), 6,
       NETWORK_PACKET_FAILURE_STRING_UNENDED},
  };
  for (const CASE& c : cases) {
    // An 8-byte zero header, then the body (sized up front: see stream_datagram in
    // udp_stream_tests.cpp for the gcc 12 -Warray-bounds misreading of insert).
    std::vector<uint8_t> bytes(8 + c.body.size(), 0);
    std::copy(c.body.begin(), c.body.end(), bytes.begin() + 8);
    NETWORK_PACKET packet = packet_of(bytes);
    packet.read_position = 8;
    bool ok = true;
    switch (c.reader) {
      case 0: {
        uint8_t v = 9;
        ok = packet.read_u8(&v);
        EXPECT_EQ(v, 0) << c.name;
        break;
      }
      case 1: {
        uint16_t v = 9;
        ok = packet.read_u16(&v);
        EXPECT_EQ(v, 0) << c.name;
        break;
      }
      case 2: {
        uint32_t v = 9;
        ok = packet.read_u32(&v);
        EXPECT_EQ(v, 0u) << c.name;
        break;
      }
      case 3: {
        char buffer[8];  // AddressSanitizer watches its bounds
        std::memset(buffer, 'z', sizeof(buffer));
        ok = packet.read_string(buffer);
        EXPECT_STREQ(buffer, "") << c.name;
        break;
      }
      case 4: {
        NETWORK_ADDRESS a;
        a.set(7, 7);
        ok = packet.read_address(&a);
        EXPECT_TRUE(a.is_none()) << c.name;
        break;
      }
      case 5: {
        NETWORK_PACKET inner;
        ok = packet.read_embedded_packet(&inner);
        EXPECT_EQ(inner.size, 0) << c.name;
        break;
      }
      case 6: {
        KNOWN_HOST_ENTRY entry;
        ok = entry.read(packet);
        EXPECT_STREQ(entry.name, "") << c.name;
        break;
      }
    }
    EXPECT_FALSE(ok) << c.name;
    EXPECT_TRUE(packet.failed) << c.name;
    EXPECT_EQ(packet.failure, c.failure) << c.name;
    EXPECT_STRNE(packet.failure_text(), "") << c.name;
    EXPECT_EQ(packet.read_position, packet.size) << c.name;
    // Sticky: even a read that would fit now fails.
    uint8_t later = 1;
    packet.read_position = 8;
    EXPECT_FALSE(packet.read_u8(&later)) << c.name;
    EXPECT_EQ(packet.failure, c.failure) << c.name;  // the first reason is kept
  }
}

TEST(NetworkPacket, WritersNeverPass512Bytes) {
  NETWORK_PACKET packet;
  packet.init(1, 1, 1, 0);
  std::vector<uint8_t> block(NETWORK_PACKET_CAPACITY - 8 - 2, 0x11);
  ASSERT_TRUE(packet.write_bytes(block.data(), uint32_t(block.size())));
  EXPECT_TRUE(packet.write_u8(1));
  EXPECT_FALSE(packet.write_u16(2));  // one byte left
  EXPECT_EQ(packet.size, NETWORK_PACKET_CAPACITY - 1);
  EXPECT_TRUE(packet.failed);
  EXPECT_EQ(packet.failure, NETWORK_PACKET_FAILURE_WRITE_PAST_END);
  EXPECT_FALSE(packet.write_host_entry("x", NETWORK_ADDRESS()));
  EXPECT_EQ(packet.size, NETWORK_PACKET_CAPACITY - 1);  // a message is all or nothing
  EXPECT_TRUE(packet.write_u8(0));
  EXPECT_EQ(packet.size, NETWORK_PACKET_CAPACITY);

  std::string long_text(600, 'y');
  NETWORK_PACKET other;
  other.init(1, 0, 0, 0);
  EXPECT_FALSE(other.write_string(long_text.c_str()));
  EXPECT_EQ(other.size, 8);
}

TEST(NetworkPacket, EmbeddedDatagramRoundTrip) {
  NETWORK_PACKET inner;
  inner.init(9, 77, 4, 1);
  inner.write_u8(NWM_PING);
  inner.write_u32(1234);
  inner.write_u8(NWM_END);
  NETWORK_PACKET outer;
  outer.init(9, 0, 4, 0);
  ASSERT_TRUE(outer.write_embedded_packet(inner));
  outer.write_u8(NWM_END);

  uint8_t type = 0;
  ASSERT_TRUE(outer.read_u8(&type));
  EXPECT_EQ(type, NWM_EMBEDED_PACKET);
  NETWORK_PACKET copy;
  ASSERT_TRUE(outer.read_embedded_packet(&copy));
  EXPECT_EQ(copy.size, inner.size);
  EXPECT_EQ(copy.read_position, 8);
  EXPECT_EQ(std::memcmp(copy.data, inner.data, inner.size), 0);
  EXPECT_EQ(copy.get_tick(), 77u);
  ASSERT_TRUE(outer.read_u8(&type));
  EXPECT_EQ(type, NWM_END);
}

TEST(NetworkPacket, DatagramKindsByTheirFirstBytes) {
  struct CASE {
    const char* name;
    std::vector<uint8_t> bytes;
    NETWORK_DATAGRAM_KIND kind;
  } cases[] = {
      {"nat negotiation", {0xFD, 0xFC, 0x1E, 0x66, 0x6A, 0xB2, 1}, NETWORK_DATAGRAM_NAT_NEGOTIATION},
      {"matchmaking", {0xFD, 0xFC, 0x1E, 0x66, 0x4E, 0x4E}, NETWORK_DATAGRAM_MATCHMAKING},
      {"other matchmaking", {0xFD, 0xFC, 0x1E, 0x66, 0x00, 0x00}, NETWORK_DATAGRAM_IGNORED},
      {"matchmaking prefix alone", {0xFD, 0xFC, 0x1E, 0x66}, NETWORK_DATAGRAM_IGNORED},
      {"stream header", {0, 0, 0, 130, 1, 0, 2, 0}, NETWORK_DATAGRAM_STREAM},
      {"stream too short", {0, 0, 0, 130, 1, 0, 2}, NETWORK_DATAGRAM_IGNORED},
      {"control, header and end", {0, 0, 0, 0, 0, 0, 1, 0, 0}, NETWORK_DATAGRAM_TICK},
      {"tick kind of exactly 8 bytes", {1, 0, 0, 0, 0, 0, 1, 0}, NETWORK_DATAGRAM_IGNORED},
      {"tick without final 0", {1, 0, 0, 0, 0, 0, 1, 0, 23}, NETWORK_DATAGRAM_IGNORED},
      {"empty", {}, NETWORK_DATAGRAM_IGNORED},
  };
  for (const CASE& c : cases) {
    EXPECT_EQ(network_datagram_kind(packet_of(c.bytes)), c.kind) << c.name;
  }
}

NETWORK_JOIN_RECORD sample_record() {
  NETWORK_JOIN_RECORD record;
  record.first_tick = 501;
  for (uint32_t c = 0; c < 16; ++c) {
    record.client_ip[c] = 0x0100007F + c;
    record.client_port[c] = uint16_t(27749 + c);
    record.client_serial[c] = uint8_t(c * 3);
    record.controller_client[c] = 16;
    record.controller_value[c] = uint8_t(c);
    record.controller_physical[c] = uint8_t(16 - c);
  }
  record.active_mask = 0x000B;
  record.max_clients = 16;
  record.max_controllers = 4;
  record.queue_length = 4;
  record.joiner_client = 2;
  record.host_client = 0;
  record.players = 3;
  record.game = 200;
  std::strcpy(record.game_id, "Valdrec.2:");
  return record;
}

TEST(NetworkJoinRecord, RoundTripAndLayout) {
  NETWORK_JOIN_RECORD record = sample_record();
  uint8_t bytes[NETWORK_JOIN_RECORD::SIZE];
  std::memset(bytes, 0xEE, sizeof(bytes));
  record.write(bytes);
  // A few fields at their offsets.
  EXPECT_EQ(bytes[0], 501 & 0xFF);
  EXPECT_EQ(bytes[1], 501 >> 8);
  EXPECT_EQ(bytes[4], 0x7F);
  EXPECT_EQ(bytes[68], 27749 & 0xFF);
  EXPECT_EQ(bytes[101], 3);
  EXPECT_EQ(bytes[116], 0x0B);
  EXPECT_EQ(bytes[120], 4);
  EXPECT_EQ(bytes[169], 2);
  EXPECT_EQ(bytes[172], 200);
  EXPECT_EQ(std::memcmp(bytes + 173, "Valdrec.2:", 11), 0);
  EXPECT_EQ(bytes[207], 0);

  NETWORK_JOIN_RECORD back;
  ASSERT_TRUE(back.read(bytes));
  EXPECT_EQ(back.first_tick, 501u);
  EXPECT_EQ(back.client_port[15], 27764);
  EXPECT_EQ(back.active_mask, 0x000B);
  EXPECT_EQ(back.players, 3);
  EXPECT_STREQ(back.game_id, "Valdrec.2:");
  EXPECT_EQ(std::memcmp(back.controller_physical, record.controller_physical, 16), 0);
}

TEST(NetworkJoinRecord, NumbersOutOfRangeAreRefused) {
  struct CASE {
    const char* name;
    uint32_t offset;
    uint8_t value;
  } cases[] = {
      {"joiner 16", 169, 16},        {"host 16", 170, 16},         {"queue 0", 120, 0},
      {"queue 9", 120, 9},           {"max clients 17", 118, 17},  {"max clients 0", 118, 0},
      {"controllers 17", 119, 17},   {"players 0", 171, 0},        {"players 17", 171, 17},
      {"controller client 17", 121 + 5, 17},
      {"first tick 0", 0, 0},
  };
  for (const CASE& c : cases) {
    NETWORK_JOIN_RECORD record = sample_record();
    uint8_t bytes[NETWORK_JOIN_RECORD::SIZE];
    record.write(bytes);
    bytes[c.offset] = c.value;
    if (c.offset == 0) bytes[1] = bytes[2] = bytes[3] = 0;
    NETWORK_JOIN_RECORD back;
    EXPECT_FALSE(back.read(bytes)) << c.name;
  }
  NETWORK_JOIN_RECORD record = sample_record();
  uint8_t bytes[NETWORK_JOIN_RECORD::SIZE];
  record.write(bytes);
  std::memset(bytes + 173, 'x', 35);  // game id without terminator
  NETWORK_JOIN_RECORD back;
  EXPECT_FALSE(back.read(bytes));
  EXPECT_EQ(back.game_id[34], 0);
}

TEST(NetworkLog, DroppedDatagramsSayWhyAndAreRateLimited) {
  NETWORK_ADDRESS sender;
  sender.set_bytes(127, 0, 0, 1, 4000);
  uint32_t before = network_dropped_count();
  testing::internal::CaptureStderr();
  network_log_dropped("tick datagram", sender, "a string is longer than its buffer");
  std::string text = testing::internal::GetCapturedStderr();
  EXPECT_NE(text.find("HF_NETWORK: dropped tick datagram from 127.0.0.1:4000: a string is "
                      "longer than its buffer"),
            std::string::npos)
      << text;
  testing::internal::CaptureStderr();
  for (int i = 0; i < 1000; ++i) network_log_dropped("x", sender, "flood");
  text = testing::internal::GetCapturedStderr();
  size_t lines = 0;
  for (char ch : text) lines += ch == '\n';
  EXPECT_LE(lines, 45u);  // at most 20 a second, whatever the flood
  EXPECT_EQ(network_dropped_count() - before, 1001u);
}

}  // namespace
