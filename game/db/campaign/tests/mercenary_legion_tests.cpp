#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/battle/core/battle.h"
#include "game/campaign/character/character.h"
#include "game/campaign/map/world_map.h"
#include "game/campaign/strategy_map/strategy_map_stand_in.h"
#include "game/campaign/world/faction.h"
#include "game/campaign/world/world.h"
#include "game/db/campaign/faction_db.h"
#include "game/db/campaign/legions.h"
#include "game/db/campaign/mercenary_pools.h"
#include "game/db/units/tests/support/unit_fixture.h"
#include "game/script/triggers/events_stand_in.h"
#include "game/shell/tests/shell_test_folder.h"
#include "game/ui/campaign_scrolls/ui_notify_stand_in.h"
#include "game/db/campaign/tests/db_test_support.h"
#include "game/util/text/byte_form.h"
#include "game/util/text/data_error.h"
#include "game/util/text/script_reader.h"
#include "game/util/text/stream_utils.h"

namespace {

// The sample campaign's regions and units (data/README.md), the sample's
// factions, and a world with a fixed generator.
class MERCENARIES : public ::testing::Test {
 protected:
  void SetUp() override {
    data_error_reset();
    folder.copy_sample_data();
    ASSERT_TRUE(load_factions_for_test());
    const char* regions[] = {"Red_Hills", "Blue_Vale", "Fen_Marsh", "Empty_Coast"};
    map.set_regions(regions, 4);
    set_world_map(&map);
    const char* units[] = {"merc_spearmen", "merc_archers", "merc_slingers"};
    ASSERT_TRUE(load_unit_fixture(units, 3));
    set_world(&world);
    for (int32_t i = 0; i < 4; ++i) world.add_faction(i);
    world.random.seed(42);
    raised_events().clear();
  }
  void TearDown() override {
    world.clear();
    set_world(nullptr);
    set_world_map(nullptr);
    load_unit_fixture(nullptr, 0);
    faction_db().unload();
    data_error_reset();
  }
  static bool load_factions_for_test() {
    const char* ids[] = {"red_house", "blue_house", "green_house", "slave"};
    faction_db().set_faction_ids(ids, 4);
    return faction_db().count() == 4;
  }
  static bool read(const std::string& text) {
    SCRIPT_READER reader(UNISTRING("descr_mercenaries.txt"), text.data(), static_cast<uint32_t>(text.size()));
    get_world()->mercenary_pools.clear();
    return get_world()->mercenary_pools.load_from(reader);
  }

