#include "game/campaign/strategy_map/strategy_map_stand_in.h"

#include <algorithm>

#include "game/battle/core/battle.h"
#include "game/campaign/character/character.h"
#include "game/campaign/map/world_map.h"
#include "game/campaign/settlement/settlement_stand_in.h"
#include "game/campaign/strategy_map/map_features.h"
#include "game/campaign/world/disaster_report.h"
#include "game/campaign/world/faction.h"
#include "game/db/campaign/character_db.h"
#include "game/util/text/version_registry.h"

void SETTLEMENT_CAPTURE_DECISION::decide(int32_t choice) {
  if (conversion != 0 && choice == 1) choice = 3;
  settlement_apply_capture_outcome(settlement, choice, stored_a, stored_b, stored_c, multiplier);
  answered = 1;
}

namespace {

// The strategy map's record keys join the program's version registry before
// main runs, as the world's do.
struct STRATEGY_MAP_VERSION_KEYS {
  STRATEGY_MAP_VERSION_KEYS() { add_version_registration(strategy_map_register_versions); }
} strategy_map_version_keys;

STRATEGY_MAP* current_strategy_map = nullptr;

CHARACTER* selected[4] = {};
int32_t refresh_count = 0;

}  // namespace

STRATEGY_MAP_OBJECT::~STRATEGY_MAP_OBJECT() {
  if (STRATEGY_MAP* map = get_strategy_map()) map->remove_object(this);
}

STRATEGY_MAP::~STRATEGY_MAP() {
  if (current_strategy_map == this) current_strategy_map = nullptr;
}

WATCHTOWER::WATCHTOWER(SETTLEMENT* owner_settlement)
    : settlement(owner_settlement), owner(owner_settlement ? owner_settlement->get_owner() : 21) {}

namespace {

// The tile of the game's world map at (x, y); null off the map or without
// one.
TILE* world_tile(int32_t x, int32_t y) {
  WORLD_MAP* map = get_world_map();
  if (map == nullptr || map->tiles == nullptr || !map->tile_inside(x, y)) return nullptr;
  return &map->tile(x, y);
}

}  // namespace

bool STRATEGY_MAP::tile_has_fixed_object(int32_t x, int32_t y) const {
  for (STRATEGY_MAP_OBJECT* object = objects_at(x, y); object != nullptr; object = object->next) {
    const int32_t type = object->type_id();
    if (type == 33 || type == 35) continue;
    if (object->as_character() != nullptr) continue;
    if (dynamic_cast<const FORT*>(object) != nullptr) continue;
    return true;
  }
  return false;
}

STRATEGY_MAP_OBJECT* STRATEGY_MAP::objects_at(int32_t x, int32_t y) const {
  const TILE* at = world_tile(x, y);
  return at != nullptr ? at->objects : nullptr;
}

SETTLEMENT* STRATEGY_MAP::get_settlement_at(int32_t x, int32_t y) const {
  for (STRATEGY_MAP_OBJECT* object = objects_at(x, y); object != nullptr; object = object->next) {
    if (SETTLEMENT* settlement = object->as_settlement()) return settlement;
  }
  return nullptr;
}

GARRISON_OBJECT* STRATEGY_MAP::get_garrison_object_at(int32_t x, int32_t y) const {
  for (STRATEGY_MAP_OBJECT* object = objects_at(x, y); object != nullptr; object = object->next) {
    if (GARRISON_OBJECT* garrison = dynamic_cast<GARRISON_OBJECT*>(object)) return garrison;
  }
  return nullptr;
}

int32_t STRATEGY_MAP::test_settlement_site(int32_t x, int32_t y, int32_t faction) const {
  (void)faction;
  for (const TILE_NOTE& note : refused) {
    if (note.x == x && note.y == y) return note.code;
  }
  return 12;
}

bool STRATEGY_MAP::can_build_fort_at(int32_t x, int32_t y, int32_t faction) const {
  return test_settlement_site(x, y, faction) == 12;
}

bool STRATEGY_MAP::can_build_watchtower_at(int32_t x, int32_t y, int32_t faction) const {
  return test_settlement_site(x, y, faction) == 12;
}

bool STRATEGY_MAP::tile_blocked_for(const TILE& tile, int32_t kind, int32_t crossing) {
  if (tile.is_impassable()) return true;
  if ((tile.river || tile.river_source) && !is_ford_model(tile.model_id) && crossing != 3 && tile.passage_bits == 0) {
    return true;
  }
  return kind == 3 ? !tile.is_sea() : tile.is_sea();
}

