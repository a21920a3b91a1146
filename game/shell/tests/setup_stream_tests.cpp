#include <gtest/gtest.h>

#include <algorithm>

#include "game/multiplayer/lobby_packet_stream.h"
#include "game/shell/data_paths.h"
#include "game/shell/setup_stream.h"
#include "game/shell/tests/byte_form_files.h"
#include "game/util/text/stream_utils.h"
#include "game/util/sync_checksum.h"
#include "game/util/text/tests/test_bytes.h"

namespace {

std::string narrow(const UNISTRING& text) { return unistring_to_narrow(text); }

// A recorded battle with every field set to a known value.
RECORDED_SETUP sample_record() {
  RECORDED_SETUP record;
  GAME_SETUP& s = record.setup;
  s.valid = 1;
  s.data_fingerprint.data_folder = UNISTRING("data");
  s.data_fingerprint.values[0] = 0x11;
  s.data_fingerprint.values[1] = 0x22;
  s.data_fingerprint.values[2] = 0x33;
  s.data_fingerprint.values[3] = 0;
  s.version = GAME_VERSION();
  s.version.set_current();
  s.version.build_value = 0xA1B2C3D4;
  s.map_checksum = 0x01020304;
  s.files_checksum = 0x05060708;
  s.seed = 0x0BADF00D;
  s.check_mask = 174725;
  s.source_name = UNISTRING("cmd");
  s.name = UNISTRING("hill_fort");
  s.title = UNISTRING("");
  s.is_battle = 1;
  s.options.unit_scale = 1.0f;
  s.options.set_switch_word(0x0C03, 13);
  s.options.value_b = 3;
  s.playable_factions.bits = 3;
  s.other_factions.bits = 4;
  s.playable_count = 2;
  record.options = s.options;
  FACTION_SET used, human;
  used.bits = 3;
  human.bits = 1;
  GAME_SETUP_SLOT::reset_all(record.slots, used, human);
  record.slots[1].set_player_name(UNISTRING("Bo"));
  record.slots[1].set_alliance(1);
  record.slots[1].battle.army = 9;
  record.slots[1].battle.append_unit(BATTLE_SETUP_UNIT{5, 2, 1, 3});
  record.local_slot = 0;
  record.season = 2;
  record.is_replay = 1;
  record.year = -270;
  return record;
}

BYTES expected_sample() {
  BYTES b;
  b.u8(0x84);
  b.u8(7).text("data").u32(0x11).u32(0x22).u32(0x33).u32(0);
  b.u32(1024).u32(1024).u8(4).u8(1).u8(0x91).u8(0).u32(0xA1B2C3D4);
  b.u32(0x01020304).u32(0x05060708).u32(0x0BADF00D).u32(174725);
  b.text("cmd").text("hill_fort").text("");
  b.u8(1);
  b.u32(0x3F800000).u32(1).u32(3).u32(0x0C03);
  b.u32(3).u32(4).u32(2).u32(8).u32(0).u32(0);
  b.u8(0).u8(0);
  b.u32(0x3F800000).u32(1).u32(3).u32(0x0C03);
  b.u8(4);
  for (int i = 0; i < 21; ++i) {
    const bool used = i < 2;
    b.u32(1).u32(1).u8(used ? 1 : 0).u8(i == 0 ? 1 : 0).u32(i == 1 ? 1 : 0);
    // The battle set-up: version 2, army, unit count, then per unit its type
    // index, weapon, armour and experience.
    b.u8(2).u32(i == 1 ? 9 : 0).u32(i == 1 ? 1 : 0);
    if (i == 1) b.u32(3).u8(1).u8(2).u8(5);
    b.u32(used ? i : 21).u32(21).text(i == 1 ? "Bo" : "");
  }
  b.u8(0).u8(2).u8(1).u32(static_cast<uint32_t>(-270));
  b.u8(1).u8(1).u8(0).u8(0).u8(0).u8(0);
  return b;
}

TEST(RecordedSetup, GoldenBytesAndRoundTrip) {
  BYTE_FORM_FILES files;
  const RECORDED_SETUP record = sample_record();
  const std::vector<uint8_t> bytes =
      files.written([&](OUTPUT_FILE& file) { EXPECT_TRUE(record.write(file)); });
  EXPECT_EQ(bytes, expected_sample().data);

  INPUT_FILE input;
  ASSERT_TRUE(files.open(input, bytes));
  RECORDED_SETUP read;
  ASSERT_TRUE(read.read(input));
  EXPECT_EQ(read.read_ok, 1);
  EXPECT_EQ(read.finished, 0);  // still 0x84: an unfinished recording
  EXPECT_EQ(read.format_version, 4);
  EXPECT_EQ(read.setup.valid, 1);
  EXPECT_EQ(narrow(read.setup.name), "hill_fort");
  EXPECT_EQ(narrow(read.setup.descr_path), "data/world/maps/battle/hill_fort/descr_battle.txt");
  EXPECT_EQ(read.setup.seed, 0x0BADF00Du);
  EXPECT_TRUE(read.setup.version.equals(record.setup.version));
  EXPECT_EQ(read.setup.options.switch_word(), 0x0C03u);
  EXPECT_EQ(read.setup.data_fingerprint.combined, [&] {
    DATA_FINGERPRINT f = record.setup.data_fingerprint;
    uint32_t c = f.values[0];
    for (int i = 1; i < 4; ++i) c = sync_checksum_mix_int(c, static_cast<int32_t>(f.values[i]));
    return c;
  }());
  EXPECT_EQ(narrow(read.slots[1].player_name), "Bo");
  EXPECT_EQ(read.slots[1].battle.army, 9);
  ASSERT_EQ(read.slots[1].battle.unit_count, 1);
  EXPECT_EQ(read.slots[1].battle.units[0].unit_type, 3);
  EXPECT_EQ(read.slots[1].battle.units[0].experience, 5);
  EXPECT_EQ(read.slots[1].alliance, 1);
  EXPECT_EQ(read.year, -270);
  EXPECT_EQ(read.season, 2u);
  EXPECT_EQ(read.is_replay, 1u);

  std::vector<uint8_t> closed = bytes;
  closed[0] = 0x04;
  ASSERT_TRUE(files.open(input, closed));
  ASSERT_TRUE(read.read(input));
  EXPECT_EQ(read.finished, 1);
}

TEST(RecordedSetup, WritingNeedsAValidSetUp) {
  BYTE_FORM_FILES files;
  RECORDED_SETUP record = sample_record();
  record.setup.valid = 0;
  std::vector<uint8_t> bytes = files.written([&](OUTPUT_FILE& file) { EXPECT_FALSE(record.write(file)); });
  EXPECT_EQ(bytes.size(), 1u);  // only the header byte
  record = sample_record();
  record.setup.is_network_battle = 1;  // settings never filled
  bytes = files.written([&](OUTPUT_FILE& file) { EXPECT_FALSE(record.write(file)); });
  EXPECT_EQ(bytes.size(), 1u);
}

// The set-up form with a chosen sub-version, built from the current one by
// dropping what the older form lacks.
std::vector<uint8_t> older_form(uint8_t header, uint8_t setup_version, uint8_t slot_version,
                                bool local_faction, uint32_t switch_word = 0x1FFF) {
  BYTES b;
  b.u8(header);
  b.u8(setup_version).text("data").u32(0x11).u32(0x22).u32(0x33).u32(0);
  if (setup_version >= 2) b.u32(1024).u32(1024).u8(4).u8(1).u8(0x91).u8(0).u32(7);
  if (setup_version >= 3) b.u32(0x99);
  b.u32(0x55).u32(12345).u32(5);
  b.text("").text("hill_fort");
  if (setup_version >= 6) b.text("Title");
  b.u8(1);
  b.u32(0x3F800000);
  if (setup_version >= 5) b.u32(1).u32(1);
  b.u32(switch_word);
  b.u32(3).u32(4).u32(2).u32(8).u32(0).u32(0).u8(0);
  if (setup_version == 7) b.u8(1);
  if ((header & 0x7F) >= 2) b.u32(0x3F800000).u32(1).u32(1).u32(0);
  // Version 0 has no version byte: the 0 read is the first value's low byte.
  if (slot_version != 0) b.u8(slot_version);
  for (int i = 0; i < 21; ++i) {
    b.u32(slot_version == 0 ? 0x200 : 2);
    if (slot_version >= 2) b.u32(3);
    b.u8(i == 4 ? 1 : 0).u8(0).u32(0).u8(1).u32(0);
    if (slot_version >= 3) b.u32(i == 4 ? 4 : 21).u32(21);
    if (slot_version >= 4) b.text("");
  }
  b.u8(local_faction ? 9 : 4).u8(1).u8(0).u32(5);
  if ((header & 0x7F) == 4) b.u8(0).u8(1).u8(0).u8(0).u8(0).u8(1);
  return b.data;
}

TEST(RecordedSetup, OlderVersionsAndDamagedForms) {
  BYTE_FORM_FILES files;
  INPUT_FILE input;
  RECORDED_SETUP read;

  ASSERT_TRUE(files.open(input, older_form(0x04, 7, 4, false)));
  ASSERT_TRUE(read.read(input));
  EXPECT_EQ(read.setup.no_recording, 1);
  EXPECT_EQ(read.campaign_options.defeat_text_vosk_style, 1);

  // Format 2 keeps a local faction: faction 9 is in no used slot.
  ASSERT_TRUE(files.open(input, older_form(0x02, 6, 4, true)));
  ASSERT_TRUE(read.read(input));
  EXPECT_EQ(read.local_slot, 21u);
  EXPECT_EQ(read.setup.no_recording, 0);
  EXPECT_EQ(narrow(read.setup.title), "Title");
  ASSERT_TRUE(files.open(input, older_form(0x02, 6, 4, false)));
  ASSERT_TRUE(read.read(input));
  EXPECT_EQ(read.local_slot, 4u);  // faction 4 is held by slot 4

  // Sub-version 4: options of form 2 (ten switch bits, desync check cleared).
  ASSERT_TRUE(files.open(input, older_form(0x03, 4, 2, false)));
  ASSERT_TRUE(read.read(input));
  EXPECT_EQ(read.setup.title.length(), 0);
  EXPECT_EQ(read.setup.options.desync_check, 0);
  EXPECT_EQ(read.setup.options.no_campaign_battle_time_limit, 1);
  EXPECT_EQ(read.slots[4].faction, 4);  // slot version 2: the index
  EXPECT_EQ(read.slots[4].slot_value_b, 3u);

  // The older forms lack switch_14 and switch_16 (bits 11 and 10): they keep
  // their defaults, however the word's higher bits are set.
  for (uint8_t version : {3, 4}) {
    for (uint32_t word : {0x3FFu, 0u, 0x1FFFu}) {
      ASSERT_TRUE(files.open(input, older_form(0x03, version, 2, false, word)));
      RECORDED_SETUP fresh;
      ASSERT_TRUE(fresh.read(input));
      EXPECT_EQ(fresh.setup.options.switch_14, 1) << int(version) << " " << word;
      EXPECT_EQ(fresh.setup.options.switch_16, 1) << int(version) << " " << word;
      EXPECT_EQ(fresh.setup.options.morale, word != 0 ? 1 : 0) << int(version) << " " << word;
      EXPECT_EQ(fresh.setup.options.desync_check, 0) << int(version) << " " << word;
    }
  }

  // Sub-version 1 without a version record; slot version 0 is read as 1.
  ASSERT_TRUE(files.open(input, older_form(0x03, 1, 0, false)));
  read = RECORDED_SETUP();  // a record is read once, from its defaults
  ASSERT_TRUE(read.read(input));
  EXPECT_EQ(read.setup.version.build_value, 0u);
  EXPECT_EQ(read.setup.map_checksum, 0u);
  EXPECT_EQ(read.setup.options.no_campaign_battle_time_limit, 0);
  EXPECT_EQ(read.slots[4].slot_value_a, 0x200u);
  EXPECT_EQ(read.slots[4].slot_value_b, 0x200u);

  struct CASE {
    const char* what;
    std::vector<uint8_t> bytes;
  } damaged[] = {
      {"set-up sub-version 8", older_form(0x04, 8, 4, false)},
      {"slot version 5", older_form(0x04, 7, 5, false)},
      {"format 5", older_form(0x05, 7, 4, false)},
      {"format 0", older_form(0x00, 7, 4, false)},
      {"empty", {}},
  };
  for (CASE& c : damaged) {
    ASSERT_TRUE(files.open(input, c.bytes)) << c.what;
    EXPECT_FALSE(read.read(input)) << c.what;
    EXPECT_EQ(read.read_ok, 0) << c.what;
  }
  // Every cut of a good form fails without reading past it.
  const std::vector<uint8_t> good = older_form(0x04, 7, 4, false);
  for (size_t n = 0; n < good.size(); n += 7) {
    ASSERT_TRUE(files.open(input, std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(n))));
    EXPECT_FALSE(read.read(input)) << n;
  }
  // A name that would leave the map folders is refused.
  std::vector<uint8_t> climbing = older_form(0x04, 7, 4, false);
  const std::vector<uint8_t> name = BYTES().text("hill_fort").data;
  const std::vector<uint8_t> bad = BYTES().text("../../etc").data;
  auto at = std::search(climbing.begin(), climbing.end(), name.begin(), name.end());
  ASSERT_NE(at, climbing.end());
  std::copy(bad.begin(), bad.end(), at);
  ASSERT_TRUE(files.open(input, climbing));
  EXPECT_FALSE(read.read(input));
}

