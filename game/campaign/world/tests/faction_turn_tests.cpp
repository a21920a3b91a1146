#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/campaign/map/world_map.h"
#include "game/campaign/senate/senate_stand_in.h"
#include "zi_dudi/core/core_memory.h"
#include "game/campaign/strategy_map/map_features.h"
#include "game/campaign/strategy_map/strategy_map_stand_in.h"
#include "game/campaign/world/faction.h"
#include "game/campaign/world/world.h"
#include "game/db/campaign/faction_db.h"
#include "game/db/campaign/tests/sample_building_fixture.h"
#include "game/devtools/devtools_stand_in.h"
#include "game/script/triggers/faction_event_log.h"

namespace {

// The sample's factions red_house 0, blue_house 1, green_house 2 and the
// rebels 3 in a world of their own, in index order.
class FACTION_TURN : public SAMPLE_BUILDING_FIXTURE {
 protected:
  void SetUp() override {
    SAMPLE_BUILDING_FIXTURE::SetUp();
    set_world(&world);
    for (int32_t index = 0; index < 4; ++index) ASSERT_NE(world.add_faction(index), nullptr);
    world.slave_faction = 3;
    devtools_reset();
  }
  void TearDown() override {
    devtools_reset();
    set_world(nullptr);
    SAMPLE_BUILDING_FIXTURE::TearDown();
  }
  FACTION& faction(int32_t index) { return *world.faction_at(index); }

  WORLD world;
};

}  // namespace

TEST(AgentCatchChance, DetectionOverSkillTimesEighteen) {
  struct CASE {
    int32_t detection, skill, chance;
  };
  const CASE cases[] = {
      {5, 10, 9},                              // 0.5 x 18
      {5, 0, 0},                               // never caught
      {5, -3, 0},                              // clamped to 0
      {10, 10, 18}, {3, 1, 54}, {10, 25, 18},  // skill clamped to 10
      {2, 7, 5},                               // 5.14 truncated
      {1, 10, 1},                              // 1.8 truncated
      {0, 4, 0},
  };
  for (const CASE& c : cases)
    EXPECT_EQ(agent_catch_chance(c.detection, c.skill), c.chance) << c.detection << "/" << c.skill;
}

TEST_F(FACTION_TURN, NeighbourScanListsForeignRegionsOnceAndMarksSea) {
  // Regions 0..4: red holds 1 and 2, blue 3, region 4 has no owner and 0 is
  // sea. Region 3 borders both of red's regions; the sea region's own links
  // give nothing; an indirect link counts for nothing.
  WORLD_MAP map;
  map.set_size(5, 1, 5);
  map.regions[0].is_sea = 1;
  set_world_map(&map);
  const auto link = [&](int32_t from, int32_t to, bool indirect) {
    REGION_NEIGHBOUR& record = map.regions[from].neighbours.append();
    record.index = to;
    record.region = &map.regions[to];
    record.indirect = indirect ? 1 : 0;
  };
  link(1, 3, false);
  link(1, 4, false);
  link(2, 3, false);
  link(2, 0, true);
  link(0, 3, false);
  map.regions[1].owner = map.regions[2].owner = &faction(0);
  map.regions[3].owner = &faction(1);
  map.regions[0].owner = &faction(2);
  FACTION& red = faction(0);
  red.regions = {1, 2};
  red.update_neighbours();
  EXPECT_EQ(red.neighbour_regions, (std::vector<int32_t>{3}));
  EXPECT_EQ(red.neighbour_factions, 1u << 1);
  EXPECT_EQ(red.has_sea_region, 0);
  red.regions = {0, 1};
  red.update_neighbours();
  EXPECT_EQ(red.neighbour_regions, (std::vector<int32_t>{3}));
  EXPECT_EQ(red.has_sea_region, 1);
  // A faction that is not alive keeps what it had.
  red.state = 1;
  red.regions.clear();
  red.update_neighbours();
  EXPECT_EQ(red.neighbour_regions, (std::vector<int32_t>{3}));
  set_world_map(nullptr);
}

