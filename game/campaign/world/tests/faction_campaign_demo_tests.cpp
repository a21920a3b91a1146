// The factions through thirty campaign turns of the sample campaign: the
// world built from the sample's description as the game start builds it
// (players under their controllers, the initial stances), then played
// headless through WORLD::update, the player's turn ended as the player
// would end it. A few things happen to the factions on set turns, as the
// game would make them happen: red_house's son comes of age, its leader
// dies, red_house takes green_house's only settlement (green_house, which
// may become a horde, wanders as one) and the horde takes a settlement of
// red_house again. Each test works in a copy of the sample's data folder.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "game/ai/campaign/campaign_ai_stand_in.h"
#include "game/battle/core/battle.h"
#include "game/campaign/character/diplomacy_stand_in.h"
#include "game/campaign/map/world_map.h"
#include "game/campaign/strategy_map/strategy_map_stand_in.h"
#include "game/campaign/world/faction.h"
#include "game/campaign/world/horde.h"
#include "game/campaign/world/tests/sample_campaign_test.h"
#include "game/campaign/world/world.h"
#include "game/db/campaign/character_db.h"
#include "game/db/campaign/character_factory.h"
#include "game/db/campaign/faction_db.h"
#include "game/script/triggers/events_stand_in.h"
#include "game/shell/static_blocks.h"
#include "game/ui/campaign_hud/message_builder_stand_in.h"
#include "game/util/sync_checksum.h"
#include "game/util/text/data_error.h"