TEST(SetupPackets, GameSetupRoundTrip) {
  GAME_SETUP setup = sample_record().setup;
  setup.title = UNISTRING("Cup");
  LOBBY_PACKET_STREAM packet;
  ASSERT_TRUE(write_game_setup_packet(packet, setup));
  GAME_SETUP read;
  ASSERT_TRUE(read_game_setup_packet(packet, read, UNISTRING("peer")));
  EXPECT_EQ(read.valid, 1);
  EXPECT_EQ(narrow(read.name), "hill_fort");
  EXPECT_EQ(narrow(read.title), "Cup");
  EXPECT_EQ(narrow(read.source_name), "peer");
  EXPECT_EQ(read.seed, setup.seed);
  EXPECT_EQ(read.options.switch_word(), setup.options.switch_word());
  EXPECT_EQ(narrow(read.descr_path), "data/world/maps/battle/hill_fort/descr_battle.txt");

  setup.valid = 0;
  packet.reset();
  EXPECT_FALSE(write_game_setup_packet(packet, setup));

  DATA_FINGERPRINT fingerprint = setup.data_fingerprint, back;
  packet.reset();
  ASSERT_TRUE(write_data_fingerprint_packet(packet, fingerprint));
  ASSERT_TRUE(read_data_fingerprint_packet(packet, back));
  EXPECT_TRUE(back.matches(fingerprint));
}

