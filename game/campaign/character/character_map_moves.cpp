// The least forms of a character's map moves that the load repairs and the
// uprising ask for (character.h).
#include <algorithm>
#include <cstdlib>

#include "game/battle/core/battle.h"
#include "game/campaign/character/character.h"
#include "game/campaign/strategy_map/strategy_map_stand_in.h"

void CHARACTER::register_on_tile() {
  ++registered;
  STRATEGY_MAP* map = get_strategy_map();
  if (map == nullptr || tile_x < 0 || tile_y < 0 || map->is_placed_at(this, tile_x, tile_y)) return;
  map->place_object(this, tile_x, tile_y);
}

void CHARACTER::join_army(ARMY* joined) {
  if (joined == nullptr) return;
  joined->add_character(this);
  const CHARACTER* general = joined->get_general();
  STRATEGY_MAP* map = get_strategy_map();
  if (map != nullptr && general != nullptr && general != this && general->tile_x >= 0)
    map->place_object(this, general->tile_x, general->tile_y);
}

bool CHARACTER::move_to_nearest_free_tile() {
  STRATEGY_MAP* map = get_strategy_map();
  if (map == nullptr || tile_x < 0 || tile_y < 0 || tile_x >= map->width || tile_y >= map->height) return false;
  const int32_t reach = std::max(map->width, map->height);
  for (int32_t ring = 1; ring <= reach; ++ring) {
    for (int32_t dy = -ring; dy <= ring; ++dy) {
      for (int32_t dx = -ring; dx <= ring; ++dx) {
        if (std::max(std::abs(dx), std::abs(dy)) != ring) continue;
        const int32_t x = tile_x + dx, y = tile_y + dy;
        if (x < 0 || y < 0 || x >= map->width || y >= map->height) continue;
        if (!map->tile_allows_character(get_type(), x, y) || map->get_free_character_at(x, y) != nullptr ||
            map->get_garrison_object_at(x, y) != nullptr) {
          continue;
        }
        map->place_object(this, x, y);
        return true;
      }
    }
  }
  return false;
}

void CHARACTER::kill() {
  killed = 1;
  if (record != nullptr) record->set_flag(CHARACTER_RECORD_ALIVE, false);
  if (STRATEGY_MAP* map = get_strategy_map()) map->remove_object(this);
  tile_x = -1;
  tile_y = -1;
}
