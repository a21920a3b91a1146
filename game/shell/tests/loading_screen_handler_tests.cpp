#include "game/shell/loading_screen_handler.h"

#include <gtest/gtest.h>

#include "game/display/sky_weather/loading_screen_stand_in.h"
#include "game/front_end/preferences_stand_in.h"

namespace {

// A handler that does nothing: a target of the loading screen.
class TARGET_HANDLER : public QUIET_HANDLER {};

class LoadingScreenHandler : public ::testing::Test {
 protected:
  void SetUp() override { reset(); }
  void TearDown() override { reset(); }

  void reset() {
    main_loop_reset();
    loading_screen_reset();
    player_preferences_reset();
    for (int32_t kind = 0; kind < LOADING_TARGET_OTHER; ++kind) {
      register_loading_target(static_cast<LOADING_TARGET_KIND>(kind), nullptr);
    }
    handler().target = nullptr;
    handler().countdown = 0;
    handler().value = FACTION_NONE;
    handler().text = UNISTRING();
    handler().transition = 0;
  }

  LOADING_SCREEN_HANDLER& handler() {
    return *static_cast<LOADING_SCREEN_HANDLER*>(get_loading_screen_handler());
  }

  // What the main loop does when the pending loading screen becomes current.
  void switch_to_loading_screen() {
    main_loop_state.pending_handler = nullptr;
    handler().choose_display_mode();
    handler().open();
    ASSERT_TRUE(handler().acquire_display_resources());
  }

  // Updates until the target is pending; answers the number of updates (at
  // most limit).
  int32_t updates_until_pending(HANDLER* target, int32_t limit = 20) {
    for (int32_t n = 1; n <= limit; ++n) {
      handler().update();
      if (main_loop_state.pending_handler == target) return n;
    }
    return -1;
  }

  TARGET_HANDLER target;
};

TEST_F(LoadingScreenHandler, GotoStoresTheCallAndMakesTheLoadingScreenPending) {
  UNISTRING quote("Winter, 270 BC");
  goto_loading_screen(&target, &quote, 4);
  EXPECT_EQ(main_loop_state.pending_handler, get_loading_screen_handler());
  EXPECT_EQ(pending_loading_screen_target(), &target);
  EXPECT_EQ(handler().value, 4);
  EXPECT_TRUE(handler().text.equals(quote));
  // An unknown handler gets the pair (13, 13).
  EXPECT_EQ(loading_screen().first_background, 13);
  EXPECT_EQ(loading_screen().second_background, 13);

  goto_loading_screen(&target, nullptr, FACTION_NONE);
  EXPECT_EQ(handler().text.length(), 0);
  // The target is the loading screen's only while it is pending.
  main_loop_state.pending_handler = &target;
  EXPECT_EQ(pending_loading_screen_target(), nullptr);
  EXPECT_EQ(loading_screen_target(&target), nullptr);
}

TEST_F(LoadingScreenHandler, BackgroundPairsFollowTheTargetKind) {
  struct CASE {
    LOADING_TARGET_KIND kind;
    int32_t first, second;
  } cases[] = {
      {LOADING_TARGET_BATTLE, 0, 1},       {LOADING_TARGET_MAP_VIEW, 0, 1},
      {LOADING_TARGET_CAMPAIGN, 2, 3},     {LOADING_TARGET_MOVIE, 4, 5},
      {LOADING_TARGET_EDITOR_SETUP, 6, 7}, {LOADING_TARGET_EDITOR, 8, 9},
      {LOADING_TARGET_FRONT_END, 10, 11},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.kind);
    TARGET_HANDLER kind_target;
    register_loading_target(c.kind, &kind_target);
    EXPECT_EQ(loading_target_kind(&kind_target), c.kind);
    goto_loading_screen(&kind_target, nullptr, FACTION_NONE);
    EXPECT_EQ(loading_screen().first_background, c.first);
    EXPECT_EQ(loading_screen().second_background, c.second);
    register_loading_target(c.kind, nullptr);
  }
  EXPECT_EQ(loading_target_kind(nullptr), LOADING_TARGET_OTHER);
}

TEST_F(LoadingScreenHandler, WithoutTransitionTheTargetIsPendingOnTheFourthUpdate) {
  goto_loading_screen(&target, nullptr, FACTION_NONE);
  switch_to_loading_screen();
  ASSERT_EQ(handler().transition, 0);  // nothing shown before, display mode changed
  EXPECT_EQ(updates_until_pending(&target), 4);
  EXPECT_EQ(handler().target, nullptr);
  // A later update before the switch hands nothing over again.
  main_loop_state.pending_handler = nullptr;
  handler().update();
  EXPECT_EQ(main_loop_state.pending_handler, nullptr);
  EXPECT_EQ(loading_screens_shown > 0, true);
}

