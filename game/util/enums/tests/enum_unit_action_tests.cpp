#include "game/util/enums/enum_unit_action.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "game/util/enums/tests/enum_round_trip.h"

namespace {

TEST(EnumUnitAction, EveryReaderAndWriterRoundTripsOverItsTable) {
  ENUM_MODULE_EXPECTED expected;
  expected.count = 3;
  // The written texts are enumerator names, which no reader accepts.
  expected.read_back_same = {{"UNIT_ACTION_STATUS", 0}, {"SOLDIER_ACTION", 0}, {"ANIMATION_ID", 0}};
  uint32_t count = 0;
  const ENUM_CONVERSIONS* conversions = enum_unit_action_conversions(&count);
  check_enum_module(conversions, count, expected);
}

TEST(EnumUnitAction, UnitActionStatusNames) {
  EXPECT_EQ(UAS_IDLING, unit_action_status_from_name("idling"));
  EXPECT_EQ(7, unit_action_status_from_name("withdrawing"));
  EXPECT_EQ(14, unit_action_status_from_name("fighting_backs_to_the_walls"));
  EXPECT_EQ(UAS_RUNNINIG_AMOK, unit_action_status_from_name("running_amok"));
  EXPECT_EQ(16, unit_action_status_from_name("go_berserk"));
  EXPECT_EQ(UAS_LEFT_BATTLE, unit_action_status_from_name("left_battle"));
  EXPECT_EQ(22, unit_action_status_from_name("celebrating"));
  EXPECT_EQ(22, unit_action_status_from_name("UAS_IDLING"));
  EXPECT_STREQ("UAS_CELEBRATING", unit_action_status_name(3));
  EXPECT_STREQ("UAS_RUNNINIG_AMOK", unit_action_status_name(15));
  EXPECT_STREQ("UAS_MISSILES_RELOADING", unit_action_status_name(9));
  EXPECT_STREQ("UAS_LEFT_BATTLE", unit_action_status_name(21));
  for (int32_t value : {7, 14, 16, 22, -1}) EXPECT_STREQ("Unknown", unit_action_status_name(value)) << value;
}

TEST(EnumUnitAction, SoldierActionSlots) {
  struct CASE {
    const char* text;
    int32_t expected;
  };
  const CASE cases[] = {
      {"idle", 0},
      {"man_move_individual", 7},
      {"attack_melee_formed", 9},
      {"animal_walk", 19},
      {"enter_sap_pointfollow_arc", 21},
      {"follow_arc", 76},
      {"enter_sap_point", 76},
      {"mount_elephant_attack_melee_agressive", 28},
      {"mounted_attack_melee_agressive", 32},
      {"mounted_attack_melee_aggressive", 76},
      {"man_push", 39},
      {"man_testudo_approachman_testudo_form", 42},
      {"man_testudo_form", 76},
      {"finish_tunnel", 49},
      {"screeching_women", 53},
      {"go_berserk", 55},
      {"go_berserk,", 55},
      {"", 76},
  };
  for (const CASE& c : cases) EXPECT_EQ(c.expected, soldier_action_from_name(c.text)) << c.text;
}

// The name the animation data reads value v by, worked out from its
// enumerator text: without "ANIM_", in lower case.
std::string plain_animation_name(int32_t value) {
  std::string name = animation_name(value) + 5;
  for (char& c : name) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
  return name;
}

TEST(EnumUnitAction, AnimationNamesFollowTheEnumeratorTexts) {
  const std::map<int32_t, const char*> exceptions = {
      {0, "stand"},
      {83, "attack_miss_ready"},
      {84, "attack_miss_hold"},
      {85, "attack_miss_release"},
      {87, "die_forwards_var"},
      {89, "die_backwards_var"},
      {91, "die_to_back_right_var"},
      {93, "die_to_back_left_var"},
      {160, "stand_idle_to_climb"},
      {161, "stand_idle_to_climb_backwards"},
      {162, "climb_forwards_to_stand_idle"},
      {163, "climb_backwards_to_stand_idle"},
      {168, "anim_spy_idle"},
      {184, "battle_victory"},
      {286, "spying"},
      {287, "diplomacy"},
  };
  for (int32_t value = 0; value < ANIMATION_ID_COUNT; ++value) {
    ASSERT_NE(nullptr, animation_name(value)) << value;
    ASSERT_EQ(0, std::strncmp(animation_name(value), "ANIM_", 5)) << value;
    std::string plain = plain_animation_name(value);
    auto exception = exceptions.find(value);
    if (value == ANIM_SHIELD_RAISED) {
      EXPECT_EQ(300, animation_from_name(plain.c_str()));
    } else if (exception != exceptions.end()) {
      EXPECT_EQ(value, animation_from_name(exception->second)) << exception->second;
      EXPECT_EQ(300, animation_from_name(plain.c_str())) << plain;
    } else {
      EXPECT_EQ(value, animation_from_name(plain.c_str())) << plain;
    }
  }
}

TEST(EnumUnitAction, AnimationSpotChecks) {
  EXPECT_EQ(0, animation_from_name("stand"));
  EXPECT_EQ(300, animation_from_name("stand_idle"));
  EXPECT_EQ(300, animation_from_name("shield_raised"));
  EXPECT_STREQ("ANIM_SHIELD_RAISED", animation_name(103));
  EXPECT_EQ(20, animation_from_name("walk_backwards_to_stand"));
  EXPECT_EQ(16, animation_from_name("walk,12"));   // a comma ends the field
  EXPECT_EQ(300, animation_from_name("walk 12"));  // a blank does not
  EXPECT_EQ(300, animation_from_name("WALK"));
  EXPECT_EQ(259, animation_from_name("crew_ballista_left_fire_idle"));
  EXPECT_EQ(264, animation_from_name("crew_ballista_right_fire_recover"));
  EXPECT_EQ(ANIM_WALK, 16);
  EXPECT_EQ(ANIM_BERSERKER_SWING_ATTACK_RIGHT, 299);
  EXPECT_STREQ("ANIM_STAND_IDLE", animation_name(ANIM_STAND_IDLE));
  EXPECT_STREQ("ANIM_IDLE_1_SHORT", animation_name(1));
  EXPECT_STREQ("ANIM_TESTUDO_STAND_READY_TO_FRONT_ROW_STAND_READY", animation_name(114));
  EXPECT_STREQ("ANIM_SPY_IDLE", animation_name(168));
  EXPECT_STREQ("ANIM_CREW_CRANK_SCORPION_TO_FIRE_IDLE", animation_name(242));
  EXPECT_STREQ("ANIM_SCREECHING_WOMAN_IDLE_2", animation_name(284));
  EXPECT_STREQ("ANIM_BERSERKER_SWING_ATTACK_RIGHT", animation_name(299));
  EXPECT_EQ(nullptr, animation_name(300));
  EXPECT_EQ(nullptr, animation_name(-1));
}

}  // namespace
