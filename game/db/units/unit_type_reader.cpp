// The record grammar of "export_descr_unit.txt": one UNIT_TYPE per run of
// lines, "type" to "ownership", in a fixed order (unit_db.h).
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "game/db/campaign/animal_db.h"
#include "game/db/campaign/culture_db.h"
#include "game/db/campaign/db_lines.h"
#include "game/db/campaign/engine_db.h"
#include "game/db/campaign/faction_db.h"
#include "game/db/campaign/mount_db.h"
#include "game/db/campaign/projectile_db.h"
#include "game/db/units/ship_db.h"
#include "game/db/units/unit_db.h"
#include "game/util/enums/enum_unit.h"
#include "game/util/text/data_error.h"
#include "game/util/text/script_reader.h"

namespace {

// Formats a message (at most 255 characters) and reports it at the reader's
// position in the script-error frame; false.
__attribute__((format(printf, 2, 3))) bool fail(SCRIPT_READER& reader, const char* format, ...) {
  char message[DATA_ERROR_TEXT_SIZE];
  va_list args;
  va_start(args, format);
  std::vsnprintf(message, sizeof(message), format, args);
  va_end(args);
  report_data_file_error(reader, message);
  return false;
}

template <class T>
T clamped(T value, T low, T high) {
  return value < low ? low : (value > high ? high : value);
}

struct ABILITY_WORD {
  const char* word;
  int32_t bit;  // byte * 8 + bit; -1 accepted without effect
};

const ABILITY_WORD ABILITY_WORDS[] = {
    {"can_sap", UNIT_ABILITY_CAN_SAP},
    {"can_withdraw", UNIT_ABILITY_CAN_WITHDRAW},
    {"can_formed_charge", UNIT_ABILITY_CAN_FORMED_CHARGE},
    {"can_feign_rout", UNIT_ABILITY_CAN_FEIGN_ROUT},
    {"can_run_amok", UNIT_ABILITY_CAN_RUN_AMOK},
    {"hide_forest", UNIT_ABILITY_HIDE_FOREST},
    {"hide_improved_forest", UNIT_ABILITY_HIDE_IMPROVED_FOREST},
    {"hide_long_grass", UNIT_ABILITY_HIDE_LONG_GRASS},
    {"hide_anywhere", UNIT_ABILITY_HIDE_ANYWHERE},
    {"power_charge", UNIT_ABILITY_POWER_CHARGE},
    {"sea_faring", UNIT_ABILITY_SEA_FARING},
    {"command", UNIT_ABILITY_COMMAND},
    {"heavy", UNIT_ABILITY_HEAVY},
    {"hardy", UNIT_ABILITY_HARDY},
    {"very_hardy", UNIT_ABILITY_VERY_HARDY},
    {"slave", UNIT_ABILITY_SLAVE},
    {"frighten_foot", UNIT_ABILITY_FRIGHTEN_FOOT},
    {"frighten_mounted", UNIT_ABILITY_FRIGHTEN_MOUNTED},
    {"mercenary_unit", UNIT_ABILITY_MERCENARY_UNIT},
    {"no_custom", UNIT_ABILITY_NO_CUSTOM},
    {"is_peasant", UNIT_ABILITY_IS_PEASANT},
    {"general_unit", UNIT_ABILITY_GENERAL_UNIT},
    {"general_unit_upgrade", UNIT_ABILITY_GENERAL_UNIT_UPGRADE},
    {"cantabrian_circle", UNIT_ABILITY_CANTABRIAN_CIRCLE},
    {"druid", UNIT_ABILITY_DRUID},
    {"screeching_women", UNIT_ABILITY_SCREECHING_WOMEN},
    {"warcry", UNIT_ABILITY_WARCRY},
    {"legionary_name", UNIT_ABILITY_LEGIONARY_NAME},
    {"can_swim", -1},
    {"can_horde", -1},
};

// The weapon attribute words: which flag byte (0 A, 1 B, 2 C) and bit.
struct WEAPON_WORD {
  const char* word;
  int32_t byte;
  uint8_t bit;
};

const WEAPON_WORD WEAPON_WORDS[] = {
    {"spear", 0, WEAPON_A_SPEAR},
    {"light_spear", 0, WEAPON_A_LIGHT_SPEAR},
    {"prec", 0, WEAPON_A_PREC},
    {"ap", 0, WEAPON_A_AP},
    {"bp", 0, WEAPON_A_BP},
    {"area", 0, WEAPON_A_AREA},
    {"fire", 1, WEAPON_B_FIRE},
    {"launching", 1, WEAPON_B_LAUNCHING},
    {"thrown", 1, WEAPON_B_THROWN},
    {"short_pike", 1, WEAPON_B_SHORT_PIKE},
    {"long_pike", 1, WEAPON_B_LONG_PIKE},
    {"spear_bonus_12", 1, WEAPON_B_SPEAR_BONUS_12},
    {"spear_bonus_10", 1, WEAPON_B_SPEAR_BONUS_10},
    {"spear_bonus_8", 1, WEAPON_B_SPEAR_BONUS_8},
    {"spear_bonus_6", 2, WEAPON_C_SPEAR_BONUS_6},
    {"spear_bonus_4", 2, WEAPON_C_SPEAR_BONUS_4},
};

const char* const ARMOUR_SOUND_WORDS[] = {"metal", "leather", "wood", "flesh", "ground", "building"};

int32_t armour_sound_from_name(const char* word) {
  for (int32_t i = 0; i < 6; ++i) {
    if (word_equals(word, ARMOUR_SOUND_WORDS[i])) return i;
  }
  return ARMOUR_SOUND_NONE;
}

int32_t unit_kind_of(const UNIT_TYPE& type) {
  switch (type.category) {
    case UNIT_CATEGORY_INFANTRY:
      switch (type.unit_class) {
        case UNIT_CLASS_HEAVY:
          return UNIT_KIND_HEAVY_INFANTRY;
        case UNIT_CLASS_LIGHT:
        case UNIT_CLASS_SKIRMISH:
          return type.has_ability(UNIT_ABILITY_SLAVE) ? UNIT_KIND_NON_COMBATANT : UNIT_KIND_LIGHT_INFANTRY;
        case UNIT_CLASS_SPEARMEN:
          return UNIT_KIND_SPEARMEN;
        case UNIT_CLASS_MISSILE:
          return UNIT_KIND_MISSILE_INFANTRY;
        default:
          return UNIT_KIND_NONE;
      }
    case UNIT_CATEGORY_CAVALRY:
      switch (type.unit_class) {
        case UNIT_CLASS_HEAVY:
          return UNIT_KIND_HEAVY_CAVALRY;
        case UNIT_CLASS_LIGHT:
        case UNIT_CLASS_SKIRMISH:
        case UNIT_CLASS_SPEARMEN:
          return UNIT_KIND_LIGHT_CAVALRY;
        case UNIT_CLASS_MISSILE:
          return UNIT_KIND_MISSILE_CAVALRY;
        default:
          return UNIT_KIND_NONE;
      }
    case UNIT_CATEGORY_SIEGE:
      return UNIT_KIND_SIEGE;
    case UNIT_CATEGORY_NON_COMBATANT:
      return UNIT_KIND_NON_COMBATANT;
    case UNIT_CATEGORY_SHIP:
      return UNIT_KIND_SHIP;
    case UNIT_CATEGORY_HANDLER:
      return UNIT_KIND_HANDLER;
    default:
      return UNIT_KIND_NONE;
  }
}

bool is_multi_mount(int32_t mount_class) {
  return mount_class == MOUNT_ELEPHANT || mount_class == MOUNT_CHARIOT || mount_class == MOUNT_SCORPION_CART;
}

class UNIT_TYPE_READER {
 public:
  UNIT_TYPE_READER(SCRIPT_READER& reader_in, UNIT_TYPE& type_in) : reader(reader_in), type(type_in) {}

