// UNIT_TYPE: one kind of unit of "export_descr_unit.txt": its soldiers,
// officers and extras (animals, mounts or engines), its mount, animal, engine
// or ship, its weapons and armours, formations, abilities, costs and the
// factions that may own it. Read once at start-up by UNIT_DB and read-only
// afterwards, except the created count (raised units) and the model links a
// battle sets.
//
// UNIT_TYPE fields, in order:
//   id                    type name (the text after "type")
//   index                 record number in the table, from a running counter
//   created_count         units the campaign raised from this type; 0 after loading
//   card_picture          "#<key>.tga"
//   info_picture          "<key>_info.tga"
//   name, description, short_description  localised texts (key, key_descr,
//                         key_descr_short); the shared stand-in text when absent
//   category              UNIT_CATEGORY, 6 unread
//   unit_class            UNIT_CLASS, 5 unread
//   unit_kind             from category and class; 11 before it is set
//   voice                 UNIT_VOICE, 2 (medium) unless given
//   training              UNIT_TRAINING, 3 unread
//   discipline            UNIT_DISCIPLINE, 5 unread
//   morale                low byte of the first "stat_mental" value
//   health, mount_health  0..15
//   heat_modifier         -20..20
//   ground_modifiers      -6..6 each: scrub_dense, sand, forest_dense, ice/snow
//   food                  "stat_food", as read
//   fire_delay            "stat_fire_delay", as read
//   charge_distance       "stat_charge_dist"
//   mount_effects         up to 3 {mount type (5: specific), specific mount index or -1, bonus}
//   mount_effect_count    0..3
//   costs                 "stat_cost", as read; [1] bounds the category, [5] the checksum
//   formations            11 switches by FORMATION_TYPE; 10 follows square, 9 never set
//   formation_integer     fifth value of the formation line
//   formation_values      the four numbers, stored second, first, fourth, third
//   soldier_model         soldier model name
//   soldier_model_index   display model index while a battle is open, -1 otherwise
//   soldier_model_entry   that entry, null otherwise
//   soldier_battle_model  battle-model record of the soldier model
//   soldier_count         soldiers at the standard unit size (1..300 / 6..60)
//   soldier_values        the optional soldier numbers, 1.0, 0.4, 1.7 by default
//   primary_weapon        "stat_pri" and "stat_pri_attr"
//   secondary_weapon      "stat_sec" for infantry, non_combatant, ship, horse/camel cavalry
//   primary_armour, primary_armour_sound
//   officers              up to 3 {model name, model index, model entry, battle model}
//   officer_count         0..3
//   extras                animals, mounts or engines; 0..300
//   engine, engine_count, engine_weapon, engine_armour, engine_armour_sound  siege types
//   mount, mount_battle_model, mount_weapon (elephant, chariot), mount_index,
//   mount_armour, mount_armour_sound  cavalry types
//   animal, animal_battle_model, animal_weapon, animal_armour, animal_armour_sound  handler types
//   ship                  ship types
//   ownership             factions that may own the type
//   strength_per_soldier  strength / soldier count
//   strength              combat rating at no upgrades
//   abilities             UNIT_ABILITY bits, four bytes
//   compensation_factors  skeleton compensation of the primary and secondary line
// Main thread only.
#pragma once

#include <cstdint>

#include "game/util/faction_set.h"
#include "game/util/text/hashed_string.h"

class SCRIPT_READER;
class UNISTRING;
struct UNIT_SUMMARY;
struct ANIMAL_RECORD;
struct BATTLE_MODEL_RECORD;
struct ENGINE_TYPE;
struct MODEL_DB_ENTRY;
struct MOUNT_TYPE;
struct PROJECTILE_TYPE;
struct SHIP_TYPE;

// Unit categories ("category"); 6 any other word.
enum : int32_t {
  UNIT_CATEGORY_INFANTRY = 0,
  UNIT_CATEGORY_CAVALRY = 1,
  UNIT_CATEGORY_SIEGE = 2,
  UNIT_CATEGORY_NON_COMBATANT = 3,
  UNIT_CATEGORY_SHIP = 4,
  UNIT_CATEGORY_HANDLER = 5,
  UNIT_CATEGORY_NONE = 6,
};

// Unit classes ("class"); 5 any other word.
enum : int32_t {
  UNIT_CLASS_HEAVY = 0,
  UNIT_CLASS_LIGHT = 1,
  UNIT_CLASS_SKIRMISH = 2,
  UNIT_CLASS_SPEARMEN = 3,
  UNIT_CLASS_MISSILE = 4,
  UNIT_CLASS_NONE = 5,
};

