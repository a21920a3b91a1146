#include <gtest/gtest.h>

#include <vector>

#include "game/ai/campaign/campaign_ai_stand_in.h"
#include "game/battle/core/battle.h"
#include "game/campaign/map/world_map.h"
#include "game/campaign/strategy_map/strategy_map_stand_in.h"
#include "game/campaign/world/faction.h"
#include "game/campaign/world/world.h"
#include "game/db/campaign/faction_db.h"
#include "game/db/campaign/tests/sample_building_fixture.h"
#include "game/ui/battle/subtitles_panel_stand_in.h"
#include "game/ui/campaign_hud/message_builder_stand_in.h"
#include "game/ui/campaign_scrolls/ui_notify_stand_in.h"

namespace {

// The sample's factions red_house 0, blue_house 1, green_house 2 and the
// rebels 3, in the turn order blue, red, green, rebels: turn positions and
// faction indices differ for the first two.
class WORLD_TURN_STEPS : public SAMPLE_BUILDING_FIXTURE {
 protected:
  void SetUp() override {
    SAMPLE_BUILDING_FIXTURE::SetUp();
    set_world(&world);
    for (const int32_t index : {1, 0, 2, 3}) ASSERT_NE(world.add_faction(index), nullptr);
    world.slave_faction = 3;
    raised_standings_messages().clear();
    sent_standings_messages().clear();
  }
  void TearDown() override {
    set_world(nullptr);
    SAMPLE_BUILDING_FIXTURE::TearDown();
  }

  // The faction's last ranking record: regions, treasury, military,
  // production.
  void rank(int32_t index, float regions, float treasury, float military, float production) {
    FACTION_RANKING record;
    record.regions = regions;
    record.treasury = treasury;
    record.military = military;
    record.production = production;
    world.faction_at(index)->ranking_history.push_back(record);
  }

  WORLD world;
};

}  // namespace

TEST_F(WORLD_TURN_STEPS, StandingsFollowTheLastRankingRecordsWithTheirMessages) {
  struct STEP {
    const char* what;
    float ranks[4][4];  // per faction index: regions, treasury, military, production
    int32_t states[4];
    int32_t leaders[4];
    std::vector<STANDINGS_MESSAGE_NOTE> sent;
    size_t raised;
  };
  const STEP steps[] = {
      {"first leaders; blue (first in turn order) keeps a tie with red; production stays none",
       {{2, 100, 0, 0}, {2, 0, 10, 0}, {1, 500, 10, 0}, {9, 900, 90, 0}},
       {0, 0, 0, 0},
       {1, 2, 1, 21},
       {{105, 1, 1}, {102, 2, 2}, {103, 1, 1}},
       3},
      {"red takes the regions: the former leader hears of it, naming red",
       {{3, 100, 0, 0}, {2, 0, 10, 0}, {1, 500, 10, 0}, {9, 900, 90, 0}},
       {0, 0, 0, 0},
       {0, 2, 1, 21},
       {{105, 0, 0}, {10, 1, 0}},
       1},
      {"green defeated: its lead passes to none and nothing is sent",
       {{3, 0, 0, 0}, {2, 0, 10, 0}, {1, 500, 10, 0}, {9, 900, 90, 0}},
       {0, 0, 1, 0},
       {0, 21, 1, 21},
       {},
       1},
      {"a leader that is not alive gets nothing, the new one does",
       {{3, 0, 0, 0}, {2, 0, 10, 0}, {1, 500, 50, 0}, {9, 900, 90, 0}},
       {0, 0, 0, 0},
       {0, 2, 2, 21},
       {{102, 2, 2}, {103, 2, 2}, {11, 1, 2}},
       2},
  };
  for (const STEP& step : steps) {
    SCOPED_TRACE(step.what);
    for (int32_t i = 0; i < 4; ++i) {
      world.faction_at(i)->state = step.states[i];
      rank(i, step.ranks[i][0], step.ranks[i][1], step.ranks[i][2], step.ranks[i][3]);
    }
    raised_standings_messages().clear();
    sent_standings_messages().clear();
    world.update_standings();
    for (int32_t c = 0; c < 4; ++c) EXPECT_EQ(world.ranking_leaders[c], step.leaders[c]) << c;
    EXPECT_EQ(raised_standings_messages().size(), step.raised);
    const std::vector<STANDINGS_MESSAGE_NOTE>& sent = sent_standings_messages();
    ASSERT_EQ(sent.size(), step.sent.size());
    for (size_t m = 0; m < sent.size(); ++m) {
      EXPECT_EQ(sent[m].kind, step.sent[m].kind) << m;
      EXPECT_EQ(sent[m].recipient, step.sent[m].recipient) << m;
      EXPECT_EQ(sent[m].named, step.sent[m].named) << m;
    }
  }
}

TEST_F(WORLD_TURN_STEPS, FactionsAtWarWithTheirSuperfactionAreFoundByTheirOwnRow) {
  // Red (turn position 1) is at war with green, its superfaction; blue
  // (position 0) is not. Reading rows by turn position would swap them.
  world.faction_at(0)->superfaction = 2;
  world.faction_at(1)->superfaction = 2;
  world.diplomacy.set_stance(0, 2, DIPLOMACY_STANCE_WAR);
  world.diplomacy.set_stance(1, 2, DIPLOMACY_STANCE_NEUTRAL);
  FACTION* out[WORLD_FACTION_SLOTS] = {};
  ASSERT_EQ(world.factions_at_war_with_superfaction(out), 1);
  EXPECT_EQ(out[0], world.faction_at(0));
}