bool STRATEGY_MAP::tile_passable(Point position, int32_t kind) const {
  const WORLD_MAP* map = get_world_map();
  if (map == nullptr || !map->has_grids() || !map->tile_inside(position.x, position.y)) return false;
  return !tile_blocked_for(map->tile(position.x, position.y), kind, 0);
}

Point STRATEGY_MAP::midpoint(Point a, Point b) {
  auto half_way = [](int32_t p, int32_t q) {
    const int32_t low = std::min(p, q);
    const uint32_t span = static_cast<uint32_t>(std::max(p, q)) - static_cast<uint32_t>(low);
    return static_cast<int32_t>(static_cast<uint32_t>(low) + span / 2);
  };
  return {half_way(a.x, b.x), half_way(a.y, b.y)};
}

bool STRATEGY_MAP::tile_blocked_for(int32_t x, int32_t y) const {
  if (test_settlement_site(x, y, 21) != 12) return true;
  const WORLD_MAP* map = get_world_map();
  if (!map || !map->has_grids()) return false;
  if (!map->tile_inside(x, y)) return true;
  return tile_blocked_for(map->tile(x, y), movement_kind, crossing_mode);
}

bool STRATEGY_MAP::tile_allows_character(int32_t character_type, int32_t x, int32_t y) const {
  (void)character_type;
  return test_settlement_site(x, y, 21) == 12;
}

void STRATEGY_MAP::remove_object(STRATEGY_MAP_OBJECT* object) {
  const auto found = std::find(placed.begin(), placed.end(), object);
  if (found == placed.end()) return;
  placed.erase(found);
  if (TILE* at = world_tile(object->tile_x, object->tile_y)) {
    for (STRATEGY_MAP_OBJECT** link = &at->objects; *link != nullptr; link = &(*link)->next) {
      if (*link == object) {
        *link = object->next;
        break;
      }
    }
  }
  object->next = nullptr;
  WORLD_MAP* map = get_world_map();
  if (MAP_REGION* region = map ? map->region_at(object->tile_x, object->tile_y) : nullptr) {
    std::vector<STRATEGY_MAP_OBJECT*>& objects = region->objects;
    objects.erase(std::remove(objects.begin(), objects.end(), object), objects.end());
  }
}

void STRATEGY_MAP::place_object(STRATEGY_MAP_OBJECT* object, int32_t x, int32_t y) {
  if (!object) return;
  remove_object(object);
  placed.push_back(object);
  object->tile_x = x;
  object->tile_y = y;
  if (TILE* at = world_tile(x, y)) {
    object->next = at->objects;
    at->objects = object;
  }
  if (object->as_character()) return;
  WORLD_MAP* map = get_world_map();
  if (MAP_REGION* region = map ? map->region_at(x, y) : nullptr) region->objects.push_back(object);
}

void STRATEGY_MAP::update_character_tile(CHARACTER* character) { tile_updates.push_back(character); }

WATCHTOWER* STRATEGY_MAP::get_watchtower_at(int32_t x, int32_t y) const {
  for (STRATEGY_MAP_OBJECT* object = objects_at(x, y); object != nullptr; object = object->next) {
    if (WATCHTOWER* tower = dynamic_cast<WATCHTOWER*>(object)) return tower;
  }
  return nullptr;
}

ARMY* STRATEGY_MAP::get_fleet_at(int32_t x, int32_t y) const {
  for (STRATEGY_MAP_OBJECT* object = objects_at(x, y); object != nullptr; object = object->next) {
    const CHARACTER* character = object->as_character();
    if (character && character->army && character->army->is_fleet != 0) return character->army;
  }
  return nullptr;
}

void STRATEGY_MAP::collect_army_leaders_at(int32_t x, int32_t y, std::vector<CHARACTER*>& out) const {
  for (STRATEGY_MAP_OBJECT* object = objects_at(x, y); object != nullptr; object = object->next) {
    CHARACTER* character = object->as_character();
    if (!character || (character->record && !character->record->is_alive())) continue;
    const int32_t type = character->get_type();
    if (type == CHARACTER_TYPE_ADMIRAL || type == CHARACTER_TYPE_GENERAL || type == CHARACTER_TYPE_NAMED)
      out.push_back(character);
  }
}

void STRATEGY_MAP::set_road_level(int32_t region, int32_t level) {
  if (region < 0) return;
  if (static_cast<size_t>(region) >= road_levels.size())
    road_levels.resize(static_cast<size_t>(region) + 1, 0);
  road_levels[static_cast<size_t>(region)] = level;
}

