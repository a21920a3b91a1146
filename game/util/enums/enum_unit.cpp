#include "game/util/enums/enum_unit.h"

namespace {

// Entries in the order the readers test them (see enum_names.h).

constexpr ENUM_NAME UNIT_CATEGORY_NAMES[] = {
    {"infantry", 0}, {"cavalry", 1}, {"siege", 2}, {"non_combatant", 3}, {"ship", 4}, {"handler", 5},
};
constexpr ENUM_TABLE UNIT_CATEGORY_TABLE = enum_table("UNIT_CATEGORY", UNIT_CATEGORY_NAMES, ENUM_COMPARE_WORD, 6);

constexpr ENUM_NAME UNIT_CLASS_NAMES[] = {
    {"heavy", 0}, {"light", 1}, {"skirmish", 2}, {"spearmen", 3}, {"missile", 4},
};
constexpr ENUM_TABLE UNIT_CLASS_TABLE = enum_table("UNIT_CLASS", UNIT_CLASS_NAMES, ENUM_COMPARE_WORD, 5);

constexpr ENUM_NAME MOUNT_TYPE_NAMES[] = {
    {"horse", 0}, {"camel", 1}, {"elephant", 2}, {"chariot", 3}, {"scorpion_cart", 4},
};
constexpr ENUM_TABLE MOUNT_TYPE_TABLE = enum_table("MOUNT_TYPE", MOUNT_TYPE_NAMES, ENUM_COMPARE_WORD, 5);

constexpr ENUM_NAME HANDLED_ANIMAL_NAMES[] = {
    {"wardogs", 0}, {"pigs", 1},
};
constexpr ENUM_TABLE HANDLED_ANIMAL_TABLE = enum_table("HANDLED_ANIMAL", HANDLED_ANIMAL_NAMES, ENUM_COMPARE_WORD, 2);

constexpr ENUM_NAME ATTACK_TYPE_NAMES[] = {
    {"melee", 0}, {"siege_melee", 1}, {"thrown", 2}, {"missile", 3}, {"siege_missile", 4},
};
constexpr ENUM_TABLE ATTACK_TYPE_TABLE = enum_table("ATTACK_TYPE", ATTACK_TYPE_NAMES, ENUM_COMPARE_FIELD, 5);

// "other" is a named value; an unknown name gives 5.
constexpr ENUM_NAME WEAPON_TECH_NAMES[] = {
    {"simple", 0}, {"archery", 1}, {"blade", 2}, {"siege", 3}, {"other", 4},
};
constexpr ENUM_TABLE WEAPON_TECH_TABLE = enum_table("WEAPON_TECH", WEAPON_TECH_NAMES, ENUM_COMPARE_WORD, 5);

constexpr ENUM_NAME DAMAGE_TYPE_NAMES[] = {
    {"slashing", 0}, {"piercing", 1}, {"blunt", 2}, {"fire", 3},
};
constexpr ENUM_TABLE DAMAGE_TYPE_TABLE = enum_table("DAMAGE_TYPE", DAMAGE_TYPE_NAMES, ENUM_COMPARE_FIELD, 4);

constexpr ENUM_NAME WEAPON_SOUND_TYPE_NAMES[] = {
    {"knife", 0}, {"sword", 1},       {"spear", 2},          {"axe", 3},  {"mace", 4},
    {"club", 5},  {"arrow_tower", 6}, {"ballista_tower", 7}, {"none", 8},
};
constexpr ENUM_TABLE WEAPON_SOUND_TYPE_TABLE =
    enum_table("WEAPON_SOUND_TYPE", WEAPON_SOUND_TYPE_NAMES, ENUM_COMPARE_FIELD, 9);

constexpr ENUM_NAME TRAINING_LEVEL_NAMES[] = {
    {"untrained", 0}, {"trained", 1}, {"highly_trained", 2},
};
constexpr ENUM_TABLE TRAINING_LEVEL_TABLE = enum_table("TRAINING_LEVEL", TRAINING_LEVEL_NAMES, ENUM_COMPARE_WORD, 3);

constexpr ENUM_NAME DISCIPLINE_NAMES[] = {
    {"berserker", 0}, {"impetuous", 1}, {"low", 2}, {"normal", 3}, {"disciplined", 4},
};
constexpr ENUM_TABLE DISCIPLINE_TABLE = enum_table("DISCIPLINE", DISCIPLINE_NAMES, ENUM_COMPARE_WORD, 5);

// Each voice has two names, the plain one tested first.
constexpr ENUM_NAME VOICE_TYPE_NAMES[] = {
    {"general", 0}, {"general_1", 0}, {"heavy", 1},  {"heavy_1", 1},  {"medium", 2},
    {"medium_1", 2}, {"light", 3},    {"light_1", 3}, {"female", 4}, {"female_1", 4},
};
constexpr ENUM_TABLE VOICE_TYPE_TABLE = enum_table("VOICE_TYPE", VOICE_TYPE_NAMES, ENUM_COMPARE_WORD_NOCASE, 5);

constexpr ENUM_NAME MORALE_LEVEL_NAMES[] = {
    {"berserk", UMO_BERSERK}, {"impetuous", UMO_IMPETUOUS}, {"high", UMO_HIGH},       {"firm", UMO_FIRM},
    {"shaken", UMO_SHAKEN},   {"wavering", UMO_WAVERING},   {"routing", UMO_ROUTING},
};
constexpr ENUM_TABLE MORALE_LEVEL_TABLE = enum_table("MORALE_LEVEL", MORALE_LEVEL_NAMES, ENUM_COMPARE_WORD, 7);

constexpr ENUM_NAME ATTACK_RESULT_NAMES[] = {
    {"ART_MISS", ART_MISS, ENUM_WRITE},
    {"ART_FIENT", ART_FIENT, ENUM_WRITE},
    {"ART_DODGE", ART_DODGE, ENUM_WRITE},
    {"ART_DEFENDED_SHIELD", ART_DEFENDED_SHIELD, ENUM_WRITE},
    {"ART_DEFENDED_ARMOUR", ART_DEFENDED_ARMOUR, ENUM_WRITE},
    {"ART_STEPBACK", ART_STEPBACK, ENUM_WRITE},
    {"ART_KNOCKBACK_LIGHT", ART_KNOCKBACK_LIGHT, ENUM_WRITE},
    {"ART_KNOCKBACK_HEAVY", ART_KNOCKBACK_HEAVY, ENUM_WRITE},
    {"ART_KNOCKDOWN", ART_KNOCKDOWN, ENUM_WRITE},
    {"ART_HIT", ART_HIT, ENUM_WRITE},
};
constexpr ENUM_TABLE ATTACK_RESULT_TABLE = enum_table("ATTACK_RESULT", ATTACK_RESULT_NAMES, ENUM_COMPARE_WORD, 10);

// "beserk" is the data files' spelling; value 0 is no ability.
constexpr ENUM_NAME SPECIAL_ABILITY_NAMES[] = {
    {"testudo", 1},        {"phalanx", 2},           {"wedge", 3},          {"drop_engines", 4},
    {"flaming_ammo", 5},   {"warcry", 6},            {"chant", 7},          {"curse", 8},
    {"beserk", 9},         {"rally", 10},            {"kill_elephants", 11}, {"move_and_shoot", 12},
    {"cantabrian_circle", 13}, {"shield_wall", 14},  {"stealth", 15},       {"feigned_rout", 16},
    {"schiltrom", 17},
};
constexpr ENUM_TABLE SPECIAL_ABILITY_TABLE = enum_table("SPECIAL_ABILITY", SPECIAL_ABILITY_NAMES, ENUM_COMPARE_WORD, 0);

// 9 and 10 cannot be read; the writer gives 10 the text of 2.
constexpr ENUM_NAME FORMATION_TYPE_NAMES[] = {
    {"horde", 0},   {"column", 1},  {"square", 2},    {"wedge", 3},       {"square_hollow", 4},
    {"testudo", 5}, {"phalanx", 6}, {"schiltrom", 7}, {"shield_wall", 8}, {"square", 10, ENUM_WRITE},
};
constexpr ENUM_TABLE FORMATION_TYPE_TABLE =
    enum_table("FORMATION_TYPE", FORMATION_TYPE_NAMES, ENUM_COMPARE_FIELD, 11, "unknown_formation_type");

constexpr ENUM_NAME UNIT_STANCE_NAMES[] = {
    {"hold_fire", 0},
    {"engage_at_will", 0},
    {"hold_fire_and_engage_at_will", 0},
    {"defend", 1},
    {"hold_fire_and_defend", 1},
    {"fire_at_will", 2},
    {"fire_at_will_and_engage_at_will", 2},
    {"fire_at_will_and_defend", 3},
    {"skirmish", 4},
    {"hold_fire_and_skirmish", 4},
    {"engage_at_will_and_skirmish", 4},
    {"hold_fire_and_engage_at_will_and_skirmish", 4},
    {"defend_and_skirmish", 5},
    {"hold_fire_and_defend_and_skirmish", 5},
    {"fire_at_will_and_skirmish", 6},
    {"fire_at_will_and_engage_at_will_and_skirmish", 6},
    {"fire_at_will_and_defend_and_skirmish", 7},
};
constexpr ENUM_TABLE UNIT_STANCE_TABLE = enum_table("UNIT_STANCE", UNIT_STANCE_NAMES, ENUM_COMPARE_FIELD, 8);

constexpr ENUM_NAME ATTACK_DIRECTION_NAMES[] = {
    {"front", 0}, {"flank_left", 1}, {"rear", 2}, {"flank_right", 3}, {"above", 4}, {"flank", 5},
};
constexpr ENUM_TABLE ATTACK_DIRECTION_TABLE =
    enum_table("ATTACK_DIRECTION", ATTACK_DIRECTION_NAMES, ENUM_COMPARE_FIELD, 6);

// One bit per name; 0x10001 is no single bit, so it marks an unknown name.
constexpr ENUM_NAME FORMATION_PURPOSE_NAMES[] = {
    {"attack", 0x1},
    {"defend", 0x2},
    {"pursue", 0x4},
    {"crossing_block", 0x8},
    {"crossing_defend", 0x10},
    {"crossing_assault_force", 0x20},
    {"crossing_assault_cover", 0x40},
    {"march", 0x80},
    {"gate_assault_force", 0x100},
    {"gate_assault_cover", 0x200},
    {"bombardment", 0x400},
    {"breach_defense_force", 0x800},
    {"breach_defense_cover", 0x1000},
    {"wall_assault_force", 0x2000},
    {"standard_siege_attacker_deployment", 0x4000},
    {"standard_ambush_defender_deployment", 0x8000},
    {"alternate_ambush_defender_deployment", 0x10000},
};
constexpr ENUM_TABLE FORMATION_PURPOSE_TABLE =
    enum_table("FORMATION_PURPOSE", FORMATION_PURPOSE_NAMES, ENUM_COMPARE_FIELD, 0x10001);

constexpr ENUM_NAME MODEL_ATTACHMENT_SLOT_NAMES[] = {
    {"symbol", 0}, {"primary weapon", 1}, {"secondary weapon", 2},
};
constexpr ENUM_TABLE MODEL_ATTACHMENT_SLOT_TABLE =
    enum_table("MODEL_ATTACHMENT_SLOT", MODEL_ATTACHMENT_SLOT_NAMES, ENUM_COMPARE_FIELD, 3);

// Bone names keep the skeleton files' capitals; 0 is an ordinary bone.
constexpr ENUM_NAME SPECIAL_BONE_NAMES[] = {
    {"bone_H_Saddle", 1}, {"bone_camel_root", 1}, {"bone_E_platform", 2},
    {"bone_wheel", 3},    {"bone_Lhand", 4},      {"bone_Rhand", 5},
};
constexpr ENUM_TABLE SPECIAL_BONE_TABLE = enum_table("SPECIAL_BONE", SPECIAL_BONE_NAMES, ENUM_COMPARE_WORD, 0);

// Value 5 has no name.
constexpr ENUM_NAME SIEGE_ENGINE_TYPE_NAMES[] = {
    {"onager", 0},   {"catapult", 0}, {"heavy_onager", 1}, {"trebuchet", 1}, {"ballista", 2},
    {"repeating_ballista", 3}, {"scorpion", 4}, {"tower", 6}, {"ram", 7}, {"ladder", 8}, {"sap_point", 9},
};
constexpr ENUM_TABLE SIEGE_ENGINE_TYPE_TABLE =
    enum_table("SIEGE_ENGINE_TYPE", SIEGE_ENGINE_TYPE_NAMES, ENUM_COMPARE_WORD, 10, nullptr, true);

constexpr ENUM_NAME SIEGE_EQUIPMENT_TYPE_NAMES[] = {
    {"ram", 0}, {"ladder", 1}, {"tower", 2}, {"sap_point", 3},
};
constexpr ENUM_TABLE SIEGE_EQUIPMENT_TYPE_TABLE =
    enum_table("SIEGE_EQUIPMENT_TYPE", SIEGE_EQUIPMENT_TYPE_NAMES, ENUM_COMPARE_WORD, 4, nullptr, true);

}  // namespace

