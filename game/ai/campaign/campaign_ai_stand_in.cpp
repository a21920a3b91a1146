#include "game/ai/campaign/campaign_ai_stand_in.h"

#include <cstdlib>

#include "game/campaign/map/world_map.h"
#include "game/campaign/strategy_map/strategy_map_stand_in.h"
#include "game/campaign/world/faction.h"
#include "game/util/text/byte_form.h"

namespace {

struct AI_TEST_ANSWERS {
  float production[21] = {};
  int32_t income_bonus[21] = {};
  float strength[21] = {};
};

AI_TEST_ANSWERS& test_answers() {
  static AI_TEST_ANSWERS answers;
  return answers;
}

bool is_faction_index(int32_t index) { return index >= 0 && index < 21; }

}  // namespace

AI_REGION_ANALYSER& ai_region_analyser() {
  static AI_REGION_ANALYSER analyser;
  return analyser;
}

float AI_PRODUCTION_ESTIMATE::of_faction(const FACTION& faction) {
  return is_faction_index(faction.index) ? test_answers().production[faction.index] : 0.0f;
}

void AI_PRODUCTION_ESTIMATE::set_for_test(int32_t faction_index, float value) {
  if (is_faction_index(faction_index)) test_answers().production[faction_index] = value;
}

int32_t ai_faction_income_bonus(int32_t faction_index) {
  return is_faction_index(faction_index) ? test_answers().income_bonus[faction_index] : 0;
}

void set_ai_faction_income_bonus(int32_t faction_index, int32_t bonus) {
  if (is_faction_index(faction_index)) test_answers().income_bonus[faction_index] = bonus;
}

float ai_faction_strength(int32_t faction_index) {
  return is_faction_index(faction_index) ? test_answers().strength[faction_index] : 0.0f;
}

void set_ai_faction_strength(int32_t faction_index, float strength) {
  if (is_faction_index(faction_index)) test_answers().strength[faction_index] = strength;
}

void reset_ai_test_answers() { test_answers() = AI_TEST_ANSWERS(); }

bool find_free_tile_near(int32_t character_type, int32_t x, int32_t y, int32_t& out_x, int32_t& out_y,
                         int32_t radius) {
  (void)character_type;
  const WORLD_MAP* map = get_world_map();
  if (map == nullptr || x < 0 || y < 0 || x >= map->width || y >= map->height) return false;
  const STRATEGY_MAP* strategy = get_strategy_map();
  const bool sea = map->is_sea_tile(x, y);
  for (int32_t ring = 0; ring <= radius; ++ring) {
    for (int32_t ty = y - ring; ty <= y + ring; ++ty) {
      for (int32_t tx = x - ring; tx <= x + ring; ++tx) {
        if (std::abs(tx - x) != ring && std::abs(ty - y) != ring) continue;
        if (tx < 0 || ty < 0 || tx >= map->width || ty >= map->height) continue;
        if (map->is_sea_tile(tx, ty) != sea) continue;
        if (strategy != nullptr && strategy->objects_at(tx, ty) != nullptr) continue;
        out_x = tx;
        out_y = ty;
        return true;
      }
    }
  }
  return false;
}

uint32_t& AI_SUBTERFUGE_CONTROLLER::turn_starts() {
  static uint32_t count = 0;
  return count;
}

AI_CAMPAIGN_RESOURCES& ai_campaign_resources() {
  static AI_CAMPAIGN_RESOURCES resources;
  return resources;
}

AI_CAMPAIGN& ai_campaign() {
  static AI_CAMPAIGN campaign_ai;
  return campaign_ai;
}

bool AI_FACTION::write(OUTPUT_FILE& file) const {
  if (fail_write != 0) return false;
  return write_s32(file, horde_target) && write_s32(file, base_region);
}

bool AI_FACTION::read(INPUT_STREAM& stream) {
  return read_s32(stream, horde_target) && read_s32(stream, base_region);
}
