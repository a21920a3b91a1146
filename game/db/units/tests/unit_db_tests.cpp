#include <gtest/gtest.h>

#include <string>

#include "game/campaign/world/world.h"
#include "game/db/campaign/animal_db.h"
#include "game/db/campaign/culture_db.h"
#include "game/db/campaign/engine_db.h"
#include "game/db/campaign/faction_db.h"
#include "game/db/campaign/mount_db.h"
#include "game/db/campaign/projectile_db.h"
#include "game/db/campaign/tests/db_test_support.h"
#include "game/db/units/ship_db.h"
#include "game/db/units/tests/support/unit_fixture.h"
#include "game/db/units/unit_db.h"
#include "game/display/database/display_db_stand_in.h"
#include "game/display/database/model_db_stand_in.h"
#include "game/shell/data_paths.h"
#include "game/shell/tests/shell_test_folder.h"
#include "game/util/sync_checksum.h"
#include "game/util/text/data_error.h"
#include "game/util/text/script_reader.h"
#include "game/util/text/version_registry.h"
#include "zi_dudi/core/unistring.h"

namespace {

// The databases a unit file names, read from the sample game; the unit
// table and its texts emptied afterwards.
class UnitDb : public ::testing::Test {
 protected:
  void SetUp() override {
    data_error_reset();
    folder.copy_sample_data();
    ASSERT_TRUE(load_cultures()) << data_error_text();
    ASSERT_TRUE(load_factions()) << data_error_text();
    ASSERT_TRUE(load_projectiles()) << data_error_text();
    ASSERT_TRUE(load_animal_database()) << data_error_text();
    ASSERT_TRUE(load_ships()) << data_error_text();
    ASSERT_TRUE(load_battle_models(resolve_data_file_path("descr_model_battle.txt"))) << data_error_text();
    ASSERT_TRUE(load_mounts()) << data_error_text();
  }
  void TearDown() override {
    unload_unit_types();
    unload_mounts();
    unload_ships();
    unload_animal_database();
    unload_projectiles();
    faction_db().unload();
    unload_cultures();
    data_error_reset();
  }

