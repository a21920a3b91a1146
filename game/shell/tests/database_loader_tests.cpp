// Loading every database: the fixed order of steps, stopping at the first
// failing stopping part (fault injection at every part), tables that must not
// stay empty, the campaign unlock file and unloading.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/campaign/map/ground_roads.h"
#include "game/campaign/world/triumph_settings.h"
#include "game/db/units/info_level_masks.h"
#include "game/db/units/settlement_plan_db.h"
#include "game/db/campaign/culture_db.h"
#include "game/db/campaign/event_images_db.h"
#include "game/db/campaign/faction_db.h"
#include "game/db/campaign/names_db.h"
#include "game/db/units/strat_sundries_db.h"
#include "game/db/units/unit_group_formation_db.h"
#include "game/db/campaign/rebel_faction_db.h"
#include "game/campaign/map/ambient_settlements.h"
#include "game/campaign/map/general_features.h"
#include "game/multiplayer/network_manager_stand_in.h"
#include "game/shell/game_setup.h"
#include "game/shell/database_loader.h"
#include "game/shell/shell_options.h"
#include "game/shell/static_blocks.h"
#include "game/shell/tests/shell_test_folder.h"
#include "game/sound/sound_stand_in.h"
#include "game/util/text/data_error.h"
#include "zi_dudi/maths/maths_calculus.h"
#include "zi_dudi/maths/maths_trig.h"

namespace {

class DATABASE_LOADER : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.copy_sample_data();
    clean();
  }
  void TearDown() override {
    unload_all_databases();
    clean();
  }
  static void clean() {
    database_load_reset_test_hooks();
    database_load_failed = 0;
    data_error_reset();
    faction_db().unload();
    culture_db().unload();
  }
  // Every part in load order as (step, part).
  static std::vector<std::pair<int32_t, int32_t>> all_parts() {
    std::vector<std::pair<int32_t, int32_t>> parts;
    for (int32_t step = 1; step <= 49; ++step) {
      for (int32_t part = 0; part < database_load_part_count(step); ++part) parts.push_back({step, part});
    }
    return parts;
  }
  SHELL_TEST_FOLDER folder;
};

// The sample's four factions over its two cultures, as the faction reader
// leaves them (the building tree and the character types name them).
bool four_factions() {
  const char* ids[] = {"red_house", "blue_house", "green_house", "slave"};
  faction_db().set_faction_ids(ids, 4);
  const int32_t cultures[] = {0, 0, 1, 1};
  for (int32_t i = 0; i < 4; ++i) {
    faction_db().descriptor(i)->culture = cultures[i];
    culture_db().culture(cultures[i])->factions.add(i);
  }
  return true;
}
bool answers_true_reads_nothing() { return true; }

}  // namespace