  bool read() {
    return read_type() && read_dictionary() && read_category_and_class() && read_voice() && read_soldier() &&
           read_officers() && read_category_line() && read_mount_effects() && read_attributes() &&
           read_formation() && read_statistics() && read_ownership();
  }

 private:
  const char* name() const { return type.id.text_or_empty(); }

  bool read_type() {
    const char* id = take_keyword(reader, "type") ? take_field(reader) : nullptr;
    if (!id || !*id) return fail(reader, "Unknown identifier when new type expected.");
    type.id.assign(id);
    reader.next_line();
    return true;
  }

  bool read_dictionary() {
    const char* key = take_keyword(reader, "dictionary") ? take_field(reader) : nullptr;
    if (!key || !*key)
      return fail(reader, "Must declare a dictionary entry for the name of unit type '%s'.", name());
    const std::string text(key);
    type.name = unit_text(text.c_str());
    type.description = unit_text((text + "_descr").c_str());
    type.short_description = unit_text((text + "_descr_short").c_str());
    type.card_picture.assign(("#" + text + ".tga").c_str());
    type.info_picture.assign((text + "_info.tga").c_str());
    reader.next_line();
    return true;
  }

  bool read_category_and_class() {
    const char* word = take_keyword(reader, "category") ? take_word(reader) : nullptr;
    if (!word) return fail(reader, "Expected category declaration for unit type '%s'.", name());
    type.category = unit_category_from_name(word);
    if (type.category == UNIT_CATEGORY_NONE) {
      return fail(reader, "Cannot recognise unit category for unit type '%s'.", name());
    }
    reader.next_line();
    word = take_keyword(reader, "class") ? take_word(reader) : nullptr;
    if (!word) return fail(reader, "Expected class declaration for unit type '%s'.", name());
    type.unit_class = unit_class_from_name(word);
    if (type.unit_class == UNIT_CLASS_NONE) {
      return fail(reader, "Cannot recognise unit class for unit type '%s'.", name());
    }
    type.unit_kind = unit_kind_of(type);
    reader.next_line();
    return true;
  }

