#include "game/display/sky_weather/sky_clouds_stand_in.h"

void SKY_CLOUDS::set_cloud_type(const HASHED_STRING& type, const uint32_t& seed_word) {
  seed = seed_word;
  current_type.copy(type);
  target_type.copy(type);
  ++set_calls;
}

void SKY_CLOUDS::blend_to_cloud_type(const HASHED_STRING& type, const uint32_t& seed_word, float hours) {
  seed = seed_word;
  if (type.equals(current_type)) return;
  target_type.copy(type);
  blend_hours = hours;
  ++blend_calls;
}

SKY_CLOUDS& sky_clouds() {
  static SKY_CLOUDS clouds;
  return clouds;
}

SKYDOME& skydome() {
  static SKYDOME dome;
  return dome;
}
