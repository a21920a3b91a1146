#include "game/battle/core/unit_strength_stand_in.h"

#include "game/db/units/unit_type.h"

float unit_type_value_for_type(const UNIT_TYPE& type, int32_t a, int32_t b, int32_t c) {
  const int64_t men = static_cast<int64_t>(type.soldier_count) + type.officer_count + type.extras;
  const int64_t rating = static_cast<int64_t>(type.melee_attack(0, 0)) + type.melee_charge() +
                         type.armour_value(0) + type.defence_value(0) + type.shield_value() +
                         type.current_health() + a + b + c;
  const int64_t value = men * rating;
  return value < 1 ? 1.0f : static_cast<float>(value);
}
