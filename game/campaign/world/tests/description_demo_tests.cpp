// The sample campaign end to end: the game set-up made by name as the
// program's "strat:" start makes it, the world built from the sample's
// "descr_strat.txt" through WORLD::build over every database of the sample,
// then thirty campaign turns through WORLD::update. Each test works in a copy
// of the sample's data folder, so "unlocked.txt" and fixture copies of the
// description never touch the repository.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "game/campaign/character/character.h"
#include "game/campaign/character/diplomacy_stand_in.h"
#include "game/campaign/map/world_map.h"
#include "game/campaign/settlement/settlement_stand_in.h"
#include "game/campaign/strategy_map/map_features.h"
#include "game/campaign/strategy_map/strategy_map_stand_in.h"
#include "game/campaign/world/campaign_header.h"
#include "game/campaign/world/faction.h"
#include "game/campaign/world/tests/sample_campaign_test.h"
#include "game/campaign/world/world.h"
#include "game/script/triggers/events_stand_in.h"
#include "game/shell/game_setup.h"
#include "game/shell/game_start.h"
#include "game/shell/static_blocks.h"
#include "game/shell/tests/shell_test_folder.h"
#include "game/util/sync_checksum.h"
#include "game/util/text/data_error.h"
#include "zi_dudi/core/unistring.h"

namespace {

constexpr int32_t RED = 0;
constexpr int32_t BLUE = 1;
constexpr int32_t GREEN = 2;
constexpr int32_t SLAVE = 3;
constexpr char CAMPAIGN_FOLDER[] = "data/world/maps/campaign/imperial_campaign";

std::string campaign_file(const char* name) { return std::string(CAMPAIGN_FOLDER) + "/" + name; }

std::string read_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_bytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The description's checksum worked out here from its bytes: big-endian
// groups of four, a short last group as a smaller word.
uint32_t expected_checksum(const std::string& bytes) {
  uint32_t checksum = 0;
  for (size_t i = 0; i < bytes.size(); i += 4) {
    uint32_t word = 0;
    for (size_t j = i; j < bytes.size() && j < i + 4; ++j) word = (word << 8) | static_cast<uint8_t>(bytes[j]);
    checksum = sync_checksum_mix_int(checksum, static_cast<int32_t>(word));
  }
  return checksum;
}

std::vector<int32_t> turn_order_of(const WORLD& world) {
  std::vector<int32_t> order;
  for (int32_t i = 0; i < world.faction_count; ++i) order.push_back(world.turn_order[i]->index);
  return order;
}

// What stands on a tile: a kind, a faction (21 none), a name and the tile.
struct PLACED {
  std::string what;
  int32_t faction;
  std::string name;
  int32_t x, y;
  bool operator<(const PLACED& other) const {
    return std::tie(what, faction, name, x, y) < std::tie(other.what, other.faction, other.name, other.x, other.y);
  }
  bool operator==(const PLACED& other) const {
    return std::tie(what, faction, name, x, y) == std::tie(other.what, other.faction, other.name, other.x, other.y);
  }
};

std::ostream& operator<<(std::ostream& out, const PLACED& placed) {
  return out << placed.what << " " << placed.faction << " " << placed.name << " (" << placed.x << ", " << placed.y
             << ")";
}

// Everything the description put on the map, as the strategy map's
// recorders and the world's lists hold it, in a fixed order.
std::vector<PLACED> placements(const WORLD& world) {
  std::vector<PLACED> found;
  for (int32_t i = 0; i < world.faction_count; ++i) {
    for (const CHARACTER* character : world.turn_order[i]->characters) {
      found.push_back({"character", character->get_faction(), character->record->forename.text_or_empty(),
                       character->tile_x, character->tile_y});
    }
  }
  for (uint32_t i = 0; i < world.settlements.count(); ++i) {
    const SETTLEMENT* settlement = world.settlements.at(i);
    found.push_back({settlement->is_village() ? "village" : "settlement", settlement->get_owner(),
                     settlement->name.text_or_empty(), settlement->tile_x, settlement->tile_y});
  }
  for (const LANDMARK* landmark : get_landmark_manager()->landmarks())
    found.push_back({"landmark", 21, std::to_string(landmark->wonder_type), landmark->tile_x, landmark->tile_y});
  for (const RESOURCE* resource : get_resource_manager()->resources()) {
    found.push_back({resource->active ? "resource" : "inactive resource", 21,
                     std::to_string(resource->resource_class), resource->tile_x, resource->tile_y});
  }
  for (const FORT* fort : world.forts) found.push_back({"fort", fort->owner, "", fort->tile_x, fort->tile_y});
  for (const WATCHTOWER* tower : world.watchtowers)
    found.push_back({"watchtower", tower->owner, "", tower->tile_x, tower->tile_y});
  std::sort(found.begin(), found.end());
  return found;
}

// One campaign's thirty turns as the recorders saw them.
struct CAMPAIGN_TURNS {
  std::vector<std::pair<uint32_t, int32_t>> disasters;  // turn, disaster number
  uint32_t random_state = 0;
  uint32_t turns = 0;
  bool operator==(const CAMPAIGN_TURNS& other) const {
    return disasters == other.disasters && random_state == other.random_state && turns == other.turns;
  }
};

class DESCRIPTION_DEMO : public SAMPLE_CAMPAIGN_TEST {
 protected:
  static bool build(uint32_t seed) { return build_sample_campaign(seed); }

