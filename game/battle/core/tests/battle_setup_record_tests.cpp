#include <gtest/gtest.h>

#include <memory>

#include "game/battle/core/battle.h"
#include "game/battle/core/battle_objectives_stand_in.h"
#include "game/campaign/settlement/settlement_stand_in.h"

// A capture objective takes the battle location of the settlement fought
// over (one location, made once) or, without one, no target and state 2;
// objectives reach only alliances that exist; a new set-up starts afresh.
TEST(BattleSetupRecord, ObjectivesFindTheSettlementFoughtOver) {
  auto battle = std::make_unique<BATTLE>();
  SETTLEMENT settlement;
  struct CASE {
    SETTLEMENT* fought_over;
    int32_t state;
  } cases[] = {{&settlement, 1}, {nullptr, 2}};
  for (const CASE& c : cases) {
    battle->setup(5, 6, 2, c.fought_over ? 3 : 2, false, c.fought_over);
    FACTION_SET sides(0);
    ASSERT_EQ(battle->add_alliance(sides, BATTLE_ALLIANCE_FLAGS(), false, true), 0);
    BATTLE_OBJECTIVES objectives;
    objectives.add(BATTLE_OBJECTIVE::destroy_or_rout_enemy(0));
    objectives.add(BATTLE_OBJECTIVE::capture_major_settlement(0));
    EXPECT_FALSE(battle->add_objectives(1, objectives));
    ASSERT_TRUE(battle->add_objectives(0, objectives));
    std::vector<BATTLE_OBJECTIVE>& held = battle->get_alliance(0)->objectives;
    ASSERT_EQ(held.size(), 2u);
    for (BATTLE_OBJECTIVE& objective : held) objective.refresh_target(*battle);
    const BATTLE_LOCATION* location = battle->settlement_location();
    EXPECT_EQ(held[0].state, 1);
    EXPECT_EQ(held[0].target, nullptr);
    EXPECT_FALSE(held[0].is_target(location));
    EXPECT_EQ(held[1].type, BATTLE_OBJECTIVE_CAPTURE_MAJOR_SETTLEMENT);
    EXPECT_EQ(held[1].state, c.state);
    EXPECT_EQ(held[1].target, location);
    EXPECT_EQ(held[1].is_target(location), c.fought_over != nullptr);
    if (location != nullptr) {
      EXPECT_EQ(location->settlement, &settlement);
      EXPECT_EQ(location->tile_x, 5);
    }
    EXPECT_EQ(battle->get_alliance(0)->local, 1);
  }
  battle->setup(0, 0, 1, 2, true);
  EXPECT_EQ(battle->get_alliance_count(), 0);
  EXPECT_TRUE(battle->is_night());
}