  SHELL_TEST_FOLDER folder;
  WORLD world;
  WORLD_MAP map;
};

TEST_F(MERCENARIES, SampleFileReadsItsPools) {
  MERCENARY_POOL_LIST& pools = world.mercenary_pools;
  ASSERT_TRUE(pools.load("data/world/maps/campaign/imperial_campaign"));
  ASSERT_EQ(pools.count(), 2u);
  const MERCENARY_POOL* hills = pools.pool_at(0);
  EXPECT_STREQ(hills->name.text(), "hill_pool");
  ASSERT_EQ(hills->entries.size(), 2u);
  EXPECT_EQ(map.region(1)->mercenary_pool, hills);
  EXPECT_EQ(map.region(3)->mercenary_pool, nullptr);
  const MERCENARY_POOL_ENTRY& spearmen = *hills->entries[0];
  EXPECT_EQ(spearmen.experience, 1u);
  EXPECT_EQ(spearmen.cost, 300u);
  EXPECT_FLOAT_EQ(spearmen.replenish_minimum, 0.15f);
  EXPECT_FLOAT_EQ(spearmen.replenish_maximum, 0.35f);
  EXPECT_EQ(spearmen.maximum, 3u);
  EXPECT_EQ(spearmen.factions.bits, 0xFu);
  EXPECT_EQ(hills->entries[1]->factions.bits, 0x3u);
  EXPECT_EQ(pools.pool_at(1)->units_available_for_faction(2), 2);
  EXPECT_EQ(pools.pool_at(1)->units_available_for_faction(0), 0);
  // The fixture's types are no mercenary types and have no pictures.
  EXPECT_STREQ(spearmen.card_image_path(), "data/ui/generic/generic_unit_card.tga");
  // Ids: pool in the low half, entry in the high half.
  EXPECT_EQ(pools.entry_by_id(1u << 16), hills->entries[1].get());
  EXPECT_EQ(pools.entry_by_id(2u << 16), nullptr);
  EXPECT_EQ(pools.entry_by_id(2), nullptr);
  // A folder without the file: no pools, no region keeps one.
  ASSERT_TRUE(pools.load("data/world/maps/campaign/nowhere"));
  EXPECT_EQ(pools.count(), 0u);
  EXPECT_EQ(map.region(1)->mercenary_pool, nullptr);
}

TEST_F(MERCENARIES, LinesAndTheirFirstErrors) {
  // A region listed twice takes the later pool; restrict without factions
  // lets nobody hire; a pool index 1 and entry 0 make id 1.
  ASSERT_TRUE(read("pool a\nregions Red_Hills\npool b\nregions Red_Hills Fen_Marsh\n"
                   "unit merc_archers, exp 2 cost 1 replenish 0 - 1 max 5 initial 3 restrict\nother\n"));
  EXPECT_EQ(map.region(0)->mercenary_pool, world.mercenary_pools.pool_at(1));
  EXPECT_EQ(world.mercenary_pools.entry_by_id(1)->factions.bits, 0u);
  const char* prefix = "Script Error in descr_mercenaries.txt, ";
  struct ROW {
    const char* text;
    const char* message;
  };
  const ROW rows[] = {
      {"pool a\nunit x\n", "at line 2, column 1.\n\nExpected 'regions'\n"},
      {"pool a\nregions Red_Hills Atlantis\n", "at line 2, column 19.\n\nUnrecognised region name found: 'Atlantis'\n"},
      {"pool a\nregions\nunit merc pikes, exp 1\n", "at line 3, column 6.\n\nUnrecognised unit name found: 'merc pikes'\n"},
      {"pool a\nregions\nunit merc_archers, cost 1\n", "at line 3, column 20.\n\nExpected 'exp'\n"},
      {"pool a\nregions\nunit merc_archers, exp 1 price\n", "at line 3, column 26.\n\nExpected 'cost'\n"},
      {"pool a\nregions\nunit merc_archers, exp 1 cost 2 refill\n", "at line 3, column 33.\n\nExpected 'replenish'\n"},
      {"pool a\nregions\nunit merc_archers, exp 1 cost 2 replenish 1 to 2\n",
       "at line 3, column 45.\n\nExpected '-'\n"},
      {"pool a\nregions\nunit merc_archers, exp 1 cost 2 replenish 1 - 2 cap 3\n",
       "at line 3, column 49.\n\nExpected 'max'\n"},
      {"pool a\nregions\nunit merc_archers, exp 1 cost 2 replenish 1 - 2 max 3 start 1\n",
       "at line 3, column 55.\n\nExpected 'initial'\n"},
      {"pool a\nregions\nunit merc_archers, exp 1 cost 2 replenish 1 - 2 max 3 initial 1 only red_house\n",
       "at line 3, column 65.\n\nExpected 'restrict'\n"},
      {"pool a\nregions\nunit merc_archers, exp 1 cost 2 replenish 1 - 2 max 3 initial 1 restrict RED_HOUSE pirates\n",
       "at line 3, column 84.\n\nExpected faction name, found 'pirates'\n"},
  };
  for (const ROW& row : rows) {
    data_error_reset();
    EXPECT_FALSE(read(row.text)) << row.message;
    EXPECT_EQ(std::string(data_error_text()), std::string(prefix) + row.message);
  }
}

TEST_F(MERCENARIES, ReplenishDrawsOncePerEntryAndHiresCheckFiveConditions) {
  ASSERT_TRUE(read("pool a\nregions Red_Hills\n"
                   "unit merc_spearmen, exp 1 cost 100 replenish 0.5 - 0.5 max 5 initial 0\n"
                   "unit merc_archers, exp 0 cost 10 replenish 0.2 - 0.4 max 2 initial 2\n"));
  MERCENARY_POOL_ENTRY& spearmen = *world.mercenary_pools.pool_at(0)->entries[0];
  MERCENARY_POOL_ENTRY& archers = *world.mercenary_pools.pool_at(0)->entries[1];
  spearmen.pool_size = 0.9f;
  EXPECT_EQ(spearmen.available_for_faction(0), 0);
  RANDOM_GENERATOR expected = world.random;
  world.mercenary_pools.replenish();
  expected.next_unit();
  expected.next_unit();  // the full entry draws too
  EXPECT_EQ(world.random.state, expected.state);
  EXPECT_FLOAT_EQ(spearmen.pool_size, 1.4f);
  EXPECT_FLOAT_EQ(archers.pool_size, 2.0f);
  EXPECT_EQ(spearmen.available_for_faction(0), 1);

  ARMY army;
  FACTION* red = get_faction(0);
  red->economics.treasury = 100;
  army.region_index = 0;
  CHARACTER_RECORD record;
  CHARACTER general(&record, nullptr);
  army.general = &general;
  STRATEGY_SELECTION::set_selected_character(2, &general);
  // Each condition in turn: no faction, wrong region, too poor, none left, full.
  EXPECT_FALSE(spearmen.can_hire(army));
  army.faction = red;
  army.region_index = 1;
  EXPECT_FALSE(spearmen.can_hire(army));
  army.region_index = 0;
  red->economics.treasury = 99;
  EXPECT_FALSE(spearmen.can_hire(army));
  red->economics.treasury = 100;
  army.unit_count = 20;
  EXPECT_FALSE(spearmen.can_hire(army));
  army.unit_count = 19;
  const int32_t refreshes = STRATEGY_SELECTION::refreshes();
  ASSERT_TRUE(spearmen.hire(army));
  EXPECT_EQ(army.unit_count, 20u);
  EXPECT_EQ(army.units[19]->hired_mercenary, 1);
  EXPECT_EQ(army.units[19]->experience, 1u);
  EXPECT_EQ(red->economics.treasury, 0);
  EXPECT_EQ(red->economics.expenses[FACTION_EXPENSE_MERCENARIES], 100);
  EXPECT_FLOAT_EQ(spearmen.pool_size, 0.4f);
  ASSERT_EQ(raised_events().size(), 1u);
  EXPECT_STREQ(raised_events()[0].name, "HireMercenaries");
  EXPECT_EQ(raised_events()[0].record, &record);
  EXPECT_EQ(general.pending_replans, 1);
  EXPECT_EQ(STRATEGY_SELECTION::refreshes(), refreshes + 1);
  EXPECT_EQ(ui_notify_army_record().last_army, &army);
  EXPECT_FALSE(spearmen.hire(army));
  STRATEGY_SELECTION::set_selected_character(2, nullptr);
}

TEST_F(MERCENARIES, LegionsAreSharedNumberedAndGrowTheirRoom) {
  legion_registry_clear();
  LEGION_DESCRIPTION* first = LEGION_DESCRIPTION::find_or_create("Legio I", nullptr);
  EXPECT_EQ(LEGION_DESCRIPTION::find_or_create("Legio I", nullptr), first);
  EXPECT_EQ(LEGION_DESCRIPTION::find_or_create(nullptr, nullptr), nullptr);
  EXPECT_NE(LEGION_DESCRIPTION::find_or_create("legio I", nullptr), first);
  EXPECT_EQ(first->display_text.length(), 0);
  EXPECT_EQ(first->next_number(), 1);
  EXPECT_EQ(first->next_number(), 2);
  EXPECT_EQ(first->next_number(), 3);
  LEGION_DESCRIPTION* texted = LEGION_DESCRIPTION::find_or_create_with_text("Legio II", UNISTRING("Second"));
  EXPECT_EQ(LEGION_DESCRIPTION::find_or_create_with_text("Legio II", UNISTRING("Other")), texted);
  EXPECT_STREQ(unistring_to_narrow(texted->display_text), "Second");
  for (int i = 3; i < 8; ++i) LEGION_DESCRIPTION::find_or_create(std::to_string(i).c_str(), nullptr);
  EXPECT_EQ(legion_registry_count(), 8u);
  EXPECT_EQ(legion_registry_capacity(), 8u);
  LEGION_DESCRIPTION::find_or_create("ninth", nullptr);
  EXPECT_EQ(legion_registry_capacity(), 16u);
  map.region(0)->legion = first;
  legion_registry_clear();
  EXPECT_EQ(legion_registry_count(), 0u);
  EXPECT_EQ(legion_registry_capacity(), 16u);
  EXPECT_EQ(map.region(0)->legion, nullptr);
}

TEST_F(MERCENARIES, PoolRecordGoldenBytesOldVersionsAndDamage) {
  ASSERT_TRUE(read("pool p\nregions Fen_Marsh Red_Hills\n"
                   "unit merc_slingers, exp 1 cost 2 replenish 0.5 - 1 max 3 initial 4 restrict slave\n"));
  OUTPUT_FILE out;
  ASSERT_TRUE(out.open(u"pools.bin", false));
  ASSERT_TRUE(world.mercenary_pools.write(out));
  out.close();
  std::vector<uint8_t> expected;
  put_u32(expected, 1);
  put_text(expected, "p");
  put_u32(expected, 1);
  put_text(expected, "merc_slingers");
  for (uint32_t value : {1u, 2u, 0x3F000000u, 0x3F800000u, 3u, 0x40800000u}) put_u32(expected, value);
  expected.insert(expected.end(), {0, 0, 0, 0});  // entry index 0, then pool index 0
  put_u32(expected, 8);                           // slave
  put_u32(expected, 2);
  put_u32(expected, 2);
  put_u32(expected, 0);
  const std::vector<uint8_t> bytes = folder.read("pools.bin");
  ASSERT_EQ(bytes, expected);

  // Version 2 round trip, a region outside the map dropped on relinking.
  std::vector<uint8_t> far = bytes;
  far[far.size() - 4] = 9;
  folder.write("far.bin", far);
  INPUT_FILE in;
  ASSERT_TRUE(in.open(UNISTRING("far.bin"), true));
  ASSERT_TRUE(world.mercenary_pools.read(in, 2));
  EXPECT_EQ(map.region(2)->mercenary_pool, nullptr);  // cleared by the read
  world.mercenary_pools.relink_regions();
  const MERCENARY_POOL* pool = world.mercenary_pools.pool_at(0);
  ASSERT_EQ(pool->regions.size(), 1u);
  EXPECT_EQ(map.region(2)->mercenary_pool, pool);
  EXPECT_EQ(pool->entries[0]->factions.bits, 8u);
  EXPECT_FLOAT_EQ(pool->entries[0]->pool_size, 4.0f);

  // Version 1: no faction bits, every faction; an id the units lack drops
  // the entry quietly.
  std::vector<uint8_t> v1 = bytes;
  v1.erase(v1.end() - 16, v1.end() - 12);
  folder.write("v1.bin", v1);
  std::vector<uint8_t> unknown = v1;
  unknown[14] = 'x';
  folder.write("unknown.bin", unknown);
  INPUT_FILE v1_in, unknown_in;
  ASSERT_TRUE(v1_in.open(UNISTRING("v1.bin"), true));
  ASSERT_TRUE(world.mercenary_pools.read(v1_in, 1));
  EXPECT_EQ(world.mercenary_pools.pool_at(0)->entries[0]->factions.bits, 0xFu);
  ASSERT_TRUE(unknown_in.open(UNISTRING("unknown.bin"), true));
  ASSERT_TRUE(world.mercenary_pools.read(unknown_in, 1));
  EXPECT_TRUE(world.mercenary_pools.pool_at(0)->entries.empty());
  EXPECT_FALSE(data_error_reported());

  // Version 0: a unit index; 7 is no unit type, the entry fails with the
  // generic error.
  std::vector<uint8_t> v0;
  put_u32(v0, 1);
  put_text(v0, "p");
  put_u32(v0, 1);
  put_u32(v0, 7);
  for (uint32_t value : {1u, 2u, 0x3F000000u, 0x3F800000u, 3u, 0x40800000u}) put_u32(v0, value);
  v0.insert(v0.end(), {0, 0, 0, 0});
  put_u32(v0, 0);
  folder.write("v0.bin", v0);
  INPUT_FILE v0_in;
  ASSERT_TRUE(v0_in.open(UNISTRING("v0.bin"), true));
  ASSERT_TRUE(world.mercenary_pools.read(v0_in, 0));
  EXPECT_TRUE(world.mercenary_pools.pool_at(0)->entries.empty());
  EXPECT_STREQ(data_error_text(), "Generic Error:\n\nError reading mercenary description, unit index 7 is not valid\n");

  // Short, and counts beyond the bytes left.
  for (size_t cut : {size_t{3}, size_t{20}, bytes.size() - 1}) {
    folder.write("short.bin", std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(cut)));
    INPUT_FILE short_in;
    ASSERT_TRUE(short_in.open(UNISTRING("short.bin"), true));
    EXPECT_FALSE(world.mercenary_pools.read(short_in, 2)) << cut;
    EXPECT_EQ(world.mercenary_pools.count(), 0u);
  }
  std::vector<uint8_t> huge = bytes;
  huge[3] = 0x7F;
  folder.write("huge.bin", huge);
  INPUT_FILE huge_in;
  ASSERT_TRUE(huge_in.open(UNISTRING("huge.bin"), true));
  EXPECT_FALSE(world.mercenary_pools.read(huge_in, 2));
}

