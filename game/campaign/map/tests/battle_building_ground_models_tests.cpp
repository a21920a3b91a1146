#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/battle/fortification/building_battle_manager.h"
#include "game/campaign/map/battle_building_ground_models.h"
#include "game/campaign/map/ground_tile.h"
#include "game/display/ground_water/battlefield_ground_stand_in.h"

namespace {

BUILDING_GROUP_DESCRIPTION group(const char* underlay) {
  BUILDING_GROUP_DESCRIPTION description;
  description.underlay = underlay;
  description.textures = "data/models_building/textures";
  return description;
}

// An open level tile (no pieces, no occupants) and the battle's buildings
// attached as at start-up.
class BattleBuildingGroundModels : public ::testing::Test {
 protected:
  void SetUp() override {
    tile.clear();
    for (int32_t x = 0; x < GROUND_TILE_POINTS; ++x) {
      for (int32_t y = 0; y < GROUND_TILE_POINTS; ++y) {
        tile.cell(x, y).piece = GROUND_PIECE_NONE;
        tile.cell(x, y).occupant = -1;
      }
    }
    ground.models.tile = &tile;
    ground.buildings = &buildings;
    BATTLE_BUILDING_GROUND_MODELS::attach(&buildings);
  }
  void TearDown() override { BATTLE_BUILDING_GROUND_MODELS::reset(); }

  std::vector<std::pair<int32_t, int32_t>> placed_pairs() const {
    std::vector<std::pair<int32_t, int32_t>> pairs;
    for (const BUILDING_GROUP_PLACEMENT& pair : BATTLE_BUILDING_GROUND_MODELS::groups_placed()) {
      pairs.emplace_back(pair.group, pair.model);
    }
    return pairs;
  }

  GROUND_TILE tile;
  BATTLEFIELD_GROUND ground;
  BUILDING_BATTLE_MANAGER buildings;
};

TEST_F(BattleBuildingGroundModels, FieldBattleAndDisabledGroups) {
  BATTLE_BUILDING_GROUND_MODELS::place_groups(ground);
  BATTLE_BUILDING_GROUND_MODELS::add_slot_models(ground);
  EXPECT_EQ(ground.placed.count(), 0);
  EXPECT_TRUE(placed_pairs().empty());

  BUILDING_GROUP_DESCRIPTION off = group("data/settlement_plans/underlays/fort.cas");
  off.enabled = 0;
  ASSERT_TRUE(buildings.add_group(off, false));
  ASSERT_TRUE(buildings.add_group(group("data/settlement_plans/underlays/farm.cas"), false));
  EXPECT_FALSE(buildings.add_group(group("third"), false));  // two groups at most
  BATTLE_BUILDING_GROUND_MODELS::place_groups(ground);
  // The stored index is the manager's group index, not a running count.
  EXPECT_EQ(placed_pairs(), (std::vector<std::pair<int32_t, int32_t>>{{1, 0}}));
  EXPECT_FALSE(buildings.group_site(0)->placed);
  EXPECT_TRUE(buildings.group_site(1)->placed);
  const PLACED_GROUND_MODEL* model = ground.placed.at(0);
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->kind, PLACED_BUILDING_GROUP);
  EXPECT_EQ(model->underlay, "data/settlement_plans/underlays/farm.cas");
  EXPECT_EQ(model->group, -1);
  EXPECT_EQ(model->flags & 0x80u, 0x80u);
  BATTLE_BUILDING_GROUND_MODELS::add_slot_models(ground);
  EXPECT_EQ(ground.placed.count(), 1);  // no settlement: no slots
  EXPECT_TRUE(placed_pairs().empty());
}

