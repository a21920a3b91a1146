#include <gtest/gtest.h>

#include <string>

#include "game/db/campaign/belief_db.h"
#include "game/db/campaign/culture_db.h"
#include "game/db/campaign/faction_db.h"
#include "game/front_end/shared_text.h"
#include "game/shell/tests/shell_test_folder.h"
#include "game/util/text/data_error.h"
#include "game/util/text/script_reader.h"
#include "game/util/text/stream_utils.h"

namespace {

// A culture block around levels and the lines after the level block.
std::string culture_block(const std::string& id, const std::string& mapping, const std::string& levels,
                          const std::string& after) {
  return "culture " + id + "\n" + mapping + "{\n" + levels + "}\n" + after;
}

const char LEVELS[] =
    "village\n{\nnormal v.cas, base_v\ncard village\n}\ntown\n{\nnormal t.cas\nwall w1.cas\nwall w2.cas, wb\ncard "
    "town\n}\n";
const char PORTS[] =
    "port_land pl1.cas\nport_sea ps1.cas\nport_land pl2.cas\nport_sea ps2.cas\nport_land pl3.cas\nport_sea ps3.cas\n";
const char AGENTS[] =
    "spy s s_info.tga s.tga 300 2 100\nassassin a a_info a 1 1 1\ndiplomat d d_info d 1 1 1\nadmiral m m_info m 0 0 0\n";
const char HEADER[] = "symbol sym.cas\nsiege siege.cas\nblockade block.cas\n";

std::string good_culture(const std::string& id) {
  return culture_block(id, "portrait_mapping keshan\nrebel_standard_index 4\n", LEVELS,
                       std::string("fort f.cas\nfort_cost 400\n") + PORTS + "watchtower_cost 90\n" + AGENTS);
}

bool load_cultures_text(const std::string& text) {
  SCRIPT_READER reader(UNISTRING("descr_cultures.txt"), text.data(), static_cast<uint32_t>(text.size()));
  return culture_db().load(reader);
}

bool load_factions_text(const std::string& text) {
  SCRIPT_READER reader(UNISTRING("descr_sm_factions.txt"), text.data(), static_cast<uint32_t>(text.size()));
  return faction_db().load(reader);
}

bool load_beliefs_text(const std::string& text) {
  SCRIPT_READER reader(UNISTRING("descr_beliefs.txt"), text.data(), static_cast<uint32_t>(text.size()));
  return load_beliefs_from(reader);
}

class CampaignDatabases : public ::testing::Test {
 protected:
  void SetUp() override { data_error_reset(); }
  void TearDown() override {
    faction_db().unload();
    culture_db().unload();
    unload_belief_database();
    data_error_reset();
  }
};

}  // namespace

TEST_F(CampaignDatabases, CultureFileReadsEveryPart) {
  ASSERT_TRUE(load_cultures_text(std::string(HEADER) + good_culture("keshan") + good_culture("fenlander") +
                                 "end of cultures\n"));
  const CULTURE_DB& database = culture_db();
  EXPECT_TRUE(database.loaded());
  ASSERT_EQ(database.count(), 2u);
  EXPECT_STREQ(database.blockade_model().text(), "block.cas");
  const CULTURE* keshan = database.culture(0);
  EXPECT_STREQ(keshan->name.text(), "keshan");
  EXPECT_EQ(keshan->rebel_standard_index, 4u);
  EXPECT_EQ(keshan->highest_level, 1);
  EXPECT_STREQ(keshan->levels[0].model.name.text(), "v.cas");
  EXPECT_EQ(keshan->levels[1].wall_count, 2);
  EXPECT_STREQ(keshan->levels[1].walls[1].name.text(), "w2.cas");
  // Every level gets a card, the generic one where the picture is missing.
  for (const CULTURE_SETTLEMENT_LEVEL& level : keshan->levels) {
    EXPECT_STREQ(level.card.text(), "data/ui/generic/generic_city.tga");
  }
  EXPECT_STREQ(keshan->fort_card.text(), "data/ui/generic/generic_fort.tga");
  EXPECT_EQ(keshan->fort_cost, 400);
  EXPECT_EQ(keshan->watchtower_cost, 90);
  EXPECT_TRUE(keshan->fort_wall.name.is_empty());
  EXPECT_STREQ(keshan->port_sea[2].name.text(), "ps3.cas");
  EXPECT_EQ(keshan->agents[0].recruit_cost, 300);
  EXPECT_EQ(keshan->agents[0].recruit_turns, 2);
  EXPECT_EQ(keshan->agents[0].upkeep, 100);
  EXPECT_EQ(keshan->agents[3].strat_text, 42);
  EXPECT_EQ(keshan->agents[3].shared_text, 135);
  EXPECT_EQ(culture_portrait_set(1), 0);
  EXPECT_EQ(culture_wall(1, -1, 0), nullptr);
  EXPECT_EQ(culture_wall(1, 2, 0), nullptr);
  EXPECT_STREQ(culture_wall(1, 0, 0)->name.text(), "w1.cas");
  int32_t index = -1;
  EXPECT_NE(find_culture_by_id(HASHED_STRING("fenlander"), &index), nullptr);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(find_culture_by_id(HASHED_STRING("Fenlander"), nullptr), nullptr);
}