TEST_F(MERCENARIES, LegionRecordGoldenBytesAndReading) {
  legion_registry_clear();
  LEGION_DESCRIPTION::find_or_create_with_text("L1", UNISTRING("Ab"))->next_number();
  LEGION_DESCRIPTION::find_or_create("L2", nullptr);
  OUTPUT_FILE out;
  ASSERT_TRUE(out.open(u"legions.bin", false));
  ASSERT_TRUE(legion_registry_write(out));
  out.close();
  std::vector<uint8_t> expected;
  put_u32(expected, 2);
  put_text(expected, "L1");
  expected.insert(expected.end(), {2, 0, 'A', 0, 'b', 0});
  put_u32(expected, 1);
  put_text(expected, "L2");
  expected.insert(expected.end(), {0, 0});
  put_u32(expected, 0);
  const std::vector<uint8_t> bytes = folder.read("legions.bin");
  ASSERT_EQ(bytes, expected);
  OUTPUT_FILE closed;
  EXPECT_FALSE(legion_registry_write(closed));

  // The saved counts add onto the registered namesakes; L2 is not on this map.
  legion_registry_clear();
  LEGION_DESCRIPTION* l1 = LEGION_DESCRIPTION::find_or_create("L1", nullptr);
  INPUT_FILE in;
  ASSERT_TRUE(in.open(UNISTRING("legions.bin"), true));
  ASSERT_TRUE(legion_registry_read(in, 1));
  EXPECT_EQ(l1->count, 1);
  EXPECT_EQ(l1->display_text.length(), 0);
  EXPECT_EQ(legion_registry_count(), 1u);
  // Short records and a text longer than the bytes left fail.
  std::vector<uint8_t> long_text = bytes;
  long_text[10] = 0xFF;
  folder.write("long.bin", long_text);
  folder.write("short.bin", std::vector<uint8_t>(bytes.begin(), bytes.end() - 1));
  for (const char* name : {"long.bin", "short.bin"}) {
    INPUT_FILE damaged;
    ASSERT_TRUE(damaged.open(UNISTRING(name), true));
    EXPECT_FALSE(legion_registry_read(damaged, 1)) << name;
  }
  legion_registry_clear();
}

}  // namespace