namespace {

constexpr int32_t RED = 0;
constexpr int32_t BLUE = 1;
constexpr int32_t GREEN = 2;
constexpr int32_t TURNS = 30;
// The turns on which things happen to the factions.
constexpr uint32_t SON_COMES_OF_AGE = 2;
constexpr uint32_t LEADER_DIES = 3;
constexpr uint32_t GREEN_LOSES_ITS_HOME = 4;
constexpr uint32_t HORDE_TAKES_A_SETTLEMENT = 7;
constexpr uint32_t TEN_TURNS = 10;

uint32_t mix(uint32_t sum, float value) { return sync_checksum_mix_int(sum, std::bit_cast<int32_t>(value)); }

// The position of a record in its faction's list, -1 none: a run's own
// allocation order is not compared.
int32_t record_position(const FACTION& faction, const CHARACTER_RECORD* record) {
  for (size_t i = 0; i < faction.character_records.size(); ++i) {
    if (faction.character_records[i].get() == record) return static_cast<int32_t>(i);
  }
  return -1;
}

// What one campaign turn leaves behind, folded: the campaign generator, and
// per faction in turn order its state, economics (treasury, projection,
// ring and every row in use), last ranking record, leader and heir, horde
// byte and horde record; the standings and the region owners.
uint32_t turn_checksum(const WORLD& world) {
  uint32_t sum = sync_checksum_mix_int(0, static_cast<int32_t>(world.random.state));
  for (int32_t i = 0; i < world.faction_count; ++i) {
    const FACTION& faction = *world.turn_order[i];
    sum = sync_checksum_mix_int(sum, faction.index);
    sum = sync_checksum_mix_int(sum, faction.state);
    const FACTION_ECONOMICS& economics = faction.economics;
    for (const int32_t value :
         {economics.treasury, economics.projected_income, static_cast<int32_t>(economics.first_row),
          static_cast<int32_t>(economics.current_row), static_cast<int32_t>(economics.row_count)}) {
      sum = sync_checksum_mix_int(sum, value);
    }
    for (uint32_t row = 0; row < economics.row_count; ++row) {
      const ECONOMICS_DATA& data = economics.history[(economics.first_row + row) % ECONOMICS_HISTORY_ROWS];
      for (const int32_t word : data.words) sum = sync_checksum_mix_int(sum, word);
    }
    sum = sync_checksum_mix_int(sum, static_cast<int32_t>(faction.ranking_history.size()));
    if (!faction.ranking_history.empty()) {
      const FACTION_RANKING& last = faction.ranking_history.back();
      for (const float value :
           {last.score, last.military, last.production, last.regions, last.treasury, last.population}) {
        sum = mix(sum, value);
      }
    }
    sum = sync_checksum_mix_int(sum, record_position(faction, faction.leader));
    sum = sync_checksum_mix_int(sum, record_position(faction, faction.heir));
    sum = sync_checksum_mix_int(sum, faction.is_horde);
    const HORDE& horde = *faction.horde;
    for (const int32_t value : {horde.taken_by_faction, horde.position_x, horde.position_y,
                                horde.units_to_raise, int32_t{horde.surrendered_this_turn},
                                horde.times_horded, int32_t{horde.has_horde_units}, horde.unit_cap}) {
      sum = sync_checksum_mix_int(sum, value);
    }
    for (const int32_t index : horde.hordes_in_territory) sum = sync_checksum_mix_int(sum, index);
  }
  for (const int32_t leader : world.ranking_leaders) sum = sync_checksum_mix_int(sum, leader);
  if (const WORLD_MAP* map = get_world_map()) {
    for (const MAP_REGION& region : map->used_regions())
      sum = sync_checksum_mix_int(sum, region.owner != nullptr ? region.owner->index : WORLD_NO_FACTION);
  }
  return sum;
}

// The title events raised (name, record), in order.
struct TITLE_EVENT {
  const char* name;
  const CHARACTER_RECORD* record;
};
std::vector<TITLE_EVENT> title_events() {
  std::vector<TITLE_EVENT> events;
  for (const TRIGGER_EVENT& event : raised_events()) {
    if (std::strstr(event.name, "Faction") != nullptr && std::strstr(event.name, "Turn") == nullptr)
      events.push_back({event.name, event.record});
  }
  return events;
}

// What the scripted turns did, for the checks of the demo.
struct SCENARIO {
  CHARACTER_RECORD* son = nullptr;
  CHARACTER* grown_son = nullptr;
  const CHARACTER_RECORD* old_leader = nullptr;
  const CHARACTER_RECORD* old_heir = nullptr;
  std::vector<TITLE_EVENT> succession;
  SETTLEMENT* green_home = nullptr;
  SETTLEMENT* retaken = nullptr;
  int32_t green_treasury_at_loss = 0;
  int32_t green_loot_at_loss = 0;
  int32_t horde_units_before_retaking = 0;
};

FACTION& green_house(WORLD& world) { return *world.faction_at(faction_db().index_of("green_house")); }

// The things that happen on set turns, as the game would make them happen.
void play_turn_events(WORLD& world, uint32_t turn, SCENARIO& scenario) {
  FACTION& red = *world.faction_at(RED);
  FACTION& green = green_house(world);
  if (turn == SON_COMES_OF_AGE) {
    // Aldric's son, 16, comes of age at the settlement his father holds.
    CHARACTER_RECORD* father = red.leader;
    scenario.son = create_character_record(red, -1, -1, 16, true, true, false);
    scenario.son->set_flag(CHARACTER_RECORD_FAMILY_TREE, true);
    scenario.son->father = father;
    scenario.grown_son = red.bring_character_of_age(scenario.son);
  } else if (turn == LEADER_DIES) {
    // The stand-in death, then the removal as the faction's update makes it.
    scenario.old_leader = red.leader;
    scenario.old_heir = red.heir;
    raised_events().clear();
    CHARACTER* leader = red.leader->character;
    leader->kill();
    red.remove_character(leader, false, false);
    scenario.succession = title_events();
  } else if (turn == GREEN_LOSES_ITS_HOME) {
    scenario.green_home = green.settlements.empty() ? nullptr : green.settlements[0];
    scenario.green_treasury_at_loss = green.economics.treasury;
    scenario.green_loot_at_loss = green.economics.current().income(ECONOMICS_INCOME_LOOT);
    if (scenario.green_home != nullptr) scenario.green_home->capture(&red);
  } else if (turn == HORDE_TAKES_A_SETTLEMENT) {
    for (SETTLEMENT* settlement : red.settlements) {
      if (settlement != red.capital) scenario.retaken = settlement;
    }
    scenario.horde_units_before_retaking = green.horde->count_horde_units();
    if (scenario.retaken != nullptr) scenario.retaken->capture(&green);
  }
}

class FACTION_CAMPAIGN_DEMO : public SAMPLE_CAMPAIGN_TEST {
 protected:
  // A fresh campaign block and the sample built from the seed, then the
  // game start's two set-up steps.
  static bool start(uint32_t seed) {
    destroy_campaign_block();
    create_campaign_block();
    if (!build_sample_campaign(seed)) return false;
    WORLD& world = *get_world();
    world.assign_player_control();
    world.apply_initial_diplomacy();
    return true;
  }