// Unit kinds, derived from category and class; 11 before it is set.
enum : int32_t {
  UNIT_KIND_NON_COMBATANT = 0,  // also light or skirmish slave infantry
  UNIT_KIND_LIGHT_INFANTRY = 1,
  UNIT_KIND_HEAVY_INFANTRY = 2,
  UNIT_KIND_SPEARMEN = 3,
  UNIT_KIND_MISSILE_INFANTRY = 4,
  UNIT_KIND_LIGHT_CAVALRY = 5,
  UNIT_KIND_HEAVY_CAVALRY = 6,
  UNIT_KIND_MISSILE_CAVALRY = 7,
  UNIT_KIND_SIEGE = 8,
  UNIT_KIND_HANDLER = 9,
  UNIT_KIND_SHIP = 10,
  UNIT_KIND_NONE = 11,
};

// Voices ("voice_type"); 5 any other word.
enum : int32_t {
  UNIT_VOICE_GENERAL = 0,
  UNIT_VOICE_HEAVY = 1,
  UNIT_VOICE_MEDIUM = 2,
  UNIT_VOICE_LIGHT = 3,
  UNIT_VOICE_FEMALE = 4,
  UNIT_VOICE_NONE = 5,
};

// Handled animals ("animal"); 2 any other word.
enum : int32_t {
  HANDLED_ANIMAL_WARDOGS = 0,
  HANDLED_ANIMAL_PIGS = 1,
  HANDLED_ANIMAL_NONE = 2,
};

// Mount types of a mount effect and of the creation table are the mount
// database's classes (MOUNT_HORSE .. MOUNT_SCORPION_CART, 5 a specific mount).

// Formation switches (FORMATION_TYPE positions); 11 any other word.
enum : int32_t {
  UNIT_FORMATION_HORDE = 0,
  UNIT_FORMATION_COLUMN = 1,
  UNIT_FORMATION_SQUARE = 2,
  UNIT_FORMATION_WEDGE = 3,
  UNIT_FORMATION_SQUARE_HOLLOW = 4,
  UNIT_FORMATION_TESTUDO = 5,
  UNIT_FORMATION_PHALANX = 6,
  UNIT_FORMATION_SCHILTROM = 7,
  UNIT_FORMATION_SHIELD_WALL = 8,
  UNIT_FORMATION_SWITCHES = 11,  // also "any other word"
};

// Training ("stat_mental" third value); 3 any other word.
enum : int32_t {
  UNIT_TRAINING_UNTRAINED = 0,
  UNIT_TRAINING_TRAINED = 1,
  UNIT_TRAINING_HIGHLY_TRAINED = 2,
  UNIT_TRAINING_NONE = 3
};
// Discipline ("stat_mental" second value); 5 any other word.
enum : int32_t {
  UNIT_DISCIPLINE_BERSERKER = 0,
  UNIT_DISCIPLINE_IMPETUOUS = 1,
  UNIT_DISCIPLINE_LOW = 2,
  UNIT_DISCIPLINE_NORMAL = 3,
  UNIT_DISCIPLINE_DISCIPLINED = 4,
  UNIT_DISCIPLINE_NONE = 5,
};
// Armour sounds; 6 any other word.
enum : int32_t {
  ARMOUR_SOUND_METAL = 0,
  ARMOUR_SOUND_LEATHER = 1,
  ARMOUR_SOUND_WOOD = 2,
  ARMOUR_SOUND_FLESH = 3,
  ARMOUR_SOUND_GROUND = 4,
  ARMOUR_SOUND_BUILDING = 5,
  ARMOUR_SOUND_NONE = 6,
};