  SINE_TABLE_GUARD sines;
  SHELL_TEST_FOLDER folder;
};

bool text_is(const UNISTRING* text, const char* expected) {
  return text && text->equals(UNISTRING(expected));
}
bool text_is(const UNISTRING& text, const char* expected) { return text.equals(UNISTRING(expected)); }

const UNIT_TYPE& type_named(const char* id) { return unit_db().at(unit_db().index_of(id)); }

bool read_units(const std::string& text) {
  SCRIPT_READER reader(UNISTRING("units.txt"), text.data(), static_cast<uint32_t>(text.size()));
  return unit_db().load_from(reader);
}

// text with its first from replaced by to.
std::string with(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// A complete infantry record; rows edit one line of it.
const char* const INFANTRY[] = {
    "type test foot",
    "dictionary keshan_legionaries",
    "category infantry",
    "class heavy",
    "soldier keshan_infantry, 40, 0",
    "attributes hardy",
    "formation 1, 2, 3, 4, 5, square",
    "stat_health 1, 0",
    "stat_pri 9, 3, no, 0, 0, melee, blade, slashing, sword, 25, 1",
    "stat_pri_attr no",
    "stat_pri_armour 6, 5, 5, metal",
    "stat_sec_armour 0, 0, flesh",
    "stat_heat 2",
    "stat_ground 0, 0, 0, 0",
    "stat_mental 10, disciplined, highly_trained",
    "stat_charge_dist 30",
    "stat_fire_delay 0",
    "stat_food 60, 300",
    "stat_cost 1, 600, 150, 40, 60, 600",
    "ownership red_house",
};

std::string foot(const std::string& keyword = "", const std::string& line = "", bool insert = false) {
  return edited_record(INFANTRY, keyword, line, insert);
}

// The infantry record turned into another category by its category line and
// the lines that category needs, inserted before "attributes".
std::string of_category(const std::string& category, const std::string& soldier,
                        const std::string& extra_line, const std::string& keyword = "",
                        const std::string& line = "", bool insert = false) {
  std::string text = edited_record(INFANTRY, keyword, line, insert);
  text = with(text, "category infantry\n", "category " + category + "\n");
  text = with(text, "soldier keshan_infantry, 40, 0\n", soldier + "\n");
  return extra_line.empty() ? text : with(text, "attributes", extra_line + "\nattributes");
}

}  // namespace

TEST_F(UnitDb, SampleUnitFileReadsEveryKindOfType) {
  ASSERT_TRUE(load_unit_texts());
  ASSERT_TRUE(load_unit_types()) << data_error_text();
  release_unit_text_keys();
  EXPECT_FALSE(data_error_reported()) << data_error_text();
  UNIT_DB& db = unit_db();
  ASSERT_EQ(db.get_count(), 15);
  for (int32_t i = 0; i < db.get_count(); ++i) {
    EXPECT_EQ(db.at(i).index, i);
    EXPECT_EQ(db.at(i).created_count, 0);
    EXPECT_EQ(db.find_index(db.at(i).id), i);
  }
  EXPECT_EQ(db.find_index(HASHED_STRING("no such unit")), -1);

  const UNIT_TYPE& guard = type_named("keshan bodyguard");
  EXPECT_EQ(guard.unit_kind, UNIT_KIND_HEAVY_CAVALRY);
  EXPECT_EQ(guard.voice, UNIT_VOICE_GENERAL);
  EXPECT_TRUE(guard.has_ability(UNIT_ABILITY_GENERAL_UNIT));
  EXPECT_TRUE(guard.has_ability(UNIT_ABILITY_CAN_FORMED_CHARGE));  // every type that reads attributes
  EXPECT_EQ(guard.mount, &mount_db().find("horse"));
  EXPECT_TRUE(guard.has_secondary_weapon());  // a horse rider's second line is his own
  FACTION_SET keshan(faction_db().index_of("red_house"));
  keshan.add(faction_db().index_of("blue_house"));
  EXPECT_EQ(guard.ownership.bits, keshan.bits);
  EXPECT_EQ(std::string(guard.card_picture.text()), "#keshan_bodyguard.tga");
  EXPECT_EQ(std::string(guard.info_picture.text()), "keshan_bodyguard_info.tga");
  EXPECT_TRUE(text_is(guard.name, "General's Bodyguard"));
  EXPECT_TRUE(text_is(guard.short_description, "The general and his guard."));
  EXPECT_TRUE(text_is(UNIT_DB::display_name(guard.index), "General's Bodyguard"));

  const UNIT_TYPE& legion = type_named("keshan legionaries");
  EXPECT_EQ(legion.officer_count, 2);
  EXPECT_TRUE(legion.has_ability(UNIT_ABILITY_LEGIONARY_NAME));
  EXPECT_EQ(legion.unit_kind, UNIT_KIND_HEAVY_INFANTRY);
  EXPECT_TRUE(legion.formations[UNIT_FORMATION_TESTUDO]);
  EXPECT_TRUE(legion.formations[10]);  // follows square
  EXPECT_NE(legion.officers[1].battle_model, nullptr);

  const UNIT_TYPE& phalanx = type_named("keshan phalanx");
  EXPECT_EQ(phalanx.voice, UNIT_VOICE_MEDIUM);  // no voice_type line
  EXPECT_TRUE(phalanx.primary_weapon.flags_b() & WEAPON_B_LONG_PIKE);
  EXPECT_EQ(phalanx.unit_kind, UNIT_KIND_SPEARMEN);

  const UNIT_TYPE& archers = type_named("fen archers");
  EXPECT_TRUE(archers.primary_weapon.is_missile());
  EXPECT_EQ(archers.primary_weapon.range(), 120);
  EXPECT_EQ(archers.primary_weapon.ammunition(), 30);
  EXPECT_EQ(archers.primary_weapon.projectile, projectile_db().find("arrow"));
  EXPECT_TRUE(archers.primary_is_missile_or_prec());
  EXPECT_EQ(archers.melee_attack(0, 0), 4);  // the knife, not the bow
  EXPECT_TRUE(archers.can_hide());

  const UNIT_TYPE& camels = type_named("desert camels");
  ASSERT_EQ(camels.mount_effect_count, 2);
  EXPECT_EQ(camels.mount_effects[0].mount_type, MOUNT_HORSE);
  EXPECT_EQ(camels.mount_effects[0].bonus, -2);
  EXPECT_EQ(camels.mount_effects[1].mount_type, MOUNT_ELEPHANT);
  EXPECT_EQ(camels.mount_effects[1].bonus, 1);
  EXPECT_EQ(camels.mount_battle_model,
            battle_model_table_at(battle_model_table_index(HASHED_STRING("camel_model"))));

  const UNIT_TYPE& elephants = type_named("war elephants");
  EXPECT_EQ(elephants.extras, 6);
  EXPECT_FALSE(elephants.has_secondary_weapon());  // its second line arms the beast
  EXPECT_EQ(elephants.mount_weapon.attack(), 14);
  EXPECT_TRUE(elephants.mount_weapon.flags_a() & WEAPON_A_AREA);
  EXPECT_EQ(elephants.current_health(), 10);  // the beast's health
  EXPECT_EQ(elephants.melee_attack(1, 2), 17);
  EXPECT_EQ(elephants.total_defence(0, 0), 8);  // the beast's hide, no shield

  for (const char* cart : {"scythed chariots", "scorpion carts"}) {
    EXPECT_EQ(type_named(cart).mount_battle_model,
              battle_model_table_at(battle_model_table_index(HASHED_STRING("horse_model"))))
        << cart;  // drawn by the horse the mount names
  }
  EXPECT_EQ(type_named("trireme marines").ship, &ship_db().find("trireme"));
  EXPECT_EQ(type_named("trireme marines").unit_kind, UNIT_KIND_SHIP);

  const UNIT_TYPE& dogs = type_named("war dogs");
  EXPECT_EQ(dogs.animal, &animal_db().find("wardog"));
  EXPECT_EQ(dogs.animal_weapon.attack(), 8);
  EXPECT_EQ(dogs.unit_kind, UNIT_KIND_HANDLER);
  EXPECT_EQ(dogs.animal_battle_model,
            battle_model_table_at(battle_model_table_index(HASHED_STRING("wardog_model"))));

  const UNIT_TYPE& followers = type_named("camp followers");
  EXPECT_FALSE(followers.primary_weapon.exists());
  EXPECT_EQ(followers.soldier_count, 100);
  EXPECT_EQ(followers.unit_kind, UNIT_KIND_NON_COMBATANT);
  EXPECT_TRUE(type_named("merc_spearmen").has_ability(UNIT_ABILITY_MERCENARY_UNIT));
  EXPECT_EQ(type_named("rebel brigands").ownership.bits, 1u << faction_db().index_of("slave"));

  // Per-category bounds of the second cost, and the checksum of the sixth costs in file order.
  EXPECT_EQ(db.category_cost_maximum(UNIT_CATEGORY_CAVALRY), 1200);
  EXPECT_EQ(db.category_cost_minimum(UNIT_CATEGORY_CAVALRY), 500);
  EXPECT_EQ(db.category_cost_minimum(UNIT_CATEGORY_SIEGE), 65535);
  uint32_t sum = 0;
  for (int32_t i = 0; i < db.get_count(); ++i) sum = sync_checksum_mix_int(sum, db.at(i).costs[5]);
  EXPECT_EQ(db.get_checksum(), sum);
  EXPECT_NE(sum, 0u);

  EXPECT_EQ(VERSION_REGISTRY::instance().current_version("UNIT_DB"), 1);
}

TEST_F(UnitDb, LimitsAcceptedAtTheirEdges) {
  struct ROW {
    std::string text;
    const char* why;
  };
  const ROW rows[] = {
      {foot("soldier", "soldier keshan_infantry, 6, 0"), "6 soldiers"},
      {foot("soldier", "soldier keshan_infantry, 60, 0"), "60 soldiers"},
      {of_category("non_combatant", "soldier fen_peasant, 1, 0", ""), "1 non-combatant"},
      {of_category("non_combatant", "soldier fen_peasant, 300, 0", ""), "300 non-combatants"},
      {of_category("handler", "soldier fen_peasant, 20, 60", "animal wardogs"), "3 dogs a handler"},
      {of_category("cavalry", "soldier keshan_rider, 12, 12", "mount elephant"), "one elephant a rider"},
      {foot("formation", "formation 1, 2, 3, 4, 5, square, column, wedge"), "square, column, one special"},
      {foot("attributes", "officer keshan_officer\nofficer keshan_officer\nofficer keshan_officer", true),
       "three officers"},
      {foot("ownership", "ownership blue_house, fenlander"), "a faction and a culture"},
  };
  for (const ROW& row : rows) {
    data_error_reset();
    EXPECT_TRUE(read_units(row.text)) << row.why << ": " << data_error_text();
  }
}

TEST_F(UnitDb, RecordErrorsGiveTheirExactMessage) {
  struct ROW {
    std::string text;
    const char* message;
  };
  const std::string four_officers =
      "officer keshan_officer\nofficer keshan_officer\nofficer keshan_officer\nofficer keshan_officer";
  const ROW rows[] = {
      {foot("type", "typo x"), "Unknown identifier when new type expected."},
      {foot("dictionary"), "Must declare a dictionary entry for the name of unit type 'test foot'."},
      {foot("category"), "Expected category declaration for unit type 'test foot'."},
      {foot("category", "category archers"), "Cannot recognise unit category for unit type 'test foot'."},
      {foot("class"), "Expected class declaration for unit type 'test foot'."},
      {foot("class", "class medium"), "Cannot recognise unit class for unit type 'test foot'."},
      {foot("soldier", "voice_type baritone", true),
       "Cannot recognise voice type for unit type 'test foot'."},
      {foot("soldier"), "Must declare a soldier type for unit type 'test foot'."},
      {foot("soldier", "soldier keshan_infantry, 5, 0"),
       "Invalid number of soldiers 5 for combatant unit type 'test foot'."},
      {foot("soldier", "soldier keshan_infantry, 61, 0"),
       "Invalid number of soldiers 61 for combatant unit type 'test foot'."},
      {of_category("non_combatant", "soldier fen_peasant, 0, 0", ""),
       "Invalid number of soldiers 0 for non-combatant unit type 'test foot'."},
      {of_category("non_combatant", "soldier fen_peasant, 301, 0", ""),
       "Invalid number of soldiers 301 for non-combatant unit type 'test foot'."},
      {foot("soldier", "soldier keshan_infantry, 40, 301"),
       "Invalid number of extras 301 for unit type 'test foot'."},
      {foot("soldier", "soldier keshan_infantry, 40, -1"),
       "Invalid number of extras -1 for unit type 'test foot'."},
      {of_category("handler", "soldier fen_peasant, 20, 80", "animal wardogs"),
       "Handler unit 'test foot' specified with too many animals per handler."},
      {foot("attributes", four_officers, true), "Too many officers added to unit type 'test foot'."},
      {of_category("cavalry", "soldier keshan_rider, 20, 0", ""),
       "Expected mount type for cavalry unit type 'test foot'."},
      {of_category("cavalry", "soldier keshan_rider, 20, 0", "mount pony"),
       "Unrecognised mount type 'pony'."},
      {of_category("ship", "soldier keshan_infantry, 20, 0", ""),
       "Expected ship type for ship unit type 'test foot'."},
      {of_category("ship", "soldier keshan_infantry, 20, 0", "ship raft"), "Unrecognised ship type 'raft'."},
      {of_category("siege", "soldier keshan_infantry, 20, 2", ""),
       "Expected siege engine type for siege unit type 'test foot'."},
      {of_category("siege", "soldier keshan_infantry, 20, 2", "engine onager"),
       "Unrecognised engine type 'onager'."},
      {of_category("handler", "soldier fen_peasant, 20, 20", ""),
       "Expected animal type for handler unit type 'test foot'."},
      {of_category("handler", "soldier fen_peasant, 20, 20", "animal cats"),
       "Expected valid animal id after 'animal' type for handler unit type 'test foot'."},
      // More mounts than riders would leave unit creation dividing by zero.
      {of_category("cavalry", "soldier keshan_rider, 12, 13", "mount scorpion_cart"),
       "Invalid number of extras 13 for unit type 'test foot'."},
      {foot("attributes", "mount_effect horse 2", true),
       "Expected plus or minus indicator after mount type in mount_effect in unit 'test foot'."},
      {foot("attributes", "mount_effect pony +2", true),
       "Unrecognised specific mount type 'pony' in mount effect in unit 'test foot'."},
      {foot("attributes", "mount_effect horse -1, camel -1, elephant +2, chariot +1", true),
       "Too many mount effects in unit 'test foot'."},
      {foot("attributes"), "Missing attributes field for unit type 'test foot'."},
      {foot("attributes", "attributes hardy, lucky"),
       "Unrecognised attribute 'lucky' in unit type 'test foot'."},
      {foot("formation"), "Expected formations for unit type 'test foot'."},
      {foot("formation", "formation 1, 2, 3, 4, 5, square, blob"),
       "Unknown formation type 'blob' found in unit type 'test foot'."},
      {foot("formation", "formation 1, 2, 3, 4, 5, square, wedge, testudo"),
       "More than one special formation (other than square,column,wedge,mob) found in unit type 'test "
       "foot'."},
      {foot("formation", "formation 1, 2, 3, 4, 5, schiltrom"),
       "A unit must always support either square, horde or phalanx formation, but 'test foot' does not."},
      {foot("ownership"), "Ownership missing from unit type 'test foot'. using all."},
      {foot("ownership", "ownership red_house, pirates"),
       "Invalid ownership type 'pirates' found in unit 'test foot'."},
      {foot("soldier", "soldier nobody_model, 40, 0"),
       "Could not find soldier battle model for unit type 'test foot'.\n"},
      {foot("attributes", "officer nobody_model", true),
       "Could not find officer battle model for unit type 'test foot'.\n"},
      {foot("stat_pri_armour",
            "stat_sec 4, 1, no, 0, 0, melee, blade, slashing, knife, 25, 1\nstat_sec_attr no", true),
       "Missing skeleton for secondary weapon in model type 'keshan_infantry', used by unit 'test foot'.\n"},
      {foot() + foot(),
       "DATABASE_TABLE error found : ids must be unique, non-unique entry test foot found in file "
       "units.txt.\n"},
  };
  for (const ROW& row : rows) {
    data_error_reset();
    EXPECT_FALSE(read_units(row.text)) << row.message;
    EXPECT_EQ(data_error_message(), row.message);
  }
}

TEST_F(UnitDb, OwnershipAllAndCulturesSetTheirFactions) {
  ASSERT_TRUE(read_units(foot("ownership", "ownership all"))) << data_error_text();
  FACTION_SET all;
  all.set_all();
  EXPECT_EQ(unit_db().at(0).ownership.bits, all.bits);
  ASSERT_TRUE(read_units(foot("ownership", "ownership fenlander, red_house"))) << data_error_text();
  FACTION_SET mixed(faction_db().index_of("green_house"));
  mixed.add(faction_db().index_of("slave"));
  mixed.add(faction_db().index_of("red_house"));
  EXPECT_EQ(unit_db().at(0).ownership.bits, mixed.bits);
}

TEST_F(UnitDb, FailedRecordClearsItsNames) {
  EXPECT_FALSE(read_units(foot("ownership")));
  const UNIT_TYPE& failed = unit_db().at(0);
  EXPECT_TRUE(failed.id.is_empty());
  EXPECT_TRUE(failed.card_picture.is_empty());
  EXPECT_TRUE(failed.soldier_model.is_empty());
}

TEST_F(UnitDb, UnlocalisedKeyTakesTheSharedText) {
  ASSERT_TRUE(load_unit_texts());
  ASSERT_TRUE(read_units(foot("dictionary", "dictionary nowhere_in_the_table"))) << data_error_text();
  EXPECT_TRUE(text_is(unit_db().at(0).name, "Unlocalised placement text"));
  EXPECT_TRUE(text_is(unit_db().at(0).description, "Unlocalised placement text"));
}

TEST_F(UnitDb, BattleModelsResolveAndRelease) {
  ASSERT_TRUE(read_units(foot("attributes", "officer keshan_officer", true))) << data_error_text();
  const char* names[] = {"other", "keshan_infantry", "keshan_officer"};
  set_model_db_names(names, 3);
  UNIT_TYPE& type = unit_db().at(0);
  unit_db().resolve_models();
  EXPECT_EQ(type.soldier_model_index, 1);
  EXPECT_EQ(type.soldier_model_entry, model_db_get_entry(1));
  EXPECT_EQ(type.officers[0].model_index, 2);
  unit_db().release_models();
  EXPECT_EQ(type.soldier_model_index, -1);
  EXPECT_EQ(type.soldier_model_entry, nullptr);
  EXPECT_EQ(type.officers[0].model_entry, nullptr);
  set_model_db_names(nullptr, 0);
}

TEST_F(UnitDb, GroundModifiersAnswerTheirGroundTypes) {
  ASSERT_TRUE(read_units(foot("stat_ground", "stat_ground 1, 2, 3, 4"))) << data_error_text();
  const UNIT_TYPE& type = unit_db().at(0);
  const int32_t cases[][2] = {{5, 1}, {2, 2}, {4, 3}, {11, 4}, {12, 4}, {0, 0}, {3, 0}, {13, 0}};
  for (const auto& c : cases) EXPECT_EQ(type.ground_modifier(c[0]), c[1]) << "ground " << c[0];
}

// ---- statistics lines -------------------------------------------------------

TEST_F(UnitDb, StatisticsValuesAreClampedAsStored) {
  struct ROW {
    const char* keyword;
    const char* line;
    int32_t (*value)(const UNIT_TYPE&);
    int32_t expected;
  };
  const ROW rows[] = {
      {"stat_pri", "stat_pri 9, 3, no, 0, 5, melee, blade, slashing, sword, 25, 1",
       [](const UNIT_TYPE& t) { return t.primary_weapon.range(); }, 1},
      {"stat_pri", "stat_pri 9, 3, no, 600, 5, missile, archery, piercing, none, 25, 1",
       [](const UNIT_TYPE& t) { return t.primary_weapon.range(); }, 511},
      {"stat_pri", "stat_pri 9, 3, no, 30, 0, melee, blade, slashing, sword, 25, 1",
       [](const UNIT_TYPE& t) { return t.primary_weapon.ammunition(); }, 1},
      {"stat_pri", "stat_pri 9, 3, no, 30, 200, melee, blade, slashing, sword, 25, 1",
       [](const UNIT_TYPE& t) { return t.primary_weapon.ammunition(); }, 127},
      {"stat_pri", "stat_pri 9, 0, no, 0, 0, melee, blade, slashing, sword, 25, 1",
       [](const UNIT_TYPE& t) { return t.primary_weapon.charge_bonus(); }, 1},
      {"stat_pri", "stat_pri 90, 70, no, 0, 0, melee, blade, slashing, sword, 25, 1",
       [](const UNIT_TYPE& t) { return t.primary_weapon.attack() * 100 + t.primary_weapon.charge_bonus(); },
       6363},
      {"stat_pri", "stat_pri -4, 3, no, 0, 0, melee, blade, slashing, sword, 25, 1",
       [](const UNIT_TYPE& t) { return t.primary_weapon.attack() + (t.primary_weapon.exists() ? 100 : 0); },
       0},
      {"stat_heat", "stat_heat 300", [](const UNIT_TYPE& t) { return int32_t{t.heat_modifier}; }, 20},
      {"stat_heat", "stat_heat -30", [](const UNIT_TYPE& t) { return int32_t{t.heat_modifier}; }, -20},
      {"stat_heat", "stat_heat 256", [](const UNIT_TYPE& t) { return int32_t{t.heat_modifier}; }, 0},
      {"stat_ground", "stat_ground 9, -9, 250, 3",
       [](const UNIT_TYPE& t) {
         return t.ground_modifiers[0] * 1000 + t.ground_modifiers[1] * 100 + t.ground_modifiers[2] * 10 +
                t.ground_modifiers[3];
       },
       6000 - 600 - 60 + 3},
      {"stat_health", "stat_health 20, -3",
       [](const UNIT_TYPE& t) { return t.health * 100 + t.mount_health; }, 1500},
      {"stat_pri_armour", "stat_pri_armour 70, 64, 40, metal",
       [](const UNIT_TYPE& t) {
         return t.primary_armour.armour() * 10000 + t.primary_armour.defence() * 100 +
                t.primary_armour.shield();
       },
       636331},
      {"stat_mental", "stat_mental 300, normal, trained",
       [](const UNIT_TYPE& t) { return int32_t{t.morale}; }, 44},
  };
  for (const ROW& row : rows) {
    data_error_reset();
    ASSERT_TRUE(read_units(foot(row.keyword, row.line))) << row.line << ": " << data_error_text();
    EXPECT_EQ(row.value(unit_db().at(0)), row.expected) << row.line;
  }
}

TEST_F(UnitDb, WeaponAttributesAndMissileRules) {
  // Attack 0: not a weapon; the rest of its line and its attribute words are never read.
  ASSERT_TRUE(read_units(with(foot("stat_pri", "stat_pri 0, 9, arrow, 5, 1, bogus"), "stat_pri_attr no",
                              "stat_pri_attr nonsense")))
      << data_error_text();
  EXPECT_EQ(unit_db().at(0).primary_weapon.flags_a(), 0);

  // prec keeps a projectile weapon off the missile rules and their minimums.
  ASSERT_TRUE(
      read_units(with(foot("stat_pri", "stat_pri 5, 2, arrow, 10, 1, thrown, simple, piercing, none, 25, 1"),
                      "stat_pri_attr no", "stat_pri_attr prec, ap")))
      << data_error_text();
  const UNIT_WEAPON& thrown = unit_db().at(0).primary_weapon;
  EXPECT_FALSE(thrown.is_missile());
  EXPECT_EQ(thrown.flags_a(), WEAPON_A_EXISTS | WEAPON_A_PREC | WEAPON_A_AP);

  // Every attribute word lands in its flag byte.
  ASSERT_TRUE(read_units(with(foot("formation", "formation 1, 2, 3, 4, 5, phalanx"), "stat_pri_attr no",
                              "stat_pri_attr spear, light_spear, bp, area, fire, launching, thrown, "
                              "short_pike, long_pike, spear_bonus_12, spear_bonus_10, spear_bonus_8, "
                              "spear_bonus_6, spear_bonus_4")))
      << data_error_text();
  const UNIT_WEAPON& all = unit_db().at(0).primary_weapon;
  EXPECT_EQ(all.flags_a(),
            WEAPON_A_EXISTS | WEAPON_A_SPEAR | WEAPON_A_LIGHT_SPEAR | WEAPON_A_BP | WEAPON_A_AREA);
  EXPECT_EQ(all.flags_b(), 0xFF);
  EXPECT_EQ(all.flags_c(), 3);
  EXPECT_EQ(all.attack(), 9);  // the flags leave the attack alone
}

TEST_F(UnitDb, MissileRangeBeyondTheProjectileIsCutAndReported) {
  const int32_t maximum = static_cast<int32_t>(projectile_db().find("stone")->max_range);
  const std::string line = "stat_pri 5, 2, stone, 450, 20, missile, simple, blunt, none, 25, 1";
  EXPECT_TRUE(read_units(foot("stat_pri", line)));  // the record still loads
  EXPECT_EQ(unit_db().at(0).primary_weapon.range(), maximum);
  EXPECT_TRUE(unit_db().at(0).primary_weapon.is_missile());
  EXPECT_EQ(data_error_message(),
            "test foot missile range of 450 is impossible with it's current projectile (stone, "
            "max range " +
                std::to_string(maximum) + ")");
}

TEST_F(UnitDb, StatisticsErrorsGiveTheirExactMessage) {
  struct ROW {
    std::string text;
    const char* message;
  };
  const std::string weapon = "stat_pri 9, 3, no, 0, 0, ";
  const ROW rows[] = {
      {foot("stat_health"), "Stat_health statistic missing from unit type 'test foot'."},
      {foot("stat_pri"), "Stat_pri statistic missing from unit type 'test foot'."},
      {foot("stat_pri_attr"), "Stat_pri_attr statistic missing from unit type 'test foot'."},
      {foot("stat_pri_armour", "stat_sec 4, 1, no, 0, 0, melee, blade, slashing, knife, 25, 1", true),
       "Stat_sec_attr statistic missing from unit type 'test foot'."},
      {foot("stat_pri_armour"), "Stat_pri_armour statistic missing from unit type 'test foot'."},
      {foot("stat_sec_armour"), "Stat_sec_armour statistic missing from unit type 'test foot'."},
      {foot("stat_heat"), "Stat_heat statistic missing from unit type 'test foot'."},
      {foot("stat_ground"), "Stat_ground statistic missing from unit type 'test foot'."},
      {foot("stat_mental"), "Stat_discipline statistic missing from unit type 'test foot'."},
      {foot("stat_charge_dist"), "stat_charge_dist statistic missing from unit type 'test foot'."},
      {foot("stat_fire_delay"), "stat_fire_delay statistic missing from unit type 'test foot'."},
      {foot("stat_food"), "Stat_food statistic missing from unit type 'test foot'."},
      {foot("stat_cost"), "Stat_cost statistic missing from unit type 'test foot'."},
      {foot("stat_pri", "stat_pri 9, 3, rock, 0, 0, melee, blade, slashing, sword, 25, 1"),
       "Stat_pri statistic refers to non-existant projectile type 'rock'."},
      {foot("stat_pri", weapon + "stab, blade, slashing, sword, 25, 1"),
       "Unrecognised weapon type in unit type 'test foot'."},
      {foot("stat_pri", weapon + "melee, steel, slashing, sword, 25, 1"),
       "Unrecognised weapon tech type in unit type 'test foot'."},
      {foot("stat_pri", weapon + "melee, blade, cutting, sword, 25, 1"),
       "Unrecognised weapon damage type in unit type 'test foot'."},
      {foot("stat_pri", weapon + "melee, blade, slashing, clang, 25, 1"),
       "Unrecognised weapon sound type in unit type 'test foot'."},
      {foot("stat_pri", weapon + "melee, blade, slashing, sword, fast, 1"),
       "Expected attack rate in unit 'test foot'."},
      {foot("stat_pri", weapon + "melee, blade, slashing, sword, 25"),
       "Expected skeleton compensation factor in unit 'test foot'."},
      {foot("stat_pri_attr", "stat_pri_attr sharp"),
       "Unit type 'test foot' has an unrecognised weapon attribute 'sharp'."},
      {foot("stat_pri_attr", "stat_pri_attr long_pike"),
       "Unit type 'test foot' must be able to do phalanx or schiltrom to use pikes."},
      {foot("stat_pri", "stat_pri 9, 3, arrow, 19, 5, missile, archery, piercing, none, 25, 1"),
       "Missile range is less than the absolute minimum of 20m on unit type 'test foot'."},
      {foot("stat_pri", "stat_pri 9, 3, arrow, 20, 1, missile, archery, piercing, none, 25, 1"),
       "Missile ammo amount is less than the absolute minimum of 2 on unit type 'test foot'."},
      {foot("stat_pri_armour", "stat_pri_armour 6, 5, 5, tin"),
       "Unrecognised armour sound type 'tin' on primary armour of unit type 'test foot'."},
      {foot("stat_sec_armour", "stat_sec_armour 0, 0, tin"),
       "Unrecognised armour sound type 'tin' on secondary armour of unit type 'test foot'."},
      {foot("stat_mental", "stat_mental 10, calm, trained"),
       "Stat_mental parameter 'calm' not recognised as a discipline type in unit type 'test foot'."},
      {foot("stat_mental", "stat_mental 10, normal, drilled"),
       "Stat_mental parameter 'drilled' not recognised as a training type in unit type 'test foot'."},
  };
  for (const ROW& row : rows) {
    data_error_reset();
    EXPECT_FALSE(read_units(row.text)) << row.message;
    EXPECT_EQ(data_error_message(), row.message);
  }
}

TEST_F(UnitDb, SecondaryLinesGoWhereTheCategoryKeepsThem) {
  const std::string second = "stat_sec 7, 4, no, 0, 0, melee, simple, blunt, none, 25, 1\nstat_sec_attr no";
  struct ROW {
    std::string text;
    const char* what;
    const UNIT_WEAPON& (*weapon)(const UNIT_TYPE&);
    const UNIT_ARMOUR& (*armour)(const UNIT_TYPE&);  // null: not kept
  };
  const ROW rows[] = {
      {of_category("infantry", "soldier fen_skirmisher, 40, 0", "", "stat_pri_armour", second, true),
       "infantry", [](const UNIT_TYPE& t) -> const UNIT_WEAPON& { return t.secondary_weapon; }, nullptr},
      {of_category("handler", "soldier fen_peasant, 10, 20", "animal wardogs", "stat_pri_armour", second,
                   true),
       "handler", [](const UNIT_TYPE& t) -> const UNIT_WEAPON& { return t.animal_weapon; },
       [](const UNIT_TYPE& t) -> const UNIT_ARMOUR& { return t.animal_armour; }},
      {of_category("cavalry", "soldier keshan_rider, 16, 8", "mount chariot", "stat_pri_armour", second,
                   true),
       "chariot", [](const UNIT_TYPE& t) -> const UNIT_WEAPON& { return t.mount_weapon; },
       [](const UNIT_TYPE& t) -> const UNIT_ARMOUR& { return t.mount_armour; }},
      {of_category("cavalry", "soldier keshan_rider, 20, 0", "mount camel", "stat_pri_armour", second, true),
       "camel", [](const UNIT_TYPE& t) -> const UNIT_WEAPON& { return t.secondary_weapon; },
       [](const UNIT_TYPE& t) -> const UNIT_ARMOUR& { return t.mount_armour; }},
  };
  for (const ROW& row : rows) {
    data_error_reset();
    ASSERT_TRUE(read_units(with(row.text, "stat_sec_armour 0, 0, flesh", "stat_sec_armour 3, 2, wood")))
        << row.what << ": " << data_error_text();
    const UNIT_TYPE& type = unit_db().at(0);
    EXPECT_EQ(row.weapon(type).attack(), 7) << row.what;
    EXPECT_EQ(row.weapon(type).charge_bonus(), 4) << row.what;
    if (row.armour) {
      EXPECT_EQ(row.armour(type).armour(), 3) << row.what;
      EXPECT_EQ(row.armour(type).defence(), 2) << row.what;
    }
    // Only the category's own place is filled.
    const int32_t filled = type.secondary_weapon.exists() + type.animal_weapon.exists() +
                           type.mount_weapon.exists() + type.engine_weapon.exists();
    EXPECT_EQ(filled, 1) << row.what;
  }
  // Without a "stat_sec" line the category's weapon does not exist.
  ASSERT_TRUE(read_units(of_category("cavalry", "soldier keshan_rider, 12, 6", "mount elephant")));
  EXPECT_FALSE(unit_db().at(0).mount_weapon.exists());
  EXPECT_EQ(unit_db().at(0).mount_weapon.flags_a(), 0);
}

// The fixed tables of the fuzz target and the benchmark read, and carry the
// whole sample unit file.
TEST(UnitFixtureTables, ReadAndCarryTheSampleUnitFile) {
  data_error_reset();
  SINE_TABLE_GUARD sines;
  ASSERT_TRUE(load_unit_fixture_tables()) << data_error_text();
  SCRIPT_READER reader(UNISTRING(VALDREC_SOURCE_DIR "/data/export_descr_unit.txt"));
  EXPECT_TRUE(unit_db().load_from(reader)) << data_error_text();
  EXPECT_EQ(unit_db().get_count(), 15);
  unload_unit_types();
  unload_mounts();
  unload_animal_database();
  unload_ships();
  unload_projectiles();
  faction_db().unload();
  culture_db().unload();
  set_battle_model_names(nullptr, 0);
  data_error_reset();
}