TEST_F(WORLD_TURN_STEPS, SetupSlotsWithoutHumansLeaveNoPlayers) {
  WORLD_SETUP_SLOT slots[WORLD_FACTION_SLOTS];
  slots[0] = {1, 0, 0, 3, 4, 0, {}};
  slots[5] = {1, 0, 2, 6, 7, 0, {}};
  world.campaign_difficulty[9] = 8;
  world.apply_setup_slots(slots);
  EXPECT_EQ(world.human_player_count, 0);
  EXPECT_EQ(world.human_factions.bits, 0u);
  EXPECT_EQ(world.game_factions.bits, 0x5u);
  EXPECT_EQ(world.campaign_difficulty[0], 3);
  EXPECT_EQ(world.battle_difficulty[2], 7);
  EXPECT_EQ(world.campaign_difficulty[9], 1);
  EXPECT_EQ(world.battle_difficulty[1], 1);
}

TEST_F(WORLD_TURN_STEPS, InitialStancesBecomeAlliedNeutralOrWar) {
  FACTION_DB& factions = faction_db();
  factions.reset_attitudes();
  const int32_t relationships[] = {-50, 199, 200, 201, 1000};
  const int32_t stances[] = {0, 0, 200, 600, 600};
  for (int32_t i = 0; i < 4; ++i) factions.attitude(1, i).relationship = relationships[i];
  factions.attitude(2, 0).relationship = relationships[4];
  world.turn_number = 7;
  const int32_t advisor_resets = UI_ADVISOR::resets;
  world.apply_initial_diplomacy();
  for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(world.diplomacy.stance(1, i), stances[i]) << i;
  EXPECT_EQ(world.diplomacy.stance(2, 0), stances[4]);
  EXPECT_EQ(world.turn_number, 0u);
  EXPECT_EQ(world.setup_in_progress, 0);
  EXPECT_EQ(UI_ADVISOR::resets, advisor_resets + 1);
  EXPECT_EQ(UI_ADVISOR::last_reset_value, 1);
}

TEST_F(WORLD_TURN_STEPS, TradeRouteTilesFlagTheirRegions) {
  WORLD_MAP map;
  map.set_size(4, 2, 3);
  for (int32_t x = 0; x < 4; ++x) {
    map.set_region_at(x, 0, x < 2 ? 1 : 2);
    map.set_region_at(x, 1, 0);
  }
  map.tile(3, 0).trade_route = 1;
  set_world_map(&map);
  world.flag_trade_route_regions();
  set_world_map(nullptr);
  EXPECT_EQ(map.regions[0].has_trade_route_tile, 0);
  EXPECT_EQ(map.regions[1].has_trade_route_tile, 0);
  EXPECT_EQ(map.regions[2].has_trade_route_tile, 1);
}

TEST_F(WORLD_TURN_STEPS, EmptyFortsOfTheCurrentFactionGoOnlyDuringSetUp) {
  // Blue (turn position 0) starts its turn; it has an empty fort and a
  // garrisoned one, red an empty one.
  ARMY garrison(nullptr, false);
  const auto add_fort = [&](int32_t owner, ARMY* army) {
    FORT* fort = new FORT(owner, nullptr);
    fort->garrison_army = army;
    world.forts.push_back(fort);
    return fort;
  };
  FORT* empty_blue = add_fort(1, nullptr);
  FORT* held_blue = add_fort(1, &garrison);
  FORT* empty_red = add_fort(0, nullptr);
  const int32_t announced = ui_notify_world_record().forts_removed;
  world.current_turn_index = 0;
  world.start_faction_turn();
  EXPECT_EQ(world.forts.size(), 3u);
  EXPECT_EQ(empty_blue->info_clears, 1u);
  EXPECT_EQ(world.current_faction, world.faction_at(1));

  world.setup_in_progress = 1;
  world.start_faction_turn();
  world.setup_in_progress = 0;
  EXPECT_EQ(world.forts, (std::vector<FORT*>{held_blue, empty_red}));
  EXPECT_EQ(ui_notify_world_record().forts_removed, announced + 1);
  for (FORT* fort : world.forts) delete fort;
  world.forts.clear();
}

TEST_F(WORLD_TURN_STEPS, NewCycleRunsItsStepsAndKeepsTheStandings) {
  rank(2, 4, 0, 0, 0);
  const uint32_t cycle_steps = ai_campaign().cycle_steps;
  world.turn_number = 4;
  world.start_new_cycle();
  EXPECT_EQ(world.turn_number, 5u);
  EXPECT_EQ(world.diplomacy.attitude_cycle_steps, 1u);
  EXPECT_EQ(ai_campaign().cycle_steps, cycle_steps + 1);
  // Every faction ranked afresh at its cycle start: the new records decide.
  for (int32_t i = 0; i < 4; ++i)
    EXPECT_EQ(world.faction_at(i)->ranking_history.size(), i == 2 ? 2u : 1u) << i;
  world.skip_cycle_ai = 1;
  world.start_new_cycle();
  EXPECT_EQ(ai_campaign().cycle_steps, cycle_steps + 1);
  EXPECT_EQ(world.diplomacy.attitude_cycle_steps, 2u);
}
