#include "game/util/enums/enum_order.h"

namespace {

// Entries in the order the readers test them (see enum_names.h).

// Value 2's name keeps the scripts' spelling, "chnage".
constexpr ENUM_NAME ORDER_TYPE_NAMES[] = {
    {"change_formation", OT_UNIT_CHANGE_FORMATION, ENUM_READ},
    {"OT_UNIT_CHANGE_FORMATION", OT_UNIT_CHANGE_FORMATION, ENUM_WRITE},
    {"change_formation_close", OT_UNIT_CHANGE_FORMATION_CLOSE, ENUM_READ},
    {"OT_UNIT_CHANGE_FORMATION_CLOSE", OT_UNIT_CHANGE_FORMATION_CLOSE, ENUM_WRITE},
    {"chnage_formation_width", OT_UNIT_CHANGE_FORMATION_WIDTH, ENUM_READ},
    {"OT_UNIT_CHANGE_FORMATION_WIDTH", OT_UNIT_CHANGE_FORMATION_WIDTH, ENUM_WRITE},
    {"change_speed", OT_UNIT_CHANGE_MOVE_SPEED, ENUM_READ},
    {"OT_UNIT_CHANGE_MOVE_SPEED", OT_UNIT_CHANGE_MOVE_SPEED, ENUM_WRITE},
    {"change_melee", OT_UNIT_CHANGE_MELEE_STATE, ENUM_READ},
    {"OT_UNIT_CHANGE_MELEE_STATE", OT_UNIT_CHANGE_MELEE_STATE, ENUM_WRITE},
    {"setup_engines", OT_SETUP_ENGINES, ENUM_READ},
    {"OT_SETUP_ENGINES", OT_SETUP_ENGINES, ENUM_WRITE},
    {"begin_sapping", OT_BEGIN_SAPPING, ENUM_READ},
    {"OT_BEGIN_SAPPING", OT_BEGIN_SAPPING, ENUM_WRITE},
    {"use_engine", OT_USE_ENGINE, ENUM_READ},
    {"OT_USE_ENGINE", OT_USE_ENGINE, ENUM_WRITE},
    {"drop_engine", OT_DROP_ENGINE, ENUM_READ},
    {"OT_DROP_ENGINE", OT_DROP_ENGINE, ENUM_WRITE},
    {"hide", OT_HIDE, ENUM_READ},
    {"OT_HIDE", OT_HIDE, ENUM_WRITE},
    {"hide_in_building", OT_HIDE_IN_BUILDING, ENUM_READ},
    {"OT_HIDE_IN_BUILDING", OT_HIDE_IN_BUILDING, ENUM_WRITE},
    {"move", OT_MOVE, ENUM_READ},
    {"OT_MOVE", OT_MOVE, ENUM_WRITE},
    {"move_into_playable_area", OT_MOVE_INTO_PLAYABLE_AREA, ENUM_READ},
    {"OT_MOVE_INTO_PLAYABLE_AREA", OT_MOVE_INTO_PLAYABLE_AREA, ENUM_WRITE},
    {"turn", OT_TURN, ENUM_READ},
    {"OT_TURN", OT_TURN, ENUM_WRITE},
    {"attack_unit", OT_ATTACK_UNIT, ENUM_READ},
    {"OT_ATTACK_UNIT", OT_ATTACK_UNIT, ENUM_WRITE},
    {"attack_building", OT_ATTACK_BUILDING, ENUM_READ},
    {"OT_ATTACK_BUILDING", OT_ATTACK_BUILDING, ENUM_WRITE},
    {"attack_engine", OT_ATTACK_ENGINE, ENUM_READ},
    {"OT_ATTACK_ENGINE", OT_ATTACK_ENGINE, ENUM_WRITE},
    {"withdraw", OT_WITHDRAW, ENUM_READ},
    {"OT_WITHDRAW", OT_WITHDRAW, ENUM_WRITE},
    {"feign_rout", OT_FEIGN_ROUT, ENUM_READ},
    {"OT_FEIGN_ROUT", OT_FEIGN_ROUT, ENUM_WRITE},
    {"unit_special_ability", OT_UNIT_SPECIAL_ABILITY, ENUM_READ},
    {"OT_UNIT_SPECIAL_ABILITY", OT_UNIT_SPECIAL_ABILITY, ENUM_WRITE},
    {"halt", OT_HALT, ENUM_READ},
    {"OT_HALT", OT_HALT, ENUM_WRITE},
    {"idle", OT_IDLE, ENUM_READ},
    {"OT_IDLE", OT_IDLE, ENUM_WRITE},
};
constexpr ENUM_TABLE ORDER_TYPE_TABLE =
    enum_table("ORDER_TYPE", ORDER_TYPE_NAMES, ENUM_COMPARE_WORD, ORDER_TYPE_COUNT, "Unknown", true);

constexpr ENUM_NAME ORDER_SOURCE_NAMES[] = {
    {"player", 0, ENUM_WRITE},
    {"script", 1, ENUM_WRITE},
    {"rtm", 2, ENUM_WRITE},
    {"unit_group", 3, ENUM_WRITE},
    {"unit_group_force_independance", 4, ENUM_WRITE},
    {"unit_selection", 5, ENUM_WRITE},
    {"ai_unit_group", 6, ENUM_WRITE},
    {"ai", 7, ENUM_WRITE},
    {"none", 8, ENUM_WRITE},
};
constexpr ENUM_TABLE ORDER_SOURCE_TABLE =
    enum_table("ORDER_SOURCE", ORDER_SOURCE_NAMES, ENUM_COMPARE_WORD, 0, "unknown");

// The writer gives 0..50 the reader's name; 51 is read only.
constexpr ENUM_NAME SOUND_EVENT_TYPE_NAMES[] = {
    {"unit_idle", 0},
    {"unit_march", 1},
    {"unit_run", 2},
    {"unit_charge", 3},
    {"weapon_hit", 4},
    {"weather", 5},
    {"water", 6},
    {"fauna", 7},
    {"character_vocal", 8},
    {"character_action", 9},
    {"MUSIC_BATTLE_END", 10},
    {"event_sounds", 11},
    {"disasters", 12},
    {"unit_fighting", 13},
    {"unit_missiles_firing", 14},
    {"unit_ambient", 15},
    {"structure", 16},
    {"foot_step", 17},
    {"foot_step_run", 18},
    {"gate", 19},
    {"unit_voice", 20},
    {"engine_move", 21},
    {"animal_footstep_walk", 22},
    {"animal_footstep_run", 23},
    {"unit_reform", 24},
    {"terrain_ambient", 25},
    {"stratmap_terrain", 26},
    {"stratmap_object", 27},
    {"animal_idle", 28},
    {"fall", 29},
    {"unit_missile_attack", 30},
    {"animal_ambient", 31},
    {"engine_ambient", 32},
    {"animal_fall", 33},
    {"living_city_music", 34},
    {"war_horn", 35},
    {"ADVICE", 36},
    {"unit_collide", 37},
    {"prebattle_speech", 38},
    {"battle_events", 39},
    {"unit_taunt", 40},
    {"engine_alight", 41},
    {"unit_retreat", 42},
    {"unit_confirm", 43},
    {"unit_celebrate", 44},
    {"cursor_click", 45},
    {"ambient_anims", 46},
    {"music_bank", 47},
    {"druid_chant", 48},
    {"screeching_women", 49},
    {"war_cry", 50},
    {"campaign_intro", 51, ENUM_READ},
};
constexpr ENUM_TABLE SOUND_EVENT_TYPE_TABLE =
    enum_table("SOUND_EVENT_TYPE", SOUND_EVENT_TYPE_NAMES, ENUM_COMPARE_WORD, 52, "Unknown", true);

// The main names 0..140, then the second names the older sound scripts use
// (misspellings kept).
constexpr ENUM_NAME UNIT_VOICE_EVENT_NAMES[] = {
    {"Group_Created", 0},
    {"Group_Disbanded", 1},
    {"Group_Drop", 2},
    {"Group_Formation_Cavalry_First_3_Lines", 3},
    {"Group_Formation_Cavalry_Screen", 4},
    {"Group_Formation_Column", 5},
    {"Group_Formation_Double_Line", 6},
    {"Group_Formation_Infantry_First_3_Lines", 7},
    {"Group_Formation_Missile_First_3_lines", 8},
    {"Group_Formation_Single_Line", 9},
    {"Group_Formation_Sorted_Double_Line", 10},
    {"Group_Formation_Sorted_Line", 11},
    {"Group_Order_Attack", 12},
    {"Group_Order_Attack_Fast", 13},
    {"Group_Order_Halt", 14},
    {"Group_Order_Missile_Attack", 15},
    {"Group_Order_Missile_Attack_Fast", 16},
    {"Group_Order_Move", 17},
    {"Group_Order_Move_Fast", 18},
    {"Group_Order_Rally", 19},
    {"Group_Order_Retreat", 20},
    {"Group_Select", 21},
    {"Group_Select_Cavalry", 22},
    {"Group_Select_Engines", 23},
    {"Group_Select_Infantry", 24},
    {"Group_Select_Missiles", 25},
    {"Group_State_Cantabrian_Off", 26},
    {"Group_State_Cantabrian_On", 27},
    {"Group_State_Chant_Off", 28},
    {"Group_State_Chant_On", 29},
    {"Group_State_Engage_At_Will_Off", 30},
    {"Group_State_Engage_At_Will_On", 31},
    {"Group_State_Fire_At_Will_Off", 32},
    {"Group_State_Fire_At_Will_On", 33},
    {"Group_State_Flaming_Off", 34},
    {"Group_State_Flaming_On", 35},
    {"Group_State_Formation_Loose", 36},
    {"Group_State_Formation_Tight", 37},
    {"Group_State_Guard_Off", 38},
    {"Group_State_Guard_On", 39},
    {"Group_State_Hold_Position_Off", 40},
    {"Group_State_Hold_Position_On", 41},
    {"Group_State_Line_Off", 42},
    {"Group_State_Line_On", 43},
    {"Group_State_Phalanx_Off", 44},
    {"Group_State_Phalanx_On", 45},
    {"Group_State_Rapid_Fire_Off", 46},
    {"Group_State_Rapid_Fire_On", 47},
    {"Group_State_Screech_Off", 48},
    {"Group_State_Screech_On", 49},
    {"Group_State_Shieldwall_Off", 50},
    {"Group_State_Shieldwall_On", 51},
    {"Group_State_Skirmish_Off", 52},
    {"Group_State_Skirmish_On", 53},
    {"Group_State_Testudo_Off", 54},
    {"Group_State_Testudo_On", 55},
    {"Group_State_Warcry_Off", 56},
    {"Group_State_Warcry_On", 57},
    {"Group_State_Wedge_Off", 58},
    {"Group_State_Wedge_On", 59},
    {"Individual_Attack_Grunt", 60},
    {"Individual_Attack_Scream", 61},
    {"Individual_Celebrate", 62},
    {"Individual_Charge", 63},
    {"Individual_Confirm", 64},
    {"Individual_Death", 65},
    {"Individual_Fall_Grunt", 66},
    {"Individual_Fall_Scream", 67},
    {"Individual_Grunt", 68},
    {"Individual_Retreat", 69},
    {"Individual_Taunt", 70},
    {"Unit_Attack", 71},
    {"Unit_Attack_Fast", 72},
    {"Unit_Completed", 73},
    {"Unit_Confirm", 74},
    {"Unit_Error", 75},
    {"Unit_Generic", 76},
    {"Unit_Halt", 77},
    {"Unit_Ladder_Attack", 78},
    {"Unit_Ladder_Drop", 79},
    {"Unit_Ladder_Start", 80},
    {"Unit_Ladder_Use", 81},
    {"Unit_Missile_Aim", 82},
    {"Unit_Missile_Fire", 83},
    {"Unit_Missile_Move_Into_Range", 84},
    {"Unit_Missile_Move_Into_Range_Fast", 85},
    {"Unit_Missile_Ready", 86},
    {"Unit_Move", 87},
    {"Unit_Move_Fast", 88},
    {"Unit_Rally", 89},
    {"Unit_Ram_Attack", 90},
    {"Unit_Ram_Drop", 91},
    {"Unit_Ram_Ramming", 92},
    {"Unit_Ram_Start", 93},
    {"Unit_Ram_Use", 94},
    {"Unit_Retreat", 95},
    {"Unit_Select", 96},
    {"Unit_Siege_Tower_Attack", 97},
    {"Unit_Siege_Tower_Drop", 98},
    {"Unit_Siege_Tower_Start", 99},
    {"Unit_Siege_Tower_Use", 100},
    {"Unit_State_Cantabrian_Off", 101},
    {"Unit_State_Cantabrian_On", 102},
    {"Unit_State_Chant_Off", 103},
    {"Unit_State_Chant_On", 104},
    {"Unit_State_Engage_At_Will_Off", 105},
    {"Unit_State_Engage_At_Will_On", 106},
    {"Unit_State_Fire_At_Will_Off", 107},
    {"Unit_State_Fire_At_Will_On", 108},
    {"Unit_State_Flaming_Off", 109},
    {"Unit_State_Flaming_On", 110},
    {"Unit_State_Formation_Loose", 111},
    {"Unit_State_Formation_Tight", 112},
    {"Unit_State_Guard_Off", 113},
    {"Unit_State_Guard_On", 114},
    {"Unit_State_Hold_Position_Off", 115},
    {"Unit_State_Hold_Position_On", 116},
    {"Unit_State_Line_Off", 117},
    {"Unit_State_Line_On", 118},
    {"Unit_State_Phalanx_Off", 119},
    {"Unit_State_Phalanx_On", 120},
    {"Unit_State_Rapid_Fire_Off", 121},
    {"Unit_State_Rapid_Fire_On", 122},
    {"Unit_State_Screech_Off", 123},
    {"Unit_State_Screech_On", 124},
    {"Unit_State_Shieldwall_Off", 125},
    {"Unit_State_Shieldwall_On", 126},
    {"Unit_State_Skirmish_Off", 127},
    {"Unit_State_Skirmish_On", 128},
    {"Unit_State_Testudo_Off", 129},
    {"Unit_State_Testudo_On", 130},
    {"Unit_State_Warcry_Off", 131},
    {"Unit_State_Warcry_On", 132},
    {"Unit_State_Wedge_Off", 133},
    {"Unit_State_Wedge_On", 134},
    {"Unit_Tunnel_Dig", 135},
    {"Unit_Tunnel_Exit", 136},
    {"Unit_Tunnel_Use", 137},
    {"Unit_Under_Attack", 138},
    {"Unit_Ram_Attack_Walls", 139},
    {"Unit_Ram_Start_Walls", 140},
    {"Death_Cry", 65},
    {"Individuals_Grunt", 68},
    {"Inviduals_Charge", 63},
    {"Inviduals_Retreating", 69},
    {"Celebration", 62},
    {"Taunting", 70},
    {"Fall_Scream", 67},
    {"Attack_Grunt", 60},
    {"Attack_Scream", 61},
    {"Fall_Grunt", 66},
};
constexpr ENUM_TABLE UNIT_VOICE_EVENT_TABLE =
    enum_table("UNIT_VOICE_EVENT", UNIT_VOICE_EVENT_NAMES, ENUM_COMPARE_WORD_NOCASE, 141, nullptr, true);

constexpr ENUM_NAME CHARACTER_VOICE_EVENT_NAMES[] = {
    {"Ambushed", 0},
    {"Attacked_Enemy", 1},
    {"Attacking", 2},
    {"Battle_lost_retreat", 3},
    {"Battle_won", 4},
    {"Building_Fort", 5},
    {"Building_Tower", 6},
    {"Death_Cry", 7},
    {"Dismantling_Fort", 8},
    {"Dismantling_Tower", 9},
    {"Entering_City", 10},
    {"Exiting_City", 11},
    {"Joins_Army", 12},
    {"Joins_Fleet", 13},
    {"Leaves_Army", 14},
    {"Leaves_Fleet", 15},
    {"Movement_BlackOps", 16},
    {"Movement_Completed", 17},
    {"Movement_Diplomacy", 18},
    {"Movement_Disembark", 19},
    {"Movement_Embark", 20},
    {"Movement_Ordered", 21},
    {"Movement_Ordered_Illegal_Move", 22},
    {"Placed_for_Ambush", 23},
    {"Pursue_Retreating_Army", 24},
    {"Selected", 25},
    {"Settlement_Capture_Celebration", 26},
    {"siege_Begun", 27},
    {"siege_Besieged", 28},
    {"siege_Lifted", 29},
    {"siege_Ongoing", 30},
    {"Units_Disembark", 31},
    {"Units_Embark", 32},
};
constexpr ENUM_TABLE CHARACTER_VOICE_EVENT_TABLE = enum_table(
    "CHARACTER_VOICE_EVENT", CHARACTER_VOICE_EVENT_NAMES, ENUM_COMPARE_WORD_NOCASE, 33, nullptr, true);

// "CHEERING" is tested before "CHEERING_1"; both it and "CHEERING_3" are 18.
constexpr ENUM_NAME SPEECH_SECTION_NAMES[] = {
    {"VNV_OPENING", 0},
    {"ALLIES", 1},
    {"ENEMY_ID", 2},
    {"ENEMY_ALLIES", 3},
    {"STRATEGIC_SITUATION", 4},
    {"CHEERING", 18},
    {"CHEERING_1", 5},
    {"BATTLE_TYPE", 6},
    {"BATTLE_NUMBERS", 7},
    {"BATTLE_STRENGTHS", 8},
    {"BATTLE_TERRAIN", 9},
    {"BATTLE_WEATHER", 10},
    {"TROOP_COMPARISON", 11},
    {"PREVIOUS_RECORD", 12},
    {"VNV_MID", 13},
    {"CHEERING_2", 14},
    {"OMENS", 15},
    {"REINFORCEMENTS_NEAR", 16},
    {"VNV_END", 17},
    {"CHEERING_3", 18},
    {"ONE_LINER", 19},
};
constexpr ENUM_TABLE SPEECH_SECTION_TABLE =
    enum_table("SPEECH_SECTION", SPEECH_SECTION_NAMES, ENUM_COMPARE_WORD_NOCASE, 20, nullptr, true);

constexpr ENUM_NAME BATTLE_IMPORTANCE_NAMES[] = {
    {"DEFENDING_A_MAJOR_CITY", 0},
    {"FIELD_BATTLE_IN_OWN_TERRITORY", 1},
    {"FIELD_BATTLE_IN_ENEMY_TERRITORY", 2},
    {"KEY_BATTLE", 3},
    {"IMPORTANT_BATTLE_FOR_US", 4},
    {"VERY_IMPORTANT_BATTLE_FOR_US", 5},
    {"VITAL_BATTLE_FOR_US", 6},
    {"IMPORTANT_BATTLE_FOR_THEM", 7},
    {"VERY_IMPORTANT_BATTLE_FOR_THEM", 8},
    {"VITAL_BATTLE_FOR_THEM", 9},
    {"LAST_STAND_FOR_US", 10},
    {"LAST_STAND_FOR_THEM", 11},
    {"EAGLE_RECOVERY", 12},
    {"LAST_STAND_FOR_OUR_ALLY", 13},
};
constexpr ENUM_TABLE BATTLE_IMPORTANCE_TABLE =
    enum_table("BATTLE_IMPORTANCE", BATTLE_IMPORTANCE_NAMES, ENUM_COMPARE_WORD, 14, "Unknown", true);

constexpr ENUM_NAME SPEECH_BATTLE_TYPE_NAMES[] = {
    {"FIELD_ATTACK", 0},  {"FIELD_DEFENCE", 1},   {"SIEGE_ASSAULT", 2},
    {"SIEGE_DEFENCE", 3}, {"SIEGE_RELIEVING", 4}, {"RIVER_ATTACK", 5},
    {"RIVER_DEFENCE", 6}, {"AMBUSH_ATTACK", 7},   {"AMBUSH_DEFENCE", 8},
};
constexpr ENUM_TABLE SPEECH_BATTLE_TYPE_TABLE =
    enum_table("SPEECH_BATTLE_TYPE", SPEECH_BATTLE_TYPE_NAMES, ENUM_COMPARE_WORD, 9, "Unknown", true);

constexpr ENUM_NAME FACTION_ATTITUDE_NAMES[] = {
    {"neutral", 0},
    {"hates", 1},
    {"fears", 2},
};
constexpr ENUM_TABLE FACTION_ATTITUDE_TABLE =
    enum_table("FACTION_ATTITUDE", FACTION_ATTITUDE_NAMES, ENUM_COMPARE_WORD_NOCASE, 3, nullptr, true);

// 8 reads "HOPELESS" first and writes "HOPELESSLY_OUTNUMBERED".
constexpr ENUM_NAME BATTLE_NUMBERS_NAMES[] = {
    {"HOPELESSLY_OUTNUMBER_THEM", 0},
    {"MASSIVELY_OUTNUMBER_THEM", 1},
    {"OUTNUMBER_THEM", 2},
    {"SLIGHTLY_OUTNUMBER", 3},
    {"EVEN", 4},
    {"SLIGHTLY_OUTNUMBERED", 5},
    {"OUTNUMBERED", 6},
    {"MASSIVELY_OUTNUMBERED", 7},
    {"HOPELESS", 8, ENUM_READ},
    {"HOPELESSLY_OUTNUMBERED", 8},
    {"WE_OUTNUMBER_BUT_THEM_STRONGER", 9},
    {"THEY_OUTNUMBER_BUT_WE_ARE_STRONGER", 10},
    {"EVEN_NUMBERS_AND_THEY_ARE_STRONGER", 11},
    {"EVEN_NUMBERS_AND_WE_ARE_STRONGER", 12},
};
constexpr ENUM_TABLE BATTLE_NUMBERS_TABLE =
    enum_table("BATTLE_NUMBERS", BATTLE_NUMBERS_NAMES, ENUM_COMPARE_WORD, 13, "Unknown", true);

constexpr ENUM_NAME WEATHER_SITUATION_NAMES[] = {
    {"FINE_WEATHER__WE_HAVE_MORE_MISSILES", 0},
    {"RAINING__WE_HAVE_MORE_MISSILES", 1},
    {"FINE_WEATHER__THEY_HAVE_MORE_MISSILES", 2},
    {"RAINING__THEY_HAVE_MORE_MISSILES", 3},
    {"FOGGY__DEFENDING", 4},
    {"FOGGY__ATTACKING", 5},
    {"FINE__DESERT__ATTACKING", 6},
};
constexpr ENUM_TABLE WEATHER_SITUATION_TABLE =
    enum_table("WEATHER_SITUATION", WEATHER_SITUATION_NAMES, ENUM_COMPARE_WORD, 7, nullptr, true);

constexpr ENUM_NAME TROOP_SITUATION_NAMES[] = {
    {"THEY_LOTS_OF_CAVALRY_1", 0},  {"THEY_LOTS_OF_CAVALRY_2", 1}, {"THEY_LOTS_OF_CAVALRY_3", 2},
    {"WE_LOTS_OF_CAVALRY_1", 3},    {"WE_LOTS_OF_CAVALRY_2", 4},   {"THEY_ELEPHANTS_1", 5},
    {"THEY_ELEPHANTS_2", 6},        {"WE_ELEPHANTS_1", 7},         {"THEY_ELEPHANTS_3", 8},
    {"WE_LOTS_OF_MISSILES", 9},     {"THEY_LOTS_OF_MISSILES", 10}, {"WE_LOTS_OF_CAVALRY_3", 11},
    {"THEY_LOTS_OF_CAVALRY_4", 12},
};
constexpr ENUM_TABLE TROOP_SITUATION_TABLE =
    enum_table("TROOP_SITUATION", TROOP_SITUATION_NAMES, ENUM_COMPARE_WORD, 13, "Unknown", true);

constexpr ENUM_NAME PREVIOUS_RECORD_NAMES[] = {
    {"NOT_FOUGHT_THEM_BEFORE", 0},        {"FOUGHT_THEM_BEFORE_A_BIT", 1},
    {"FOUGHT_THEM_BEFORE_A_LOT", 2},      {"NEVER_LOST_AGAINST_THEM", 3},
    {"LOST_LAST_BATTLE_AGAINST_THEM", 4}, {"NEVER_WON_A_BATTLE_AGAINST_THEM", 5},
};
constexpr ENUM_TABLE PREVIOUS_RECORD_TABLE =
    enum_table("PREVIOUS_RECORD", PREVIOUS_RECORD_NAMES, ENUM_COMPARE_WORD, 6, nullptr, true);

constexpr ENUM_NAME OMEN_NAMES[] = {
    {"FANTASTIC", 0}, {"GOOD", 1}, {"NEUTRAL", 2}, {"BAD", 3}, {"AWFUL", 4},
};
constexpr ENUM_TABLE OMEN_TABLE = enum_table("OMEN", OMEN_NAMES, ENUM_COMPARE_WORD, 5, nullptr, true);

constexpr ENUM_NAME REINFORCEMENT_TIMING_NAMES[] = {
    {"NEAR_SOON", 0},
    {"NEAR_LATER", 1},
};
constexpr ENUM_TABLE REINFORCEMENT_TIMING_TABLE =
    enum_table("REINFORCEMENT_TIMING", REINFORCEMENT_TIMING_NAMES, ENUM_COMPARE_WORD, 2, nullptr, true);

constexpr ENUM_NAME TERRAIN_SITUATION_NAMES[] = {
    {"DEFENDING_HILLS", 0},       {"ATTACKING_HILLS", 1}, {"DEFENDING_STEEP_HILLS", 2},
    {"ATTACKING_STEEP_HILLS", 3}, {"DEFENDING_WOODS", 4}, {"ATTACKING_WOODS", 5},
};
constexpr ENUM_TABLE TERRAIN_SITUATION_TABLE =
    enum_table("TERRAIN_SITUATION", TERRAIN_SITUATION_NAMES, ENUM_COMPARE_WORD, 6, nullptr, true);

constexpr ENUM_NAME BATTLE_NOTIFICATION_NAMES[] = {
    {"Allied_Army_Leader_Killed", 0},
    {"Allied_Army_Routed", 1},
    {"Allied_General_Routed", 2},
    {"Enemy_Army_Routing", 3},
    {"Enemy_General_Killed", 4},
    {"Enemy_General_Routing", 5},
    {"Enemy_King_Killed", 6},
    {"Enemy_King_Routing", 7},
    {"Enemy_Ladders_Attacking_Walls", 8},
    {"Enemy_Reinforcements_Arrive", 9},
    {"Enemy_Keshan_Leader_Killed", 10},
    {"Enemy_Keshan_Leader_Routing", 11},
    {"Enemy_Sapping_Damaged", 12},
    {"Enemy_Siege_Towers_Attacking_Walls", 13},
    {"Enemy_Siege_Towers_Destroyed", 14},
    {"Enemy_Walls_Breached_By_Player", 15},
    {"Enemy_Walls_Captured_By_Player", 16},
    {"Enemy_Walls_Undermined_By_Player", 17},
    {"Player_Army_Routing", 18},
    {"Player_Defeat_Average", 19},
    {"Player_Defeat_Clear", 20},
    {"Player_Defeat_Close", 21},
    {"Player_Defeat_Crushing", 22},
    {"Player_Draw", 23},
    {"Player_General_Killed", 24},
    {"Player_General_Routing", 25},
    {"Player_Ladders_Attacking_Walls", 26},
    {"Player_Leader_Killed", 27},
    {"Player_Leader_Routing", 28},
    {"Player_Ram_Attacking_Gate", 29},
    {"Player_Ram_Breached_Gate", 30},
    {"Player_Reinforcements_Arrive", 31},
    {"Player_Sapping_Begun", 32},
    {"Player_Sapping_Complete", 33},
    {"Player_Sapping_Damaged", 34},
    {"Player_Sapping_Failed", 35},
    {"Player_Siege_Towers_Attacking_Walls", 36},
    {"Player_Siege_Towers_Destroyed", 37},
    {"Player_Time_Limit_Expired_Defeat_Average", 38},
    {"Player_Time_Limit_Expired_Defeat_Clear", 39},
    {"Player_Time_Limit_Expired_Defeat_Close", 40},
    {"Player_Time_Limit_Expired_Defeat_Crushing", 41},
    {"Player_Time_Limit_Expired_Draw", 42},
    {"Player_Time_Limit_Expired_Victory_Average", 43},
    {"Player_Time_Limit_Expired_Victory_Clear", 44},
    {"Player_Time_Limit_Expired_Victory_Close", 45},
    {"Player_Time_Limit_Expired_Victory_Crushing", 46},
    {"Player_Victory_Average", 47},
    {"Player_Victory_Clear", 48},
    {"Player_Victory_Close", 49},
    {"Player_Victory_Crushing", 50},
    {"Player_Walls_Breached_By_Enemy", 51},
    {"Player_Walls_Captured_By_Enemy", 52},
    {"Player_Walls_Undermined_By_Enemy", 53},
    {"Player_Ram_Attacking_Walls", 54},
    {"Player_Ram_Breached_Walls", 55},
};
constexpr ENUM_TABLE BATTLE_NOTIFICATION_TABLE = enum_table("BATTLE_NOTIFICATION", BATTLE_NOTIFICATION_NAMES,
                                                            ENUM_COMPARE_WORD_NOCASE, 56, "UNKNOWN", true);

constexpr ENUM_NAME CURSOR_SOUND_MODE_NAMES[] = {
    {"normal", 0}, {"battle", 1}, {"strat", 2}, {"strat_ed", 3}, {"battle_ed", 4}, {"strat_v2", 5},
};
constexpr ENUM_TABLE CURSOR_SOUND_MODE_TABLE =
    enum_table("CURSOR_SOUND_MODE", CURSOR_SOUND_MODE_NAMES, ENUM_COMPARE_WORD_NOCASE, 6, nullptr, true);

constexpr ENUM_NAME CURSOR_ACTION_NAMES[] = {
    {"attack", 0},
    {"attack_range", 1},
    {"attack_thrown", 2},
    {"attack_siege", 3},
    {"attack_range_out_of_range", 4},
    {"attack_thrown_out_of_range", 5},
    {"attack_siege_out_of_range", 6},
    {"move", 7},
    {"move_in_range", 8},
    {"move_out_of_range", 9},
    {"select", 10},
    {"timer", 11},
    {"cohort", 12},
    {"step_left", 13},
    {"step_right", 14},
    {"step_fwd", 15},
    {"step_back", 16},
    {"rotate_right", 17},
    {"rotate_left", 18},
    {"mouse_look", 19},
    {"click_down", 20},
    {"exchange", 21},
    {"default_action", 22},
    {"no_action", 23},
    {"enter_settlement", 24},
    {"disembark", 25},
    {"set_rally_point", 26},
    {"set_rally_point_and_select", 27},
    {"object_placement", 28},
    {"pickup_equipment", 29},
    {"enter", 30},
};
constexpr ENUM_TABLE CURSOR_ACTION_TABLE =
    enum_table("CURSOR_ACTION", CURSOR_ACTION_NAMES, ENUM_COMPARE_WORD_NOCASE, 31, nullptr, true);

constexpr ENUM_NAME IDLE_SOUND_NAMES[] = {
    {"neck_crack", 0},   {"stretch_arms", 1},  {"stretch_back", 2}, {"sneeze", 3},
    {"scratch_head", 4}, {"exert_release", 5}, {"clear_throat", 6}, {"sniff", 7},
    {"exert", 8},        {"relief", 9},        {"taunt_hit", 10},
};
constexpr ENUM_TABLE IDLE_SOUND_TABLE =
    enum_table("IDLE_SOUND", IDLE_SOUND_NAMES, ENUM_COMPARE_WORD_NOCASE, 11, nullptr, true);

constexpr ENUM_NAME FAUNA_TYPE_NAMES[] = {
    {"vulture", 0},
};
constexpr ENUM_TABLE FAUNA_TYPE_TABLE = enum_table("FAUNA_TYPE", FAUNA_TYPE_NAMES, ENUM_COMPARE_WORD, 1);

constexpr ENUM_NAME FAUNA_ACTION_NAMES[] = {
    {"idle", 0},
    {"disturbed", 1},
};
constexpr ENUM_TABLE FAUNA_ACTION_TABLE =
    enum_table("FAUNA_ACTION", FAUNA_ACTION_NAMES, ENUM_COMPARE_WORD, 2);

// Tested in this order; 2 has no name.
constexpr ENUM_NAME DISASTER_SOUND_TYPE_NAMES[] = {
    {"earthquake", 3}, {"volcano", 1}, {"flood", 4}, {"storm", 5}, {"fire", 0},
};
constexpr ENUM_TABLE DISASTER_SOUND_TYPE_TABLE =
    enum_table("DISASTER_SOUND_TYPE", DISASTER_SOUND_TYPE_NAMES, ENUM_COMPARE_WORD, -1);

// Read in lower case (any case matches), written in upper case.
constexpr ENUM_NAME QUALITY_LEVEL_NAMES[] = {
    {"lowest", 0, ENUM_READ},  {"LOWEST", 0, ENUM_WRITE},  {"low", 1, ENUM_READ},  {"LOW", 1, ENUM_WRITE},
    {"medium", 2, ENUM_READ},  {"MEDIUM", 2, ENUM_WRITE},  {"high", 3, ENUM_READ}, {"HIGH", 3, ENUM_WRITE},
    {"highest", 4, ENUM_READ}, {"HIGHEST", 4, ENUM_WRITE},
};
constexpr ENUM_TABLE QUALITY_LEVEL_TABLE =
    enum_table("QUALITY_LEVEL", QUALITY_LEVEL_NAMES, ENUM_COMPARE_WORD_NOCASE, 2, "MEDIUM", true);

// 0 means not specified.
constexpr ENUM_NAME DETAIL_LEVEL_NAMES[] = {
    {"low", 1, ENUM_READ},     {"LOW", 1, ENUM_WRITE}, {"medium", 2, ENUM_READ},
    {"MEDIUM", 2, ENUM_WRITE}, {"high", 3, ENUM_READ}, {"HIGH", 3, ENUM_WRITE},
};
constexpr ENUM_TABLE DETAIL_LEVEL_TABLE =
    enum_table("DETAIL_LEVEL", DETAIL_LEVEL_NAMES, ENUM_COMPARE_WORD_NOCASE, 0, "NOT_SPECIFIED", true);

}  // namespace

