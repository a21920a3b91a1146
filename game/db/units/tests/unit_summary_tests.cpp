#include <gtest/gtest.h>

#include <string>

#include "game/db/campaign/mount_db.h"
#include "game/db/campaign/projectile_db.h"
#include "game/db/units/unit_summary.h"
#include "game/db/units/unit_type.h"
#include "zi_dudi/core/unistring.h"

namespace {

void set_ability(UNIT_TYPE& type, int32_t ability) {
  type.abilities[ability >> 3] = static_cast<uint8_t>(type.abilities[ability >> 3] | (1u << (ability & 7)));
}

std::string narrow(const UNISTRING& text) {
  std::string out;
  for (int i = 0; i < text.length(); ++i) out += static_cast<char>(text.char_at(i));
  return out;
}

// The qualities written while the shared string table is not loaded: each
// text reads "#<number>".
std::string qualities(const UNIT_TYPE& type, int32_t maximum, const char* separator, bool with_armour) {
  UNISTRING text("");
  type.describe_qualities(text, maximum, UNISTRING(separator), with_armour);
  return narrow(text);
}

// Quiet: no quality at all (hides in forest only, middling morale).
UNIT_TYPE quiet_type() {
  UNIT_TYPE type;
  type.category = UNIT_CATEGORY_INFANTRY;
  type.morale = 5;
  set_ability(type, UNIT_ABILITY_HIDE_FOREST);
  return type;
}

// Seventeen qualities of many weights.
UNIT_TYPE veteran_type() {
  UNIT_TYPE type = quiet_type();
  for (int32_t ability : {UNIT_ABILITY_HIDE_ANYWHERE, UNIT_ABILITY_FRIGHTEN_FOOT, UNIT_ABILITY_CAN_RUN_AMOK,
                          UNIT_ABILITY_VERY_HARDY, UNIT_ABILITY_CAN_SAP, UNIT_ABILITY_COMMAND}) {
    set_ability(type, ability);
  }
  type.formations[UNIT_FORMATION_TESTUDO] = 1;
  type.discipline = UNIT_DISCIPLINE_BERSERKER;
  type.ground_modifiers[2] = 2;  // forest_dense
  type.ground_modifiers[3] = 2;  // ice and snow
  type.ground_modifiers[1] = 2;  // sand
  type.morale = 12;
  type.primary_weapon.set_flags_a(WEAPON_A_EXISTS | WEAPON_A_SPEAR | WEAPON_A_PREC | WEAPON_A_AP);
  type.primary_weapon.set_flags_b(WEAPON_B_LONG_PIKE);
  type.primary_weapon.set_charge_bonus(8);
  type.primary_armour.set(11, 4, 2);
  return type;
}

TEST(UnitQualities, ListsOfSevenAndEight) {
  const UNIT_TYPE type = veteran_type();
  // Weights: 334 20; 325 and 400 15 in the order collected; 324, 361 10;
  // 345 9; 337, 335 7; 348, 355 6; 352, 356 5; 359, 360 4; 351, 362 2; 366 1.
  EXPECT_EQ(qualities(type, UNIT_QUALITIES_CAMPAIGN, "\n", false), "#334\n#325\n#400\n#324\n#361\n#345\n#337");
  EXPECT_EQ(qualities(type, UNIT_QUALITIES_CUSTOM_BATTLE, ", ", true),
            "#334, #325, #400, #324, #361, #345, #337, #335");
  EXPECT_EQ(qualities(type, 100, ",", true),
            "#334,#325,#400,#324,#361,#345,#337,#335,#348,#355,#352,#356,#359,#360,#351,#362,#366");
  EXPECT_EQ(qualities(type, 100, ",", false),
            "#334,#325,#400,#324,#361,#345,#337,#335,#348,#355,#352,#356,#360,#351,#362,#366");
  EXPECT_EQ(qualities(type, 0, ",", true), "");
  EXPECT_EQ(qualities(quiet_type(), 8, ", ", false), "");
}

TEST(UnitQualities, CasesOfSingleLines) {
  MOUNT_TYPE elephant, camel;
  elephant.mount_class = MOUNT_ELEPHANT;
  camel.mount_class = MOUNT_CAMEL;
  PROJECTILE_TYPE fire_pot, flaming_stone, stone;
  stone.flaming = &flaming_stone;
  fire_pot.accuracy_vs_units = 0.08f;
  fire_pot.damage = 1;
  struct CASE {
    const char* what;
    void (*edit)(UNIT_TYPE&, MOUNT_TYPE*, MOUNT_TYPE*, PROJECTILE_TYPE*, PROJECTILE_TYPE*);
    const char* expected;  // custom battle list, with armour
  } cases[] = {
      {"no hide attribute", [](UNIT_TYPE& t, MOUNT_TYPE*, MOUNT_TYPE*, PROJECTILE_TYPE*,
                               PROJECTILE_TYPE*) { t.abilities[1] = 0; }, "#321, #357"},
      {"armour 7", [](UNIT_TYPE& t, MOUNT_TYPE*, MOUNT_TYPE*, PROJECTILE_TYPE*,
                      PROJECTILE_TYPE*) { t.primary_armour.set(7, 0, 0); }, "#358"},
      {"armour and shield 2", [](UNIT_TYPE& t, MOUNT_TYPE*, MOUNT_TYPE*, PROJECTILE_TYPE*,
                                 PROJECTILE_TYPE*) { t.primary_armour.set(1, 5, 1); }, "#357"},
      {"armour and shield 3", [](UNIT_TYPE& t, MOUNT_TYPE*, MOUNT_TYPE*, PROJECTILE_TYPE*,
                                 PROJECTILE_TYPE*) { t.primary_armour.set(1, 5, 2); }, ""},
      {"siege: no hardiness or armour",
       [](UNIT_TYPE& t, MOUNT_TYPE*, MOUNT_TYPE*, PROJECTILE_TYPE*, PROJECTILE_TYPE*) {
         t.category = UNIT_CATEGORY_SIEGE;
         set_ability(t, UNIT_ABILITY_HARDY);
       },
       ""},
      {"hardy", [](UNIT_TYPE& t, MOUNT_TYPE*, MOUNT_TYPE*, PROJECTILE_TYPE*,
                   PROJECTILE_TYPE*) { set_ability(t, UNIT_ABILITY_HARDY); }, "#357, #350"},
      {"elephant: no engine, ap or armour qualities",
       [](UNIT_TYPE& t, MOUNT_TYPE* e, MOUNT_TYPE*, PROJECTILE_TYPE*, PROJECTILE_TYPE*) {
         t.mount = e;
         t.engine_weapon.set_flags_a(WEAPON_A_EXISTS | WEAPON_A_AREA);
         t.primary_weapon.set_flags_a(WEAPON_A_EXISTS | WEAPON_A_AP);
       },
       "#341"},
      {"engine area, else bp; ap without prec",
       [](UNIT_TYPE& t, MOUNT_TYPE*, MOUNT_TYPE*, PROJECTILE_TYPE*, PROJECTILE_TYPE*) {
         t.engine_weapon.set_flags_a(WEAPON_A_EXISTS | WEAPON_A_BP);
         t.primary_weapon.set_flags_a(WEAPON_A_EXISTS | WEAPON_A_AP);
         t.primary_armour.set(3, 0, 0);
       },
       "#340, #342"},
      {"ranges over 220 and 130",
       [](UNIT_TYPE& t, MOUNT_TYPE*, MOUNT_TYPE*, PROJECTILE_TYPE*, PROJECTILE_TYPE*) {
         t.primary_weapon.set_flags_a(WEAPON_A_EXISTS | WEAPON_A_MISSILE);
         t.primary_weapon.set_range(221);
         t.engine_weapon.set_range(131);
         t.primary_armour.set(3, 0, 0);
       },
       "#344"},
      {"engine range 131", [](UNIT_TYPE& t, MOUNT_TYPE*, MOUNT_TYPE*, PROJECTILE_TYPE*, PROJECTILE_TYPE*) {
         t.engine_weapon.set_range(131);
         t.primary_armour.set(3, 0, 0);
       }, "#343"},
      {"flaming missiles on foot", [](UNIT_TYPE& t, MOUNT_TYPE*, MOUNT_TYPE*, PROJECTILE_TYPE*, PROJECTILE_TYPE* s) {
         t.primary_weapon.set_flags_a(WEAPON_A_EXISTS | WEAPON_A_MISSILE);
         t.primary_weapon.projectile = s;
         t.primary_armour.set(3, 0, 0);
       }, "#330"},
      {"camel: no spear quality", [](UNIT_TYPE& t, MOUNT_TYPE*, MOUNT_TYPE* c, PROJECTILE_TYPE*, PROJECTILE_TYPE*) {
         t.mount = c;
         t.primary_weapon.set_flags_a(WEAPON_A_EXISTS | WEAPON_A_SPEAR);
         t.primary_armour.set(3, 0, 0);
       }, "#349"},
      {"against elephants and chariots",
       [](UNIT_TYPE& t, MOUNT_TYPE*, MOUNT_TYPE*, PROJECTILE_TYPE*, PROJECTILE_TYPE*) {
         t.mount_effects[0] = {MOUNT_ELEPHANT, -1, 1};
         t.mount_effects[1] = {MOUNT_CHARIOT, -1, 2};
         t.mount_effect_count = 2;
         t.primary_armour.set(3, 0, 0);
       },
       "#368"},
      {"the engine's accurate weak missile",
       [](UNIT_TYPE& t, MOUNT_TYPE*, MOUNT_TYPE*, PROJECTILE_TYPE* p, PROJECTILE_TYPE*) {
         t.engine_weapon.projectile = p;
         t.primary_armour.set(3, 0, 0);
       },
       "#363, #365"},
      {"frighten foot and mounted", [](UNIT_TYPE& t, MOUNT_TYPE*, MOUNT_TYPE*, PROJECTILE_TYPE*, PROJECTILE_TYPE*) {
         set_ability(t, UNIT_ABILITY_FRIGHTEN_FOOT);
         set_ability(t, UNIT_ABILITY_FRIGHTEN_MOUNTED);
         t.morale = 2;
         t.primary_armour.set(3, 0, 0);
       }, "#347, #353"},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.what);
    UNIT_TYPE type = quiet_type();
    c.edit(type, &elephant, &camel, &fire_pot, &stone);
    EXPECT_EQ(qualities(type, 8, ", ", true), c.expected);
  }
}

