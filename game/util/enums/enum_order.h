// Order, sound and option enumerations: the names of battle orders and their
// sources, the sound script's bank kinds, unit and character voice events,
// the parts and situations of the pre-battle speech, terrain situations,
// battle notifications, cursor sounds, idle sounds, fauna and disaster
// sounds, and the graphics quality and detail options, as the battle scripts,
// the real-time movie tools, the sound banks, the group formations, the
// hardware detection and the preference files write them.
//
// Values are plain 32-bit integers; the readers return the enumeration's
// other value for a name they do not know, the writers a fallback text (see
// enum_names.h for the matching rules). Per enumeration: compare, other value.
//   ORDER_TYPE             word          22   change_formation .. idle (0..21;
//                                             2 is "chnage_formation_width");
//                                             writer gives OT_*, fallback "Unknown"
//   ORDER_SOURCE           writer only        player .. none (0..8); fallback
//                                             "unknown"
//   SOUND_EVENT_TYPE       word          52   unit_idle .. campaign_intro
//                                             (0..51); writer "Unknown" for 51
//   UNIT_VOICE_EVENT       word nocase  141   Group_Created .. Unit_Ram_Start_Walls
//                                             (0..140), then ten second names
//   CHARACTER_VOICE_EVENT  word nocase   33   Ambushed .. Units_Embark (0..32)
//   SPEECH_SECTION         word nocase   20   VNV_OPENING .. ONE_LINER (0..19);
//                                             "CHEERING" and "CHEERING_3" 18
//   BATTLE_IMPORTANCE      word          14   DEFENDING_A_MAJOR_CITY ..
//                                             LAST_STAND_FOR_OUR_ALLY (0..13)
//   SPEECH_BATTLE_TYPE     word           9   FIELD_ATTACK .. AMBUSH_DEFENCE
//   FACTION_ATTITUDE       word nocase    3   neutral, hates, fears
//   BATTLE_NUMBERS         word          13   HOPELESSLY_OUTNUMBER_THEM ..
//                                             EVEN_NUMBERS_AND_WE_ARE_STRONGER;
//                                             "HOPELESS" is a second name of 8
//   WEATHER_SITUATION      word           7   FINE_WEATHER__WE_HAVE_MORE_MISSILES
//                                             .. FINE__DESERT__ATTACKING
//   TROOP_SITUATION        word          13   THEY_LOTS_OF_CAVALRY_1 ..
//                                             THEY_LOTS_OF_CAVALRY_4
//   PREVIOUS_RECORD        word           6   NOT_FOUGHT_THEM_BEFORE ..
//                                             NEVER_WON_A_BATTLE_AGAINST_THEM
//   OMEN                   word           5   FANTASTIC .. AWFUL
//   REINFORCEMENT_TIMING   word           2   NEAR_SOON, NEAR_LATER
//   TERRAIN_SITUATION      word           6   DEFENDING_HILLS .. ATTACKING_WOODS
//   BATTLE_NOTIFICATION    word nocase   56   Allied_Army_Leader_Killed ..
//                                             Player_Ram_Breached_Walls; writer
//                                             fallback "UNKNOWN"
//   CURSOR_SOUND_MODE      word nocase    6   normal .. strat_v2
//   CURSOR_ACTION          word nocase   31   attack .. enter
//   IDLE_SOUND             word nocase   11   neck_crack .. taunt_hit
//   FAUNA_TYPE             word           1   vulture
//   FAUNA_ACTION           word           2   idle, disturbed
//   DISASTER_SOUND_TYPE    word          -1   fire 0, volcano 1, earthquake 3,
//                                             flood 4, storm 5
//   QUALITY_LEVEL          word nocase    2   lowest .. highest (0..4); writer
//                                             in upper case, fallback "MEDIUM"
//   DETAIL_LEVEL           word nocase    0   low, medium, high (1..3); 0 not
//                                             specified; writer in upper case,
//                                             fallback "NOT_SPECIFIED"
// The writers of the speech enumerations give their single names ("Unknown"
// otherwise); battle numbers 8 writes "HOPELESSLY_OUTNUMBERED".
#pragma once

#include <cstdint>

#include "game/util/enums/enum_names.h"

// Battle orders as scripts and movies give them.
enum ORDER_TYPE : int32_t {
  OT_UNIT_CHANGE_FORMATION = 0,
  OT_UNIT_CHANGE_FORMATION_CLOSE = 1,
  OT_UNIT_CHANGE_FORMATION_WIDTH = 2,
  OT_UNIT_CHANGE_MOVE_SPEED = 3,
  OT_UNIT_CHANGE_MELEE_STATE = 4,
  OT_SETUP_ENGINES = 5,
  OT_BEGIN_SAPPING = 6,
  OT_USE_ENGINE = 7,
  OT_DROP_ENGINE = 8,
  OT_HIDE = 9,
  OT_HIDE_IN_BUILDING = 10,
  OT_MOVE = 11,
  OT_MOVE_INTO_PLAYABLE_AREA = 12,
  OT_TURN = 13,
  OT_ATTACK_UNIT = 14,
  OT_ATTACK_BUILDING = 15,
  OT_ATTACK_ENGINE = 16,
  OT_WITHDRAW = 17,
  OT_FEIGN_ROUT = 18,
  OT_UNIT_SPECIAL_ABILITY = 19,
  OT_HALT = 20,
  OT_IDLE = 21,
};
constexpr int32_t ORDER_TYPE_COUNT = 22;

int32_t order_type_from_name(const char* text);
const char* order_type_name(int32_t value);
const char* order_source_name(int32_t value);
int32_t sound_event_type_from_name(const char* text);
// 0..50 the reader's names; 51 and anything else "Unknown".
const char* sound_event_type_name(int32_t value);
int32_t unit_voice_event_from_name(const char* text);
int32_t character_voice_event_from_name(const char* text);
int32_t speech_section_from_name(const char* text);
int32_t battle_importance_from_name(const char* text);
const char* battle_importance_name(int32_t value);
int32_t speech_battle_type_from_name(const char* text);
const char* speech_battle_type_name(int32_t value);
int32_t faction_attitude_from_name(const char* text);
int32_t battle_numbers_from_name(const char* text);
const char* battle_numbers_name(int32_t value);
int32_t weather_situation_from_name(const char* text);
int32_t troop_situation_from_name(const char* text);
const char* troop_situation_name(int32_t value);
int32_t previous_record_from_name(const char* text);
int32_t omen_from_name(const char* text);
int32_t reinforcement_timing_from_name(const char* text);
int32_t terrain_situation_from_name(const char* text);
int32_t battle_notification_from_name(const char* text);
const char* battle_notification_name(int32_t value);
int32_t cursor_sound_mode_from_name(const char* text);
int32_t cursor_action_from_name(const char* text);
int32_t idle_sound_from_name(const char* text);
int32_t fauna_type_from_name(const char* text);
int32_t fauna_action_from_name(const char* text);
int32_t disaster_sound_type_from_name(const char* text);
int32_t quality_level_from_name(const char* text);
const char* quality_level_name(int32_t value);
int32_t detail_level_from_name(const char* text);
const char* detail_level_name(int32_t value);

// Every conversion above with its table, for tests.
const ENUM_CONVERSIONS* enum_order_conversions(uint32_t* count);