TEST_F(LoadingScreenHandler, TransitionFromThePreviousPictureIsWaitedFor) {
  TARGET_HANDLER campaign;
  register_loading_target(LOADING_TARGET_CAMPAIGN, &campaign);
  // The first loading screen: shows picture 2 (first of the campaign pair),
  // then the campaign's own loading shows 3 and keeps it on screen.
  goto_loading_screen(&campaign, nullptr, FACTION_NONE);
  switch_to_loading_screen();
  EXPECT_EQ(loading_screen().shown_picture, 2 + 1);
  ASSERT_EQ(updates_until_pending(&campaign), 4);
  handler().release_display_resources();
  handler().close();
  EXPECT_EQ(loading_screen().shown_picture, 0);
  loading_screen().open(true);
  EXPECT_EQ(loading_screen().shown_picture, 3 + 1);
  loading_screen().mark_closed();

  // Leaving the campaign: the picture is still held, so the next loading
  // screen leads out of it with a transition and waits for it to finish.
  screen_transition().hold_transitions = true;
  goto_loading_screen(&target, nullptr, FACTION_NONE);
  switch_to_loading_screen();
  ASSERT_EQ(handler().transition, 1);
  EXPECT_EQ(screen_transition().kind, LOADING_TRANSITION_KIND);
  EXPECT_FLOAT_EQ(screen_transition().seconds, LOADING_TRANSITION_SECONDS);
  EXPECT_EQ(screen_transition().state, 1);
  for (int32_t i = 0; i < 10; ++i) handler().update();
  EXPECT_EQ(main_loop_state.pending_handler, nullptr);
  handler().render();
  EXPECT_EQ(screen_transition().draws, 1);
  screen_transition().finished = true;
  EXPECT_EQ(updates_until_pending(&target), 4);
  handler().release_display_resources();
  EXPECT_EQ(screen_transition().released, 1);
}

TEST_F(LoadingScreenHandler, DisplayModeChangeDecidesTheTransition) {
  TARGET_HANDLER battle;
  register_loading_target(LOADING_TARGET_BATTLE, &battle);
  player_preferences.battle_width = 1280;
  player_preferences.battle_height = 1024;
  goto_loading_screen(&battle, nullptr, FACTION_NONE);
  handler().choose_display_mode();
  EXPECT_EQ(handler().transition, 0);
  EXPECT_EQ(main_loop_state.wanted_width, 1280);
  EXPECT_EQ(main_loop_state.battle_display_mode, 1);
  handler().choose_display_mode();
  EXPECT_EQ(handler().transition, 1);
  // Any other target takes the campaign mode: a change again.
  goto_loading_screen(&target, nullptr, FACTION_NONE);
  handler().choose_display_mode();
  EXPECT_EQ(handler().transition, 0);
  EXPECT_EQ(main_loop_state.battle_display_mode, 0);
}

TEST_F(LoadingScreenHandler, FactionPictureOnlyForAFaction) {
  goto_loading_screen(&target, nullptr, FACTION_NONE);
  switch_to_loading_screen();
  EXPECT_EQ(loading_screen().faction_picture, FACTION_NONE);
  handler().release_display_resources();
  EXPECT_EQ(loading_screen().faction_picture_releases, 0);
  handler().close();

  goto_loading_screen(&target, nullptr, 3);
  switch_to_loading_screen();
  EXPECT_EQ(loading_screen().faction_picture, 3);
  handler().release_display_resources();
  EXPECT_EQ(loading_screen().faction_picture_releases, 1);
}

TEST_F(LoadingScreenHandler, AcquireAndCloseDriveTheLoadingScreen) {
  TARGET_HANDLER battle;
  register_loading_target(LOADING_TARGET_BATTLE, &battle);
  UNISTRING text("Spring, 264 BC");
  goto_loading_screen(&battle, &text, FACTION_NONE);
  switch_to_loading_screen();
  LOADING_SCREEN& screen = loading_screen();
  EXPECT_TRUE(screen.background_loaded);
  EXPECT_TRUE(screen.background_battle);
  EXPECT_TRUE(screen.is_open);
  EXPECT_EQ(screen.shown_picture, 0 + 1);
  EXPECT_EQ(screen.logo_picture, screen.shown_picture);
  EXPECT_EQ(screen.quote_text, u"Spring, 264 BC");
  handler().release_display_resources();
  EXPECT_FALSE(screen.background_loaded);
  EXPECT_FALSE(screen.is_open);
  EXPECT_EQ(screen.logo_releases, 1);
  EXPECT_EQ(screen.surface_releases, 1);
  handler().close();
  EXPECT_FALSE(screen.quote_chosen);
  EXPECT_EQ(screen.shown_picture, 0);
  EXPECT_EQ(handler().target, nullptr);
}

}  // namespace
