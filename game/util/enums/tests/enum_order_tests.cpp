#include "game/util/enums/enum_order.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "game/util/enums/tests/enum_round_trip.h"

namespace {

TEST(EnumOrder, EveryReaderAndWriterRoundTripsOverItsTable) {
  ENUM_MODULE_EXPECTED expected;
  expected.count = 25;
  // Writers whose texts read back as their own value; the order writer gives
  // the enumerator texts, the sound event writer has no text for 51.
  expected.read_back_same = {
      {"ORDER_TYPE", 0},           {"SOUND_EVENT_TYPE", 51}, {"BATTLE_IMPORTANCE", 14},
      {"SPEECH_BATTLE_TYPE", 9},   {"BATTLE_NUMBERS", 13},   {"TROOP_SITUATION", 13},
      {"BATTLE_NOTIFICATION", 56}, {"QUALITY_LEVEL", 5},     {"DETAIL_LEVEL", 3},
  };
  // Only the quality level reads an unknown name as a named value (2, medium).
  expected.other_value_named = {"QUALITY_LEVEL"};
  uint32_t count = 0;
  const ENUM_CONVERSIONS* conversions = enum_order_conversions(&count);
  check_enum_module(conversions, count, expected);
}

TEST(EnumOrder, ExactSpellingsReadAsWritten) {
  const ENUM_READ_CASE cases[] = {
      {order_type_from_name, "change_formation", 0},
      {order_type_from_name, "chnage_formation_width", 2},
      {order_type_from_name, "change_formation_width", 22},
      {order_type_from_name, "change_speed", 3},
      {order_type_from_name, "change_melee", 4},
      {order_type_from_name, "move_into_playable_area", 12},
      {order_type_from_name, "feign_rout", 18},
      {order_type_from_name, "idle", 21},
      {order_type_from_name, "OT_IDLE", 22},
      {sound_event_type_from_name, "unit_idle", 0},
      {sound_event_type_from_name, "MUSIC_BATTLE_END", 10},
      {sound_event_type_from_name, "music_battle_end", 52},
      {sound_event_type_from_name, "foot_step_run", 18},
      {sound_event_type_from_name, "stratmap_object", 27},
      {sound_event_type_from_name, "ADVICE", 36},
      {sound_event_type_from_name, "screeching_women", 49},
      {sound_event_type_from_name, "campaign_intro", 51},
      {unit_voice_event_from_name, "Group_Created", 0},
      {unit_voice_event_from_name, "Group_Formation_Missile_First_3_lines", 8},
      {unit_voice_event_from_name, "group_formation_missile_first_3_LINES", 8},
      {unit_voice_event_from_name, "Group_Select_Missiles", 25},
      {unit_voice_event_from_name, "Group_State_Cantabrian_Off", 26},
      {unit_voice_event_from_name, "Group_State_Wedge_On", 59},
      {unit_voice_event_from_name, "Individual_Attack_Grunt", 60},
      {unit_voice_event_from_name, "Individual_Taunt", 70},
      {unit_voice_event_from_name, "Unit_Attack", 71},
      {unit_voice_event_from_name, "Unit_Missile_Move_Into_Range_Fast", 85},
      {unit_voice_event_from_name, "Unit_Siege_Tower_Use", 100},
      {unit_voice_event_from_name, "Unit_State_Cantabrian_Off", 101},
      {unit_voice_event_from_name, "Unit_State_Wedge_On", 134},
      {unit_voice_event_from_name, "Unit_Tunnel_Dig", 135},
      {unit_voice_event_from_name, "Unit_Ram_Start_Walls", 140},
      {unit_voice_event_from_name, "death_cry", 65},
      {unit_voice_event_from_name, "Individuals_Grunt", 68},
      {unit_voice_event_from_name, "Inviduals_Charge", 63},
      {unit_voice_event_from_name, "Inviduals_Retreating", 69},
      {unit_voice_event_from_name, "Celebration", 62},
      {unit_voice_event_from_name, "Taunting", 70},
      {unit_voice_event_from_name, "Fall_Scream", 67},
      {unit_voice_event_from_name, "Attack_Grunt", 60},
      {unit_voice_event_from_name, "Attack_Scream", 61},
      {unit_voice_event_from_name, "Fall_Grunt", 66},
      {unit_voice_event_from_name, "Individuals_Charge", 141},
      {character_voice_event_from_name, "Ambushed", 0},
      {character_voice_event_from_name, "Battle_lost_retreat", 3},
      {character_voice_event_from_name, "Movement_BlackOps", 16},
      {character_voice_event_from_name, "Movement_Ordered_Illegal_Move", 22},
      {character_voice_event_from_name, "Placed_for_Ambush", 23},
      {character_voice_event_from_name, "siege_Begun", 27},
      {character_voice_event_from_name, "SIEGE_ONGOING", 30},
      {character_voice_event_from_name, "Units_Embark", 32},
      {character_voice_event_from_name, "Units_Embarks", 33},
      {speech_section_from_name, "VNV_OPENING", 0},
      {speech_section_from_name, "STRATEGIC_SITUATION", 4},
      {speech_section_from_name, "CHEERING", 18},
      {speech_section_from_name, "CHEERING_3", 18},
      {speech_section_from_name, "cheering_1", 5},
      {speech_section_from_name, "CHEERING_2", 14},
      {speech_section_from_name, "REINFORCEMENTS_NEAR", 16},
      {speech_section_from_name, "ONE_LINER", 19},
      {speech_section_from_name, "CHEERING_4", 20},
      {battle_importance_from_name, "DEFENDING_A_MAJOR_CITY", 0},
      {battle_importance_from_name, "FIELD_BATTLE_IN_ENEMY_TERRITORY", 2},
      {battle_importance_from_name, "EAGLE_RECOVERY", 12},
      {battle_importance_from_name, "LAST_STAND_FOR_OUR_ALLY", 13},
      {battle_importance_from_name, "key_battle", 14},
      {speech_battle_type_from_name, "SIEGE_RELIEVING", 4},
      {speech_battle_type_from_name, "AMBUSH_DEFENCE", 8},
      {speech_battle_type_from_name, "AMBUSH_DEFENSE", 9},
      {faction_attitude_from_name, "neutral", 0},
      {faction_attitude_from_name, "HATES", 1},
      {faction_attitude_from_name, "fears", 2},
      {faction_attitude_from_name, "loves", 3},
      {battle_numbers_from_name, "HOPELESSLY_OUTNUMBER_THEM", 0},
      {battle_numbers_from_name, "SLIGHTLY_OUTNUMBER", 3},
      {battle_numbers_from_name, "EVEN", 4},
      {battle_numbers_from_name, "HOPELESS", 8},
      {battle_numbers_from_name, "HOPELESSLY_OUTNUMBERED", 8},
      {battle_numbers_from_name, "WE_OUTNUMBER_BUT_THEM_STRONGER", 9},
      {battle_numbers_from_name, "EVEN_NUMBERS_AND_WE_ARE_STRONGER", 12},
      {battle_numbers_from_name, "hopeless", 13},
      {weather_situation_from_name, "FINE_WEATHER__WE_HAVE_MORE_MISSILES", 0},
      {weather_situation_from_name, "RAINING__THEY_HAVE_MORE_MISSILES", 3},
      {weather_situation_from_name, "FINE__DESERT__ATTACKING", 6},
      {weather_situation_from_name, "FINE_DESERT_ATTACKING", 7},
      {troop_situation_from_name, "THEY_LOTS_OF_CAVALRY_1", 0},
      {troop_situation_from_name, "WE_ELEPHANTS_1", 7},
      {troop_situation_from_name, "THEY_ELEPHANTS_3", 8},
      {troop_situation_from_name, "WE_LOTS_OF_CAVALRY_3", 11},
      {troop_situation_from_name, "THEY_LOTS_OF_CAVALRY_4", 12},
      {troop_situation_from_name, "WE_ELEPHANTS_2", 13},
      {previous_record_from_name, "NOT_FOUGHT_THEM_BEFORE", 0},
      {previous_record_from_name, "NEVER_WON_A_BATTLE_AGAINST_THEM", 5},
      {previous_record_from_name, "NEVER_WON_AGAINST_THEM", 6},
      {omen_from_name, "FANTASTIC", 0},
      {omen_from_name, "AWFUL", 4},
      {omen_from_name, "good", 5},
      {reinforcement_timing_from_name, "NEAR_SOON", 0},
      {reinforcement_timing_from_name, "NEAR_LATER", 1},
      {reinforcement_timing_from_name, "FAR", 2},
      {terrain_situation_from_name, "DEFENDING_HILLS", 0},
      {terrain_situation_from_name, "ATTACKING_STEEP_HILLS", 3},
      {terrain_situation_from_name, "ATTACKING_WOODS", 5},
      {terrain_situation_from_name, "ATTACKING_FOREST", 6},
      {battle_notification_from_name, "Allied_Army_Leader_Killed", 0},
      {battle_notification_from_name, "enemy_keshan_leader_routing", 11},
      {battle_notification_from_name, "Enemy_Walls_Undermined_By_Player", 17},
      {battle_notification_from_name, "Player_Defeat_Crushing", 22},
      {battle_notification_from_name, "Player_Time_Limit_Expired_Defeat_Average", 38},
      {battle_notification_from_name, "PLAYER_TIME_LIMIT_EXPIRED_VICTORY_CRUSHING", 46},
      {battle_notification_from_name, "Player_Walls_Undermined_By_Enemy", 53},
      {battle_notification_from_name, "Player_Ram_Breached_Walls", 55},
      {battle_notification_from_name, "Player_Victory", 56},
      {cursor_sound_mode_from_name, "normal", 0},
      {cursor_sound_mode_from_name, "STRAT_ED", 3},
      {cursor_sound_mode_from_name, "strat_v2", 5},
      {cursor_sound_mode_from_name, "strat_v3", 6},
      {cursor_action_from_name, "attack", 0},
      {cursor_action_from_name, "attack_thrown_out_of_range", 5},
      {cursor_action_from_name, "cohort", 12},
      {cursor_action_from_name, "step_fwd", 15},
      {cursor_action_from_name, "mouse_look", 19},
      {cursor_action_from_name, "set_rally_point_and_select", 27},
      {cursor_action_from_name, "Pickup_Equipment", 29},
      {cursor_action_from_name, "enter", 30},
      {cursor_action_from_name, "step_forward", 31},
      {idle_sound_from_name, "neck_crack", 0},
      {idle_sound_from_name, "exert_release", 5},
      {idle_sound_from_name, "EXERT", 8},
      {idle_sound_from_name, "taunt_hit", 10},
      {idle_sound_from_name, "yawn", 11},
      {fauna_type_from_name, "vulture", 0},
      {fauna_type_from_name, "crow", 1},
      {fauna_action_from_name, "idle", 0},
      {fauna_action_from_name, "disturbed", 1},
      {fauna_action_from_name, "fleeing", 2},
      {disaster_sound_type_from_name, "fire", 0},
      {disaster_sound_type_from_name, "volcano", 1},
      {disaster_sound_type_from_name, "earthquake", 3},
      {disaster_sound_type_from_name, "flood", 4},
      {disaster_sound_type_from_name, "storm", 5},
      {disaster_sound_type_from_name, "plague", -1},
      {quality_level_from_name, "lowest", 0},
      {quality_level_from_name, "HIGHEST", 4},
      {quality_level_from_name, "High", 3},
      {quality_level_from_name, "ultra", 2},
      {detail_level_from_name, "low", 1},
      {detail_level_from_name, "MEDIUM", 2},
      {detail_level_from_name, "lowest", 0},
  };
  expect_enum_reads(cases);
}

TEST(EnumOrder, WritersGiveTheirTextsAndFallbacks) {
  EXPECT_STREQ("OT_UNIT_CHANGE_FORMATION", order_type_name(OT_UNIT_CHANGE_FORMATION));
  EXPECT_STREQ("OT_UNIT_CHANGE_FORMATION_WIDTH", order_type_name(2));
  EXPECT_STREQ("OT_UNIT_CHANGE_MOVE_SPEED", order_type_name(3));
  EXPECT_STREQ("OT_UNIT_CHANGE_MELEE_STATE", order_type_name(4));
  EXPECT_STREQ("OT_IDLE", order_type_name(21));
  EXPECT_STREQ("Unknown", order_type_name(22));
  EXPECT_STREQ("player", order_source_name(0));
  EXPECT_STREQ("unit_group_force_independance", order_source_name(4));
  EXPECT_STREQ("none", order_source_name(8));
  EXPECT_STREQ("unknown", order_source_name(9));
  EXPECT_STREQ("unit_idle", sound_event_type_name(0));
  EXPECT_STREQ("druid_chant", sound_event_type_name(48));
  EXPECT_STREQ("war_cry", sound_event_type_name(50));
  EXPECT_STREQ("Unknown", sound_event_type_name(51));
  EXPECT_STREQ("VITAL_BATTLE_FOR_THEM", battle_importance_name(9));
  EXPECT_STREQ("Unknown", battle_importance_name(14));
  EXPECT_STREQ("RIVER_ATTACK", speech_battle_type_name(5));
  EXPECT_STREQ("Unknown", speech_battle_type_name(9));
  EXPECT_STREQ("HOPELESSLY_OUTNUMBERED", battle_numbers_name(8));
  EXPECT_STREQ("MASSIVELY_OUTNUMBERED", battle_numbers_name(7));
  EXPECT_STREQ("EVEN_NUMBERS_AND_THEY_ARE_STRONGER", battle_numbers_name(11));
  EXPECT_STREQ("Unknown", battle_numbers_name(13));
  EXPECT_STREQ("WE_LOTS_OF_MISSILES", troop_situation_name(9));
  EXPECT_STREQ("Unknown", troop_situation_name(13));
  EXPECT_STREQ("Allied_Army_Leader_Killed", battle_notification_name(0));
  EXPECT_STREQ("Player_Ram_Attacking_Walls", battle_notification_name(54));
  EXPECT_STREQ("UNKNOWN", battle_notification_name(56));
  EXPECT_STREQ("LOWEST", quality_level_name(0));
  EXPECT_STREQ("HIGHEST", quality_level_name(4));
  EXPECT_STREQ("MEDIUM", quality_level_name(7));
  EXPECT_STREQ("MEDIUM", quality_level_name(-1));
  EXPECT_STREQ("NOT_SPECIFIED", detail_level_name(0));
  EXPECT_STREQ("LOW", detail_level_name(1));
  EXPECT_STREQ("HIGH", detail_level_name(3));
  EXPECT_STREQ("NOT_SPECIFIED", detail_level_name(4));
}

TEST(EnumOrder, NoNameReadsAsTheUnnamedDisasterSound) {
  uint32_t count = 0;
  const ENUM_CONVERSIONS* conversions = enum_order_conversions(&count);
  for (uint32_t i = 0; i < count; ++i) {
    const ENUM_TABLE& table = *conversions[i].table;
    if (std::string(table.type_name) != "DISASTER_SOUND_TYPE") continue;
    EXPECT_EQ(5u, table.count);
    for (uint32_t j = 0; j < table.count; ++j)
      EXPECT_NE(2, disaster_sound_type_from_name(table.names[j].name));
  }
}

}  // namespace