  bool read_voice() {
    if (!take_keyword(reader, "voice_type")) return true;
    const char* word = take_word(reader);
    type.voice = word ? voice_type_from_name(word) : UNIT_VOICE_NONE;
    if (type.voice == UNIT_VOICE_NONE)
      return fail(reader, "Cannot recognise voice type for unit type '%s'.", name());
    reader.next_line();
    return true;
  }

  bool read_soldier() {
    const char* model = take_keyword(reader, "soldier") ? take_field(reader) : nullptr;
    int32_t count = 0;
    int32_t extras = 0;
    if (!model || !take_int(reader, &count) || !take_int(reader, &extras)) {
      return fail(reader, "Must declare a soldier type for unit type '%s'.", name());
    }
    type.soldier_model.assign(model);
    for (float& value : type.soldier_values) {
      if (!take_float(reader, &value)) break;
    }
    type.soldier_count = static_cast<uint16_t>(count);
    const int32_t soldiers = type.soldier_count;
    if (type.category == UNIT_CATEGORY_NON_COMBATANT) {
      if (soldiers < 1 || soldiers > 300) {
        return fail(reader, "Invalid number of soldiers %i for non-combatant unit type '%s'.", soldiers,
                    name());
      }
    } else if (soldiers < 6 || soldiers > 60) {
      return fail(reader, "Invalid number of soldiers %i for combatant unit type '%s'.", soldiers, name());
    }
    if (extras < 0 || extras > UNIT_EXTRAS_MAXIMUM) {
      return fail(reader, "Invalid number of extras %i for unit type '%s'.", extras, name());
    }
    type.extras = extras;
    if (type.category == UNIT_CATEGORY_HANDLER && extras / soldiers > 3) {
      return fail(reader, "Handler unit '%s' specified with too many animals per handler.", name());
    }
    reader.next_line();
    return true;
  }

  bool read_officers() {
    while (take_keyword(reader, "officer")) {
      if (type.officer_count == UNIT_OFFICER_MAXIMUM) {
        return fail(reader, "Too many officers added to unit type '%s'.", name());
      }
      const char* model = take_field(reader);
      type.officers[type.officer_count++].model.assign(model ? model : "");
      reader.next_line();
    }
    return true;
  }

