// The combat rating of a unit type, in its least form until the
// auto-resolver's rating is built: (soldiers + officers + extras) x (melee
// attack + charge + armour + defence + shield + health + a + b + c), where
// a, b and c are the three upgrade levels asked for; never below 1, so a
// rating can always divide. The unit type database stores it at levels 0, 0, 0.
// Main thread only.
#pragma once

#include <cstdint>

struct UNIT_TYPE;

float unit_type_value_for_type(const UNIT_TYPE& type, int32_t a, int32_t b, int32_t c);