int32_t STRATEGY_MAP::road_level(int32_t region) const {
  return region >= 0 && static_cast<size_t>(region) < road_levels.size()
             ? road_levels[static_cast<size_t>(region)]
             : 0;
}

void STRATEGY_MAP::unlink_all_objects() {
  // Every object on a tile of this map is in placed; objects placed on
  // grids freed since then are linked into no live tile.
  for (STRATEGY_MAP_OBJECT* object : placed) {
    if (TILE* at = world_tile(object->tile_x, object->tile_y)) at->objects = nullptr;
    object->next = nullptr;
  }
  placed.clear();
  if (WORLD_MAP* map = get_world_map()) {
    for (MAP_REGION& region : map->used_regions()) region.objects.clear();
  }
}

void STRATEGY_MAP::clear_map_state() {
  ++map_state_clears;
  unlink_all_objects();
  extents.clear();
  destroy_searches();
}

void STRATEGY_MAP::drop_objects() {
  unlink_all_objects();
  if (RESOURCE_MANAGER* resources = get_resource_manager()) resources->clear();
  clear_landmark_manager();
  occupied.clear();
  displayed.clear();
  tile_updates.clear();
}

void STRATEGY_MAP::reset() {
  ++resets;
  drop_objects();
}

void STRATEGY_MAP::reset_state() {
  ++state_resets;
  drop_objects();
  road_levels.clear();
  region_refreshes = 0;
  sundry_refreshes = 0;
  damage_notes.clear();
  plagued.clear();
  sights.clear();
}

STRATEGY_MAP* get_strategy_map() { return current_strategy_map; }

void set_strategy_map(STRATEGY_MAP* map) { current_strategy_map = map; }

CHARACTER* STRATEGY_SELECTION::selected_character(int32_t slot) {
  return slot >= 0 && slot < 4 ? selected[slot] : nullptr;
}

void STRATEGY_SELECTION::set_selected_character(int32_t slot, CHARACTER* character) {
  if (slot >= 0 && slot < 4) selected[slot] = character;
}

void STRATEGY_SELECTION::forget_character(const CHARACTER* character) {
  for (CHARACTER*& shown : selected) {
    if (shown == character) shown = nullptr;
  }
}

void STRATEGY_SELECTION::refresh_for_character(CHARACTER* character) {
  if (character) ++refresh_count;
}

int32_t STRATEGY_SELECTION::refreshes() { return refresh_count; }

int32_t STRATEGY_MAP::get_player_visibility(int32_t x, int32_t y) const {
  // The latest value set for the tile counts.
  for (auto note = visibility_notes.rbegin(); note != visibility_notes.rend(); ++note) {
    if (note->x == x && note->y == y) return note->code;
  }
  return 2;
}

bool GARRISON_OBJECT::can_admit_units(int32_t count) const {
  const uint32_t present = garrison_army != nullptr ? garrison_army->unit_count : 0;
  return count >= 0 && present + static_cast<uint32_t>(count) <= ARMY_MAX_UNITS;
}

ARMY* PORT::add_ship(UNIT* ship) {
  if (fleet == nullptr || ship == nullptr || !fleet->add_unit(ship, 0)) return nullptr;
  return fleet;
}

void STRATEGY_MAP::damage_at(int32_t x, int32_t y, DISASTER_REPORT& report) {
  damage_notes.push_back({x, y, report.kind, report.strength});
}

CHARACTER* STRATEGY_MAP::get_free_character_at(int32_t x, int32_t y) const {
  for (STRATEGY_MAP_OBJECT* object = objects_at(x, y); object != nullptr; object = object->next) {
    CHARACTER* character = object->as_character();
    if (character && (!character->record || character->record->is_alive())) return character;
  }
  return nullptr;
}

bool STRATEGY_MAP::can_stand(int32_t x, int32_t y, int32_t movement_kind, int32_t flag) const {
  (void)flag;
  stand_queries.push_back({x, y, movement_kind});
  if (movement_kind == 3) {
    const WORLD_MAP* map = get_world_map();
    if (map == nullptr || !map->is_sea_tile(x, y)) return false;
  }
  return test_settlement_site(x, y, 21) == 12;
}

void STRATEGY_MAP::start_plague(SETTLEMENT* settlement) {
  // One already infected stays as it is.
  if (std::find(plagued.begin(), plagued.end(), settlement) == plagued.end()) plagued.push_back(settlement);
}

bool STRATEGY_MAP::is_placed_at(const STRATEGY_MAP_OBJECT* object, int32_t x, int32_t y) const {
  for (const STRATEGY_MAP_OBJECT* on = objects_at(x, y); on != nullptr; on = on->next) {
    if (on == object) return true;
  }
  return false;
}

