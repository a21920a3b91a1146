// The battle sky's cloud layer and skydome, as the weather drives them, in
// their least form until the sky is built: they record what they are asked
// and draw nothing.
//
// SKY_CLOUDS fields, in order:
//   current_type, target_type  cloud types (the weather event's cloud word)
//   seed          the last seed word handed in (the weather generator's state)
//   blend_hours   length of the blend asked last
//   set_calls, blend_calls  calls of set_cloud_type and of blends started
// SKYDOME fields: new_day (raised when the weather moves to the next day).
// Main thread only.
#pragma once

#include <cstdint>

#include "game/util/text/hashed_string.h"

class SKY_CLOUDS {
 public:
  // Current and target type at once; stores the seed.
  void set_cloud_type(const HASHED_STRING& type, const uint32_t& seed_word);
  // Stores the seed; a type other than the current one becomes the target
  // of a blend of that many hours.
  void blend_to_cloud_type(const HASHED_STRING& type, const uint32_t& seed_word, float hours);

  HASHED_STRING current_type;
  HASHED_STRING target_type;
  uint32_t seed = 0;
  float blend_hours = 0.0f;
  uint32_t set_calls = 0;
  uint32_t blend_calls = 0;
};

struct SKYDOME {
  uint8_t new_day = 0;
};

SKY_CLOUDS& sky_clouds();
SKYDOME& skydome();