TEST_F(CampaignDatabases, EighthCultureIsReadAndDropped) {
  std::string text = HEADER;
  const char* ids[] = {"keshan", "c1", "c2", "c3", "c4", "c5", "c6", "c7"};
  for (const char* id : ids) text += good_culture(id);
  ASSERT_TRUE(load_cultures_text(text));
  EXPECT_EQ(culture_db().count(), 7u);
  EXPECT_EQ(find_culture_by_id(HASHED_STRING("c7"), nullptr), nullptr);
}

// The first error of a broken culture file, exactly.
TEST_F(CampaignDatabases, CultureErrorsNameLineAndColumn) {
  const std::string prefix = "Script Error in descr_cultures.txt, at line ";
  const std::string mapping = "portrait_mapping keshan\n";
  const std::string after = std::string(PORTS) + AGENTS;
  struct CASE {
    std::string text;
    std::string error;
  };
  const CASE cases[] = {
      {"symbel x\n", prefix + "1, column 1.\n\nExpected symbol, found symbel"},
      {"symbol x\nsiege y\nculture keshan\n" + mapping + "{\n}\n" + after, ""},
      {std::string(HEADER) + culture_block("keshan", mapping, "hamlet\n", after),
       prefix + "7, column 1.\n\nExpected a settlement level, found hamlet"},
      {std::string(HEADER) + culture_block("keshan", mapping, "village\n{ x\n", after),
       prefix + "8, column 3.\n\nExpected empty line after '{'"},
      {std::string(HEADER) + culture_block("keshan", mapping, "village\n{\nbasic v\n", after),
       prefix + "9, column 1.\n\nExpected normal, found basic"},
      {std::string(HEADER) + culture_block("keshan", mapping, "village\n{\nnormal v\nwall a\nwall b\nwall c\nwall "
                                                            "d\nwall e\nwall f\ncard x\n}\n", after),
       prefix + "15, column 1.\n\nExceeded maximum of 5 walls for a settlement level"},
      {std::string(HEADER) + culture_block("keshan", mapping, "", "port_land a\nport_sea b\nport_land c\nwatchtower w\n"),
       prefix + "11, column 1.\n\nScript requires 3 port_land and port_sea definitions for each culture, failed to "
                "find port_sea 1"},
      {std::string(HEADER) + culture_block("keshan", mapping, "",
                                           "port_land a\nport_sea b\nport_land c\nport_sea d\nspy x\n"),
       prefix + "12, column 1.\n\nScript requires 3 port_land and port_sea definitions for each culture, only found "
                "2"},
      {std::string(HEADER) + culture_block("keshan", mapping, "", std::string(PORTS) + "spy a b c 1 1 1\nassassin "
                                                                                        "a b c 1 1 1\nadmiral x\n"),
       prefix + "16, column 1.\n\nExpected diplomat"},
      {std::string(HEADER) + culture_block("keshan", "", "", after),
       "Generic Error:\n\nCulture keshan has no valid portrait_mapping\n"},
      {std::string(HEADER) + culture_block("keshan", "portrait_mapping nobody\n", "", after),
       "Generic Error:\n\nCulture keshan has no valid portrait_mapping\n"},
  };
  for (const CASE& test : cases) {
    data_error_reset();
    culture_db().unload();
    bool loaded = load_cultures_text(test.text);
    EXPECT_FALSE(loaded) << test.text;
    if (test.error.empty()) {
      EXPECT_FALSE(data_error_reported()) << "blockade missing fails without its own message";
    } else {
      EXPECT_EQ(std::string(data_error_text()), test.error.substr(0, 255)) << test.text;
    }
  }
}

namespace {

// A faction record with its five positional lines.
std::string faction_record(const std::string& line, const std::string& culture) {
  return "faction " + line + "\nculture " + culture +
         "\nsymbol x.cas\nrebel_symbol r.cas\nprimary_colour red 1, green 2, blue 3\n"
         "secondary_colour red 4, green 5, blue 6\n";
}

}  // namespace