// UNIT_ABILITY bits: byte (0..3) * 8 + bit.
enum : int32_t {
  UNIT_ABILITY_CAN_SAP = 0,
  UNIT_ABILITY_CAN_WITHDRAW = 2,
  UNIT_ABILITY_CAN_FORMED_CHARGE = 3,
  UNIT_ABILITY_CAN_FEIGN_ROUT = 4,
  UNIT_ABILITY_CAN_RUN_AMOK = 5,
  UNIT_ABILITY_HIDE_FOREST = 8,
  UNIT_ABILITY_HIDE_IMPROVED_FOREST = 9,
  UNIT_ABILITY_HIDE_LONG_GRASS = 10,
  UNIT_ABILITY_HIDE_ANYWHERE = 11,
  UNIT_ABILITY_POWER_CHARGE = 12,
  UNIT_ABILITY_SEA_FARING = 13,
  UNIT_ABILITY_COMMAND = 14,
  UNIT_ABILITY_HEAVY = 15,
  UNIT_ABILITY_HARDY = 16,
  UNIT_ABILITY_VERY_HARDY = 17,
  UNIT_ABILITY_SLAVE = 18,
  UNIT_ABILITY_FRIGHTEN_FOOT = 19,
  UNIT_ABILITY_FRIGHTEN_MOUNTED = 20,
  UNIT_ABILITY_MERCENARY_UNIT = 21,
  UNIT_ABILITY_NO_CUSTOM = 22,
  UNIT_ABILITY_IS_PEASANT = 23,
  UNIT_ABILITY_GENERAL_UNIT = 24,
  UNIT_ABILITY_GENERAL_UNIT_UPGRADE = 25,
  UNIT_ABILITY_CANTABRIAN_CIRCLE = 26,
  UNIT_ABILITY_DRUID = 27,
  UNIT_ABILITY_SCREECHING_WOMEN = 28,
  UNIT_ABILITY_WARCRY = 29,
  UNIT_ABILITY_LEGIONARY_NAME = 30,
};

// Weapon flags A (bits of flags_a).
enum : uint8_t {
  WEAPON_A_EXISTS = 1u << 0,
  WEAPON_A_MISSILE = 1u << 1,
  WEAPON_A_SPEAR = 1u << 2,
  WEAPON_A_LIGHT_SPEAR = 1u << 3,
  WEAPON_A_PREC = 1u << 4,
  WEAPON_A_AP = 1u << 5,
  WEAPON_A_BP = 1u << 6,
  WEAPON_A_AREA = 1u << 7,
};
// Weapon flags B.
enum : uint8_t {
  WEAPON_B_FIRE = 1u << 0,
  WEAPON_B_LAUNCHING = 1u << 1,
  WEAPON_B_THROWN = 1u << 2,
  WEAPON_B_SHORT_PIKE = 1u << 3,
  WEAPON_B_LONG_PIKE = 1u << 4,
  WEAPON_B_SPEAR_BONUS_12 = 1u << 5,
  WEAPON_B_SPEAR_BONUS_10 = 1u << 6,
  WEAPON_B_SPEAR_BONUS_8 = 1u << 7,
};
// Weapon flags C (the two low bits of the flags-C-and-attack byte).
enum : uint8_t {
  WEAPON_C_SPEAR_BONUS_6 = 1u << 0,
  WEAPON_C_SPEAR_BONUS_4 = 1u << 1,
};

// UNIT_WEAPON: one weapon line. The packed words keep the stored layout:
//   word 0: bits 0-7 flags A, 8-15 flags B, 16-17 flags C, 18-23 attack
//           (0..63), 24-29 charge bonus (1..63)
//   word 1: bits 0-8 range in metres (1..511), 9-15 ammunition (1..127)
// projectile   projectile record or null
// weapon_type  WEAPON_TYPE (attack_type_from_name), 5 unset
// tech_type    WEAPON_TECH, 5 unset
// damage_type  DAMAGE_TYPE, 4 unset
// sound_type   WEAPON_SOUND, 9 unset
// attack_rate  as read
struct UNIT_WEAPON {
  uint32_t word0 = 0;
  uint32_t word1 = 0;
  PROJECTILE_TYPE* projectile = nullptr;
  int32_t weapon_type = 5;
  int32_t tech_type = 5;
  int32_t damage_type = 4;
  int32_t sound_type = 9;
  int32_t attack_rate = 0;

  uint8_t flags_a() const { return static_cast<uint8_t>(word0); }
  uint8_t flags_b() const { return static_cast<uint8_t>(word0 >> 8); }
  uint8_t flags_c() const { return static_cast<uint8_t>((word0 >> 16) & 3u); }
  int32_t attack() const { return static_cast<int32_t>((word0 >> 18) & 63u); }
  int32_t charge_bonus() const { return static_cast<int32_t>((word0 >> 24) & 63u); }
  int32_t range() const { return static_cast<int32_t>(word1 & 511u); }
  int32_t ammunition() const { return static_cast<int32_t>((word1 >> 9) & 127u); }
  bool exists() const { return (flags_a() & WEAPON_A_EXISTS) != 0; }
  bool is_missile() const { return (flags_a() & WEAPON_A_MISSILE) != 0; }

