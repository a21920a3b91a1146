#include "game/util/enums/enum_battle.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>

#include "game/util/enums/tests/enum_round_trip.h"

namespace {

TEST(EnumBattle, EveryReaderAndWriterRoundTripsOverItsTable) {
  ENUM_MODULE_EXPECTED expected;
  expected.count = 17;
  // The ground type writes its PG_* texts, which no reader takes.
  expected.read_back_same = {{"BATTLE_OBJECTIVE_TYPE", 7}, {"GROUND_TYPE", 0}};
  uint32_t count = 0;
  const ENUM_CONVERSIONS* conversions = enum_battle_conversions(&count);
  check_enum_module(conversions, count, expected);
}

TEST(EnumBattle, ExactSpellingsReadAsWritten) {
  const ENUM_READ_CASE cases[] = {
      {battle_objective_from_name, "destroy_or_rout_enemy", 0},
      {battle_objective_from_name, "balance_of_strength_percent", 1},
      {battle_objective_from_name, "destroy_enemy_strength_percent, 50", 2},
      {battle_objective_from_name, "capture_army_settlement", 6},
      {battle_objective_from_name, "capture_location 1", -1},  // a field: the blank belongs to it
      {battle_objective_from_name, "hold_the_line", -1},
      {conflict_type_from_name, "SuccessfulAmbush", 0},
      {conflict_type_from_name, "SallyBesieger", 4},
      {conflict_type_from_name, "Withdraw", 6},
      {conflict_type_from_name, "siege", 7},
      {battle_outcome_from_name, "win", 2},
      {battle_outcome_from_name, "lose", 0},
      {battle_outcome_from_name, "draw", 1},
      {battle_outcome_from_name, "won", -1},
      {victory_margin_from_name, "close", 0},
      {victory_margin_from_name, "crushing", 3},
      {victory_margin_from_name, "narrow", 4},
      {ground_type_from_name, "grass_short", 0},
      {ground_type_from_name, "scrub_dense", 5},
      {ground_type_from_name, "stone_road", 9},
      {ground_type_from_name, "wood", 13},
      {ground_type_from_name, "dirt", 14},
      {ground_type_from_name, "PG_DIRT", 15},
      {material_from_name, "wood", 2},
      {material_from_name, "flesh", 3},
      {material_from_name, "building", 5},
      {material_from_name, "stone", 6},
      {flammability_from_name, "flammability_medium", 2},
      {flammability_from_name, "flammability_extreme", 4},
      {impact_damage_from_name, "impact_damage_high", 3},
      {impact_damage_from_name, "impact_damage", 4},
      {battle_building_category_from_name, "ambient", 0},
      {battle_building_category_from_name, "gate", 4},
      {battle_building_category_from_name, "gates", 5},
      {gate_transition_from_name, "closed_to_next_damage", 3},
      {gate_transition_from_name, "open_impacted", 5},
      {gate_transition_from_name, "open_to_open", 6},
      {tower_defence_from_name, "ballista_tower", 1},
      {tower_defence_from_name, "none", 2},
      {tower_defence_from_name, "boiling_oil", 3},
      {gate_defence_from_name, "hot_sand", 0},
      {gate_defence_from_name, "boiling_oil", 1},
      {gate_defence_from_name, "arrow_tower", 3},
      {siege_tower_size_from_name, "too_small", 0},
      {siege_tower_size_from_name, "medium", 2},
      {siege_tower_size_from_name, "too_large", 4},
      {siege_tower_size_from_name, "huge", 5},
      {footprint_shape_from_name, "ellipse", 0},
      {footprint_shape_from_name, "drop", 2},
      {footprint_shape_from_name, "circle", 4},  // not 3, the shape with no name
  };
  expect_enum_reads(cases);
}

TEST(EnumBattle, WritersGiveTheirTextsAndFallbacks) {
  EXPECT_STREQ("destroy_or_rout_enemy", battle_objective_name(0));
  EXPECT_STREQ("capture_major_settlement", battle_objective_name(5));
  EXPECT_EQ(nullptr, battle_objective_name(-1));
  EXPECT_EQ(nullptr, battle_objective_name(7));
  EXPECT_STREQ("PG_GRASS_SHORT", ground_type_name(PG_GRASS_SHORT));
  EXPECT_STREQ("PG_MUD_ROAD", ground_type_name(8));
  EXPECT_STREQ("PG_WOOD", ground_type_name(13));
  EXPECT_STREQ("Unknown", ground_type_name(15));
  EXPECT_STREQ("Invalid", ai_battle_objective_name(0));
  EXPECT_STREQ("Defend terrain crossing", ai_battle_objective_name(6));
  EXPECT_STREQ("Support defend settlement", ai_battle_objective_name(11));
  EXPECT_STREQ("Out of time", ai_battle_objective_name(20));
  EXPECT_EQ(nullptr, ai_battle_objective_name(21));
  EXPECT_EQ(nullptr, ai_battle_objective_name(23));
  EXPECT_STREQ("Reinforcement", ai_detachment_task_name(0));
  EXPECT_STREQ("Double envelopment", ai_detachment_task_name(13));
  EXPECT_STREQ("Assault wall siege tower", ai_detachment_task_name(19));
  EXPECT_STREQ("Support defend settlement surplus", ai_detachment_task_name(32));
  EXPECT_STREQ("Sally out surplus", ai_detachment_task_name(34));
  EXPECT_EQ(nullptr, ai_detachment_task_name(35));
  EXPECT_STREQ("None", ai_encounter_phase_name(0));
  EXPECT_STREQ("Distant Approach", ai_encounter_phase_name(3));
  EXPECT_STREQ("General Melee", ai_encounter_phase_name(7));
  EXPECT_EQ(nullptr, ai_encounter_phase_name(8));
}

struct TITLE_CASE {
  int32_t outcome;
  int32_t margin;
  int32_t text;
};

TEST(EnumBattle, ResultTitleAsksForTheTextOfOutcomeAndMargin) {
  const TITLE_CASE cases[] = {
      {0, 0, 27},   {0, 1, 28},  {0, 2, 29}, {0, 3, 30},  {0, 4, 248},  {0, 7, 248},
      {0, -1, 248}, {1, 0, 31},  {1, 3, 31}, {1, 9, 31},  {1, -1, 31},  {2, 0, 32},
      {2, 1, 33},   {2, 2, 34},  {2, 3, 35}, {2, 9, 247}, {2, -1, 247}, {-1, 0, 36},
      {-1, 2, 36},  {-1, 9, 36}, {5, 0, 32}, {3, 3, 32},  {-2, 1, 32},  {INT32_MAX, INT32_MIN, 32},
  };
  for (const TITLE_CASE& c : cases) {
    SCOPED_TRACE(testing::Message() << c.outcome << ", " << c.margin);
    EXPECT_EQ(c.text, battle_result_title_number(c.outcome, c.margin));
    // The placeholder string table answers "#<number>".
    UNISTRING title = battle_result_title(c.outcome, c.margin);
    std::string expected = "#";
    expected += std::to_string(c.text);
    EXPECT_EQ(std::u16string(expected.begin(), expected.end()),
              std::u16string(title.chars(), title.length()));
  }
}

}  // namespace