  bool read_category_line() {
    switch (type.category) {
      case UNIT_CATEGORY_CAVALRY:
        return read_mount();
      case UNIT_CATEGORY_SHIP: {
        const char* ship = take_keyword(reader, "ship") ? take_field(reader) : nullptr;
        if (!ship) return fail(reader, "Expected ship type for ship unit type '%s'.", name());
        const int32_t index = ship_db().index_of(ship);
        if (index < 0) return fail(reader, "Unrecognised ship type '%s'.", ship);
        type.ship = &ship_db().at(index);
        break;
      }
      case UNIT_CATEGORY_SIEGE: {
        const char* engine = take_keyword(reader, "engine") ? take_field(reader) : nullptr;
        if (!engine) return fail(reader, "Expected siege engine type for siege unit type '%s'.", name());
        const int32_t index = engine_db().index_of(engine);
        if (index < 0) return fail(reader, "Unrecognised engine type '%s'.", engine);
        type.engine = &engine_db().at(index);
        type.engine_count = type.extras;
        break;
      }
      case UNIT_CATEGORY_HANDLER: {
        const char* word = take_keyword(reader, "animal") ? take_word(reader) : nullptr;
        if (!word) return fail(reader, "Expected animal type for handler unit type '%s'.", name());
        const int32_t animal = animal_type_from_name(word);
        if (animal == HANDLED_ANIMAL_NONE) {
          return fail(reader, "Expected valid animal id after 'animal' type for handler unit type '%s'.",
                      name());
        }
        const char* record = animal == HANDLED_ANIMAL_WARDOGS ? "wardog" : "pig";
        const int32_t index = animal_db().index_of(record);
        if (index < 0) {
          report_generic_data_error(
              "Generic Error:\n\nDATABASE_TABLE error found : unrecognised record id %s requested.\n",
              record);
          return false;
        }
        type.animal = &animal_db().at(index);
        break;
      }
      default:
        return true;  // infantry and non_combatant have no line here
    }
    reader.next_line();
    return true;
  }

  bool read_mount() {
    const char* mount = take_keyword(reader, "mount") ? take_field(reader) : nullptr;
    if (!mount) return fail(reader, "Expected mount type for cavalry unit type '%s'.", name());
    const int32_t index = mount_db().index_of(mount);
    if (index < 0) return fail(reader, "Unrecognised mount type '%s'.", mount);
    type.mount_index = index;
    type.mount = &mount_db().at(index);
    // Unit creation divides the soldiers by (soldiers / extras): more mounts
    // than soldiers would make that divisor 0.
    if (is_multi_mount(type.mount->mount_class) && type.extras > type.soldier_count) {
      return fail(reader, "Invalid number of extras %i for unit type '%s'.", type.extras, name());
    }
    reader.next_line();
    return true;
  }

  // Entries "name<sep><sign><number>", comma-separated.
  bool read_mount_effects() {
    if (!take_keyword(reader, "mount_effect")) return true;
    while (!at_value_end(reader)) {
      const char* start = reader.cursor();
      const int32_t length = reader.field_length();
      reader.next_field();
      const std::string field(start, static_cast<size_t>(length));
      size_t sign = field.find('-');
      if (sign == std::string::npos) sign = field.find('+');
      if (sign == std::string::npos) {
        return fail(reader, "Expected plus or minus indicator after mount type in mount_effect in unit '%s'.",
                    name());
      }
      if (type.mount_effect_count == UNIT_MOUNT_EFFECT_MAXIMUM) {
        return fail(reader, "Too many mount effects in unit '%s'.", name());
      }
      const std::string mount = field.substr(0, sign > 0 ? sign - 1 : 0);
      UNIT_MOUNT_EFFECT& effect = type.mount_effects[type.mount_effect_count];
      effect.mount_type = mount_type_from_name(mount.c_str());
      effect.specific_mount = -1;
      if (effect.mount_type == MOUNT_CLASS_NONE) {
        effect.specific_mount = mount_db().index_of(mount.c_str());
        if (effect.specific_mount < 0) {
          return fail(reader, "Unrecognised specific mount type '%s' in mount effect in unit '%s'.",
                      mount.c_str(), name());
        }
      }
      const int32_t bonus = script_text_to_int(field.c_str() + sign + 1);
      effect.bonus = field[sign] == '-' ? -bonus : bonus;
      ++type.mount_effect_count;
    }
    reader.next_line();
    return true;
  }