  void set_flags_a(uint8_t v) { word0 = (word0 & ~0xFFu) | v; }
  void set_flags_b(uint8_t v) { word0 = (word0 & ~0xFF00u) | (static_cast<uint32_t>(v) << 8); }
  void set_flags_c(uint8_t v) { word0 = (word0 & ~0x30000u) | (static_cast<uint32_t>(v & 3u) << 16); }
  void set_attack(int32_t v) { word0 = (word0 & ~(63u << 18)) | ((static_cast<uint32_t>(v) & 63u) << 18); }
  void set_charge_bonus(int32_t v) {
    word0 = (word0 & ~(63u << 24)) | ((static_cast<uint32_t>(v) & 63u) << 24);
  }
  void set_range(int32_t v) { word1 = (word1 & ~511u) | (static_cast<uint32_t>(v) & 511u); }
  void set_ammunition(int32_t v) {
    word1 = (word1 & ~(127u << 9)) | ((static_cast<uint32_t>(v) & 127u) << 9);
  }
  // Back to the cleared state of a new record.
  void reset() { *this = UNIT_WEAPON(); }
};

// UNIT_ARMOUR: one packed word: bit 0 defence above 0; bits 1-6 armour
// (0..63); bits 7-12 defence (0..63); bits 13-17 shield (0..31).
struct UNIT_ARMOUR {
  uint32_t word = 0;

  bool has_defence() const { return (word & 1u) != 0; }
  int32_t armour() const { return static_cast<int32_t>((word >> 1) & 63u); }
  int32_t defence() const { return static_cast<int32_t>((word >> 7) & 63u); }
  int32_t shield() const { return static_cast<int32_t>((word >> 13) & 31u); }
  void set(int32_t armour_value, int32_t defence_value, int32_t shield_value) {
    word = (defence_value > 0 ? 1u : 0u) | ((static_cast<uint32_t>(armour_value) & 63u) << 1) |
           ((static_cast<uint32_t>(defence_value) & 63u) << 7) |
           ((static_cast<uint32_t>(shield_value) & 31u) << 13);
  }
};

struct UNIT_MOUNT_EFFECT {
  int32_t mount_type = 5;       // MOUNT_HORSE..MOUNT_SCORPION_CART, 5 specific
  int32_t specific_mount = -1;  // mount database index, -1 unless specific
  int32_t bonus = 0;            // signed
};

struct UNIT_OFFICER {
  HASHED_STRING model;                    // model name
  int32_t model_index = -1;               // display model index in a battle
  MODEL_DB_ENTRY* model_entry = nullptr;  // null outside a battle
  const BATTLE_MODEL_RECORD* battle_model = nullptr;
};

constexpr int32_t UNIT_MOUNT_EFFECT_MAXIMUM = 3;
constexpr int32_t UNIT_OFFICER_MAXIMUM = 3;
constexpr int32_t UNIT_EXTRAS_MAXIMUM = 300;