int32_t unit_category_from_name(const char* text) { return enum_from_name(UNIT_CATEGORY_TABLE, text); }
int32_t unit_class_from_name(const char* text) { return enum_from_name(UNIT_CLASS_TABLE, text); }
int32_t mount_type_from_name(const char* text) { return enum_from_name(MOUNT_TYPE_TABLE, text); }
int32_t animal_type_from_name(const char* text) { return enum_from_name(HANDLED_ANIMAL_TABLE, text); }
int32_t attack_type_from_name(const char* text) { return enum_from_name(ATTACK_TYPE_TABLE, text); }
int32_t weapon_tech_from_name(const char* text) { return enum_from_name(WEAPON_TECH_TABLE, text); }
int32_t damage_type_from_name(const char* text) { return enum_from_name(DAMAGE_TYPE_TABLE, text); }
int32_t weapon_sound_type_from_name(const char* text) { return enum_from_name(WEAPON_SOUND_TYPE_TABLE, text); }
int32_t training_level_from_name(const char* text) { return enum_from_name(TRAINING_LEVEL_TABLE, text); }
int32_t discipline_from_name(const char* text) { return enum_from_name(DISCIPLINE_TABLE, text); }
int32_t voice_type_from_name(const char* text) { return enum_from_name(VOICE_TYPE_TABLE, text); }
int32_t morale_level_from_name(const char* text) { return enum_from_name(MORALE_LEVEL_TABLE, text); }
const char* attack_result_name(int32_t value) { return enum_name(ATTACK_RESULT_TABLE, value); }
int32_t special_ability_from_name(const char* text) { return enum_from_name(SPECIAL_ABILITY_TABLE, text); }
int32_t formation_from_name(const char* text) { return enum_from_name(FORMATION_TYPE_TABLE, text); }
const char* formation_name(int32_t value) { return enum_name(FORMATION_TYPE_TABLE, value); }
int32_t unit_stance_from_name(const char* text) { return enum_from_name(UNIT_STANCE_TABLE, text); }
int32_t attack_direction_from_name(const char* text) { return enum_from_name(ATTACK_DIRECTION_TABLE, text); }
int32_t formation_purpose_from_name(const char* text) { return enum_from_name(FORMATION_PURPOSE_TABLE, text); }
int32_t model_attachment_slot_from_name(const char* text) {
  return enum_from_name(MODEL_ATTACHMENT_SLOT_TABLE, text);
}
int32_t special_bone_from_name(const char* text) { return enum_from_name(SPECIAL_BONE_TABLE, text); }
int32_t siege_engine_type_from_name(const char* text) { return enum_from_name(SIEGE_ENGINE_TYPE_TABLE, text); }
int32_t siege_equipment_from_name(const char* text) { return enum_from_name(SIEGE_EQUIPMENT_TYPE_TABLE, text); }
const char* siege_equipment_name(int32_t value) { return enum_name(SIEGE_EQUIPMENT_TYPE_TABLE, value); }