TEST_F(FACTION_TURN, CycleStartAppendsARankingRecordInEveryState) {
  struct CASE {
    const char* what;
    int32_t state, treasury;
    std::vector<int32_t> regions;
    float score, treasury_counted;
  };
  const CASE cases[] = {
      {"no settlements, debt counted as 0", 0, -300, {}, 0.0f, 0.0f},
      {"5000 with two regions counts 2400", 0, 5000, {1, 2}, 200.0f + 3.0f * 2400.0f, 5000.0f},
      {"a destroyed faction still ranks", 2, 700, {1}, 100.0f + 3.0f * 700.0f, 700.0f},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.what);
    FACTION& red = faction(0);
    red.state = c.state;
    red.economics.treasury = c.treasury;
    red.regions = c.regions;
    red.cooldown_a = 2;
    red.cooldown_b = 0;
    const size_t before = red.ranking_history.size();
    red.start_cycle();
    ASSERT_EQ(red.ranking_history.size(), before + 1);
    const FACTION_RANKING& record = red.ranking_history.back();
    EXPECT_EQ(record.regions, static_cast<float>(c.regions.size()));
    EXPECT_EQ(record.treasury, c.treasury_counted);
    EXPECT_EQ(record.population, 0.0f);
    EXPECT_FLOAT_EQ(record.score, c.score + 0.5f * (record.military + 2.0f * record.production));
    EXPECT_EQ(red.treasury_at_turn_start, c.treasury);
    // The cooldowns run down only while alive, and never below 0.
    EXPECT_EQ(red.cooldown_a, c.state == 0 ? 1 : 2);
    EXPECT_EQ(red.cooldown_b, 0);
  }
}

TEST_F(FACTION_TURN, SuperfactionGroupsShareOneFogTableEach) {
  // Blue leads a group with green and red; the rebels belong to none and
  // keep a table of their own.
  WORLD_MAP map;
  map.set_size(6, 4, 1);
  set_world_map(&map);
  FACTION& red = faction(0);
  FACTION& blue = faction(1);
  FACTION& green = faction(2);
  FACTION& rebels = faction(3);
  blue.subfactions = (1u << 0) | (1u << 2);
  red.superfaction = green.superfaction = 1;
  for (int32_t i = 0; i < world.faction_count; ++i) world.turn_order[i]->create_fog_of_war();
  ASSERT_NE(red.fog_of_war, nullptr);
  EXPECT_EQ(blue.fog_of_war, red.fog_of_war);
  EXPECT_EQ(green.fog_of_war, red.fog_of_war);
  EXPECT_EQ(red.fog_of_war->viewers, 0x7u);
  EXPECT_EQ(red.fog_of_war->width, 6);
  EXPECT_EQ(red.fog_of_war->height, 4);
  ASSERT_NE(rebels.fog_of_war, nullptr);
  EXPECT_NE(rebels.fog_of_war, red.fog_of_war);
  EXPECT_EQ(rebels.fog_of_war->viewers, 1u << 3);
  // What one member sees, all see.
  blue.fog_of_war->set_visibility(2, 3, 2);
  EXPECT_EQ(green.fog_of_war->visibility(2, 3), 2);
  EXPECT_EQ(rebels.fog_of_war->visibility(2, 3), 0);
  set_world_map(nullptr);
}

TEST_F(FACTION_TURN, MayEndTurnCases) {
  // Red plays with a computer controller; the console stops before blue.
  struct CASE {
    const char* what;
    int32_t player, state;
    bool controller, active, halt, work_done;
    int32_t named, stop;
    bool default_answer, expected;
  };
  const CASE cases[] = {
      {"a player's faction answers the default", 1, 0, true, true, false, false, 21, 21, true, true},
      {"a player's faction answers the default (false)", 1, 0, true, true, false, true, 21, 21, false, false},
      {"no controller", 0, 0, false, true, true, false, 21, 21, false, true},
      {"an inactive controller", 0, 0, true, false, true, false, 21, 21, false, true},
      {"the console halts the computer", 0, 0, true, true, true, true, 21, 21, true, false},
      {"destroyed, blue next is the stop faction", 0, 2, true, true, false, false, 21, 1, true, false},
      {"destroyed, another stop faction", 0, 2, true, true, false, false, 21, 2, false, true},
      {"defeated answers the default", 0, 1, true, true, false, true, 21, 21, false, false},
      {"alive, work not done: the default", 0, 0, true, true, false, false, 21, 21, false, false},
      {"alive, work done, no next faction named", 0, 0, true, true, false, true, 21, 1, false, true},
      {"alive, work done, after the named one comes the stop faction", 0, 0, true, true, false, true, 0, 1,
       true, false},
      {"alive, work done, after the named one another", 0, 0, true, true, false, true, 1, 1, false, true},
  };
  FACTION& red = faction(0);
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.what);
    red.controlled_by_player = c.player;
    red.state = c.state;
    if (red.controller != nullptr) HF_DELETE(red.controller);
    red.controller = c.controller ? HF_NEW(AI_FACTION, &red, 0) : nullptr;
    if (red.controller != nullptr) {
      red.controller->active = c.active ? 1 : 0;
      red.controller->work_done = c.work_done ? 1 : 0;
      red.controller->next_faction_index = c.named;
    }
    dev_console().halt_turn_end = c.halt;
    dev_console().stop_faction = c.stop;
    EXPECT_EQ(red.may_end_turn(c.default_answer), c.expected);
  }
  // Whatever the controller says, nothing ends while a character still
  // moves on the strategy map.
  STRATEGY_MAP map;
  set_strategy_map(&map);
  red.controlled_by_player = 1;
  map.moving_characters = 1;
  EXPECT_FALSE(red.may_end_turn(true));
  map.moving_characters = 0;
  map.pending_engagement = 1;
  EXPECT_FALSE(red.may_end_turn(true));
  map.pending_engagement = 0;
  EXPECT_TRUE(red.may_end_turn(true));
  set_strategy_map(nullptr);
}