TEST_F(BattleBuildingGroundModels, RingSearchFindsTheFirstFreeCellAndRotation) {
  struct CASE {
    const char* name;
    int32_t width, depth;  // footprint of the second group
    bool has_position;
    float position_x, position_z;
    int32_t road_column, road_row;  // a road piece; -1 none
    bool placed;
    int32_t rotation;
    int32_t anchor_column, anchor_row;  // ground squares
  };
  // The first group (2 x 2) always takes the centre: squares 15-16 both ways.
  const CASE cases[] = {
      // The centre is taken: ring 4 starts at offset (-2, +2).
      {"ring of side 4, first cell", 2, 2, false, 0, 0, -1, -1, true, 0, 13, 17},
      // Preferred position (600, -200): start cell (9, -3), truncated.
      {"preferred position", 2, 2, true, 600.0f, -200.0f, -1, -1, true, 0, 24, 12},
      // A road under the unturned footprint: the quarter turn fits.
      {"next rotation", 3, 1, true, 640.0f, 640.0f, 25, 26, true, 1, 26, 25},
      {"never fits", 40, 40, false, 0, 0, -1, -1, false, 10, 0, 0},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    ground.placed.clear();
    buildings.clear_groups();
    ground.models.clear();
    ground.models.set_footprint("second", c.width, c.depth);
    if (c.road_column >= 0) tile.cell(c.road_column, c.road_row).piece = 4;
    BUILDING_GROUP_DESCRIPTION second = group("second");
    second.has_position = c.has_position ? 1 : 0;
    second.position_x = c.position_x;
    second.position_z = c.position_z;
    ROAD_JOINER joiner;
    joiner.x = 10.0f;
    joiner.y = 1.0f;
    joiner.z = 20.0f;
    joiner.rotation = 3;
    joiner.value = 2;
    second.joiners.append(joiner);
    ASSERT_TRUE(buildings.add_group(group("first"), false));
    ASSERT_TRUE(buildings.add_group(second, false));
    BATTLE_BUILDING_GROUND_MODELS::place_groups(ground);

    const BUILDING_GROUP_SITE& site = *buildings.group_site(1);
    EXPECT_EQ(site.placed, c.placed);
    EXPECT_EQ(site.rotation, c.rotation);
    if (!c.placed) {
      EXPECT_EQ(placed_pairs(), (std::vector<std::pair<int32_t, int32_t>>{{0, 0}}));
      EXPECT_EQ(site.joiners.count(), 0u);
      BATTLE_BUILDING_GROUND_MODELS::add_slot_models(ground);
      continue;
    }
    EXPECT_EQ(placed_pairs(), (std::vector<std::pair<int32_t, int32_t>>{{0, 0}, {1, 1}}));
    EXPECT_FLOAT_EQ(site.anchor_x, static_cast<float>(c.anchor_column - 16) * 64.0f);
    EXPECT_FLOAT_EQ(site.anchor_z, static_cast<float>(c.anchor_row - 16) * 64.0f);
    const bool turned = c.rotation == 1 || c.rotation == 3;
    const int32_t width = turned ? c.depth : c.width;
    const int32_t depth = turned ? c.width : c.depth;
    EXPECT_FLOAT_EQ(site.x, (static_cast<float>(c.anchor_column) + 0.5f * width - 16.0f) * 64.0f);
    EXPECT_FLOAT_EQ(site.z, (static_cast<float>(c.anchor_row) + 0.5f * depth - 16.0f) * 64.0f);
    EXPECT_EQ(site.extent_a, width * 64);
    EXPECT_EQ(site.extent_b, depth * 64);
    ASSERT_EQ(site.joiners.count(), 1u);
    const ROAD_JOINER expected =
        BATTLE_BUILDING_GROUND_MODELS::placed_joiner(joiner, c.rotation, site.x, site.y, site.z);
    EXPECT_FLOAT_EQ(site.joiners[0].x, expected.x);
    EXPECT_FLOAT_EQ(site.joiners[0].z, expected.z);
    EXPECT_EQ(site.joiners[0].rotation, (3 + c.rotation) % 4);
    EXPECT_EQ(site.joiners[0].value, 2);
    const PLACED_GROUND_MODEL* model = ground.placed.at(1);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->rotation, c.rotation);
    EXPECT_FLOAT_EQ(model->x, site.x + 15360.0f);
    // The footprint's squares now carry the model's index.
    EXPECT_EQ(tile.cell(c.anchor_column, c.anchor_row).occupant, 1);
    BATTLE_BUILDING_GROUND_MODELS::add_slot_models(ground);
  }
}

