#include "game/db/units/unit_summary.h"

#include "game/db/campaign/animal_db.h"
#include "game/db/campaign/mount_db.h"
#include "game/db/campaign/projectile_db.h"
#include "game/db/units/unit_type.h"
#include "game/display/database/model_db_stand_in.h"
#include "game/front_end/shared_text.h"
#include "zi_dudi/core/unistring.h"

namespace {

constexpr int32_t QUALITY_LIST_SIZE = 100;
constexpr int32_t QUALITY_UNSET_TEXT = 405;
// Ground modifiers: scrub_dense, sand, forest_dense, ice and snow.
constexpr int32_t SCRUB = 0;
constexpr int32_t SAND = 1;
constexpr int32_t FOREST = 2;
constexpr int32_t ICE = 3;

struct QUALITY {
  int32_t text = QUALITY_UNSET_TEXT;
  int32_t weight = 0;
};

class QUALITY_LIST {
 public:
  void add(int32_t text, int32_t weight) {
    if (count < QUALITY_LIST_SIZE) entries[count++] = {text, weight};
  }
  // The heaviest entries first (earliest among equals), at most maximum,
  // stopping at weight 0.
  void write(UNISTRING& out, int32_t maximum, const UNISTRING& separator) {
    const int32_t total = count < maximum ? count : maximum;
    for (int32_t written = 0; written < total; ++written) {
      int32_t best = 0;
      for (int32_t i = 1; i < count; ++i) {
        if (entries[i].weight > entries[best].weight) best = i;
      }
      if (entries[best].weight == 0) return;
      entries[best].weight = 0;
      if (written > 0) out.append(separator);
      const UNISTRING words = shared_text(entries[best].text);
      out.append(UNISTRING::format(UNISTRING("%S"), &words));
    }
  }

