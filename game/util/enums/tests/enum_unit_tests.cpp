#include "game/util/enums/enum_unit.h"

#include <gtest/gtest.h>

#include <string>

#include "game/util/enums/tests/enum_round_trip.h"

namespace {

TEST(EnumUnit, EveryReaderAndWriterRoundTripsOverItsTable) {
  ENUM_MODULE_EXPECTED expected;
  expected.count = 22;
  // A written 10 is "square", which reads back as 2.
  expected.read_back_differs = {{"FORMATION_TYPE", {10}}};
  expected.read_back_same = {{"FORMATION_TYPE", 9}, {"SIEGE_EQUIPMENT_TYPE", 4}};
  uint32_t count = 0;
  const ENUM_CONVERSIONS* conversions = enum_unit_conversions(&count);
  check_enum_module(conversions, count, expected);
}

TEST(EnumUnit, ExactSpellingsReadAsWritten) {
  const ENUM_READ_CASE cases[] = {
      {unit_category_from_name, "non_combatant", 3},
      {unit_category_from_name, "handler", 5},
      {unit_class_from_name, "spearmen", 3},
      {unit_class_from_name, "Heavy", 5},  // case-sensitive
      {mount_type_from_name, "scorpion_cart", 4},
      {animal_type_from_name, "wardogs", 0},
      {animal_type_from_name, "pigs", 1},
      {attack_type_from_name, "siege_missile", 4},
      {weapon_tech_from_name, "archery", 1},
      {weapon_tech_from_name, "other", 4},
      {weapon_tech_from_name, "others", 5},
      {damage_type_from_name, "fire", 3},
      {weapon_sound_type_from_name, "ballista_tower", 7},
      {weapon_sound_type_from_name, "none", 8},
      {training_level_from_name, "highly_trained", 2},
      {discipline_from_name, "berserker", 0},
      {discipline_from_name, "disciplined", 4},
      {voice_type_from_name, "GENERAL_1", 0},  // case-insensitive
      {voice_type_from_name, "Female", 4},
      {voice_type_from_name, "medium_2", 5},
      {morale_level_from_name, "berserk", UMO_BERSERK},
      {morale_level_from_name, "wavering", UMO_WAVERING},
      {special_ability_from_name, "beserk", 9},  // the data files' spelling
      {special_ability_from_name, "berserk", 0},
      {special_ability_from_name, "cantabrian_circle", 13},
      {special_ability_from_name, "schiltrom", 17},
      {special_ability_from_name, "no_ability", 0},
      {formation_from_name, "square_hollow", 4},
      {formation_from_name, "square", 2},
      {formation_from_name, "shield_wall", 8},
      {formation_from_name, "loose", 11},
      {formation_from_name, "unknown_formation_type", 11},
      {unit_stance_from_name, "engage_at_will_and_skirmish", 4},
      {unit_stance_from_name, "hold_fire_and_engage_at_will_and_skirmish", 4},
      {unit_stance_from_name, "fire_at_will_and_engage_at_will_and_skirmish", 6},
      {unit_stance_from_name, "fire_at_will_and_defend_and_skirmish", 7},
      {unit_stance_from_name, "defend_and_fire_at_will", 8},
      {attack_direction_from_name, "flank_right", 3},
      {attack_direction_from_name, "flank", 5},
      {formation_purpose_from_name, "breach_defense_force", 0x800},
      {formation_purpose_from_name, "standard_siege_attacker_deployment", 0x4000},
      {formation_purpose_from_name, "alternate_ambush_defender_deployment", 0x10000},
      {formation_purpose_from_name, "breach_defence_force", 65537},
      {model_attachment_slot_from_name, "primary weapon", 1},
      {model_attachment_slot_from_name, "secondary weapon,", 2},
      {model_attachment_slot_from_name, "primary", 3},
      {special_bone_from_name, "bone_H_Saddle", 1},
      {special_bone_from_name, "bone_camel_root", 1},
      {special_bone_from_name, "bone_E_platform", 2},
      {special_bone_from_name, "bone_Rhand", 5},
      {special_bone_from_name, "bone_h_saddle", 0},
      {siege_engine_type_from_name, "catapult", 0},
      {siege_engine_type_from_name, "trebuchet", 1},
      {siege_engine_type_from_name, "repeating_ballista", 3},
      {siege_engine_type_from_name, "sap_point", 9},
      {siege_equipment_from_name, "sap_point", 3},
      {siege_equipment_from_name, "onager", 4},
  };
  expect_enum_reads(cases);
}

TEST(EnumUnit, WordAndFieldReadersStopWhereTheirCompareDoes) {
  for (const char* text : {"missile,3", "missile\t3", "missile\r\n", "missile;"}) {
    EXPECT_EQ(3, attack_type_from_name(text)) << text;
  }
  EXPECT_EQ(5, attack_type_from_name("missile 3"));
  EXPECT_EQ(5, attack_type_from_name("missile:3"));
  for (const char* text : {"cavalry 1", "cavalry,1", "cavalry:1", "cavalry\t1", "cavalry;", "cavalry\n"}) {
    EXPECT_EQ(1, unit_category_from_name(text)) << text;
  }
  EXPECT_EQ(6, unit_category_from_name("cavalryman"));
}

TEST(EnumUnit, WritersGiveTheirTextsAndFallbacks) {
  EXPECT_STREQ("square", formation_name(10));
  EXPECT_STREQ("horde", formation_name(0));
  EXPECT_STREQ("shield_wall", formation_name(8));
  EXPECT_STREQ("unknown_formation_type", formation_name(9));
  EXPECT_STREQ("unknown_formation_type", formation_name(-1));
  EXPECT_STREQ("unknown_formation_type", formation_name(11));
  EXPECT_STREQ("ART_MISS", attack_result_name(ART_MISS));
  EXPECT_STREQ("ART_FIENT", attack_result_name(ART_FIENT));
  EXPECT_STREQ("ART_DEFENDED_ARMOUR", attack_result_name(4));
  EXPECT_STREQ("ART_HIT", attack_result_name(9));
  EXPECT_EQ(nullptr, attack_result_name(10));
  EXPECT_EQ(nullptr, attack_result_name(-1));
  EXPECT_STREQ("ram", siege_equipment_name(0));
  EXPECT_STREQ("sap_point", siege_equipment_name(3));
  EXPECT_EQ(nullptr, siege_equipment_name(4));
}

TEST(EnumUnit, NoSiegeEngineNameGivesFive) {
  uint32_t count = 0;
  const ENUM_CONVERSIONS* conversions = enum_unit_conversions(&count);
  for (uint32_t i = 0; i < count; ++i) {
    const ENUM_TABLE& table = *conversions[i].table;
    if (std::string(table.type_name) != "SIEGE_ENGINE_TYPE") continue;
    for (uint32_t j = 0; j < table.count; ++j) EXPECT_NE(5, siege_engine_type_from_name(table.names[j].name));
    EXPECT_EQ(11u, table.count);
  }
}

}  // namespace
