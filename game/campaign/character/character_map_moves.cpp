// The least forms of a character's map moves that the load repairs and the
// uprising ask for (character.h).
#include <cstdlib>

#include "game/battle/core/battle.h"
#include "game/campaign/character/character.h"
#include "game/campaign/map/world_map.h"
#include "game/campaign/strategy_map/strategy_map_stand_in.h"
#include "game/db/campaign/character_db.h"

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

namespace {

// The farthest ring the nearest-free-tile search looks at.
constexpr int32_t FREE_TILE_REACH = 5;

// Whether the character may be moved onto the cell (x, y), which lies on
// the map, in the nearest-free-tile search.
bool may_take_free_tile(const CHARACTER& character, const STRATEGY_MAP& map, int32_t x, int32_t y) {
  if (!map.tile_allows_character(character.get_type(), x, y)) return false;
  const ARMY* army = character.get_army();
  if (const GARRISON_OBJECT* holder = map.get_garrison_object_at(x, y)) {
    if (holder->get_faction() != character.get_faction()) return false;
    return army != nullptr ? holder->can_admit_units(*army) : holder->has_room_for_characters(1);
  }
  if (const ARMY* fleet = map.get_fleet_at(x, y)) {
    return fleet->get_faction_id() == character.get_faction() && (army == nullptr || army->is_fleet == 0);
  }
  if (map.get_free_character_at(x, y) != nullptr) return false;
  const WORLD_MAP* world_map = get_world_map();
  const bool sea = world_map != nullptr && world_map->is_sea_tile(x, y);
  return sea == (character.get_type() == CHARACTER_TYPE_ADMIRAL);
}

}  // namespace

void CHARACTER::process_arrival() {
  ++arrivals;
  STRATEGY_MAP* map = get_strategy_map();
  if (map == nullptr || army == nullptr || action.kind != 0) return;
  GARRISON_OBJECT* holder = map->get_garrison_object_at(tile_x, tile_y);
  if (holder == nullptr || holder->get_faction() != get_faction() || !holder->can_take_as_garrison(*army)) return;
  holder->set_garrison(army);
  set_residence(holder);
}

bool CHARACTER::move_to_nearest_free_tile() {
  if (killed != 0 || (record != nullptr && !record->is_alive())) return false;
  STRATEGY_MAP* map = get_strategy_map();
  const WORLD_MAP* world_map = get_world_map();
  if (map == nullptr || world_map == nullptr || !world_map->tile_inside(tile_x, tile_y)) return false;
  for (int32_t ring = 1; ring <= FREE_TILE_REACH; ++ring) {
    for (int32_t dx = -ring; dx <= ring; ++dx) {
      for (int32_t dy = -ring; dy <= ring; ++dy) {
        if (std::abs(dx) != ring && std::abs(dy) != ring) continue;
        const int32_t x = tile_x + dx, y = tile_y + dy;
        if (!world_map->tile_inside(x, y) || !may_take_free_tile(*this, *map, x, y)) continue;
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
