// Test fixture of the building tests: the sample game copied into a fresh
// working folder, its string tables, cultures, factions and beliefs read; the
// building database and the test items emptied after each test.
//
// SAMPLE_CAMPAIGN_MAP: a world with the sample's factions set up, world map (40 x 40 tiles, regions 0 sea
// (column 0), 1 north with a port (to column 19), 2 south without; settlement tiles (10, 20) and
// (30, 30)) and strategy map made the game's for one test, with the sample
// buildings read and one settlement plan "plan_a"; settlements are freed
// before the databases.
#pragma once

#include <gtest/gtest.h>

#include "game/campaign/map/world_map.h"
#include "game/campaign/strategy_map/strategy_map_stand_in.h"
#include "game/campaign/world/world.h"
#include "game/db/campaign/belief_db.h"
#include "game/db/units/tests/support/unit_fixture.h"
#include "game/db/units/settlement_plan_db.h"
#include "game/db/campaign/building_db.h"
#include "game/db/campaign/culture_db.h"
#include "game/db/campaign/faction_db.h"
#include "game/display/database/display_db_stand_in.h"
#include "game/front_end/shared_text.h"
#include "game/shell/tests/shell_test_folder.h"
#include "game/util/text/data_error.h"

class SAMPLE_BUILDING_FIXTURE : public ::testing::Test {
 protected:
  void SetUp() override {
    data_error_reset();
    folder.copy_sample_data();
    load_string_tables();
    ASSERT_TRUE(load_cultures());
    ASSERT_TRUE(load_factions());
    ASSERT_TRUE(load_belief_database());
  }
  void TearDown() override {
    building_db().unload();
    set_items(nullptr, nullptr, 0);
    unload_belief_database();
    unload_factions();
    unload_cultures();
    release_string_tables();
    data_error_reset();
  }

  SHELL_TEST_FOLDER folder;
};

class SAMPLE_CAMPAIGN_MAP : public SAMPLE_BUILDING_FIXTURE {
 protected:
  void SetUp() override {
    SAMPLE_BUILDING_FIXTURE::SetUp();
    ASSERT_TRUE(building_db().load()) << data_error_text();
    set_world(&world);
    for (uint32_t i = 0; i < faction_db().count(); ++i) world.add_faction(static_cast<int32_t>(i));
    set_world_map(&map);
    set_strategy_map(&strategy);
    map.set_size(40, 40, 3);
    const char* const names[3][2] = {{"sea", ""}, {"north", "Kesh"}, {"south", "Ardent"}};
    for (int32_t r = 0; r < 3; ++r) {
      map.regions[r].name.assign(names[r][0]);
      map.regions[r].settlement_name.assign(names[r][1]);
      map.regions[r].rebel_faction = faction_db().index_of("slave");
    }
    map.regions[1].port_allowed = map.regions[1].port_site = true;
    map.regions[1].settlement_x = 10;
    map.regions[1].settlement_y = 20;
    map.regions[2].settlement_x = 30;
    map.regions[2].settlement_y = 30;
    for (int32_t y = 0; y < 40; ++y)
      for (int32_t x = 0; x < 40; ++x) map.set_region_at(x, y, x == 0 ? 0 : x < 20 ? 1 : 2);
    const char* plans[] = {"plan_a"};
    SETTLEMENT_PLAN_DB::set_plan_set_names(plans, 1);
    const char* units[] = {"kesh spearmen", "kesh archers"};
    ASSERT_TRUE(load_unit_fixture(units, 2));
  }
  void TearDown() override {
    world.clear();
    set_world(nullptr);
    set_world_map(nullptr);
    set_strategy_map(nullptr);
    SETTLEMENT_PLAN_DB::unload();
    load_unit_fixture(nullptr, 0);
    SAMPLE_BUILDING_FIXTURE::TearDown();
  }

  int32_t faction(const char* id) const { return faction_db().index_of(id); }

  WORLD world;
  WORLD_MAP map;
  STRATEGY_MAP strategy;
};