TEST(UnitSummary, NumbersAndBadges) {
  UNIT_TYPE type = veteran_type();
  type.secondary_weapon.set_attack(9);
  type.secondary_weapon.set_charge_bonus(3);
  type.primary_weapon.set_attack(30);
  type.engine_weapon.set_flags_a(WEAPON_A_EXISTS | WEAPON_A_AREA | WEAPON_A_BP);
  type.health = 2;
  type.costs[1] = 640;
  type.costs[2] = 150;
  type.training = UNIT_TRAINING_TRAINED;
  type.ground_modifiers[0] = -2;  // scrub_dense
  type.ground_modifiers[1] = 3;   // sand
  type.ground_modifiers[2] = -1;  // forest_dense
  type.ground_modifiers[3] = 3;   // ice and snow
  UNIT_SUMMARY summary;
  summary.badges_c = 0xFF;  // the caller's bits 5-7 stay, the named ones are rewritten
  type.fill_summary(summary);
  EXPECT_EQ(summary.attack, 9);  // prec: the secondary weapon's
  EXPECT_EQ(summary.charge, 12);
  EXPECT_EQ(summary.armour, 11);
  EXPECT_EQ(summary.defence, 4);
  EXPECT_EQ(summary.shield, 2);
  EXPECT_EQ(summary.health, 2);
  EXPECT_EQ(summary.cost_2, 640);
  EXPECT_EQ(summary.cost_3, 150);
  // ap (primary), bp and area (engine), secondary attack, command, hides; not general, not hardy.
  EXPECT_EQ(summary.badges_a, 0x01 | 0x02 | 0x04 | 0x08 | 0x20 | 0x40);
  // very hardy, testudo, sand 3.
  EXPECT_EQ(summary.badges_b, 0x01 | 0x04 | 0x40);
  // ice 3, scrub -2; forest -1 is not bad enough.
  EXPECT_EQ(summary.badges_c, 0xE0 | 0x01 | 0x02);
  EXPECT_EQ(summary.category, UNIT_CATEGORY_INFANTRY);
  EXPECT_EQ(summary.training, UNIT_TRAINING_TRAINED);
  EXPECT_EQ(summary.discipline, UNIT_DISCIPLINE_BERSERKER);

  UNIT_TYPE plain = quiet_type();
  plain.primary_weapon.set_attack(7);
  plain.primary_weapon.set_charge_bonus(4);
  plain.ground_modifiers[2] = 3;
  plain.ground_modifiers[0] = 3;
  UNIT_SUMMARY second;
  plain.fill_summary(second);
  EXPECT_EQ(second.attack, 7);
  EXPECT_EQ(second.charge, 11);
  EXPECT_EQ(second.badges_a, 0x40);
  EXPECT_EQ(second.badges_b, 0x20 | 0x80);
  EXPECT_EQ(second.badges_c, 0);
}

}  // namespace
