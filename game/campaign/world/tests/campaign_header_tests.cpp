#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/campaign/world/campaign_header.h"
#include "game/db/campaign/culture_db.h"
#include "game/db/campaign/faction_db.h"
#include "game/front_end/shared_text.h"
#include "game/front_end/front_end_flags_stand_in.h"
#include "game/multiplayer/network_manager_stand_in.h"
#include "game/shell/game_setup.h"
#include "game/shell/tests/shell_test_folder.h"
#include "game/util/sync_checksum.h"
#include "zi_dudi/core/unistring.h"

namespace {

// Factions a, b, c, d and slave (index 4).
class CampaignHeader : public ::testing::Test {
 protected:
  void SetUp() override {
    static const char* const ids[] = {"a_house", "b_house", "c_house", "d_house", "slave"};
    faction_db().set_faction_ids(ids, 5);
    front_end_flags_reset();
  }
  void TearDown() override {
    faction_db().unload();
    front_end_flags_reset();
    get_network_manager()->script_switch = false;
  }

  bool read(const std::string& text, CAMPAIGN_HEADER& header) {
    return read_campaign_header(UNISTRING(folder.write_text("map/descr_strat.txt", text).c_str()), header);
  }
  void unlock(uint32_t bits) {
    folder.write("map/unlocked.txt", {static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8),
                                      static_cast<uint8_t>(bits >> 16), static_cast<uint8_t>(bits >> 24)});
  }

  SHELL_TEST_FOLDER folder;
};

const std::string LISTS =
    "playable\n a_house\n\tB_HOUSE\nend\nunlockable\n c_house\nend\nnonplayable\n d_house\nend\n";

TEST_F(CampaignHeader, ListsUnlockingAndScript) {
  struct ROW {
    const char* what;
    std::string text;
    uint32_t unlocked;  // bits of "unlocked.txt"; 0xFFFFFFFF: no file
    int32_t game_kind;
    bool script_switch;
    bool result;
    uint32_t playable, all;
    uint8_t map_type, has_script;
  };
  const uint32_t none = 0xFFFFFFFFu;
  const ROW rows[] = {
      {"no unlocked file", "campaign\n" + LISTS + "script\nscripts/campaign.txt\n", none, 0, false, true, 0x3, 0x1B, 0,
       1},
      {"c unlocked", "campaign\n" + LISTS, 0x4 | 0x100, 0, false, true, 0x7, 0x1F, 0, 0},
      {"file without c", "campaign\n" + LISTS, 0x1, 0, false, true, 0x3, 0x1B, 0, 0},
      {"game kind 1 unlocks all", "campaign\n" + LISTS, none, 1, false, true, 0x7, 0x1F, 0, 0},
      {"no unlockable list", "battle\nplayable\na_house\nend\nnonplayable\nend\n; x\nscript_x\n", none, 0, false,
       true, 0x1, 0x11, 1, 1},
      {"script switch set", "campaign\n" + LISTS + "script\n", none, 0, true, true, 0x3, 0x1B, 0, 0},
      {"slave playable", "campaign\nplayable\nslave\nend\nnonplayable\nend\n", none, 0, false, true, 0x10, 0x10, 0,
       0},
      {"options then lists", "campaign\noptions vosk unknown_word\n" + LISTS, none, 0, false, true, 0x3, 0x1B, 0, 0},
      {"list not ended", "campaign\nplayable\na_house\nfin\nnonplayable\nend\n", none, 0, false, false, 0, 0, 0, 0},
      {"no playable list", "campaign\nnonplayable\nend\n", none, 0, false, false, 0, 0, 0, 0},
      {"no nonplayable list", "campaign\nplayable\na_house\nend\nscript\n", none, 0, false, false, 0, 0, 0, 0},
      {"unlockable not ended", "campaign\nplayable\nend\nunlockable\nc_house\n", none, 0, false, false, 0, 0, 0, 0},
      {"neither map type", "campaigns\n" + LISTS, none, 0, false, false, 0, 0, 0, 0},
      {"empty file", "", none, 0, false, false, 0, 0, 0, 0},
  };
  for (const ROW& row : rows) {
    SCOPED_TRACE(row.what);
    std::filesystem::remove(folder.path + "/map/unlocked.txt");
    if (row.unlocked != none) unlock(row.unlocked);
    front_end_flags.campaign_mode = row.game_kind;
    get_network_manager()->script_switch = row.script_switch;
    CAMPAIGN_HEADER header;
    ASSERT_EQ(read(row.text, header), row.result);
    if (!row.result) continue;
    EXPECT_EQ(header.playable_factions.bits, row.playable);
    EXPECT_EQ(header.all_factions.bits, row.all);
    EXPECT_EQ(header.map_type, row.map_type);
    EXPECT_EQ(header.has_script, row.has_script);
  }
  CAMPAIGN_HEADER header;
  ASSERT_TRUE(read("campaign\noptions vosk\n" + LISTS, header));
  EXPECT_EQ(header.features.defeat_movie_vosk_style, 1);
  EXPECT_FALSE(read_campaign_header(UNISTRING("map/missing.txt"), header));
}