void STRATEGY_MAP::queue_moving_character(CHARACTER* character) {
  moving_queue.push_back(character);
  ++moving_characters;
}

bool GARRISON_OBJECT::can_admit_units(const ARMY& army) const {
  if (garrison_army == nullptr || garrison_army == &army) return army.unit_count <= ARMY_MAX_UNITS;
  return garrison_army->unit_count + army.unit_count <= ARMY_MAX_UNITS;
}

bool GARRISON_OBJECT::can_take_as_garrison(const ARMY& army) const {
  return army.is_fleet == 0 && can_admit_units(army);
}

bool GARRISON_OBJECT::has_room_for_characters(int32_t count) const {
  if (character_room < 0) return true;
  int32_t present = 0;
  const STRATEGY_MAP* map = get_strategy_map();
  for (STRATEGY_MAP_OBJECT* object = map ? map->objects_at(tile_x, tile_y) : nullptr; object != nullptr;
       object = object->next) {
    if (object->as_character()) ++present;
  }
  return present + count <= character_room;
}

void FOG_OF_WAR_TABLE::apply_sight(const CHARACTER& character, bool adding) {
  applied.push_back({&character, character.tile_x, character.tile_y, adding});
  if (adding) set_visibility(character.tile_x, character.tile_y, 2);
}

int32_t FORT::get_region() const {
  const WORLD_MAP* map = get_world_map();
  return map != nullptr ? map->region_index_at(tile_x, tile_y) : -1;
}

int32_t GARRISON_OBJECT::count_free_characters(int32_t kind) const {
  (void)kind;
  const STRATEGY_MAP* map = get_strategy_map();
  if (map == nullptr) return 0;
  int32_t count = 0;
  for (STRATEGY_MAP_OBJECT* object = map->objects_at(tile_x, tile_y); object != nullptr;
       object = object->next) {
    const CHARACTER* character = object->as_character();
    if (character != nullptr && (character->record == nullptr || character->record->is_alive())) ++count;
  }
  return count;
}

bool STRATEGY_MAP::plague_step(const GARRISON_OBJECT* object) const {
  for (const GARRISON_OBJECT* plagued_object : plague_results) {
    if (plagued_object == object) return true;
  }
  return false;
}

void STRATEGY_MAP::set_plague_result(const GARRISON_OBJECT* object, bool plagued) {
  std::erase(plague_results, object);
  if (plagued) plague_results.push_back(object);
}

void FOG_OF_WAR_TABLE::resize(int32_t table_width, int32_t table_height) {
  width = table_width > 0 ? table_width : 0;
  height = table_height > 0 ? table_height : 0;
  tiles.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
}

void FOG_OF_WAR_TABLE::add_faction(int32_t faction) {
  if (faction >= 0 && faction < 32) viewers |= 1u << faction;
}

uint8_t FOG_OF_WAR_TABLE::visibility(int32_t x, int32_t y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return 0;
  return tiles[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
}

void FOG_OF_WAR_TABLE::set_visibility(int32_t x, int32_t y, uint8_t value) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  tiles[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] = value;
}

void FOG_OF_WAR_TABLE::remember_object(const STRATEGY_MAP_OBJECT* object) {
  for (const STRATEGY_MAP_OBJECT* known : remembered) {
    if (known == object) return;
  }
  remembered.push_back(object);
}

// Unit group orders.

void FORT::set_garrison(ARMY* army) {
  if (garrison_army != nullptr && garrison_army != army && garrison_army->fort == this)
    garrison_army->fort = nullptr;
  GARRISON_OBJECT::set_garrison(army);
  if (army != nullptr) army->fort = this;
}

STRATEGY_MAP_OBJECT* STRATEGY_MAP::get_attack_target_at(int32_t x, int32_t y) const {
  for (STRATEGY_MAP_OBJECT* object = objects_at(x, y); object != nullptr; object = object->next) {
    if (const CHARACTER* character = object->as_character()) {
      if (character->army != nullptr) return object;
    } else if (dynamic_cast<GARRISON_OBJECT*>(object) != nullptr) {
      return object;
    }
  }
  return nullptr;
}

PORT* STRATEGY_MAP::get_blockade_port_at(int32_t x, int32_t y) const {
  for (STRATEGY_MAP_OBJECT* object = objects_at(x, y); object != nullptr; object = object->next) {
    if (const PORT* port = dynamic_cast<const PORT*>(object)) {
      return port->port_kind == 1 ? dynamic_cast<PORT*>(port->paired) : nullptr;
    }
  }
  return nullptr;
}