 private:
  QUALITY entries[QUALITY_LIST_SIZE];
  int32_t count = 0;
};

bool has(const UNIT_WEAPON& weapon, uint8_t flag) { return (weapon.flags_a() & flag) != 0; }

bool any_weapon_has(const UNIT_TYPE& type, uint8_t flag) {
  return has(type.primary_weapon, flag) || has(type.secondary_weapon, flag) || has(type.mount_weapon, flag) ||
         has(type.engine_weapon, flag);
}

int32_t mount_class(const UNIT_TYPE& type) { return type.mount ? type.mount->mount_class : MOUNT_CLASS_NONE; }

bool big_mount(const UNIT_TYPE& type) {
  const int32_t kind = mount_class(type);
  return kind == MOUNT_ELEPHANT || kind == MOUNT_CHARIOT;
}

bool flaming_missile(const UNIT_WEAPON& weapon) {
  return weapon.is_missile() && weapon.projectile && weapon.projectile->flaming;
}

bool mount_effect_against(const UNIT_TYPE& type, int32_t mount_type) {
  for (int32_t i = 0; i < type.mount_effect_count && i < UNIT_MOUNT_EFFECT_MAXIMUM; ++i) {
    if (type.mount_effects[i].mount_type == mount_type && type.mount_effects[i].bonus >= 1) return true;
  }
  return false;
}

// The speed of the soldier's or the mount's battle model (line 19): 0 when
// the model or the skeleton asked for is missing.
bool fast(const UNIT_TYPE& type) {
  if (type.mount) return type.mount_battle_model && type.mount_battle_model->skeleton_speed > 9.0f;
  const BATTLE_MODEL_RECORD* model = type.soldier_battle_model;
  if (!model) return false;
  if (type.primary_is_missile_or_prec()) {
    return !model->secondary_skeleton.is_empty() && model->secondary_speed > 5.0f;
  }
  return model->skeleton_speed > 5.0f;
}

void collect(const UNIT_TYPE& type, bool with_armour, QUALITY_LIST& list) {
  const UNIT_WEAPON& primary = type.primary_weapon;
  const UNIT_WEAPON& engine = type.engine_weapon;
  const int8_t* ground = type.ground_modifiers;
  // 1. Hiding.
  if (type.has_ability(UNIT_ABILITY_HIDE_ANYWHERE)) {
    list.add(324, 10);
  } else if (type.has_ability(UNIT_ABILITY_HIDE_LONG_GRASS)) {
    list.add(322, 10);
  } else if (type.has_ability(UNIT_ABILITY_HIDE_IMPROVED_FOREST)) {
    list.add(323, 10);
  } else if (!type.can_hide()) {
    list.add(321, 3);
  }
  // 2. Formation or special ability.
  if (type.has_formation(UNIT_FORMATION_TESTUDO)) {
    list.add(325, 15);
  } else if (type.has_formation(UNIT_FORMATION_PHALANX)) {
    list.add(326, 15);
  } else if (type.has_formation(UNIT_FORMATION_SCHILTROM)) {
    list.add(401, 15);
  } else if (type.has_formation(UNIT_FORMATION_SHIELD_WALL)) {
    list.add(402, 15);
  } else if (type.has_ability(UNIT_ABILITY_CANTABRIAN_CIRCLE)) {
    list.add(331, 9);
  } else if (type.has_formation(UNIT_FORMATION_WEDGE)) {
    list.add(332, 5);
  } else if (type.has_ability(UNIT_ABILITY_DRUID)) {
    list.add(328, 15);
  } else if (type.has_ability(UNIT_ABILITY_SCREECHING_WOMEN)) {
    list.add(329, 15);
  } else if (type.has_ability(UNIT_ABILITY_WARCRY)) {
    list.add(327, 15);
  } else if ((flaming_missile(primary) && !type.mount) || flaming_missile(engine)) {
    list.add(330, 5);
  }
  // 3. Ground.
  if (ground[FOREST] >= 2 && ground[ICE] >= 2) {
    list.add(337, 7);
  } else if (ground[FOREST] >= 2) {
    list.add(336, 7);
  } else if (ground[ICE] >= 2) {
    list.add(338, 7);
  }
  if (ground[SAND] >= 2) list.add(335, 7);
  // 4. Mount, engine, armour piercing.
  if (big_mount(type)) {
    list.add(341, 14);
  } else {
    if (has(engine, WEAPON_A_AREA)) {
      list.add(339, 8);
    } else if (has(engine, WEAPON_A_BP)) {
      list.add(340, 8);
    }
    if (has(primary, WEAPON_A_AP) && !has(primary, WEAPON_A_PREC)) list.add(342, 8);
  }
  // 5. Range.
  if ((primary.is_missile() && primary.range() > 220) || engine.range() > 220) {
    list.add(344, 7);
  } else if ((primary.is_missile() && primary.range() > 130) || engine.range() > 130) {
    list.add(343, 7);
  }
  // 6.
  if (has(primary, WEAPON_A_PREC)) list.add(345, 9);
  // 7. Animals and frightening.
  const int32_t animal_class = type.animal ? type.animal->animal_class : -1;
  if (animal_class == 1) {
    list.add(346, 15);
  } else if (animal_class == 0) {
    list.add(347, 15);
  } else if (mount_class(type) == MOUNT_CAMEL) {
    list.add(349, 6);
  } else if (type.has_ability(UNIT_ABILITY_FRIGHTEN_FOOT) && type.has_ability(UNIT_ABILITY_FRIGHTEN_MOUNTED)) {
    list.add(347, 6);
  } else if (type.has_ability(UNIT_ABILITY_FRIGHTEN_FOOT)) {
    list.add(348, 6);
  }
  // 8.
  if (type.discipline == UNIT_DISCIPLINE_BERSERKER || type.discipline == UNIT_DISCIPLINE_IMPETUOUS) list.add(352, 5);
  // 9. Morale.
  if (type.morale >= 12) {
    list.add(355, 6);
  } else if (type.morale >= 8) {
    list.add(354, 5);
  } else if (type.morale <= 2) {
    list.add(353, 3);
  }
  // 10.
  if (type.has_ability(UNIT_ABILITY_CAN_RUN_AMOK)) list.add(356, 5);
  // 11. Hardiness and armour.
  if (type.category != UNIT_CATEGORY_SIEGE && !type.animal) {
    if (type.has_ability(UNIT_ABILITY_VERY_HARDY)) {
      list.add(351, 2);
    } else if (type.has_ability(UNIT_ABILITY_HARDY)) {
      list.add(350, 2);
    }
    if (with_armour && !big_mount(type)) {
      const int32_t armour = type.primary_armour.armour();
      if (armour >= 11) {
        list.add(359, 4);
      } else if (armour >= 7) {
        list.add(358, 3);
      } else if (armour + type.primary_armour.shield() <= 2) {
        list.add(357, 3);
      }
    }
  }
  // 12. - 13.
  if (primary.charge_bonus() >= 8 && !primary.is_missile()) list.add(360, 4);
  if ((primary.flags_b() & WEAPON_B_LONG_PIKE) != 0) list.add(362, 2);
  // 14. The engine's missile.
  if (engine.projectile) {
    if (engine.projectile->accuracy_vs_units >= 0.08f) list.add(363, 2);
    if (engine.projectile->damage <= 1) list.add(365, 2);
  }
  // 15. Against mounts.
  if (mount_class(type) != MOUNT_CAMEL) {
    const bool spear = has(primary, WEAPON_A_SPEAR);
    if (spear || mount_effect_against(type, MOUNT_HORSE)) list.add(361, 10);
    if (!spear && mount_effect_against(type, MOUNT_ELEPHANT) && mount_effect_against(type, MOUNT_CHARIOT)) {
      list.add(368, 10);
    }
  }
  // 16. - 19.
  if (type.has_ability(UNIT_ABILITY_CAN_SAP)) list.add(366, 1);
  if (type.discipline == UNIT_DISCIPLINE_BERSERKER) list.add(400, 15);
  if (type.has_ability(UNIT_ABILITY_COMMAND)) list.add(334, 20);
  if (fast(type)) list.add(364, 2);
}

uint8_t bit(bool value, int shift) { return value ? static_cast<uint8_t>(1u << shift) : 0; }

}  // namespace

