#include "game/battle/core/battle_stand_in.h"

int32_t battle_soldier_limit = BATTLE_SOLDIER_LIMIT_DEFAULT;

CUSTOM_BATTLE_SETUP& custom_battle_setup() {
  static CUSTOM_BATTLE_SETUP setup;
  return setup;
}

void custom_battle_make_quick_battle(int32_t faction) {
  CUSTOM_BATTLE_SETUP& setup = custom_battle_setup();
  setup = CUSTOM_BATTLE_SETUP{};
  setup.quick_battle_faction = faction;
}

int32_t custom_battle_validate() {
  return custom_battle_setup().map_name.empty() ? CUSTOM_BATTLE_NO_MAP : CUSTOM_BATTLE_READY;
}

float battle_clock_seconds() { return 0.0f; }