const ENUM_CONVERSIONS* enum_unit_conversions(uint32_t* count) {
  static const ENUM_CONVERSIONS conversions[] = {
      {&UNIT_CATEGORY_TABLE, unit_category_from_name, nullptr},
      {&UNIT_CLASS_TABLE, unit_class_from_name, nullptr},
      {&MOUNT_TYPE_TABLE, mount_type_from_name, nullptr},
      {&HANDLED_ANIMAL_TABLE, animal_type_from_name, nullptr},
      {&ATTACK_TYPE_TABLE, attack_type_from_name, nullptr},
      {&WEAPON_TECH_TABLE, weapon_tech_from_name, nullptr},
      {&DAMAGE_TYPE_TABLE, damage_type_from_name, nullptr},
      {&WEAPON_SOUND_TYPE_TABLE, weapon_sound_type_from_name, nullptr},
      {&TRAINING_LEVEL_TABLE, training_level_from_name, nullptr},
      {&DISCIPLINE_TABLE, discipline_from_name, nullptr},
      {&VOICE_TYPE_TABLE, voice_type_from_name, nullptr},
      {&MORALE_LEVEL_TABLE, morale_level_from_name, nullptr},
      {&ATTACK_RESULT_TABLE, nullptr, attack_result_name},
      {&SPECIAL_ABILITY_TABLE, special_ability_from_name, nullptr},
      {&FORMATION_TYPE_TABLE, formation_from_name, formation_name},
      {&UNIT_STANCE_TABLE, unit_stance_from_name, nullptr},
      {&ATTACK_DIRECTION_TABLE, attack_direction_from_name, nullptr},
      {&FORMATION_PURPOSE_TABLE, formation_purpose_from_name, nullptr},
      {&MODEL_ATTACHMENT_SLOT_TABLE, model_attachment_slot_from_name, nullptr},
      {&SPECIAL_BONE_TABLE, special_bone_from_name, nullptr},
      {&SIEGE_ENGINE_TYPE_TABLE, siege_engine_type_from_name, nullptr},
      {&SIEGE_EQUIPMENT_TYPE_TABLE, siege_equipment_from_name, siege_equipment_name},
  };
  if (count) *count = static_cast<uint32_t>(sizeof(conversions) / sizeof(conversions[0]));
  return conversions;
}
