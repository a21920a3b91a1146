#include <gtest/gtest.h>

#include <algorithm>

#include "game/campaign/settlement/settlement_stand_in.h"
#include "game/shell/game_start.h"
#include "game/shell/static_blocks.h"

namespace {

std::vector<std::string> events_starting(char sign) {
  std::vector<std::string> names;
  for (const std::string& event : static_block_trace()) {
    if (event[0] == sign) names.push_back(event.substr(1));
  }
  return names;
}

TEST(StaticBlocks, GameBlocksAreBuiltOnceAndTornDownInReverse) {
  static_block_trace().clear();
  EXPECT_EQ(get_campaign_block(), nullptr);
  EXPECT_EQ(get_world(), nullptr);
  prepare_game_blocks();
  create_campaign_block();  // already built: nothing happens
  create_battle_block();
  const std::vector<std::string> built = events_starting('+');
  EXPECT_EQ(std::count(built.begin(), built.end(), "WORLD_MAP"), 1);
  ASSERT_FALSE(built.empty());
  EXPECT_EQ(built.front(), "WORLD_MAP");
  EXPECT_EQ(built.back(), "BATTLE_OBJECTIVES");
  EXPECT_LT(std::find(built.begin(), built.end(), "RESOURCE_MANAGER"),
            std::find(built.begin(), built.end(), "BATTLE_UISHELL"));

  CAMPAIGN_BLOCK* campaign = get_campaign_block();
  ASSERT_NE(campaign, nullptr);
  EXPECT_EQ(campaign, campaign_static_block().address);
  EXPECT_EQ(get_world(), &campaign->world);
  EXPECT_EQ(get_battle(), &get_battle_block()->battle);
  EXPECT_EQ(get_player_table(), &campaign->player_table);
  EXPECT_EQ(campaign->sundry_handle.object, &campaign->sundry_manager);
  EXPECT_EQ(campaign->world_uishell.object, &campaign->world);
  EXPECT_EQ(campaign->local_session.commands, &campaign->command_queue);
  EXPECT_EQ(campaign->strategy_map.resets, 1);
  EXPECT_EQ(campaign->strat_handler.first_flag, 1);
  EXPECT_EQ(campaign->ui_notify.word, 0u);
  EXPECT_EQ(get_battle_block()->battle_uishell.object, &get_battle_block()->battle);
  EXPECT_EQ(get_strategy_handler(), &campaign->strat_handler);
  EXPECT_EQ(campaign_block_replay_session(), &campaign->replay_session);
  campaign->ui_notify.word = 77;

  static_block_trace().clear();
  release_game_blocks();
  const std::vector<std::string> destroyed = events_starting('-');
  std::vector<std::string> reversed(built.rbegin(), built.rend());
  EXPECT_EQ(destroyed, reversed);
  EXPECT_EQ(campaign_objects_exist, 0);
  EXPECT_EQ(battle_objects_exist, 0);
  EXPECT_EQ(get_campaign_block(), nullptr);
  EXPECT_EQ(get_world(), nullptr);
  EXPECT_EQ(get_battle(), nullptr);
  EXPECT_EQ(get_strategy_handler(), nullptr);
  EXPECT_EQ(campaign_static_block().storage_constructed, 0);

  static_block_trace().clear();
  destroy_battle_block();  // not built: nothing happens
  destroy_campaign_block();
  EXPECT_TRUE(static_block_trace().empty());

  prepare_game_blocks();  // a new game starts from zeroed storage
  EXPECT_EQ(get_campaign_block()->ui_notify.word, 0u);
  release_game_blocks();
}

TEST(StaticBlocks, FrontEndBlockHoldsTheGameInProgress) {
  EXPECT_EQ(get_menu_game_setup(), nullptr);
  EXPECT_EQ(get_game_options(), nullptr);
  EXPECT_EQ(front_end_flag_bytes(), nullptr);
  create_front_end_block();
  MENU_GAME_SETUP* menu = get_menu_game_setup();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(get_game_options(), &menu->options);
  EXPECT_EQ(front_end_flag_bytes(), &menu->campaign_options);
  EXPECT_EQ(menu->check_mask, 0u);
  EXPECT_EQ(menu->slots[3].faction, 21);
  destroy_front_end_block();
  EXPECT_EQ(get_menu_game_setup(), nullptr);
  EXPECT_NE(get_landmark_manager(), nullptr);
}

TEST(StaticBlocks, CaptureDecisionConvertsAndAnswers) {
  SETTLEMENT_CAPTURE_DECISION decision;
  const int32_t before = capture_outcomes_applied;
  decision.conversion = 1;
  decision.decide(1);
  EXPECT_EQ(last_capture_choice, 3);
  EXPECT_EQ(decision.answered, 1);
  decision.decide(2);
  EXPECT_EQ(last_capture_choice, 2);
  EXPECT_EQ(capture_outcomes_applied, before + 2);
}

}  // namespace