  // One tick: the player ends his turn when it is his, else the world runs.
  static void tick(WORLD& world) {
    const FACTION* current = world.current_faction;
    if (world.campaign_started != 0 && world.end_turn_requested == 0 && world.campaign_turn_complete == 0 &&
        current != nullptr && current->controlled_by_player != 0) {
      world.request_end_turn();
    } else {
      world.update();
    }
  }

  // The checksum after each of the turns, in order, the turn events played.
  static std::vector<uint32_t> play(uint32_t seed) {
    std::vector<uint32_t> sums;
    if (!start(seed)) return sums;
    WORLD& world = *get_world();
    SCENARIO scenario;
    uint32_t seen = world.turn_number;
    for (int32_t guard = 0; guard < 20000 && world.turn_number < TURNS; ++guard) {
      tick(world);
      if (world.turn_number != seen) {
        seen = world.turn_number;
        sums.push_back(turn_checksum(world));
        play_turn_events(world, seen, scenario);
      }
    }
    world.clear();
    return sums;
  }
};

}  // namespace

TEST_F(FACTION_CAMPAIGN_DEMO, ThirtyTurnsOfFactions) {
  ASSERT_TRUE(start(11)) << data_error_text();
  WORLD& world = *get_world();
  FACTION& red = *world.faction_at(RED);
  FACTION& blue = *world.faction_at(BLUE);
  FACTION& green = green_house(world);
  ASSERT_EQ(green.index, GREEN);
  ASSERT_TRUE(green.can_form_horde());
  raised_standings_messages().clear();

  // The superfaction group (blue_house with green_house) sees through one
  // table; red_house has its own.
  ASSERT_NE(blue.fog_of_war, nullptr);
  EXPECT_EQ(green.fog_of_war, blue.fog_of_war);
  EXPECT_NE(red.fog_of_war, blue.fog_of_war);
  // Initial stances: allied 0, neutral 200, at war 600.
  EXPECT_EQ(world.diplomacy.stance(BLUE, GREEN), DIPLOMACY_STANCE_ALLIED);
  EXPECT_EQ(world.diplomacy.stance(RED, GREEN), DIPLOMACY_STANCE_NEUTRAL);
  EXPECT_EQ(world.diplomacy.stance(RED, BLUE), DIPLOMACY_STANCE_WAR);
  EXPECT_EQ(world.turn_number, 0u);

  SCENARIO scenario;
  uint32_t seen = world.turn_number;
  uint8_t green_was_horde = 0;
  bool horde_checked = false;
  for (int32_t guard = 0; guard < 20000 && world.turn_number < TURNS; ++guard) {
    tick(world);
    if (green.is_horde != 0 && green_was_horde == 0 && !horde_checked) {
      // The horde formed at the lost settlement: loot of 2000 per army
      // booked under loot in the current row, and nothing else yet.
      horde_checked = true;
      ASSERT_NE(scenario.green_home, nullptr);
      EXPECT_EQ(green.horde->taken_by_faction, RED);
      EXPECT_EQ(green.horde->position_x, scenario.green_home->tile_x);
      EXPECT_EQ(green.horde->position_y, scenario.green_home->tile_y);
      EXPECT_EQ(green.horde->times_horded, 1);
      // Fen_Marsh's 400 people / 250 is 1 unit, raised to horde_min_units 6.
      EXPECT_EQ(green.horde->count_horde_units(), 6);
      int32_t armies = 0;
      for (const ARMY* army : green.armies) {
        if (army->disbanded != 0) continue;
        ++armies;
        EXPECT_LE(army->unit_count, 12u) << "60 percent of a full army";
      }
      ASSERT_GT(armies, 0);
      EXPECT_EQ(green.economics.current().income(ECONOMICS_INCOME_LOOT) - scenario.green_loot_at_loss,
                2000 * armies);
      EXPECT_EQ(green.economics.treasury - scenario.green_treasury_at_loss, 2000 * armies);
      EXPECT_EQ(green.controller != nullptr ? green.controller->horde_target : -1, RED);
    }
    green_was_horde = green.is_horde;
    if (world.turn_number == seen) continue;
    seen = world.turn_number;
    if (seen == GREEN_LOSES_ITS_HOME + 1) {
      // A new row while a horde: no wages.
      EXPECT_TRUE(horde_checked) << "green_house became a horde";
      EXPECT_EQ(green.is_horde, 1);
      EXPECT_EQ(green.economics.current().expense(ECONOMICS_EXPENSE_WAGES), 0);
    }
    if (seen == TEN_TURNS) {
      // Eleven row starts (the campaign start and ten turns): ten rows kept,
      // the oldest dropped.
      for (FACTION* faction : {&red, &blue}) {
        EXPECT_EQ(faction->economics.row_count, 10u) << faction->index;
        EXPECT_EQ(faction->economics.first_row, 1u) << faction->index;
        EXPECT_EQ(faction->economics.current_row, 0u) << faction->index;
      }
      // The turn's income step adds the projection and keeps it.
      const int32_t projected = red.economics.projected_income;
      const int32_t treasury = red.economics.treasury;
      red.economics.apply_turn_income();
      EXPECT_EQ(red.economics.treasury, treasury + projected);
      EXPECT_EQ(red.economics.projected_income, projected);
      EXPECT_EQ(red.economics.current().total_income(), 0);
      EXPECT_EQ(red.economics.current().total_expense(), 0);
    }
    play_turn_events(world, seen, scenario);
    if (seen == SON_COMES_OF_AGE) {
      ASSERT_NE(scenario.grown_son, nullptr);
      EXPECT_EQ(scenario.son->character, scenario.grown_son);
    }
    if (seen == LEADER_DIES) {
      // The heir leads; the son who came of age is the new heir.
      EXPECT_EQ(red.leader, scenario.old_heir);
      EXPECT_EQ(red.heir, scenario.son);
      const std::vector<TITLE_EVENT>& got = scenario.succession;
      const TITLE_EVENT want[] = {{"CeasedFactionLeader", scenario.old_leader},
                                  {"BecomesFactionLeader", scenario.old_heir},
                                  {"CeasedFactionHeir", scenario.old_heir},
                                  {"BecomesFactionHeir", scenario.son}};
      ASSERT_EQ(got.size(), std::size(want));
      for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_STREQ(got[i].name, want[i].name) << i;
        EXPECT_EQ(got[i].record, want[i].record) << i;
      }
    }
    if (seen == HORDE_TAKES_A_SETTLEMENT) {
      // Settled: the first entry (40 percent, one settlement) disbands.
      ASSERT_NE(scenario.retaken, nullptr);
      EXPECT_EQ(green.is_horde, 0);
      EXPECT_EQ(scenario.retaken->get_owner(), GREEN);
      const int32_t before = scenario.horde_units_before_retaking;
      EXPECT_EQ(green.horde->count_horde_units(),
                before - static_cast<int32_t>(static_cast<float>(before) / 100.0f * 40.0f));
    }
  }
  ASSERT_EQ(world.turn_number, static_cast<uint32_t>(TURNS));
  // The player's slot plays with the assistant, the others with the
  // computer's controllers.
  EXPECT_EQ(blue.controller != nullptr ? blue.controller->kind : -1, AI_FACTION_ASSISTANT);
  EXPECT_EQ(red.controller != nullptr ? red.controller->kind : -1, AI_FACTION_COMPUTER);

  // A ranking record per cycle for every faction, the standings kept from
  // them with their messages.
  for (int32_t i = 0; i < world.faction_count; ++i) {
    EXPECT_EQ(world.turn_order[i]->ranking_history.size(), static_cast<size_t>(TURNS))
        << world.turn_order[i]->index;
  }
  EXPECT_NE(world.ranking_leaders[0], WORLD_NO_FACTION);
  EXPECT_FALSE(raised_standings_messages().empty());
  world.clear();
}

TEST_F(FACTION_CAMPAIGN_DEMO, OneSeedPlaysTheSameTurnsAnotherDiffers) {
  const std::vector<uint32_t> first = play(5);
  ASSERT_EQ(first.size(), static_cast<size_t>(TURNS));
  EXPECT_EQ(play(5), first);
  EXPECT_NE(play(6), first);
}