int32_t order_type_from_name(const char* text) { return enum_from_name(ORDER_TYPE_TABLE, text); }
const char* order_type_name(int32_t value) { return enum_name(ORDER_TYPE_TABLE, value); }
const char* order_source_name(int32_t value) { return enum_name(ORDER_SOURCE_TABLE, value); }
int32_t sound_event_type_from_name(const char* text) { return enum_from_name(SOUND_EVENT_TYPE_TABLE, text); }
const char* sound_event_type_name(int32_t value) { return enum_name(SOUND_EVENT_TYPE_TABLE, value); }
int32_t unit_voice_event_from_name(const char* text) { return enum_from_name(UNIT_VOICE_EVENT_TABLE, text); }
int32_t character_voice_event_from_name(const char* text) {
  return enum_from_name(CHARACTER_VOICE_EVENT_TABLE, text);
}
int32_t speech_section_from_name(const char* text) { return enum_from_name(SPEECH_SECTION_TABLE, text); }
int32_t battle_importance_from_name(const char* text) {
  return enum_from_name(BATTLE_IMPORTANCE_TABLE, text);
}
const char* battle_importance_name(int32_t value) { return enum_name(BATTLE_IMPORTANCE_TABLE, value); }
int32_t speech_battle_type_from_name(const char* text) {
  return enum_from_name(SPEECH_BATTLE_TYPE_TABLE, text);
}
const char* speech_battle_type_name(int32_t value) { return enum_name(SPEECH_BATTLE_TYPE_TABLE, value); }
int32_t faction_attitude_from_name(const char* text) { return enum_from_name(FACTION_ATTITUDE_TABLE, text); }
int32_t battle_numbers_from_name(const char* text) { return enum_from_name(BATTLE_NUMBERS_TABLE, text); }
const char* battle_numbers_name(int32_t value) { return enum_name(BATTLE_NUMBERS_TABLE, value); }
int32_t weather_situation_from_name(const char* text) {
  return enum_from_name(WEATHER_SITUATION_TABLE, text);
}
int32_t troop_situation_from_name(const char* text) { return enum_from_name(TROOP_SITUATION_TABLE, text); }
const char* troop_situation_name(int32_t value) { return enum_name(TROOP_SITUATION_TABLE, value); }
int32_t previous_record_from_name(const char* text) { return enum_from_name(PREVIOUS_RECORD_TABLE, text); }
int32_t omen_from_name(const char* text) { return enum_from_name(OMEN_TABLE, text); }
int32_t reinforcement_timing_from_name(const char* text) {
  return enum_from_name(REINFORCEMENT_TIMING_TABLE, text);
}
int32_t terrain_situation_from_name(const char* text) {
  return enum_from_name(TERRAIN_SITUATION_TABLE, text);
}
int32_t battle_notification_from_name(const char* text) {
  return enum_from_name(BATTLE_NOTIFICATION_TABLE, text);
}
const char* battle_notification_name(int32_t value) { return enum_name(BATTLE_NOTIFICATION_TABLE, value); }
int32_t cursor_sound_mode_from_name(const char* text) {
  return enum_from_name(CURSOR_SOUND_MODE_TABLE, text);
}
int32_t cursor_action_from_name(const char* text) { return enum_from_name(CURSOR_ACTION_TABLE, text); }
int32_t idle_sound_from_name(const char* text) { return enum_from_name(IDLE_SOUND_TABLE, text); }
int32_t fauna_type_from_name(const char* text) { return enum_from_name(FAUNA_TYPE_TABLE, text); }
int32_t fauna_action_from_name(const char* text) { return enum_from_name(FAUNA_ACTION_TABLE, text); }
int32_t disaster_sound_type_from_name(const char* text) {
  return enum_from_name(DISASTER_SOUND_TYPE_TABLE, text);
}
int32_t quality_level_from_name(const char* text) { return enum_from_name(QUALITY_LEVEL_TABLE, text); }
const char* quality_level_name(int32_t value) { return enum_name(QUALITY_LEVEL_TABLE, value); }
int32_t detail_level_from_name(const char* text) { return enum_from_name(DETAIL_LEVEL_TABLE, text); }
const char* detail_level_name(int32_t value) { return enum_name(DETAIL_LEVEL_TABLE, value); }

