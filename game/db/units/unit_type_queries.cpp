// The read-only queries of a UNIT_TYPE: the interface, the battle and the
// auto-resolver combine its weapons and armours through these.
#include "game/battle/core/unit_strength_stand_in.h"
#include "game/campaign/world/world.h"
#include "game/db/campaign/projectile_db.h"
#include "game/db/units/unit_type.h"
#include "game/front_end/preferences_stand_in.h"
#include "game/shell/menu_game_setup.h"

namespace {

// Ground types of the battlefield that the four ground modifiers answer.
constexpr int32_t GROUND_SAND = 2;
constexpr int32_t GROUND_FOREST_DENSE = 4;
constexpr int32_t GROUND_SCRUB_DENSE = 5;
constexpr int32_t GROUND_ICE = 11;
constexpr int32_t GROUND_SNOW = 12;

// The standard unit-size setting of the preferences.
constexpr float STANDARD_UNIT_SIZE = 40.0f;

}  // namespace

bool UNIT_TYPE::has_secondary_weapon() const { return secondary_weapon.exists(); }

int32_t UNIT_TYPE::ground_modifier(int32_t ground_type) const {
  switch (ground_type) {
    case GROUND_SCRUB_DENSE:
      return ground_modifiers[0];
    case GROUND_SAND:
      return ground_modifiers[1];
    case GROUND_FOREST_DENSE:
      return ground_modifiers[2];
    case GROUND_ICE:
    case GROUND_SNOW:
      return ground_modifiers[3];
    default:
      return 0;
  }
}

bool UNIT_TYPE::can_hide() const {
  return has_ability(UNIT_ABILITY_HIDE_FOREST) || has_ability(UNIT_ABILITY_HIDE_IMPROVED_FOREST) ||
         has_ability(UNIT_ABILITY_HIDE_LONG_GRASS) || has_ability(UNIT_ABILITY_HIDE_ANYWHERE);
}

int32_t UNIT_TYPE::strength_at(int32_t a, int32_t b, int32_t c) const {
  return static_cast<int32_t>(unit_type_value_for_type(*this, a, b, c));
}

int32_t UNIT_TYPE::scaled_soldier_count() const {
  return static_cast<int32_t>(static_cast<float>(soldier_count) * get_unit_scale());
}

// With a game set up the unit-size switches of its options are not kept yet
// (both off), which gives the factor 1.0; otherwise the preferences' unit size.
int32_t UNIT_TYPE::displayed_soldier_count() const {
  const MENU_GAME_SETUP* setup = get_menu_game_setup();
  const float factor =
      setup && setup->active ? 1.0f : static_cast<float>(player_preferences.unit_size) / STANDARD_UNIT_SIZE;
  const int32_t men = soldier_count + (category == UNIT_CATEGORY_HANDLER ? extras : 0);
  return static_cast<int32_t>(static_cast<float>(men) * factor) + officer_count;
}

// ---- statistics ---------------------------------------------------------------

namespace {

enum ARMOUR_CHOICE { ARMOUR_ANIMAL, ARMOUR_MOUNT, ARMOUR_PRIMARY };

ARMOUR_CHOICE chosen_armour(const UNIT_TYPE& type) {
  if (type.animal_armour.has_defence()) return ARMOUR_ANIMAL;
  if (type.mount_armour.has_defence() && type.mount_weapon.exists()) return ARMOUR_MOUNT;
  return ARMOUR_PRIMARY;
}

const UNIT_ARMOUR& armour_of(const UNIT_TYPE& type, ARMOUR_CHOICE choice) {
  switch (choice) {
    case ARMOUR_ANIMAL:
      return type.animal_armour;
    case ARMOUR_MOUNT:
      return type.mount_armour;
    default:
      return type.primary_armour;
  }
}

}  // namespace

bool UNIT_TYPE::primary_is_missile_or_prec() const {
  return (primary_weapon.flags_a() & (WEAPON_A_MISSILE | WEAPON_A_PREC)) != 0;
}

int32_t UNIT_TYPE::ranged_attack(int32_t a, int32_t b) const {
  return a + b + (engine_weapon.exists() ? engine_weapon.attack() : primary_weapon.attack());
}

int32_t UNIT_TYPE::melee_attack(int32_t a, int32_t b) const {
  if (animal_weapon.exists()) return a + b + animal_weapon.attack();
  if (mount_weapon.exists()) return a + b + mount_weapon.attack();
  if (primary_is_missile_or_prec()) return a + b + secondary_weapon.attack();
  return a + b + primary_weapon.attack();
}

int32_t UNIT_TYPE::melee_charge() const {
  if (engine_is_missile()) return 0;
  if (animal_weapon.exists()) return animal_weapon.charge_bonus();
  if (mount_weapon.exists()) return mount_weapon.charge_bonus();
  if (primary_weapon.is_missile()) return secondary_weapon.charge_bonus();
  return primary_weapon.charge_bonus();
}

int32_t UNIT_TYPE::total_defence(int32_t a, int32_t b) const {
  const ARMOUR_CHOICE choice = chosen_armour(*this);
  const UNIT_ARMOUR& armour = armour_of(*this, choice);
  return a + b + armour.armour() + armour.defence() + (choice == ARMOUR_PRIMARY ? armour.shield() : 0);
}

int32_t UNIT_TYPE::defence_value(int32_t a) const {
  return a + armour_of(*this, chosen_armour(*this)).defence();
}

int32_t UNIT_TYPE::armour_value(int32_t a) const {
  return a + armour_of(*this, chosen_armour(*this)).armour();
}

int32_t UNIT_TYPE::shield_value() const {
  return chosen_armour(*this) == ARMOUR_PRIMARY ? primary_armour.shield() : 0;
}

int32_t UNIT_TYPE::current_health() const {
  return mount_armour.has_defence() && mount_weapon.exists() ? mount_health : health;
}

bool UNIT_TYPE::engine_is_missile() const { return engine_weapon.exists() && engine_weapon.is_missile(); }

int32_t UNIT_TYPE::engine_projectile_damage() const {
  return engine_weapon.projectile ? engine_weapon.projectile->damage : 0;
}

int32_t UNIT_TYPE::custom_battle_cost() const { return costs[5]; }