TEST(SetupPackets, NetworkSettingsFormAndPeerPaths) {
  NETWORK_GAME_SETTINGS settings;
  settings.used = 1;
  settings.map_name = UNISTRING("hill_fort");
  settings.map_file = UNISTRING(get_data_folder());
  settings.map_file.append_text("/world/maps/custom/my_map/map.wfc");
  settings.limit = -1;
  LOBBY_PACKET_STREAM packet;
  ASSERT_TRUE(write_network_settings_packet(packet, settings));
  // The map file travels as the folder name alone.
  const std::vector<uint8_t> head =
      BYTES().text("hill_fort").text("my_map").u8(0).u8(8).u32(50000).u8(255).data;
  ASSERT_GE(packet.get_write_position(), head.size());
  EXPECT_EQ(std::vector<uint8_t>(packet.data(), packet.data() + head.size()), head);
  NETWORK_GAME_SETTINGS read;
  ASSERT_TRUE(read_network_settings_packet(packet, read));
  EXPECT_TRUE(read.map_file.equals(settings.map_file));
  EXPECT_EQ(read.limit, 255);  // -1 arrives as 255

  // Any other path would travel whole ("!"): a peer's path names nothing here.
  settings.map_file = UNISTRING("/etc/passwd");
  packet.reset();
  ASSERT_TRUE(write_network_settings_packet(packet, settings));
  EXPECT_FALSE(read_network_settings_packet(packet, read));
  settings.map_file = UNISTRING("");
  packet.reset();
  ASSERT_TRUE(write_network_settings_packet(packet, settings));
  ASSERT_TRUE(read_network_settings_packet(packet, read));
  EXPECT_EQ(read.map_file.length(), 0);

  for (const char* name : {"../secret", "a/b", "/abs", ""}) {
    settings.map_name = UNISTRING(name);
    packet.reset();
    ASSERT_TRUE(write_network_settings_packet(packet, settings));
    EXPECT_FALSE(read_network_settings_packet(packet, read)) << name;
  }
  settings.used = 0;
  packet.reset();
  EXPECT_FALSE(write_network_settings_packet(packet, settings));
}

}  // namespace