  bool read_attributes() {
    if (!take_keyword(reader, "attributes"))
      return fail(reader, "Missing attributes field for unit type '%s'.", name());
    uint8_t* bytes = type.abilities;
    bytes[0] = static_cast<uint8_t>(0x08u | (bytes[0] & 0x20u));
    bytes[1] = 0;
    bytes[2] = 0;
    bytes[3] &= 0x83u;
    while (const char* word = take_word(reader)) {
      const ABILITY_WORD* found = nullptr;
      for (const ABILITY_WORD& entry : ABILITY_WORDS) {
        if (word_equals(word, entry.word)) found = &entry;
      }
      if (!found) return fail(reader, "Unrecognised attribute '%s' in unit type '%s'.", word, name());
      if (found->bit >= 0) bytes[found->bit >> 3] |= static_cast<uint8_t>(1u << (found->bit & 7));
      if (found->bit == UNIT_ABILITY_GENERAL_UNIT_UPGRADE) bytes[3] |= 1u << (UNIT_ABILITY_GENERAL_UNIT & 7);
    }
    type.unit_kind = unit_kind_of(type);
    reader.next_line();
    return true;
  }

  bool read_formation() {
    float values[4] = {};
    int32_t integer = 0;
    bool good = take_keyword(reader, "formation");
    for (int32_t i = 0; good && i < 4; ++i) good = take_float(reader, values + i);
    if (!good || !take_int(reader, &integer))
      return fail(reader, "Expected formations for unit type '%s'.", name());
    type.formation_values[0] = values[1];
    type.formation_values[1] = values[0];
    type.formation_values[2] = values[3];
    type.formation_values[3] = values[2];
    type.formation_integer = integer;
    bool special = false;
    while (const char* word = take_word(reader)) {
      const int32_t formation = formation_from_name(word);
      if (formation < 0 || formation >= UNIT_FORMATION_SWITCHES - 2) {
        return fail(reader, "Unknown formation type '%s' found in unit type '%s'.", word, name());
      }
      if (formation > UNIT_FORMATION_SQUARE) {
        if (special) {
          return fail(
              reader,
              "More than one special formation (other than square,column,wedge,mob) found in unit type '%s'.",
              name());
        }
        special = true;
      }
      type.formations[formation] = 1;
      if (formation == UNIT_FORMATION_SQUARE) type.formations[10] = 1;
    }
    type.formations[UNIT_FORMATION_SCHILTROM] = 0;
    type.formations[UNIT_FORMATION_SHIELD_WALL] = 0;
    if (!type.formations[UNIT_FORMATION_SQUARE] && !type.formations[UNIT_FORMATION_HORDE] &&
        !type.formations[UNIT_FORMATION_PHALANX]) {
      return fail(reader,
                  "A unit must always support either square, horde or phalanx formation, but '%s' does not.",
                  name());
    }
    reader.next_line();
    return true;
  }

  // ---- statistics lines --------------------------------------------------