  static CAMPAIGN_TURNS play_thirty_turns(uint32_t seed) {
    CAMPAIGN_TURNS run;
    raised_events().clear();
    // Each game gets a fresh campaign block, as a game start makes it.
    destroy_campaign_block();
    create_campaign_block();
    if (!build(seed)) return run;
    WORLD& world = *get_world();
    size_t seen = 0;
    for (int32_t guard = 0; guard < 5000 && world.turn_number < 30; ++guard) {
      // The local player ends his turn when it is his; else the world runs.
      const FACTION* current = world.current_faction;
      if (world.campaign_started != 0 && world.end_turn_requested == 0 && world.campaign_turn_complete == 0 &&
          current != nullptr && current->controlled_by_player != 0) {
        world.request_end_turn();
      } else {
        world.update();
      }
      const std::vector<TRIGGER_EVENT>& events = raised_events();
      for (; seen < events.size(); ++seen) {
        if (events[seen].name != nullptr && std::strcmp(events[seen].name, "Disaster") == 0)
          run.disasters.emplace_back(world.turn_number, events[seen].number);
      }
    }
    run.turns = world.turn_number;
    run.random_state = world.random.state;
    world.clear();
    return run;
  }
};

}  // namespace

TEST_F(DESCRIPTION_DEMO, HeaderListsAndAStableChecksum) {
  const std::string path = campaign_file("descr_strat.txt");
  CAMPAIGN_HEADER header;
  ASSERT_TRUE(read_campaign_header(UNISTRING(path.c_str()), header));
  EXPECT_EQ(header.map_type, 0);
  EXPECT_EQ(header.has_script, 1);
  EXPECT_EQ(header.playable_factions.bits, (1u << RED) | (1u << BLUE));
  // green_house is locked: in neither list until "unlocked.txt" names it.
  EXPECT_EQ(header.all_factions.bits, (1u << RED) | (1u << BLUE) | (1u << SLAVE));
  EXPECT_EQ(header.file_checksum, expected_checksum(read_bytes(path)));
  write_bytes(campaign_file("unlocked.txt"), std::string("\x04\0\0\0", 4));
  CAMPAIGN_HEADER unlocked;
  ASSERT_TRUE(read_campaign_header(UNISTRING(path.c_str()), unlocked));
  EXPECT_EQ(unlocked.playable_factions.bits, (1u << RED) | (1u << BLUE) | (1u << GREEN));
  EXPECT_EQ(unlocked.all_factions.bits, (1u << RED) | (1u << BLUE) | (1u << GREEN) | (1u << SLAVE));
  EXPECT_EQ(unlocked.file_checksum, header.file_checksum);
}