const ENUM_CONVERSIONS* enum_order_conversions(uint32_t* count) {
  static const ENUM_CONVERSIONS conversions[] = {
      {&ORDER_TYPE_TABLE, order_type_from_name, order_type_name},
      {&ORDER_SOURCE_TABLE, nullptr, order_source_name},
      {&SOUND_EVENT_TYPE_TABLE, sound_event_type_from_name, sound_event_type_name},
      {&UNIT_VOICE_EVENT_TABLE, unit_voice_event_from_name, nullptr},
      {&CHARACTER_VOICE_EVENT_TABLE, character_voice_event_from_name, nullptr},
      {&SPEECH_SECTION_TABLE, speech_section_from_name, nullptr},
      {&BATTLE_IMPORTANCE_TABLE, battle_importance_from_name, battle_importance_name},
      {&SPEECH_BATTLE_TYPE_TABLE, speech_battle_type_from_name, speech_battle_type_name},
      {&FACTION_ATTITUDE_TABLE, faction_attitude_from_name, nullptr},
      {&BATTLE_NUMBERS_TABLE, battle_numbers_from_name, battle_numbers_name},
      {&WEATHER_SITUATION_TABLE, weather_situation_from_name, nullptr},
      {&TROOP_SITUATION_TABLE, troop_situation_from_name, troop_situation_name},
      {&PREVIOUS_RECORD_TABLE, previous_record_from_name, nullptr},
      {&OMEN_TABLE, omen_from_name, nullptr},
      {&REINFORCEMENT_TIMING_TABLE, reinforcement_timing_from_name, nullptr},
      {&TERRAIN_SITUATION_TABLE, terrain_situation_from_name, nullptr},
      {&BATTLE_NOTIFICATION_TABLE, battle_notification_from_name, battle_notification_name},
      {&CURSOR_SOUND_MODE_TABLE, cursor_sound_mode_from_name, nullptr},
      {&CURSOR_ACTION_TABLE, cursor_action_from_name, nullptr},
      {&IDLE_SOUND_TABLE, idle_sound_from_name, nullptr},
      {&FAUNA_TYPE_TABLE, fauna_type_from_name, nullptr},
      {&FAUNA_ACTION_TABLE, fauna_action_from_name, nullptr},
      {&DISASTER_SOUND_TYPE_TABLE, disaster_sound_type_from_name, nullptr},
      {&QUALITY_LEVEL_TABLE, quality_level_from_name, quality_level_name},
      {&DETAIL_LEVEL_TABLE, detail_level_from_name, detail_level_name},
  };
  if (count) *count = static_cast<uint32_t>(sizeof(conversions) / sizeof(conversions[0]));
  return conversions;
}