TEST_F(CampaignDatabases, FactionsLinkTheirCultures) {
  ASSERT_TRUE(load_cultures_text(std::string(HEADER) + good_culture("keshan") + good_culture("fenlander")));
  const std::string faction_lines = "; factions\n" + faction_record("red_house, shadowing blue_house", "keshan") +
                                    "\n" + faction_record("blue_house", "keshan") + "can_sap yes\n" +
                                    faction_record("slave", "fenlander");
  ASSERT_TRUE(load_factions_text(faction_lines));
  const FACTION_DB& factions = faction_db();
  ASSERT_EQ(factions.count(), 3u);
  EXPECT_EQ(factions.descriptor(0)->shadowing_index, 1);
  EXPECT_EQ(factions.descriptor(1)->shadowing_index, -1);
  EXPECT_EQ(factions.culture_of(2), 1);
  EXPECT_EQ(factions.culture_of(40), 0);  // outside the table: descriptor 0
  EXPECT_EQ(factions.index_of("slave"), 2);
  EXPECT_EQ(factions.index_of("nobody"), FACTION_NONE);
  EXPECT_TRUE(culture_db().culture(0)->factions.contains(0));
  EXPECT_TRUE(culture_db().culture(0)->factions.contains(1));
  EXPECT_TRUE(culture_db().culture(1)->factions.contains(2));
  EXPECT_EQ(culture_fort_cost(2), 400);
  EXPECT_EQ(culture_agent(0, 1)->recruit_cost, 300);
  EXPECT_EQ(faction_settlement_level(1, 2)->wall_count, 2);

  data_error_reset();
  EXPECT_FALSE(load_factions_text("faction red_house\nculture roman\n"));
  EXPECT_STREQ(data_error_text(),
               "Script Error in descr_sm_factions.txt, at line 2, column 9.\n\nUnknown culture 'roman' for faction "
               "'red_house'");
  data_error_reset();
  EXPECT_FALSE(load_factions_text("faction red_house\nsymbol x\n"));
  EXPECT_STREQ(data_error_text(),
               "Script Error in descr_sm_factions.txt, at line 2, column 1.\n\nUnknown culture '' for faction "
               "'red_house'");

  std::string many;
  for (int i = 0; i < 23; ++i) many += faction_record("f" + std::to_string(i), "fenlander");
  data_error_reset();
  ASSERT_TRUE(load_factions_text(many));
  EXPECT_EQ(factions.count(), 21u);
}

TEST_F(CampaignDatabases, BeliefsReadSevenLineRecords) {
  SHELL_TEST_FOLDER folder;
  const std::string record = "sun\nlight\npip\\sun.tga\nicon.tga\nBELIEF_SUN\nMISSING_KEY\nBELIEF_SUN\n";
  folder.write("data/text/expanded_vosk.txt", std::vector<uint8_t>{0xFF, 0xFE, 0xAC, 0, '{', 0, 'B', 0, 'E', 0,
                                                                    'L', 0, 'I', 0, 'E', 0, 'F', 0, '_', 0, 'S', 0,
                                                                    'U', 0, 'N', 0, '}', 0, 'S', 0, 'u', 0, 'n', 0});
  load_string_tables();
  ASSERT_TRUE(load_beliefs_text(record + "; between\n\nmoon\nx\ny\nz\nBELIEF_SUN\nk\nk\nstars\n2\n3\n4\n5\n6\n7\n"));
  EXPECT_EQ(belief_count(), 3u);
  EXPECT_EQ(find_belief(HASHED_STRING("moon")), 1);
  EXPECT_EQ(find_belief(HASHED_STRING("comet")), 3);
  EXPECT_EQ(find_belief(HASHED_STRING("")), 3);
  EXPECT_STREQ(belief_at(0).pip_image.text(), "pip/sun.tga");
  ASSERT_NE(belief_display_name(0), nullptr);
  EXPECT_EQ(std::string(unistring_to_narrow(*belief_display_name(0))), "Sun");
  EXPECT_EQ(belief_at(0).pip_tooltip, nullptr);
  EXPECT_STREQ(belief_for_pip_kind(23).name.text(), "moon");
  EXPECT_STREQ(belief_for_pip_kind(5).name.text(), "sun");

  std::string eleven;
  for (int i = 0; i < 11; ++i) eleven += "b" + std::to_string(i) + "\n2\n3\n4\n5\n6\n7\n";
  EXPECT_FALSE(load_beliefs_text(eleven));
  EXPECT_EQ(belief_count(), 10u);
  EXPECT_STREQ(data_error_text(), "Generic Error:\n\nToo many beliefs, the maximum is 10\n");
  release_string_tables();
}