void UNIT_TYPE::fill_summary(UNIT_SUMMARY& summary) const {
  const bool secondary = has(primary_weapon, WEAPON_A_PREC);
  const UNIT_WEAPON& weapon = secondary ? secondary_weapon : primary_weapon;
  summary.attack = static_cast<uint8_t>(weapon.attack());
  summary.charge = static_cast<uint8_t>(weapon.attack() + weapon.charge_bonus());
  summary.armour = static_cast<uint8_t>(primary_armour.armour());
  summary.defence = static_cast<uint8_t>(primary_armour.defence());
  summary.shield = static_cast<uint8_t>(primary_armour.shield());
  summary.health = static_cast<uint8_t>(health);
  summary.cost_2 = static_cast<uint16_t>(costs[1]);
  summary.cost_3 = static_cast<uint16_t>(costs[2]);
  summary.badges_a = bit(any_weapon_has(*this, WEAPON_A_AP), 0) | bit(any_weapon_has(*this, WEAPON_A_BP), 1) |
                     bit(secondary, 2) | bit(any_weapon_has(*this, WEAPON_A_AREA), 3) |
                     bit(has_ability(UNIT_ABILITY_GENERAL_UNIT), 4) | bit(has_ability(UNIT_ABILITY_COMMAND), 5) |
                     bit(can_hide(), 6) | bit(has_ability(UNIT_ABILITY_HARDY), 7);
  summary.badges_b = bit(has_ability(UNIT_ABILITY_VERY_HARDY), 0) | bit(has_ability(UNIT_ABILITY_HEAVY), 1) |
                     bit(has_formation(UNIT_FORMATION_TESTUDO), 2) | bit(has_formation(UNIT_FORMATION_PHALANX), 3) |
                     bit(has_formation(UNIT_FORMATION_SCHILTROM), 4) | bit(ground_modifiers[SCRUB] >= 3, 5) |
                     bit(ground_modifiers[SAND] >= 3, 6) | bit(ground_modifiers[FOREST] >= 3, 7);
  const uint8_t named_c = 0x1F;
  summary.badges_c = static_cast<uint8_t>(
      (summary.badges_c & ~named_c) | bit(ground_modifiers[ICE] >= 3, 0) | bit(ground_modifiers[SCRUB] <= -2, 1) |
      bit(ground_modifiers[SAND] <= -2, 2) | bit(ground_modifiers[FOREST] <= -2, 3) | bit(ground_modifiers[ICE] <= -2, 4));
  summary.category = category;
  summary.training = training;
  summary.discipline = discipline;
}

void UNIT_TYPE::describe_qualities(UNISTRING& text, int32_t maximum, const UNISTRING& separator,
                                   bool with_armour) const {
  QUALITY_LIST list;
  collect(*this, with_armour, list);
  list.write(text, maximum, separator);
}