  bool read_weapon(const char* keyword, UNIT_WEAPON& weapon, float* compensation) {
    const char* missing = keyword[5] == 'p' ? "Stat_pri statistic missing from unit type '%s'."
                                            : "Stat_sec statistic missing from unit type '%s'.";
    int32_t attack = 0;
    if (!take_keyword(reader, keyword) || !take_int(reader, &attack)) return fail(reader, missing, name());
    weapon.set_attack(clamped(attack, 0, 63));
    if (weapon.attack() == 0) {
      reader.next_line();
      return true;
    }
    int32_t charge = 0;
    if (!take_int(reader, &charge)) return fail(reader, missing, name());
    weapon.set_charge_bonus(clamped(charge, 1, 63));
    weapon.set_flags_a(static_cast<uint8_t>(weapon.flags_a() | WEAPON_A_EXISTS));
    const char* projectile = take_word(reader);
    if (!projectile) return fail(reader, missing, name());
    weapon.projectile = nullptr;
    if (!word_equals(projectile, "no")) {
      weapon.projectile = projectile_db().find(projectile);
      if (!weapon.projectile) {
        return fail(reader, "Stat_pri statistic refers to non-existant projectile type '%s'.", projectile);
      }
    }
    int32_t range = 0;
    int32_t ammunition = 0;
    if (!take_int(reader, &range) || !take_int(reader, &ammunition)) return fail(reader, missing, name());
    if (weapon.projectile) {
      const int32_t maximum = static_cast<int32_t>(weapon.projectile->max_range);
      if (maximum < range) {
        // Reported, but the record goes on with the range cut.
        fail(reader, "%s missile range of %d is impossible with it's current projectile (%s, max range %d)",
             name(), range, projectile, maximum);
        range = maximum;
      }
    }
    weapon.set_range(clamped(range == 0 ? 1 : range, 1, 511));
    weapon.set_ammunition(clamped(ammunition, 1, 127));
    const char* word = take_word(reader);
    if ((weapon.weapon_type = word ? attack_type_from_name(word) : 5) == 5) {
      return fail(reader, "Unrecognised weapon type in unit type '%s'.", name());
    }
    word = take_word(reader);
    if ((weapon.tech_type = word ? weapon_tech_from_name(word) : 5) == 5) {
      return fail(reader, "Unrecognised weapon tech type in unit type '%s'.", name());
    }
    word = take_word(reader);
    if ((weapon.damage_type = word ? damage_type_from_name(word) : 4) == 4) {
      return fail(reader, "Unrecognised weapon damage type in unit type '%s'.", name());
    }
    word = take_word(reader);
    if ((weapon.sound_type = word ? weapon_sound_type_from_name(word) : 9) == 9) {
      return fail(reader, "Unrecognised weapon sound type in unit type '%s'.", name());
    }
    if (!take_int(reader, &weapon.attack_rate))
      return fail(reader, "Expected attack rate in unit '%s'.", name());
    if (!take_float(reader, compensation)) {
      return fail(reader, "Expected skeleton compensation factor in unit '%s'.", name());
    }
    reader.next_line();
    return true;
  }

  bool read_weapon_attributes(const char* keyword, const char* missing, UNIT_WEAPON& weapon) {
    if (!take_keyword(reader, keyword)) return fail(reader, missing, name());
    weapon.set_flags_a(static_cast<uint8_t>(weapon.flags_a() & WEAPON_A_EXISTS));
    weapon.set_flags_b(0);
    weapon.set_flags_c(0);
    if (weapon.exists()) {
      uint8_t flags[3] = {weapon.flags_a(), 0, 0};
      while (const char* word = take_word(reader)) {
        if (word_equals(word, "no")) continue;
        const WEAPON_WORD* found = nullptr;
        for (const WEAPON_WORD& entry : WEAPON_WORDS) {
          if (word_equals(word, entry.word)) found = &entry;
        }
        if (!found)
          return fail(reader, "Unit type '%s' has an unrecognised weapon attribute '%s'.", name(), word);
        flags[found->byte] |= found->bit;
      }
      weapon.set_flags_a(flags[0]);
      weapon.set_flags_b(flags[1]);
      weapon.set_flags_c(flags[2]);
      if ((flags[1] & WEAPON_B_LONG_PIKE) && !type.formations[UNIT_FORMATION_PHALANX]) {
        return fail(reader, "Unit type '%s' must be able to do phalanx or schiltrom to use pikes.", name());
      }
    }
    if (weapon.projectile && !(weapon.flags_a() & WEAPON_A_PREC)) {
      weapon.set_flags_a(static_cast<uint8_t>(weapon.flags_a() | WEAPON_A_MISSILE));
      if (weapon.range() < 20) {
        return fail(reader, "Missile range is less than the absolute minimum of 20m on unit type '%s'.",
                    name());
      }
      if (weapon.ammunition() < 2) {
        return fail(reader, "Missile ammo amount is less than the absolute minimum of 2 on unit type '%s'.",
                    name());
      }
    }
    reader.next_line();
    return true;
  }