TEST_F(DATABASE_LOADER, EveryStepRunsInOrderAndStandInsAreNamed) {
  ASSERT_TRUE(load_all_databases());
  EXPECT_EQ(database_load_failed, 0);
  EXPECT_FALSE(data_error_reported());
  const auto parts = all_parts();
  ASSERT_EQ(database_load_trace_count(), static_cast<int32_t>(parts.size()));
  for (int32_t i = 0; i < database_load_trace_count(); ++i) {
    const DATABASE_LOAD_TRACE_ENTRY* entry = database_load_trace(i);
    EXPECT_EQ(entry->step, parts[i].first);
    EXPECT_EQ(entry->part, parts[i].second);
    EXPECT_TRUE(entry->result) << entry->name;
  }
  // Every step number 1..49 has at least one part; a few are in several.
  EXPECT_EQ(database_load_part_count(39), 4);
  EXPECT_STREQ(database_load_part_name(39, 3), "advice");
  EXPECT_TRUE(database_load_part_stops(39, 3));
  EXPECT_TRUE(database_load_part_stops(39, 0));  // a table the game needs
  EXPECT_FALSE(database_load_part_stops(39, 1));
  EXPECT_EQ(database_load_part_count(50), 0);
  // The sample's cultures and factions are read; until their readers exist
  // these databases are stand-ins.
  EXPECT_EQ(culture_db().count(), 2u);
  EXPECT_EQ(faction_db().count(), 4u);
  for (int32_t i = 0; i < database_load_trace_count(); ++i) {
    const std::string name = database_load_trace(i)->name;
    if (name == "cultures" || name == "factions" || name == "beliefs" || name == "triumphs" ||
        name == "event pictures" || name == "names" || name == "horde settings" || name == "rebel factions" ||
        name == "formations" || name == "AI formations" || name == "settlement plans" ||
        name == "information masks" || name == "strategic sundries" || name == "strategic sundry models" ||
        name == "landscape features" || name == "ambient settlements" ||
        name == "ambient settlements second pass") {
      EXPECT_FALSE(database_load_trace(i)->stand_in) << name;
    }
  }
  EXPECT_TRUE(faction_db().is_loaded());
  EXPECT_EQ(faction_db().get_slave_index(), 3);
  // Steps 40 and 42: the sample's 13 marker types, each with its model.
  ASSERT_EQ(strat_sundries_db().type_count(), STRAT_SUNDRY_TYPE_MAXIMUM);
  EXPECT_EQ(strat_sundries_db().serial_counter(), STRAT_SUNDRY_TYPE_MAXIMUM);
  EXPECT_NE(strat_sundries_db().type(12).model, nullptr);
  // Step 35: green_house's horde lines, read after the unit types, and the
  // brigands with their description text and units.
  const FACTION_DESCRIPTOR& green = *faction_db().descriptor(2);
  ASSERT_EQ(green.horde_units.size(), 2u);
  EXPECT_STREQ(green.horde_units[1].text(), "war dogs");
  EXPECT_EQ(green.horde_max_percent_army_stack, 60u);
  EXPECT_EQ(green.horde_disband_percents.size(), 2u);
  EXPECT_TRUE(faction_db().descriptor(0)->horde_units.empty());
  const REBEL_FACTION_TYPE* brigands = rebel_faction_db().find(HASHED_STRING("brigands"));
  ASSERT_NE(brigands, nullptr);
  ASSERT_NE(brigands->description, nullptr);
  EXPECT_EQ(brigands->groups[UNIT_CATEGORY_INFANTRY].count, 2);
  EXPECT_EQ(brigands->groups[UNIT_CATEGORY_INFANTRY].units[0].soldiers, 40);
  EXPECT_EQ(names_db().count(NAME_KIND_CHARACTERS, 3), 3u) << "green_house's names, shared with slave";
  EXPECT_EQ(event_images_db().get_count(), 4);
  EXPECT_EQ(triumph_settings.triumph_boundary_3, 60);
  EXPECT_EQ(player_group_formations().count(), 1u);
  EXPECT_EQ(ai_group_formations().count(), 2u);
  // Step 40: the sample's plan file and plan files, then the masks.
  EXPECT_NE(SETTLEMENT_PLAN_DB::find_plan_set(HASHED_STRING("default_set")), nullptr);
  EXPECT_EQ(INFO_LEVEL_MASKS::mask(INFO_MASK_SETTLEMENT, 1), 0x19e00u);
  for (const char* name : {"buildings", "sound database"}) {
    bool found = false;
    for (int32_t i = 0; i < database_load_trace_count(); ++i) {
      if (std::string(database_load_trace(i)->name) == name) found = database_load_trace(i)->stand_in;
    }
    EXPECT_TRUE(found) << name;
  }
  // Step 1 builds the real front-end block: the front end can start from
  // here on, and the unload takes the block down last.
  EXPECT_FALSE(database_load_trace(0)->stand_in);
  EXPECT_NE(get_front_end_handler(), nullptr);
  EXPECT_NE(get_menu_game_setup(), nullptr);
  // Step 4: the network manager's defaults end with the check-log settings'.
  const uint32_t* defaults = get_network_manager()->default_settings;
  EXPECT_EQ(defaults[1], 127u);
  EXPECT_EQ(defaults[5], CHECK_LOG_SETTINGS().check_mask);
  EXPECT_EQ(defaults[6], 0xFFFFFFFFu);  // value_a -1
  EXPECT_NE(get_shape_set(), nullptr);
  EXPECT_NE(get_geography_table(), nullptr);
  EXPECT_NE(get_vegetation_db(), nullptr);
  EXPECT_NE(get_subtitles_panel(), nullptr);
  GROUND_ROADS::connection_points.append(ROAD_SQUARE{3, 4});  // left by a battle

  unload_all_databases();
  EXPECT_EQ(GROUND_ROADS::connection_points.count(), 0u);
  EXPECT_EQ(names_db().count(NAME_KIND_CHARACTERS, 3), 0u);
  EXPECT_EQ(event_images_db().get_count(), 0);
  EXPECT_EQ(ai_group_formations().count(), 0u);
  EXPECT_FALSE(faction_db().is_loaded());
  EXPECT_EQ(get_front_end_handler(), nullptr);
  EXPECT_EQ(front_end_objects_exist, 0);
  EXPECT_EQ(get_shape_set(), nullptr);
  EXPECT_EQ(get_geography_table(), nullptr);
  EXPECT_EQ(get_vegetation_db(), nullptr);
  EXPECT_EQ(get_subtitles_panel(), nullptr);
  unload_all_databases();  // twice is harmless
}