TEST_F(FACTION_TURN, AnAgentIsCaughtWhenTheRollFallsBelowTheChance) {
  // Blue's spy (skill 10) in red's settlement against detection 5: chance
  // 9. The world's generator is set so that its next percent roll is known.
  FACTION& red = faction(0);
  FACTION& blue = faction(1);
  CHARACTER_RECORD* record = blue.new_record();
  record->skill = 10;
  CHARACTER spy(record, nullptr);
  SETTLEMENT settlement;
  for (const bool caught : {false, true}) {
    SCOPED_TRACE(caught);
    // Find a generator state whose percent roll lands on the wanted side.
    uint32_t state = 1;
    for (;; ++state) {
      RANDOM_GENERATOR probe;
      probe.seed(state);
      if ((probe.next_percent() < 9) == caught) break;
    }
    world.random.seed(state);
    caught_agent_notes().clear();
    world.diplomacy.hostile_acts.clear();
    const uint32_t expelled = spy.expulsions;
    red.check_enemy_agent(&spy, 5, &settlement);
    EXPECT_EQ(spy.expulsions, expelled + (caught ? 1 : 0));
    ASSERT_EQ(world.diplomacy.hostile_acts.size(), caught ? 1u : 0u);
    ASSERT_EQ(caught_agent_notes().size(), caught ? 1u : 0u);
    if (caught) {
      EXPECT_EQ(world.diplomacy.hostile_acts[0].from, 1);
      EXPECT_EQ(world.diplomacy.hostile_acts[0].to, 0);
      EXPECT_EQ(world.diplomacy.hostile_acts[0].severity, 30);
      EXPECT_EQ(caught_agent_notes()[0].outcome, 3);
      ASSERT_EQ(red.watched_characters.size(), 1u);
      EXPECT_EQ(red.watched_characters[0]->get(), &spy);
    }
  }
  // Without a settlement no event record is made; skill 0 is never caught
  // and draws nothing.
  caught_agent_notes().clear();
  world.random.seed(1);
  while (true) {
    RANDOM_GENERATOR probe = world.random;
    if (probe.next_percent() < 9) break;
    world.random.next();
  }
  red.check_enemy_agent(&spy, 5, nullptr);
  EXPECT_TRUE(caught_agent_notes().empty());
  record->skill = 0;
  const uint32_t before = world.random.state;
  red.check_enemy_agent(&spy, 5, &settlement);
  EXPECT_EQ(world.random.state, before);
  red.watched_characters.clear();
}

TEST_F(FACTION_TURN, ADeadSenateEmptiesTheMissionsAtTheTurnEnd) {
  world.superfactions.push_back({1, 1u << 0});
  FACTION& red = faction(0);
  for (int32_t i = 0; i < 3; ++i) red.missions.push_back(HF_NEW(SENATE_MISSION_IMPL));
  red.missions[1]->finished = 1;
  red.review_missions();
  // A living senate without its AI: the finished mission goes, order kept.
  EXPECT_EQ(red.missions.size(), 2u);
  faction(1).state = 2;
  red.review_missions();
  EXPECT_TRUE(red.missions.empty());
}

TEST_F(FACTION_TURN, CampaignStartSizesTheBattleRecordsAndMakesControllers) {
  struct CASE {
    int32_t index, state, player;
    uint32_t subfactions;
    int32_t kind;  // -1 none
  };
  const CASE cases[] = {
      {0, 0, 0, 0, 0},        // a computer faction
      {1, 0, 1, 0, 3},        // the player's assistant
      {2, 0, 0, 1u << 0, 1},  // a superfaction: the senate's AI
      {3, 1, 0, 0, -1},       // not alive: no controller
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.index);
    FACTION& f = faction(c.index);
    f.state = c.state;
    f.controlled_by_player = c.player;
    f.subfactions = c.subfactions;
    f.regions = {4, 5};
    f.begin_campaign();
    ASSERT_EQ(f.battle_records.size(), faction_db().count());
    for (const FACTION_BATTLE_RECORD& record : f.battle_records) {
      EXPECT_EQ(record.wins, 0);
      EXPECT_EQ(record.losses, 0);
      EXPECT_EQ(record.last_result, -1);
    }
    EXPECT_EQ(f.turns_value, 2);
    EXPECT_EQ(f.controller != nullptr ? f.controller->kind : -1, c.kind);
  }
  EXPECT_EQ(static_cast<AI_FACTION*>(world.senate), faction(2).controller);
}