  bool read_armour(const char* keyword, bool with_shield, UNIT_ARMOUR& armour, int32_t& sound) {
    const bool primary = with_shield;
    int32_t values[3] = {};
    bool good = take_keyword(reader, keyword);
    for (int32_t i = 0; good && i < (with_shield ? 3 : 2); ++i) good = take_int(reader, values + i);
    if (!good) {
      return fail(reader,
                  primary ? "Stat_pri_armour statistic missing from unit type '%s'."
                          : "Stat_sec_armour statistic missing from unit type '%s'.",
                  name());
    }
    armour.set(clamped(values[0], 0, 63), clamped(values[1], 0, 63), clamped(values[2], 0, 31));
    const char* word = take_word(reader);
    sound = word ? armour_sound_from_name(word) : ARMOUR_SOUND_NONE;
    if (sound == ARMOUR_SOUND_NONE) {
      return fail(reader,
                  primary ? "Unrecognised armour sound type '%s' on primary armour of unit type '%s'."
                          : "Unrecognised armour sound type '%s' on secondary armour of unit type '%s'.",
                  word ? word : "", name());
    }
    reader.next_line();
    return true;
  }

  // "keyword" and count integers; missing is the message of the line.
  bool int_line(const char* keyword, int32_t* values, int32_t count, const char* missing) {
    bool good = take_keyword(reader, keyword);
    for (int32_t i = 0; good && i < count; ++i) good = take_int(reader, values + i);
    if (!good) return fail(reader, missing, name());
    reader.next_line();
    return true;
  }

  bool read_statistics() {
    int32_t values[6] = {};
    if (!int_line("stat_health", values, 2, "Stat_health statistic missing from unit type '%s'."))
      return false;
    type.health = static_cast<int8_t>(clamped(values[0], 0, 15));
    type.mount_health = static_cast<int8_t>(clamped(values[1], 0, 15));

    if (!read_weapon("stat_pri", type.primary_weapon, &type.compensation_factors[0]) ||
        !read_weapon_attributes("stat_pri_attr", "Stat_pri_attr statistic missing from unit type '%s'.",
                                type.primary_weapon)) {
      return false;
    }
    UNIT_WEAPON secondary;
    if (reader.is_keyword("stat_sec")) {
      if (!read_weapon("stat_sec", secondary, &type.compensation_factors[1]) ||
          !read_weapon_attributes("stat_sec_attr", "Stat_sec_attr statistic missing from unit type '%s'.",
                                  secondary)) {
        return false;
      }
    }
    if (!read_armour("stat_pri_armour", true, type.primary_armour, type.primary_armour_sound)) return false;
    UNIT_ARMOUR secondary_armour;
    int32_t secondary_sound = ARMOUR_SOUND_NONE;
    if (!read_armour("stat_sec_armour", false, secondary_armour, secondary_sound)) return false;
    place_secondary(secondary, secondary_armour, secondary_sound);

    if (!int_line("stat_heat", values, 1, "Stat_heat statistic missing from unit type '%s'.")) return false;
    type.heat_modifier = clamped<int8_t>(static_cast<int8_t>(values[0]), -20, 20);
    if (!int_line("stat_ground", values, 4, "Stat_ground statistic missing from unit type '%s'."))
      return false;
    for (int32_t i = 0; i < 4; ++i)
      type.ground_modifiers[i] = clamped<int8_t>(static_cast<int8_t>(values[i]), -6, 6);
    if (!read_mental()) return false;

    float distance = 0.0f;
    if (!take_keyword(reader, "stat_charge_dist") || !take_float(reader, &distance)) {
      return fail(reader, "stat_charge_dist statistic missing from unit type '%s'.", name());
    }
    type.charge_distance = distance;
    reader.next_line();
    if (!int_line("stat_fire_delay", values, 1, "stat_fire_delay statistic missing from unit type '%s'."))
      return false;
    type.fire_delay = static_cast<int16_t>(values[0]);
    if (!int_line("stat_food", values, 2, "Stat_food statistic missing from unit type '%s'.")) return false;
    for (int32_t i = 0; i < 2; ++i) type.food[i] = static_cast<int16_t>(values[i]);
    if (!int_line("stat_cost", values, 6, "Stat_cost statistic missing from unit type '%s'.")) return false;
    for (int32_t i = 0; i < 6; ++i) type.costs[i] = static_cast<int16_t>(values[i]);
    return true;
  }