TEST_F(DESCRIPTION_DEMO, SampleBuildsWithPlayersFirstAndTheSlaveFactionLast) {
  ASSERT_TRUE(build(7)) << data_error_text();
  EXPECT_FALSE(data_error_reported()) << data_error_text();
  const WORLD& world = *get_world();
  EXPECT_EQ(turn_order_of(world), (std::vector<int32_t>{BLUE, RED, GREEN, SLAVE}));
  EXPECT_EQ(world.slave_faction, SLAVE);

  // Stances from the relationship lines: allied, neutral (no line), at war.
  EXPECT_EQ(world.diplomacy.stance(BLUE, GREEN), 0);
  EXPECT_EQ(world.diplomacy.stance(GREEN, BLUE), 0);
  EXPECT_EQ(world.diplomacy.stance(RED, GREEN), DIPLOMACY_STANCE_NEUTRAL);
  EXPECT_EQ(world.diplomacy.stance(RED, BLUE), DIPLOMACY_STANCE_WAR);
  EXPECT_EQ(world.diplomacy.stance(BLUE, RED), DIPLOMACY_STANCE_WAR);

  // Leaders and heirs from their "leader" and "heir" attributes.
  const char* const leaders[] = {"Aldric", "Dunstan", "Gorm"};
  const char* const heirs[] = {"Bertram", "Edmund", nullptr};
  for (int32_t faction : {RED, BLUE, GREEN}) {
    const FACTION& holder = *world.faction_at(faction);
    ASSERT_NE(holder.leader, nullptr) << faction;
    EXPECT_STREQ(holder.leader->forename.text_or_empty(), leaders[faction]);
    if (heirs[faction] == nullptr) {
      EXPECT_EQ(holder.heir, nullptr);
    } else {
      ASSERT_NE(holder.heir, nullptr) << faction;
      EXPECT_STREQ(holder.heir->forename.text_or_empty(), heirs[faction]);
    }
  }

  // Every placement on its tile; Stone_Ford, which no section settles,
  // gets a village of the slave faction; the slave resources of land
  // regions are inactive.
  const std::vector<PLACED> expected = [] {
    std::vector<PLACED> table = {
        {"character", RED, "Aldric", 4, 9},
        {"character", RED, "Bertram", 9, 9},
        {"character", RED, "Cedric", 3, 11},
        {"character", BLUE, "Dunstan", 6, 3},
        {"character", BLUE, "Edmund", 7, 4},
        {"character", GREEN, "Gorm", 20, 10},
        {"character", GREEN, "Hakon", 4, 9},  // a spy in an enemy's settlement
        {"character", SLAVE, "Gorm", 11, 5},
        {"settlement", RED, "Kesh", 4, 9},
        {"settlement", RED, "Ashby", 10, 9},
        {"settlement", BLUE, "Blue Harbour", 6, 3},
        {"village", GREEN, "Marshmere", 20, 10},
        {"village", SLAVE, "Stonebridge", 13, 4},
        {"landmark", 21, "2", 3, 10},  // statue
        {"resource", 21, "4", 3, 9},  // grain
        {"resource", 21, "6", 7, 9},  // iron
        {"resource", 21, "5", 5, 5},  // fine_timber
        {"inactive resource", 21, "9", 21, 11},  // slaves
        {"inactive resource", 21, "9", 16, 6},
        {"fort", BLUE, "", 7, 6},
        {"watchtower", RED, "", 5, 4},  // handed over by its "faction" word
    };
    std::sort(table.begin(), table.end());
    return table;
  }();
  EXPECT_EQ(placements(world), expected);
  EXPECT_EQ(get_strategy_map()->road_level(4), 3);  // Blue_Vale
  EXPECT_EQ(world.kesh_settlement(), get_strategy_map()->get_settlement_at(4, 9));
}

TEST_F(DESCRIPTION_DEMO, UnlockableFactionPlaysOnlyWhenUnlocked) {
  ASSERT_TRUE(build(7)) << data_error_text();
  EXPECT_FALSE(get_world()->game_factions.contains(GREEN));
  EXPECT_TRUE(get_world()->game_faction_set.contains(GREEN));
  get_world()->clear();
  // "unlocked.txt" beside the description: a little-endian faction set.
  write_bytes(campaign_file("unlocked.txt"), std::string("\x04\0\0\0", 4));
  ASSERT_TRUE(build(7)) << data_error_text();
  EXPECT_TRUE(get_world()->game_factions.contains(GREEN));
  EXPECT_FALSE(data_error_reported()) << data_error_text();
}

TEST_F(DESCRIPTION_DEMO, FamilyChecksRemoveRecordsTheTreeCannotPlace) {
  struct CASE {
    const char* record_line;  // added to red_house's records
    const char* record;
    const char* message;
  };
  const CASE cases[] = {
      {"character_record\tBrunhild Ashford, female, age 30, alive\n", "Brunhild Ashford",
       "The character record Brunhild Ashford is neither married, nor has a father and will be ommited from the "
       "game.  She needs to be defined as a relative"},
      {"character_record\tCedric Ashford, male, age 10, alive\n", "Cedric Ashford",
       "The child character record Cedric Ashford has no father and will be ommited from the game.  THey need to "
       "be defined as a relative"},
  };
  const std::string path = campaign_file("descr_strat.txt");
  const std::string sample = read_bytes(path);
  const std::string anchor = "character_record\tAelis Ashford, female, age 44, alive\n";
  ASSERT_NE(sample.find(anchor), std::string::npos);
  for (const CASE& c : cases) {
    std::string fixture = sample;
    fixture.insert(fixture.find(anchor) + anchor.size(), c.record_line);
    write_bytes(path, fixture);
    data_error_reset();
    ASSERT_TRUE(build(7)) << c.record;
    EXPECT_NE(std::string(data_error_text()).find(c.message), std::string::npos) << data_error_text();
    EXPECT_EQ(get_world()->faction_at(RED)->find_record(c.record), nullptr) << c.record;
    EXPECT_NE(get_world()->faction_at(RED)->find_record("Aelis Ashford"), nullptr);
    get_world()->clear();
  }
}

TEST_F(DESCRIPTION_DEMO, ThirtyCampaignTurnsRepeatWithTheirSeed) {
  const CAMPAIGN_TURNS first = play_thirty_turns(21);
  const CAMPAIGN_TURNS second = play_thirty_turns(21);
  const CAMPAIGN_TURNS other = play_thirty_turns(22);
  EXPECT_FALSE(data_error_reported()) << data_error_text();
  EXPECT_EQ(first.turns, 30u);
  EXPECT_FALSE(first.disasters.empty());
  EXPECT_EQ(first, second);
  EXPECT_NE(first.random_state, other.random_state);
}