TEST_F(BattleBuildingGroundModels, JoinersTurnedByTheSiteRotation) {
  struct CASE {
    int32_t site_rotation;
    int32_t joiner_rotation;
    float x, z;  // before the site's position is added
    int32_t rotation;
  };
  // Joiner (3, 5); site at (100, 7, 200).
  const CASE cases[] = {
      {0, 1, 3, 5, 1},    {1, 1, 5, -3, 2}, {2, 3, -3, -5, 1}, {3, 2, -5, 3, 1},
      {5, 0, -3, 5, 1},   {6, 0, 3, -5, 2}, {7, 0, 3, 5, 3},  // any other code: unturned
      {1, -3, 5, -3, -2},                                     // a negative sum keeps its sign
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(testing::Message() << c.site_rotation << " " << c.joiner_rotation);
    ROAD_JOINER joiner;
    joiner.x = 3.0f;
    joiner.y = 4.0f;
    joiner.z = 5.0f;
    joiner.rotation = c.joiner_rotation;
    joiner.value = 1;
    const ROAD_JOINER placed =
        BATTLE_BUILDING_GROUND_MODELS::placed_joiner(joiner, c.site_rotation, 100, 7, 200);
    EXPECT_FLOAT_EQ(placed.x, 100.0f + c.x);
    EXPECT_FLOAT_EQ(placed.y, 11.0f);
    EXPECT_FLOAT_EQ(placed.z, 200.0f + c.z);
    EXPECT_EQ(placed.rotation, c.rotation);
    EXPECT_EQ(placed.value, 1);
  }
}

TEST_F(BattleBuildingGroundModels, SlotModelsAddedLastUnderTheSettlement) {
  ASSERT_TRUE(buildings.add_group(group("data/settlement_plans/underlays/town.cas"), true));
  BUILDING_SLOT_INFO with_overlay;
  with_overlay.underlay = "slot_a.cas";
  with_overlay.overlay = "slot_a_top.cas";
  with_overlay.position[0] = 11;
  with_overlay.position[2] = 13;
  with_overlay.further = 99;
  BUILDING_SLOT_INFO bare;  // neither underlay nor overlay
  buildings.plan_slots = {with_overlay, bare};
  // Without a placed site the settlement has no slots.
  EXPECT_EQ(buildings.slot_count(0), 0);

  BATTLE_BUILDING_GROUND_MODELS::place_groups(ground);
  // Whatever the landscape places in between stays before the slots.
  PLACED_GROUND_MODEL feature;
  feature.kind = PLACED_GENERAL_FEATURE;
  ground.placed.store(feature, -1);
  BATTLE_BUILDING_GROUND_MODELS::add_slot_models(ground);

  ASSERT_EQ(ground.placed.count(), 4);
  EXPECT_EQ(ground.placed.at(0)->kind, PLACED_BUILDING_GROUP);
  EXPECT_EQ(ground.placed.at(1)->kind, PLACED_GENERAL_FEATURE);
  const PLACED_GROUND_MODEL& slot = *ground.placed.at(2);
  EXPECT_EQ(slot.kind, PLACED_PLAN_SLOT);
  EXPECT_EQ(slot.parent, 0);
  EXPECT_EQ(slot.underlay, "data/settlement_plans/slot_underlays//slot_a.cas");
  EXPECT_EQ(slot.overlay, "data/settlement_plans/slot_overlays//slot_a_top.cas");
  EXPECT_EQ(slot.flags, 0x82u);
  EXPECT_EQ(slot.texture, "data/models_building/textures");
  EXPECT_EQ(slot.slot_words[0], 11u);
  EXPECT_EQ(slot.slot_words[2], 13u);
  EXPECT_EQ(slot.slot_words[3], 99u);
  EXPECT_EQ(slot.parent_value, ground.placed.at(0)->word);
  EXPECT_EQ(slot.group, -1);
  const PLACED_GROUND_MODEL& empty = *ground.placed.at(3);
  EXPECT_EQ(empty.underlay, "");
  EXPECT_EQ(empty.overlay, "");
  EXPECT_EQ(empty.flags, 0x80u);
  EXPECT_TRUE(placed_pairs().empty());
}

TEST_F(BattleBuildingGroundModels, AmbientEntriesUpToTheLimit) {
  BUILDING_GROUP_SITE site;
  site.x = 5.0f;
  EXPECT_EQ(buildings.add_ambient_settlement(nullptr, site, 21), 0);
  EXPECT_EQ(buildings.ambient_entries[0].faction, 0);  // no faction is stored as 0
  EXPECT_FLOAT_EQ(buildings.ambient_entries[0].site.x, 5.0f);
  for (int32_t i = 1; i < AMBIENT_BUILDING_LIMIT; ++i)
    EXPECT_EQ(buildings.add_ambient_settlement(nullptr, site, 3), i);
  EXPECT_EQ(buildings.add_ambient_settlement(nullptr, site, 3), -1);
  buildings.clear_groups();
  buildings.accepting_entries = 0;
  EXPECT_EQ(buildings.add_ambient_settlement(nullptr, site, 3), -1);
}

}  // namespace
