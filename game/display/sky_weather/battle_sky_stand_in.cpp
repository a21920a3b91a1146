#include "game/display/sky_weather/battle_sky_stand_in.h"

LIVING_BREATHING_MANAGER* living_breathing_manager = nullptr;
LEAF_EFFECT* leaf_effect = nullptr;
CLOUD_SET* cloud_set = nullptr;
bool LIVING_BREATHING_MANAGER::refuse_display_open = false;
bool LIVING_BREATHING_MANAGER::refuse_display_close = false;

void LIVING_BREATHING_MANAGER::open_mode(int32_t open_mode_value, int32_t open_count) {
  open();
  mode = open_mode_value;
  count = open_count;
  populated = open_mode_value != 1;
}

bool LIVING_BREATHING_MANAGER::open_display() {
  pass("open_display");
  if (refuse_display_open) return false;
  display_open = true;
  return true;
}

bool LIVING_BREATHING_MANAGER::close_display() {
  pass("close_display");
  display_open = false;
  return !refuse_display_close;
}

BATTLE_SKY& battle_sky() {
  static BATTLE_SKY sky;
  return sky;
}
