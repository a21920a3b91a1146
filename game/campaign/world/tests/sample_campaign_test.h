// Test helper: a fixture over the sample campaign. Each test works in a copy
// of the sample's data folder with every database of the sample loaded and
// the front-end, campaign and battle blocks made; build_sample_campaign
// sets the campaign up by name as the program's "strat:" start does, every
// allowed faction in a slot, blue_house (1) the human player, and builds
// the world from it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "game/campaign/world/world.h"
#include "game/script/triggers/events_stand_in.h"
#include "game/shell/database_loader.h"
#include "game/shell/game_setup.h"
#include "game/shell/game_start.h"
#include "game/shell/static_blocks.h"
#include "game/shell/tests/shell_test_folder.h"
#include "game/util/text/data_error.h"

class SAMPLE_CAMPAIGN_TEST : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.copy_sample_data();
    data_error_reset();
    ASSERT_TRUE(load_all_databases()) << data_error_text();
    create_front_end_block();
    create_campaign_block();
    create_battle_block();
    raised_events().clear();
  }
  void TearDown() override {
    get_world()->clear();
    destroy_battle_block();
    destroy_campaign_block();
    destroy_front_end_block();
    unload_all_databases();
    raised_events().clear();
    data_error_reset();
  }

  static bool build_sample_campaign(uint32_t seed) {
    GAME_SETUP setup;
    setup.set_up_by_name("", "imperial_campaign", false, false, true);
    if (setup.valid == 0) return false;
    setup.seed = seed;
    GAME_SETUP_SLOT slots[GAME_SETUP_SLOT_COUNT];
    for (GAME_SETUP_SLOT& slot : slots) slot.clear();
    GAME_SETUP_SLOT::reset_all(slots, setup.playable_factions, FACTION_SET(1));
    return get_world()->build(world_setup_of(setup, slots));
  }

  SHELL_TEST_FOLDER folder;
};