  bool read_mental() {
    int32_t morale = 0;
    if (!take_keyword(reader, "stat_mental") || !take_int(reader, &morale)) {
      return fail(reader, "Stat_discipline statistic missing from unit type '%s'.", name());
    }
    type.morale = static_cast<int8_t>(morale);
    const char* word = take_word(reader);
    type.discipline = word ? discipline_from_name(word) : UNIT_DISCIPLINE_NONE;
    if (type.discipline == UNIT_DISCIPLINE_NONE) {
      return fail(reader, "Stat_mental parameter '%s' not recognised as a discipline type in unit type '%s'.",
                  word ? word : "", name());
    }
    word = take_word(reader);
    type.training = word ? training_level_from_name(word) : UNIT_TRAINING_NONE;
    if (type.training == UNIT_TRAINING_NONE) {
      return fail(reader, "Stat_mental parameter '%s' not recognised as a training type in unit type '%s'.",
                  word ? word : "", name());
    }
    reader.next_line();
    return true;
  }

  // Where the "stat_sec" and "stat_sec_armour" lines go, by category.
  void place_secondary(const UNIT_WEAPON& weapon, const UNIT_ARMOUR& armour, int32_t sound) {
    switch (type.category) {
      case UNIT_CATEGORY_SIEGE:
        type.engine_weapon = weapon;
        type.engine_armour = armour;
        type.engine_armour_sound = sound;
        break;
      case UNIT_CATEGORY_HANDLER:
        type.animal_weapon = weapon;
        type.animal_armour = armour;
        type.animal_armour_sound = sound;
        break;
      case UNIT_CATEGORY_CAVALRY: {
        const int32_t mount_class = type.mount ? type.mount->mount_class : MOUNT_CLASS_NONE;
        if (mount_class == MOUNT_ELEPHANT || mount_class == MOUNT_CHARIOT) {
          type.mount_weapon = weapon;
        } else {
          type.secondary_weapon = weapon;
        }
        type.mount_armour = armour;
        type.mount_armour_sound = sound;
        break;
      }
      default:
        type.secondary_weapon = weapon;
        break;  // the secondary armour is not kept
    }
  }

  bool read_ownership() {
    if (!take_keyword(reader, "ownership")) {
      return fail(reader, "Ownership missing from unit type '%s'. using all.", name());
    }
    while (const char* item = take_field(reader)) {
      if (field_equals(item, "all")) {
        FACTION_SET all;
        all.set_all();
        type.ownership.bits |= all.bits;
        continue;
      }
      const int32_t faction = faction_db().index_of(item);
      if (faction >= 0 && faction < static_cast<int32_t>(faction_db().count())) {
        type.ownership.add(faction);
        continue;
      }
      const CULTURE* culture = nullptr;
      for (uint32_t i = 0; i < culture_db().count(); ++i) {
        if (culture_db().culture(static_cast<int32_t>(i))->name.equals_text(item)) {
          culture = culture_db().culture(static_cast<int32_t>(i));
        }
      }
      if (!culture) return fail(reader, "Invalid ownership type '%s' found in unit '%s'.", item, name());
      type.ownership.bits |= culture->factions.bits;
    }
    reader.next_line();
    return true;
  }

  SCRIPT_READER& reader;
  UNIT_TYPE& type;
};

}  // namespace

bool UNIT_TYPE::read(SCRIPT_READER& reader) {
  skip_opening_blank_line(reader);
  index = UNIT_DB::take_record_index();
  UNIT_TYPE_READER record(reader, *this);
  if (record.read() && finish_record()) return true;
  id.clear();
  card_picture.clear();
  info_picture.clear();
  soldier_model.clear();
  for (UNIT_OFFICER& officer : officers) officer.model.clear();
  return false;
}