TEST_F(CampaignHeader, ChecksumFoldsBigEndianWordsAndAShortLastGroup) {
  // Lengths 0 to 3 modulo 4 over the same header.
  for (const std::string tail : {"", "\n", "\n\n", "\n\n\n"}) {
    const std::string text = "campaign\n" + LISTS + tail;
    SCOPED_TRACE(text.size());
    uint32_t expected = 0;
    size_t at = 0;
    for (; at + 4 <= text.size(); at += 4) {
      const uint32_t word = static_cast<uint32_t>(static_cast<uint8_t>(text[at])) << 24 |
                            static_cast<uint32_t>(static_cast<uint8_t>(text[at + 1])) << 16 |
                            static_cast<uint32_t>(static_cast<uint8_t>(text[at + 2])) << 8 |
                            static_cast<uint8_t>(text[at + 3]);
      expected = sync_checksum_mix_int(expected, static_cast<int32_t>(word));
    }
    if (at < text.size()) {
      uint32_t word = 0;
      for (; at < text.size(); ++at) word = word << 8 | static_cast<uint8_t>(text[at]);
      expected = sync_checksum_mix_int(expected, static_cast<int32_t>(word));
    }
    CAMPAIGN_HEADER header;
    ASSERT_TRUE(read(text, header));
    EXPECT_EQ(header.file_checksum, expected);
  }
  // A stable value for one fixed file: peers compare it.
  CAMPAIGN_HEADER header;
  ASSERT_TRUE(read("campaign\nplayable\nend\nnonplayable\nend\n", header));
  EXPECT_EQ(header.file_checksum, 0xC90996D5u);
}

}  // namespace

namespace {

// The sample campaign set up by name, as the front end and the command line do.
TEST(CampaignHeaderSample, UnlockableFactionPlayableOnlyWhenUnlocked) {
  SHELL_TEST_FOLDER folder;
  folder.copy_sample_data();
  front_end_flags_reset();
  load_string_tables();
  ASSERT_TRUE(load_cultures());
  ASSERT_TRUE(load_factions());
  const int32_t red = faction_db().index_of("red_house"), blue = faction_db().index_of("blue_house");
  const int32_t green = faction_db().index_of("green_house"), slave = faction_db().index_of("slave");
  for (const bool unlocked : {false, true}) {
    SCOPED_TRACE(unlocked);
    if (unlocked) {
      folder.write("data/world/maps/campaign/imperial_campaign/unlocked.txt",
                   {static_cast<uint8_t>(1u << green), 0, 0, 0});
    }
    GAME_SETUP setup;
    setup.set_up_by_name("menu", "imperial_campaign", false, false, true);
    ASSERT_EQ(setup.valid, 1);
    FACTION_SET playable(red);
    playable.add(blue);
    if (unlocked) playable.add(green);
    EXPECT_EQ(setup.playable_factions.bits, playable.bits);
    EXPECT_EQ(setup.other_factions.bits, FACTION_SET(slave).bits);
    CAMPAIGN_HEADER header;
    ASSERT_TRUE(read_campaign_header(setup.descr_path, header));
    EXPECT_EQ(header.map_type, 0);
    EXPECT_EQ(header.features.strip_unit_ability_text, 1);
  }
  unload_factions();
  unload_cultures();
  release_string_tables();
}

}  // namespace