TEST_F(DATABASE_LOADER, AFailingPartStopsTheLoadOnlyWhenItIsAStoppingPart) {
  const auto parts = all_parts();
  for (size_t i = 0; i < parts.size(); ++i) {
    auto [step, part] = parts[i];
    clean();
    database_load_inject_failure(step, part);
    bool stops = database_load_part_stops(step, part);
    const std::string name = database_load_part_name(step, part);
    EXPECT_EQ(load_all_databases(), !stops) << step << " " << name;
    EXPECT_EQ(database_load_failed, stops ? 1 : 0) << step << " " << name;
    // The failure is the data error of the run, whatever came after it.
    EXPECT_EQ(std::string(data_error_text()),
              "Generic Error:\n\nDatabase step " + std::to_string(step) + " (" + name + ") failed.\n");
    ASSERT_EQ(database_load_trace_count(), static_cast<int32_t>(stops ? i + 1 : parts.size())) << name;
    EXPECT_FALSE(database_load_trace(static_cast<int32_t>(i))->result) << name;
    unload_all_databases();
  }
}

TEST_F(DATABASE_LOADER, AMissingAnimalFileStopsBeforeBuildingsCharactersAndDayTypes) {
  std::filesystem::remove(folder.file("data/descr_animals.txt"));
  EXPECT_FALSE(load_all_databases());
  const DATABASE_LOAD_TRACE_ENTRY* last = database_load_trace(database_load_trace_count() - 1);
  EXPECT_EQ(last->step, 23);
  EXPECT_STREQ(last->name, "animals");
  EXPECT_EQ(database_load_failed, 1);
}

TEST_F(DATABASE_LOADER, LandscapeTablesAndTheAmbientPlanCheck) {
  // Steps 15 and 18 read the sample's landscape files; 41 finds every plan.
  ASSERT_TRUE(load_all_databases()) << data_error_text();
  EXPECT_EQ(general_feature_db().record_count(), 1);
  EXPECT_EQ(ambient_settlement_db().record_count(), 5);
  unload_all_databases();
  EXPECT_EQ(ambient_settlement_db().record_count(), 0);
  EXPECT_FALSE(general_feature_db().is_loaded());

  // Missing files leave the tables empty without a message.
  clean();
  std::filesystem::remove(folder.file("data/descr_landscape_ambient_settlements.txt"));
  std::filesystem::remove(folder.file("data/descr_landscape_general_features.txt"));
  ASSERT_TRUE(load_all_databases()) << data_error_text();
  EXPECT_FALSE(data_error_reported());
  EXPECT_TRUE(ambient_settlement_db().is_loaded());
  EXPECT_EQ(ambient_settlement_db().record_count(), 0);
  EXPECT_EQ(general_feature_db().record_count(), 0);
  unload_all_databases();

  // A plan that is no ambient plan stops the load after the settlement plans.
  clean();
  std::ofstream(folder.file("data/descr_landscape_ambient_settlements.txt"))
      << "ambient_settlement farm\n{\ntype farm\nplan farmstead\nwinter_plan nowhere\n}\n";
  EXPECT_FALSE(load_all_databases());
  const DATABASE_LOAD_TRACE_ENTRY* last = database_load_trace(database_load_trace_count() - 1);
  EXPECT_EQ(last->step, 41);
  EXPECT_FALSE(last->result);
  EXPECT_EQ(database_load_failed, 1);
}

