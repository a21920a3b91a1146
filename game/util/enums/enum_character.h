// Character, agent and faction enumerations: the names of character types,
// character actions and move modes, deaths, the attributes traits and
// ancillaries change, army ancillaries, the computer factions' economic and
// military personalities, character action advice, diplomatic stances,
// diplomatic missions and mission success, as the character, trait,
// ancillary and building databases, the campaign description, the
// conditions, the sound banks, the developer console and the campaign
// editor write them.
//
// Values are plain 32-bit integers; the readers return the enumeration's
// other value for a name they do not know, the writers a fallback text (see
// enum_names.h for the matching rules). Per enumeration: compare, other value.
//   CHARACTER_TYPE           word         6   spy .. general (0..4); 5 is
//                                             "named character" (read as a
//                                             field), "named_character",
//                                             "family"; writer fallback
//                                             "unknown_character_type"
//   CHARACTER_ACTION_TYPE    field       33   moving_normal .. exchange
//                                             (0..32), "idle" -1; writer gives
//                                             the enumerator text, fallback
//                                             "UNKNOWN ACTION TYPE" (also -1)
//   CHARACTER_MOVE_MODE      writer only      SM_NONE .. SM_DEFAULT (-1..8)
//   DEATH_TYPE               writer only      DET_ALIVE .. DET_SINKING_SHIP
//                                             (0..14, 13 unnamed)
//   CHARACTER_ATTRIBUTE      word        55   Command .. BattleSurgery (0..54,
//                                             27 unnamed: "Negotiation" is a
//                                             second name of 1); "Combat_V_"
//                                             + culture id gives 34 + culture,
//                                             41 when the id is no culture's
//   ARMY_ANCILLARY_TYPE      word         5   doctor .. engineer (0..4)
//   AI_ECONOMIC_PERSONALITY  word         0   balanced .. fortified (0..7)
//   AI_MILITARY_PERSONALITY  word         0   doriv .. zazozo (0..6)
//   CHARACTER_ACTION_ADVICE  word         6   attack_enemy .. do_nothing (0..5)
//   DIPLOMATIC_STANCE        word       601   Allied 0 .. AtWar 600
//   DIPLOMACY_MISSION_TYPE   word         9   protectorate .. access (1..7)
//   MISSION_SUCCESS_LEVEL    word         4   not_successful ..
//                                             highly_successful (0..3)
// The writers of the army ancillary and the two personalities give the names
// the readers accept, and null for a value outside their table.
#pragma once

#include <cstdint>

#include "game/util/enums/enum_names.h"

// What a character is doing on the campaign map, as its move planner sees it.
enum CHARACTER_MOVE_MODE : int32_t {
  SM_NONE = -1,
  SM_MOVE = 0,
  SM_ATTACK = 1,
  SM_ENTER_RESIDENCE = 2,
  SM_BLOCKED = 3,
  SM_XCHANGE = 4,
  SM_BESIEGE = 5,
  SM_CAPTURE_RESIDENCE = 6,
  SM_BLOCKADE = 7,
  SM_DEFAULT = 8,
};

// How a character record died; 13 is not used.
enum DEATH_TYPE : int32_t {
  DET_ALIVE = 0,
  DET_NATURAL = 1,
  DET_DISASTER = 2,
  DET_BATTLE = 3,
  DET_ASSASSINATED = 4,
  DET_EXECUTED = 5,
  DET_POISONED = 6,
  DET_PLAGUE = 7,
  DET_STARVATION = 8,
  DET_LESSER_CHARACTER_REMOVAL = 9,
  DET_REMOVED_FOR_RETRAINING = 10,
  DET_INCOMPATIBLE_FACTION = 11,
  DET_BRIBED = 12,
  DET_SINKING_SHIP = 14,
};

// Character attributes: 34..40 are combat against culture 0..6, 41 against
// slaves (and any culture not loaded); 55 reads as no attribute.
constexpr int32_t CHARACTER_ATTRIBUTE_COMBAT_V_CULTURE = 34;
constexpr int32_t CHARACTER_ATTRIBUTE_COMBAT_V_SLAVE = 41;
constexpr int32_t CHARACTER_ATTRIBUTE_COUNT = 55;

int32_t character_type_from_name(const char* text);
// 0..5 their names (5 "named character"); anything else "unknown_character_type".
const char* character_type_name(int32_t value);
int32_t character_action_type_from_name(const char* text);
// 0..32 the enumerator texts ("MOVING_NORMAL"); anything else, -1 (idle)
// included, "UNKNOWN ACTION TYPE".
const char* character_action_type_name(int32_t value);
// SM_NONE..SM_DEFAULT their enumerator texts; anything else "UNKNOWN ACTION MODE TYPE".
const char* character_move_mode_name(int32_t value);
// DET_ALIVE..DET_SINKING_SHIP their enumerator texts; 13 and anything else
// "UNKNOWN DEATH TYPE".
const char* death_type_name(int32_t value);
// Reads the culture database for the "Combat_V_" names.
int32_t character_attribute_from_name(const char* text);
int32_t army_ancillary_from_name(const char* text);
const char* army_ancillary_name(int32_t value);
int32_t ai_economic_personality_from_name(const char* text);
const char* ai_economic_personality_name(int32_t value);
int32_t ai_military_personality_from_name(const char* text);
const char* ai_military_personality_name(int32_t value);
int32_t character_action_advice_from_name(const char* text);
int32_t diplomatic_stance_from_name(const char* text);
int32_t diplomacy_mission_type_from_name(const char* text);
int32_t mission_success_level_from_name(const char* text);

// Every conversion above with its table, for tests. The character type's
// table is its word names and written texts ("named character", read as a
// field, is tested before them); the character attribute, whose reader also
// consults the cultures, is not in the list.
const ENUM_CONVERSIONS* enum_character_conversions(uint32_t* count);
// The fixed names of the character attributes in test order ("Combat_V_Slave"
// last), for tests.
const ENUM_TABLE& character_attribute_table();
