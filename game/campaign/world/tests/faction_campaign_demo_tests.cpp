// The factions through thirty campaign turns of the sample campaign: the
// world built from the sample's description as the game start builds it
// (players under their controllers, the initial stances), then played
// headless through WORLD::update, the player's turn ended as the player
// would end it. Each test works in a copy of the sample's data folder.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "game/campaign/character/diplomacy_stand_in.h"
#include "game/campaign/map/world_map.h"
#include "game/campaign/strategy_map/strategy_map_stand_in.h"
#include "game/campaign/world/faction.h"
#include "game/campaign/world/tests/sample_campaign_test.h"
#include "game/campaign/world/world.h"
#include "game/shell/static_blocks.h"
#include "game/ui/campaign_hud/message_builder_stand_in.h"
#include "game/util/sync_checksum.h"
#include "game/util/text/data_error.h"

namespace {

constexpr int32_t RED = 0;
constexpr int32_t BLUE = 1;
constexpr int32_t GREEN = 2;
constexpr int32_t TURNS = 30;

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
// per faction in turn order its state, treasury, last ranking record, leader
// and heir and horde byte; the standings and the region owners.
uint32_t turn_checksum(const WORLD& world) {
  uint32_t sum = sync_checksum_mix_int(0, static_cast<int32_t>(world.random.state));
  for (int32_t i = 0; i < world.faction_count; ++i) {
    const FACTION& faction = *world.turn_order[i];
    sum = sync_checksum_mix_int(sum, faction.index);
    sum = sync_checksum_mix_int(sum, faction.state);
    sum = sync_checksum_mix_int(sum, faction.economics.treasury);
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
  }
  for (const int32_t leader : world.ranking_leaders) sum = sync_checksum_mix_int(sum, leader);
  if (const WORLD_MAP* map = get_world_map()) {
    for (const MAP_REGION& region : map->used_regions())
      sum = sync_checksum_mix_int(sum, region.owner != nullptr ? region.owner->index : WORLD_NO_FACTION);
  }
  return sum;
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

  // The checksum after each of the turns, in order.
  static std::vector<uint32_t> play(uint32_t seed) {
    std::vector<uint32_t> sums;
    if (!start(seed)) return sums;
    WORLD& world = *get_world();
    uint32_t seen = world.turn_number;
    for (int32_t guard = 0; guard < 20000 && world.turn_number < TURNS; ++guard) {
      tick(world);
      if (world.turn_number != seen) {
        seen = world.turn_number;
        sums.push_back(turn_checksum(world));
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
  raised_standings_messages().clear();

  // The superfaction group (blue_house with green_house) sees through one
  // table; red_house has its own.
  ASSERT_NE(world.faction_at(BLUE)->fog_of_war, nullptr);
  EXPECT_EQ(world.faction_at(GREEN)->fog_of_war, world.faction_at(BLUE)->fog_of_war);
  EXPECT_NE(world.faction_at(RED)->fog_of_war, world.faction_at(BLUE)->fog_of_war);
  // Initial stances: allied 0, neutral 200, at war 600.
  EXPECT_EQ(world.diplomacy.stance(BLUE, GREEN), DIPLOMACY_STANCE_ALLIED);
  EXPECT_EQ(world.diplomacy.stance(RED, GREEN), DIPLOMACY_STANCE_NEUTRAL);
  EXPECT_EQ(world.diplomacy.stance(RED, BLUE), DIPLOMACY_STANCE_WAR);
  EXPECT_EQ(world.turn_number, 0u);

  for (int32_t guard = 0; guard < 20000 && world.turn_number < TURNS; ++guard) tick(world);
  ASSERT_EQ(world.turn_number, static_cast<uint32_t>(TURNS));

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
