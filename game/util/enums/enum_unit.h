// Unit and combat enumerations: the names of unit categories, classes, mounts,
// weapons, damage, training, discipline, voices, morale, special abilities,
// formations, stances, attack directions, formation purposes, model
// attachment slots, special bones and siege engines, as the unit file, the
// mount and engine databases, the group formations, the battle conditions
// and scripts, the skeletons and the sound banks write them.
//
// Values are plain 32-bit integers; the readers return the enumeration's
// other value for a name they do not know, the writers a fallback text (see
// enum_names.h for the matching rules). Per enumeration: compare, other value.
//   UNIT_CATEGORY          word         6   infantry .. handler (0..5)
//   UNIT_CLASS             word         5   heavy .. missile (0..4)
//   MOUNT_TYPE             word         5   horse .. scorpion_cart (0..4)
//   HANDLED_ANIMAL         word         2   wardogs, pigs
//   ATTACK_TYPE            field        5   melee .. siege_missile (0..4)
//   WEAPON_TECH            word         5   simple .. other (0..4; "other" is 4)
//   DAMAGE_TYPE            field        4   slashing, piercing, blunt, fire
//   WEAPON_SOUND_TYPE      field        9   knife .. none (0..8)
//   TRAINING_LEVEL         word         3   untrained, trained, highly_trained
//   DISCIPLINE             word         5   berserker .. disciplined (0..4)
//   VOICE_TYPE             word nocase  5   general .. female, each also "_1"
//   MORALE_LEVEL           word         7   berserk .. routing (UMO_*)
//   SPECIAL_ABILITY        word         0   testudo .. schiltrom (1..17); 0 none
//   FORMATION_TYPE         field       11   horde .. shield_wall (0..8); writer
//                                           "unknown_formation_type" fallback
//   UNIT_STANCE            field        8   sums of 1 defend, 2 fire at will,
//                                           4 skirmish
//   ATTACK_DIRECTION       field        6   front .. flank (0..5)
//   FORMATION_PURPOSE      field    65537   one bit each, 0x1 .. 0x10000
//   MODEL_ATTACHMENT_SLOT  field        3   symbol, primary weapon, secondary weapon
//   SPECIAL_BONE           word         0   bone_H_Saddle .. bone_Rhand (1..5); 0 ordinary
//   SIEGE_ENGINE_TYPE      word        10   onager .. sap_point (0..9, 5 unnamed)
//   SIEGE_EQUIPMENT_TYPE   word         4   ram, ladder, tower, sap_point
//   ATTACK_RESULT          writer only      ART_MISS .. ART_HIT (0..9)
#pragma once

#include <cstdint>

#include "game/util/enums/enum_names.h"

// Morale of a unit, worst last; read by name by the battle scripts.
enum MORALE_LEVEL : int32_t {
  UMO_BERSERK = 0,
  UMO_IMPETUOUS = 1,
  UMO_HIGH = 2,
  UMO_FIRM = 3,
  UMO_SHAKEN = 4,
  UMO_WAVERING = 5,
  UMO_ROUTING = 6,
};

// Fatigue of a unit, freshest first. No name conversion.
enum FATIGUE_LEVEL : int32_t {
  FAT_FRESH = 0,
  FAT_WARMED_UP = 1,
  FAT_WINDED = 2,
  FAT_TIRED = 3,
  FAT_EXHAUSTED = 4,
  FAT_MOST_TIRED = 5,
};

// How a unit stands in its fight. No name conversion.
enum UNIT_COMBAT_STATUS : int32_t {
  UCS_NON_COMBATANT = 0,
  UCS_COMBATANT_WINNING_BIG = 1,
  UCS_COMBATANT_WINNING = 2,
  UCS_COMBATANT_WINNING_SLIGHTLY = 3,
  UCS_COMBATANT_EVEN = 4,
  UCS_COMBATANT_LOSING_SLIGHTLY = 5,
  UCS_COMBATANT_LOSING = 6,
  UCS_COMBATANT_LOSING_BIG = 7,
};

// Outcome of one melee attack; its enumerator text goes into the soldiers'
// debug text.
enum ATTACK_RESULT : int32_t {
  ART_MISS = 0,
  ART_FIENT = 1,
  ART_DODGE = 2,
  ART_DEFENDED_SHIELD = 3,
  ART_DEFENDED_ARMOUR = 4,
  ART_STEPBACK = 5,
  ART_KNOCKBACK_LIGHT = 6,
  ART_KNOCKBACK_HEAVY = 7,
  ART_KNOCKDOWN = 8,
  ART_HIT = 9,
};

// Unit stance flags; a stance is their sum, 0 (hold fire, engage at will) to 7.
constexpr int32_t UNIT_STANCE_DEFEND = 1;
constexpr int32_t UNIT_STANCE_FIRE_AT_WILL = 2;
constexpr int32_t UNIT_STANCE_SKIRMISH = 4;

int32_t unit_category_from_name(const char* text);
int32_t unit_class_from_name(const char* text);
int32_t mount_type_from_name(const char* text);
int32_t animal_type_from_name(const char* text);
int32_t attack_type_from_name(const char* text);
int32_t weapon_tech_from_name(const char* text);
int32_t damage_type_from_name(const char* text);
int32_t weapon_sound_type_from_name(const char* text);
int32_t training_level_from_name(const char* text);
int32_t discipline_from_name(const char* text);
int32_t voice_type_from_name(const char* text);
int32_t morale_level_from_name(const char* text);
// ART_MISS .. ART_HIT give their enumerator text; any other value null.
const char* attack_result_name(int32_t value);
int32_t special_ability_from_name(const char* text);
int32_t formation_from_name(const char* text);
// 0..8 their names, 10 "square", anything else "unknown_formation_type".
const char* formation_name(int32_t value);
int32_t unit_stance_from_name(const char* text);
int32_t attack_direction_from_name(const char* text);
int32_t formation_purpose_from_name(const char* text);
int32_t model_attachment_slot_from_name(const char* text);
int32_t special_bone_from_name(const char* text);
int32_t siege_engine_type_from_name(const char* text);
int32_t siege_equipment_from_name(const char* text);
// 0..3 "ram", "ladder", "tower", "sap_point"; any other value null.
const char* siege_equipment_name(int32_t value);

// Every conversion above with its table, for tests.
const ENUM_CONVERSIONS* enum_unit_conversions(uint32_t* count);