CHARACTER* STRATEGY_MAP::get_admiral_at(int32_t x, int32_t y, int32_t faction) const {
  if (faction == 21) {
    const TILE* at = world_tile(x, y);
    if (at == nullptr || at->port == 0) return nullptr;
  }
  for (STRATEGY_MAP_OBJECT* object = objects_at(x, y); object != nullptr; object = object->next) {
    CHARACTER* character = object->as_character();
    if (character == nullptr || character->get_type() != CHARACTER_TYPE_ADMIRAL) continue;
    if (character->record != nullptr && !character->record->is_alive()) continue;
    if (faction == 21 || character->get_faction() == faction) return character;
  }
  return nullptr;
}

bool STRATEGY_MAP::can_group_join_at(const std::vector<UNIT*>& units, int32_t x, int32_t y) {
  join_queries.push_back({units, x, y});
  return group_join_answer;
}

bool STRATEGY_MAP::find_route(int32_t kind, int32_t from_region, int32_t to_region,
                              std::vector<int32_t>& path, float& cost, int32_t faction) const {
  path.clear();
  if (from_region == to_region && from_region >= 0) {
    cost = 0.0f;
    return true;
  }
  for (const ROUTE_ANSWER& answer : route_answers) {
    if (answer.kind != kind || answer.from_region != from_region || answer.to_region != to_region) continue;
    if (answer.faction != 21 && answer.faction != faction) continue;
    cost = answer.cost;
    return true;
  }
  return false;
}

void STRATEGY_MAP::push_front_moving(CHARACTER* character) {
  if (character == nullptr ||
      std::find(moving_queue.begin(), moving_queue.end(), character) != moving_queue.end())
    return;
  moving_queue.insert(moving_queue.begin(), character);
  ++moving_characters;
}

void MAP_SELECTION::select_unit_group(const std::vector<UNIT*>& units) {
  selections().push_back(units);
  STRATEGY_MAP* map = get_strategy_map();
  const ARMY* army = units.empty() || units[0] == nullptr ? nullptr : units[0]->army;
  if (map == nullptr || army == nullptr) return;
  STRATEGY_MAP::GROUP_PROXY& proxy = map->group_proxy;
  int32_t x = -1, y = -1;
  army->get_position(x, y);
  if (proxy.character != nullptr) {
    proxy.character->tile_x = x;
    proxy.character->tile_y = y;
  }
  if (CHARACTER* general = army->get_general()) {
    STRATEGY_SELECTION::set_selected_character(0, general);
    proxy.in_use = 0;
    proxy.stands_for = nullptr;
    return;
  }
  proxy.in_use = proxy.character != nullptr ? 1 : 0;
  CHARACTER* best = nullptr;
  for (const UNIT* unit : units) {
    CHARACTER* commander = unit != nullptr ? unit->character : nullptr;
    if (commander == nullptr || commander->record == nullptr) continue;
    if (commander->record->is_faction_leader()) {
      best = commander;
      break;
    }
    if (best == nullptr ||
        commander->record->get_battle_command(nullptr) > best->record->get_battle_command(nullptr))
      best = commander;
  }
  proxy.stands_for = best;
}

std::vector<std::vector<UNIT*>>& MAP_SELECTION::selections() {
  static std::vector<std::vector<UNIT*>> made;
  return made;
}

void GARRISON_OBJECT::set_owner(bool flag, int32_t faction, int32_t reason) {
  (void)flag;
  FACTION* to = ::get_faction(faction);
  if (to == nullptr) return;
  FACTION* from = ::get_faction(get_faction());
  if (SETTLEMENT* settlement = as_settlement()) {
    if (from != nullptr) from->remove_settlement(settlement);
    settlement->owner = faction;
    to->add_settlement(settlement);
  } else if (FORT* fort = dynamic_cast<FORT*>(this)) {
    if (from != nullptr) from->remove_fort(fort);
    fort->change_owner(faction);
    to->add_fort(fort);
  }
  owner_reasons.push_back(reason);
}

void STRATEGY_MAP::remove_moving_character(CHARACTER* character) {
  const auto found = std::find(moving_queue.begin(), moving_queue.end(), character);
  if (found == moving_queue.end()) return;
  moving_queue.erase(found);
  if (moving_characters > 0) --moving_characters;
}

PORT* STRATEGY_MAP::get_port_at(int32_t x, int32_t y) const {
  for (STRATEGY_MAP_OBJECT* object = objects_at(x, y); object != nullptr; object = object->next) {
    if (PORT* port = dynamic_cast<PORT*>(object)) return port;
  }
  return nullptr;
}
