#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "game/battle/core/battle.h"
#include "game/campaign/character/character.h"
#include "game/campaign/settlement/settlement_stand_in.h"
#include "game/campaign/world/tests/campaign_test_map.h"
#include "game/campaign/world/world.h"
#include "game/db/campaign/building_db.h"
#include "game/db/campaign/character_db.h"
#include "game/db/campaign/faction_db.h"
#include "game/db/campaign/names_db.h"
#include "game/db/campaign/tests/sample_building_fixture.h"
#include "game/db/campaign/tests/unit_type_fixture.h"
#include "game/script/triggers/events_stand_in.h"
#include "game/ui/campaign_hud/message_builder_stand_in.h"
#include "game/util/text/data_error.h"
#include "game/util/text/script_reader.h"

namespace {

enum : int32_t { RED = 0, KESHANO_BRITISH = 1, BLUE = 2, SLAVE = 3 };
enum : int32_t { SUPERIOR = 0, INFERIOR = 1, GALLIA = 2 };

// The type lookup by name looks through the types listed so far, so the
// file lists all six; only named characters have an entry.
constexpr char CHARACTER_TYPES[] =
    "starting_action_points\t80\n"
    "type\t\tspy\nactions\t\tmoving_normal\nwage_base\t0\n"
    "type\t\tassassin\nactions\t\tmoving_normal\nwage_base\t0\n"
    "type\t\tdiplomat\nactions\t\tmoving_normal\nwage_base\t0\n"
    "type\t\tadmiral\nactions\t\tmoving_normal\nwage_base\t0\n"
    "type\t\tgeneral\nactions\t\tmoving_normal\nwage_base\t0\n"
    "type\t\tnamed character\nactions\t\tmoving_normal\nwage_base\t0\n"
    "faction\t\tkeshano_british\ndictionary\t0\nstrat_model\tstrat_named_keshan\n";
constexpr char NAMES[] =
    "faction: keshano_british\n\tcharacters\n\t\tCaradoc\n\t\tBran\n\tsurnames\n\t\tap_Llyr\n";

std::string file_text(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The sample buildings with the hidden resource "britain" added; factions
// red_house, keshano_british (dormant), blue_house (keshan culture) and
// slave; unit types for the recruitment list; named characters and names
// for keshano_british. The block map's regions 0 and 1 are Britain
// ("Britannia_Superior" holds a town of level 3 and a mercenary pool),
// region 2 "Gallia" is not.
class UPRISING : public SAMPLE_BUILDING_FIXTURE {
 protected:
  void SetUp() override {
    SAMPLE_BUILDING_FIXTURE::SetUp();
    std::string buildings = file_text("data/export_descr_buildings.txt");
    const std::string line = "hidden_resources river_port sacred_grove";
    ASSERT_NE(buildings.find(line), std::string::npos);
    buildings.replace(buildings.find(line), line.size(), line + " britain");
    const std::string ui = file_text("data/descr_ui_buildings.txt");
    SCRIPT_READER ui_reader(UNISTRING("descr_ui_buildings.txt"), ui.data(), static_cast<uint32_t>(ui.size()));
    SCRIPT_READER reader(UNISTRING("export_descr_buildings.txt"), buildings.data(),
                         static_cast<uint32_t>(buildings.size()));
    ASSERT_TRUE(building_db().load_from(ui_reader, reader)) << data_error_text();
    britain = building_db().hidden_resource_index("britain");
    ASSERT_GE(britain, 0);

    const char* const ids[] = {"red_house", "keshano_british", "blue_house", "slave"};
    faction_db().set_faction_ids(ids, 4);
    faction_db().descriptor(BLUE)->keshan_culture = true;
    ASSERT_TRUE(load_units());
    SCRIPT_READER types(UNISTRING("descr_character.txt"), CHARACTER_TYPES, sizeof(CHARACTER_TYPES) - 1);
    character_type_db().unload();
    ASSERT_TRUE(character_type_db().load(types)) << data_error_text();
    SCRIPT_READER names(UNISTRING("descr_names.txt"), NAMES, sizeof(NAMES) - 1);
    ASSERT_TRUE(names_db().load(names)) << data_error_text();

    const char* const regions[] = {"Britannia_Superior", "Britannia_Inferior", "Gallia", "Ash_Downs", "Stone_Ford",
                                   "Sea"};
    game.map.set_regions(regions, 6);
    game.map.list_region_tiles();
    for (int32_t region : {SUPERIOR, INFERIOR}) game.map.regions[region].hidden_resource_bits.words[britain / 32] |= 1u << (britain % 32);
    set_world(&world);
    for (int32_t index : {RED, KESHANO_BRITISH, BLUE, SLAVE}) world.add_faction(index);
    for (int32_t i = 0; i < world.faction_count; ++i) world.turn_order[i]->create_fog_of_war();
    world.faction_at(KESHANO_BRITISH)->state = 3;
    world.random.seed(11);
    superior_town = settle(SUPERIOR, RED, 3);
    inferior_town = settle(INFERIOR, RED, 1);
    gallia_town = settle(GALLIA, RED, 2);

    auto pool = std::make_unique<MERCENARY_POOL>();
    for (int32_t offered : {1, 0}) {
      auto entry = std::make_unique<MERCENARY_POOL_ENTRY>();
      entry->unit_type = unit_db().find_index(HASHED_STRING("merc_slingers"));
      entry->experience = 2;
      entry->pool_size = 3.0f;
      entry->factions.add(offered ? KESHANO_BRITISH : RED);
      pool->entries.push_back(std::move(entry));
    }
    game.map.regions[SUPERIOR].mercenary_pool = pool.get();
    world.mercenary_pools.pools.push_back(std::move(pool));
    raised_events().clear();
    posted_campaign_messages().clear();
    raised_event_messages().clear();
  }
  void TearDown() override {
    world.clear();
    set_world(nullptr);
    names_db().unload();
    character_type_db().unload();
    unload_unit_type_fixture();
    SAMPLE_BUILDING_FIXTURE::TearDown();
    raised_events().clear();
    posted_campaign_messages().clear();
    raised_event_messages().clear();
  }

  static bool load_units() {
    std::string text;
    struct TYPE {
      const char* id;
      const char* category;
      const char* ownership;
      const char* attributes;
    };
    const TYPE types[] = {{"kb_spearmen", "infantry", "keshano_british", "sea_faring"},
                          {"kb_camp_followers", "non_combatant", "keshano_british", "sea_faring"},
                          {"red_spearmen", "infantry", "red_house", "sea_faring"},
                          {"kb_bodyguard", "infantry", "keshano_british", "general_unit"},
                          {"merc_slingers", "infantry", "red_house", "sea_faring"}};
    for (const TYPE& type : types) {
      std::string record = unit_type_fixture_line(unit_fixture_record(type.id), "category", type.category);
      record = unit_type_fixture_line(record, "ownership", type.ownership);
      text += unit_type_fixture_line(record, "attributes", type.attributes);
    }
    const char* models[] = {"fixture_soldier"};
    set_battle_model_names(models, 1);
    unit_db().clear();
    SCRIPT_READER reader(UNISTRING("export_descr_unit.txt"), text.data(), static_cast<uint32_t>(text.size()));
    return unit_db().load_from(reader);
  }
  static int32_t type_index(const char* id) { return unit_db().find_index(HASHED_STRING(id)); }

  // The region's settlement on its settlement tile (8 x region + 4, 4).
  SETTLEMENT* settle(int32_t region, int32_t owner, int32_t level) {
    SETTLEMENT* town = new SETTLEMENT();
    town->owner = owner;
    town->region = region;
    town->level = level;
    world.settlements.add(town);
    game.strategy.place_object(town, 8 * region + 4, 4);
    game.map.regions[region].settlement = town;
    return town;
  }
  void capture(SETTLEMENT* town) {
    game.strategy.capture_decision.settlement = town;
    game.strategy.capture_decision.decide(2);
  }

  CAMPAIGN_TEST_MAP game;
  WORLD world;
  int32_t britain = -1;
  SETTLEMENT* superior_town = nullptr;
  SETTLEMENT* inferior_town = nullptr;
  SETTLEMENT* gallia_town = nullptr;
};

TEST_F(UPRISING, BritishCaptureRaisesTheArmyOnce) {
  capture(inferior_town);
  EXPECT_EQ(world.keshano_british_uprising_done, 1);
  FACTION* rebels = world.faction_at(KESHANO_BRITISH);
  ASSERT_EQ(rebels->characters.size(), 1u);
  CHARACTER* leader = rebels->characters[0];
  EXPECT_EQ(leader->get_type(), CHARACTER_TYPE_NAMED);
  EXPECT_TRUE(leader->tile_x >= 0 && leader->tile_x < 8 && leader->tile_y >= 0 && leader->tile_y < 8)
      << leader->tile_x << ", " << leader->tile_y;
  EXPECT_TRUE(game.strategy.is_placed_at(leader, leader->tile_x, leader->tile_y));
  ASSERT_NE(leader->record, nullptr);
  EXPECT_TRUE(leader->record->is_alive());
  EXPECT_GE(leader->record->age, 20);
  EXPECT_LE(leader->record->age, 50);
  const std::string forename = leader->record->forename.text_or_empty();
  EXPECT_TRUE(forename == "Caradoc" || forename == "Bran") << forename;
  EXPECT_STREQ(leader->record->surname.text_or_empty(), "ap_Llyr");

  ASSERT_EQ(rebels->armies.size(), 1u);
  ARMY* army = rebels->armies[0];
  EXPECT_EQ(leader->get_army(), army);
  EXPECT_EQ(army->get_faction(), rebels);
  ASSERT_EQ(army->unit_count, 1u);
  EXPECT_EQ(army->units[0]->get_type_index(), type_index("kb_bodyguard"));
  EXPECT_EQ(army->general_unit, army->units[0]);
  EXPECT_EQ(leader->unit, army->units[0]);

  // Offered for adoption, then made leader of the re-emerged faction.
  ASSERT_EQ(raised_events().size(), 2u);
  EXPECT_STREQ(raised_events()[0].name, "OfferedForAdoption");
  EXPECT_EQ(raised_events()[0].record, leader->record);
  EXPECT_STREQ(raised_events()[1].name, "BecomesFactionLeader");
  EXPECT_EQ(raised_events()[1].record, leader->record);
  ASSERT_EQ(rebels->fog_of_war->applied.size(), 1u);
  EXPECT_EQ(rebels->fog_of_war->applied[0].character, leader);
  EXPECT_TRUE(rebels->fog_of_war->applied[0].adding);

  EXPECT_EQ(rebels->state, 0);
  EXPECT_EQ(rebels->controlled_by_player, 0);
  EXPECT_EQ(rebels->leader, leader->record);
  const bool on_town = leader->tile_x == 4 && leader->tile_y == 4;
  EXPECT_EQ(rebels->is_horde, on_town ? 0 : 1);
  // Without a shadow relation the re-emergence raises message 150.
  ASSERT_EQ(raised_event_messages().size(), 1u);
  EXPECT_EQ(raised_event_messages()[0].kind, 150);
  EXPECT_EQ(raised_event_messages()[0].faction, KESHANO_BRITISH);

  // Filled from the region's list: its own infantry at level 0, then the
  // mercenaries offered to it at their experience.
  ASSERT_EQ(army->fills.size(), 1u);
  const ARMY::FILL_NOTE& fill = army->fills[0];
  EXPECT_EQ(fill.unit_types,
            (std::vector<int32_t>{type_index("kb_spearmen"), type_index("kb_bodyguard"), type_index("merc_slingers")}));
  EXPECT_EQ(fill.levels, (std::vector<int32_t>{0, 0, 2}));
  EXPECT_EQ(fill.a, 4);
  EXPECT_EQ(fill.b, 4.5f);
  EXPECT_EQ(fill.c, 10);
  EXPECT_EQ(fill.d, 20);

  // A second British capture does nothing more.
  capture(superior_town);
  EXPECT_EQ(rebels->characters.size(), 1u);
  EXPECT_EQ(rebels->armies.size(), 1u);
  EXPECT_EQ(raised_events().size(), 2u);
}

TEST_F(UPRISING, EligibilityOfACapturedRegion) {
  struct CASE {
    const char* what;
    int32_t captured;
    int32_t captured_owner;
    int32_t other_owner;   // owner of Britannia_Superior
    bool slave_keshan;     // the slave faction has the keshan culture flag
    bool done;
    bool no_resource;      // the buildings have no "britain"
    bool expected;
  };
  const CASE cases[] = {
      {"a British region of a faction that is not keshan", INFERIOR, RED, RED, false, false, false, true},
      {"already done", INFERIOR, RED, RED, false, true, false, false},
      {"not British", GALLIA, RED, RED, false, false, false, false},
      {"owned by keshano_british", INFERIOR, KESHANO_BRITISH, RED, false, false, false, false},
      {"a keshan faction holds another British region", INFERIOR, RED, BLUE, false, false, false, false},
      {"the slave faction does not count, keshan or not", INFERIOR, RED, SLAVE, true, false, false, true},
      {"no hidden resource britain", INFERIOR, RED, RED, false, false, true, false},
  };
  for (const CASE& test : cases) {
    game.map.regions[test.captured].settlement->owner = test.captured_owner;
    superior_town->owner = test.other_owner;
    faction_db().descriptor(SLAVE)->keshan_culture = test.slave_keshan;
    world.keshano_british_uprising_done = test.done ? 1 : 0;
    if (test.no_resource) building_db().unload();
    EXPECT_EQ(world.can_start_keshano_british_uprising(&game.map.regions[test.captured]), test.expected) << test.what;
    game.map.regions[test.captured].settlement->owner = RED;
  }
  EXPECT_FALSE(world.can_start_keshano_british_uprising(nullptr));
}

TEST_F(UPRISING, FullRegionGivesUpAfterAThousandDraws) {
  for (int32_t y = 0; y < 8; ++y) {
    for (int32_t x = 0; x < 8; ++x) game.strategy.refuse_tile(x, y, 0);
  }
  RANDOM_GENERATOR expected = world.random;
  for (int32_t i = 0; i < 1000; ++i) expected.next_in_range(0, 63);
  game.strategy.stand_queries.clear();
  world.keshano_british_uprising_done = 1;
  world.start_keshano_british_uprising();
  EXPECT_EQ(game.strategy.stand_queries.size(), 1000u);
  EXPECT_EQ(world.random.state, expected.state);
  EXPECT_TRUE(world.faction_at(KESHANO_BRITISH)->characters.empty());
  EXPECT_TRUE(world.faction_at(KESHANO_BRITISH)->armies.empty());
  EXPECT_EQ(world.faction_at(KESHANO_BRITISH)->state, 3);
  EXPECT_TRUE(raised_events().empty());
}

}  // namespace
