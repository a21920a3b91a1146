// Test fixture of the building tests: the sample game copied into a fresh
// working folder, its string tables, cultures, factions and beliefs read; the
// building database and the test items emptied after each test.
#pragma once

#include <gtest/gtest.h>

#include "game/db/campaign/belief_db.h"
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