struct UNIT_TYPE {
  HASHED_STRING id;
  int32_t index = 0;
  int32_t created_count = 0;
  HASHED_STRING card_picture;
  HASHED_STRING info_picture;
  const UNISTRING* name = nullptr;
  const UNISTRING* description = nullptr;
  const UNISTRING* short_description = nullptr;
  int32_t category = UNIT_CATEGORY_NONE;
  int32_t unit_class = UNIT_CLASS_NONE;
  int32_t unit_kind = UNIT_KIND_NONE;
  int32_t voice = UNIT_VOICE_MEDIUM;
  int32_t training = UNIT_TRAINING_NONE;
  int32_t discipline = UNIT_DISCIPLINE_NONE;
  int8_t morale = 0;
  int8_t health = 0;
  int8_t mount_health = 0;
  int8_t heat_modifier = 0;
  int8_t ground_modifiers[4] = {};
  int16_t food[2] = {};
  int16_t fire_delay = 0;
  float charge_distance = 0.0f;
  UNIT_MOUNT_EFFECT mount_effects[UNIT_MOUNT_EFFECT_MAXIMUM];
  int32_t mount_effect_count = 0;
  int16_t costs[6] = {};
  uint8_t formations[UNIT_FORMATION_SWITCHES] = {};
  int32_t formation_integer = 0;
  float formation_values[4] = {};
  HASHED_STRING soldier_model;
  int32_t soldier_model_index = -1;
  MODEL_DB_ENTRY* soldier_model_entry = nullptr;
  const BATTLE_MODEL_RECORD* soldier_battle_model = nullptr;
  uint16_t soldier_count = 0;
  float soldier_values[3] = {1.0f, 0.4f, 1.7f};
  UNIT_WEAPON primary_weapon;
  UNIT_WEAPON secondary_weapon;
  UNIT_ARMOUR primary_armour;
  int32_t primary_armour_sound = ARMOUR_SOUND_NONE;
  UNIT_OFFICER officers[UNIT_OFFICER_MAXIMUM];
  int32_t officer_count = 0;
  int32_t extras = 0;
  ENGINE_TYPE* engine = nullptr;
  int32_t engine_count = 0;
  UNIT_WEAPON engine_weapon;
  UNIT_ARMOUR engine_armour;
  int32_t engine_armour_sound = ARMOUR_SOUND_NONE;
  MOUNT_TYPE* mount = nullptr;
  const BATTLE_MODEL_RECORD* mount_battle_model = nullptr;
  UNIT_WEAPON mount_weapon;
  int32_t mount_index = -1;
  UNIT_ARMOUR mount_armour;
  int32_t mount_armour_sound = ARMOUR_SOUND_NONE;
  ANIMAL_RECORD* animal = nullptr;
  const BATTLE_MODEL_RECORD* animal_battle_model = nullptr;
  UNIT_WEAPON animal_weapon;
  UNIT_ARMOUR animal_armour;
  int32_t animal_armour_sound = ARMOUR_SOUND_NONE;
  SHIP_TYPE* ship = nullptr;
  FACTION_SET ownership;
  float strength_per_soldier = 0.0f;
  float strength = 0.0f;
  uint8_t abilities[4] = {};
  float compensation_factors[2] = {};
  uint8_t horde_unit = 0;  // 1: named by a faction's "horde_unit" list

  // The DATABASE_TABLE record interface.
  bool read(SCRIPT_READER& reader);
  const char* id_text() const { return id.text(); }
  // The checks and values at the end of a record: strength, then the soldier,
  // officer, mount and animal battle models (each missing one a data error).
  bool finish_record();
  // Under the option report_missing_images: the card and info picture paths
  // of every owning faction (every faction for a mercenary_unit) are built,
  // which logs each missing picture.
  void report_missing_pictures() const;

  bool has_ability(int32_t ability) const { return (abilities[ability >> 3] >> (ability & 7)) & 1u; }
  bool has_formation(int32_t formation) const { return formations[formation] != 0; }

  // Queries of the interface, the battle and the auto-resolver.
  bool has_secondary_weapon() const;
  // Ground types: scrub_dense 5, sand 2, forest_dense 4, ice 11, snow 12; 0 otherwise.
  int32_t ground_modifier(int32_t ground_type) const;
  bool can_hide() const;
  int32_t strength_at(int32_t a, int32_t b, int32_t c) const;
  int32_t scaled_soldier_count() const;
  int32_t displayed_soldier_count() const;

  // Statistics queries.
  bool primary_is_missile_or_prec() const;
  int32_t ranged_attack(int32_t a, int32_t b) const;
  int32_t melee_attack(int32_t a, int32_t b) const;
  int32_t melee_charge() const;
  int32_t total_defence(int32_t a, int32_t b) const;
  int32_t defence_value(int32_t a) const;
  int32_t armour_value(int32_t a) const;
  int32_t shield_value() const;
  int32_t current_health() const;
  bool engine_is_missile() const;
  int32_t engine_projectile_damage() const;
  int32_t custom_battle_cost() const;

  // The interface's summary of the type (unit_summary.h); the caller's bits
  // of the badge bytes stay.
  void fill_summary(UNIT_SUMMARY& summary) const;
  // Appends to text the shared texts of the type's strongest qualities, at
  // most maximum of them, separator between two (unit_summary.cpp).
  void describe_qualities(UNISTRING& text, int32_t maximum, const UNISTRING& separator,
                          bool with_armour) const;

  // Mounts needed by a unit of soldiers (unit creation): soldiers without
  // extras, else soldiers / (soldier count / extras) rounded up. The reader
  // refuses mounted types whose extras exceed their soldiers.
  int32_t mount_count(int32_t soldiers) const;
};
