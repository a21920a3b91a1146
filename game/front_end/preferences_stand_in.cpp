#include "game/front_end/preferences_stand_in.h"

PLAYER_PREFERENCES player_preferences;

namespace {

constexpr int32_t BUILDING_DETAIL_PERCENT[6] = {0, 25, 50, 75, 99, 100};

}  // namespace

void load_player_preferences() {}

void set_building_detail(int32_t level) {
  if (level < 0) level = 0;
  if (level > 5) level = 5;
  player_preferences.building_detail = level;
  player_preferences.building_detail_percent = BUILDING_DETAIL_PERCENT[level];
}

void set_grass_distance(float distance) {
  // NaN fails both tests and becomes the lower bound.
  if (!(distance >= 0.0f)) distance = 0.0f;
  if (distance > 500.0f) distance = 500.0f;
  player_preferences.grass_distance = distance;
}

void set_strategy_resolution(uint16_t width, uint16_t height) {
  if (player_preferences.strategy_resolution_custom != 0) return;
  player_preferences.strategy_width = width < 1024 ? 1024 : width;
  player_preferences.strategy_height = height < 768 ? 768 : height;
}

void set_battle_resolution(uint16_t width, uint16_t height) {
  if (player_preferences.battle_resolution_custom != 0) return;
  player_preferences.battle_width = width;
  player_preferences.battle_height = height;
}

void player_preferences_reset() { player_preferences = PLAYER_PREFERENCES{}; }