TEST_F(DATABASE_LOADER, TablesTheGameNeedsMayNotStayEmpty) {
  struct CASE {
    int32_t step;
    int32_t part;
    const char* name;
  };
  for (const CASE& c : {CASE{17, 0, "cultures"}, CASE{33, 0, "factions"}, CASE{39, 0, "character types"},
                        CASE{42, 2, "day types"}, CASE{12, 0, "climates"}}) {
    clean();
    database_load_replace_part(c.step, c.part, answers_true_reads_nothing);
    EXPECT_FALSE(load_all_databases()) << c.name;
    EXPECT_EQ(database_load_failed, 1) << c.name;
    EXPECT_EQ(std::string(data_error_text()),
              std::string("Generic Error:\n\nNo records read for the ") + c.name + " database.\n");
    const DATABASE_LOAD_TRACE_ENTRY* last = database_load_trace(database_load_trace_count() - 1);
    EXPECT_EQ(last->step, c.step);
    EXPECT_FALSE(last->result);
    unload_all_databases();
  }
  // A needed table whose reader answers false without a message of its own
  // stops the load the same way.
  clean();
  database_load_replace_part(17, 0, [] { return false; });
  EXPECT_FALSE(load_all_databases());
  EXPECT_STREQ(data_error_text(), "Generic Error:\n\nNo records read for the cultures database.\n");
  unload_all_databases();
  // A reader that fills its table passes.
  clean();
  database_load_replace_part(33, 0, four_factions);
  EXPECT_TRUE(load_all_databases());
  EXPECT_EQ(faction_db().count(), 4u);
  unload_all_databases();
  EXPECT_EQ(faction_db().count(), 0u);
}

TEST_F(DATABASE_LOADER, UnlockCampaignWritesEveryFactionIntoTheCampaignFolder) {
  folder.make_folder("data/world/maps/campaign/imperial_campaign");
  unlock_campaign = 1;
  database_load_replace_part(33, 0, four_factions);
  ASSERT_TRUE(load_all_databases());
  EXPECT_EQ(folder.read("data/world/maps/campaign/imperial_campaign/unlocked.txt"),
            (std::vector<uint8_t>{0x0F, 0x00, 0x00, 0x00}));

  // No campaign folder: the file is not written and the load goes on.
  unload_all_databases();
  clean();
  std::strcpy(default_campaign, "missing_campaign");
  database_load_replace_part(33, 0, four_factions);
  EXPECT_TRUE(load_all_databases());
  EXPECT_FALSE(data_error_reported());
}

TEST_F(DATABASE_LOADER, WithoutAudioTheSoundDatabaseIsNotRead) {
  sound_reset();
  no_audio = 1;
  ASSERT_TRUE(load_all_databases());
  EXPECT_FALSE(sound_database_loaded());
  unload_all_databases();
  no_audio = 0;
  ASSERT_TRUE(load_all_databases());
  EXPECT_TRUE(sound_database_loaded());
  release_sound_database();
}

TEST(MATH_TABLES, BuildAndFreeEveryTable) {
  EXPECT_TRUE(build_math_tables());
  EXPECT_NE(trig_sine_table, nullptr);
  EXPECT_NE(trig_arctangent_angle_table, nullptr);
  EXPECT_NE(shaping_table, nullptr);
  free_math_tables();
  EXPECT_EQ(trig_sine_table, nullptr);
  EXPECT_EQ(shaping_table, nullptr);
}
